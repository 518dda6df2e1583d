/*
 * Runs the command that turns polylines into feature lines on small documents and checks the
 * resulting vertices, heights and return count. The terrain is the plane z = x, so the height
 * expected at a terrain point is its own x. Each test adds entities, keeps their ids, calls
 * kz::featureLinesFromSurface with a spacing, then looks the entities up again by id.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/design/featurelines/surface_elevations.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "design/drainage/drainage_fixture.h"

namespace {

struct Fixture {
    kz::Editor ed;
    Fixture() {
        // z = x over [0, 100] x [-50, 50]; a "VOL-" map first, which is no terrain.
        ed.doc.surfaces.push_back(drntest::planeSurface("VOL-1", -1000, -1000, 100, 50, 7, 0, 0));
        ed.doc.surfaces.push_back(drntest::planeSurface("TERRENO", 0, -50, 100, 10, 0, 1, 0));
    }
    int32_t add(std::vector<kz::Vec3> v, bool closed = false, int32_t type = kz::EntPolyline) {
        kz::Entity e = drntest::polylineEntity(v, closed);
        e.type = type;
        return ed.doc.addEntity(e).id;
    }
    const kz::Entity& at(int32_t id) { return *ed.doc.findEntity(id); }
};

std::vector<double> xs(const kz::Entity& e) {
    std::vector<double> out;
    for (const kz::Vec3& v : e.vertices) out.push_back(v.x);
    return out;
}

TEST(SurfaceElevations, SpacingInsertsVerticesAndTakesTheTerrain) {
    struct Case {
        double spacing;
        std::vector<double> x;
    };
    // Spacing 0 and a spacing equal to the 20 m length both insert nothing. 7 does not divide 20,
    // so the steps start at the first vertex and the last piece is shorter: 10, 17, 24, then 6 m
    // to 30.
    const Case cases[] = {{0, {10, 30}}, {5, {10, 15, 20, 25, 30}}, {20, {10, 30}}, {7, {10, 17, 24, 30}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        Fixture f;
        const int32_t id = f.add({{10, 0, 0}, {30, 0, 0}});
        EXPECT_EQ(kz::featureLinesFromSurface(f.ed, {id}, c.spacing), 1);
        const kz::Entity& e = f.at(id);
        EXPECT_EQ(e.style, 1);
        EXPECT_EQ(xs(e), c.x);
        for (const kz::Vec3& v : e.vertices) EXPECT_NEAR(v.z, v.x, 1e-9); // the terrain, not the "VOL-" map
    }
}

TEST(SurfaceElevations, ClosedLineDensifiesItsClosingSegment) {
    Fixture f;
    const int32_t id = f.add({{10, 0, 0}, {20, 0, 0}, {20, 10, 0}}, true);
    kz::featureLinesFromSurface(f.ed, {id}, 5);
    const kz::Entity& e = f.at(id);
    EXPECT_TRUE(e.closed);
    // 10 + 10 + 14.14: 1 + 1 + 2 inserted; the first vertex is not repeated.
    ASSERT_EQ(e.vertices.size(), 7u);
    // The closing run goes from (20, 10) back to (10, 0), so its last inserted point, 10 m along,
    // has x near 12.9.
    EXPECT_NE(e.vertices.back().x, 10.0);
}

TEST(SurfaceElevations, OffSurfacePointsFollowTheSegmentAndCountOnlyLinesOnIt) {
    Fixture f;
    // From x = 90 on the terrain to x = 110 off it (z 500): inserted points off it interpolate.
    const int32_t half = f.add({{90, 0, 0}, {110, 0, 500}});
    const int32_t off = f.add({{200, 0, 1}, {220, 0, 3}});
    const int32_t circle = f.ed.doc.addEntity(kz::makeEntity(kz::EntCircle, "0")).id;
    EXPECT_EQ(kz::featureLinesFromSurface(f.ed, {half, off, circle}, 5), 1);
    const kz::Entity& h = f.at(half);
    ASSERT_EQ(xs(h), (std::vector<double>{90, 95, 100, 105, 110}));
    EXPECT_NEAR(h.vertices[3].z, 375, 1e-9); // 3/4 of the way from 0 to 500
    // An original vertex off the terrain keeps its own height.
    EXPECT_EQ(h.vertices[4].z, 500);
    // Neither end of this line meets the terrain, so it is not densified, styled or counted.
    EXPECT_EQ(f.at(off).style, 0);
    EXPECT_EQ(f.at(off).vertices.size(), 2u);
}

TEST(SurfaceElevations, BoundsAndNothingChangedTakesTheCheckpointBack) {
    Fixture f;
    // 2,000,000 m at 1 m: 4,999 points per segment; 300 such segments exceed the line's bound.
    const int32_t longOne = f.add({{10, 0, 0}, {2000010, 0, 0}});
    kz::featureLinesFromSurface(f.ed, {longOne}, 1);
    EXPECT_EQ(f.at(longOne).vertices.size(), 2u + kz::kMaxInsertedPerSegment);

    std::vector<kz::Vec3> zigzag;
    for (int i = 0; i <= 300; ++i) zigzag.push_back({i % 2 ? 2000010.0 : 10.0, double(i), 0});
    const int32_t huge = f.add(zigzag);
    const size_t undo = f.ed.undoStack.size();
    const bool modified = f.ed.modified;
    // 300 segments of 4,999 points would be 1,499,700 insertions. The line is then left whole
    // rather than densified in part, and the result is 0.
    EXPECT_EQ(kz::featureLinesFromSurface(f.ed, {huge}, 1), 0);
    EXPECT_EQ(f.at(huge).vertices.size(), 301u);
    EXPECT_EQ(f.ed.undoStack.size(), undo);
    EXPECT_EQ(f.ed.modified, modified);
}

TEST(SurfaceElevations, NoTerrainIsRefused) {
    kz::Editor ed;
    // -1 tells a missing terrain apart from 0, which means that no line changed.
    EXPECT_EQ(kz::featureLinesFromSurface(ed, {}, 0), -1);
    EXPECT_TRUE(ed.undoStack.empty());
}

} // namespace
