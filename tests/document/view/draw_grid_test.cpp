#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/paint/recording_painter.h"
#include "document/draw_test_support.h"

using namespace kz;
using kz::test::describe;

namespace {

class Grid : public ::testing::Test {
protected:
    Grid() {
        test::plainLayout(ed);
        ed.grid = true;
        ed.gridUnit = 1;
        ed.gridMajor = 5;
        ed.gridStyle = 1;
        ed.gridAdaptive = true;
    }

    RecPainter draw() {
        RecPainter r(measure);
        ed.drawGrid(r);
        return r;
    }

    // Lines of each colour.
    std::vector<std::pair<uint32_t, int>> tally(const RecPainter& r) {
        std::vector<std::pair<uint32_t, int>> out;
        uint32_t pen = 0;
        for (const RecPainter::Op& op : r.ops()) {
            if (op.kind == RecPainter::kSetPen) pen = op.color;
            if (op.kind != RecPainter::kLine) continue;
            if (out.empty() || out.back().first != pen) out.push_back({pen, 0});
            ++out.back().second;
        }
        return out;
    }

    Editor ed;
    test::MeasurePainter measure;
};

} // namespace

TEST_F(Grid, AdaptiveSpacingMinorThenMajor) {
    // 1 and 5 pixels are both below 9: the spacing is 25 units, major every 125.
    RecPainter r = draw();
    // Minor: 41 - 9 vertical and 25 - 5 horizontal lines; alpha trunc(16 / 22 x 52 + 28) = 65.
    EXPECT_EQ(tally(r), (std::vector<std::pair<uint32_t, int>>{{0x418C7A6Eu, 52}, {0x78A59182u, 14}}));
    std::vector<std::string> calls = describe(r);
    EXPECT_EQ(calls[0], "pen 418C7A6E 1");
    EXPECT_EQ(calls[1], "line 55.5,100 55.5,700"); // x = -475 snapped to the pixel centre

    ed.gridAdaptive = false; // 1 pixel < 4: nothing
    EXPECT_TRUE(draw().ops().empty());
    ed.grid = false;
    ed.gridAdaptive = true;
    EXPECT_TRUE(draw().ops().empty());
}

TEST_F(Grid, MajorStepAndFade) {
    ed.gridMajor = 0; // behaves as 2
    ed.gridUnit = 9;  // 9 pixels: the minor lines start faint
    RecPainter r = draw();
    ASSERT_FALSE(r.ops().empty());
    EXPECT_EQ(r.ops()[0].color >> 24, 28u);
    ed.gridUnit = 31;
    ed.gridAdaptive = false; // full strength from 31 pixels
    EXPECT_EQ(draw().ops()[0].color >> 24, 80u);
    ed.bg = 0;
    ed.gridUnit = 5;
    ed.gridMajor = 5;
    ed.gridAdaptive = false;
    ed.viewScale = 2; // -25 lies on a major line of step 25
    bool sawMajorAtMinus25 = false;
    RecPainter m = draw();
    uint32_t pen = 0;
    for (const RecPainter::Op& op : m.ops()) {
        if (op.kind == RecPainter::kSetPen) pen = op.color;
        if (op.kind == RecPainter::kLine && op.a == op.c && op.a == std::round(530 - 50.0) + 0.5)
            sawMajorAtMinus25 = pen == 0x78A59182u;
    }
    EXPECT_TRUE(sawMajorAtMinus25);
}

TEST_F(Grid, RotatedPlanDrawsUnsnappedLinesAndDotsFallBackToMajor) {
    ed.planRotation = 0.3;
    RecPainter r = draw();
    ASSERT_FALSE(r.ops().empty());
    const RecPainter::Op& first = r.ops()[1];
    EXPECT_NE(first.a, first.c); // turned with the plan

    ed.planRotation = 0;
    ed.gridStyle = 0;
    ed.gridUnit = 10;
    ed.gridAdaptive = false;
    ed.viewScale = 0.5; // 200 x 120 positions, more than 12000: major positions only
    RecPainter dots = draw();
    for (const RecPainter::Op& op : dots.ops()) {
        ASSERT_EQ(op.kind, RecPainter::kFillRect);
        ASSERT_EQ(op.c, 2.0);
    }
    EXPECT_EQ(describe(dots.ops()[0]), "rect 29,699 2x2 C8A59182");
}
