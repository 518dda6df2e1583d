/*
 * Checks where the tooltip of the hovered region is drawn near the mouse and the window's edges,
 * and when nothing is drawn, by reading the recorded text operation.
 */
#include "core/paint/recording_painter.h"
#include "core/ui/shell/tooltip.h"
#include "ui/panels/panel_support.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

// Returns the first text drawn, or null if there is none. The pointer leads into the recorder and
// must not outlive it.
const RecPainter::Op* tooltipText(const RecPainter& p) {
    for (const RecPainter::Op& op : p.ops())
        if (op.kind == RecPainter::kText) return &op;
    return nullptr;
}

TEST(Tooltip, BesideTheMouseKeptInsideTheWindow) {
    auto ed = panelEditor();
    ed->hitRegions = {{0, 0, 2000, 2000, "a", "Dica"}, {0, 0, 10, 10, "b", ""}};
    FixedMetric m;
    const double w = m.textWidth("Dica", 12) + 16;
    const struct {
        double mx, my, x, y;
    } cases[] = {
        {100, 100, 114, 120},           // right of and below the mouse
        {1190, 100, 1200 - w - 6, 120}, // pushed left at the right edge
        {100, 790, 114, 790 - 32},      // above the mouse near the bottom
    };
    for (const auto& c : cases) {
        ed->cursorScreen = {c.mx, c.my};
        ed->hoveredHit = 0;
        RecPainter p(m);
        drawTooltip(*ed, p);
        const RecPainter::Op* t = tooltipText(p);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, "Dica");
        EXPECT_DOUBLE_EQ(t->a, c.x + 8);
        EXPECT_DOUBLE_EQ(t->b, c.y + 16.5);
        EXPECT_EQ(t->color, 0xff28221eu);
    }
    // Region 1 has an empty tooltip, -1 means nothing hovered, and 9 is past the two regions.
    for (int32_t hovered : {1, -1, 9}) {
        ed->hoveredHit = hovered;
        RecPainter p(m);
        drawTooltip(*ed, p);
        EXPECT_TRUE(p.ops().empty()) << hovered;
    }
}

} // namespace
} // namespace kz::test
