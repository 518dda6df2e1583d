// The main view of a large surface and its points, drawn off the interface thread: every move is
// answered at once from what the view keeps (the tiles, the exact images of earlier views), even
// while the background thread is drawing the exact frame of the move before, and the frame drawn
// once the exact one has come equals the same frame drawn afresh on the interface thread. A pan's
// uncovered strip is painted from the triangles of the grid cells under it, however much of the
// grid it covers; a drawing just opened shows its first frame without building the point index or
// copying the surface there, nor waiting for its surface's border and contours.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <thread>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/point_group.h"
#include "core/document/view/background/background_frames.h"
#include "core/document/view/background/elevation_aside.h"
#include "core/document/view/background/point_aside.h"
#include "core/document/view/background/surface_parts_aside.h"
#include "core/document/view/background/surface_snapshot.h"
#include "core/document/view/dense_point_marks.h"
#include "core/document/view/elevation_map_cache.h"
#include "core/document/view/elevation_paint.h"
#include "core/document/view/pick_index.h"
#include "core/document/view/point_mark_image.h"
#include "core/host/process_state.h"
#include "core/io/native/kzd_disk.h"
#include "core/io/native/kzd_file.h"
#include "core/paint/null_painter.h"
#include "document/draw_test_support.h"
#include "support/temp_folder.h"

using namespace kz;

namespace {

// Keeps every image a frame hands over.
struct Images : NullPainter {
    bool image(const uint32_t* px, int width, int height, double, double, double, double) override {
        images.emplace_back(px, px + size_t(width) * size_t(height));
        return true;
    }
    std::vector<std::vector<uint32_t>> images;
};

// Holds the first urgent job the background thread starts (an exact frame) until released, so
// that a test moves the view while that frame is being drawn.
struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    bool holding = false, open = false;

    // Holds the first urgent job the worker starts from now on.
    void hold(FrameWorker& worker) {
        {
            std::lock_guard<std::mutex> held(lock);
            holding = open = false;
        }
        worker.setBeforeJob([this](uint64_t, bool urgent) {
            std::unique_lock<std::mutex> held(lock);
            if (!urgent || open || holding) return;
            holding = true;
            changed.notify_all();
            changed.wait_for(held, std::chrono::seconds(60), [&] { return open; });
        });
    }
    // True once a job is held, within the deadline.
    bool waitHeld() {
        std::unique_lock<std::mutex> held(lock);
        return changed.wait_for(held, std::chrono::seconds(60), [&] { return holding; });
    }
    void release() {
        std::lock_guard<std::mutex> held(lock);
        open = true;
        changed.notify_all();
    }
};

class BackgroundFrames : public ::testing::Test {
protected:
    BackgroundFrames() { survey(ed); }
    // A surveyed surface and 30,000 points over it, in view, drawn off the interface thread.
    static void survey(Editor& e) {
        test::plainLayout(e);
        e.doc.surfaces.push_back(test::surveySurface(180, 150));
        std::mt19937_64 random(145);
        std::uniform_real_distribution<double> east(312402, 312958), north(7412399, 7412830);
        for (int i = 0; i < 30000; ++i)
            e.doc.points.push_back({i + 1, east(random), north(random), 640, "TN", e.doc.nextId++});
        e.doc.labelHeight = 1.8;
        e.markChanged();
        e.viewCenter = {312680.5, 7412615.25};
        e.viewScale = 2.847;
        drawAside(e);
    }
    // The background thread let go of the gate and at rest before the process state is reset (its
    // passes read it).
    ~BackgroundFrames() override {
        worker().setBeforeJob(nullptr);
        worker().waitIdle(std::chrono::steady_clock::now() + std::chrono::seconds(60));
        resetProcessState();
    }

    // Every surface and these points drawn off the interface thread, however small.
    static void drawAside(Editor& e) {
        if (!e.elevationMaps) e.elevationMaps = std::make_shared<ElevationMapCache>();
        e.elevationMaps->backgroundTriangles = 0;
        e.pickIndex->pointsAside.fromPoints = 1;
    }
    Images frame() {
        Images p;
        ed.paint(p);
        return p;
    }
    // The exact frame: the background thread's work waited for, then drawn.
    Images exactFrame() {
        EXPECT_TRUE(waitForExactFrame(ed, 60)) << "the exact frame came within the deadline";
        Images p = frame();
        EXPECT_FALSE(ed.frameState.quickShown) << "the frame after the exact one came is exact";
        return p;
    }
    // The exact frame, then the same frame drawn afresh: equal pixel for pixel.
    void expectExactAsAfresh() {
        const Images exact = exactFrame();
        EXPECT_EQ(exact.images, afresh().images);
    }
    // The same frame drawn afresh on the interface thread (the user's setting never to see a quick
    // image), with nothing kept, and what is kept put back.
    Images afresh() {
        std::shared_ptr<ElevationMapCache> maps = std::move(ed.elevationMaps);
        DensePointMarks dense = std::move(ed.pickIndex->densePoints);
        PointMarkImage marks = std::move(ed.pickIndex->pointMarks);
        ed.elevationMaps.reset();
        ed.pickIndex->densePoints = DensePointMarks{};
        ed.pickIndex->pointMarks = PointMarkImage{};
        const int32_t mode = ed.heavyMode;
        const bool quick = ed.frameState.quickShown;
        ed.heavyMode = 2;
        ed.markChanged(Change::Display);
        Images p = frame();
        ed.heavyMode = mode;
        ed.frameState.quickShown = quick;
        ed.elevationMaps = std::move(maps);
        ed.pickIndex->densePoints = std::move(dense);
        ed.pickIndex->pointMarks = std::move(marks);
        ed.markChanged(Change::Display);
        return p;
    }
    void panBy(double px, double py) {
        ed.viewCenter += Vec2{-px, py} / ed.viewScale;
        ed.markChanged(Change::Display);
    }
    ElevationMapCache& maps() { return *ed.elevationMaps; }
    FrameWorker& worker() { return ed.backgroundFrames->worker; }

    Gate gate; // outlives the editor, whose background thread may be holding a job on it
    Editor ed;
};

// The first frame shows what is kept (nothing yet of this view: a quick frame), the exact frame
// comes from the background thread, and a move while the next exact frame is being drawn is
// answered at once: the frame returns while that job is held, drawing nothing on the interface
// thread, and the job is cancelled by the move. Once the exact frame of the last view has come,
// the frame equals the one drawn afresh.
TEST_F(BackgroundFrames, AMoveWhileTheExactFrameIsDrawnIsAnsweredAtOnceAndTheFrameAfterItIsExact) {
    Images first = frame();
    EXPECT_TRUE(ed.frameState.quickShown);
    expectExactAsAfresh();
    EXPECT_EQ(maps().imageBuilds, 0u) << "no elevation image made on the interface thread";

    for (const int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind == 0 ? "a pan" : kind == 1 ? "a notch of the wheel" : "a zoom never shown");
        gate.hold(worker());
        const uint64_t cancelled = worker().cancelledJobs();
        panBy(37, -21);
        frame();
        ASSERT_TRUE(gate.waitHeld()) << "the background thread is drawing the exact frame";
        // The next move, while that frame is being drawn.
        const Box a = ed.drawingArea();
        if (kind == 0) panBy(-140, 66);
        else if (kind == 1) ed.mouseWheel(1, (a.xmin + a.xmax) / 2 + 11, (a.ymin + a.ymax) / 2 - 7);
        else ed.zoomToBox(312520, 7412450, 312610, 7412520);
        const Images moved = frame();
        EXPECT_TRUE(ed.frameState.quickShown) << "answered from what is kept";
        EXPECT_FALSE(moved.images.empty());
        EXPECT_TRUE(worker().busy()) << "the frame came while the background thread was held";
        EXPECT_EQ(maps().imageBuilds, 0u);
        gate.release();
        expectExactAsAfresh();
        EXPECT_GT(worker().cancelledJobs(), cancelled) << "the move cancelled the frame being drawn";
        worker().setBeforeJob(nullptr);
        worker().waitIdle(std::chrono::steady_clock::now() + std::chrono::seconds(60));
    }
    EXPECT_EQ(maps().imageBuilds, 0u);
}

// The user's own steps at survey coordinates (a pan, a vertical pan and its reverse, the pan back,
// the wheel in and out over a cursor between pixels, a turned view) and the edits between a move
// and the next (a point moved, a group hidden, the surface's heights): each frame once its exact
// frame has come equals the frame drawn afresh.
TEST_F(BackgroundFrames, EveryStepAndEditIsDrawnAsAfreshOnceItsExactFrameCame) {
    frame();
    expectExactAsAfresh();
    const Box a = ed.drawingArea();
    const Vec2 cursor{(a.xmin + a.xmax) / 2 + 37.5, (a.ymin + a.ymax) / 2 - 21.25};
    struct Step {
        const char* what;
        std::function<void(Editor&)> change;
    };
    const Step steps[] = {
        {"pan", [&](Editor&) { panBy(120, 0); }},
        {"pan up 400", [&](Editor&) { panBy(0, -400); }},
        {"pan down 400", [&](Editor&) { panBy(0, 400); }},
        {"pan back", [&](Editor&) { panBy(-120, 0); }},
        {"wheel in", [&](Editor& e) { e.mouseWheel(1, cursor.x, cursor.y); }},
        {"wheel out", [&](Editor& e) { e.mouseWheel(-1, cursor.x, cursor.y); }},
        {"a point moved",
         [](Editor& e) {
             e.doc.points[77].easting += 3.5;
             e.markChanged();
         }},
        {"a group hidden",
         [](Editor& e) {
             PointGroup g;
             g.name = "OCULTO";
             g.numberRanges = "1-15000";
             g.visible = false;
             e.doc.pointGroups.push_back(g);
             e.markChanged();
         }},
        {"the heights raised",
         [](Editor& e) {
             for (size_t k = 0; k < e.doc.surfaces[0].vertices.size(); k += 7) e.doc.surfaces[0].vertices[k].z += 4.25;
             e.markChanged();
         }},
        {"pan after the edits", [&](Editor&) { panBy(-33, 18); }},
        {"the view turned",
         [](Editor& e) {
             e.planRotation = 0.3;
             e.markChanged(Change::Display);
         }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change(ed);
        frame();
        expectExactAsAfresh();
    }
    EXPECT_EQ(maps().imageBuilds, 0u);
}

// A strip over most of the grid's cells (a vertical pan of most of the view) is painted from the
// triangles listed in its cells, not from every triangle of the surface, and its pixels are those
// of the whole image.
TEST(ElevationPaint, AStripOverMostOfTheGridTakesTheTrianglesOfItsCells) {
    const Surface s = test::surveySurface(180, 150);
    ASSERT_GT(s.gridColumns, 0);
    const std::vector<float> parameters(s.vertices.size(), 0.5f), shades(s.vertices.size(), 1.0f);
    ElevationMapView v;
    const Box b = pointsBounds(s);
    v.transform.centre = {(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2};
    v.width = 400;
    v.height = 300;
    v.transform.scale = 0.9 * std::min(v.width / (b.xmax - b.xmin), v.height / (b.ymax - b.ymin));
    v.transform.anchor = {200, 150};
    const RasterLattice lattice = rasterLattice(v, v.transform.centre);
    ElevationPaintWork work;
    std::vector<uint32_t> whole;
    paintElevationWindow(work, s, {&parameters, &shades}, v, lattice, 0, 0, v.width - 1, v.height - 1, whole);
    std::vector<uint32_t> strip(whole.size(), 0xDEADBEEFu);
    // The top two thirds of the image, every column: well over half the grid's cells.
    paintElevationWindow(work, s, {&parameters, &shades}, v, lattice, 0, 0, v.width - 1, 199, strip);
    EXPECT_LT(work.lookedAt, s.triangles.size() / 3) << "the strip's cells list its triangles";
    EXPECT_GT(work.lookedAt, s.triangles.size() / 3 / 2);
    for (size_t i = 0; i < size_t(v.width) * 200; ++i) ASSERT_EQ(strip[i], whole[i]) << i;
    for (size_t i = size_t(v.width) * 200; i < whole.size(); ++i) ASSERT_EQ(strip[i], 0xDEADBEEFu) << i;
}

// A drawing just opened: its first frame builds no point index and copies no surface on the
// interface thread (the index and the marks come from the background thread, made from the
// drawing as the undo baseline holds it; the surface shares the baseline's block), and once they
// have come the frame equals the one drawn afresh. Picking right after the open waits for the
// index and finds the point.
TEST(BackgroundFramesOpen, TheFirstFrameOfADrawingJustOpenedWaitsForNothing) {
    kztest::TempFolder folder;
    const std::string path = (folder.path() / "pontos.kzd").string();
    {
        Editor maker;
        maker.doc.surfaces.push_back(test::surveySurface(120, 100));
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> e(312402, 312700), n(7412399, 7412600);
        for (int i = 0; i < 20000; ++i)
            maker.doc.points.push_back({i + 1, e(random), n(random), 640, "TN", maker.doc.nextId++});
        std::string error;
        ASSERT_TRUE(saveKZD(maker.doc, path, error)) << error;
    }
    Gate gate; // outlives the editor, whose background thread may be holding a job on it
    Editor ed;
    test::plainLayout(ed);
    ed.elevationMaps = std::make_shared<ElevationMapCache>();
    ed.elevationMaps->backgroundTriangles = 0;
    ed.pickIndex->pointsAside.fromPoints = 1;
    gate.hold(ed.backgroundFrames->worker);
    ASSERT_TRUE(ed.openDrawing(path));
    Images first;
    ed.paint(first);
    EXPECT_TRUE(ed.frameState.quickShown);
    EXPECT_FALSE(ed.pickIndex->pointGrid.built) << "the point index is left to the background thread";
    EXPECT_TRUE(ed.pickIndex->pointsAside.indexComing);
    ASSERT_EQ(ed.elevationMaps->maps.size(), 1u);
    ASSERT_TRUE(ed.elevationMaps->maps[0].source);
    EXPECT_TRUE(ed.elevationMaps->maps[0].source->shared) << "the surface shares the baseline's block";
    gate.release();
    ASSERT_TRUE(waitForExactFrame(ed, 60));
    EXPECT_TRUE(ed.pickIndex->pointGrid.built) << "taken over from the background thread";
    Images exact;
    ed.paint(exact);
    EXPECT_FALSE(ed.frameState.quickShown);
    // Afresh: nothing kept, drawn whole on the interface thread.
    Editor fresh;
    test::plainLayout(fresh);
    fresh.heavyMode = 2;
    ASSERT_TRUE(fresh.openDrawing(path));
    Images drawn;
    fresh.paint(drawn);
    EXPECT_EQ(exact.images, drawn.images);
    ed.backgroundFrames->worker.setBeforeJob(nullptr);
    ed.backgroundFrames->worker.waitIdle(std::chrono::steady_clock::now() + std::chrono::seconds(60));
}

// A pick before the point index has come waits for it, then finds what a pick finds on an index
// built on the interface thread.
TEST(BackgroundFramesOpen, APickRightAfterTheOpenWaitsForTheIndex) {
    kztest::TempFolder folder;
    const std::string path = (folder.path() / "pontos.kzd").string();
    {
        Document doc;
        for (int i = 0; i < 5000; ++i)
            doc.points.push_back({i + 1, 1000.0 + i % 100, 2000.0 + i / 100, 5, "TN", i + 1});
        doc.nextId = 6000;
        std::string error;
        ASSERT_TRUE(saveKZD(doc, path, error)) << error;
    }
    Editor ed;
    test::plainLayout(ed);
    ed.pickIndex->pointsAside.fromPoints = 1;
    ASSERT_TRUE(ed.openDrawing(path));
    Images first;
    ed.paint(first);
    ASSERT_TRUE(ed.pickIndex->pointsAside.indexComing || ed.pickIndex->pointGrid.built);
    std::vector<int32_t> found;
    ed.queryPointRect({1010, 2010, 1012, 2012}, found);
    EXPECT_FALSE(ed.pickIndex->pointsAside.indexComing);
    EXPECT_EQ(found.size(), 9u);
}

} // namespace

namespace {

// Past its cap the pyramid gives back the tiles least recently used, never those of the levels made
// whole; a tile read by a quick image counts as used.
TEST(ElevationPyramid, PastItsCapTheLeastRecentlyUsedTilesGo) {
    ElevationPyramid pyr;
    pyr.set = true;
    pyr.origin = {312000, 7412000};
    const size_t tile = size_t(kTileSide) * kTileSide * sizeof(uint32_t);
    const std::vector<uint32_t> pixels(size_t(kTileSide) * kTileSide, 0xFF112233u);
    pyr.put(2, 0, 0, pixels, true, 3 * tile);
    for (int32_t k = 0; k < 3; ++k) pyr.put(-1, k, 0, pixels, false, 3 * tile);
    // Tile (-1, 0, 0) read by a quick image of the view over it.
    ElevationMapView v = tileView(pyr.origin, -1, 0, 0, 0, 0, {});
    std::vector<uint32_t> out(size_t(v.width) * size_t(v.height), 0);
    ASSERT_TRUE(resamplePyramid(pyr, v, out.data(), 0, 0, v.width - 1, v.height - 1));
    EXPECT_EQ(out[0], 0xFF112233u);
    pyr.put(-1, 3, 0, pixels, false, 3 * tile);
    EXPECT_TRUE(pyr.find(2, 0, 0)) << "a level made whole stays";
    EXPECT_TRUE(pyr.find(-1, 0, 0)) << "read last: kept";
    EXPECT_FALSE(pyr.find(-1, 1, 0)) << "the least recently used goes";
    EXPECT_TRUE(pyr.find(-1, 2, 0));
    EXPECT_TRUE(pyr.find(-1, 3, 0));
    EXPECT_EQ(pyr.evictedTiles, 1u);
    EXPECT_EQ(pyr.bytes, 4 * tile);
}

// An edit of a few vertices makes again only the tiles it touched, at every level made whole, and
// the quick image after it equals what the tiles made from scratch give.
TEST_F(BackgroundFrames, AnEditMakesAgainOnlyTheTilesItTouched) {
    frame();
    expectExactAsAfresh();
    ASSERT_TRUE(worker().waitIdle(std::chrono::steady_clock::now() + std::chrono::seconds(60)));
    ed.tick();
    const ElevationMap& map = maps().maps[0];
    const size_t whole = map.pyramid.tiles.size();
    const uint64_t made = map.pyramid.madeTiles;
    ASSERT_GT(whole, 4u);
    // One vertex near a corner of the surface raised, within the heights' range (another range
    // colours every vertex anew).
    ed.doc.surfaces[0].vertices[3].z += 0.5;
    ed.markChanged();
    frame();
    ASSERT_TRUE(worker().waitIdle(std::chrono::steady_clock::now() + std::chrono::seconds(60)));
    ed.tick();
    const uint64_t again = map.pyramid.madeTiles - made;
    EXPECT_GT(again, 0u);
    EXPECT_LT(again, whole / 2) << "only the tiles about the vertex";
    EXPECT_EQ(map.pyramid.tiles.size(), whole) << "every tile there again";
    expectExactAsAfresh();
}

// What the user does while the exact frame of a move is being drawn (the background thread held
// on it): a point moved, a point erased, the heights raised, each undone, the window resized, the elevation
// colours turned off and on, another drawing's tab shown and this one again, the drawing closed.
// The frame drawn then answers at once, and once the exact frame has come it equals the frame
// drawn afresh: it shows the edit, never the drawing as the held job was given it.
TEST_F(BackgroundFrames, AnEditWhileTheExactFrameIsDrawnShowsInTheFrameAfterIt) {
    frame();
    expectExactAsAfresh();
    struct Edit {
        const char* what;
        std::function<void(Editor&)> change;
    };
    const Edit edits[] = {
        {"a point moved",
         [](Editor& e) {
             e.pushUndo();
             e.doc.points[77].easting += 6.5;
             e.doc.points[77].northing -= 4.25;
             e.markChanged();
         }},
        {"a point erased",
         [](Editor& e) {
             e.pushUndo();
             e.doc.points.erase(e.doc.points.begin() + 120);
             e.markChanged();
         }},
        {"the heights raised",
         [](Editor& e) {
             e.pushUndo();
             for (size_t k = 0; k < e.doc.surfaces[0].vertices.size(); k += 5) e.doc.surfaces[0].vertices[k].z += 3.75;
             e.markChanged();
         }},
        {"undo", [](Editor& e) { e.undo(); }},
        {"undo again", [](Editor& e) { e.undo(); }},
        {"undo of the point moved", [](Editor& e) { e.undo(); }},
        {"the window resized",
         [](Editor& e) {
             e.windowWidth -= 173;
             e.windowHeight -= 91;
             e.fitCommandRows();
         }},
        {"the elevation colours turned off",
         [](Editor& e) {
             e.doc.surfaces[0].showElevationColours = false;
             e.markChanged();
         }},
        {"the elevation colours turned on",
         [](Editor& e) {
             e.doc.surfaces[0].showElevationColours = true;
             e.markChanged();
         }},
        {"another tab shown and this one again",
         [](Editor& e) {
             e.newTab();
             Images other;
             e.paint(other);
             e.switchTab(0);
         }},
        {"the drawing closed", [](Editor& e) { e.closeTab(e.tabStrip.current, true); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        gate.hold(worker());
        panBy(29, -17);
        frame();
        ASSERT_TRUE(gate.waitHeld()) << "the background thread is drawing the exact frame";
        edit.change(ed);
        frame();
        gate.release();
        expectExactAsAfresh();
        worker().setBeforeJob(nullptr);
        ASSERT_TRUE(worker().waitIdle(std::chrono::steady_clock::now() + std::chrono::seconds(60)));
    }
}

// The editor going (the program closed) while the background thread draws its exact frame: the
// editor waits for that job, which ends on what it holds, and nothing of it is used after.
TEST(BackgroundFramesClose, TheEditorGoesWhileTheExactFrameIsDrawn) {
    Gate gate; // outlives the editor, whose background thread is held on it
    auto ed = std::make_unique<Editor>();
    struct Survey : BackgroundFrames {
        using BackgroundFrames::survey;
    };
    Survey::survey(*ed);
    Images first;
    ed->paint(first);
    ASSERT_TRUE(waitForExactFrame(*ed, 60));
    gate.hold(ed->backgroundFrames->worker);
    ed->viewCenter += Vec2{-31, 12} / ed->viewScale;
    ed->markChanged(Change::Display);
    Images moved;
    ed->paint(moved);
    ASSERT_TRUE(gate.waitHeld());
    std::mutex lock;
    std::condition_variable gone;
    bool done = false;
    std::thread closing([&] {
        ed.reset();
        std::lock_guard<std::mutex> held(lock);
        done = true;
        gone.notify_all();
    });
    gate.release();
    {
        std::unique_lock<std::mutex> held(lock);
        EXPECT_TRUE(gone.wait_for(held, std::chrono::seconds(60), [&] { return done; }))
            << "the editor went within the deadline";
    }
    closing.join();
}

} // namespace

namespace {

// Every image and every polyline a frame hands over: the elevation image, the border and the
// contours.
struct Drawn : NullPainter {
    bool image(const uint32_t* px, int width, int height, double, double, double, double) override {
        images.emplace_back(px, px + size_t(width) * size_t(height));
        return true;
    }
    void polyline(const std::vector<Vec2>& p, bool closed) override {
        lines.push_back(p);
        lines.back().push_back({closed ? 1.0 : 0.0, 0});
    }
    void line(double x0, double y0, double x1, double y1) override { lines.push_back({{x0, y0}, {x1, y1}}); }
    std::vector<std::vector<uint32_t>> images;
    std::vector<std::vector<Vec2>> lines;
};

// A surveyed surface and points over it, saved; opened by `ed` with its surface's border and
// contours made on the background thread, whose first job (theirs) the gate holds.
struct OpenedAside {
    kztest::TempFolder folder;
    std::string path = (folder.path() / "superficie.kzd").string();
    Gate gate; // outlives the editor, whose background thread may be holding a job on it
    Editor ed;
    Editor fresh; // the same file opened with everything made at once, drawn afresh

    OpenedAside() {
        {
            Editor maker;
            maker.doc.surfaces.push_back(test::surveySurface(120, 100));
            std::mt19937_64 random(11);
            std::uniform_real_distribution<double> e(312402, 312700), n(7412399, 7412600);
            for (int i = 0; i < 3000; ++i)
                maker.doc.points.push_back({i + 1, e(random), n(random), 640, "TN", maker.doc.nextId++});
            std::string error;
            EXPECT_TRUE(saveKZD(maker.doc, path, error)) << error;
        }
        test::plainLayout(ed);
        ed.elevationMaps = std::make_shared<ElevationMapCache>();
        ed.elevationMaps->backgroundTriangles = 0;
        ed.pickIndex->pointsAside.fromPoints = 1;
        ed.surfaceParts->fromTriangles = 0;
        gate.hold(ed.backgroundFrames->worker);
        EXPECT_TRUE(ed.openDrawing(path));
        test::plainLayout(fresh);
        fresh.heavyMode = 2;
        EXPECT_TRUE(fresh.openDrawing(path));
    }
    ~OpenedAside() {
        gate.release();
        ed.backgroundFrames->worker.setBeforeJob(nullptr);
        ed.backgroundFrames->worker.waitIdle(std::chrono::steady_clock::now() + std::chrono::seconds(60));
        resetProcessState();
    }
    // The live surface's parts as the fresh open made them.
    void expectPartsAsFresh(const char* when) {
        const Surface &a = ed.doc.surfaces.at(0), &b = fresh.doc.surfaces.at(0);
        EXPECT_FALSE(b.borderEdges.empty());
        EXPECT_FALSE(b.contours.empty());
        EXPECT_EQ(a.borderEdges, b.borderEdges) << when;
        ASSERT_EQ(a.contours.size(), b.contours.size()) << when;
        for (size_t i = 0; i < a.contours.size(); ++i) {
            EXPECT_EQ(a.contours[i].level, b.contours[i].level) << when;
            EXPECT_EQ(a.contours[i].points.size(), b.contours[i].points.size()) << when;
        }
        EXPECT_EQ(a.contourLabels.size(), b.contourLabels.size()) << when;
    }
    // The frame once the background thread's work has come, against the fresh open's: what came
    // is drawn (the view asks anew for what it changed, the points' layer under the contours'
    // labels), and the exact frame of that waited for.
    void expectFrameAsFresh(const char* when) {
        ASSERT_TRUE(waitForExactFrame(ed, 60)) << when;
        Drawn shown, exact, drawn;
        ed.paint(shown);
        ASSERT_TRUE(waitForExactFrame(ed, 60)) << when;
        ed.paint(exact);
        EXPECT_FALSE(ed.frameState.quickShown) << when;
        fresh.viewCenter = ed.viewCenter;
        fresh.viewScale = ed.viewScale;
        fresh.markChanged(Change::Display);
        fresh.paint(drawn);
        EXPECT_EQ(exact.images, drawn.images) << when;
        EXPECT_EQ(exact.lines, drawn.lines) << when;
    }
};

// The first frame of a drawing just opened does not wait for its surface's border and contours:
// they come from the background thread, and the frame drawn after them equals the frame of the
// same file opened with everything made at once.
TEST(SurfacePartsAside, TheFirstFrameShowsWhatIsReadyAndTheFrameAfterThePartsCameIsAsAFreshOpen) {
    OpenedAside o;
    ASSERT_TRUE(o.gate.waitHeld());
    Drawn first;
    o.ed.paint(first);
    EXPECT_TRUE(surfacePartsPending(o.ed));
    EXPECT_TRUE(o.ed.doc.surfaces.at(0).borderEdges.empty()) << "made on the background thread, held there";
    EXPECT_TRUE(o.ed.doc.surfaces.at(0).contours.empty());
    EXPECT_GT(o.ed.doc.surfaces.at(0).gridColumns, 0) << "the grid index came with the read";
    o.gate.release();
    o.expectFrameAsFresh("after the parts came");
    EXPECT_FALSE(surfacePartsPending(o.ed));
    EXPECT_EQ(o.ed.surfaceParts->madeAside, 1u);
    o.expectPartsAsFresh("after the parts came");
    EXPECT_FALSE(o.ed.modified) << "the parts do not change the drawing";
}

// An edit while the parts are still to come waits for them (made at once when the thread has not
// started them): its step holds them, and undo and redo give back exactly the drawing opened and
// the drawing edited, the frame after them as a fresh open's.
TEST(SurfacePartsAside, AnEditBeforeThePartsCameHasThemAndItsUndoIsExact) {
    OpenedAside o;
    ASSERT_TRUE(o.gate.waitHeld());
    Drawn first;
    o.ed.paint(first);
    ASSERT_TRUE(surfacePartsPending(o.ed));
    const double z = o.ed.doc.points.at(0).elevation;
    o.ed.pushUndo();
    o.ed.doc.points.at(0).elevation = z + 5;
    o.ed.markChanged(Change::Drawing);
    EXPECT_FALSE(surfacePartsPending(o.ed)) << "the edit waited for the parts";
    o.expectPartsAsFresh("after the edit");
    o.gate.release(); // the job, taken over, ends at once; the view's jobs run
    const std::string opened = kzdExactText(o.fresh.doc);
    o.ed.undo();
    EXPECT_EQ(o.ed.doc.points.at(0).elevation, z);
    EXPECT_EQ(kzdExactText(o.ed.doc), opened) << "the undo gives back the drawing opened";
    EXPECT_FALSE(o.ed.modified);
    o.expectPartsAsFresh("after the undo");
    o.expectFrameAsFresh("after the undo");
    o.ed.redo();
    EXPECT_EQ(o.ed.doc.points.at(0).elevation, z + 5);
    o.expectPartsAsFresh("after the redo");
    o.ed.undo();
    o.expectPartsAsFresh("after the second undo");
    o.expectFrameAsFresh("after the second undo");
    EXPECT_EQ(o.ed.surfaceParts->madeAside, 0u) << "the job the thread had not started was made at once";
}

// A command run before the parts came finds them in place.
TEST(SurfacePartsAside, ACommandBeforeThePartsCameFindsThem) {
    OpenedAside o;
    ASSERT_TRUE(o.gate.waitHeld());
    ASSERT_TRUE(surfacePartsPending(o.ed));
    o.ed.runCommand("ID");
    o.ed.cancelCommand();
    EXPECT_FALSE(surfacePartsPending(o.ed));
    o.expectPartsAsFresh("after a command");
}

} // namespace
