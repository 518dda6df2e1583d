#pragma once
#include <cstdint>
#include <string>

// The parameter record of one platform, kept in the drawing's property map as key=value text
// under "VOLEIXO:" + id: everything needed to build the platform again in place.
namespace kz {

inline constexpr const char* kPlatformRecordPrefix = "VOLEIXO:";

struct VolAxisParams {
    int32_t axis = 0;   // centre-line entity id; 0 none
    int32_t left = 0;   // first side line, or the closed contour
    int32_t right = 0;  // second side line, or the contour again
    bool rev = false;   // stationing starts at the centre line's last vertex
    bool lines = false; // widths from the two side lines
    double z0 = 0;      // start elevation at station 0, m
    double slope = 1;   // longitudinal fall, %; positive descends along the stationing
    double wl = 10;     // left width, m
    double wr = 10;     // right width, m
    double step = 0;    // calculation section spacing, m; 0 automatic
    double secInt = 20; // drawn cross-section interval, m
    double exag = 0;    // longitudinal profile exaggeration; 0 automatic
    double secExag = 2; // cross-section exaggeration
    double stInt = 20;  // station interval, m
    int32_t table = 0;  // table rows: 0 at the stations, 1 at every calculation section
    bool profile = true;
    bool sections = true;
    bool plan = true;
    bool tSum = true;
    bool tVol = true;
    bool tCot = true;
    bool sheet = false;
    bool talude = false; // cut and fill slopes from the edges to the terrain
    double tCut = 1.5;   // H:1V
    double tFill = 2;    // H:1V
    bool tEnds = true;   // slopes at the ends too
    bool secBands = true;
    double secBandInt = 0;
    double secExt = 0;
    bool bal = false;   // compensated start elevation
    bool secFit = true; // contour mode: sections follow the ends (false when the key is missing)
    bool loc = false;   // stake-out points
    int32_t style = 0;  // drawing style preset 0..3
    bool cmp = true;    // cut/fill comparison map
    int32_t idx = 0;    // the platform's own id; 0 while a new one is made
    bool hasPt = false; // the insertion point of the drawings was given
    double px = 0, py = 0;
    std::string sheetName, an0, an1, an2, secDel, secList;
    bool contour = false; // widths from a closed contour polyline
    int32_t cross = 0;    // transverse fall mode 0..4
    double xs = 2;        // transverse fall, %
    int32_t side = 0;     // 0 both sides, 1 left only, 2 right only
    double txtH = 0;      // text height, m; 0 automatic

    bool operator==(const VolAxisParams&) const = default;
};

// All 49 pairs joined by ";": ints in decimal, bools 1 or 0, doubles as "%.12g" with "." whatever
// the locale, texts with "\" and ";" escaped by a backslash.
std::string writeVolAxisParams(const VolAxisParams& p);

// The defaults (secFit false) overwritten by every known key of the text: pieces split at each
// unescaped ";", the key before the first "=", the value read once as the C library's atof reads
// it in the "C" locale (blanks skipped, the longest number prefix, 0 without one); ints truncated
// toward zero (clamped to 32 bits), bools true when that is not 0, texts taken whole and
// unescaped. Unknown keys and pieces without "=" are skipped; a repeated key keeps its last value.
VolAxisParams readVolAxisParams(const std::string& text);

} // namespace kz
