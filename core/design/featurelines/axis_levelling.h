#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
struct Alignment;
struct AxisLevelParams;

// Most nodes one levelling along an axis lays; finer spacings are refused with ones that fit.
inline constexpr size_t kMaxAxisLevelNodes = 200000;

// The axis a levelling follows: an alignment (its stationing and grade line), or the vertices of
// a line of at least two with their plan chainages from the first (0 first).
struct AxisSource {
    const Alignment* alignment = nullptr;
    std::vector<Vec3> vertices;
    std::vector<double> chainages;

    static AxisSource ofAlignment(const Alignment& alignment);
    static AxisSource ofLine(const std::vector<Vec3>& vertices);

    // The plan point at station and offset (positive to the right) and the axis's design
    // elevation there. An alignment fails off its stationing or outside its grade line's first and
    // last PVI; a line never fails (a station beyond it is taken at its nearer end segment).
    bool pointAt(double station, double offset, Vec2& point, double& designElevation) const;
};

// One levelling node.
struct AxisLevelNode {
    double x = 0, y = 0;
    double terrain = 0, design = 0;
    double station = 0;
    double offset = 0; // signed distance from the axis, positive to its right
};

// The offsets of a band of half width w laid every c: 0, then +-c, +-2c, ... below w, then +-w
// (when w is above 0), ascending.
std::vector<double> axisLevelOffsets(double halfWidth, double across);

// NIVELAREIXO's last step over the alignment or line with this id: nodes along and across the
// axis within the band (params as in featureLineValues().axisLevel), the terrain elevation of the
// drawing's terrain surface and the design elevation at each, their marks, the cut and fill from
// the nodes' tributary lengths and widths, the table "NIVELAMENTO PELO EIXO" and one line; all in
// one undo step and one group. An id that names nothing ends silently; no node on the terrain
// prints "Nenhum no sobre o terreno."; more than kMaxAxisLevelNodes nodes are refused with
// spacings that fit. Returns the step machine's finish code.
int32_t levelAlongAxis(int32_t objectId, Editor& editor, const AxisLevelParams& params);

} // namespace kz
