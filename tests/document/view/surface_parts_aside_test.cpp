// The border and contours of a large surface just opened, made off the interface thread: whatever
// the user does before they come (an edit, an undo, a save, another open, a new tab, a tab closed)
// finds every surface with the parts a reading makes at once, and the frame drawn once they have
// come equals the frame of the same drawing opened with them made at once.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/view/background/background_frames.h"
#include "core/document/view/background/surface_parts_aside.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/host/process_state.h"
#include "core/io/native/kzd_disk.h"
#include "core/paint/null_painter.h"
#include "core/paint/recorded_extents.h"
#include "core/paint/recording_painter.h"
#include "document/draw_test_support.h"
#include "support/temp_folder.h"

using namespace kz;

namespace {

// Holds every job of the background thread before it starts, until released.
struct HoldAll {
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    size_t held = 0;
    void hold(FrameWorker& worker) {
        worker.setBeforeJob([this](uint64_t, bool) {
            std::unique_lock<std::mutex> locked(lock);
            ++held;
            changed.notify_all();
            changed.wait_for(locked, std::chrono::seconds(60), [&] { return open; });
        });
    }
    bool waitHeld() {
        std::unique_lock<std::mutex> locked(lock);
        return changed.wait_for(locked, std::chrono::seconds(60), [&] { return held > 0; });
    }
    void release() {
        std::lock_guard<std::mutex> locked(lock);
        open = true;
        changed.notify_all();
    }
};

// The border, the contours and their labels of a surface, reduced to 64 bits.
uint64_t partsDigest(const Surface& s) {
    FnvWords h;
    h.u64(s.borderEdges.size());
    for (const auto& [a, b] : s.borderEdges) {
        h.i64(a);
        h.i64(b);
    }
    h.u64(s.contours.size());
    for (const Contour& c : s.contours) {
        h.f64(c.level);
        h.u64(c.major);
        h.u64(c.points.size());
        for (const Vec2& p : c.points) {
            h.f64(p.x);
            h.f64(p.y);
        }
    }
    h.u64(s.contourLabels.size());
    for (const ContourLabel& l : s.contourLabels) {
        h.f64(l.x);
        h.f64(l.y);
        h.i64(l.contour);
    }
    h.i64(s.contourLevelsOverLimit);
    return h.value;
}

std::vector<uint64_t> digests(const Document& doc) {
    std::vector<uint64_t> out;
    for (const Surface& s : doc.surfaces) out.push_back(partsDigest(s));
    return out;
}

// Two surveyed surfaces (one raised), a surface of three points and a flat one (no contours).
std::string writeDrawing(const kztest::TempFolder& folder) {
    const std::string path = (folder.path() / "superficies.kzd").string();
    Document doc;
    doc.surfaces.push_back(test::surveySurface(70, 60));
    Surface raised = test::surveySurface(50, 40);
    raised.id = 10;
    raised.name = "PROJETO";
    for (Vec3& v : raised.vertices) v.z += 2.5;
    doc.surfaces.push_back(raised);
    Surface three;
    three.id = 11;
    three.name = "TRES";
    three.vertices = {{312400, 7412400, 640}, {312430, 7412400, 647}, {312410, 7412425, 652}};
    three.triangles = {0, 1, 2};
    doc.surfaces.push_back(three);
    Surface flat = test::surveySurface(20, 20);
    flat.id = 12;
    flat.name = "PLANA";
    for (Vec3& v : flat.vertices) v.z = 640.5;
    doc.surfaces.push_back(flat);
    doc.nextId = 100;
    std::string error;
    EXPECT_TRUE(saveKZD(doc, path, error)) << error;
    return path;
}

// What a reading makes at once: the file read with every surface's parts.
std::vector<uint64_t> madeAtOnce(const std::string& path) {
    Document doc;
    std::string error;
    EXPECT_TRUE(openKZD(doc, path, error)) << error;
    return digests(doc);
}

// The calls of a whole frame, reduced to 64 bits.
uint64_t frameCalls(Editor& ed) {
    NullPainter measure;
    RecPainter rec(measure, true);
    ed.paint(rec);
    return recordedStamp(rec.ops(), 0, rec.ops().size());
}

class SurfacePartsAsideTest : public ::testing::Test {
protected:
    ~SurfacePartsAsideTest() override {
        ed.backgroundFrames->worker.setBeforeJob(nullptr);
        gate.release();
        ed.backgroundFrames->worker.waitIdle(std::chrono::steady_clock::now() + std::chrono::seconds(60));
        resetProcessState();
    }
    // Opens the drawing with the parts of every surface of more than one triangle made aside,
    // the background thread held before it starts them.
    void openHeld(const std::string& file) {
        test::plainLayout(ed);
        ed.surfaceParts->fromTriangles = 2;
        gate.hold(ed.backgroundFrames->worker);
        ASSERT_TRUE(ed.openDrawing(file));
        ASSERT_TRUE(surfacePartsPending(ed));
        ASSERT_TRUE(gate.waitHeld());
    }
    kztest::TempFolder folder;
    HoldAll gate; // outlives the editor, whose background thread may be holding a job on it
    Editor ed;
};

// Each step the user may take before the background thread started the parts: the drawing it
// leaves or keeps has every surface's parts as a reading makes them at once, and nothing waits.
TEST_F(SurfacePartsAsideTest, WhatTheUserDoesFirstFindsThePartsMadeAtOnce) {
    const std::string path = writeDrawing(folder);
    const std::vector<uint64_t> expected = madeAtOnce(path);
    ASSERT_EQ(expected.size(), 4u);
    struct Step {
        const char* what;
        std::function<void(Editor&)> run;
        bool sameDrawing; // the drawing opened is the current one after the step
    };
    const std::string saved = (folder.path() / "copia.kzd").string();
    const Step steps[] = {
        {"a command that changes the drawing", [](Editor& e) { e.runCommandWith("PONTO", {"312420,7412410"}, false); },
         true},
        {"an edit of a surface's heights, then undo",
         [](Editor& e) {
             e.pushUndo();
             for (Vec3& v : e.doc.surfaces[0].vertices) v.z += 1;
             e.markChanged();
             e.undo();
         },
         true},
        {"a save", [&](Editor& e) { EXPECT_TRUE(e.saveDrawing(saved)); }, true},
        {"a new tab", [](Editor& e) { e.newTab(); }, false},
        {"another open", [&](Editor& e) { EXPECT_TRUE(e.openDrawing(path)); }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Editor& e = ed;
        openHeld(path);
        const int32_t tab = e.tabStrip.current;
        s.run(e);
        EXPECT_FALSE(surfacePartsPending(e) && s.sameDrawing) << "the parts were put in place";
        if (!s.sameDrawing) e.switchTab(tab);
        EXPECT_EQ(digests(e.doc), expected);
        gate.release();
        ASSERT_TRUE(waitForExactFrame(e, 60));
        EXPECT_EQ(digests(e.doc), expected) << "nothing the thread made later changed them";
        // Every undo step holds them too.
        while (e.canUndo()) e.undo();
        EXPECT_EQ(digests(e.doc), expected);
        e.backgroundFrames->worker.setBeforeJob(nullptr);
        e.backgroundFrames->worker.waitIdle(std::chrono::steady_clock::now() + std::chrono::seconds(60));
        gate.open = false;
        gate.held = 0;
    }
}

// The frame drawn once the parts have come from the background thread equals the frame of the
// same drawing opened with them made at once; the frames before show what was ready.
TEST_F(SurfacePartsAsideTest, TheFrameOnceThePartsCameEqualsOneDrawnWithThemMadeAtOnce) {
    const std::string path = writeDrawing(folder);
    openHeld(path);
    frameCalls(ed);
    gate.release();
    ASSERT_TRUE(waitForExactFrame(ed, 60));
    EXPECT_FALSE(surfacePartsPending(ed));
    EXPECT_GT(ed.surfaceParts->madeAside, 0u) << "made on the background thread";
    const uint64_t aside = frameCalls(ed);
    Editor fresh;
    test::plainLayout(fresh);
    ASSERT_TRUE(fresh.openDrawing(path));
    EXPECT_EQ(fresh.surfaceParts->madeAside, 0u);
    EXPECT_EQ(digests(ed.doc), digests(fresh.doc));
    EXPECT_EQ(aside, frameCalls(fresh));
}

} // namespace

namespace {

// Surfaces below the size made aside get their border and contours at once in the open: the
// undo baseline holds them too, so that the first edit after the open shares each surface's
// block with it instead of copying the whole surface, and its undo gives the surfaces back whole.
TEST(SurfacePartsAtOnce, TheFirstEditAfterTheOpenSharesTheSurfacesWithTheBaseline) {
    kztest::TempFolder folder;
    const std::string path = writeDrawing(folder);
    const std::vector<uint64_t> expected = madeAtOnce(path);
    Editor ed;
    test::plainLayout(ed);
    ASSERT_TRUE(ed.openDrawing(path));
    EXPECT_FALSE(surfacePartsPending(ed)) << "every surface is below the size made aside";
    EXPECT_EQ(digests(ed.doc), expected);
    ASSERT_FALSE(ed.undoBaseline.empty());
    const std::vector<std::shared_ptr<SurfHeavy>> baseline = ed.undoBaseline.back().surfaceHeavy;
    ASSERT_EQ(baseline.size(), 4u);
    ed.pushUndo();
    ed.doc.points.push_back({1, 312420, 7412410, 641, "TN", ed.doc.nextId++});
    ed.markChanged(Change::Drawing);
    ASSERT_EQ(ed.undoStack.size(), 1u);
    const UndoSnapshot& step = ed.undoStack.back();
    ASSERT_EQ(step.surfaceHeavy.size(), 4u);
    for (size_t j = 0; j < 4; ++j) {
        SCOPED_TRACE(ed.doc.surfaces[j].name);
        EXPECT_TRUE(step.surfaceHeavy[j] == baseline[j]) << "the step shares the baseline's block";
    }
    ed.undo();
    EXPECT_TRUE(ed.doc.points.empty());
    EXPECT_EQ(digests(ed.doc), expected);
}

} // namespace

namespace {

// An edit once the background thread has started the parts waits for them and takes what the
// thread made: every surface has its parts as a reading makes them at once, and so has the undo.
TEST(SurfacePartsStarted, AnEditWhileTheThreadMakesThePartsTakesWhatItMade) {
    kztest::TempFolder folder;
    const std::string path = writeDrawing(folder);
    const std::vector<uint64_t> expected = madeAtOnce(path);
    Editor ed;
    test::plainLayout(ed);
    ed.surfaceParts->fromTriangles = 2;
    ASSERT_TRUE(ed.openDrawing(path));
    ASSERT_TRUE(surfacePartsPending(ed));
    std::vector<std::shared_ptr<SurfacePartsJob>> jobs = ed.surfaceParts->pending;
    ASSERT_EQ(jobs.size(), 3u) << "the three surfaces of more than one triangle";
    for (const std::shared_ptr<SurfacePartsJob>& job : jobs) {
        std::unique_lock<std::mutex> held(job->lock);
        ASSERT_TRUE(job->came.wait_for(held, std::chrono::seconds(60), [&] { return job->started; }));
    }
    ed.pushUndo();
    ed.doc.points.push_back({1, 312420, 7412410, 641, "TN", ed.doc.nextId++});
    ed.markChanged(Change::Drawing);
    EXPECT_FALSE(surfacePartsPending(ed));
    EXPECT_EQ(ed.surfaceParts->madeAside, 3u) << "all three taken from the thread";
    EXPECT_EQ(digests(ed.doc), expected);
    ed.undo();
    EXPECT_EQ(digests(ed.doc), expected);
    ed.backgroundFrames->worker.waitIdle(std::chrono::steady_clock::now() + std::chrono::seconds(60));
    resetProcessState();
}

} // namespace
