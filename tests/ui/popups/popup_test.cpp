/*
 * Checks the popups an editor opens over the drawing: picking lists, the context menu, the snap
 * menu and the point style chooser. Each case sets state on a fresh panelEditor(), opens the popup
 * and reads it back as the last entry of ed->dialogs. Where a place or a clickable row matters,
 * the case paints first, because findHit looks in the hit regions that painting leaves in
 * ed->hitRegions. Clicks then go through mouseDown a few pixels inside such a region, so hit
 * testing and the action behind it are exercised together.
 */
#include "core/commands/api/command.h"
#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/paint/recording_painter.h"
#include "tests/ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kz::test {
namespace {

// Context menu items pack label, action and key text into one string with this byte between them.
const std::string kSep(1, '\x1F');

// Keeps what stands before the first separator. An item without one, such as "-", comes back
// whole, since find gives npos and substr then runs to the end.
std::vector<std::string> labels(const Dialog& d) {
    std::vector<std::string> out;
    for (const std::string& item : d.items) out.push_back(item.substr(0, item.find('\x1F')));
    return out;
}

bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Rows are 26 high and six stay above the current one: row 10 gives (10 - 6) * 26 = 104. Row 3
// would give -78 and is held at 0, and -1, no current row, also starts at 0.
TEST(ListPopup, InitialScrollShowsTheCurrentRowSeventh) {
    struct Case {
        int32_t current;
        double scroll;
    } cases[] = {{10, 104}, {3, 0}, {-1, 0}};
    for (const Case& c : cases) {
        auto ed = panelEditor();
        std::vector<std::string> items(30, "item");
        ed->openListPopup(
            100, 100, 160, items, [](Editor&, int32_t) {}, c.current);
        EXPECT_EQ(ed->dialogs.back()->scroll, c.scroll) << c.current;
    }
}

// Under a small region the list takes the region's x and starts one pixel below it: 200 + 30 + 1 =
// 231. Its width is the larger of the asked width and the region's, so 120 gives 160 and 200 gives
// 200. For the 400 by 120 region the position and width passed in are used unchanged.
TEST(ListPopup, HangsUnderTheSmallWidgetItOpensFrom) {
    struct Case {
        double regionW, regionH, asked, x, y, width;
    } cases[] = {{120, 30, 160, 300, 231, 160}, {200, 30, 160, 300, 231, 200}, {400, 120, 160, 50, 60, 160}};
    for (const Case& c : cases) {
        auto ed = panelEditor();
        ed->hitRegions = {{300, 200, c.regionW, c.regionH, "dlg:dd:0", ""}};
        // Inside the region in all three cases, so that its size alone decides the outcome.
        ed->cursorScreen = {310, 210};
        ed->openListPopup(
            50, 60, c.asked, {"a", "b"}, [](Editor&, int32_t) {}, -1);
        const Dialog& d = *ed->dialogs.back();
        EXPECT_EQ(d.x, c.x);
        EXPECT_EQ(d.y, c.y);
        EXPECT_EQ(d.width, c.width);
    }
}

// Thirty rows need 30 * 26 + 8 = 788 pixels, more than the 700 above the widget, so the list must
// both open upwards and be cut.
TEST(ListPopup, NearTheBottomALongListOpensUpwardsInWholeRows) {
    auto ed = panelEditor();
    ed->hitRegions = {{300, 700, 160, 30, "dlg:dd:0", ""}};
    ed->cursorScreen = {310, 710};
    ed->openListPopup(
        0, 0, 160, std::vector<std::string>(30, "x"), [](Editor&, int32_t) {}, -1);
    FreshPainter p;
    ed->paint(p);
    const Dialog& d = *ed->dialogs.back();
    EXPECT_LT(d.y + d.height, 700);
    // The 8 is the frame around the rows; no remainder means that no row is cut in half.
    EXPECT_EQ(std::fmod(d.height - 8, 26), 0);
    EXPECT_NE(findHit(*ed, "dlg:lipg:1"), nullptr); // it scrolls
    int picked = -1;
    // Replaces the callback given at opening, so that the click reports its row here. The dialog
    // is gone after the pick, so d must not be read from then on.
    ed->dialogs.back()->onPick = [&picked](int i) { picked = i; };
    const HitRegion* row = findHit(*ed, "dlg:li:2");
    ASSERT_NE(row, nullptr);
    ed->mouseDown(MouseButton::Left, row->x + 5, row->y + 5, false);
    EXPECT_EQ(picked, 2);
    EXPECT_TRUE(ed->dialogs.empty());
}

// The bracketed part of the prompt becomes menu rows. "a=b" and "x y" get none, and a plain
// keyword shows its capital as the key text, while the one starting with a non-ASCII letter shows
// the whole word.
TEST(ContextMenu, OptionsArePickedByTheirWholeKeyword) {
    auto ed = panelEditor();
    auto cmd = std::make_unique<WaitingCommand>();
    cmd->kind = StepKind::Text;
    // The hex escape ends before "ngulo" because n is no hex digit; a keyword going on with a to f
    // would need the literal split there.
    cmd->prompt = "Opcao [Desfazer/Fechar/a=b/x y/\xC3\x82ngulo]:";
    // Taken before the move: activeCommand owns the command from then on, and this pointer is the
    // way to read its answers.
    WaitingCommand* waiting = cmd.get();
    ed->activeCommand = std::move(cmd);
    ed->openContextMenu(100, 100);
    const Dialog& d = *ed->dialogs.back();
    const std::vector<std::string> expected = {"Enter" + kSep + "ctx:enter" + kSep + "Enter",
                                               "Cancelar" + kSep + "ctx:esc" + kSep + "Esc",
                                               "-",
                                               "Desfazer" + kSep + "rp:opt:Desfazer" + kSep + "D",
                                               "Fechar" + kSep + "rp:opt:Fechar" + kSep + "F",
                                               "\xC3\x82ngulo" + kSep + "rp:opt:\xC3\x82ngulo" + kSep +
                                                   "\xC3\x82ngulo"};
    EXPECT_EQ(d.items, expected);
    FreshPainter p;
    ed->paint(p);
    // Row numbers count the separator too, so 5 is the sixth item, the accented keyword.
    const HitRegion* h = findHit(*ed, "dlg:ctx:5");
    ASSERT_NE(h, nullptr);
    ed->mouseDown(MouseButton::Left, h->x + 5, h->y + 5, false);
    ASSERT_FALSE(waiting->answers.empty());
    EXPECT_EQ(waiting->answers.back(), "\xC3\x82ngulo");
}

// A leading "*" marks a switch that is on and a leading "#" a heading, so both belong to the label
// being compared.
TEST(ContextMenu, PointStepsOfferSnapsAndSwitches) {
    struct Case {
        bool ortho;
        const char* label;
    } cases[] = {{true, "*ORTO"}, {false, "ORTO"}};
    for (const Case& c : cases) {
        auto ed = panelEditor();
        ed->ortho = c.ortho;
        auto cmd = std::make_unique<WaitingCommand>();
        cmd->kind = kStepPoint;
        cmd->prompt = "Ponto:";
        ed->activeCommand = std::move(cmd);
        ed->openContextMenu(100, 100);
        const std::vector<std::string> l = labels(*ed->dialogs.back());
        EXPECT_TRUE(has(l, c.label));
        EXPECT_TRUE(has(l, "#Snap temporario (proximo ponto)"));
        EXPECT_TRUE(has(l, "Extremidade"));
    }
}

TEST(ContextMenu, IdleMenuListsRecentCommandsAndNoSeparatorAtTheEnds) {
    auto ed = panelEditor();
    ed->lastCommand = "LINHA";
    // The Lisp expression and the unknown XYZZY are left out of the recent commands and the second
    // LINHA is merged with the first, leaving two names.
    ed->typedLines = {"LINHA", "(setq a 1)", "CIRCULO", "LINHA", "XYZZY"};
    ed->openContextMenu(100, 100);
    const Dialog& d = *ed->dialogs.back();
    const std::vector<std::string> l = labels(d);
    EXPECT_EQ(l.front(), "Repetir LINHA");
    EXPECT_NE(d.items.front(), "-");
    EXPECT_NE(d.items.back(), "-");
    const auto at = std::find(l.begin(), l.end(), "#Comandos recentes");
    ASSERT_NE(at, l.end());
    EXPECT_EQ(*(at + 1), "LINHA");
    EXPECT_EQ(*(at + 2), "CIRCULO");
    // The separator straight after CIRCULO shows that no third name was listed.
    EXPECT_EQ(*(at + 3), "-");
    EXPECT_TRUE(has(l, "Zoom extensao"));
    // Nothing is selected, so editing commands are not offered.
    EXPECT_FALSE(has(l, "Mover"));
}

TEST(ContextMenu, EditVerticesOnlyForOneLineOrPolyline) {
    struct Case {
        int type;
        int count;
        bool offered;
    } cases[] = {{EntPolyline, 1, true}, {EntLine, 1, true}, {EntCircle, 1, false}, {EntLine, 2, false}};
    for (const Case& c : cases) {
        auto ed = panelEditor();
        for (int k = 0; k < c.count; ++k) ed->selection.insert(ed->doc.addEntity(makeEntity(c.type, "0")).id);
        ed->openContextMenu(100, 100);
        EXPECT_EQ(has(labels(*ed->dialogs.back()), "Editar vertices"), c.offered) << c.type << " " << c.count;
    }
}

// At x 1100 the menu must move left of the click, and at y 790 it must rise, with 10 pixels left
// below. The last case has room and must stay put.
TEST(ContextMenu, StaysInsideTheWindow) {
    struct Case {
        double x, y;
        bool left, raised;
    } cases[] = {{1100, 100, true, false}, {100, 790, false, true}, {100, 100, false, false}};
    for (const Case& c : cases) {
        auto ed = panelEditor();
        ed->openContextMenu(c.x, c.y);
        FreshPainter p;
        ed->paint(p);
        const Dialog& d = *ed->dialogs.back();
        EXPECT_EQ(d.x < c.x, c.left);
        EXPECT_EQ(d.y < c.y, c.raised);
        EXPECT_GE(d.y, 4);
        // The lower edge keeps 6 pixels from the bottom of the 800 high window; 0.001 absorbs
        // rounding.
        EXPECT_LE(d.y + d.height, 800 - 6 + 0.001);
    }
}

// The menu's top is 454 above the given y: 680 gives 226. From 300 it would be -154, so it is held
// 4 below the top of the drawing area.
TEST(OsnapMenu, StandsAboveTheClickAndTogglesModes) {
    struct Case {
        double bottom;
        bool clampedToTop;
    } cases[] = {{680, false}, {300, true}};
    for (const Case& c : cases) {
        auto ed = panelEditor();
        ed->openOsnapMenu(900, c.bottom);
        FreshPainter p;
        ed->paint(p);
        const Dialog& d = *ed->dialogs.back();
        if (c.clampedToTop) EXPECT_EQ(d.y, ed->drawingArea().ymin + 4);
        else EXPECT_EQ(d.y, c.bottom - 454);
        const int before = ed->osmode;
        const HitRegion* h = findHit(*ed, "dlg:osm:8");
        ASSERT_NE(h, nullptr);
        ed->mouseDown(MouseButton::Left, h->x + 5, h->y + 5, false);
        // The action's number is the mode's bit. Exclusive or holds whichever way the bit stood: 5
        // becomes 13, and 13 becomes 5.
        EXPECT_EQ(ed->osmode, before ^ 8);
        EXPECT_EQ(ed->dialogs.size(), 1u); // the menu stays open while modes are toggled
    }
}

} // namespace
} // namespace kz::test

namespace kz::test {
namespace {

TEST(PointStyleChooser, OpensInsideTheWindowAndMakesThePickCurrent) {
    struct Case {
        double x, expectedX;
    } cases[] = {{1100, 960}, {300, 300}};
    for (const Case& c : cases) {
        auto ed = panelEditor();
        ASSERT_GE(ed->doc.pointStyles.size(), 2u);
        // Keeps the cursor off every widget, so that the list opens at the x passed in and does
        // not hang from a region.
        ed->cursorScreen = {-100, -100};
        ed->choosePointStyle(c.x, 200);
        ASSERT_EQ(ed->dialogs.size(), 1u);
        EXPECT_EQ(ed->dialogs.back()->x, c.expectedX);
        const std::string second = ed->doc.pointStyles[1].name;
        // Read before the pick, which must add exactly one undo step.
        const size_t undo = ed->undoStack.size();
        // Sends the row's action directly, so no paint is needed to find the row.
        ed->dialogAction("dlg:li:1");
        EXPECT_EQ(ed->doc.currentPointStyle, second);
        EXPECT_EQ(ed->undoStack.size(), undo + 1);
        EXPECT_EQ(ed->history.back(), "Estilo de ponto ativo: " + second + ".");
    }
}

} // namespace
} // namespace kz::test
