/*
 * Runs Editor::transformAllPoints over small drawings and checks the moved geometry and the
 * progress it reports. The first test sends five kinds of entity through a similarity, with and
 * without the concurrent flag, and compares sizes, angles and positions with expected values. The
 * second swaps in a fake clock and a recording host, so that even ten points count as a long run.
 * The fixture resets the process state around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_fields.h"
#include "core/host/clock.h"
#include "core/host/host.h"
#include "core/host/process_state.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

double slowNow = 0;
double slowClock() { return slowNow += 1000; } // every reading is a second later

struct RecordingHost : kz::Host {
    std::vector<int> percents;
    void showProgress(const std::string&, int percent) override { percents.push_back(percent); }
};

struct TransformAllPoints : ::testing::Test {
    void SetUp() override { kz::resetProcessState(); }
    void TearDown() override {
        // Cleared here and not in the test body, because a failed ASSERT leaves the body early
        // while TearDown still runs.
        kz::setClockSource(nullptr);
        kz::resetProcessState();
    }
};

kz::Entity entityOf(int32_t type, kz::Vec2 at) {
    kz::Entity e = kz::makeEntity(type, "0");
    e.vertices = {{at.x, at.y, 7}};
    return e;
}

// The remainder folds the difference into -pi..pi, so angles a full turn apart compare as equal:
// 6.28 against 0 gives about 0.003, not 6.28.
double turnOf(double a, double b) { return std::fabs(std::remainder(a - b, 2 * kPi)); }

// A rotation by 30 degrees with scale 2 about the origin, then a shift: every object must turn
// and grow with it, whatever its kind, and the points keep their elevations.
TEST_F(TransformAllPoints, ObjectsTurnAndGrowWithASimilarity) {
    const double turn = kPi / 6, scale = 2;
    // For example (10, 20) goes to about (997.32, -455.36): turned to (-1.34, 22.32), doubled,
    // then shifted by (1000, -500).
    const auto f = [&](kz::Vec2 p) {
        return kz::Vec2{scale * (p.x * std::cos(turn) - p.y * std::sin(turn)) + 1000,
                        scale * (p.x * std::sin(turn) + p.y * std::cos(turn)) - 500};
    };
    for (bool concurrent : {false, true}) {
        kz::Editor ed;
        kz::Entity arc = entityOf(kz::EntArc, {10, 20});
        arc.radius = 5;
        arc.angle1 = 0.25;
        arc.angle2 = 2;
        ed.doc.addEntity(arc);
        kz::Entity circle = entityOf(kz::EntCircle, {-3, 4});
        circle.radius = 3;
        ed.doc.addEntity(circle);
        kz::Entity text = entityOf(kz::EntText, {1, 1});
        text.height = 2.5;
        text.rotation = 0.1;
        ed.doc.addEntity(text);
        kz::Entity insert = entityOf(kz::EntInsert, {2, 2});
        insert.height = 1.5;
        insert.angle1 = 0.5;
        ed.doc.addEntity(insert);
        // The hatch has no vertices here; its geometry is in loops and origin, which must be
        // mapped as well.
        kz::Entity hatch = kz::makeEntity(kz::EntHatch, "0");
        hatch.loops = {{{0, 0}, {4, 0}, {4, 4}}};
        hatch.origin = {0, 0};
        hatch.height = 1;
        ed.doc.addEntity(hatch);

        ed.transformAllPoints(f, concurrent);
        const kz::Entity& a = ed.doc.entities[0];
        const kz::Vec2 centre = f({10, 20});
        EXPECT_NEAR(a.vertices[0].x, centre.x, 1e-9);
        EXPECT_NEAR(a.vertices[0].y, centre.y, 1e-9);
        EXPECT_EQ(a.vertices[0].z, 7);
        EXPECT_NEAR(a.radius, 10, 1e-9);
        EXPECT_LT(turnOf(kz::arcStart(a), 0.25 + turn), 1e-9);
        EXPECT_LT(turnOf(kz::arcEnd(a), 2 + turn), 1e-9);
        EXPECT_NEAR(ed.doc.entities[1].radius, 6, 1e-9);
        EXPECT_NEAR(ed.doc.entities[2].height, 5, 1e-9);
        EXPECT_LT(turnOf(ed.doc.entities[2].rotation, 0.1 + turn), 1e-9);
        EXPECT_NEAR(ed.doc.entities[3].height, 3, 1e-9);
        // An insert's angle1 is expected to scale and not to turn: 0.5 * 2 = 1, where a turn would
        // give about 1.02. The turn goes to rotation.
        EXPECT_NEAR(ed.doc.entities[3].angle1, 1, 1e-9);
        EXPECT_LT(turnOf(ed.doc.entities[3].rotation, turn), 1e-9);
        EXPECT_LT(turnOf(ed.doc.entities[4].rotation, turn), 1e-9);
        EXPECT_NEAR(ed.doc.entities[4].height, 2, 1e-9);
        EXPECT_NEAR(ed.doc.entities[4].origin.x, 1000, 1e-9);
        EXPECT_NEAR(ed.doc.entities[4].loops[0][1].x, f({4, 0}).x, 1e-9);
    }
}

TEST_F(TransformAllPoints, LongRunsReportProgressAndItsEnd) {
    RecordingHost host;
    kz::Editor ed;
    ed.host = &host;
    for (int i = 0; i < 10; ++i) ed.doc.addEntity(entityOf(kz::EntPoint, {double(i), 0}));
    slowNow = 0;
    kz::setClockSource(&slowClock);
    ed.transformAllPoints([](kz::Vec2 p) { return p + kz::Vec2{1, 1}; });
    ASSERT_GE(host.percents.size(), 2u);
    // The reports must end with 100 and then -1, in that order.
    EXPECT_EQ(host.percents.back(), -1);
    EXPECT_EQ(host.percents[host.percents.size() - 2], 100);
    EXPECT_EQ(ed.doc.entities[9].vertices[0].x, 10);
    ed.host = nullptr;
}

} // namespace
