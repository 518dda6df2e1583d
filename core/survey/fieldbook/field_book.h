#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A total-station field book in memory, the same shape whatever file it came from: who sighted
// what, the points whose coordinates the file carries and the azimuths it fixes. Angles are
// radians (horizontal readings and azimuths clockwise from north, zenith angles pi/2 level),
// lengths metres. Names are byte strings compared exactly, case included.
//
// Every field-book reader takes (text, book, error) and returns true when it added at least one
// observation; it appends to the book, never clears it, and on failure leaves what it added
// before the failing record and puts "linha N: what" (or the format's own message) in error.
// No reader lets a NaN or an infinity into the book, nor a line the end of the file cut.
namespace kz {

struct Observation {
    std::string station;     // the occupied station
    std::string target;      // the sighted point
    std::string description; // description or code of the sighted point
    double hz = 0;           // horizontal circle reading
    double zenith = 1.5707963267948966;
    double distance = 0; // slope distance; horizontal when distanceIsHorizontal
    double instrumentHeight = 0;
    double targetHeight = 0;
    char kind = 'I'; // 'I' side shot, 'R' backsight, 'V' foresight
    // No zenith angle was observed: distance is horizontal and gives no height difference.
    bool distanceIsHorizontal = false;
};

struct KnownPoint {
    std::string name;
    double east = 0;
    double north = 0;
    double height = 0; // meaningful only with hasHeight
    bool hasHeight = false;
    // A point of the drawing, not of the book (survey::BookControl::apply): control for
    // the stations the book sets up and the closing sight it aims at it, never the reason a side
    // shot that shares its name is left out.
    bool fromDrawing = false;
};

struct FieldBook {
    std::vector<Observation> observations; // in file order
    std::vector<KnownPoint> knownPoints;   // in order of addition, never two of one name
    // Fixed azimuths under azimuthKey(from, to); a later entry of a key replaces the earlier.
    std::map<std::string, double> azimuths;
    int32_t skipped = 0; // records or lines the reader ignored
    // The line the end of the file cut (the last, no line end after it, less than a whole line
    // of its kind: kz::WholeLines), left out; 0 when none was.
    int64_t cutLine = 0;

    // The first known point of exactly that name, or null (a linear search: callers that look
    // up many names index knownPoints themselves).
    const KnownPoint* findPoint(std::string_view name) const;
};

// The key of the azimuth from one point to another: from ">" to.
std::string azimuthKey(std::string_view from, std::string_view to);

} // namespace kz
