// The frames of a view moved by the mouse over a surface and its points: the wheel and a drag
// leave the drawing's stamps alone (what is kept of it serves on), a notch to a scale the view
// keeps nothing of shows a quick image that the frame drawn once the view rests replaces, and that
// frame, like every frame of a scale or place the view came back to, equals the one drawn afresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/layer.h"
#include "core/document/model/point_group.h"
#include "core/document/view/dense_point_marks.h"
#include "core/document/view/elevation_map_cache.h"
#include "core/document/view/pick_index.h"
#include "core/document/view/point_mark_image.h"
#include "core/host/clock.h"
#include "core/host/process_state.h"
#include "core/paint/null_painter.h"
#include "document/draw_test_support.h"

using namespace kz;

namespace {

double fakeNow = 0;
double fakeClock() { return fakeNow; }

// Keeps every image a frame hands over.
struct Images : NullPainter {
    bool image(const uint32_t* px, int width, int height, double, double, double, double) override {
        images.emplace_back(px, px + size_t(width) * size_t(height));
        return true;
    }
    std::vector<std::vector<uint32_t>> images;
};

class ViewMoves : public ::testing::Test {
protected:
    ViewMoves() {
        fakeNow = 50000;
        setClockSource(&fakeClock);
        test::plainLayout(ed);
        ed.doc.surfaces.push_back(test::surveySurface(180, 150));
        // Shots over the surface: crosses at this scale (5-pixel labels), 0.015 a pixel.
        std::mt19937_64 random(1331);
        std::uniform_real_distribution<double> e(312402, 312958), n(7412399, 7412830);
        for (int i = 0; i < 30000; ++i)
            ed.doc.points.push_back({i + 1, e(random), n(random), 640, "TN", ed.doc.nextId++});
        ed.doc.labelHeight = 1.8;
        ed.markChanged();
        ed.viewCenter = {312680.5, 7412615.25};
        ed.viewScale = 2.847;
    }
    ~ViewMoves() override {
        setClockSource(nullptr);
        resetProcessState();
    }

    Images frame() {
        Images p;
        ed.paint(p);
        return p;
    }
    // The same frame with nothing kept: the elevation images, point marks and marker images (and
    // whether the view moves and showed a quick image) set aside while it draws, and put back.
    Images afresh() {
        std::shared_ptr<ElevationMapCache> maps = std::move(ed.elevationMaps);
        DensePointMarks dense = std::move(ed.pickIndex->densePoints);
        PointMarkImage marks = std::move(ed.pickIndex->pointMarks);
        ed.elevationMaps.reset();
        ed.pickIndex->densePoints = DensePointMarks{};
        ed.pickIndex->pointMarks = PointMarkImage{};
        const bool fast = ed.frameState.fastDraw, quick = ed.frameState.quickShown;
        ed.frameState.fastDraw = false;
        Images p = frame();
        ed.frameState.fastDraw = fast;
        ed.frameState.quickShown = quick;
        ed.elevationMaps = std::move(maps);
        ed.pickIndex->densePoints = std::move(dense);
        ed.pickIndex->pointMarks = std::move(marks);
        return p;
    }
    Vec2 middle() const {
        const Box a = ed.drawingArea();
        return {(a.xmin + a.xmax) / 2 + 37, (a.ymin + a.ymax) / 2 - 21};
    }
    ElevationMapCache& maps() { return *ed.elevationMaps; }
    const PointMarkImage& marks() { return ed.pickIndex->pointMarks; }

    Editor ed;
};

// A drag of the mouse and the wheel move the view and nothing else: the drawing keeps its change
// stamps, so the kept images move with the view instead of being made again and the surface's
// content is not read again; every frame equals the one drawn afresh.
TEST_F(ViewMoves, TheMouseMovesTheViewNotTheDrawing) {
    ed.heavyMode = 2; // never the quick image: every frame is the view's own
    const Images first = frame();
    ASSERT_EQ(first.images.size(), 2u) << "the elevation image and the crosses";
    ASSERT_TRUE(marks().valid);
    const uint64_t stamp = ed.documentStamp, change = ed.doc.changeStamp;
    const uint64_t checks = maps().contentChecks, builds = maps().imageBuilds, markBuilds = marks().builds;
    const Vec2 at = middle();
    ed.mouseMove(at.x, at.y);
    ed.mouseDown(MouseButton::Middle, at.x, at.y, false);
    for (const Vec2 d : {Vec2{12, -7}, Vec2{40, 3}, Vec2{-5, 30}}) {
        ed.mouseMove(at.x + d.x, at.y + d.y);
        const Images moved = frame();
        EXPECT_EQ(moved.images, afresh().images) << d.x << " " << d.y;
    }
    ed.mouseUp(MouseButton::Middle, at.x - 5, at.y + 30);
    EXPECT_EQ(ed.doc.changeStamp, change);
    EXPECT_EQ(ed.documentStamp, stamp);
    EXPECT_EQ(maps().contentChecks, checks) << "the surface is not read again for a pan";
    EXPECT_EQ(maps().imageBuilds, builds) << "the elevation image moved";
    EXPECT_EQ(marks().builds, markBuilds) << "the image of the crosses moved";

    // A notch in and one out: the scale comes back to the bit, and with it the images kept.
    ed.mouseWheel(1, at.x, at.y);
    EXPECT_EQ(frame().images, afresh().images);
    const uint64_t taken = maps().earlierTaken, marksTaken = marks().earlierTaken;
    ed.mouseWheel(-1, at.x, at.y);
    const Images back = frame();
    EXPECT_EQ(back.images, afresh().images);
    EXPECT_EQ(maps().earlierTaken, taken + 1);
    EXPECT_EQ(marks().earlierTaken, marksTaken + 1);
    EXPECT_EQ(ed.doc.changeStamp, change);
    EXPECT_EQ(maps().contentChecks, checks);
}

// With the quick image (the heavyMode setting: always), a notch to a scale the view keeps nothing
// of shows the kept images taken to the new scale at once; 140 ms after the wheel the timer asks
// for the frame again, and that frame equals the one drawn afresh. A notch back to a kept scale
// needs no quick image.
TEST_F(ViewMoves, AQuickImageWhileTheWheelTurnsThenTheViewAtRestAsDrawnAfresh) {
    ed.heavyMode = 1;
    const Images first = frame();
    ASSERT_EQ(first.images.size(), 2u);
    const Vec2 at = middle();
    for (const double notches : {1.0, 1.0, -0.5}) {
        SCOPED_TRACE(notches);
        const uint64_t quick = maps().quickImages, builds = maps().imageBuilds;
        ed.mouseWheel(notches, at.x, at.y);
        ASSERT_TRUE(ed.frameState.fastDraw);
        const Images shown = frame();
        EXPECT_TRUE(ed.frameState.quickShown);
        EXPECT_EQ(maps().quickImages, quick + 1);
        EXPECT_EQ(maps().imageBuilds, builds) << "nothing made while the wheel turns";
        ASSERT_EQ(shown.images.size(), 2u) << "the elevation and the crosses, both quick";
        const Images fresh = afresh();
        EXPECT_NE(shown.images, fresh.images) << "a quick image is not the view's own";
        fakeNow += 100;
        EXPECT_FALSE(ed.tick()) << "the wheel has not rested yet";
        fakeNow += 41;
        EXPECT_TRUE(ed.tick());
        const Images rest = frame();
        EXPECT_FALSE(ed.frameState.quickShown);
        EXPECT_EQ(maps().imageBuilds, builds + 1);
        EXPECT_EQ(rest.images, fresh.images);
        EXPECT_FALSE(ed.tick());
    }
    // Back to the first scale: its images were kept, so the frame is the view's own at once.
    ed.mouseWheel(-1.5, at.x, at.y);
    EXPECT_EQ(ed.viewScale, 2.847);
    const Images back = frame();
    EXPECT_FALSE(ed.frameState.quickShown);
    EXPECT_EQ(back.images, afresh().images);
    EXPECT_EQ(back.images, first.images);
}

} // namespace

namespace {

// What the user may do to the drawing between a move of the view and the move back: the kept
// images of the view come back only for the drawing they were made of.
struct EditBetween {
    const char* what;
    void (*edit)(Editor& ed);
};

const EditBetween kEditsBetween[] = {
    {"nothing", [](Editor&) {}},
    {"a point added in the view",
     [](Editor& ed) { ed.doc.points.push_back({40001, 312690.25, 7412610.75, 641, "TN", ed.doc.nextId++}); }},
    {"a point erased", [](Editor& ed) { ed.doc.points.erase(ed.doc.points.begin() + 1200); }},
    {"a point moved", [](Editor& ed) { ed.doc.points[77].easting += 3.5; }},
    {"the labels' height", [](Editor& ed) { ed.doc.labelHeight = 2.6; }},
    {"a group hiding points",
     [](Editor& ed) {
         PointGroup g;
         g.name = "OCULTO";
         g.numberRanges = "1-15000";
         g.visible = false;
         ed.doc.pointGroups.push_back(g);
     }},
    {"the surface's layer turned off",
     [](Editor& ed) { ed.doc.ensureLayer(ed.doc.surfaces[0].layer, 3).on = false; }},
    {"the surface's layer coloured", [](Editor& ed) { ed.doc.ensureLayer(ed.doc.surfaces[0].layer, 3).color = 5; }},
    {"the surface's heights",
     [](Editor& ed) {
         for (size_t k = 0; k < ed.doc.surfaces[0].vertices.size(); k += 7) ed.doc.surfaces[0].vertices[k].z += 4.25;
     }},
};

} // namespace

// A pan, a notch of the wheel at a cursor between pixels, each followed by an edit of the
// drawing and the move back: every frame, the one back at the view the images were kept of
// included, equals the frame drawn afresh.
TEST_F(ViewMoves, AnEditBetweenAMoveAndTheMoveBackIsDrawnAsAfresh) {
    ed.heavyMode = 2;
    const Surface surface = ed.doc.surfaces[0];
    const std::vector<CogoPoint> points = ed.doc.points;
    const double labels = ed.doc.labelHeight;
    const std::vector<Layer> layers = ed.doc.layers;
    const Vec2 centre = ed.viewCenter;
    for (const EditBetween& e : kEditsBetween) {
        SCOPED_TRACE(e.what);
        for (int move = 0; move < 2; ++move) {
            SCOPED_TRACE(move == 0 ? "a pan" : "a notch");
            ed.doc.surfaces[0] = surface;
            ed.doc.points = points;
            ed.doc.pointGroups.clear();
            ed.doc.layers = layers;
            ed.doc.labelHeight = labels;
            ed.viewCenter = centre;
            ed.viewScale = 2.847;
            ed.markChanged();
            EXPECT_EQ(frame().images, afresh().images);
            const Vec2 at = middle() + Vec2{0.5, -0.25};
            if (move == 0) {
                ed.mouseMove(at.x, at.y);
                ed.mouseDown(MouseButton::Middle, at.x, at.y, false);
                ed.mouseMove(at.x + 41, at.y - 17);
            } else {
                ed.mouseWheel(1, at.x, at.y);
            }
            EXPECT_EQ(frame().images, afresh().images) << "moved";
            e.edit(ed);
            ed.markChanged();
            EXPECT_EQ(frame().images, afresh().images) << "edited";
            if (move == 0) {
                ed.mouseMove(at.x, at.y);
                ed.mouseUp(MouseButton::Middle, at.x, at.y);
            } else {
                ed.mouseWheel(-1, at.x, at.y);
                EXPECT_EQ(ed.viewScale, 2.847);
            }
            EXPECT_EQ(frame().images, afresh().images) << "moved back";
        }
    }
}
