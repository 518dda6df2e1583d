/*
 * Samples terrain elevation at a plan point or under an alignment's axis, both through one surface
 * lookup, and adds small helpers for an alignment's end station and for feature lines.
 */
#include "core/ui/spreadsheet/grade_target.h"

#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"

namespace kz {

bool terrainAt(Editor& ed, Vec2 at, double& z) {
    const int index = terrainSurfaceIndex(ed);
    if (index < 0) return false;
    Surface& s = ed.doc.surfaces[size_t(index)];
    if (s.triangles.empty()) return false;
    if (s.gridColumns == 0) s.buildBorder(); // the height index, derived data the queries need
    return s.elevationAt(at, z);
}

bool terrainAtStation(Editor& ed, const Alignment& a, double station, double& z) {
    Vec2 p;
    // p holds a position once pointAtStation succeeds, so the order of the two calls matters.
    return a.pointAtStation(station, 0, p) && terrainAt(ed, p, z);
}

double alignmentEnd(const Alignment& a) {
    // A last element at station 120 with length 30 ends at 150.
    return a.elements.empty() ? a.startStation : a.elements.back().station + a.elements.back().length;
}

void makeFeatureLine(Entity& line) {
    line.type = EntPolyline;
    line.style = 1;
}

} // namespace kz
