/*
 * Stops surface building at successive cancellation polls and checks that nothing of the aborted
 * build is kept. A host that counts polls refuses from a chosen one on, while a clock that jumps a
 * second per reading makes progress show. One test drives the SUPERFICIE command over an existing
 * surface; the other calls the point-cloud build directly, then adds its result in a separate
 * step. Both finish with a run that is allowed just enough polls to complete.
 */
#include <string>
#include <utility>
#include <vector>

#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"
#include "core/host/clock.h"
#include "core/host/host.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

double slowNow = 0;
double slowClock() { return slowNow += 1000; } // every reading a second later: progress shows at once

// Answers yes to "stop?" once it has been asked more than `allowed` times.
struct CancellingHost : kz::Host {
    int allowed = 0;
    int polls = 0;
    std::vector<int> percents;
    // The count rises before the comparison: with allowed = 2, polls 1 and 2 go on and poll 3
    // stops. It keeps answering yes until polls is reset, so each run must zero it.
    bool cancelRequested() override { return ++polls > allowed; }
    void showProgress(const std::string&, int percent) override { percents.push_back(percent); }
};

struct SurfaceCancel : CommandSession {
    void SetUp() override {
        CommandSession::SetUp();
        kz::setClockSource(slowClock);
        ed->host = &host;
    }
    void TearDown() override {
        // The host is a member of this fixture, so the editor lets go of it before the base
        // teardown runs.
        ed->host = nullptr;
        kz::setClockSource(nullptr);
        CommandSession::TearDown();
    }
    CancellingHost host;
};

// Polls a whole build takes; a stop asked at any of them leaves everything as it was.
constexpr int kBuildPolls = 6;

TEST_F(SurfaceCancel, SurfaceCommandStoppedAtAnyStepLeavesTheDrawingAsItWas) {
    addPlanePoints(6, 10, 100, 0.1, 0);
    host.allowed = 1000;
    answer({"SUPERFICIE", "", "", ""});
    ASSERT_EQ(ed->doc.surfaces.size(), 1u);
    const kz::Surface before = ed->doc.surfaces.front();
    const size_t undoSteps = ed->undoStack.size();
    // Without this point a finished rebuild would equal the old surface, and the comparisons below
    // would prove nothing.
    addCogo(100, 25, 25, 150); // changes what a rebuild would make
    for (int allowed = 0; allowed < kBuildPolls; ++allowed) {
        SCOPED_TRACE(allowed);
        host.allowed = allowed;
        host.polls = 0;
        host.percents.clear();
        const size_t from = ed->history.size();
        answer({"SUPERFICIE", "", "", ""});
        // Shows that the build really reached the refusing poll instead of finishing earlier.
        EXPECT_GT(host.polls, allowed);
        bool told = false;
        for (size_t i = from; i < ed->history.size(); ++i) told = told || ed->history[i] == kz::kSurfaceCancelledText;
        EXPECT_TRUE(told);
        ASSERT_EQ(ed->doc.surfaces.size(), 1u);
        EXPECT_EQ(ed->doc.surfaces.front().triangles, before.triangles);
        EXPECT_EQ(ed->doc.surfaces.front().vertices.size(), before.vertices.size());
        EXPECT_EQ(ed->undoStack.size(), undoSteps);
        ASSERT_FALSE(host.percents.empty());
        EXPECT_LT(host.percents.back(), 0); // the progress is taken down
    }
    // The loop's last pass needs a sixth poll and this run must finish within six, so together
    // they pin kBuildPolls exactly.
    host.allowed = kBuildPolls;
    host.polls = 0;
    answer({"SUPERFICIE", "", "", ""});
    EXPECT_NE(ed->doc.surfaces.front().vertices.size(), before.vertices.size());
    EXPECT_EQ(ed->undoStack.size(), undoSteps + 1);
}

TEST_F(SurfaceCancel, PointImportStoppedAddsNoSurface) {
    std::vector<kz::Vec3> points;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) points.push_back({i * 5.0, j * 5.0, 10.0 + i});
    for (int allowed = 0; allowed < kBuildPolls; ++allowed) {
        SCOPED_TRACE(allowed);
        host.allowed = allowed;
        host.polls = 0;
        kz::Surface out;
        EXPECT_FALSE(ed->buildPointSurface("nuvem", points, out));
        EXPECT_EQ(lastLine(), kz::kSurfaceCancelledText);
        EXPECT_TRUE(out.triangles.empty());
        EXPECT_TRUE(ed->doc.surfaces.empty());
    }
    host.allowed = kBuildPolls;
    host.polls = 0;
    kz::Surface out;
    ASSERT_TRUE(ed->buildPointSurface("nuvem", points, out));
    // Three indices per triangle, two triangles per cell, 7 by 7 cells between 8 by 8 points: 294.
    EXPECT_EQ(out.triangles.size(), 3u * 2 * 7 * 7);
    EXPECT_TRUE(ed->doc.surfaces.empty()); // only the caller adds it
    ed->addPointSurface(std::move(out));
    ASSERT_EQ(ed->doc.surfaces.size(), 1u);
    EXPECT_EQ(ed->doc.surfaces.front().name, "nuvem");
}

} // namespace
} // namespace kztest
