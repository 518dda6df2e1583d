#pragma once
#include <string>
#include <vector>

#include "core/design/grading/levelling/level_settings.h"
#include "core/geometry/base/vec.h"

// Cross sections of levelled areas: straight cuts across each area (perpendicular to its main
// axis, or radial through its centroid) with the terrain and design lines sampled from the two
// surfaces and the cut and fill areas between them; then their sheets below the areas.
namespace kz {

class Editor;

namespace grading {

// The sorted parameters t at which the line p + t r crosses the closed polygon's edges (edges
// parallel to r within 1e-14 give none; a shared vertex may give two equal values).
std::vector<double> lineCrossings(const std::vector<Vec2>& polygon, Vec2 p, Vec2 r);

// Inside by the even-odd test, or within tolerance (plan distance) of one of the closed edges.
bool polygonContains(const std::vector<Vec2>& polygon, Vec2 p, double tolerance);

// The cuts of one area, drawn on "NIV-SECOES" (cut lines, their names, the dashed main axis of
// perpendicular cuts), and one SectionResult per cut that has samples on both surfaces, appended
// to result.sections; sectionHalfWidth and radialSections are set. clip is the toe line when
// slopes were projected, else the outline. No sections when a surface is missing or clip has
// fewer than 3 vertices.
void buildLevelSections(Editor& editor, const LevelSettings& params, const std::string& terrainName,
                        const std::string& designName, const std::vector<Vec2>& outline, const std::vector<Vec2>& clip,
                        Vec2 centroid, bool isCircle, LevelResult& result);

// The section sheets of a run below corner (the lower-left corner of every outline processed):
// per area with sections its graphs ("SEC-" + surface name + "-" layers, whatever they held first
// erased), a title and the table of section areas; exaggeration 0 is automatic. The drawing's
// section style is put back afterwards. Prints the count of sections drawn.
void drawLevelSectionSheets(Editor& editor, const std::vector<LevelResult>& results, Vec2 corner, double exaggeration);

} // namespace grading
} // namespace kz
