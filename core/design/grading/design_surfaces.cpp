/*
 * Swaps generated surfaces into the document by name, carries a surface's display settings across
 * such a swap, and measures the terrain outside or under a plan outline. A caller that wants to
 * keep the settings takes them with lookOf before replaceSurfaceByName, which drops the old
 * surface, and hands them to restoreLook afterwards. outlineOffTerrainText rests on
 * outlineAreaOverTerrain, which gets its area from a volume comparison, while terrainRangeUnder
 * looks at single points of the terrain.
 */
#include "core/design/grading/design_surfaces.h"

#include <algorithm>
#include <cmath>

#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/geometry/edit/polygon_split.h"
#include "core/geometry/tin/banded_polygon.h"
#include "core/geometry/tin/surface.h"
#include "core/geometry/tin/tin_volumes.h"

namespace kz {

void replaceSurfaceByName(Document& doc, Surface surface) {
    std::vector<Surface>& list = doc.surfaces;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == surface.name) {
            // Read before the erase, which would move the next surface into slot i.
            surface.id = list[i].id;
            list.erase(list.begin() + std::ptrdiff_t(i));
            break;
        }
    // The new surface goes to the end of the list, even when it replaces one, so indices, pointers
    // and references into doc.surfaces taken before the call no longer hold.
    list.push_back(std::move(surface));
    doc.assignIds();
}

std::vector<Vec3> pointsOutside(const Surface& terrain, const std::vector<Vec2>& ring) {
    terrain.noteWholeRead(); // every vertex but those inside
    Box box;
    for (Vec2 p : ring) box.add(p);
    const BandedPolygon banded(ring);
    std::vector<Vec3> out;
    out.reserve(terrain.vertices.size());
    for (const Vec3& v : terrain.vertices) {
        if (!box.contains(v.xy()) || !banded.contains(v.xy())) out.push_back(v);
    }
    return out;
}

SavedSurfaceLook lookOf(const Document& doc, const std::string& name) {
    SavedSurfaceLook look;
    for (const Surface& s : doc.surfaces)
        if (s.name == name) {
            look.set = true;
            look.style = s.styleName;
            look.layer = s.layer;
            look.triangles = s.showTriangles;
            look.contours = s.showContours;
            look.border = s.showBorder;
            look.colours = s.showElevationColours;
            break;
        }
    return look;
}

void restoreLook(Document& doc, Surface& s, const SavedSurfaceLook& look) {
    if (!look.set) return;
    // A style deleted since the look was saved is passed over: the surface keeps the style it has,
    // and the layer and flags are still restored.
    if (doc.findSurfaceStyle(look.style)) {
        s.styleName = look.style;
        doc.applySurfaceStyle(s);
    }
    // Set after applySurfaceStyle, so that the saved values win over whatever the style puts
    // there.
    s.layer = look.layer;
    s.showTriangles = look.triangles;
    s.showContours = look.contours;
    s.showBorder = look.border;
    s.showElevationColours = look.colours;
    if (s.showContours) s.buildContours();
}

bool terrainElevationRange(const Surface& terrain, double& lo, double& hi) { return terrain.heightRange(lo, hi); }

double outlineAreaOverTerrain(const Surface& terrain, const std::vector<Vec2>& outline) {
    if (outline.size() < 3) return 0;
    Surface flat;
    flat.dupTolerance = 0; // an outline of a few millimetres keeps its vertices
    std::vector<Vec3> ring;
    for (Vec2 v : outline) ring.push_back({v.x, v.y, 0});
    flat.vertices = ring;
    // The breakline needs its first point repeated to close; the boundary and the vertices keep
    // the open ring.
    ring.push_back(ring.front());
    flat.boundaries = {outline};
    flat.boundaryKinds = {0};
    flat.build({ring}, 0);
    // The elevation 0 of the flat surface affects cut and fill, which are thrown away; only the
    // overlap area is returned.
    double cut = 0, fill = 0, over = 0;
    volumeBetween(terrain, &flat, 0, cut, fill, over);
    return over;
}

std::string outlineOffTerrainText(const Surface& terrain, const std::vector<Vec2>& outline) {
    const double whole = std::fabs(ringSignedArea(outline));
    // Written as a negation so that a NaN area is turned away along with a zero one.
    if (outline.size() < 3 || !(whole > 0)) return {};
    const double off = whole - outlineAreaOverTerrain(terrain, outline);
    if (!(off > 1e-6 * whole)) return {};
    // Six decimals below 0.005 m2, where two would print 0.00. With a whole of 200 and 5 off the
    // terrain, the share is 100 * 5 / 200 = 2.5 %.
    return formatComma(off, off >= 0.005 ? 2 : 6) + " m2 do contorno (" + formatComma(100 * off / whole, 1) +
        " %) fora da superfície " + terrain.name + ": o volume não os conta.";
}

namespace {

// Cells visited at most along one outline edge: an edge longer than any drawing still ends.
constexpr double kMaxEdgeSamples = 100000;

} // namespace

// Over the outline the terrain is a set of planes, so its extremes lie at the outline's vertices, at the terrain vertices inside
// it, or where an outline edge crosses a triangle edge; those are the points looked at. The
// triangles an edge may cross are those of the grid cells along it, visited every half cell.
bool terrainRangeUnder(const Surface& terrain, const std::vector<Vec2>& outline, double& lo, double& hi) {
    // The range starts inverted, so lo <= hi at the end holds only once a finite elevation was
    // taken. On false both outputs keep these extreme values and must not be used.
    lo = 1e300;
    hi = -1e300;
    auto take = [&](double z) {
        if (!std::isfinite(z)) return;
        lo = std::min(lo, z);
        hi = std::max(hi, z);
    };
    Box box;
    for (Vec2 v : outline) {
        box.add(v);
        double z = 0;
        if (terrain.elevationAt(v, z)) take(z);
    }
    const BandedPolygon inside(outline);
    terrain.noteAreaRead(box); // its vertices inside are walked by place
    for (const Vec3& v : terrain.vertices)
        if (box.contains(v.xy()) && inside.contains(v.xy())) take(v.z);
    const double step = std::max(terrain.indexCellSize() * 0.5, 1e-6);
    std::vector<int32_t> triangles;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const double parts = std::ceil(distance(a, b) / step);
        // At least one part, so a zero-length edge does not divide by zero in k / n. With 10 m
        // cells the step is 5 m, and a 23 m edge gives ceil(4.6) = 5 parts, sampled at six points.
        const double n = parts >= 1 ? std::min(parts, kMaxEdgeSamples) : 1;
        triangles.clear();
        for (double k = 0; k <= n; ++k)
            if (const auto cell = terrain.gridCellAt(a + (b - a) * (k / n)))
                triangles.insert(triangles.end(), cell->begin(), cell->end());
        // Neighbouring samples often fall in the same cell, and a triangle can be listed in
        // several; each is tested once per outline edge.
        std::sort(triangles.begin(), triangles.end());
        triangles.erase(std::unique(triangles.begin(), triangles.end()), triangles.end());
        const Vec2 ab = b - a;
        for (int32_t t : triangles) {
            size_t c[3];
            if (!terrain.triangleCorners(t, c[0], c[1], c[2])) continue;
            for (int e = 0; e < 3; ++e) {
                const Vec3 p = terrain.vertices[c[e]], q = terrain.vertices[c[(e + 1) % 3]];
                const Vec2 pq = q.xy() - p.xy();
                const double d = cross(ab, pq);
                // Parallel edges have no single crossing point, and d divides below.
                if (std::fabs(d) < 1e-300) continue;
                // Solves a + u * ab = p + w * pq: u runs along the outline edge, w along the
                // triangle edge, and both must lie in 0 to 1 for a crossing. With p.z = 10, q.z =
                // 14 and w = 0.25, the elevation taken is 11.
                const double u = cross(p.xy() - a, pq) / d, w = cross(p.xy() - a, ab) / d;
                if (u >= 0 && u <= 1 && w >= 0 && w <= 1) take(p.z + w * (q.z - p.z));
            }
        }
    }
    return lo <= hi;
}

} // namespace kz
