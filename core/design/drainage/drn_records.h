#pragma once
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

// The storm-drainage records as the drawing keeps them: text values of the document's property
// map under "DRN:CFG" (the network criteria), "DRN:T:" + entity id (one reach per line or
// polyline) and "DRN:N:" + "%04d" counter (boxes the user typed). Units: metres, hectares,
// minutes, mm/h, m3/s (L/s where a field says so). Every text is read and written in the C locale.
namespace kz {

inline constexpr double kDrnNaN = std::numeric_limits<double>::quiet_NaN();

// The criteria of the whole network. Each field is named after its text key ("auto" for autoSize).
struct DrnConfig {
    double K = 5726.64; // IDF curve i = K T^a / (t + b)^c, i in mm/h, t in minutes
    double a = 0.159;
    double b = 41;
    double c = 1.041;
    double T = 10;     // return period, years
    double tc0 = 10;   // time of concentration at the heads, min
    double C = 0.7;    // default runoff coefficient
    double Smin = 0.5; // minimum slope, percent
    double cov = 1.0;  // minimum cover over closed conduits, m
    double Dmin = 0.4; // minimum pipe diameter, m
    double yD = 0.85;  // fill limit of closed conduits, depth / height
    double yO = 0.8;   // fill limit of open channels
    double vmin = 0.6; // m/s
    double esp = 80;   // longest closed reach between boxes, m
    double snap = 0.5; // reach ends this close share a node, m
    double ex = 10;    // vertical exaggeration of the profile
    bool autoSize = true;

    // Overwrites the fields whose keys the text holds with a readable number.
    void fromText(const std::string& text);
    // Rain intensity in mm/h for a duration of t minutes: K max(T, 1)^a / (max(t, 0) + b)^c.
    double intensity(double t) const;
};

// One reach: a line or polyline carrying water. The input part is what the record stores; the
// rest is filled by the loader (the entity's vertices), the assembly and the calculation.
struct DrnReach {
    int32_t entityId = 0; // the number in the key
    std::string nm;       // user's name; empty = named by the calculation
    int32_t t = 6;        // section type 0..7
    double D = 0.6;       // diameter of pipe and half-pipe
    double b = 0.5;       // bottom width, clear span
    double h = 0.5;       // height; kerb height of a gutter
    double z = 1;         // side slope H:V; for a gutter 1 / cross slope
    int32_t rv = 1;       // lining row
    double n = 0;         // own Manning n; 0 or less = the lining's
    double vx = 0;        // own maximum velocity; 0 or less = the lining's
    double A = 0;         // own contributing area, ha
    double C = -1;        // own runoff coefficient; negative = the network's
    double Qx = 0;        // extra concentrated inflow, L/s
    int32_t inv = 0;      // 0 flows as drawn (first vertex upstream), else reversed
    int32_t el = 0;       // inverts: 0 terrain and cover, 1 the vertices' z, 2 typed zi, zf
    double zi = 0;
    double zf = 0;
    double cov = -1; // own cover; negative = the network's

    // The entity as the loader found it: its vertices (x, y, z) and closed flag.
    std::vector<Vec3> entityPoints;
    bool entityClosed = false;

    // Assembly.
    std::vector<Vec3> points; // upstream to downstream
    int32_t nodeUp = -1, nodeDown = -1;
    double length = 0;
    double groundUp = kDrnNaN, groundDown = kDrnNaN;

    // Calculation.
    std::string label;
    double areaAcc = 0, caAcc = 0, qxAcc = 0; // ha, ha, m3/s
    double tcIn = 0, tcOut = 0, rain = 0;     // min, min, mm/h
    double flow = 0, slope = 0, depth = 0, velocity = 0, capacity = 0, froude = 0, depthMax = 0;
    double invertUp = 0, invertDown = 0;
    bool ok = true;
    std::vector<std::string> problems;
    std::string resize; // "before -> after" when automatic sizing changed the section

    void fromText(const std::string& text);
    // The type, its default lining, n = 0 and the type's default dimensions.
    void setSectionType(int32_t type);
    double liningN() const;
    double liningVmax() const;
    double manning() const; // n when above 0, else the lining's
    double vmax() const;    // vx when above 0, else the lining's

    // Wetted area, perimeter and free-surface width at water depth y (all 0 for y <= 0).
    struct Wet {
        double area = 0, perimeter = 0, width = 0;
    };
    Wet wetGeometry(double y) const;
    // Manning discharge A R^(2/3) S^(1/2) / n at depth y; 0 unless area, perimeter and slope > 0.
    double manningFlow(double y, double slope) const;
    // Uniform-flow depth of discharge q; 1.0001 x the full depth when the section cannot carry it.
    double normalDepth(double q, double slope) const;
};

// A box, manhole, inlet, outfall or plain junction where reach ends meet.
struct DrnNode {
    double x = 0, y = 0;
    int32_t t = 0;  // node type 0..7; 0 automatic
    double s = 0;   // internal size; 0 automatic
    std::string nm; // user's name

    // Calculation.
    int32_t kind = 7;
    std::string label;
    double top = kDrnNaN, bottom = 0, size = 0, height = 0;

    // Assembly.
    std::vector<int32_t> inReaches; // reaches ending here, in reach order
    int32_t outReach = -1;          // the reach leaving; -1 an outfall
};

// ---- the text forms ----

// "k=v" pieces split at ";": empty pieces and pieces without "=" are dropped, the key ends at the
// first "=", nothing is trimmed, a repeated key keeps its last value.
std::map<std::string, std::string> parseKeyValues(const std::string& text);
// The number under the key: the whole value (leading blanks allowed) read as a finite C-locale
// number; a missing, empty or unreadable value, "nan", "inf" and an overflowing value ("1e400")
// give the default.
double kvNumber(const std::map<std::string, std::string>& pairs, const std::string& key, double fallback);

// "%.10g" in the C locale.
std::string drnNumText(double value);
// The text with every line feed, carriage return, ";", "=" and "|" turned into a blank.
std::string drnCleanText(const std::string& text);

std::string drainageConfigToText(const DrnConfig& config);
std::string drainageReachToText(const DrnReach& reach);
// "x=%.4f;y=%.4f;t=%d;s=%g;nm=" and the cleaned name.
std::string drainageNodeToText(const DrnNode& node);
// A node record: x, y, s (default 0), t (truncated, held to 0..7), nm when present.
DrnNode drainageNodeFromText(const std::string& text);

} // namespace kz
