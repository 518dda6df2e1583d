// What a reading keeps of the part of a surface it read (surface_region.h): each triangle by the
// corners that weighed in its answers, the places no triangle answered; stamped so that an edit
// away from what was read leaves the stamp, and one of what was read changes it; and the text a
// drawing keeps it in, read back exactly and refused when broken.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "core/geometry/base/part_reads.h"
#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/surface.h"
#include "core/geometry/tin/surface_region.h"
#include "core/host/process_state.h"

namespace {

// A grid of points `step` apart over [0, n step] x [0, n step], z = x + 2 y, triangulated.
kz::Surface grid(int n, double step = 10) {
    kz::Surface s;
    s.id = 7;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) s.vertices.push_back({step * i, step * j, step * i + 2 * step * j});
    s.build({}, 0);
    return s;
}

size_t vertexAt(const kz::Surface& s, double x, double y) {
    for (size_t i = 0; i < s.vertices.size(); ++i)
        if (s.vertices[i].x == x && s.vertices[i].y == y) return i;
    return s.vertices.size();
}

// The region of what `read` asks of the surface while a reading's notes are open.
template <class Read> kz::SurfaceRegion regionRead(const kz::Surface& s, const Read& read) {
    kz::PartReads notes({{s.id, s.triangles.size() / 3, kz::regionCellOf(s)}}, {});
    kz::PartReads* before = kz::swapOpenPartReads(&notes);
    read();
    kz::swapOpenPartReads(before);
    const kz::PartReads::SurfaceNotes n = notes.surface(s.id);
    kz::SurfaceRegion region;
    EXPECT_TRUE(kz::regionOf(s, n.triangles, n.corners, n.misses, n.boxes, n.cell, region));
    return region;
}

// A height queried on an edge reads that edge's two corners, at a corner that corner alone,
// inside a triangle all three: an edit of a corner that weighed nothing leaves the stamp.
TEST(SurfaceRegion, AQueryReadsTheCornersThatWeighInItsAnswer) {
    struct Case {
        const char* what;
        kz::Vec2 at;          // the query
        kz::Vec2 edited;      // the vertex raised by a metre
        bool changes;
    };
    const Case cases[] = {
        {"at a vertex, the vertex raised", {20, 20}, {20, 20}, true},
        {"at a vertex, its neighbour raised", {20, 20}, {30, 20}, false},
        {"on a grid line, an end raised", {25, 20}, {30, 20}, true},
        {"on a grid line, a vertex off it raised", {25, 20}, {20, 30}, false},
        {"inside, a corner raised", {23, 21}, {20, 20}, true},
        {"inside, a vertex two away raised", {23, 21}, {50, 50}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kz::Surface s = grid(6);
        double z = 0;
        const kz::SurfaceRegion region = regionRead(s, [&] { EXPECT_TRUE(s.elevationAt(c.at, z)); });
        const uint64_t before = kz::regionStamp(s, region);
        const size_t v = vertexAt(s, c.edited.x, c.edited.y);
        ASSERT_LT(v, s.vertices.size());
        s.vertices[v].z += 1;
        s.buildBorder(); // what every edit of the mesh ends with
        EXPECT_EQ(kz::regionStamp(s, region) != before, c.changes);
    }
}

// Rebuilt from its points with a far one moved, the mesh under what was read is the same, and so
// is the stamp; a place where no triangle answered changes it when one comes to cover it.
TEST(SurfaceRegion, AFarEditLeavesItAndNewCoverChangesIt) {
    kz::Surface s = grid(8);
    double z = 0;
    const kz::SurfaceRegion region = regionRead(s, [&] {
        for (double x = 5; x < 40; x += 2.5) s.elevationAt({x, 13}, z);
        EXPECT_FALSE(s.elevationAt({100, 13}, z)); // off the surface
    });
    const uint64_t before = kz::regionStamp(s, region);
    const size_t far = vertexAt(s, 80, 80);
    s.vertices[far].z += 5;
    s.build({}, 0);
    EXPECT_EQ(kz::regionStamp(s, region), before);
    s.vertices.push_back({100, 0, 0});
    s.vertices.push_back({100, 30, 0});
    s.build({}, 0);
    EXPECT_NE(kz::regionStamp(s, region), before) << "a triangle now covers where none answered";
}

// Queries from the helper threads of a split pass are noted as from the caller.
TEST(SurfaceRegion, QueriesOnHelperThreadsAreNoted) {
    kz::maxWorkThreads() = 4;
    kz::passesLeftToHelpers() = true;
    const kz::Surface s = grid(20);
    const std::vector<kz::Vec2> places = [] {
        std::vector<kz::Vec2> out;
        for (double x = 1; x < 199; x += 3.7)
            for (double y = 2; y < 60; y += 5.3) out.push_back({x, y});
        return out;
    }();
    auto read = [&](bool split) {
        return regionRead(s, [&] {
            const auto part = [&](size_t from, size_t to) {
                double z = 0;
                for (size_t i = from; i < to; ++i) s.elevationAt(places[i], z);
            };
            if (split) kz::splitRanges(places.size(), 16, part);
            else part(0, places.size());
        });
    };
    EXPECT_EQ(read(true), read(false));
    kz::resetProcessState();
}

TEST(SurfaceRegion, TheTextReadsBackExactlyAndBrokenTextsAreRefused) {
    kz::Surface s = grid(6);
    double z = 0;
    kz::SurfaceRegion region = regionRead(s, [&] {
        // A corner, an edge and the inside of three triangles apart: one triangle read by two
        // of them would keep what both weighed.
        s.elevationAt({50, 50}, z);
        s.elevationAt({25, 0}, z);
        s.elevationAt({23.3, 21.7}, z);
        s.elevationAt({-40, 5}, z);
    });
    region.heightRange = true;
    ASSERT_EQ(region.inside.size(), 1u);
    ASSERT_EQ(region.onEdges.size(), 1u);
    ASSERT_EQ(region.atCorners.size(), 1u);
    ASSERT_FALSE(region.runs.empty());
    kz::SurfaceRegion read;
    ASSERT_TRUE(kz::readRegionText(kz::regionText(region), read)) << kz::regionText(region);
    EXPECT_EQ(read, region);
    EXPECT_EQ(kz::regionStamp(s, read), kz::regionStamp(s, region));
    for (const char* broken : {"", "5", "5 1", "0 0||||", "-1 0||||", "nan 0||||", "5 4||||", "5 0|1,1||||",
                               "5 0|1,||||", "5 0||1,1 |||", "5 0||||0:3-1", "5 0||||0:1,1", "5 0||||1:1;0:1",
                               "5 0||||0:1;", "5 0|1125899906842625,0|||", "5 0||||0:9007199254740993",
                               "5 0||||0:1 x"}) {
        SCOPED_TRACE(broken);
        EXPECT_FALSE(kz::readRegionText(broken, read));
    }
}

} // namespace
