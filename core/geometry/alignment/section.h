#pragma once
#include <string>
#include <vector>

#include "core/geometry/alignment/alignment.h"
#include "core/geometry/tin/surface.h"
#include "core/geometry/base/vec.h"

namespace kz {

// The typical section that builds a cross section's design line.
struct SectionTemplate {
    double width = 7.0;        // platform width, metres, centred on the axis
    double crossSlope = -0.02; // rise per metre from the axis to each edge; negative falls
    double cutSlope = 1.0;     // horizontal per vertical of the slope in cut
    double fillSlope = 1.5;    // horizontal per vertical of the slope in fill
};

// One computed cross section; lines are (offset, elevation) with offsets increasing to the right.
struct SectionResult {
    double station = 0;
    double gradeElevation = 0;
    std::vector<Vec2> terrain;
    std::vector<Vec2> design;
    double cutArea = 0;  // m²
    double fillArea = 0; // m²
    bool valid = false;  // design line and areas were computed
    // A slope left the platform's edge but met the terrain neither within the half width nor
    // before the terrain ended: that side counts the platform only, so the areas fall short.
    bool cutShort = false;
    std::string label;
};

// One line of the volume table: average end areas between consecutive valid sections.
struct SectionVolumeRow {
    double station = 0;
    double cutArea = 0;
    double fillArea = 0;
    double cutVolume = 0;
    double fillVolume = 0;
    double cumulativeCut = 0;
    double cumulativeFill = 0;
    bool cutShort = false; // the section's slope found no catch point (SectionResult::cutShort)
};

// Most samples one terrain section takes, and most sections one run computes; beyond them
// the request is refused with an error instead of running without end.
inline constexpr double kMaxSectionSamples = 2e6;
inline constexpr double kMaxSections = 1e5;

// Terrain across the alignment at a station: (offset, elevation) at offsets i·step for
// i = -n..n, n = ceil(halfWidth / step), clamped to ±halfWidth, only where the point exists
// and the surface has an elevation. A step that is not positive, or too fine for the half
// width, gives no points and sets error.
std::vector<Vec2> terrainSection(const Surface& surface, const Alignment& alignment, double station, double halfWidth,
                                 double step, std::string* error = nullptr);

// The cross section at a station: terrain every 0.5 m, the template's platform and slopes
// down or up to their catch points, and the cut and fill areas between the two lines.
SectionResult computeSection(const Surface& surface, const Alignment& alignment, double station,
                             const SectionTemplate& tpl, double halfWidth);

// Sections every interval from the start station and at the end station, with the volume
// table of their valid ones; each valid section is appended to sections when given. An
// interval that is not positive, or too small for the alignment's length, gives no rows and
// sets error.
std::vector<SectionVolumeRow> computeSections(const Surface& surface, const Alignment& alignment,
                                              const SectionTemplate& tpl, double interval, double halfWidth,
                                              std::vector<SectionResult>* sections = nullptr,
                                              std::string* error = nullptr);

} // namespace kz
