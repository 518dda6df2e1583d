#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// What a survey measured of a mark beyond its place: the precisions a GNSS list gave it, the
// station a RINEX header describes. The point holds it (CogoPoint::mark), so that it goes where
// the point goes (renumbered, moved, saved, undone, cut and pasted into another drawing) and
// never to another point that takes the number the mark had.
namespace kz {

struct CogoPoint;
struct Document;

struct PointMark {
    // The standard deviations, metres: the first sigmaCount of sigmaE, sigmaN, sigmaH, in that
    // order, were given; 0 when the mark holds no precisions.
    int32_t sigmaCount = 0;
    double sigmaE = 0, sigmaN = 0, sigmaH = 0;
    // The receiver and antenna of the RINEX header the point was read from, the antenna height
    // and the first and last observation times as the header wrote them.
    bool hasStation = false;
    std::string receiver, antenna, firstObs, lastObs;
    double antennaHeight = 0;
};

// The point's mark; null when it has none or names one the drawing does not hold.
const PointMark* markOf(const Document& doc, const CogoPoint& point);

// Gives the point that mark, in place of any it had. Marks are never changed once in a drawing
// (copies of the drawing share them): a new one is added.
void setPointMark(Document& doc, CogoPoint& point, PointMark mark);

// The GNSS precisions of the point's mark over the outputs, as many as the mark gives (the others
// left as passed); false, all left, when it gives none.
bool markSigmas(const Document& doc, const CogoPoint& point, double& sigmaE, double& sigmaN, double& sigmaH);

// Points entering a drawing from another document (a paste) keep their marks, under the
// receiving drawing's copy of each.
class PointMarkCarrier {
public:
    PointMarkCarrier(Document& into, const Document& from) : into_(into), from_(from) {}
    // The point as it comes from `from`, before it is added to `into`.
    void carry(CogoPoint& point);

private:
    Document& into_;
    const Document& from_;
    std::unordered_map<int32_t, int32_t> markIn_; // from's mark -> into's
};

// What a drawing saved before points held their marks kept under the point's number in its free
// properties: "SIG:" and the number, "sigmaE;sigmaN;sigmaH" (each read as a text stream reads a
// number, locale-free: a malformed one reads 0 and ends the reading), and "RINEX:" and the
// number, "receiver|antenna|antenna height|first|last". Each goes to the one point that number
// names: the point of that number, or one whose file recorded it under a name spelling that
// number while the point has another (a number the user changed since). The key is then erased.
// A key that several points answer to stays where it is, given to none, and is said in the
// returned lines ("SIG:1: ..."); one no point answers to stays, said of nothing.
struct NumberedMarkLeft {
    std::string key;
    std::string why; // "precisões GNSS guardadas sob o número 1 não atribuídas: ..."
};
std::vector<NumberedMarkLeft> takeNumberedMarks(Document& doc);
inline constexpr const char* kNumberedSigmasPrefix = "SIG:";
inline constexpr const char* kNumberedStationPrefix = "RINEX:";

} // namespace kz
