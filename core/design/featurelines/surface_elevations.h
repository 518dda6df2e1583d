#pragma once
#include <cstddef>
#include <set>
#include <string>

namespace kz {

class Editor;

// Most vertices one segment gets inserted, and most one line gets in all: a long polyline at a
// fine spacing must not exhaust memory.
constexpr size_t kMaxInsertedPerSegment = 4999;
constexpr size_t kMaxInsertedPerLine = 1000000;

// Elevations of the selected lines and polylines (at least 2 vertices) from the terrain surface
// (terrainSurfaceIndex), first inserting vertices every `spacing` metres inside each segment when
// spacing is above 0 (the closing segment of a closed line too). Every changed line becomes a
// feature line. An inserted vertex off the surface takes the elevation interpolated along its
// segment; a line of which no vertex lies on the surface is left as it was and not counted, and
// so is a line that would get more than kMaxInsertedPerLine new vertices (with a message).
// One undo step, taken back when nothing changed. Prints the count and returns it; -1 when the
// drawing has no terrain surface.
int featureLinesFromSurface(Editor& editor, const std::set<int32_t>& ids, double spacing);

} // namespace kz
