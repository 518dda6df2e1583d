/*
 * Checks the dialogs and popups that a platform can show in windows of their own. A test builds an
 * editor, pushes a form or opens a popup, and calls the drawing and mouse entry points of those
 * windows directly. Drawing leaves the window's rectangle and its hit regions in toolWindows, and
 * the click tests aim from these, so the draw has to come before the click. The host is a local
 * declared after the editor and dies before it, which is why a test that attaches one sets
 * ed->host back to null at its end.
 */
#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/host/host.h"
#include "core/paint/recording_painter.h"
#include "core/ui/popups/tool_windows_state.h"
#include "tests/ui/dialogs/window_host.h"
#include "tests/ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace kz::test {
namespace {

bool hasAction(const std::vector<HitRegion>& hits, const std::string& prefix) {
    // With a start position of 0, rfind can match at the beginning of the string and nowhere else,
    // so "dlg:li:" finds "dlg:li:2" but not an action that holds it further in.
    for (const HitRegion& h : hits)
        if (h.action.rfind(prefix, 0) == 0) return true;
    return false;
}

// The caller owns the form and hands it to pushDialog. It has one text field and one choice,
// enough to give the window something to click and a value to change.
std::unique_ptr<Dialog> smallForm() {
    auto d = std::make_unique<Dialog>();
    d->title = "Teste";
    d->fields.push_back(textField("Nome", "abc"));
    d->fields.push_back(choiceField("Lista", {"um", "dois", "tres"}, "um"));
    return d;
}

TEST(DialogWindows, PredicatesFollowTheHostAndTheStack) {
    struct Case {
        bool tools, setting, form, popup;
        bool dialogIn, formIn, popupIn;
    } cases[] = {
        {true, true, true, true, true, true, true},     {true, true, true, false, true, true, false},
        {true, true, false, true, true, false, true},   {false, true, true, true, false, false, false},
        {true, false, true, true, false, false, false},
    };
    // Both the platform's support (tools) and the janelasfora setting must be on: the last two
    // rows have a form and a popup open and still expect false three times. With both on,
    // dialogInWindow holds as soon as either a form or a popup is there, as in the second and
    // third rows.
    for (const Case& c : cases) {
        auto ed = panelEditor();
        WindowHost host;
        host.tools = c.tools;
        ed->host = &host;
        ed->janelasfora = c.setting;
        if (c.form) ed->pushDialog(smallForm());
        if (c.popup) ed->openContextMenu(300, 300);
        EXPECT_EQ(ed->dialogInWindow(), c.dialogIn);
        EXPECT_EQ(ed->formInWindow(), c.formIn);
        EXPECT_EQ(ed->popupInWindow(), c.popupIn);
        ed->host = nullptr;
    }
}

TEST(DialogWindows, FormAndPopupAreDrawnIntoTheirOwnWindows) {
    auto ed = panelEditor();
    WindowHost host;
    ed->host = &host;
    ed->pushDialog(smallForm());
    {
        FreshPainter p;
        ed->paint(p);                        // lays the form out
        EXPECT_TRUE(ed->hitRegions.empty()); // nothing of the stack is clickable in the main window
    }
    // The list goes on the stack above the form, so dialogs.front() is the form and dialogs.back()
    // the list for the rest of the test.
    ed->openListPopup(
        200, 200, 160, {"um", "dois", "tres"}, [](Editor&, int32_t) {}, 0);
    FreshPainter dp, pp;
    // Puts the pointer over the form by hand, so the check for missing field regions is made with
    // the pointer inside the form's window.
    ed->toolWindows->mouseInDialog = true;
    ed->drawDialogWindow(dp);
    ed->drawPopupWindow(pp);
    ed->drawPopupWindow(pp); // measured once, then drawn at its place
    const Dialog& form = *ed->dialogs.front();
    const Dialog& list = *ed->dialogs.back();
    EXPECT_FALSE(hasAction(ed->toolWindows->dialogHits, "dlg:li:")); // the form shows no popup...
    EXPECT_FALSE(hasAction(ed->toolWindows->dialogHits, "dlg:f:"));  // ...and is not clickable under it
    EXPECT_TRUE(hasAction(ed->toolWindows->popupHits, "dlg:li:"));
    // The form's window is larger than the form by 6 on the right and 8 at the bottom, while the
    // popup's window has exactly the size of the list. A form at x 100 with a width of 400 gives
    // an xmax of 506.
    EXPECT_EQ(ed->toolWindows->dialogRect, (Box{form.x, form.y, form.x + form.width + 6, form.y + form.height + 8}));
    EXPECT_EQ(ed->toolWindows->popupRect, (Box{list.x, list.y, list.x + list.width, list.y + list.height}));
    // The height less 8 must be a whole number of rows of 26, so that no row is cut: a height of
    // 86 leaves 78, which is three rows.
    EXPECT_EQ(std::fmod(list.height - 8, 26), 0);

    // A click on a row of the popup window picks it.
    int picked = -1;
    // The callback given when the list was opened does nothing, so this one records the row.
    // Starting from -1, a value of 2 shows both that it ran and which row it got.
    ed->dialogs.back()->onPick = [&picked](int i) { picked = i; };
    const HitRegion* row = nullptr;
    for (const HitRegion& h : ed->toolWindows->popupHits)
        if (h.action == "dlg:li:2") row = &h;
    ASSERT_NE(row, nullptr);
    // Hit regions keep the coordinates of the main window, but popupWindowMouse takes pixels of
    // the popup's own window, so its corner is subtracted. A row at x 210 in a window that starts
    // at 200 is clicked at 210 + 5 - 200 = 15.
    const double wx = row->x + 5 - ed->toolWindows->popupRect.xmin, wy = row->y + 5 - ed->toolWindows->popupRect.ymin;
    ed->popupWindowMouse(ToolWindowMouseEvent::Down, MouseButton::Left, wx, wy, false, 0);
    EXPECT_EQ(picked, 2);
    // The pick takes the list off the stack and leaves the form under it.
    EXPECT_EQ(ed->dialogs.size(), 1u);
    ed->host = nullptr;
}

TEST(DialogWindows, AClickOnTheFormWhileAPopupFloatsOnlyClosesThePopup) {
    auto ed = panelEditor();
    WindowHost host;
    ed->host = &host;
    ed->pushDialog(smallForm());
    FreshPainter p;
    ed->paint(p);
    ed->openListPopup(
        200, 200, 160, {"um"}, [](Editor&, int32_t) {}, -1);
    // The click falls inside the form's window, in that window's own pixels, while the list is on
    // top of the stack. It is spent on closing the list, and the form stays open.
    ed->dialogWindowMouse(ToolWindowMouseEvent::Down, MouseButton::Left, 10, 10, false, 0);
    EXPECT_EQ(ed->dialogs.size(), 1u);
    // The size alone would not tell which of the two was left: kind 0 shows that it is the form.
    EXPECT_EQ(ed->dialogs.back()->kind, 0);
    ed->dialogWindowMouse(ToolWindowMouseEvent::Leave, MouseButton::Left, 0, 0, false, 0);
    EXPECT_FALSE(ed->toolWindows->mouseInDialog);
    ed->host = nullptr;
}

// The stored rectangle is compared with the popup's position, and a difference of less than half a
// pixel is ignored. Without that tolerance, tiny shifts in layout would move the window and ask
// for a repaint on every drawing.
TEST(DialogWindows, HalfAPixelNeitherMovesNorRepaints) {
    auto ed = panelEditor();
    WindowHost host;
    ed->host = &host;
    ed->openContextMenu(300, 300);
    FreshPainter p;
    ed->drawPopupWindow(p);
    // A copy, because later drawings may rewrite popupRect.
    const Box placed = ed->toolWindows->popupRect;
    const int repaints = host.repaints;
    ed->dialogs.back()->x += 0.4;
    ed->drawPopupWindow(p);
    EXPECT_EQ(ed->toolWindows->popupRect, placed);
    EXPECT_EQ(host.repaints, repaints);
    // The shift is now 0.8 from the place where the window was last put, although each step was
    // 0.4. The measure is taken from the placed rectangle and not from the previous drawing,
    // otherwise small steps would never add up to a move.
    ed->dialogs.back()->x += 0.4;
    ed->drawPopupWindow(p);
    EXPECT_NE(ed->toolWindows->popupRect, placed);
    EXPECT_EQ(host.repaints, repaints + 1);
    ed->host = nullptr;
}

// The first thing each window gets is its background over its whole area, in its own pixels:
// nothing of the window is left undrawn (black) at its right and bottom edges.
TEST(DialogWindows, EachWindowIsFilledWholeFromItsOwnCorner) {
    auto ed = panelEditor();
    WindowHost host;
    ed->host = &host;
    ed->pushDialog(smallForm());
    FreshPainter p;
    ed->paint(p);
    // Fixed numbers replace the laid out rectangle so that the fill can be foretold: 700 - 300 =
    // 400 wide and 520 - 200 = 320 high, starting at 0, 0 and not at 300, 200.
    ed->toolWindows->dialogRect = {300, 200, 700, 520};
    ed->toolWindows->popupRect = {0, 0, 0, 0};
    FreshPainter dp;
    ed->drawDialogWindow(dp);
    ASSERT_FALSE(dp.ops().empty());
    // The background has to be the very first operation, since a fill that came later would cover
    // what was drawn before it.
    const RecPainter::Op& fill = dp.ops().front();
    EXPECT_EQ(fill.kind, RecPainter::kFillRect);
    EXPECT_EQ(fill.a, 0);
    EXPECT_EQ(fill.b, 0);
    EXPECT_EQ(fill.c, 400);
    EXPECT_EQ(fill.d, 320);

    ed->openListPopup(
        200, 200, 160, {"um", "dois"}, [](Editor&, int32_t) {}, 0);
    // Set after the list is opened, and gives a fill of 360 - 200 = 160 by 260 - 200 = 60. The
    // height also fits the row rule checked earlier: 2 * 26 + 8.
    ed->toolWindows->popupRect = {200, 200, 360, 260};
    FreshPainter pp;
    ed->drawPopupWindow(pp);
    ASSERT_FALSE(pp.ops().empty());
    EXPECT_EQ(pp.ops().front().kind, RecPainter::kFillRect);
    EXPECT_EQ(pp.ops().front().a, 0);
    EXPECT_EQ(pp.ops().front().b, 0);
    EXPECT_EQ(pp.ops().front().c, 160);
    EXPECT_EQ(pp.ops().front().d, 60);
    ed->host = nullptr;
}

// A tool window's frame on a surface that kept the last one draws only what changed: nothing
// for an event that left the dialog as it was (a move in the main window), the field
// alone for a new value in it; a surface that kept nothing gets the window whole.
TEST(DialogWindows, AFrameOfAWindowThatKeptTheLastDrawsOnlyWhatChanged) {
    // A recording painter that also keeps the rectangles announced through beginDamage, turned
    // from origin and size into corners so they compare with Box.
    class DamageLog : public RecPainter {
    public:
        DamageLog() : RecPainter(metric_) {}
        std::vector<Box> damage;
        void beginDamage(double x, double y, double w, double h) override { damage.push_back({x, y, x + w, y + h}); }
        // Overlapping boxes are counted twice, so the sum can be more than the surface really
        // touched but never less.
        double area() const {
            double a = 0;
            for (const Box& b : damage) a += (b.xmax - b.xmin) * (b.ymax - b.ymin);
            return a;
        }

    private:
        FixedMetric metric_;
    };
    auto ed = panelEditor();
    WindowHost host;
    ed->host = &host;
    ed->pushDialog(smallForm());
    FreshPainter main;
    ed->paint(main);
    std::vector<Box> drawn;
    {
        DamageLog placing; // the first drawing gives the window its rectangle
        ed->paintToolWindowFrame(1, placing, 500, 360, false, drawn);
    }
    const Box& rect = ed->toolWindows->dialogRect;
    // The size is taken after the placing frame, since the 500 by 360 passed there was just a
    // surface to start with. The later frames use the window's real size.
    const double w = rect.xmax - rect.xmin, h = rect.ymax - rect.ymin;
    {
        DamageLog first;
        ed->paintToolWindowFrame(1, first, w, h, false, drawn);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0], (Box{0, 0, w, h}));
        EXPECT_FALSE(first.ops().empty());
    }
    {
        DamageLog same;
        ed->mouseMove(60, 500); // the pointer moves in the main window: the dialog is as it was
        ed->paintToolWindowFrame(1, same, w, h, true, drawn);
        // drawn still held the whole window from the frame before, so the call must empty the list
        // and not merely add nothing to it.
        EXPECT_TRUE(drawn.empty());
        EXPECT_TRUE(same.damage.empty());
        for (const RecPainter::Op& op : same.ops()) EXPECT_NE(op.kind, RecPainter::kText);
    }
    {
        DamageLog field;
        // The value is written straight into the field and no editor method is told, so the frame
        // has to find the change by itself.
        ed->dialogs.back()->fields[0].value = "abcd";
        ed->paintToolWindowFrame(1, field, w, h, true, drawn);
        ASSERT_FALSE(drawn.empty());
        EXPECT_LT(field.area(), 0.2 * w * h) << "the field's box, not the window";
    }
    {
        DamageLog lost;
        // Nothing has changed since the last frame, so the whole window comes back because of the
        // false argument alone.
        ed->paintToolWindowFrame(1, lost, w, h, false, drawn);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0], (Box{0, 0, w, h})) << "a surface that kept nothing";
    }
    ed->host = nullptr;
}

// A click on a settings tab turns the dialog's page and leaves the drawing's stored image as it
// is, in the dialog's own window and in the main window alike (a large drawing would be drawn
// again whole per tab); so does a settings check box, which changes nothing before OK or Apply.
TEST(DialogWindows, AClickOnATabLeavesTheDrawingsImageAlone) {
    struct Case {
        bool inWindow;
        const char* what; // "tab" or "check"
        bool imageChanged;
    } cases[] = {{true, "tab", false}, {false, "tab", false}, {true, "check", false}, {false, "check", false}};
    for (const Case& c : cases) {
        auto ed = panelEditor();
        WindowHost host;
        // The same click is tried on both paths: without tool windows the dialog is drawn and
        // clicked in the main window.
        host.tools = c.inWindow;
        ed->host = &host;
        ed->openSettings(0);
        FreshPainter main;
        ed->paint(main);
        FreshPainter window;
        ed->toolWindows->mouseInDialog = true;
        if (c.inWindow) ed->drawDialogWindow(window);
        const std::vector<HitRegion>& hits = c.inWindow ? ed->toolWindows->dialogHits : ed->hitRegions;
        const Dialog& d = *ed->dialogs.back();
        const HitRegion* target = nullptr;
        for (const HitRegion& h : hits) {
            if (std::string(c.what) == "tab" && h.action == "dlg:tab:1") target = &h;
            // The first check box found is kept, thanks to the test on target. The number after
            // the six characters of "dlg:f:" is the field's index, so "dlg:f:12" gives 12, and it
            // is compared with the field count before it is used.
            if (std::string(c.what) == "check" && !target && h.action.rfind("dlg:f:", 0) == 0) {
                const size_t n = size_t(std::atoi(h.action.c_str() + 6));
                if (n < d.fields.size() && d.fields[n].kind == DialogField::kCheck) target = &h;
            }
        }
        ASSERT_NE(target, nullptr) << c.what;
        const double x = target->x + target->w / 2, y = target->y + target->h / 2;
        // Both stamps are read after the drawing and right before the click, so a difference can
        // come from nothing but the click.
        const uint64_t document = ed->documentStamp, display = ed->displayStamp;
        if (c.inWindow) {
            const double wx = x - ed->toolWindows->dialogRect.xmin, wy = y - ed->toolWindows->dialogRect.ymin;
            ed->dialogWindowMouse(ToolWindowMouseEvent::Down, MouseButton::Left, wx, wy, false, 0);
            ed->dialogWindowMouse(ToolWindowMouseEvent::Up, MouseButton::Left, wx, wy, false, 0);
        } else {
            ed->mouseDown(MouseButton::Left, x, y, false);
            ed->mouseUp(MouseButton::Left, x, y);
        }
        ASSERT_FALSE(ed->dialogs.empty());
        if (std::string(c.what) == "tab") {
            EXPECT_EQ(ed->dialogs.back()->currentTab, 1) << c.inWindow;
        }
        EXPECT_EQ(ed->documentStamp != document, c.imageChanged) << c.what << " " << c.inWindow;
        // The display stamp must move even though the document stamp may not: the dialog looks
        // different and has to be shown again, but the drawing under it is unchanged.
        EXPECT_NE(ed->displayStamp, display) << c.what << " " << c.inWindow;
        ed->host = nullptr;
    }
}

// The far corner belongs to the dialog as much as the near one: a menu at x 300 with a width of
// 160 takes 300 and 460, but not 299 or 461. It is painted first so that the position and size
// read here are the ones shown.
TEST(DialogWindows, PointInDialogCountsEdges) {
    auto ed = panelEditor();
    ed->openContextMenu(300, 300);
    FreshPainter p;
    ed->paint(p);
    const Dialog& d = *ed->dialogs.back();
    struct Case {
        Vec2 at;
        bool in;
    } cases[] = {{{d.x, d.y}, true},
                 {{d.x + d.width, d.y + d.height}, true},
                 {{d.x - 1, d.y}, false},
                 {{d.x, d.y + d.height + 1}, false}};
    for (const Case& c : cases) EXPECT_EQ(ed->pointInDialog(c.at), c.in) << c.at.x << "," << c.at.y;
}

} // namespace
} // namespace kz::test
