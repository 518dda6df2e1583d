/*
 * Draws the top bar strip into a recording painter at a wide and a narrow window width, then
 * checks the hit regions left on the editor and the recorded texts.
 */
#include "core/document/model/document.h"
#include "core/paint/recording_painter.h"
#include "core/ui/topbar/top_bar.h"
#include "ui/panels/panel_support.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

TEST(TopBar, QuickButtonsViewSwitchAndSearchBox) {
    auto ed = panelEditor();
    ed->windowWidth = 1200;
    FixedMetric m;
    RecPainter p(m);
    ed->hitRegions.clear();
    drawTopBarStrip(*ed, p);
    for (const char* a :
         {"cmd:NOVO", "cmd:ABRIR", "cmd:SALVAR", "cmd:PLOTAR", "cmd:U", "pal:open", "view:PLANTA", "view:SO3"})
        EXPECT_NE(findHit(*ed, a), nullptr) << a;
    // Measured from the right edge: x = 1040 at this width.
    EXPECT_DOUBLE_EQ(findHit(*ed, "view:PLANTA")->x, 1200 - 160);
    EXPECT_DOUBLE_EQ(findHit(*ed, "pal:open")->w, 240);
    EXPECT_NE(findText(p, "Sem titulo"), nullptr);

    // On a narrow window the search box is gone and the drawing name uses the room.
    ed->windowWidth = 600;
    ed->doc.filePath = "C:\\obras\\lote 12.kzd";
    ed->modified = true;
    // Emptied so that the wide pass's pal:open region cannot be found below.
    ed->hitRegions.clear();
    RecPainter q(m);
    drawTopBarStrip(*ed, q);
    EXPECT_EQ(findHit(*ed, "pal:open"), nullptr);
    // File name without its folder, plus " *" for the modified flag.
    EXPECT_NE(findText(q, "lote 12.kzd *"), nullptr);
}

TEST(TopBar, ViewSwitchRunsTheViewCommands) {
    auto ed = panelEditor();
    // Same action strings as the regions the strip registers above.
    EXPECT_TRUE(ed->uiAction("view:PLANTA"));
    EXPECT_TRUE(ed->uiAction("view:SO3"));
}

} // namespace
} // namespace kz::test
