#include "core/document/editor/editor.h"
#include "core/commands/api/dialog.h"
#include "platform/win/main_window.h"
#include "platform/win/tool_windows.h"
#include "platform/win/win_host.h"
#include "core/document/view/viewer3d_state.h"
#include "core/ui/popups/tool_windows_state.h"
#include "gdiplus_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kz::test {
namespace {

TEST(ToolWindowRules, DeviceSizeHasAFloor) {
    struct Case {
        int kind;
        double w, h, scale;
        LONG cx, cy;
    };
    const Case cases[] = {
        {kToolDialog, 200, 100, 1.5, 300, 150},  {kToolDialog, 20, 20, 1.5, 40, 40},
        {kToolViewer, 564, 426, 1.25, 705, 533}, // 532.5 rounds away from zero
        {kToolPopup, 3, 5, 1.0, 8, 8},           {kToolPopup, 150.3, 90, 1.0, 150, 90},
    };
    for (const Case& c : cases) {
        const SIZE s = toolDeviceSize(c.kind, c.w, c.h, c.scale);
        EXPECT_EQ(s.cx, c.cx) << c.kind << " " << c.w;
        EXPECT_EQ(s.cy, c.cy) << c.kind << " " << c.h;
    }
}

TEST(ToolWindowRules, PopupStaysOnTheWorkArea) {
    const RECT work{0, 0, 1600, 1000};
    struct Case {
        const char* what;
        POINT wanted;
        SIZE size;
        double y, anchor, scale;
        POINT expected;
    };
    const Case cases[] = {
        {"fits as it is", {100, 200}, {200, 300}, 200, 0, 1.0, {100, 200}},
        {"pushed up to end at the bottom", {100, 800}, {200, 300}, 800, 0, 1.0, {100, 700}},
        // Field from y 760 to 790 at scale 1.5: the list ends where the field begins.
        {"opens above its anchor", {100, 1185}, {200, 300}, 790, 760, 1.5, {100, 840}},
        {"too tall above: back to the bottom", {100, 900}, {200, 900}, 900, 850, 1.0, {100, 100}},
        {"never above the top", {100, 500}, {200, 1200}, 500, 0, 1.0, {100, 0}},
        {"moved left to end at the right edge", {1500, 100}, {300, 200}, 100, 0, 1.0, {1300, 100}},
        {"wider than the screen keeps the left edge", {1500, 100}, {1800, 200}, 100, 0, 1.0, {0, 100}},
        {"left of the work area", {-50, 100}, {100, 100}, 100, 0, 1.0, {0, 100}},
    };
    for (const Case& c : cases) {
        const POINT at = placePopup(c.wanted, c.size, work, c.y, c.anchor, c.scale);
        EXPECT_EQ(at.x, c.expected.x) << c.what;
        EXPECT_EQ(at.y, c.expected.y) << c.what;
    }
}

TEST(ToolWindowRules, TitleBandsDragTheirWindows) {
    // 3D viewer at scale 1: the top 30 pixels drag, except the rightmost 34 (its buttons).
    EXPECT_TRUE(onDragBand(kToolViewer, {10, 5}, 500, 1.0, nullptr, 0, 0));
    EXPECT_FALSE(onDragBand(kToolViewer, {470, 5}, 500, 1.0, nullptr, 0, 0));
    EXPECT_FALSE(onDragBand(kToolViewer, {10, 31}, 500, 1.0, nullptr, 0, 0));
    EXPECT_TRUE(onDragBand(kToolViewer, {10, 40}, 500, 1.5, nullptr, 0, 0)) << "45 pixels at 1.5";
    EXPECT_FALSE(onDragBand(kToolPopup, {10, 5}, 500, 1.0, nullptr, 0, 0));

    std::vector<std::unique_ptr<Dialog>> dialogs;
    auto form = std::make_unique<Dialog>();
    form->x = 100;
    form->y = 50;
    form->width = 400;
    form->height = 300;
    dialogs.push_back(std::move(form));
    // The tool window's origin is the dialog window rectangle's corner (90, 40).
    EXPECT_TRUE(onDragBand(kToolDialog, {20, 20}, 500, 1.0, &dialogs, 90, 40));
    EXPECT_FALSE(onDragBand(kToolDialog, {20, 60}, 500, 1.0, &dialogs, 90, 40)) << "below the title bar";
    EXPECT_FALSE(onDragBand(kToolDialog, {380, 20}, 500, 1.0, &dialogs, 90, 40)) << "the close button";
    EXPECT_FALSE(onDragBand(kToolDialog, {5, 5}, 500, 1.0, &dialogs, 90, 40)) << "outside every dialog";

    auto menu = std::make_unique<Dialog>();
    menu->kind = 3;
    menu->x = 100;
    menu->y = 50;
    menu->width = 200;
    menu->height = 100;
    dialogs.push_back(std::move(menu));
    EXPECT_FALSE(onDragBand(kToolDialog, {20, 20}, 500, 1.0, &dialogs, 90, 40)) << "the popup on top takes the point";
}

TEST(ToolWindowRules, ViewerNumbersItsEvents) {
    EXPECT_EQ(viewerEvent(ToolWindowMouseEvent::Move), ViewerMouseEvent::Move);
    EXPECT_EQ(viewerEvent(ToolWindowMouseEvent::Down), ViewerMouseEvent::Down);
    EXPECT_EQ(viewerEvent(ToolWindowMouseEvent::Up), ViewerMouseEvent::Up);
    EXPECT_EQ(viewerEvent(ToolWindowMouseEvent::Wheel), ViewerMouseEvent::Wheel);
    EXPECT_EQ(viewerEvent(ToolWindowMouseEvent::Leave), ViewerMouseEvent::Leave);
}

class ToolWindowShell : public ::testing::Test {
protected:
    void SetUp() override {
        savedScale = shell.displayScale;
        editor = std::make_unique<Editor>();
        shell.editor = editor.get();
        main = createMainWindow(GetModuleHandleW(nullptr));
        ASSERT_TRUE(main);
    }
    void TearDown() override {
        showAuxWindow(kToolDialog, false, 0, 0, 0, 0);
        shell.editor = nullptr;
        DestroyWindow(main);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
        winHost.mainWindow = nullptr;
        shell.displayScale = savedScale;
    }
    // Each of CONFIGURAR and CAMADA opened in its floating window, as after the frame that
    // showed it, drawn through GDI+ as the shell draws it; body gets the window and its client
    // size; Esc closes the dialog afterwards.
    void forEachFloatingDialog(const std::function<void(HWND, int, int)>& body) {
        testText(); // GDI+ started
        editor->host = &winHost;
        editor->startPage = false;
        for (const char* command : {"CONFIGURAR", "CAMADA"}) {
            SCOPED_TRACE(command);
            editor->runCommand(command);
            ASSERT_TRUE(editor->formInWindow());
            syncAuxWindows();
            HWND tool = toolWindow(kToolDialog).window;
            ASSERT_TRUE(tool);
            RECT client{};
            GetClientRect(tool, &client);
            body(tool, client.right, client.bottom);
            for (int k = 0; k < 3 && !editor->dialogs.empty(); ++k) SendMessageW(tool, WM_KEYDOWN, VK_ESCAPE, 0);
            ASSERT_TRUE(editor->dialogs.empty());
        }
        editor->host = nullptr;
    }
    // The dialog window's frame drawn afresh into a new buffer of w x h pixels.
    static std::vector<uint32_t> freshFrame(int w, int h) {
        GdipSurface surface;
        surface.ensure(w, h);
        paintAuxWindow(kToolDialog, surface, w, h);
        return std::vector<uint32_t>(surface.pixels, surface.pixels + size_t(w) * size_t(h));
    }
    std::unique_ptr<Editor> editor;
    HWND main = nullptr;
    double savedScale = 1;
};

TEST_F(ToolWindowShell, DialogWindowIsPlacedSizedAndNeverActivated) {
    shell.displayScale = 1.5;
    showAuxWindow(kToolDialog, true, 100, 60, 200, 100);
    ToolWindow& tw = toolWindow(kToolDialog);
    ASSERT_TRUE(tw.window);
    EXPECT_EQ(winHost.toolWindows[kToolDialog], tw.window);
    EXPECT_TRUE(tw.placed);
    EXPECT_TRUE(IsWindowVisible(tw.window));
    RECT r{};
    GetWindowRect(tw.window, &r);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 150);
    POINT corner{150, 90};
    ClientToScreen(main, &corner);
    EXPECT_EQ(r.left, corner.x);
    EXPECT_EQ(r.top, corner.y);
    EXPECT_EQ(GetWindow(tw.window, GW_OWNER), main);
    EXPECT_EQ(SendMessageW(tw.window, WM_MOUSEACTIVATE, WPARAM(main), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);

    // Once placed only the size follows; the user may have dragged it.
    showAuxWindow(kToolDialog, true, 400, 400, 300, 100);
    RECT moved{};
    GetWindowRect(tw.window, &moved);
    EXPECT_EQ(moved.left, r.left);
    EXPECT_EQ(moved.right - moved.left, 450);

    showAuxWindow(kToolDialog, false, 0, 0, 0, 0);
    EXPECT_FALSE(IsWindowVisible(tw.window));
    EXPECT_FALSE(tw.placed) << "the next opening takes the dialog's own place again";
    EXPECT_TRUE(IsWindow(tw.window)) << "hiding keeps the window";
}

// The title band of a floating dialog is the window's own client area: a press there and a move
// drag the window by as much as the pointer moved, without the system's caption and its move
// loop, which activates the window (under Wine, without a window manager, a window once active
// waits two seconds for each hide: the Esc after such a click closed the dialog only then). The
// press reaches no region of the dialog, and Esc still hides the window with the key.
TEST_F(ToolWindowShell, ADragOfTheTitleBandMovesTheWindowWithoutActivatingIt) {
    forEachFloatingDialog([&](HWND tool, int w, int) {
        const Dialog& d = *editor->dialogs.back();
        const Box& at = editor->toolWindows->dialogRect;
        const int bx = int((d.x - at.xmin + 30) * shell.displayScale),
                  by = int((d.y - at.ymin + 20) * shell.displayScale);
        POINT onScreen{bx, by};
        ClientToScreen(tool, &onScreen);
        EXPECT_EQ(SendMessageW(tool, WM_NCHITTEST, 0, MAKELPARAM(onScreen.x, onScreen.y)), HTCLIENT);
        RECT before{};
        GetWindowRect(tool, &before);
        const HWND activeBefore = GetActiveWindow();
        const uint64_t display = editor->displayStamp;
        SendMessageW(tool, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bx, by));
        EXPECT_TRUE(toolWindow(kToolDialog).dragging);
        EXPECT_EQ(GetCapture(), tool);
        // The window moves under the pointer: its client point stays where the press was.
        SendMessageW(tool, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(bx + 37, by + 21));
        RECT moved{};
        GetWindowRect(tool, &moved);
        EXPECT_EQ(moved.left, before.left + 37);
        EXPECT_EQ(moved.top, before.top + 21);
        EXPECT_EQ(moved.right - moved.left, before.right - before.left);
        SendMessageW(tool, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(bx - 10, by + 5));
        RECT again{};
        GetWindowRect(tool, &again);
        EXPECT_EQ(again.left, before.left + 27);
        EXPECT_EQ(again.top, before.top + 26);
        SendMessageW(tool, WM_LBUTTONUP, 0, MAKELPARAM(bx - 10, by + 5));
        EXPECT_FALSE(toolWindow(kToolDialog).dragging);
        EXPECT_NE(GetCapture(), tool);
        EXPECT_EQ(editor->displayStamp, display) << "the dialog got neither the press nor the moves";
        EXPECT_NE(GetActiveWindow(), tool);
        EXPECT_EQ(GetActiveWindow(), activeBefore);
        // A press below the band is the dialog's.
        SendMessageW(tool, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(w / 2, by + int(60 * shell.displayScale)));
        SendMessageW(tool, WM_LBUTTONUP, 0, MAKELPARAM(w / 2, by + int(60 * shell.displayScale)));
        EXPECT_FALSE(toolWindow(kToolDialog).dragging);
        EXPECT_NE(editor->displayStamp, display);
        // Esc during a drag ends it with the dialog.
        SendMessageW(tool, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bx, by));
        SendMessageW(tool, WM_KEYDOWN, VK_ESCAPE, 0);
        for (int k = 0; k < 2 && !editor->dialogs.empty(); ++k) SendMessageW(tool, WM_KEYDOWN, VK_ESCAPE, 0);
        EXPECT_TRUE(editor->dialogs.empty());
        EXPECT_FALSE(IsWindowVisible(tool));
        EXPECT_FALSE(toolWindow(kToolDialog).dragging);
        EXPECT_NE(GetCapture(), tool);
    });
}

TEST_F(ToolWindowShell, KeysTypedInAToolWindowReachTheCommandLine) {
    showAuxWindow(kToolDialog, true, 10, 10, 100, 100);
    HWND tool = toolWindow(kToolDialog).window;
    ASSERT_TRUE(tool);
    SendMessageW(tool, WM_CHAR, L'L', 0);
    SendMessageW(tool, WM_CHAR, L'I', 0);
    EXPECT_EQ(editor->commandText, "LI");
}

// Esc typed while a dialog shows in its floating window (the keys reach the window that has the
// focus) closes it, and its window leaves the screen with the key, before any frame is painted:
// on a slow engine the main window's next frame comes seconds after the keys typed next.
TEST_F(ToolWindowShell, EscClosesTheFloatingDialogAndHidesItsWindowAtOnce) {
    editor->host = &winHost;
    editor->startPage = false;
    for (const char* command : {"CONFIGURAR", "CAMADA"}) {
        SCOPED_TRACE(command);
        editor->runCommand(command);
        ASSERT_FALSE(editor->dialogs.empty());
        ASSERT_TRUE(editor->formInWindow());
        syncAuxWindows(); // as after the frame that showed it
        HWND tool = toolWindow(kToolDialog).window;
        ASSERT_TRUE(tool);
        ASSERT_TRUE(IsWindowVisible(tool));
        SendMessageW(tool, WM_KEYDOWN, VK_ESCAPE, 0);
        EXPECT_TRUE(editor->dialogs.empty());
        EXPECT_FALSE(IsWindowVisible(tool)) << "no frame was painted";
    }
    editor->host = nullptr;
}

// A floating window whose leave message never came (the pointer jumped, a message was lost)
// gives the pointer up at the main window's next move: it shows no hover where the main
// window's pointer would lie in its coordinates, and is drawn as if the pointer had never been
// over it, pixel for pixel.
TEST_F(ToolWindowShell, AMoveOverTheMainWindowTakesThePointerFromTheFloatingWindows) {
    forEachFloatingDialog([&](HWND tool, int w, int h) {
        const std::vector<uint32_t> untouched = freshFrame(w, h);
        // Over the dialog's rows, then over the main window at the same main-window point.
        const Box& at = editor->toolWindows->dialogRect;
        bool hovered = false;
        for (int y = 60; y < h - 20 && !hovered; y += 12) {
            SendMessageW(tool, WM_MOUSEMOVE, 0, MAKELPARAM(w / 2, y));
            hovered = freshFrame(w, h) != untouched;
            if (!hovered) continue;
            EXPECT_TRUE(editor->toolWindows->mouseInDialog);
            editor->viewer3d->mouseInWindow = true;
            editor->toolWindows->mouseInPopup = true;
            SendMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(int(at.xmin) + w / 2, int(at.ymin) + y));
            EXPECT_FALSE(editor->toolWindows->mouseInDialog);
            EXPECT_FALSE(editor->toolWindows->mouseInPopup);
            EXPECT_FALSE(editor->viewer3d->mouseInWindow);
            EXPECT_TRUE(freshFrame(w, h) == untouched) << "the frame of a dialog the pointer never reached";
        }
        EXPECT_TRUE(hovered) << "some row of the dialog shows the pointer over it";
    });
}

// The floating dialog's window draws again only what changed since its last frame; each such
// frame equals the frame drawn afresh, pixel for pixel, through every turn of a settings tab
// (most of the window changes: what changed is taken from the first to the last call that
// differs), the pointer moving over it, and typing into a field.
TEST_F(ToolWindowShell, AFloatingDialogsFrameDrawnInPartEqualsTheFrameDrawnAfresh) {
    forEachFloatingDialog([&](HWND tool, int w, int h) {
        GdipSurface kept;
        kept.ensure(w, h);
        paintAuxWindow(kToolDialog, kept, w, h, false);
        int steps = 0;
        const auto compare = [&](const std::string& what) {
            paintAuxWindow(kToolDialog, kept, w, h, true);
            const std::vector<uint32_t> fresh = freshFrame(w, h);
            int differing = 0;
            for (size_t i = 0; i < fresh.size(); ++i)
                if (kept.pixels[i] != fresh[i]) ++differing;
            EXPECT_EQ(differing, 0) << what;
            // The frame drawn afresh is remembered as the last one; the kept surface holds it too.
            paintAuxWindow(kToolDialog, kept, w, h, false);
            ++steps;
        };
        Dialog& d = *editor->dialogs.back();
        for (size_t t = 0; t < d.tabs.size(); ++t) {
            editor->dialogAction("dlg:tab:" + std::to_string(t));
            compare("tab " + std::to_string(t));
            editor->dialogAction("dlg:tab:" + std::to_string((t + 3) % d.tabs.size()));
            compare("tab " + std::to_string((t + 3) % d.tabs.size()) + " after " + std::to_string(t));
        }
        for (int y = 50; y < h - 20; y += 61) {
            SendMessageW(tool, WM_MOUSEMOVE, 0, MAKELPARAM(w / 3 + y % 97, y));
            compare("pointer at " + std::to_string(y));
        }
        for (const HitRegion& hit : editor->toolWindows->dialogHits)
            if (hit.action.rfind("dlg:f:", 0) == 0) {
                const Box& at = editor->toolWindows->dialogRect;
                const LPARAM point = MAKELPARAM(int(hit.x + hit.w / 2 - at.xmin), int(hit.y + hit.h / 2 - at.ymin));
                SendMessageW(tool, WM_LBUTTONDOWN, MK_LBUTTON, point);
                SendMessageW(tool, WM_LBUTTONUP, 0, point);
                compare("field clicked");
                for (const wchar_t c : {L'1', L'2'}) {
                    SendMessageW(tool, WM_CHAR, c, 0);
                    compare("digit typed");
                }
                SendMessageW(tool, WM_KEYDOWN, VK_BACK, 0);
                compare("Backspace");
                break;
            }
        EXPECT_GE(steps, 5);
    });
}

} // namespace
} // namespace kz::test
