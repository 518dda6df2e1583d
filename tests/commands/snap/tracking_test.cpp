#include <gtest/gtest.h>

#include <cmath>

#include "core/document/model/document.h"
#include "core/commands/snap/dynamic_input.h"
#include "core/commands/snap/snap.h"
#include "core/geometry/base/geom2d.h"
#include "tests/commands/draw_fixture.h"

namespace kztest {
namespace {

using kz::Vec2;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;

bool near(Vec2 a, Vec2 b, double tol = 1e-9) { return kz::distance(a, b) <= tol; }

Vec2 at(double length, double degrees) {
    return {length * std::cos(degrees * kDeg), length * std::sin(degrees * kDeg)};
}

// LINHA waiting for its second point from the base point (0, 0), nothing to snap to nearby.
class Tracking : public DrawSession {
protected:
    void SetUp() override {
        DrawSession::SetUp();
        ed->polar = false;
        line("LINHA");
        line("0;0");
        ASSERT_TRUE(ed->activeCommand && ed->activeCommand->hasBase);
    }
    const kz::SnapState& state() { return kz::snapState(*ed); }
};

TEST_F(Tracking, OrthoFollowsTheScreenAxes) {
    ed->ortho = true;
    struct Row {
        Vec2 cursor, point;
    };
    const Row rows[] = {
        {{10, 3}, {10, 0}},
        {{3, 10}, {0, 10}},
        {{-7, 7}, {0, 7}}, // a tie keeps the base point's x
        {{-8, -3}, {-8, 0}},
    };
    for (const Row& r : rows) {
        hover(r.cursor);
        EXPECT_TRUE(near(ed->cursorPoint, r.point)) << r.cursor.x << "," << r.cursor.y;
        EXPECT_TRUE(state().polar);
        EXPECT_NEAR(state().polarAngle, std::atan2(r.point.y, r.point.x), 1e-12);
    }
    // With the plan turned the result still runs along a screen axis.
    ed->setPlanRotation(30 * kDeg, false);
    for (Vec2 c : {Vec2{40, 10}, Vec2{5, 30}, Vec2{-20, 7}}) {
        hover(c);
        Vec2 s = screen(ed->cursorPoint) - screen({0, 0});
        EXPECT_TRUE(std::fabs(s.x) < 1e-9 || std::fabs(s.y) < 1e-9) << s.x << "," << s.y;
    }
}

TEST_F(Tracking, PolarRaysByIncrementAndAdditionalAngles) {
    ed->polar = true;
    ed->polarInc = 15;
    struct Row {
        const char* add;
        Vec2 cursor;
        bool polar;
        double angle; // degrees
    };
    const Row rows[] = {
        {"", at(50, 31), true, 30},         {"", at(50, 40), true, 45},
        {"", at(100, 22), false, 0},        // 12 pixels across the 15-degree ray
        {"", at(11, 31), false, 0},         // within 12 pixels of the base point
        {"37,5", at(50, 38), true, 37.5},   // an additional angle, decimal comma
        {"37,5", at(50, 218), true, 217.5}, // and its opposite
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.add) + " " + std::to_string(r.cursor.x));
        ed->polarAdd = r.add;
        hover(r.cursor);
        EXPECT_EQ(state().polar, r.polar);
        if (!r.polar) {
            EXPECT_TRUE(near(ed->cursorPoint, r.cursor, 1e-6));
            continue;
        }
        EXPECT_NEAR(kz::normAngle(state().polarAngle) / kDeg, r.angle, 1e-9);
        Vec2 dir = at(1, r.angle);
        EXPECT_TRUE(near(ed->cursorPoint, dir * kz::dot(r.cursor, dir), 1e-6));
    }
    hover(at(50, 31));
    kz::DynBox box = kz::dynamicInputBox(*ed);
    EXPECT_EQ(box.header, "Polar 30\xC2\xB0");
}

TEST_F(Tracking, PrecedenceObjectSnapOrthoPolarTrackingGrid) {
    ed->polar = true;
    ed->otrack2 = true;
    ed->snap = true;
    ed->snapX = 7;
    ed->snapY = 0; // the same spacing as x
    ed->snapEngine.trackedPoints = {{40, 100}};
    addSegment({60, 60}, {80, 60});

    // An object snap beats everything.
    ed->ortho = true;
    hover({80.5, 60.5});
    EXPECT_EQ(ed->snapEngine.kind, int32_t(kz::kSnapEnd));
    EXPECT_TRUE(near(ed->cursorPoint, {80, 60}));
    // Ortho beats polar and tracking.
    hover({40.5, 23.5});
    EXPECT_TRUE(near(ed->cursorPoint, {40.5, 0}, 1e-6));
    EXPECT_EQ(ed->snapEngine.trackingKind, 0);
    ed->ortho = false;
    // Polar and tracking together: the 30-degree ray meets the tracking line x = 40.
    hover({40.5, 23.5});
    EXPECT_TRUE(state().polar);
    EXPECT_EQ(ed->snapEngine.trackingKind, 1);
    EXPECT_TRUE(near(ed->cursorPoint, {40, 40 * std::tan(30 * kDeg)}, 1e-6));
    EXPECT_EQ(kz::dynamicInputBox(*ed).header, "Rastreamento") << "measured along the one tracking line";
    // Tracking alone stands against the grid.
    ed->polar = false;
    hover({40.5, 23.5});
    EXPECT_EQ(ed->snapEngine.trackingKind, 1);
    EXPECT_TRUE(near(ed->cursorPoint, {40, 23.5}, 1e-6)) << "the grid would give (42, 21)";
    // Nothing else: the grid rounds the cursor.
    hover({23.2, 40.1});
    EXPECT_EQ(ed->snapEngine.trackingKind, 0);
    EXPECT_TRUE(near(ed->cursorPoint, {21, 42}));
}

TEST_F(Tracking, TrackingLinesThroughTrackedPoints) {
    ed->otrack2 = true;
    ed->snapEngine.trackedPoints = {{0, 100}, {30, 140}};
    // One line: the cursor is projected onto it.
    hover({60, 103});
    EXPECT_EQ(ed->snapEngine.trackingKind, 1);
    EXPECT_TRUE(near(ed->cursorPoint, {60, 100}, 1e-6));
    EXPECT_TRUE(near(ed->snapEngine.trackingBase, {0, 100}));
    kz::DynBox box = kz::dynamicInputBox(*ed);
    EXPECT_EQ(box.header, "Rastreamento");
    ASSERT_EQ(box.fields.size(), 2u);
    EXPECT_EQ(box.fields[0].value, "60.000");
    EXPECT_EQ(box.fields[1].value, "0\xC2\xB0");
    // A typed distance runs along the line from its origin.
    line("25");
    EXPECT_TRUE(near(ed->doc.entities.back().vertices[1].xy(), {25, 100}, 1e-6));

    // Two lines crossing near the cursor give their intersection.
    key(kz::Key::Esc);
    ed->doc.entities.clear();
    line("LINHA");
    line("0;0");
    ed->snapEngine.trackedPoints = {{0, 100}, {30, 140}};
    hover({30.5, 102});
    EXPECT_EQ(ed->snapEngine.trackingKind, 2);
    EXPECT_TRUE(near(ed->cursorPoint, {30, 100}, 1e-9));
    // Along a line but within 10 pixels of its point: no line.
    hover({8, 100.5});
    EXPECT_EQ(ed->snapEngine.trackingKind, 0);
    // Polar tracking angles when asked for.
    ed->otrackPolar = true;
    ed->polarInc = 45;
    hover({70.5, 170});
    EXPECT_EQ(ed->snapEngine.trackingKind, 1);
    EXPECT_TRUE(near(ed->cursorPoint, {70.25, 170.25}, 1e-6)) << "the 45-degree line through (0, 100)";
}

TEST_F(Tracking, ParallelToTheAcquiredEntity) {
    ed->osmode = 4063 | int32_t(kz::kSnapParallel);
    int32_t id = addSegment({100, 0}, {140, 30});
    hover({120.4, 15.3});
    wait(350);
    hover({120.4, 15.3});
    ASSERT_EQ(ed->snapEngine.trackedIds, std::vector<int32_t>{id});
    EXPECT_EQ(ed->snapEngine.trackedIndices, std::vector<int32_t>{2}) << "away from its ends the whole line is taken";

    Vec2 u{0.8, 0.6}, n{-0.6, 0.8};
    hover(u * -50 + n * 3);
    EXPECT_EQ(ed->snapEngine.kind, int32_t(kz::kSnapParallel));
    EXPECT_TRUE(near(ed->cursorPoint, u * -50, 1e-6));
    EXPECT_TRUE(state().parallel);
    EXPECT_TRUE(near(state().parallelDirection, -u, 1e-12));
    hover(u * 50 + n * 8);
    EXPECT_EQ(ed->snapEngine.kind, 0) << "more than 7 pixels off the parallel";
}

} // namespace
} // namespace kztest
