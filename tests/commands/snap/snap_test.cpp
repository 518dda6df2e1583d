#include <gtest/gtest.h>

#include <cmath>

#include "core/document/model/document.h"
#include "core/commands/snap/dynamic_input.h"
#include "core/commands/snap/snap.h"
#include "core/commands/snap/snap_markers.h"
#include "core/document/input/picking.h"
#include "core/geometry/base/geom2d.h"
#include "core/document/text/number_text.h"
#include "tests/commands/draw_fixture.h"

namespace kztest {
namespace {

using kz::Vec2;
constexpr double kPi = 3.14159265358979323846;

bool near(Vec2 a, Vec2 b, double tol = 1e-6) { return kz::distance(a, b) <= tol; }

class Snaps : public DrawSession {
protected:
    void SetUp() override {
        DrawSession::SetUp();
        ed->polar = false;
        line("LINHA");
        ASSERT_EQ(prompt(), "Primeiro ponto");
    }
    // Starts from a base point: the next LINHA point is measured from it.
    void base(Vec2 b) {
        line(kz::formatFixed(b.x, 6) + ";" + kz::formatFixed(b.y, 6));
        ASSERT_TRUE(ed->activeCommand && ed->activeCommand->hasBase);
    }
    int32_t snapAt(Vec2 cursor) {
        hover(cursor);
        return ed->snapEngine.kind;
    }
};

// Each row sets up overlapping offers and puts the cursor where two or more of them compete.
TEST_F(Snaps, OverlappingOffersAreScoredByBiasAndDistance) {
    struct Row {
        const char* what;
        Vec2 cursor;
        int32_t mode;
        Vec2 point;
    };
    addSegment({0, 0}, {12, 0});
    addSegment({100, 0}, {118, 0});
    addCircle({300, 0}, 30);
    const Row rows[] = {
        // 1 from the midpoint, 6.08 from both ends: an end within 0.8 A beats the midpoint's better
        // score, and of two equal ends the first offered stays.
        {"end within 0.8 A", {6, 1}, kz::kSnapEnd, {0, 0}},
        // 9.06 from the ends: the midpoint's score 0.05 A + 1 wins.
        {"midpoint", {109, 1}, kz::kSnapMid, {109, 0}},
        // Inside the circle, far from the outline but within A of the centre.
        {"centre from inside", {303, 4}, kz::kSnapCenter, {300, 0}},
        // On the outline the centre scores 0.35 A with distance 0; the quadrants are too far.
        {"centre from the outline", {300 + 30 * std::cos(0.35), 30 * std::sin(0.35)}, kz::kSnapCenter, {300, 0}},
        // Near a quadrant point: 0.05 A + 1.2 beats the centre's 0.35 A.
        {"quadrant", {330, 1.2}, kz::kSnapQuadrant, {330, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(snapAt(r.cursor), r.mode);
        EXPECT_TRUE(near(ed->cursorPoint, r.point)) << ed->cursorPoint.x << "," << ed->cursorPoint.y;
    }
}

TEST_F(Snaps, TangentFromTheBasePointAgainstQuadrantAndPerpendicular) {
    const Vec2 c{0, 0}, b{-60, -80};
    const double r = 30;
    addCircle(c, r);
    base(b);
    double toward = std::atan2(b.y - c.y, b.x - c.x), half = std::acos(r / kz::distance(b, c));
    Vec2 t1 = kz::polarPoint(c, toward + half, r), t2 = kz::polarPoint(c, toward - half, r);
    Vec2 perp = c + kz::unitVector(b.x - c.x, b.y - c.y) * r;
    Vec2 out = kz::unitVector(perp.x, perp.y), ccw{-out.y, out.x};
    struct Row {
        const char* what;
        Vec2 cursor;
        int32_t mode;
        Vec2 point;
    };
    const Row rows[] = {
        // The tangent scores 0.25 A at distance 0: it beats the centre (0.35 A); of the two
        // tangent points the one nearer the cursor is offered.
        {"on a tangent point", t1, kz::kSnapTangent, t1},
        {"on the other tangent point", t2, kz::kSnapTangent, t2},
        // A quadrant wins within 0.2 A of it, not beyond.
        {"1.5 from a quadrant", {-31.5, 0}, kz::kSnapQuadrant, {-30, 0}},
        {"2.5 from a quadrant", {-32.5, 0}, kz::kSnapTangent, t2},
        // The circle point towards the base point wins within 0.1 A of it.
        {"0.5 from the perpendicular point", perp + out * 0.5, kz::kSnapPerpendicular, perp},
        {"1.5 from the perpendicular point", perp + out * 1.5 + ccw * 0.3, kz::kSnapTangent, t1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(snapAt(row.cursor), row.mode);
        EXPECT_TRUE(near(ed->cursorPoint, row.point, 1e-9)) << ed->cursorPoint.x << "," << ed->cursorPoint.y;
    }
}

TEST_F(Snaps, ArcQuadrantsOutsideTheSweepAreNotOffered) {
    ed->osmode = kz::kSnapQuadrant;
    addArc({0, 0}, 30, 95 * kPi / 180, kPi);
    EXPECT_EQ(snapAt({0, 30.5}), 0) << "90 degrees lies outside 95..180";
    EXPECT_EQ(snapAt({-30.5, 0.5}), int32_t(kz::kSnapQuadrant));

    // A zero sweep is a full circle.
    ed->doc.entities.back().angle2 = ed->doc.entities.back().angle1;
    ++ed->documentStamp;
    EXPECT_EQ(snapAt({0, 30.5}), int32_t(kz::kSnapQuadrant));
    EXPECT_TRUE(near(ed->cursorPoint, {0, 30}));
}

TEST_F(Snaps, IntersectionsOnlyAmongFewNearbyEntities) {
    ed->osmode = kz::kSnapIntersection;
    for (int i = 0; i < 39; ++i) {
        double a = i * kPi / 39;
        addSegment({-20 * std::cos(a), -20 * std::sin(a)}, {20 * std::cos(a), 20 * std::sin(a)});
    }
    EXPECT_EQ(snapAt({1, 1}), int32_t(kz::kSnapIntersection));
    EXPECT_TRUE(near(ed->cursorPoint, {0, 0}, 1e-9));
    addSegment({-20, 0.5}, {20, 0.5});
    EXPECT_EQ(snapAt({1, 1}), 0) << "40 entities near the cursor";
}

TEST_F(Snaps, LongPolylinesIntersectThroughTheirPiecesNearTheCursor) {
    ed->osmode = kz::kSnapIntersection;
    kz::Entity zigzag = kz::makeEntity(kz::EntPolyline, "0");
    for (int i = 0; i <= 100; ++i) zigzag.vertices.push_back({i * 10.0 - 500, (i % 2) ? 5.0 : -5.0, 0});
    addEntity(zigzag);
    addSegment({0, -20}, {0, 20});
    // Only the polyline's pieces near the cursor take part; they meet x = 0 at its vertex (0, -5).
    EXPECT_EQ(snapAt({1, -4}), int32_t(kz::kSnapIntersection));
    EXPECT_TRUE(near(ed->cursorPoint, {0, -5}, 1e-9));
}

TEST_F(Snaps, ModeMaskKeepsItsLowBits) {
    addSegment({0, 0}, {18, 0});
    ed->osmode = 16384 + int32_t(kz::kSnapEnd);
    EXPECT_EQ(snapAt({9, 1}), int32_t(kz::kSnapEnd)) << "the midpoint is not in the mask";
    ed->osmode = 16384;
    EXPECT_EQ(snapAt({9, 1}), 0);
    ed->osmode = 4063;
    ed->osnap = false;
    EXPECT_EQ(snapAt({9, 1}), 0);
    // A one-shot mode replaces the mask and switches snaps on for the point.
    kz::setOneShotSnap(*ed, kz::kSnapMid);
    EXPECT_EQ(snapAt({1, 1}), int32_t(kz::kSnapMid));
}

TEST_F(Snaps, CogoPointsFollowTheirGroupAndTheNodeMode) {
    kz::CogoPoint p;
    p.number = 7;
    p.easting = 50;
    p.northing = 50;
    ed->doc.points.push_back(p);
    EXPECT_EQ(snapAt({51, 51}), int32_t(kz::kSnapNode));
    EXPECT_NE(ed->doc.points[0].id, 0) << "ids are given to new COGO points";
    ed->osmode = kz::kSnapEnd;
    EXPECT_EQ(snapAt({51, 51}), int32_t(kz::kSnapEnd));
    kz::PointGroup hidden;
    hidden.allPoints = true;
    hidden.visible = false;
    ed->doc.pointGroups.push_back(hidden);
    EXPECT_EQ(snapAt({51, 51}), 0);
}

TEST_F(Snaps, SurfacesAndAlignmentsOfferTheirPoints) {
    kz::Surface s;
    s.vertices = {{0, 0, 10}, {100, 0, 11}, {100, 100, 12}, {0, 100, 13}, {50, 40, 15}};
    s.build({}, 0);
    ASSERT_GT(s.gridColumns, 0);
    s.showTriangles = true;
    ed->doc.surfaces.push_back(s);
    EXPECT_EQ(snapAt({51, 41}), int32_t(kz::kSnapNode)) << "a triangle vertex";
    EXPECT_TRUE(near(ed->cursorPoint, {50, 40}));
    ed->osmode = kz::kSnapEnd | kz::kSnapNearest;
    EXPECT_EQ(snapAt({51, 41}), int32_t(kz::kSnapEnd)) << "vertices are ends without the node mode";
    EXPECT_EQ(snapAt({70, 2}), int32_t(kz::kSnapNearest)) << "the closest point of an edge";
    EXPECT_TRUE(near(ed->cursorPoint, {70, 0}));
    ed->doc.surfaces.back().showTriangles = false;
    EXPECT_EQ(snapAt({51, 41}), 0) << "only border vertices without the triangles";
    EXPECT_EQ(snapAt({99, 99}), int32_t(kz::kSnapEnd));
    ed->doc.surfaces.clear();

    kz::Alignment a;
    a.pis = {{300, 0}, {400, 0}, {400, 100}};
    a.radii = {0, 30, 0};
    a.rebuildElements();
    ed->doc.alignments.push_back(a);
    ed->osmode = 4063;
    EXPECT_EQ(snapAt({401, 1}), int32_t(kz::kSnapEnd)) << "a PI point";
    EXPECT_TRUE(near(ed->cursorPoint, {400, 0}));
    EXPECT_EQ(snapAt({370.5, 0.5}), int32_t(kz::kSnapEnd)) << "where the curve begins";
    EXPECT_NEAR(ed->cursorPoint.x, 370, 1e-6);
}

TEST_F(Snaps, InsertsOfferTheirPointAndTheirPlacedContent) {
    kz::BlockDef block;
    block.name = "MARCO";
    kz::Entity side = kz::makeEntity(kz::EntLine, "0");
    side.vertices = {{0, 0, 0}, {10, 0, 0}};
    block.entities.push_back(side);
    ed->doc.blocks.push_back(block);
    kz::Entity insert = kz::makeEntity(kz::EntInsert, "0");
    insert.text = "MARCO";
    insert.vertices = {{100, 50, 0}};
    insert.height = 2; // twice the size
    insert.rotation = kPi / 2;
    addEntity(insert);
    EXPECT_EQ(snapAt({101, 51}), int32_t(kz::kSnapInsertion));
    EXPECT_TRUE(near(ed->cursorPoint, {100, 50}));
    // The line's far end, placed: turned a quarter and scaled by two.
    EXPECT_EQ(snapAt({101, 69}), int32_t(kz::kSnapEnd));
    EXPECT_TRUE(near(ed->cursorPoint, {100, 70}, 1e-9));
    EXPECT_EQ(snapAt({99, 61}), int32_t(kz::kSnapMid));
}

TEST_F(Snaps, TabCyclesThroughTheOffersByScore) {
    addSegment({0, 0}, {12, 0});
    // Offers by score: midpoint 1.91, end (12, 0) 5.10, end (0, 0) 7.07; the end within 0.8 A is
    // chosen first.
    EXPECT_EQ(snapAt({7, 1}), int32_t(kz::kSnapEnd));
    EXPECT_TRUE(near(ed->cursorPoint, {12, 0}));
    key(kz::Key::Tab);
    EXPECT_EQ(ed->snapEngine.cycleIndex, 1);
    EXPECT_TRUE(near(ed->cursorPoint, {0, 0}));
    key(kz::Key::Tab);
    EXPECT_EQ(ed->snapEngine.kind, int32_t(kz::kSnapMid));
    key(kz::Key::Tab);
    EXPECT_TRUE(near(ed->cursorPoint, {12, 0}));
    // Leaving the aperture around the anchor ends the cycle.
    hover({60, 40});
    EXPECT_EQ(ed->snapEngine.cycleIndex, 0);
    EXPECT_EQ(snapAt({7, 1}), int32_t(kz::kSnapEnd));
    EXPECT_TRUE(near(ed->cursorPoint, {12, 0}));
}

TEST_F(Snaps, HoveredLineEndIsAcquiredAfterTheDelayAndExtended) {
    int32_t id = addSegment({0, 0}, {20, 0});
    hover({20.5, 0.5});
    wait(349);
    hover({20.5, 0.4});
    EXPECT_TRUE(ed->snapEngine.trackedIds.empty()) << "held for less than the tracking delay";
    EXPECT_EQ(snapAt({50, 1}), 0);

    hover({20.5, 0.5});
    wait(350);
    EXPECT_TRUE(ed->tick()) << "the timer step acquires the end and asks for a repaint";
    ASSERT_EQ(ed->snapEngine.trackedIds, std::vector<int32_t>{id});
    EXPECT_EQ(ed->snapEngine.trackedIndices, std::vector<int32_t>{1});

    EXPECT_EQ(snapAt({50, 1}), int32_t(kz::kSnapExtension));
    EXPECT_TRUE(near(ed->cursorPoint, {50, 0}));
    EXPECT_TRUE(near(ed->snapEngine.reference, {20, 0}));
    kz::RecPainter rec(measure);
    kz::drawSnapFeedback(*ed, rec);
    EXPECT_EQ(texts(rec), std::vector<std::string>{"Extensao: 30,000 < 0\xC2\xB0"});
    EXPECT_EQ(snapAt({10, 3}), int32_t(kz::kSnapMid)) << "no extension backwards over the line";
}

// The point under the cursor is what rests, whichever of the entities meeting there the pass sees
// first: a vertex inside a chain of lines is acquired with the end of each line that meets there.
TEST_F(Snaps, SharedEndsInsideALineChainAreAcquired) {
    const int32_t a = addSegment({0, 0}, {20, 0});
    const int32_t b = addSegment({20, 0}, {20, 20});
    const int32_t c = addSegment({20, 20}, {40, 20});
    hover({20.5, 0.5});
    wait(349);
    hover({20.4, 0.5});
    EXPECT_TRUE(ed->snapEngine.trackedIds.empty()) << "held for less than the tracking delay";
    wait(1);
    EXPECT_TRUE(ed->tick());
    ASSERT_EQ(ed->snapEngine.trackedIds, (std::vector<int32_t>{a, b}));
    EXPECT_EQ(ed->snapEngine.trackedIndices, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(ed->snapEngine.hoverPointCode, 0) << "nothing left to acquire there";

    struct Row {
        Vec2 cursor, snapped, reference;
    };
    const Row rows[] = {
        {{50, 1}, {50, 0}, {20, 0}},     // on past the first line
        {{19, -30}, {20, -30}, {20, 0}}, // back from the second
    };
    for (const Row& r : rows) {
        EXPECT_EQ(snapAt(r.cursor), int32_t(kz::kSnapExtension)) << r.cursor.x;
        EXPECT_TRUE(near(ed->cursorPoint, r.snapped)) << r.cursor.x;
        EXPECT_TRUE(near(ed->snapEngine.reference, r.reference)) << r.cursor.x;
    }

    hover({19.5, 20.5});
    wait(350);
    EXPECT_TRUE(ed->tick());
    EXPECT_EQ(ed->snapEngine.trackedIds, (std::vector<int32_t>{a, b, b, c}));
    EXPECT_EQ(ed->snapEngine.trackedIndices, (std::vector<int32_t>{1, 0, 1, 0}));
    EXPECT_FALSE(ed->tick()) << "acquired points are not acquired again";
}

TEST_F(Snaps, TypedDistanceRunsAlongTheShownExtension) {
    addSegment({0, 0}, {20, 0});
    base({50, 30});
    hover({20.5, 0.5});
    wait(350);
    hover({20.5, 0.5});
    EXPECT_EQ(snapAt({40, 0.5}), int32_t(kz::kSnapExtension));
    line("12");
    const kz::Entity& made = ed->doc.entities.back();
    ASSERT_EQ(made.type, kz::EntLine);
    EXPECT_TRUE(near(made.vertices[0].xy(), {50, 30}, 1e-9));
    EXPECT_TRUE(near(made.vertices[1].xy(), {32, 0}, 1e-9));
    EXPECT_TRUE(ed->snapEngine.trackedIds.empty()) << "a delivered point forgets the acquired ends";
}

TEST_F(Snaps, AFifthAcquiredEndDropsTheFirst) {
    std::vector<int32_t> ids;
    for (int i = 0; i < 5; ++i) {
        ids.push_back(addSegment({0, 30.0 * i}, {15, 30.0 * i}));
        hover({15.5, 30.0 * i + 0.5});
        wait(400);
        hover({15.5, 30.0 * i + 0.5});
    }
    EXPECT_EQ(ed->snapEngine.trackedIds, std::vector<int32_t>(ids.begin() + 1, ids.end()));
    // Two acquired ends whose extensions cross give the apparent intersection.
    ed->osmode |= kz::kSnapApparent;
    ed->snapEngine.trackedIds = {ids[1], ids[2]};
    ed->snapEngine.trackedIndices = {1, 0};
    ed->doc.entities[2].vertices = {{40, 0, 0}, {40, 10, 0}}; // ids[2] now runs up from (40, 0)
    ++ed->documentStamp;
    EXPECT_EQ(snapAt({41, 30}), int32_t(kz::kSnapApparent));
    EXPECT_TRUE(near(ed->cursorPoint, {40, 30}, 1e-9));
}

TEST_F(Snaps, TrackedPointsToggleAfterTheDelayAndKeepSeven) {
    ed->otrack2 = true;
    std::vector<Vec2> pts;
    for (int i = 0; i < 8; ++i) {
        Vec2 p{40.0 * i - 150, 30};
        pts.push_back(p);
        kz::Entity e = kz::makeEntity(kz::EntPoint, "0");
        e.vertices = {kz::toVec3(p)};
        addEntity(e);
    }
    for (Vec2 p : pts) {
        hover(p + Vec2{0.5, 0.5});
        wait(350);
        hover(p + Vec2{0.5, 0.5});
    }
    ASSERT_EQ(ed->snapEngine.trackedPoints.size(), 7u);
    EXPECT_TRUE(near(ed->snapEngine.trackedPoints.front(), pts[1])) << "the eighth dropped the first";

    // Held again after leaving it, an already tracked point is removed.
    hover({0, -100});
    hover(pts[7] + Vec2{0.5, 0.5});
    wait(350);
    hover(pts[7] + Vec2{0.5, 0.5});
    EXPECT_EQ(ed->snapEngine.trackedPoints.size(), 6u);
}

TEST_F(Snaps, HoverPickingOutsidePointSteps) {
    int32_t id = addSegment({0, 0}, {40, 0});
    key(kz::Key::Esc);
    hover({20, 2});
    EXPECT_EQ(ed->hoverId, id);
    EXPECT_EQ(ed->snapEngine.kind, 0);
    hover({20, 30});
    EXPECT_EQ(ed->hoverId, 0);
}

TEST(SnapNames, ModeNames) {
    EXPECT_EQ(kz::snapModeName(1), "Extremidade");
    EXPECT_EQ(kz::snapModeName(512), "Extensao");
    EXPECT_EQ(kz::snapModeName(8192), "Paralela");
    EXPECT_EQ(kz::snapModeName(3), "");
    EXPECT_EQ(kz::snapModeName(0), "");
}

} // namespace
} // namespace kztest
