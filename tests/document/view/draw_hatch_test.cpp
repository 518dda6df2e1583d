#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/hatch/pattern_library.h"
#include "core/document/view/hatch_draw_cache.h"
#include "core/paint/recording_painter.h"
#include "core/paint/stroke_figures.h"
#include "document/draw_test_support.h"

using namespace kz;
using kz::test::describe;

namespace {

std::vector<Vec2> square(double x0, double y0, double side) {
    return {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
}

class DrawHatch : public ::testing::Test {
protected:
    DrawHatch() { test::plainLayout(ed); }

    Entity hatch(const std::string& pattern, double scale = 1) const {
        Entity h = makeEntity(EntHatch, "0");
        h.text = pattern;
        h.height = scale;
        h.loops = {square(0.5, 0.5, 10)};
        return h;
    }

    RecPainter draw(const Entity& h, double width = 1.0, uint32_t color = 0xFF0000FFu) {
        RecPainter r(measure);
        ed.drawHatch(r, h, color, width);
        return r;
    }

    Editor ed;
    test::MeasurePainter measure;
};

struct AlphaCase {
    double transparency;
    uint32_t alpha;
};

class HatchAlpha : public DrawHatch, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(HatchAlpha, FillAlphaFromTransparency) {
    Entity h = hatch("solid");
    h.radius = GetParam().transparency;
    const RecPainter r = draw(h, 1.0, 0x7F112233u);
    ASSERT_EQ(r.ops().size(), 1u);
    EXPECT_EQ(r.ops()[0].kind, RecPainter::kFillPolygon);
    EXPECT_EQ(r.ops()[0].color, (GetParam().alpha << 24) | 0x112233u);
}

INSTANTIATE_TEST_SUITE_P(Cases, HatchAlpha,
                         ::testing::Values(AlphaCase{0, 255}, AlphaCase{65, 89}, AlphaCase{100, 25}, AlphaCase{150, 25},
                                           AlphaCase{-10, 255}));

TEST_F(DrawHatch, AnEmptyNameIsSolidAndHolesUseTheEvenOddFill) {
    Entity h = hatch("");
    h.loops.push_back(square(3, 3, 2));
    const RecPainter r = draw(h);
    // Two loops: the base painter's pieces with smoothing off, then on again.
    ASSERT_GE(r.ops().size(), 3u);
    EXPECT_EQ(r.ops().front().kind, RecPainter::kSetAntialias);
    EXPECT_FALSE(r.ops().front().flag);
    EXPECT_EQ(test::countKind(r, RecPainter::kFillPolygon), 4u);
    EXPECT_TRUE(r.ops().back().flag);
}

TEST_F(DrawHatch, AWidePenDrawsOnlyTheOutlines) {
    Entity h = hatch("SOLID");
    h.loops.push_back(square(3, 3, 2));
    EXPECT_EQ(describe(draw(h, 3.0)), (std::vector<std::string>{"pen FF0000FF 3", "closed 530.5,399.5 540.5,399.5 540.5,389.5 530.5,389.5",
                                                                 "closed 533,397 535,397 535,395 533,395"}));
}

// The highlight's wide pen strokes the outline of what the loops fill, never a join whose mitre
// would reach past kJoinReach pen widths: cut and fill drawn one loop per step (steps a third of a
// pixel wide, sharing their sides) is stroked round its outline; a step there and back is nothing;
// a sliver opens at its sharp corner.
TEST_F(DrawHatch, AWidePenStrokesTheOutlineWithoutSharpJoins) {
    std::vector<std::vector<Vec2>> steps;
    // Terrain rising steeply under a level grade; neighbours share the very points of a side.
    const auto at = [](int i) { return Vec2{0.33 * i, 0.8 * i}; };
    for (int i = 0; i < 30; ++i) steps.push_back({at(i), at(i + 1), {at(i + 1).x, 40}, {at(i).x, 40}});
    struct Case {
        const char* what;
        std::vector<std::vector<Vec2>> loops;
        size_t strokes; // polylines drawn
        size_t points;  // in all
    };
    const Case cases[] = {
        {"steps side by side", steps, 1, 62}, // the terrain and the grade, 31 points each
        {"a step there and back", {{{0, 0}, {20, 1}, {0, 0}}}, 0, 0},
        {"a sliver", {{{0, 0}, {40, 0}, {40, 1}}}, 1, 4},
        {"a square and its hole", {square(0.5, 0.5, 10), square(3, 3, 2)}, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Entity h = hatch("SOLID");
        h.loops = c.loops;
        const RecPainter r = draw(h, 4.0);
        size_t strokes = 0, points = 0;
        for (const RecPainter::Op& op : r.ops()) {
            if (op.kind != RecPainter::kPolyline) continue;
            ++strokes;
            points += op.points.size();
            const std::vector<Vec2>& p = op.points;
            const size_t n = p.size();
            for (size_t i = 0; i < n; ++i) {
                if (!op.flag && (i == 0 || i + 1 == n)) continue;
                EXPECT_FALSE(sharpJoin(p[(i + n - 1) % n], p[i], p[(i + 1) % n])) << i;
            }
        }
        EXPECT_EQ(strokes, c.strokes);
        EXPECT_EQ(points, c.points);
    }
}

TEST_F(DrawHatch, ATurnedViewPlacesLoopsAsWorldToScreenDoes) {
    ed.planRotation = 0.7;
    ed.viewScale = 3;
    const Entity h = hatch("SOLID");
    const RecPainter r = draw(h, 3.0);
    ASSERT_EQ(r.ops().size(), 2u);
    ASSERT_EQ(r.ops()[1].points.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r.ops()[1].points[i].x, ed.worldToScreen(h.loops[0][i]).x);
        EXPECT_EQ(r.ops()[1].points[i].y, ed.worldToScreen(h.loops[0][i]).y);
    }
}

TEST_F(DrawHatch, ATooDensePatternIsAFaintFill) {
    // ANSI31 0.125 apart at one pixel per unit: below 2.5 pixels.
    const RecPainter r = draw(hatch("ANSI31"));
    ASSERT_EQ(r.ops().size(), 1u);
    EXPECT_EQ(r.ops()[0].kind, RecPainter::kFillPolygon);
    EXPECT_EQ(r.ops()[0].color, 0x590000FFu); // 255 x 0.35 = 89
}

TEST_F(DrawHatch, PatternLinesAndDots) {
    ed.viewScale = 10;
    // LINE at scale 8: ten lines a unit (10 pixels) apart.
    RecPainter r = draw(hatch("LINE", 8), 2.0);
    EXPECT_EQ(describe(r.ops()[0]), "pen FF0000FF 1.8");
    EXPECT_EQ(test::countKind(r, RecPainter::kLine), 10u);
    // DOTS at scale 16: every dot a 1.5-pixel square in the fill colour.
    Entity dots = hatch("DOTS", 16);
    dots.radius = 50;
    const RecPainter d = draw(dots);
    EXPECT_EQ(test::countKind(d, RecPainter::kLine), 0u);
    ASSERT_GT(test::countKind(d, RecPainter::kFillRect), 50u);
    for (const RecPainter::Op& op : d.ops())
        if (op.kind == RecPainter::kFillRect) {
            EXPECT_EQ(op.c, 1.5);
            EXPECT_EQ(op.color, 0x7F0000FFu);
        }
}

TEST_F(DrawHatch, AMultiPolygonShowsItsOutlineOnTop) {
    Entity h = hatch("SOLID");
    h.style = 1;
    h.radius = 50;
    const std::vector<std::string> d = describe(draw(h, 1.0, 0xFF00FF00u));
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].substr(0, 5), "fill ");
    EXPECT_EQ(d[1], "pen FF00FF00 1"); // its own alpha, not the fill's
    EXPECT_EQ(d[2].substr(0, 7), "closed ");
}

TEST_F(DrawHatch, ZoomedInOnALargeHatchThePatternIsThereAndCached) {
    Entity big = hatch("LINE", 8);
    big.loops = {square(0, 0, 100000)};
    ed.viewScale = 20;
    ed.viewCenter = {50000, 99990}; // near the top
    EXPECT_GT(test::countKind(draw(big), RecPainter::kLine), 20u);
    const HatchDrawCache& cache = *ed.hatchDraw;
    ASSERT_EQ(cache.entries.size(), 1u);
    const HatchSeg* first = cache.entries.begin()->second.segments.data();
    // The next frame with nothing changed takes the same lines.
    ++ed.frameState.counter;
    draw(big);
    ASSERT_EQ(cache.entries.size(), 1u);
    EXPECT_EQ(cache.entries.begin()->second.segments.data(), first);
    // Another pattern definition is another entry; the old one goes once no frame draws it.
    big.text = "ANSI37";
    big.height = 16;
    ++ed.frameState.counter;
    draw(big);
    EXPECT_EQ(cache.entries.size(), 2u);
    ed.frameState.counter += 2;
    draw(big);
    EXPECT_EQ(cache.entries.size(), 1u);
}

TEST_F(DrawHatch, TheDrawingsOwnPatternAndItsRevision) {
    ed.viewScale = 10;
    setDrawingPattern(ed.doc, HatchPattern{"MEU", "", {{90, 0, 0, 0, 1, {}}}});
    Entity h = hatch("MEU");
    EXPECT_EQ(test::countKind(draw(h), RecPainter::kLine), 10u);
    setDrawingPattern(ed.doc, HatchPattern{"MEU", "", {{90, 0, 0, 0, 2, {}}}});
    EXPECT_EQ(test::countKind(draw(h), RecPainter::kLine), 5u);
}

TEST_F(DrawHatch, AFrameThatRunsOutOfWorkSaysSoOnce) {
    ed.viewScale = 40;
    HatchPattern fine{"FINO", "", {}};
    for (int i = 0; i < 256; ++i) fine.lines.push_back({double(i), 0, 0, 0, 0.07, {-1e-4}}); // all gaps: work, no output
    setDrawingPattern(ed.doc, fine);
    Entity h = hatch("FINO");
    const size_t before = ed.history.size();
    for (int frame = 0; frame < 3; ++frame) {
        ++ed.frameState.counter;
        reportHatchWork(ed);
        const RecPainter r = draw(h);
        // Where the work ran out the area still shows.
        EXPECT_GE(test::countKind(r, RecPainter::kFillPolygon), 1u);
    }
    ++ed.frameState.counter;
    reportHatchWork(ed);
    EXPECT_EQ(ed.history.size(), before + 1);
    EXPECT_EQ(ed.history.back().rfind("; Hachuras demais", 0), 0u);
}

} // namespace
