/*
 * Holds a surface's mesh and grid index still for other threads, and later tells whether and where
 * the live surface has moved away from it. snapshotSurface shares a held block or copies the
 * lists, then derives box, height range and centre from the mesh it kept. snapshotHolds answers
 * yes or no by comparing bytes, and changedBox narrows the difference to a plan box. The long
 * loops run over fixed blocks, each writing its own slot, and the slots are joined afterwards on
 * the calling thread.
 */
#include "core/document/view/background/surface_snapshot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/geometry/base/split_ranges.h"

namespace kz {

namespace {

constexpr size_t kCompareBlock = size_t{1} << 20; // bytes compared per part

// Compares bits, not values: 0.0 and -0.0 count as different, while a NaN equals another with the
// same bits.
template <class V> bool sameBytes(const V& a, const V& b) {
    if (a.size() != b.size()) return false;
    // Rounded up so that the tail gets a block: 2.5 MiB makes 3 blocks, the last of 0.5 MiB. Empty
    // lists make none and compare equal.
    const size_t bytes = a.size() * sizeof(a[0]), blocks = (bytes + kCompareBlock - 1) / kCompareBlock;
    const char* pa = reinterpret_cast<const char*>(a.data());
    const char* pb = reinterpret_cast<const char*>(b.data());
    // Bytes rather than vector<bool>, whose packed neighbours could not be written from several
    // threads at once.
    std::vector<uint8_t> differs(blocks, 0);
    splitRanges(blocks, 8, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            const size_t at = k * kCompareBlock, n = std::min(kCompareBlock, bytes - at);
            differs[k] = std::memcmp(pa + at, pb + at, n) != 0;
        }
    });
    return std::find(differs.begin(), differs.end(), uint8_t{1}) == differs.end();
}

// Lowest and highest corner of the vertices, block by block side by side.
void vertexBox(const std::vector<Vec3>& v, Vec3& lo, Vec3& hi) {
    // An empty list leaves lo at 1e300 and hi at -1e300, an inverted box that callers have to
    // allow for.
    constexpr size_t block = 262144;
    const size_t n = v.size(), blocks = (n + block - 1) / block;
    std::vector<Vec3> los(blocks, {1e300, 1e300, 1e300}), his(blocks, {-1e300, -1e300, -1e300});
    splitRanges(blocks, 1, [&](size_t from, size_t to) {
        for (size_t b = from; b < to; ++b) {
            Vec3 a{1e300, 1e300, 1e300}, z{-1e300, -1e300, -1e300};
            for (size_t i = b * block; i < std::min(n, (b + 1) * block); ++i) {
                // The running value stands first on purpose: std::min and std::max return their
                // first argument when the comparison is false, so a NaN coordinate is passed over.
                a = {std::min(a.x, v[i].x), std::min(a.y, v[i].y), std::min(a.z, v[i].z)};
                z = {std::max(z.x, v[i].x), std::max(z.y, v[i].y), std::max(z.z, v[i].z)};
            }
            los[b] = a;
            his[b] = z;
        }
    });
    lo = {1e300, 1e300, 1e300};
    hi = {-1e300, -1e300, -1e300};
    for (size_t b = 0; b < blocks; ++b) {
        lo = {std::min(lo.x, los[b].x), std::min(lo.y, los[b].y), std::min(lo.z, los[b].z)};
        hi = {std::max(hi.x, his[b].x), std::max(hi.y, his[b].y), std::max(hi.z, his[b].z)};
    }
}

} // namespace

size_t SurfaceSnapshot::bytes() const {
    // A shared block is counted in full as well, though the snapshot made no copy of it.
    return mesh->vertices.capacity() * sizeof(Vec3) + mesh->triangles.capacity() * sizeof(int32_t) +
        mesh->gridCells.start.capacity() * sizeof(size_t) + mesh->gridCells.items.capacity() * sizeof(int32_t);
}

std::shared_ptr<const SurfaceSnapshot> snapshotSurface(const Surface& s, std::shared_ptr<const SurfHeavy> held) {
    auto copy = std::make_shared<SurfaceSnapshot>();
    // Only the list lengths are checked here; that the held block has the same contents is for the
    // caller to ensure.
    if (held && held->vertices.size() == s.vertices.size() && held->triangles.size() == s.triangles.size()) {
        copy->mesh = std::move(held);
        copy->shared = true;
    } else {
        auto mesh = std::make_shared<SurfHeavy>();
        SurfHeavy& m = *mesh;
        // The four lists at once: each is one block copy.
        splitRanges(4, 1, [&](size_t from, size_t to) {
            for (size_t k = from; k < to; ++k) {
                if (k == 0) m.vertices = s.vertices;
                else if (k == 1) m.triangles = s.triangles;
                else if (k == 2) m.gridCells.start = s.gridCells.start;
                else m.gridCells.items = s.gridCells.items;
            }
        });
        // With the grid's lists these place its cells; border and contours stay empty in a copied
        // mesh.
        m.gridOriginX = s.gridOriginX;
        m.gridOriginY = s.gridOriginY;
        m.gridCell = s.gridCell;
        m.gridColumns = s.gridColumns;
        m.gridRows = s.gridRows;
        copy->mesh = std::move(mesh);
    }
    const SurfHeavy& m = *copy->mesh;
    copy->surfaceId = s.id;
    Vec3 lo, hi;
    vertexBox(m.vertices, lo, hi);
    copy->zmin = lo.z;
    copy->zmax = hi.z;
    // Without vertices the bounds keep their default, and zmin stays above zmax.
    if (!m.vertices.empty()) copy->bounds = Box{lo.x, lo.y, hi.x, hi.y};
    // Halved before adding so that two huge coordinates cannot overflow. From 100 to 205 gives 50
    // + 102.5 = 152.5, rounded to 153.
    copy->centre = {std::round(lo.x / 2 + hi.x / 2), std::round(lo.y / 2 + hi.y / 2)};
    // Written as a negated test so that a NaN centre, which fails every comparison, also falls
    // back to the origin.
    if (!(std::fabs(copy->centre.x) < 1e15 && std::fabs(copy->centre.y) < 1e15)) copy->centre = {0, 0};
    return copy;
}

bool snapshotHolds(const SurfaceSnapshot& snap, const Surface& s) {
    const SurfHeavy& m = *snap.mesh;
    // The cheap grid values come first, so a difference there ends the check before any list is
    // read.
    return m.gridColumns == s.gridColumns && m.gridRows == s.gridRows && m.gridCell == s.gridCell &&
        m.gridOriginX == s.gridOriginX && m.gridOriginY == s.gridOriginY && sameBytes(m.vertices, s.vertices) &&
        sameBytes(m.triangles, s.triangles) && sameBytes(m.gridCells.start, s.gridCells.start) &&
        sameBytes(m.gridCells.items, s.gridCells.items);
}

Box changedBox(const SurfaceSnapshot& snap, const Surface& s) {
    const SurfHeavy& m = *snap.mesh;
    Box whole = snap.bounds;
    Vec3 lo, hi;
    vertexBox(s.vertices, lo, hi);
    if (!s.vertices.empty())
        whole = {std::min(whole.xmin, lo.x), std::min(whole.ymin, lo.y), std::max(whole.xmax, hi.x),
                 std::max(whole.ymax, hi.y)};
    // Another height range colours every vertex anew.
    if (m.vertices.size() != s.vertices.size() || m.triangles.size() != s.triangles.size() || lo.z != snap.zmin ||
        hi.z != snap.zmax)
        return whole;
    constexpr size_t block = 65536;
    const size_t nv = s.vertices.size(), nt = s.triangles.size() / 3;
    // A vertex that moved turns the triangles around it, whose normals shade every corner they
    // have: the pixels that change lie within two edges of it. Marked one byte each.
    std::vector<uint8_t> moved(nv, 0);
    // Both passes below share these slots, hence the larger count: 70000 vertices and 140000
    // triangles make 3 slots, of which the vertex pass uses 2. The triangle pass reads the marks
    // in moved, so it must follow the vertex pass.
    std::vector<Box> parts((std::max(nv, nt) + block - 1) / block);
    std::vector<double> longest(parts.size(), 0);
    splitRanges((nv + block - 1) / block, 1, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k)
            for (size_t i = k * block; i < std::min(nv, (k + 1) * block); ++i)
                if (std::memcmp(&m.vertices[i], &s.vertices[i], sizeof(Vec3)) != 0) {
                    moved[i] = 1;
                    // Old and new place both count: the one has to be cleared, the other drawn.
                    parts[k].add(m.vertices[i].xy());
                    parts[k].add(s.vertices[i].xy());
                }
    });
    // Guards the lookups against corner numbers outside the vertex list; one test serves both
    // meshes, as their counts are equal by now.
    auto in = [&](int32_t i) { return i >= 0 && size_t(i) < nv; };
    splitRanges((nt + block - 1) / block, 1, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k)
            for (size_t t = k * block; t < std::min(nt, (k + 1) * block); ++t) {
                const int32_t* a = &m.triangles[3 * t];
                const int32_t* b = &s.triangles[3 * t];
                const bool changed = std::memcmp(a, b, 3 * sizeof(int32_t)) != 0;
                bool touched = changed;
                // Looking at the new corners is enough, since this runs only when the old ones are
                // identical.
                for (size_t c = 0; c < 3 && !touched; ++c) touched = in(b[c]) && moved[size_t(b[c])];
                if (!touched) continue;
                for (const int32_t* corners : {a, b})
                    for (size_t c = 0; c < 3; ++c) {
                        if (!in(corners[c])) continue;
                        // Old corners are looked up among the old vertices and new corners among
                        // the new, so the box covers the triangle before and after.
                        const Vec3& p = (corners == a ? m.vertices : s.vertices)[size_t(corners[c])];
                        parts[k].add(p.xy());
                        const int32_t next = corners[(c + 1) % 3];
                        if (in(next)) {
                            const Vec3& q = (corners == a ? m.vertices : s.vertices)[size_t(next)];
                            // The longest plan edge, old or new, among the touched triangles of
                            // this block; it sets the margin added at the end.
                            longest[k] = std::max(longest[k], std::hypot(p.x - q.x, p.y - q.y));
                        }
                    }
            }
    });
    Box changed;
    double reach = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
        reach = std::max(reach, longest[k]);
        if (!parts[k].valid()) continue;
        changed.add(parts[k]);
    }
    // Nothing differed: the box goes back invalid and without a margin, so callers should test
    // valid() first.
    if (!changed.valid()) return changed;
    // Two edges of margin on each side: a change from x 10 to 20 with a longest edge of 5 gives 0
    // to 30.
    return {changed.xmin - 2 * reach, changed.ymin - 2 * reach, changed.xmax + 2 * reach, changed.ymax + 2 * reach};
}

} // namespace kz
