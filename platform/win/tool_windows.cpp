/*
 * Keeps three floating windows, owned by the main window, in step with panels the editor draws.
 * syncAuxWindows measures a new form or popup, then shows, moves or hides each window. A paint
 * message draws the panel into the window's own buffer and copies the changed parts to the screen.
 * Mouse messages go to the editor in logical pixels, followed by a repaint and another sync, while
 * key presses are handed to the main window's procedure. The records in the table carry the state
 * between these steps: whether a window is placed, whether its buffer holds the last frame, and
 * whether it is being dragged.
 */
#include "platform/win/tool_windows.h"

#include "core/document/editor/editor.h"
#include "core/commands/api/dialog.h"
#include "core/document/view/viewer3d_state.h"
#include "core/ui/popups/tool_windows_state.h"
#include "platform/win/gdiplus_painter.h"
#include "platform/win/main_window.h"
#include "platform/win/screen_rules.h"
#include "platform/win/win_host.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace kz {

namespace {

// Indexed by kind. A record outlives its window: WM_NCDESTROY empties the handle and the next show
// fills it again.
ToolWindow table[3];
bool dialogClassMade = false, popupClassMade = false;
// The editor's popup serial at the last placement. A different serial means another popup, which
// is measured and placed anew even while the window is showing.
int placedPopupSerial = 0;

constexpr const wchar_t* kTitles[3] = {L"Gardelmoran 3D", L"Visualizador 3D", L"Lista"};

int toPixel(double v) { return int(screen::nearest(v)); }

// A frame of the window, not a repaint of all of it: the frame itself finds what changed. A
// one-pixel update region makes Windows send the paint message.
void askFrame(HWND window) {
    RECT corner{0, 0, 1, 1};
    InvalidateRect(window, &corner, FALSE);
}

// A class that already exists counts as success. After a real failure the caller's flag stays
// false, so the next window creation tries again.
bool registerClass(const wchar_t* name, UINT style) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = auxWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = name;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The window starts hidden at a dummy size; the show functions give it its place and make it
// visible. Being owned by the main window, it stays above it and is destroyed with it.
HWND createToolWindow(int kind) {
    if (!dialogClassMade) dialogClassMade = registerClass(kToolClassName, CS_DBLCLKS);
    if (!popupClassMade) popupClassMade = registerClass(kPopupClassName, CS_DBLCLKS | CS_DROPSHADOW);
    const wchar_t* className = kind == kToolPopup ? kPopupClassName : kToolClassName;
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, className, kTitles[kind], WS_POPUP, 0, 0, 10, 10,
                                  winHost.mainWindow, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) return nullptr;
    // Messages sent while CreateWindowExW runs arrive before this line and read kind 0, so
    // creation messages must not depend on the kind.
    SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(kind));
    winHost.toolWindows[size_t(kind)] = window;
    return window;
}

// Scales first, then shifts by the client origin: at scale 1.5 the point (100, 40) becomes client
// pixel (150, 60). Without a main window it stays a client pixel.
POINT clientToScreen(double x, double y) {
    POINT p{toPixel(x * shell.displayScale), toPixel(y * shell.displayScale)};
    if (winHost.mainWindow) ClientToScreen(winHost.mainWindow, &p);
    return p;
}

RECT workAreaAt(POINT p) {
    RECT area{0, 0, 32768, 32768};
    if (HMONITOR monitor = MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST)) {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(monitor, &info)) area = info.rcWork;
    }
    return area;
}

// The position counts only for the first show after a hide. While the window is placed, x and y
// are ignored, so one the user has dragged stays where it was left and only its size follows the
// panel.
void showFormOrViewer(ToolWindow& tw, SIZE size, double x, double y) {
    if (tw.placed) {
        RECT r{};
        GetWindowRect(tw.window, &r);
        if (r.right - r.left == size.cx && r.bottom - r.top == size.cy) askFrame(tw.window);
        else SetWindowPos(tw.window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    const POINT at = clientToScreen(x, y);
    SetWindowPos(tw.window, HWND_TOP, at.x, at.y, size.cx, size.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    tw.placed = true;
}

void showPopup(ToolWindow& tw, SIZE size, double x, double y) {
    const Editor* ed = shell.editor;
    POINT wanted{};
    const ToolWindow& form = table[kToolDialog];
    // The form's window may have been dragged away from its panel's coordinates, so the popup
    // keeps its offset from the panel's corner, applied to the window's real corner. At scale 2, a
    // popup 30 logical pixels right of dialogRect.xmin opens 60 pixels right of the window's left
    // edge.
    if (form.window && IsWindowVisible(form.window) && ed) {
        RECT r{};
        GetWindowRect(form.window, &r);
        wanted = {r.left + toPixel((x - ed->toolWindows->dialogRect.xmin) * shell.displayScale),
                  r.top + toPixel((y - ed->toolWindows->dialogRect.ymin) * shell.displayScale)};
    } else {
        wanted = clientToScreen(x, y);
    }
    // The popup's record keeps the widget's top edge minus 1 (-1 none); placement wants the field's ordinate.
    const double anchorTop = ed && !ed->dialogs.empty() ? ed->dialogs.back()->anchorTop : -1.0;
    // A stored 99 gives 100; a stored -1 gives 0, which placePopup takes as having no field to
    // stand above.
    const double anchor = anchorTop >= 0 ? anchorTop + 1 : 0.0;
    const POINT at = placePopup(wanted, size, workAreaAt(wanted), y, anchor, shell.displayScale);
    const int serial = ed ? ed->toolWindows->popupSerial : 0;
    RECT now{};
    GetWindowRect(tw.window, &now);
    const bool same =
        now.left == at.x && now.top == at.y && now.right - now.left == size.cx && now.bottom - now.top == size.cy;
    // An unmoved popup with the same serial is not raised or moved again, though it still gets a
    // frame below, since its content may have changed.
    if (!(tw.placed && serial == placedPopupSerial && same)) {
        SetWindowPos(tw.window, HWND_TOP, at.x, at.y, size.cx, size.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        tw.placed = true;
        placedPopupSerial = serial;
    }
    askFrame(tw.window);
}

// Draws the panel once into a buffer the size of the main client area, so that drawing it
// stores the rectangle its window needs.
void measure(int kind, Box& rect) {
    RECT client{};
    if (winHost.mainWindow) GetClientRect(winHost.mainWindow, &client);
    // At least one pixel each way, so that an absent or minimised main window still gives the
    // buffer a valid size.
    const int w = std::max<int>(client.right - client.left, 1), h = std::max<int>(client.bottom - client.top, 1);
    const double lw = w / shell.displayScale, lh = h / shell.displayScale;
    // The reference is the editor's own panel rectangle. It is reset to the whole client area so
    // that the size of an earlier panel does not carry over into this drawing.
    rect = {std::min(0.0, lw), std::min(0.0, lh), std::max(0.0, lw), std::max(0.0, lh)};
    GdipSurface temporary;
    temporary.ensure(w, h);
    if (shell.editor) shell.editor->toolWindows->measuring = true;
    paintAuxWindow(kind, temporary, w, h);
    if (shell.editor) shell.editor->toolWindows->measuring = false;
    // The frame remembered is now the temporary one's: the window draws its next one whole.
    toolWindow(kind).kept = false;
}

void show(int kind, bool visible, const Box& r) {
    showAuxWindow(kind, visible, r.xmin, r.ymin, r.xmax - r.xmin, r.ymax - r.ymin);
}

int kindOf(HWND window) { return int(GetWindowLongPtrW(window, GWLP_USERDATA)); }

LRESULT paintToolWindow(HWND window, int kind) {
    PAINTSTRUCT ps{};
    BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    ToolWindow& tw = toolWindow(kind);
    if (w > 0 && h > 0 && shell.editor) {
        // A rebuilt buffer no longer holds the last frame, so the panel must then be drawn whole
        // instead of only where it changed.
        if (tw.buffer.ensure(w, h)) tw.kept = false;
        if (tw.buffer.bitmap) {
            std::vector<RECT> drawn;
            paintAuxWindow(kind, tw.buffer, w, h, tw.kept, &drawn);
            tw.kept = true;
            // What the frame drew, and whatever the window system asks for, from the buffer, through
            // the window's own device context: the paint message's is clipped to its update
            // region, which the parts drawn again may lie outside of.
            drawn.push_back(ps.rcPaint);
            HDC own = GetDC(window);
            HDC memory = own ? CreateCompatibleDC(own) : nullptr;
            if (memory) {
                HGDIOBJ old = SelectObject(memory, tw.buffer.dib);
                for (const RECT& r : drawn) {
                    // Rectangles rounded outward can pass the client edges, so each is cut to the
                    // buffer: a left of -1 becomes 0. One left with no area is skipped.
                    const RECT c{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, w),
                                 std::min<LONG>(r.bottom, h)};
                    if (c.right > c.left && c.bottom > c.top)
                        BitBlt(own, c.left, c.top, c.right - c.left, c.bottom - c.top, memory, c.left, c.top, SRCCOPY);
                }
                // The buffer's bitmap must be out of the memory context before that is deleted,
                // since the bitmap lives on for the next frame.
                SelectObject(memory, old);
                DeleteDC(memory);
            }
            if (own) ReleaseDC(window, own);
        }
    }
    EndPaint(window, &ps);
    return 0;
}

// Dividing by the display scale undoes the scaling used for painting. The coordinates are signed:
// with the mouse captured, a pointer left of or above the window gives negative values.
LRESULT mouse(int kind, ToolWindowMouseEvent event, MouseButton button, LPARAM lParam, bool shift = false) {
    auxWindowMouse(kind, event, button, GET_X_LPARAM(lParam) / shell.displayScale,
                   GET_Y_LPARAM(lParam) / shell.displayScale, shift);
    return 0;
}

POINT screenPoint(HWND window, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(window, &p);
    return p;
}

// A press on the drag band begins a drag of the window; true when it did.
bool beginBandDrag(HWND window, int kind, LPARAM lParam) {
    const Editor* ed = shell.editor;
    RECT client{};
    GetClientRect(window, &client);
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (!ed ||
        !onDragBand(kind, at, client.right - client.left, shell.displayScale, &ed->dialogs,
                    ed->toolWindows->dialogRect.xmin, ed->toolWindows->dialogRect.ymin))
        return false;
    ToolWindow& tw = toolWindow(kind);
    RECT r{};
    GetWindowRect(window, &r);
    tw.dragging = true;
    // Both starting points are in screen coordinates. Client coordinates would shift as the window
    // itself moves, and the drag would feed back on itself.
    tw.dragPointer = screenPoint(window, lParam);
    tw.dragWindow = {r.left, r.top};
    SetCapture(window);
    return true;
}

// The window follows the pointer by as much as it moved since the press, never activated.
void followBandDrag(HWND window, ToolWindow& tw, LPARAM lParam) {
    const POINT p = screenPoint(window, lParam);
    // Pressed at (500, 300) with the window at (400, 280), a pointer now at (520, 310) puts the
    // window at (420, 290). Counting from the press rather than the last move keeps errors from
    // adding up.
    SetWindowPos(window, nullptr, tw.dragWindow.x + (p.x - tw.dragPointer.x),
                 tw.dragWindow.y + (p.y - tw.dragPointer.y), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void endBandDrag(HWND window, ToolWindow& tw) {
    tw.dragging = false;
    // Capture may already belong to another window, which must not lose it here.
    if (GetCapture() == window) ReleaseCapture();
}

LRESULT auxWndProcUnguarded(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const int kind = std::clamp(kindOf(window), 0, 2);
    switch (message) {
    case WM_PAINT: return paintToolWindow(window, kind);
    // Claims the erasing as done: the buffer is copied over the window anyway, and a background
    // drawn first would flicker.
    case WM_ERASEBKGND: return 1;
    // A click works without activating the window, so the keyboard focus stays where it was.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_MOUSEMOVE: {
        if (ToolWindow& tw = toolWindow(kind); tw.dragging) {
            followBandDrag(window, tw, lParam);
            return 0;
        }
        // Windows drops the tracking once it has sent WM_MOUSELEAVE, so each move asks for it
        // again.
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = window;
        TrackMouseEvent(&track);
        return mouse(kind, ToolWindowMouseEvent::Move, MouseButton::None, lParam);
    }
    // With CS_DBLCLKS the second press of a quick pair arrives as a double click; handling it as a
    // press keeps it from being lost.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (beginBandDrag(window, kind, lParam)) return 0;
        // Capture brings the release here even when the button goes up outside the window.
        SetCapture(window);
        return mouse(kind, ToolWindowMouseEvent::Down, MouseButton::Left, lParam, (wParam & MK_SHIFT) != 0);
    case WM_LBUTTONUP:
        if (ToolWindow& tw = toolWindow(kind); tw.dragging) {
            endBandDrag(window, tw);
            return 0;
        }
        ReleaseCapture();
        return mouse(kind, ToolWindowMouseEvent::Up, MouseButton::Left, lParam);
    // Losing the capture ends the drag; otherwise the window would go on following the pointer
    // with no button held.
    case WM_CAPTURECHANGED: toolWindow(kind).dragging = false; return 0;
    case WM_RBUTTONDOWN: return mouse(kind, ToolWindowMouseEvent::Down, MouseButton::Right, lParam);
    case WM_MBUTTONDOWN:
        SetCapture(window);
        return mouse(kind, ToolWindowMouseEvent::Down, MouseButton::Middle, lParam);
    case WM_MBUTTONUP: ReleaseCapture(); return mouse(kind, ToolWindowMouseEvent::Up, MouseButton::Middle, lParam);
    case WM_MOUSEWHEEL: {
        // Wheel messages carry screen coordinates, unlike the other mouse messages here. A full
        // notch of 120 is passed on as 1.0, and -60 as -0.5.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(window, &p);
        auxWindowMouse(kind, ToolWindowMouseEvent::Wheel, MouseButton::None, p.x / shell.displayScale,
                       p.y / shell.displayScale, false, GET_WHEEL_DELTA_WPARAM(wParam) / 120.0);
        return 0;
    }
    case WM_MOUSELEAVE: auxWindowMouse(kind, ToolWindowMouseEvent::Leave, MouseButton::None, 0, 0); return 0;
    case WM_NCDESTROY: {
        // Gone with its owner: the next show makes a new one.
        ToolWindow& tw = toolWindow(kind);
        // Cleared only if the record still names this window. A stale handle would keep
        // showAuxWindow from creating a new one.
        if (tw.window == window) {
            tw.window = nullptr;
            tw.placed = false;
            winHost.toolWindows[size_t(kind)] = nullptr;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

// Out-of-range kinds are clamped, so -1 gives the first record and 7 the last.
ToolWindow& toolWindow(int kind) { return table[std::clamp(kind, 0, 2)]; }

SIZE toolDeviceSize(int kind, double width, double height, double scale) {
    // The minimum is in device pixels, applied after scaling: a form 20 by 100 at scale 1.5 would
    // be 30 by 150 and becomes 40 by 150.
    const int least = kind == kToolPopup ? 8 : 40;
    return {std::max(toPixel(width * scale), least), std::max(toPixel(height * scale), least)};
}

POINT placePopup(POINT wanted, SIZE size, const RECT& work, double y, double anchorY, double scale) {
    POINT at = wanted;
    if (at.y + size.cy > work.bottom) {
        at.y = work.bottom - size.cy;
        if (anchorY > 0) {
            // Stands the popup on the field's top edge. With a work bottom of 1000, wanted top
            // 900, height 200, y 420, anchor 400 and scale 1, the field's top is at 880 and the
            // popup goes to 680. Without an anchor it would only be pushed up to 800.
            at.y = wanted.y - toPixel((y - anchorY) * scale) - size.cy;
            if (at.y < work.top) at.y = work.bottom - size.cy;
        }
        // For a popup taller than the work area the top edge wins, so its beginning stays visible;
        // the left edge wins likewise below.
        if (at.y < work.top) at.y = work.top;
    }
    if (at.x + size.cx > work.right) at.x = std::max<LONG>(work.right - size.cx, work.left);
    if (at.x < work.left) at.x = work.left;
    return at;
}

bool onDragBand(int kind, POINT client, int clientWidth, double scale,
                const std::vector<std::unique_ptr<Dialog>>* dialogs, double originX, double originY) {
    // The viewer's band is 30 logical pixels high and leaves out the rightmost 34; at scale 2 that
    // is 60 and 68 device pixels.
    if (kind == kToolViewer) return client.y < 30 * scale && client.x < clientWidth - 34 * scale;
    if (kind != kToolDialog || !dialogs) return false;
    const double px = client.x / scale + originX, py = client.y / scale + originY;
    // Searches from the last dialog back, and the first one containing the point decides alone, so
    // a band covered by a later dialog cannot start a drag.
    for (auto it = dialogs->rbegin(); it != dialogs->rend(); ++it) {
        const Dialog& d = **it;
        if (px < d.x || px > d.x + d.width || py < d.y || py > d.y + d.height) continue;
        // The band is the top 40 logical pixels without the right end: for a dialog at x 100 and
        // 300 wide it reaches to 356.
        return !isPopup(d) && py - d.y <= 40 && d.x + d.width - px >= 44;
    }
    return false;
}

ViewerMouseEvent viewerEvent(ToolWindowMouseEvent event) {
    switch (event) {
    case ToolWindowMouseEvent::Move: return ViewerMouseEvent::Move;
    case ToolWindowMouseEvent::Down: return ViewerMouseEvent::Down;
    case ToolWindowMouseEvent::Up: return ViewerMouseEvent::Up;
    case ToolWindowMouseEvent::Wheel: return ViewerMouseEvent::Wheel;
    case ToolWindowMouseEvent::Leave: break;
    }
    return ViewerMouseEvent::Leave;
}

void showAuxWindow(int kind, bool visible, double x, double y, double width, double height) {
    ToolWindow& tw = toolWindow(kind);
    // Hiding forgets the place and the kept frame, so the next show positions the window afresh
    // and draws it whole. Hiding an already hidden window only resets the record, which lets every
    // sync call this.
    if (!visible) {
        tw.dragging = false;
        if (tw.window && IsWindowVisible(tw.window)) {
            ShowWindow(tw.window, SW_HIDE);
            if (GetCapture() == tw.window) ReleaseCapture();
            if (winHost.mainWindow) InvalidateRect(winHost.mainWindow, nullptr, FALSE);
        }
        tw.placed = false;
        tw.kept = false;
        return;
    }
    if (!tw.window && !(tw.window = createToolWindow(kind))) {
        // The panels go back into the main window.
        if (shell.editor) shell.editor->janelasfora = false;
        return;
    }
    const SIZE size = toolDeviceSize(kind, width, height, shell.displayScale);
    if (kind == kToolPopup) showPopup(tw, size, x, y);
    else showFormOrViewer(tw, size, x, y);
}

void paintAuxWindow(int kind, GdipSurface& buffer, int width, int height, bool kept, std::vector<RECT>* drawn) {
    Editor* ed = shell.editor;
    // Emptied before the early return, so a caller never copies rectangles from an earlier frame.
    if (drawn) drawn->clear();
    if (!buffer.bitmap || !ed || width <= 0 || height <= 0) return;
    const double scale = shell.displayScale;
    const auto draw = [ed, kind, kept, drawn, width, height, scale](Painter& p) {
        if (kind == kToolViewer) {
            // The viewer is drawn whole each time, so its entire area is reported; the other kinds
            // report only the boxes the editor returns.
            ed->paintViewer3dWindow(p, 0);
            if (drawn) drawn->push_back(RECT{0, 0, width, height});
            return;
        }
        std::vector<Box> boxes;
        ed->paintToolWindowFrame(kind == kToolPopup ? 2 : 1, p, width / scale, height / scale, kept, boxes);
        if (!drawn) return;
        for (const Box& b : boxes) {
            // Rounded outward so that partly touched pixels are copied too: at scale 1.5, a box
            // from 1 to 3 covers pixels 1 to 5.
            const screen::PixelRect r = screen::coveringPixels(b.xmin, b.ymin, b.xmax - b.xmin, b.ymax - b.ymin, scale);
            drawn->push_back(RECT{r.left, r.top, r.right, r.bottom});
        }
    };
    paintGdipFrame(
        buffer, gdipText(), shell.displayScale, nullptr, draw, [ed](const std::string& line) { ed->warn(line); },
        "; erro ao desenhar a janela: ");
    // Completes drawing that GDI may still hold in its batch before the buffer's pixels are used.
    GdiFlush();
}

// The form comes before the popup because showPopup reads the form window's position on the
// screen. Measuring comes before showing because the window's size is taken from the rectangle it
// fills in.
void syncAuxWindows() {
    Editor* ed = shell.editor;
    if (!ed) return;
    const bool form = ed->formInWindow();
    if (form && !table[kToolDialog].placed) measure(kToolDialog, ed->toolWindows->dialogRect);
    show(kToolDialog, form, ed->toolWindows->dialogRect);

    const bool popup = ed->popupInWindow();
    if (popup && (!table[kToolPopup].placed || ed->toolWindows->popupSerial != placedPopupSerial))
        measure(kToolPopup, ed->toolWindows->popupRect);
    show(kToolPopup, popup, ed->toolWindows->popupRect);

    const bool viewer = ed->viewer3dInOwnWindow();
    // The viewer needs no measuring: its size comes from its own state, rounded and then widened
    // by the fixed margins, so a width of 400.6 gives 405.
    showAuxWindow(kToolViewer, viewer, toPixel(ed->viewer3d->pos.x), toPixel(ed->viewer3d->pos.y),
                  toPixel(ed->viewer3d->width) + 4, toPixel(ed->viewer3d->height) + 6);
}

void auxWindowMouse(int kind, ToolWindowMouseEvent event, MouseButton button, double x, double y, bool shift,
                    double wheel) {
    Editor* ed = shell.editor;
    if (!ed) return;
    if (kind == kToolViewer) {
        ed->viewer3dWindowMouse(viewerEvent(event), button, x, y, shift, wheel);
    } else {
        if (kind == kToolDialog) ed->dialogWindowMouse(event, button, x, y, shift, wheel);
        else ed->popupWindowMouse(event, button, x, y, shift, wheel);
    }
    // What the click changed shows in the panel and in the main window alike.
    winHost.repaint();
    // An event may open, close or resize a panel, so the windows are matched again at once. This
    // can hide the very window whose message is being handled.
    syncAuxWindows();
}

void pointerInMainWindow() {
    Editor* ed = shell.editor;
    if (!ed) return;
    // A floating window that still believed it had the pointer would show hover where the main
    // window's pointer lies in its coordinates, and draw itself again on every move.
    ed->toolWindows->mouseInDialog = false;
    ed->toolWindows->mouseInPopup = false;
    ed->viewer3d->mouseInWindow = false;
}

LRESULT CALLBACK auxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_CHAR || message == WM_SYSKEYDOWN) {
        // The keyboard works as in the main window, with its recovery from a failed handler.
        return winHost.mainWindow ? mainWndProcGuarded(winHost.mainWindow, message, wParam, lParam) : 0;
    }
    HandlerScope depth;
    // An exception must not leave a window procedure into Windows. The warning has its own guard
    // because reporting can throw as well.
    try {
        return auxWndProcUnguarded(window, message, wParam, lParam);
    } catch (const std::exception& e) {
        try {
            if (shell.editor) shell.editor->warn(std::string("; erro interno: ") + e.what());
        } catch (...) {}
    } catch (...) {
        try {
            if (shell.editor) shell.editor->warn("; erro interno na janela");
        } catch (...) {}
    }
    return 0;
}

// Frees only the buffers; the windows and their records stay, and a later paint obtains a buffer
// again through ensure.
void releaseToolWindows() {
    for (ToolWindow& tw : table) tw.buffer.release();
}

} // namespace kz
