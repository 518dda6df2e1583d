/*
 * Drives the ZOOM command by typed words, factors, corners and clicks, and checks the resulting
 * viewScale and viewCenter. Every test starts from SetUp, which fixes the scale at 4 over a single
 * diagonal segment, so the expected numbers follow from those values. Answers that are refused or
 * cancelled must leave the view unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/commands/draw_fixture.h"

namespace kztest {
namespace {

using kz::Vec2;

class Zoom : public DrawSession {
protected:
    void SetUp() override {
        DrawSession::SetUp();
        ed->osnap = false;
        ed->polar = false;
        ed->viewScale = 4;
        // The extents are 200 by 100 with their middle at (100, 50), the centre the extents test
        // expects.
        addSegment({0, 0}, {200, 100});
    }
};

TEST_F(Zoom, FactorsMultiplyTheScale) {
    struct Row {
        const char* typed;
        double scale; // after the answer
        bool running; // the prompt still waits
    };
    const Row rows[] = {
        {"2", 8, false},   {"0.5", 2, false}, {"0,5", 2, false}, // the decimal comma: a factor, not the point (0, 5)
        {"1,5", 6, false}, {"0", 4, true},    {"-1", 4, true},   {"2x", 4, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        // A factor multiplies the current scale, so each row starts from 4 again: 1,5 gives 6 and
        // 0,5 gives 2.
        ed->viewScale = 4;
        line("Z");
        EXPECT_EQ(prompt(), "ZOOM [Extensao/Janela] ou fator");
        line(r.typed);
        EXPECT_DOUBLE_EQ(ed->viewScale, r.scale);
        EXPECT_EQ(ed->activeCommand != nullptr, r.running);
        // A refused answer keeps the command waiting, and without Esc the next Z would be typed
        // into that prompt.
        if (ed->activeCommand) key(kz::Key::Esc);
    }
    EXPECT_FALSE(printed("Valor invalido.")) << "a refused factor prints nothing";
}

TEST_F(Zoom, ExtentsByAnyWordStartingWithEOrT) {
    for (const char* word : {"E", "extensao", "T", "Tudo"}) {
        SCOPED_TRACE(word);
        ed->viewScale = 4;
        ed->viewCenter = {-500, -500};
        line("ZOOM");
        line(word);
        EXPECT_FALSE(ed->activeCommand);
        EXPECT_DOUBLE_EQ(ed->viewCenter.x, 100);
        EXPECT_DOUBLE_EQ(ed->viewCenter.y, 50);
        EXPECT_NE(ed->viewScale, 4);
    }
}

TEST_F(Zoom, WindowFromTwoCorners) {
    kz::Box area = ed->drawingArea();
    // The window from (10, 10) to (50, 30) is 40 by 20 units; the smaller of the two ratios wins,
    // and the factor 0.92 leaves a margin around it.
    double fit = 0.92 * std::min((area.xmax - area.xmin) / 40, (area.ymax - area.ymin) / 20);

    // A click at the first prompt starts the window; the preview frames it on the screen.
    line("ZOOM");
    click({10, 10});
    EXPECT_EQ(prompt(), "Canto oposto");
    kz::RecPainter rec(measure);
    ed->activeCommand->preview(*ed, rec, {50, 30});
    ASSERT_EQ(rec.ops().size(), 2u);
    EXPECT_TRUE(rec.ops()[0].flag) << "dashed";
    EXPECT_EQ(rec.ops()[0].color, 0xFFC8C8C8u);
    EXPECT_EQ(rec.ops()[1].points.size(), 4u);
    click({50, 30});
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_NEAR(ed->viewCenter.x, 30, 1e-9);
    EXPECT_NEAR(ed->viewCenter.y, 20, 1e-9);
    EXPECT_NEAR(ed->viewScale, fit, 1e-9);

    // The J and W options ask for the first corner; a typed corner uses ";".
    for (const char* word : {"J", "janela", "W"}) {
        SCOPED_TRACE(word);
        ed->viewScale = 4;
        line("ZOOM");
        line(word);
        EXPECT_EQ(prompt(), "Primeiro canto");
        // Typed corners are drawing coordinates, so the centre left by the previous zoom does not
        // matter, while a click goes through the current view.
        line("10;10");
        line("50;30");
        EXPECT_NEAR(ed->viewScale, fit, 1e-9);
    }
    line("ZOOM");
    line("10;10");
    EXPECT_EQ(prompt(), "Canto oposto") << "typed coordinates start a window too";
    key(kz::Key::Esc);
}

TEST_F(Zoom, EnterOrEscLeaveTheViewAlone) {
    line("ZOOM");
    key(kz::Key::Enter);
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_DOUBLE_EQ(ed->viewScale, 4);

    line("ZOOM");
    line("J");
    line("0;0");
    key(kz::Key::Esc);
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_DOUBLE_EQ(ed->viewScale, 4);
    EXPECT_DOUBLE_EQ(ed->viewCenter.x, 0);

    line("ZOOM");
    line("0;0");
    key(kz::Key::Enter);
    EXPECT_FALSE(ed->activeCommand) << "Enter at the opposite corner ends it";
    EXPECT_DOUBLE_EQ(ed->viewScale, 4);
}

} // namespace
} // namespace kztest
