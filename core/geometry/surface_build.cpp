/*
 * Turns points and breaklines into the final triangle list, then derives border, grid index and
 * contours from it. Duplicates are merged before triangulating, which also renumbers the breakline
 * edges. Trimming and boundary filtering share one removal mask, applied in a single pass.
 */
#include "core/geometry/delaunay.h"
#include "core/geometry/surface.h"
#include "core/geometry/surface_build_steps.h"

namespace kz {

void Surface::build(const std::vector<std::vector<Vec3>>& lines, double densifyStep) {
    // Vertices from this index on come from breaklines; the merge's default elevation mode prefers
    // their z.
    const size_t entryCount = vertices.size();
    if (constrainedBreaklines) densifyStep = 0;
    std::vector<VertexPair> edges = appendBreaklines(vertices, lines, densifyStep);
    // The pairwise crossing test is quadratic, so it is bounded; above the bound crossing
    // edges are left whole and the ones that cannot be made count as not inserted.
    if (constrainedBreaklines && edges.size() >= 2 && edges.size() <= kMaxCrossingSplitEdges)
        splitCrossingEdges(vertices, edges);
    mergedDuplicates = mergeDuplicates(vertices, edges, entryCount, dupTolerance, dupElevationMode);

    // Taken after the merge, so plan, triangles and edges share vertex numbers.
    std::vector<Vec2> plan(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) plan[i] = vertices[i].xy();
    triangles = triangulate(plan);
    breaklinesNotInserted = 0;
    if (constrainedBreaklines && !edges.empty()) breaklinesNotInserted = enforceEdges(plan, triangles, edges);
    std::vector<Vec2>().swap(plan);

    const size_t count = triangles.size() / 3;
    std::vector<uint8_t> removed(count, 0);
    trianglesRemoved = 0;
    if (maxEdge > 0 || minAngle > 0)
        trianglesRemoved = trimTriangles(vertices, triangles, edges, maxEdge, trimFromBorderOnly, minAngle, removed);
    filterByBoundaries(vertices, triangles, boundaries, boundaryKinds, removed);

    // Compacts in place; kept never exceeds t, so no unread triangle is overwritten. With removed
    // = {0, 1, 0}, slots 6..8 move to 3..5.
    size_t kept = 0;
    for (size_t t = 0; t < count; ++t) {
        if (removed[t]) continue;
        for (int k = 0; k < 3; ++k) triangles[3 * kept + k] = triangles[3 * t + k];
        ++kept;
    }
    triangles.resize(3 * kept);
    vertexCount = static_cast<uint32_t>(vertices.size());
    // Must follow the compaction: edges left with one triangle become border.
    buildBorder();
    buildContours();
}

} // namespace kz
