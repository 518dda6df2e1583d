#pragma once
#include <cstdint>
#include <vector>

#include "core/design/grading/levelling/level_settings.h"

namespace kz {

class Editor;

namespace grading {

// Levels one closed area by the method and variables of the LevelSettings: a grid over the area, the design level (given, or
// compensated so that cut x swell factor = fill), the slopes projected to the terrain when asked,
// the design surface "NIV-" + number, the modified terrain when asked, the area's volume row, the
// grid labels and the cross sections, all entities in one new group "Nivelamento NIV-" + number.
// The compensated level is searched on the design surface itself (with its slopes when asked),
// first within 3 m of the balance of the grid nodes, then beyond as far as the whole terrain's
// levels; the result says whether the volume row's cut x factor and fill balance, and holds the
// notes its caller prints (the balance not met, the outline off the terrain, the slope rays that
// never met it). The design surface covers the outline at its design and reaches no further than
// the outline (without slopes) or the slopes' toes.
// outline holds the vertices (z read by method 6); a last vertex repeating the first is dropped.
// isCircle makes automatic sections radial. Needs a terrain; takes no undo step of its own (its
// caller takes one for the whole run). ok false, nothing written: fewer than 3 vertices, or no
// grid node and no terrain at the centroid. With deferModifiedBuild the modified terrain is put
// into the drawing styled but not triangulated, its name in the result's pendingSurface, for the
// caller to build (a run of many areas builds them side by side).
LevelResult applyLevel(Editor& editor, const LevelSettings& params, std::vector<Vec3> outline, int32_t number, bool isCircle,
                       bool deferModifiedBuild = false);

} // namespace grading
} // namespace kz
