#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/document/model/cogo_point.h"

// The one rule by which a new COGO point gets its number, whatever adds it (a command, a paste, a
// copy, an import): one more than the highest number in use (1 without points; numbers below 1
// never lower it) while that is a 32-bit number, else the lowest free number from 1 up. The
// numbers in use are read once, so that adding many points asks "is it taken" and "what comes
// next" without a pass over every point per new point. A number handed out is never one a point
// holds: two points of one number would be one name for two places.
namespace kz {

class PointNumbers {
public:
    PointNumbers() = default;
    explicit PointNumbers(const std::vector<CogoPoint>& points);

    bool taken(int32_t number) const { return taken_.count(number) != 0; }
    // The number the next new point gets; 0 once every number from 1 up is taken (a drawing
    // cannot hold that many points, but a caller refuses on 0 before it adds anything).
    int32_t next();
    // next(), marked as taken; 0 (nothing marked) when none is left.
    int32_t take();
    // The wanted number when it is 1 or more and free, else take(); marked as taken either way.
    // A wanted number of 1 or more that was taken counts in renumbered().
    int32_t keepOrTake(int32_t wanted);
    // The number a named point keeps, the one rule of every import that adds named points (field
    // books, GNSS lists, KML, LandXML, DXF point blocks): the number its name spells
    // (numberOfName) when no point holds it, marked as taken; else 0, and the point takes a free
    // number (take()) once every point of the read has kept its own, so that no point early in
    // a file takes the number a later one is named by. A name spelling a number another point
    // holds (the drawing's or one kept earlier in the read) counts in renumbered().
    int32_t keepName(std::string_view name);
    // The first number from `from` up that no point holds (from itself when it is free), marked
    // as taken; 0 (nothing marked) when every one up to the largest 32-bit number is. A `from`
    // below 1 counts from 1: numbers are handed out from 1, as take() hands them out. What a
    // routine that numbers points one after another from a number it was given hands out: a
    // taken number is stepped over, never handed out a second time.
    int32_t takeFrom(int32_t from);
    // Marks a number as held (a point kept with its own number).
    void add(int32_t number);
    // Whether `count` more numbers can still be handed out: the check a caller makes before it
    // adds the first of many points, so that a refusal leaves the drawing as it was.
    bool roomFor(uint64_t count) const;
    // The points keepOrTake gave another number than the one they asked for.
    uint64_t renumbered() const { return renumbered_; }

private:
    std::unordered_set<int32_t> taken_;
    int32_t highest_ = 0;
    int32_t lowestFree_ = 1; // no number below it is free: the search goes on from here
    uint64_t positive_ = 0;  // taken numbers of 1 or more
    uint64_t renumbered_ = 0;
};

// The number a point's name spells as a whole, the one rule every reader and command that adds
// named points (field books, GNSS lists, KML, LandXML, DXF point blocks) keeps a name's number
// by: decimal digits, an optional "+" ahead and blanks around them, of any length (leading zeros
// included: "0000000005" spells 5), whose value is 1 to 2147483647; 0 when it spells none. A
// named point that does not get the number its name spells counts as renumbered, whatever the
// reader (PointNumbers::keepName).
int32_t numberOfName(std::string_view name);

// The description of a point a file names `name`, once it holds a number its name does not spell
// (that number was taken, or the name is no number): the name ahead of the file's description,
// so that the point keeps the name it came with ("5 poste"); the name alone when the description
// is empty or that same name.
std::string describedWithName(std::string_view name, std::string_view description);

// What every command that adds points says of those it renumbered (count > 0): "N ponto(s)
// renumerado(s): o numero ja estava em uso; o nome original esta na descricao".
std::string renumberedText(uint64_t count);

// Why a point may not take the number typed or asked for (value as given, not yet truncated),
// or empty when it may: "Numero de ponto fora do intervalo (-2147483648 a 2147483647): V" beyond
// a 32-bit number or not a number (V its whole digits, "%.6g" from 1e15 on, "nan", "inf"), "Ja existe um ponto de numero N." when a point other than
// `self` holds the truncated number N. `self` is the point being renumbered, null for a new one.
std::string pointNumberRefusal(const std::vector<CogoPoint>& points, double value, const CogoPoint* self);

} // namespace kz
