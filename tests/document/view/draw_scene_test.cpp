#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/document/model/aci_color.h"
#include "core/document/model/block_insert.h"
#include "core/document/view/dense_point_marks.h"
#include "core/document/view/draw_entity.h"
#include "core/document/view/draw_scene.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/paint/recording_painter.h"
#include "core/paint/stroke_figures.h"
#include "core/document/view/pick_index.h"
#include "core/document/view/point_mark_image.h"
#include "core/geometry/base/split_ranges.h"
#include "document/draw_test_support.h"
#include "support/work_threads.h"

using namespace kz;
using kz::test::describe;

namespace {

class Scene : public ::testing::Test {
protected:
    Scene() {
        test::plainLayout(ed);
        ed.doc.labelHeight = 10; // 10-pixel labels at scale 1
        resetBlockCaches();
    }
    ~Scene() override { resetBlockCaches(); }

    // The point group and style cache forgotten: the next frame looks every point up afresh.
    void dropPointCache() {
        ed.doc.pointGroupCache.clear();
        ed.doc.pointStyleCache.clear();
        ed.doc.pointCacheChange = 0;
        ed.doc.pointCacheStamp = 0;
        ed.doc.pointCacheTables = 0;
    }

    std::vector<std::string> scene() {
        RecPainter r(measure);
        ed.drawScene(r);
        return describe(r);
    }

    // Keeps every image a frame hands over and counts its squares and texts.
    struct Handed : NullPainter {
        void fillRect(double, double, double, double, uint32_t) override { ++rects; }
        void text(double, double, const std::string&, double, double, uint32_t) override { ++texts; }
        bool image(const uint32_t* px, int width, int height, double, double, double, double) override {
            images.emplace_back(px, px + size_t(width) * size_t(height));
            return true;
        }
        int rects = 0, texts = 0;
        std::vector<std::vector<uint32_t>> images;
    };
    Handed handed() {
        Handed h;
        ed.drawScene(h);
        return h;
    }

    // The frame drawn afresh: the point tables and images the main view keeps, with those of its
    // earlier views, set aside while it draws and put back after it; the marks it found are left
    // in freshOwners.
    template <class Frame> auto afreshFrame(const Frame& frame) {
        DensePointMarks dense = std::move(ed.pickIndex->densePoints);
        PointMarkImage marks = std::move(ed.pickIndex->pointMarks);
        ed.pickIndex->densePoints = DensePointMarks{};
        ed.pickIndex->pointMarks = PointMarkImage{};
        auto drawn = frame();
        freshOwners = ed.pickIndex->densePoints.owner;
        ed.pickIndex->densePoints = std::move(dense);
        ed.pickIndex->pointMarks = std::move(marks);
        return drawn;
    }
    std::vector<int32_t> freshOwners;

    Editor ed;
    test::MeasurePainter measure;
};

void expectBox(const Box& a, const Box& b) {
    EXPECT_NEAR(a.xmin, b.xmin, 1e-9);
    EXPECT_NEAR(a.ymin, b.ymin, 1e-9);
    EXPECT_NEAR(a.xmax, b.xmax, 1e-9);
    EXPECT_NEAR(a.ymax, b.ymax, 1e-9);
}

bool boxesOverlap(const Box& a, const Box& b) {
    // Neighbouring labels may share their one-pixel border.
    return a.xmin + 1 < b.xmax - 1 && b.xmin + 1 < a.xmax - 1 && a.ymin + 1 < b.ymax - 1 && b.ymin + 1 < a.ymax - 1;
}

// Numbers in [0, 1) in steps of 1e-5 from a xorshift sequence: the same cloud on every run.
struct Scatter {
    uint32_t seed;
    double operator()() {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return (seed % 100000) / 100000.0;
    }
};

} // namespace

TEST(LabelGrid, ClaimsAndEdges) {
    LabelGrid g;
    g.reset(100, 60);
    EXPECT_EQ(g.columns, 27);
    EXPECT_EQ(g.rows, 17);
    EXPECT_TRUE(g.claim(10, 10, 20, 20, false));
    EXPECT_TRUE(g.claim(10, 10, 20, 20, true));
    EXPECT_FALSE(g.claim(19, 19, 30, 30, false));
    EXPECT_FALSE(g.claim(20, 20, 30, 30, false)); // x = 20 is the start of column 5, which was marked
    EXPECT_TRUE(g.claim(24, 24, 30, 30, false));
    // Wholly off the grid: free for a test, nothing marked.
    EXPECT_TRUE(g.claim(-10, 0, -4, 3, false));
    EXPECT_FALSE(g.claim(-10, 0, -4, 3, true));
    // A right edge between -4 and 0 truncates to column 0.
    g.claim(0, 40, 1, 41, true);
    EXPECT_FALSE(g.claim(-10, 40, -3, 41, false));
    // Partly off: the cells inside are marked.
    EXPECT_TRUE(g.claim(90, 50, 200, 200, true));
    EXPECT_FALSE(g.claim(104, 64, 104, 64, false));
}

// A point's labels, placed by the label search with text_metrics.h, are texts of the drawing.
TEST_F(Scene, PointLabelsAreTextsOfTheDrawing) {
    for (const bool declutter : {false, true}) {
        ed.declutter = declutter;
        ed.doc.points = {{12, 0, 0, 100.5, "MARCO", 0}};
        RecPainter r(measure);
        ed.drawScene(r);
        size_t texts = 0;
        for (const RecPainter::Op& op : r.ops())
            if (op.kind == RecPainter::kText) {
                ++texts;
                EXPECT_TRUE(op.flag) << op.text;
            }
        EXPECT_GT(texts, 0u) << declutter;
    }
}

TEST_F(Scene, PointMarkerAndLabelsWithoutDeclutter) {
    ed.declutter = false;
    ed.doc.points.push_back({12, 0, 0, 100.5, "", 0});
    EXPECT_EQ(
        scene(),
        (std::vector<std::string>{"pen FF00DCFF 1.2", "line 526.5,396.5 533.5,403.5", "line 526.5,403.5 533.5,396.5",
                                  "text 535.2,398 '12' 10 0 FF78E6FF", "text 535.2,411 '100,500' 8 0 FFFFDCB4"}));
    ASSERT_EQ(ed.pickIndex->pointLabelBoxes.count(0), 1u);
    // As wide as "100,500" is drawn at 8 pixels: six digits of 0.556 em and a comma of 0.278.
    expectBox(ed.pickIndex->pointLabelBoxes[0], {535.2, 389, 564.112, 412});
    EXPECT_EQ(ed.pickIndex->pointLabelScale, 1);

    // While a sheet view is drawn the table of the main view stays as it was.
    ed.viewAnchored = true;
    ed.viewAnchor = {530, 400};
    ed.anchoredViewBox = {-100, -100, 100, 100};
    ed.viewScale = 2;
    scene();
    EXPECT_EQ(ed.pickIndex->pointLabelScale, 1);
    expectBox(ed.pickIndex->pointLabelBoxes[0], {535.2, 389, 564.112, 412});
}

TEST_F(Scene, SmallLabelsGroupsAndStyles) {
    ed.doc.points.push_back({1, 0, 0, 0, "", 0});
    ed.doc.labelHeight = 0.3; // labels under 4 pixels: pixel markers become dots
    EXPECT_EQ(scene(), (std::vector<std::string>{"rect 529,399 2.2x2.2 C800DCFF"}));
    PointStyle* style = ed.doc.findPointStyle(ed.doc.currentPointStyle);
    ASSERT_NE(style, nullptr);
    style->sizeUnit = 2; // a marker in drawing units stays a marker
    style->size = 6;
    EXPECT_EQ(scene().size(), 3u);
    style->sizeUnit = 0;

    ed.doc.labelHeight = 10;
    PointGroup g;
    g.name = "G";
    g.allPoints = true;
    g.showLabels = false;
    ed.doc.pointGroups.push_back(g);
    EXPECT_EQ(scene().size(), 3u); // marker only
    ed.doc.pointGroups[0].visible = false;
    EXPECT_TRUE(scene().empty());
}

// A cloud denser than the screen gets one mark on each pixel a point of it falls on, and the
// marks follow a point moved and a group hidden, as drawn afresh from every point.
TEST_F(Scene, DenseCloudOneMarkPerPixel) {
    ed.doc.labelHeight = 0.3; // dots
    ed.viewScale = 10;
    Scatter next{88172645u};
    for (int i = 0; i < 40000; ++i) ed.doc.points.push_back({i + 1, 10 * next() - 5, 10 * next() - 5, 0, "", 0});
    PointGroup hidden;
    hidden.name = "ESCONDIDO";
    hidden.numberRanges = "1-20000";
    ed.doc.pointGroups.push_back(hidden);
    // The pixels of every shown point, and those the marks of a frame cover.
    auto expected = [&] {
        std::set<std::pair<int, int>> pixels;
        const Box view = ed.viewRect();
        for (const CogoPoint& p : ed.doc.points) {
            const PointGroup* g = ed.doc.groupOfPoint(p);
            if ((g && !g->visible) || !view.contains({p.easting, p.northing})) continue;
            const Vec2 q = ed.worldToScreen({p.easting, p.northing});
            pixels.insert({int(std::floor(q.x)), int(std::floor(q.y))});
        }
        return pixels;
    };
    // Keeps the pixel under the middle of each mark (a dot is a 2.2-pixel square from 1 pixel
    // above and left of its point).
    struct Marks : NullPainter {
        void fillRect(double x, double y, double, double, uint32_t) override {
            pixels.push_back({int(std::floor(x + 1)), int(std::floor(y + 1))});
        }
        std::vector<std::pair<int, int>> pixels;
    };
    auto marked = [&] {
        Marks m;
        ed.drawScene(m);
        const std::set<std::pair<int, int>> pixels(m.pixels.begin(), m.pixels.end());
        EXPECT_EQ(m.pixels.size(), pixels.size()); // one mark per pixel
        return pixels;
    };
    const std::set<std::pair<int, int>> all = expected();
    EXPECT_LT(all.size(), 20000u); // denser than the screen
    EXPECT_EQ(marked(), all);
    ed.doc.points[5].easting = 7;
    ed.doc.points[5].northing = 3.05;
    ed.markChanged();
    EXPECT_EQ(marked(), expected());
    ed.doc.pointGroups[0].visible = false;
    ed.markChanged();
    const std::set<std::pair<int, int>> fewer = expected();
    EXPECT_LT(fewer.size(), all.size());
    EXPECT_EQ(marked(), fewer);
}

// Points less dense than the screen but many: in the main view their dots go to the painter as
// one image of the window holding each point's square (a screen painter pays for every call),
// and as the squares one by one when the painter takes no images; a sheet view, printed too,
// gets the squares.
TEST_F(Scene, ManyDotsOfASparseCloudGoAsOneImage) {
    ed.doc.labelHeight = 0.3; // dots
    ed.viewScale = 1;
    for (int i = 0; i < 6000; ++i)
        ed.doc.points.push_back({i + 1, -300 + 5.3 * (i % 100), -150 + 5.1 * (i / 100), 0, "", 0});
    struct Marks : NullPainter {
        void fillRect(double x, double y, double w, double h, uint32_t) override {
            // The pixels whose centres the square holds, its left and top sides included.
            for (int r = int(std::ceil(y - 0.5)); r < int(std::ceil(y + h - 0.5)); ++r)
                for (int c = int(std::ceil(x - 0.5)); c < int(std::ceil(x + w - 0.5)); ++c) pixels.insert({c, r});
            ++rects;
        }
        bool image(const uint32_t* px, int width, int height, double, double, double, double) override {
            if (!images) return false;
            ++taken;
            for (int i = 0; i < width * height; ++i)
                if (px[i]) pixels.insert({i % width, i / width});
            return true;
        }
        bool images = true;
        size_t rects = 0, taken = 0;
        std::set<std::pair<int, int>> pixels;
    };
    Marks asImage, oneByOne;
    oneByOne.images = false;
    ed.drawScene(asImage);
    ed.drawScene(oneByOne);
    EXPECT_FALSE(ed.pickIndex->densePoints.valid) << "not a cloud denser than the screen";
    EXPECT_EQ(asImage.taken, 1u);
    EXPECT_EQ(asImage.rects, 0u);
    EXPECT_EQ(oneByOne.rects, 6000u);
    EXPECT_EQ(asImage.pixels, oneByOne.pixels);
    EXPECT_GE(asImage.pixels.size(), 6000u * 4) << "each dot two pixels by two or more";

    ed.viewAnchored = true;
    ed.viewAnchor = {530, 400};
    ed.anchoredViewBox = {-400, -300, 400, 300};
    Marks sheet;
    ed.drawScene(sheet);
    EXPECT_EQ(sheet.taken, 0u);
    EXPECT_EQ(sheet.rects, 6000u);
}

// The main view keeps the dense marks of its last frame: a pan of whole pixels moves them and
// looks only at the uncovered strips, every other change finds them all again, and after each
// step the frame's marks (and their order), one by one or as one image, equal those found
// afresh.
TEST_F(Scene, DenseMarksFollowPansAndEveryChangeAsFoundAfresh) {
    ed.doc.labelHeight = 0.3; // dots
    ed.viewScale = 10;
    Scatter next{2463534242u};
    for (int i = 0; i < 40000; ++i)
        ed.doc.points.push_back({i + 1, 10 * next() - 5, 10 * next() - 5, 0, "", ed.doc.nextId++});
    PointGroup some;
    some.name = "ALGUNS";
    some.numberRanges = "1-5000";
    ed.doc.pointGroups.insert(ed.doc.pointGroups.begin(), some);
    // The dots one by one, or as the image of the window when the painter takes images.
    struct Marks : NullPainter {
        void fillRect(double x, double y, double, double, uint32_t c) override {
            marks.push_back(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(c));
        }
        bool image(const uint32_t* pixels, int width, int height, double, double, double, double) override {
            if (!images) return false;
            marks.push_back("image " + std::to_string(width) + "x" + std::to_string(height));
            size_t dots = 0;
            for (int i = 0; i < width * height; ++i) {
                dots += pixels[i] != 0;
                if (pixels[i]) marks.push_back(std::to_string(i) + " " + std::to_string(pixels[i]));
            }
            EXPECT_GT(dots, 0u);
            return true;
        }
        bool images = false;
        std::vector<std::string> marks;
    };
    bool images = false;
    auto frame = [&] {
        Marks m;
        m.images = images;
        ed.drawScene(m);
        return m.marks;
    };
    const DensePointMarks& kept = ed.pickIndex->densePoints;
    auto afresh = [&] { return afreshFrame(frame); };
    struct Step {
        const char* change;
        std::function<void(Editor&)> apply;
        bool shift;           // the marks are moved, not found again
        bool earlier = false; // those of an earlier view
    };
    const Step steps[] = {
        {"nothing", [](Editor&) {}, true},
        {"pan of whole pixels",
         [](Editor& e) {
             e.viewCenter += Vec2{3, -2} / e.viewScale;
         },
         true},
        {"pan up and left",
         [](Editor& e) {
             e.viewCenter += Vec2{-41, 17} / e.viewScale;
         },
         true},
        {"pan of part of a pixel", [](Editor& e) { e.viewCenter.x += 0.35 / e.viewScale; }, false},
        {"pan of more than the window", [](Editor& e) { e.viewCenter.x += 1100 / e.viewScale; }, false},
        {"pan back", [](Editor& e) { e.viewCenter.x -= 1100 / e.viewScale; }, true, true},
        {"zoom", [](Editor& e) { e.viewScale *= 0.8; }, false},
        {"zoom back", [](Editor& e) { e.viewScale /= 0.8; }, true, true},
        {"zoom again", [](Editor& e) { e.viewScale *= 0.8; }, true, true},
        {"point moved by a command",
         [](Editor& e) {
             e.selection = {e.doc.points[7].id};
             e.setPropertyValue("pt:x", "3.5");
         },
         false},
        {"pan after it",
         [](Editor& e) {
             e.viewCenter += Vec2{-6, 4} / e.viewScale;
         },
         true},
        {"undo", [](Editor& e) { e.undo(); }, false},
        {"redo", [](Editor& e) { e.redo(); }, false},
        {"group hidden",
         [](Editor& e) {
             e.doc.pointGroups[0].visible = false;
             e.markChanged();
         },
         false},
        {"pan with the group hidden",
         [](Editor& e) {
             e.viewCenter += Vec2{9, 1} / e.viewScale;
         },
         true},
        {"group shown, nothing told", [](Editor& e) { e.doc.pointGroups[0].visible = true; }, false},
        {"window size", [](Editor& e) { e.windowWidth -= 30; }, false},
    };
    for (const bool asImage : {false, true}) {
        SCOPED_TRACE(asImage ? "as an image" : "one by one");
        images = asImage;
        const std::vector<std::string> first = frame();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first.front().rfind("image ", 0) == 0, asImage);
        for (const Step& st : steps) {
            SCOPED_TRACE(st.change);
            st.apply(ed);
            const uint64_t shifts = kept.shifts, builds = kept.builds, dotShifts = kept.dotShifts;
            const uint64_t taken = kept.earlierTaken;
            const std::vector<std::string> now = frame();
            EXPECT_EQ(kept.shifts - shifts, st.shift ? 1u : 0u);
            if (st.earlier) {
                EXPECT_EQ(kept.earlierTaken - taken, 1u);
            }
            EXPECT_EQ(kept.builds - builds, st.shift ? 0u : 1u);
            // The image of the dots moves with the marks; squares one by one keep none.
            EXPECT_EQ(kept.dotShifts - dotShifts, st.shift && asImage ? 1u : 0u);
            EXPECT_EQ(now, afresh());
        }
        ed.windowWidth += 30;
    }
    // Found in bands of rows side by side, the marks and their order are those of one thread
    // searching the whole window.
    const std::vector<std::string> one = kztest::atWorkThreads(1, afresh);
    for (unsigned n : {3u, 16u}) EXPECT_EQ(kztest::atWorkThreads(n, afresh), one) << n << " threads";
}

// The main view keeps the image of its point markers when they are lines alone (crosses, no
// labels): after each kind of change (a pan of whole pixels each way, of part of a pixel, past the
// window, a zoom, a point moved by a command, undo, redo, a group hidden, a marker colour, the
// window's size) the frame equals one drawn with the image dropped, and whole-pixel pans move
// the image instead of drawing it all again.
TEST_F(Scene, MarkerImageFollowsPansAndEveryChangeAsDrawnAfresh) {
    ed.doc.labelHeight = 0.5; // 5-pixel labels: crosses, no labels
    ed.viewScale = 10;
    std::mt19937_64 random(20261229);
    std::uniform_real_distribution<double> along(-130, 130);
    for (int i = 0; i < 60000; ++i) {
        const double x = along(random), y = along(random);
        ed.doc.points.push_back({i + 1, x, y, 0, i % 3 ? "TN" : "CERCA", ed.doc.nextId++});
    }
    ed.doc.addPointStyle("Terreno", 1, 7, 2, true, true, false, "TN");
    ed.doc.addPointStyle("Cerca", 2, 9, 4, true, false, false, "CERCA*");
    PointGroup some;
    some.name = "ALGUNS";
    some.numberRanges = "1-5000";
    ed.doc.pointGroups.insert(ed.doc.pointGroups.begin(), some);
    ed.markChanged();
    struct Marks : NullPainter {
        void line(double x0, double y0, double x1, double y1) override {
            lines.push_back(std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) + " " +
                            std::to_string(y1));
        }
        bool image(const uint32_t* px, int width, int height, double, double, double, double) override {
            ++images;
            pixels.assign(px, px + size_t(width) * size_t(height));
            return true;
        }
        int images = 0;
        std::vector<uint32_t> pixels;
        std::vector<std::string> lines;
    };
    auto frame = [&] {
        Marks m;
        ed.drawScene(m);
        return m;
    };
    const PointMarkImage& kept = ed.pickIndex->pointMarks;
    auto afresh = [&] { return afreshFrame(frame); };
    struct Step {
        const char* change;
        std::function<void(Editor&)> apply;
        bool shift;           // the image is moved, not drawn all again
        bool earlier = false; // that of an earlier view
    };
    const Step steps[] = {
        {"nothing", [](Editor&) {}, true},
        {"pan right and down",
         [](Editor& e) {
             e.viewCenter += Vec2{-3, -2} / e.viewScale;
         },
         true},
        {"pan up and left",
         [](Editor& e) {
             e.viewCenter += Vec2{41, 17} / e.viewScale;
         },
         true},
        {"pan right only", [](Editor& e) { e.viewCenter.x -= 60 / e.viewScale; }, true},
        {"pan down only", [](Editor& e) { e.viewCenter.y += 25 / e.viewScale; }, true},
        {"pan of part of a pixel", [](Editor& e) { e.viewCenter.x += 0.35 / e.viewScale; }, false},
        {"pan of more than the window", [](Editor& e) { e.viewCenter.x += 1100 / e.viewScale; }, false},
        {"pan back", [](Editor& e) { e.viewCenter.x -= 1100 / e.viewScale; }, true, true},
        {"zoom", [](Editor& e) { e.viewScale *= 0.8; }, false},
        {"zoom back", [](Editor& e) { e.viewScale /= 0.8; }, true, true},
        {"zoom again", [](Editor& e) { e.viewScale *= 0.8; }, true, true},
        {"point moved by a command",
         [](Editor& e) {
             e.selection = {e.doc.points[7000].id};
             e.setPropertyValue("pt:x", "3.5");
         },
         false},
        {"pan after it",
         [](Editor& e) {
             e.viewCenter += Vec2{-6, 4} / e.viewScale;
         },
         true},
        {"undo", [](Editor& e) { e.undo(); }, false},
        {"redo", [](Editor& e) { e.redo(); }, false},
        {"group hidden",
         [](Editor& e) {
             e.doc.pointGroups[0].visible = false;
             e.markChanged();
         },
         false},
        {"pan with the group hidden",
         [](Editor& e) {
             e.viewCenter += Vec2{9, 1} / e.viewScale;
         },
         true},
        {"marker colour",
         [](Editor& e) {
             e.doc.pointStyles[0].markerColor = 5;
             e.markChanged();
         },
         false},
        {"window size", [](Editor& e) { e.windowWidth -= 30; }, false},
        {"pan in the smaller window",
         [](Editor& e) {
             e.viewCenter += Vec2{-14, -30} / e.viewScale;
         },
         true},
    };
    const Marks first = frame();
    ASSERT_EQ(first.images, 1);
    EXPECT_TRUE(first.lines.empty());
    EXPECT_TRUE(kept.valid);
    std::set<uint32_t> colours(first.pixels.begin(), first.pixels.end());
    EXPECT_GE(colours.size(), 3u) << "the background and both markers' colours";
    for (const Step& st : steps) {
        SCOPED_TRACE(st.change);
        st.apply(ed);
        const uint64_t shifts = kept.shifts, builds = kept.builds, taken = kept.earlierTaken;
        const Marks now = frame();
        EXPECT_EQ(kept.shifts - shifts, st.shift ? 1u : 0u);
        if (st.earlier) {
            EXPECT_EQ(kept.earlierTaken - taken, 1u);
        }
        EXPECT_EQ(kept.builds - builds, st.shift ? 0u : 1u);
        const Marks fresh = afresh();
        ASSERT_EQ(now.images, 1);
        ASSERT_EQ(fresh.images, 1);
        EXPECT_TRUE(now.pixels == fresh.pixels);
        EXPECT_TRUE(now.lines.empty());
    }
    // Labels big enough to show: no image is kept, and the frame is today's.
    ed.viewScale = 30;
    frame();
    EXPECT_FALSE(kept.valid);
    ed.viewCenter.x += 2 / ed.viewScale;
    const uint64_t shifts = kept.shifts;
    frame();
    EXPECT_EQ(kept.shifts, shifts);
    EXPECT_FALSE(kept.valid);
}

// The dots of a cloud not denser than the screen are kept as an image too: whole-pixel pans move
// it and draw only the strips they uncover and the edges, and every frame equals the one drawn
// afresh; a pan back to an earlier view takes that view's image.
TEST_F(Scene, DotsOfASparseCloudFollowPansAsDrawnAfresh) {
    ed.doc.labelHeight = 0.3; // 3-pixel labels at scale 10: dots
    ed.viewScale = 10;
    std::mt19937_64 random(31);
    std::uniform_real_distribution<double> x(-60, 60), y(-40, 40);
    for (int i = 0; i < 20000; ++i)
        ed.doc.points.push_back({i + 1, x(random), y(random), 0, i % 4 ? "TN" : "CERCA", ed.doc.nextId++});
    ed.doc.addPointStyle("Cerca", 2, 9, 4, true, false, false, "CERCA*");
    ed.markChanged();
    auto frame = [&] { return handed(); };
    const PointMarkImage& kept = ed.pickIndex->pointMarks;
    const Handed first = frame();
    ASSERT_EQ(first.images.size(), 1u) << "the dots as one image";
    EXPECT_EQ(first.rects, 0);
    ASSERT_FALSE(ed.pickIndex->densePoints.valid) << "not denser than the screen";
    EXPECT_TRUE(kept.valid);
    EXPECT_TRUE(kept.dots);
    for (const Vec2 d : {Vec2{4, -3}, Vec2{-90, 22}, Vec2{0, 55}, Vec2{86, -74}}) {
        SCOPED_TRACE(std::to_string(d.x) + " " + std::to_string(d.y));
        const uint64_t shifts = kept.shifts, builds = kept.builds;
        ed.viewCenter += Vec2{-d.x, d.y} / ed.viewScale;
        const Handed now = frame();
        EXPECT_EQ(kept.shifts, shifts + 1);
        EXPECT_EQ(kept.builds, builds);
        EXPECT_EQ(now.images, afreshFrame(frame).images);
    }
    EXPECT_GE(kept.earlierTaken, 1u) << "the last pan came back to the first view";
}

// A view whose points draw crosses and dots side by side keeps no image of the crosses alone: a
// pan whose strips hold none of the dots still draws them.
TEST_F(Scene, CrossesAmongDotsKeepNoImage) {
    ed.doc.labelHeight = 0.5; // 5-pixel labels at scale 10: crosses
    ed.viewScale = 10;
    std::mt19937_64 random(41);
    std::uniform_real_distribution<double> x(-50, 50), y(-30, 30), middle(-2, 2);
    for (int i = 0; i < 30000; ++i) ed.doc.points.push_back({i + 1, x(random), y(random), 0, "TN", ed.doc.nextId++});
    // A few points in the middle of the view with labels too small for a marker: dots.
    for (int i = 0; i < 40; ++i)
        ed.doc.points.push_back({40000 + i, middle(random), middle(random), 0, "PV", ed.doc.nextId++});
    ed.doc.addPointStyle("Poste", 2, 9, 4, true, false, false, "PV");
    ed.doc.pointStyles.back().textHeight = 0.2;
    ed.markChanged();
    auto frame = [&] { return handed(); };
    const Handed first = frame();
    ASSERT_EQ(first.images.size(), 1u) << "the crosses as one image; the few dots as squares";
    EXPECT_FALSE(ed.pickIndex->pointMarks.valid);
    ed.viewCenter.x -= 3 / ed.viewScale;
    EXPECT_EQ(frame().images, afreshFrame(frame).images);
}

// The group and style of each point come from a cache kept while the drawing tells of no change:
// after every kind of change of what they are made of (a description edited, its undo and redo,
// a point moved by a command, a style and a group changed) the frame equals one drawn with the
// cache dropped, and the edit shows.
TEST_F(Scene, PointStylesFollowEveryChangeAsDrawnAfresh) {
    ed.doc.labelHeight = 0.3; // dots, no labels
    ed.viewScale = 10;
    for (int i = 0; i < 400; ++i)
        ed.doc.points.push_back(
            {i + 1, (i % 20) * 0.5 - 5, (i / 20) * 0.5 - 5, 0, i % 3 ? "TN" : "CERCA", ed.doc.nextId++});
    ed.doc.addPointStyle("Cerca", 0, 7, 1, false, false, false, "CERCA*");
    PointGroup fence;
    fence.name = "CERCAS";
    fence.numberRanges = "1-40";
    fence.styleName = "Cerca";
    ed.doc.pointGroups.insert(ed.doc.pointGroups.begin(), fence);
    struct Marks : NullPainter {
        void fillRect(double x, double y, double w, double h, uint32_t c) override {
            marks.push_back(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
                            std::to_string(h) + " " + std::to_string(c));
        }
        std::vector<std::string> marks;
    };
    auto frame = [&] {
        Marks m;
        ed.drawScene(m);
        return m.marks;
    };
    auto afresh = [&] {
        dropPointCache();
        return frame();
    };
    struct Step {
        const char* change;
        std::function<void(Editor&)> apply;
        bool shows; // the frame differs from the one before
    };
    const Step steps[] = {
        {"nothing", [](Editor&) {}, false},
        {"description edited",
         [](Editor& e) {
             e.selection = {e.doc.points[100].id};
             e.setPropertyValue("pt:desc", "CERCA");
         },
         true},
        {"undo", [](Editor& e) { e.undo(); }, true},
        {"redo", [](Editor& e) { e.redo(); }, true},
        {"point moved by a command",
         [](Editor& e) {
             e.selection = {e.doc.points[100].id};
             e.setPropertyValue("pt:x", "4.2");
         },
         true},
        {"style colour",
         [](Editor& e) {
             e.doc.findPointStyle("Cerca")->markerColor = 3;
             e.markChanged();
         },
         true},
        {"group numbers",
         [](Editor& e) {
             e.doc.pointGroups[0].numberRanges = "1-80";
             e.markChanged();
         },
         true},
        {"point renumbered",
         [](Editor& e) {
             e.selection = {e.doc.points[300].id};
             e.setPropertyValue("pt:num", "5000");
         },
         false},
        {"undo of the renumbering", [](Editor& e) { e.undo(); }, false},
    };
    std::vector<std::string> last = frame();
    ASSERT_FALSE(last.empty());
    for (const Step& st : steps) {
        SCOPED_TRACE(st.change);
        st.apply(ed);
        const std::vector<std::string> now = frame();
        EXPECT_EQ(now != last, st.shows);
        EXPECT_EQ(now, afresh());
        EXPECT_EQ(frame(), now); // and the next frame from the cache again
        last = now;
    }
}

// A close view of a few of many points uses the cache a frame of many kept, while it holds: after
// each change, told or not, the close frame equals one drawn with the cache dropped.
TEST_F(Scene, AFewPointsInViewUseTheKeptCacheOnlyWhileItHolds) {
    ed.doc.labelHeight = 0.3; // dots, no labels
    for (int i = 0; i < 400; ++i)
        ed.doc.points.push_back(
            {i + 1, (i % 20) * 0.5 - 5, (i / 20) * 0.5 - 5, 0, i % 3 ? "TN" : "CERCA", ed.doc.nextId++});
    for (int i = 0; i < 13000; ++i) // far off: the close view holds under one point in 32
        ed.doc.points.push_back({1000 + i, 100 + (i % 130) * 6.0, (i / 130) * 6.0 - 300, 0, "TN", ed.doc.nextId++});
    ed.doc.addPointStyle("Cerca", 0, 7, 1, false, false, false, "CERCA*");
    struct Marks : NullPainter {
        void fillRect(double x, double y, double w, double h, uint32_t c) override {
            marks.push_back(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
                            std::to_string(h) + " " + std::to_string(c));
        }
        bool image(const uint32_t* px, int width, int height, double, double, double, double) override {
            for (int i = 0; i < width * height; ++i)
                if (px[i]) marks.push_back(std::to_string(i) + " " + std::to_string(px[i]));
            return true;
        }
        std::vector<std::string> marks;
    };
    auto frame = [&](double scale, Vec2 centre) {
        ed.viewScale = scale;
        ed.viewCenter = centre;
        Marks m;
        ed.drawScene(m);
        return m.marks;
    };
    auto close = [&] { return frame(10, {0, 0}); };
    auto afresh = [&] {
        dropPointCache();
        return close();
    };
    struct Step {
        const char* change;
        std::function<void(Editor&)> apply;
        bool told; // through the editor's change stamp
    };
    const Step steps[] = {
        {"nothing", [](Editor&) {}, true},
        {"description edited",
         [](Editor& e) {
             e.selection = {e.doc.points[100].id};
             e.setPropertyValue("pt:desc", "CERCA");
         },
         true},
        {"undo", [](Editor& e) { e.undo(); }, true},
        {"style colour",
         [](Editor& e) {
             e.doc.findPointStyle("Cerca")->markerColor = 3;
             e.markChanged();
         },
         true},
        {"style keys, nothing told", [](Editor& e) { e.doc.findPointStyle("Cerca")->descriptionKeys = "TN*"; }, false},
    };
    std::vector<std::string> last = afresh();
    for (const Step& st : steps) {
        SCOPED_TRACE(st.change);
        // A frame of them all makes the cache, before the change and after a told one; then the
        // close view.
        frame(0.5, {500, 0});
        st.apply(ed);
        if (st.told) frame(0.5, {500, 0});
        EXPECT_EQ(ed.doc.pointCacheCurrent(ed.doc.changeStamp), st.told);
        const std::vector<std::string> now = close();
        EXPECT_FALSE(now.empty());
        EXPECT_EQ(now, afresh());
        EXPECT_EQ(now != last, std::string(st.change) != "nothing") << "the change shows";
        last = now;
    }
}

// Labels are placed only where the points leave room to read them: where the points lie closer
// than a label is high (measured on the point index before any label is placed) no label is
// tried, the points draw their markers alone and the image of the markers is kept across pans;
// where they lie further apart the labels are placed as before. Every frame equals the one drawn
// afresh.
TEST_F(Scene, NoLabelWhereThePointsLieCloserThanALabelIsHigh) {
    // 10-pixel labels at scale 1: a cloud of 0.1 points a pixel over the whole view (3 pixels
    // apart), and beyond it 40 points 40 pixels apart.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> x(-540, 540), y(-330, 330);
    for (int i = 0; i < 71000; ++i) ed.doc.points.push_back({i + 1, x(random), y(random), 5, "", ed.doc.nextId++});
    for (int i = 0; i < 40; ++i)
        ed.doc.points.push_back({100000 + i, 2000 + (i % 8) * 40.0, (i / 8) * 40.0 - 80, 5, "", ed.doc.nextId++});
    ed.markChanged();
    auto frame = [&] { return handed(); };
    const PointMarkImage& kept = ed.pickIndex->pointMarks;
    const Handed dense = frame();
    EXPECT_EQ(dense.texts, 0) << "no label in the cloud";
    EXPECT_TRUE(ed.pickIndex->pointLabelBoxes.empty());
    ASSERT_EQ(dense.images.size(), 1u) << "the markers as one image";
    EXPECT_TRUE(kept.valid) << "the markers alone: their image is kept";
    for (const Vec2 d : {Vec2{30, -12}, Vec2{-7, 41}}) {
        const uint64_t shifts = kept.shifts;
        ed.viewCenter += Vec2{-d.x, d.y} / ed.viewScale;
        const Handed moved = frame();
        EXPECT_EQ(kept.shifts, shifts + 1) << "a pan moves the image";
        EXPECT_EQ(moved.images, afreshFrame(frame).images);
        EXPECT_EQ(moved.texts, 0);
    }
    // Over the sparse points: each has room, and their labels are placed.
    ed.viewCenter = {2140, -20};
    const Handed sparse = frame();
    EXPECT_EQ(ed.pickIndex->pointLabelBoxes.size(), 40u);
    EXPECT_GE(sparse.texts, 40);
    // Without declutter every label is drawn wherever it falls, in the cloud too.
    ed.declutter = false;
    ed.viewCenter = {0, 0};
    frame();
    EXPECT_GT(ed.pickIndex->pointLabelBoxes.size(), 50000u);
}

TEST_F(Scene, DeclutterKeepsLabelsApart) {
    for (int i = 0; i < 100; ++i)
        ed.doc.points.push_back({100 + i, (i % 10) * 20.0 - 100, (i / 10) * 20.0 - 100, 5, "", 0});
    std::vector<std::string> calls = scene();
    std::vector<Box> boxes;
    int numberOnly = 0;
    for (const auto& kv : ed.pickIndex->pointLabelBoxes) {
        boxes.push_back(kv.second);
        numberOnly += kv.second.ymax - kv.second.ymin < 12;
    }
    EXPECT_GT(numberOnly, 0);
    EXPECT_LT(boxes.size(), 100u); // some points keep only their marker
    EXPECT_GT(boxes.size(), 10u);
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(boxesOverlap(boxes[i], boxes[j])) << i << " " << j;

    ed.declutter = false;
    scene();
    EXPECT_EQ(ed.pickIndex->pointLabelBoxes.size(), 100u); // without declutter every label is drawn
}

TEST_F(Scene, HighlightsAndTransformedSelection) {
    ed.doc.points.push_back({1, 0, 0, 0, "", 0});
    ed.doc.assignIds();
    RecPainter r(measure);
    ed.drawObjectHighlight(r, ed.doc.points[0].id, 0xAAFFA050u);
    EXPECT_EQ(describe(r), (std::vector<std::string>{"pen AAFFA050 2.5", "closed 523,393 537,393 537,407 523,407"}));

    for (int i = 0; i < 5000; ++i) ed.doc.points.push_back({i + 2, double(i % 50), double(i / 50), 0, "", 0});
    ed.doc.assignIds();
    for (const CogoPoint& p : ed.doc.points) ed.selection.insert(p.id);
    RecPainter moved(measure);
    ed.drawTransformedSelection(moved, [](Entity& e) { e.move({10, 0}); });
    size_t proxies = 0;
    for (const RecPainter::Op& op : moved.ops())
        proxies += op.kind == RecPainter::kSetPen && op.color == 0xFFFFC896u && op.a == 1.0;
    EXPECT_EQ(proxies, 3001u);
    // The first proxy is the first point moved 10 units east.
    EXPECT_EQ(describe(moved)[2], "line 537,397 543,403");

    RecPainter sel(measure);
    ed.selection = {ed.doc.points[1].id};
    ed.drawSelectedObjects(sel);
    EXPECT_EQ(describe(sel)[0], "pen AAFFA050 2.5");
}

// A selected alignment's wide highlight never joins its sides at a vertex sharp enough for the
// mitre to reach past kJoinReach pen widths: a hairpin at a point without a curve is broken.
TEST_F(Scene, AnAlignmentsHighlightEndsAtAHairpin) {
    Alignment a;
    a.name = "EIXO-1";
    a.pis = {{0, 0}, {150, 0}, {0, 6}};
    a.rebuildElements();
    ed.doc.alignments.push_back(a);
    ed.doc.assignIds();
    ed.selection = {ed.doc.alignments[0].id};
    RecPainter r(measure);
    ed.drawSelectedObjects(r);
    size_t strokes = 0;
    for (const RecPainter::Op& op : r.ops()) {
        if (op.kind != RecPainter::kPolyline) continue;
        ++strokes;
        for (size_t i = 1; i + 1 < op.points.size(); ++i)
            EXPECT_FALSE(sharpJoin(op.points[i - 1], op.points[i], op.points[i + 1])) << i;
    }
    EXPECT_EQ(strokes, 2u); // out to the hairpin and back
}

namespace {

// Keeps the last image the scene hands over, and counts the lines.
class MarkerImagePainter : public RecPainter {
public:
    using RecPainter::RecPainter;
    bool image(const uint32_t* pixels, int width, int height, double x, double y, double w, double h) override {
        ++images;
        last.assign(pixels, pixels + size_t(width) * size_t(height));
        imageWidth = width;
        return RecPainter::image(pixels, width, height, x, y, w, h);
    }
    void line(double x1, double y1, double x2, double y2) override {
        ++lines;
        RecPainter::line(x1, y1, x2, y2);
    }
    int images = 0, lines = 0, imageWidth = 0;
    std::vector<uint32_t> last;
};

} // namespace

// The crosses of a few points are drawn as each marker alone draws them, in the same order; those
// of many points in the main view become one image of the window, with the pixels of each line.
TEST_F(Scene, CrossesOfManyPointsBecomeOneImageAFewAreDrawnAsEachAlone) {
    ed.declutter = false;
    PointStyle plus = *ed.doc.findPointStyle(ed.doc.currentPointStyle);
    plus.name = "MAIS";
    plus.marker = 2;
    plus.markerColor = 5;
    ed.doc.pointStyles.push_back(plus);
    PointGroup g;
    g.name = "G";
    g.numberRanges = "11-20";
    g.styleName = "MAIS";
    ed.doc.pointGroups.push_back(g);
    for (int i = 0; i < 40; ++i)
        ed.doc.points.push_back({i + 1, double(i % 8) * 9 - 36, double(i / 8) * 9 - 18, 0, "", 0});
    auto markerColor = [&](const PointStyle& st) {
        return st.markerColor != 0 ? aciColor(st.markerColor) : 0xFF00DCFFu;
    };
    auto withoutPens = [](const std::vector<std::string>& calls) {
        std::vector<std::string> out;
        for (const std::string& d : calls)
            if (d.rfind("pen", 0) != 0 && d.rfind("text", 0) != 0) out.push_back(d);
        return out;
    };

    for (double labelHeight : {5.0, 10.0}) { // markers alone; markers with their labels
        SCOPED_TRACE(labelHeight);
        ed.doc.labelHeight = labelHeight;
        MarkerImagePainter r(measure);
        ed.drawScene(r);
        std::vector<std::string> expected;
        for (const CogoPoint& pt : ed.doc.points) {
            const PointStyle& st = ed.doc.pointStyleOf(pt);
            RecPainter one(measure);
            const Vec2 q = ed.worldToScreen({pt.easting, pt.northing});
            drawPointSymbol(one, st.marker, q.x, q.y, ed.pointMarkerPx(st), markerColor(st));
            for (const std::string& d : describe(one)) expected.push_back(d);
        }
        EXPECT_EQ(withoutPens(describe(r)), withoutPens(expected));
        EXPECT_EQ(r.images, 0);
    }

    // Many: a 100 x 50 grid of points 2 m apart fills the window with crosses.
    ed.doc.points.clear();
    ed.doc.labelHeight = 5;
    for (int i = 0; i < 5000; ++i)
        ed.doc.points.push_back({i + 1, double(i % 100) * 2 - 100, double(i / 100) * 2 - 50, 0, "", 0});
    MarkerImagePainter r(measure);
    ed.drawScene(r);
    ASSERT_EQ(r.images, 1);
    EXPECT_EQ(r.lines, 0);
    bool blue = false;
    const auto argb = [](uint32_t c) { return (c & 0xFF00FF00u) | (c & 0xFFu) << 16 | (c >> 16 & 0xFFu); };
    std::set<size_t> ours;
    for (const CogoPoint& pt : ed.doc.points) {
        const PointStyle& st = ed.doc.pointStyleOf(pt);
        const Vec2 q = ed.worldToScreen({pt.easting, pt.northing});
        const double h = ed.pointMarkerPx(st) / 2;
        const size_t centre = size_t(std::floor(q.x)) + size_t(std::floor(q.y)) * size_t(r.imageWidth);
        ASSERT_LT(centre, r.last.size());
        EXPECT_NE(r.last[centre], 0u) << pt.number; // neighbours' lines may cross it
        if (pt.number == 5000) {
            EXPECT_EQ(r.last[centre], argb(markerColor(st))); // drawn last
        }
        for (int y = int(std::floor(q.y - h)); y <= int(std::floor(q.y + h)); ++y)
            for (int x = int(std::floor(q.x - h)); x <= int(std::floor(q.x + h)); ++x)
                ours.insert(size_t(x) + size_t(y) * size_t(r.imageWidth));
    }
    for (size_t k = 0; k < r.last.size(); ++k) blue = blue || r.last[k] == argb(aciColor(5));
    EXPECT_TRUE(blue) << "the second style's crosses";
    for (size_t k = 0; k < r.last.size(); ++k)
        if (r.last[k] != 0) {
            EXPECT_EQ(ours.count(k), 1u) << "pixel " << k << " lies off every marker";
        }

    // Painted side by side in bands of rows, the image is that of one thread drawing the lines in
    // order, each line its steps: the same for any number of threads, neighbours' lines crossing.
    std::vector<uint32_t> expected(r.last.size(), 0);
    for (const CogoPoint& pt : ed.doc.points) {
        const PointStyle& st = ed.doc.pointStyleOf(pt);
        const Vec2 q = ed.worldToScreen({pt.easting, pt.northing});
        std::vector<Vec2> ends;
        ASSERT_TRUE(pointSymbolLines(st.marker, q.x, q.y, ed.pointMarkerPx(st), ends));
        for (size_t k = 0; k + 1 < ends.size(); k += 2) {
            const Vec2 a = ends[k], b = ends[k + 1];
            const double dx = b.x - a.x, dy = b.y - a.y;
            const int steps = int(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
            for (int t = 0; t <= steps; ++t) {
                const double f = steps > 0 ? double(t) / steps : 0.0;
                const double x = std::floor(a.x + f * dx), y = std::floor(a.y + f * dy);
                const double h = double(r.last.size() / size_t(r.imageWidth));
                if (x < 0 || y < 0 || x >= r.imageWidth || y >= h) continue;
                expected[size_t(x) + size_t(y) * size_t(r.imageWidth)] = argb(markerColor(st));
            }
        }
    }
    EXPECT_TRUE(r.last == expected);
    for (unsigned n : {1u, 3u, 16u}) {
        MarkerImagePainter again(measure);
        // The marks made again at each count: the image kept of the last frame would serve instead.
        kztest::atWorkThreads(n, [&] {
            ed.markChanged();
            ed.drawScene(again);
        });
        EXPECT_TRUE(again.last == expected) << n << " threads";
    }

    // A sheet view, printed too, keeps the lines.
    ed.viewAnchored = true;
    ed.viewAnchor = {530, 400};
    ed.anchoredViewBox = {-100, -50, 100, 50};
    MarkerImagePainter sheet(measure);
    ed.drawScene(sheet);
    EXPECT_EQ(sheet.images, 0);
    EXPECT_GT(sheet.lines, 0);
}

// Points of two colours denser than the screen, over more than the window and beyond it, as a
// survey gives them (hundreds of kilometres from the origin): their marks are dots, whose image
// the main view keeps and moves with the marks on a pan of whole pixels, painting again only what
// the marks found again and the window's edges reach. After each pan, and after each change that
// finds the marks again, the marks equal those found afresh and the image the one a frame drawn
// afresh hands over, pixel for pixel: with index cells smaller than a pixel and larger.
TEST_F(Scene, DotsOfADenseCloudFollowPansAsDrawnAfresh) {
    ed.windowWidth = 300;
    ed.windowHeight = 300;
    ed.doc.labelHeight = 2; // dots
    ed.viewCenter = {312500.25, 7412500.75};
    // Places that fall on no pixel's edge: a whole-pixel pan moves every point by its pixels (see
    // PointMarkImage).
    std::mt19937_64 random(1299827);
    std::uniform_real_distribution<double> across(-250, 250), along(-260, 260);
    for (int i = 0; i < 340000; ++i) {
        // A band of empty ground across the middle: the dots at its sides have no neighbours.
        double x = 312500 + across(random), y = 7412500 + along(random);
        if (std::fabs(y - 7412503) < 4) y += 9;
        ed.doc.points.push_back({i + 1, x, y, 0, i % 3 ? "TN" : "CERCA", ed.doc.nextId++});
    }
    ed.doc.addPointStyle("Cerca", 1, 7, 4, true, false, false, "CERCA*");
    ed.markChanged();
    struct Images : NullPainter {
        bool image(const uint32_t* px, int width, int height, double, double, double, double) override {
            ++images;
            pixels.assign(px, px + size_t(width) * size_t(height));
            return true;
        }
        int images = 0;
        std::vector<uint32_t> pixels;
    };
    auto frame = [&] {
        Images m;
        ed.drawScene(m);
        return m;
    };
    const DensePointMarks& kept = ed.pickIndex->densePoints;
    auto afresh = [&] { return afreshFrame(frame); };
    // Out and back: the view stays over the cloud.
    const Vec2 pans[] = {{1, 0}, {0, -1}, {7, -5}, {-40, 13}, {-3, -29}, {90, 60}, {-2, 1}, {0, 0}, {-53, -39}};
    for (const double scale : {0.75, 1.0}) {
        SCOPED_TRACE(scale);
        ed.viewScale = scale;
        const Images first = frame();
        ASSERT_EQ(first.images, 1);
        ASSERT_TRUE(kept.valid) << "denser than the screen";
        ASSERT_TRUE(kept.dotsValid);
        ASSERT_EQ(ed.pickIndex->pointGrid.cell * scale <= 1, scale < 1);
        std::set<uint32_t> colours(first.pixels.begin(), first.pixels.end());
        EXPECT_EQ(colours.size(), 3u) << "nothing and the two styles' dots";
        uint64_t moved = 0;
        for (int round = 0; round < 2; ++round)
            for (const Vec2 d : pans) {
                SCOPED_TRACE(std::to_string(d.x) + " " + std::to_string(d.y));
                ed.viewCenter += Vec2{-d.x, d.y} / ed.viewScale;
                const uint64_t dotShifts = kept.dotShifts;
                const Images now = frame();
                moved += kept.dotShifts - dotShifts;
                const std::vector<int32_t> owners = kept.owner;
                const Images fresh = afresh();
                size_t differ = 0;
                ASSERT_EQ(owners.size(), freshOwners.size());
                for (size_t k = 0; k < owners.size(); ++k) differ += owners[k] != freshOwners[k];
                EXPECT_EQ(differ, 0u) << "marks";
                ASSERT_EQ(now.images, 1);
                ASSERT_EQ(fresh.images, 1);
                ASSERT_EQ(now.pixels.size(), fresh.pixels.size());
                differ = 0;
                for (size_t k = 0; k < now.pixels.size(); ++k) differ += now.pixels[k] != fresh.pixels[k];
                EXPECT_EQ(differ, 0u) << "pixels";
            }
        EXPECT_EQ(moved, 2 * std::size(pans)) << "every pan moved the image";
    }
    // A style of crosses among them: no image of dots is kept.
    ed.doc.addPointStyle("Marco", 2, 9, 40, true, false, false, "TN");
    ed.doc.pointStyles.back().sizeUnit = 1; // millimetres: a marker at any scale
    ed.markChanged();
    frame();
    EXPECT_FALSE(kept.dotsValid);
    // A rotated view finds its marks again on every pan.
    ed.doc.pointStyles.pop_back();
    ed.planRotation = 0.2;
    ed.markChanged();
    frame();
    const uint64_t builds = kept.builds;
    ed.viewCenter.x += 3 / ed.viewScale;
    frame();
    EXPECT_EQ(kept.builds, builds + 1);
}
