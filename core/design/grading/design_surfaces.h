#pragma once
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

// What the plateau, the levelled areas, the platforms and the cut/fill maps share when they put
// their surfaces into the drawing.
namespace kz {

struct Document;
struct Surface;

// Appends the surface; when the drawing holds one of the same name, the first such is removed and
// the new one takes over its id. Ids are then given to whatever has none.
void replaceSurfaceByName(Document& doc, Surface surface);

// The terrain's vertices that lie outside the ring (even-odd), in their order: a box test first,
// then the ring's edges banded by y, so that a large terrain never meets every edge.
std::vector<Vec3> pointsOutside(const Surface& terrain, const std::vector<Vec2>& ring);

// The lowest and highest terrain elevations under the outline (its vertices, the terrain
// vertices inside it and the crossings of its edges with the terrain's): the range a compensated
// level is searched over. False when the outline covers no terrain.
bool terrainRangeUnder(const Surface& terrain, const std::vector<Vec2>& outline, double& lo, double& hi);

// The plan area of the outline that lies over the terrain: the outline as a flat surface of its
// own edges, measured against the terrain as the volumes are. The terrain needs its grid index.
double outlineAreaOverTerrain(const Surface& terrain, const std::vector<Vec2>& outline);

// The lowest and highest finite elevations of the terrain's vertices: the levels a balance
// search may go out to when none lies under the outline (slopes reach beyond it). False without
// any.
bool terrainElevationRange(const Surface& terrain, double& lo, double& hi);

// What volumes leave out of the outline, its area off the terrain, said as "X m2 do contorno
// (P %) fora da superfície N: o volume não os conta."; "" when the terrain covers it to a
// millionth of its area.
std::string outlineOffTerrainText(const Surface& terrain, const std::vector<Vec2>& outline);

// What the user made of a surface the program makes again (its style, layer and what it shows),
// restored on the new one.
struct SavedSurfaceLook {
    bool set = false;
    std::string style, layer;
    bool triangles = false, contours = true, border = true, colours = true;
};
// Of the first surface of that name; not set without one.
SavedSurfaceLook lookOf(const Document& doc, const std::string& name);
// Puts the saved look back on a surface (nothing when none was saved); contours are rebuilt if shown.
void restoreLook(Document& doc, Surface& s, const SavedSurfaceLook& look);

} // namespace kz
