/*
 * Drives two editing dialogs as a user would, by painting them and clicking the regions that the
 * paint left behind. The quick selection test checks the drawn controls and texts and the
 * selection that OK produces. The match settings test checks that a box changes the flags through
 * OK and not through Cancel.
 */
#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/text/accents.h"
#include "core/paint/recording_painter.h"
#include "tests/ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace kz::test {
namespace {

// Whether a text was drawn, as written or with the accents the interface restores.
bool drewText(const RecPainter& p, const std::string& text) {
    for (const RecPainter::Op& op : p.ops())
        if (op.kind == RecPainter::kText && (op.text == text || op.text == accentuate(text))) return true;
    return false;
}

// Paints first because the regions come from the latest paint, then clicks 2 pixels inside the
// region. A failed ASSERT leaves this helper but not the test that called it.
void clickHit(Editor& ed, const std::string& id) {
    FreshPainter p;
    ed.paint(p);
    const HitRegion* h = findHit(ed, id);
    ASSERT_NE(h, nullptr) << id;
    ed.mouseDown(MouseButton::Left, h->x + 2, h->y + 2, false);
    ed.mouseUp(MouseButton::Left, h->x + 2, h->y + 2);
}

TEST(EditDialogs, QuickSelectIsDrawnAndAnsweredByClicks) {
    auto ed = panelEditor();
    Entity l = makeEntity(EntLine, "0");
    l.vertices = {{0, 0, 0}, {1, 0, 0}};
    const int32_t lineId = ed->doc.addEntity(l).id;
    Entity c = makeEntity(EntCircle, "0");
    c.vertices = {{5, 5, 0}};
    c.radius = 1;
    ed->doc.addEntity(c);
    ed->openQuickSelect();
    FreshPainter p;
    ed->paint(p);
    for (const char* id :
         {"dlg:ok", "dlg:cancel", "dlg:dd:0", "dlg:ch:1:0", "dlg:ch:1:1", "dlg:f:2", "dlg:ch:3:0", "dlg:f:4"})
        EXPECT_NE(findHit(*ed, id), nullptr) << id;
    EXPECT_TRUE(drewText(p, "Selecao rapida"));
    EXPECT_TRUE(drewText(p, "Selecionar"));
    ed->dialogs.back()->fields[0].value = "Linha";
    clickHit(*ed, "dlg:ok");
    EXPECT_TRUE(ed->dialogs.empty());
    // The circle is in the drawing so that a selection of everything would fail here.
    EXPECT_EQ(ed->selection, (std::set<int32_t>{lineId}));
}

TEST(EditDialogs, MatchSettingsChecksToggleByClick) {
    auto ed = panelEditor();
    ed->openMatchSettings();
    clickHit(*ed, "dlg:f:1");
    EXPECT_EQ(ed->dialogs.back()->fields[1].value, "0");
    clickHit(*ed, "dlg:ok");
    EXPECT_TRUE(ed->dialogs.empty());
    // Field 1 stands for the bit of value 2, so unchecking it turns 0x7F (127) into 125.
    EXPECT_EQ(ed->matchFlags, 0x7F & ~2);
    ed->openMatchSettings();
    EXPECT_EQ(ed->dialogs.back()->fields[1].value, "0") << "the dialog shows the flags as they are";
    clickHit(*ed, "dlg:cancel");
    EXPECT_EQ(ed->matchFlags, 0x7F & ~2);
}

} // namespace
} // namespace kz::test
