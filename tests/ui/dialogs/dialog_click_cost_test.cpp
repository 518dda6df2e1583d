// What a click in a dialog costs the main window's next frame: the drawing's stored image is
// drawn again only when the click changed what the drawing shows, in the dialog's own window and
// in the main window alike.
#include "core/commands/api/dialog.h"
#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/host/host.h"
#include "core/ui/popups/tool_windows_state.h"
#include "core/ui/startscreen/start_screen_state.h"
#include "paint/log_painter.h"
#include "tests/ui/dialogs/window_host.h"
#include "tests/ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kz::test {
namespace {

// A screen that keeps its last frame and the drawing's stored image: the image is drawn again
// only when a frame asks for it under another stamp. redrawn counts those times, drawingCalls
// the calls they made inside the image.
class KeptScreen : public LogPainter {
public:
    bool kept = false, viewValid = false;
    uint64_t viewStamp = 0;
    int redrawn = 0;
    size_t drawingCalls = 0;
    bool keptFrame(Box& must) override {
        must = Box{};
        return kept;
    }
    bool beginViewCache(uint64_t stamp) override {
        LogPainter::beginViewCache(stamp);
        if (viewValid && stamp == viewStamp) return true;
        viewValid = true;
        viewStamp = stamp;
        ++redrawn;
        viewFrom_ = calls.size();
        return false;
    }
    void endViewCache() override {
        drawingCalls += calls.size() - viewFrom_;
        LogPainter::endViewCache();
    }
    void frame(Editor& ed) {
        calls.clear();
        viewFrom_ = 0;
        ed.paint(*this);
        kept = true;
    }

private:
    size_t viewFrom_ = 0;
};

// Clicks at points of the dialog records, through the dialog's own window or the main window.
struct Clicker {
    Editor& ed;
    bool inWindow;
    const std::vector<HitRegion>& hits() const { return inWindow ? ed.toolWindows->dialogHits : ed.hitRegions; }
    void mouse(ToolWindowMouseEvent event, Vec2 at, double wheel = 0) const {
        if (inWindow) {
            const double wx = at.x - ed.toolWindows->dialogRect.xmin, wy = at.y - ed.toolWindows->dialogRect.ymin;
            ed.dialogWindowMouse(event, MouseButton::Left, wx, wy, false, wheel);
        } else if (event == ToolWindowMouseEvent::Down) {
            ed.mouseDown(MouseButton::Left, at.x, at.y, false);
        } else if (event == ToolWindowMouseEvent::Up) {
            ed.mouseUp(MouseButton::Left, at.x, at.y);
        } else if (event == ToolWindowMouseEvent::Wheel) {
            ed.mouseWheel(wheel, at.x, at.y);
        }
    }
    void click(Vec2 at) const {
        mouse(ToolWindowMouseEvent::Down, at);
        mouse(ToolWindowMouseEvent::Up, at);
    }
    // The centre of the first region whose action begins with the prefix and passes the test.
    bool region(const std::string& prefix, Vec2& at, const std::function<bool(const std::string&)>& test = {}) const {
        for (const HitRegion& h : hits())
            if (h.action.rfind(prefix, 0) == 0 && (!test || test(h.action))) {
                at = {h.x + h.w / 2, h.y + h.h / 2};
                return true;
            }
        return false;
    }
    // A point of the top dialog between the ordinates from and to (below its top) that no region holds.
    bool blank(double from, double to, Vec2& at) const {
        const Dialog& d = *ed.dialogs.back();
        for (double y = d.y + from; y < d.y + to; y += 3)
            for (double x = d.x + 12; x < d.x + d.width - 12; x += 17) {
                bool held = false;
                for (const HitRegion& h : hits()) held = held || h.contains(x, y);
                if (!held) {
                    at = {x, y};
                    return true;
                }
            }
        return false;
    }
    bool fieldOfKind(int32_t kind, Vec2& at) const {
        const Dialog& d = *ed.dialogs.back();
        return region("dlg:f:", at, [&](const std::string& action) {
            const size_t n = size_t(std::atoi(action.c_str() + 6));
            return n < d.fields.size() && d.fields[n].kind == kind;
        });
    }
};

// A drawing of lines on the layers 0 and A over the middle of the view.
void addLines(Editor& ed) {
    ed.doc.ensureLayer("A", 1);
    for (int i = 0; i < 40; ++i) {
        Entity e = makeEntity(EntLine, i % 2 ? "A" : "0");
        e.vertices = {{double(i) * 5, 0, 0}, {double(i) * 5 + 3, 40, 0}};
        ed.doc.addEntity(std::move(e));
    }
    ed.zoomWindow({-20, -20}, {220, 60});
}

// CONFIGURAR's tab of the interface's looks.
constexpr int32_t kInterfaceTab = 6;

TEST(DialogClickCost, AClickThatChangesOnlyTheDialogLeavesTheDrawingsImageAlone) {
    using Act = std::function<bool(const Clicker&)>; // false: the place to click was not found
    const Act field = [](const Clicker& c) {
        Vec2 at;
        if (!c.fieldOfKind(DialogField::kNumber, at) && !c.fieldOfKind(DialogField::kText, at)) return false;
        c.click(at);
        return true;
    };
    const Act check = [](const Clicker& c) {
        Vec2 at;
        if (!c.fieldOfKind(DialogField::kCheck, at)) return false;
        c.click(at);
        return true;
    };
    const Act body = [](const Clicker& c) {
        Vec2 at;
        if (!c.blank(60, c.ed.dialogs.back()->height - 60, at)) return false;
        c.click(at);
        return true;
    };
    const Act footer = [](const Clicker& c) {
        Vec2 at;
        const double h = c.ed.dialogs.back()->height;
        if (!c.blank(h - 40, h - 8, at)) return false;
        c.click(at);
        return true;
    };
    const auto action = [](const std::string& prefix, const std::function<bool(const std::string&)>& test = {}) {
        return Act([prefix, test](const Clicker& c) {
            Vec2 at;
            if (!c.region(prefix, at, test)) return false;
            c.click(at);
            return true;
        });
    };
    const Act otherRow = action("dlg:lrow:", [](const std::string& a) { return a != "dlg:lrow:0"; });
    const Act wheel = [](const Clicker& c) {
        Vec2 at;
        if (!c.blank(60, c.ed.dialogs.back()->height - 60, at)) return false;
        c.mouse(ToolWindowMouseEvent::Wheel, at, -1);
        return true;
    };
    const Act esc = [](const Clicker& c) {
        c.ed.keyDown(Key::Esc);
        return true;
    };
    // A pick in the popup a field opened: the drop-down's second option other than the one shown
    // (CONFIGURAR's "Cor de destaque"), the colour field's red cell (ESTILOSECAO's grid colour).
    // The popup may float in its own window.
    const auto pick = [](const std::string& opener, const std::string& label, const std::string& cell) {
        return Act([opener, label, cell](const Clicker& c) {
            const Dialog& form = *c.ed.dialogs.back();
            Vec2 at;
            if (!c.region(opener, at, [&](const std::string& a) {
                    if (label.empty()) return true; // a popup no form field opened
                    const size_t n = size_t(std::atoi(a.c_str() + opener.size()));
                    return n < form.fields.size() && form.fields[n].label == label;
                }))
                return false;
            c.click(at);
            if (c.ed.dialogs.size() < 2) return false;
            const Clicker popup{c.ed, c.inWindow};
            // The popup's regions, as its first frame lays them out (another screen than the one
            // that counts the drawing's redraws): a list floats in the popup window, the colour
            // picker is a dialog of its own in the dialog window.
            const bool floating = c.inWindow && isPopup(*c.ed.dialogs.back());
            FreshPainter window;
            if (floating) c.ed.drawPopupWindow(window);
            else if (c.inWindow) c.ed.drawDialogWindow(window);
            else c.ed.paint(window);
            const std::vector<HitRegion>& hits = floating ? c.ed.toolWindows->popupHits : popup.hits();
            for (const HitRegion& h : hits)
                if (h.action.rfind(cell, 0) == 0 && h.action != cell + std::to_string(c.ed.dialogs.back()->selected)) {
                    const Vec2 p{h.x + h.w / 2, h.y + h.h / 2};
                    if (floating) {
                        c.ed.toolWindows->mouseInPopup = true;
                        const double wx = p.x - c.ed.toolWindows->popupRect.xmin, wy = p.y - c.ed.toolWindows->popupRect.ymin;
                        c.ed.popupWindowMouse(ToolWindowMouseEvent::Down, MouseButton::Left, wx, wy, false, 0);
                        c.ed.popupWindowMouse(ToolWindowMouseEvent::Up, MouseButton::Left, wx, wy, false, 0);
                    } else {
                        popup.click(p);
                    }
                    return c.ed.dialogs.size() == 1;
                }
            return false;
        });
    };
    // The layer A is listed second: switching it off hides half the lines.
    const Act layerOff = action("dlg:lon:1");
    const Act ok = [](const Clicker& c) {
        c.ed.grid = !c.ed.grid; // applied as the dialog shows it: the grid changes back
        Vec2 at;
        if (!c.region("dlg:ok", at)) return false;
        c.click(at);
        return true;
    };
    enum Opened { kSettings, kInterface, kLayers, kSectionStyle };
    struct Case {
        const char* what;
        Opened opened;
        Act act;
        bool redraws;
    } cases[] = {
        {"a field", kSettings, field, false},
        {"a check box", kSettings, check, false},
        {"the body", kSettings, body, false},
        {"the footer", kSettings, footer, false},
        {"a tab", kSettings, action("dlg:tab:1"), false},
        {"Cancelar", kSettings, action("dlg:cancel"), false},
        {"Esc", kSettings, esc, false},
        {"the wheel", kSettings, wheel, false},
        {"a drop-down's option", kInterface, pick("dlg:dd:", "Cor de destaque", "dlg:li:"), false},
        {"a colour field's colour", kSectionStyle, pick("dlg:color:", "Cor da grade", "dlg:aci:"), false},
        {"a layer row", kLayers, otherRow, false},
        {"the layer list's body", kLayers, body, false},
        {"OK", kSettings, ok, true},
        {"a layer switched off", kLayers, layerOff, true},
        // The layer manager's colour picker sets the layer's colour at once: the lines change.
        {"a layer's colour", kLayers, pick("dlg:lcol:1", "", "dlg:aci:"), true},
    };
    for (const Case& c : cases)
        for (const bool inWindow : {true, false}) {
            const std::string what = std::string(c.what) + (inWindow ? " in its window" : " in the main window");
            auto ed = panelEditor();
            ed->startScreen->dismissed = true;
            WindowHost host;
            host.tools = inWindow;
            ed->host = &host;
            addLines(*ed);
            if (c.opened == kLayers) ed->openLayerManager();
            else if (c.opened == kSectionStyle) ed->openSectionStyleDialog();
            else ed->openSettings(c.opened == kInterface ? kInterfaceTab : 0);
            KeptScreen screen;
            screen.frame(*ed);
            screen.frame(*ed);
            FreshPainter window;
            ed->toolWindows->mouseInDialog = true;
            if (inWindow) ed->drawDialogWindow(window);
            ASSERT_EQ(screen.redrawn, 1) << what;
            const size_t before = screen.drawingCalls;
            ASSERT_GT(before, 0u) << what;

            ASSERT_TRUE(c.act(Clicker{*ed, inWindow})) << what << ": nowhere to click";
            screen.frame(*ed);
            EXPECT_EQ(screen.redrawn, c.redraws ? 2 : 1) << what;
            EXPECT_EQ(screen.drawingCalls > before, c.redraws) << what;
            ed->host = nullptr;
        }
}

} // namespace
} // namespace kz::test

namespace kz::test {
namespace {

// Opening a colour field's picker, and a pick in it, draws the dialog's window again only where
// the picker is (and where the field's caret and hover went), not the whole window with the
// dialog under it: the picker's 240 index cells are one call, so the change stays under the
// patching's limit of edits (with a call per cell the opening drew 328,092 of the window's 455,400
// pixels again: everything from the first changed call on).
TEST(DialogClickCost, APickerOpenedOrClosedDrawsItsOwnRectangleAgain) {
    auto ed = panelEditor();
    ed->startScreen->dismissed = true;
    WindowHost host;
    ed->host = &host;
    ed->openSectionStyleDialog();
    ed->toolWindows->mouseInDialog = true;
    FreshPainter measure;
    std::vector<Box> drawn;
    const auto frame = [&] {
        ed->drawDialogWindow(measure); // the window's rectangle for this stack
        const Box r = ed->toolWindows->dialogRect;
        drawn.clear();
        ed->paintToolWindowFrame(1, measure, r.xmax - r.xmin, r.ymax - r.ymin, true, drawn);
        return r;
    };
    const auto area = [&] {
        double a = 0;
        for (const Box& b : drawn) a += (b.xmax - b.xmin) * (b.ymax - b.ymin);
        return a;
    };
    const Box window = frame();
    frame();
    Clicker c{*ed, true};
    Vec2 at;
    ASSERT_TRUE(c.region("dlg:color:", at));
    c.click(at);
    ASSERT_EQ(ed->dialogs.size(), 2u);
    ASSERT_EQ(ed->dialogs.back()->kind, 2);
    const Box same = frame();
    ASSERT_EQ(same.xmax - same.xmin, window.xmax - window.xmin) << "the picker lies inside the dialog's window";
    ASSERT_EQ(same.ymax - same.ymin, window.ymax - window.ymin);
    const Dialog& picker = *ed->dialogs.back();
    const double whole = (window.xmax - window.xmin) * (window.ymax - window.ymin);
    const double pickerArea = picker.width * picker.height;
    EXPECT_LT(area(), 0.5 * (whole + pickerArea)) << "opening the picker drew " << area() << " of " << whole;
    ASSERT_TRUE(c.region("dlg:aci:5", at));
    c.click(at);
    ASSERT_EQ(ed->dialogs.size(), 1u);
    frame();
    EXPECT_LT(area(), 0.5 * (whole + pickerArea)) << "the pick drew " << area() << " of " << whole;
    ed->host = nullptr;
}

} // namespace
} // namespace kz::test
