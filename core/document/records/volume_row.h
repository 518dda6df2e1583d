#pragma once
#include <string>

namespace kz {

// One volume definition of the drawing: a base surface (the terrain) against a comparison
// surface (the design) or, with no comparison, a horizontal level. Cut is where the comparison
// or the level lies below the base, fill where it lies above; the net is cut minus fill and is
// never stored. Only the inputs are saved; the results are those of the last computation.
struct VolumeRow {
    std::string name = "Volume 1"; // the cut/fill map of the definition is "VOL-" + name
    std::string base = "TN";
    std::string comparison; // empty: compare with level
    double level = 0;       // m, used only when comparison is empty
    double cutFactor = 1;
    double fillFactor = 1;
    double gridSpacing = 1; // m, shown and saved; read by no computation; at least 0.05 when read
    double area = 0;        // m2, plan area compared
    double cut = 0;         // m3, measured cut times cutFactor
    double fill = 0;        // m3, measured fill times fillFactor
    bool valid = false;     // the last computation succeeded
};

// The net volume every output gives: cut minus fill, positive when material is left over and
// negative when it must be borrowed. A text that prints it says so with kNetVolumeSign
// ("liquido (corte - aterro) ...").
inline double netVolume(double cut, double fill) { return cut - fill; }
inline constexpr const char* kNetVolumeSign = "(corte - aterro)";

} // namespace kz
