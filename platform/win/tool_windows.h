#pragma once
#include "platform/win/gdiplus_surface.h"

#include "core/commands/api/mouse_codes.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace kz {

struct Dialog;

// The borderless top-level windows the floating panels live in, by kind.
enum ToolKind : int { kToolDialog = 0, kToolViewer = 1, kToolPopup = 2 };

constexpr const wchar_t* kToolClassName = L"Gardelmoran3DDlg";
constexpr const wchar_t* kPopupClassName = L"Gardelmoran3DMenu";

// One entry of the tool-window table, kept for the whole run once made.
struct ToolWindow {
    HWND window = nullptr;
    GdipSurface buffer;
    bool placed = false; // positioned since it was last hidden
    bool kept = false;   // the buffer holds the window's last frame whole
    // A drag of the window by its title band, from the pointer's and the window's screen
    // positions at the press.
    bool dragging = false;
    POINT dragPointer{}, dragWindow{};
};

ToolWindow& toolWindow(int kind);

// x, y, width and height in logical pixels of the main window's client area.
void showAuxWindow(int kind, bool show, double x, double y, double width, double height);
// Draws the panel of the kind into the buffer (device size width x height) through GDI+. On a
// buffer that kept the last frame (kept) a dialog or popup draws again only what changed, its
// device rectangles going to drawn; otherwise drawn holds the whole buffer.
void paintAuxWindow(int kind, GdipSurface& buffer, int width, int height, bool kept = false,
                    std::vector<RECT>* drawn = nullptr);
// Shows, places or hides the three windows as the Editor's state asks; after every main paint
// and every tool-window mouse message.
void syncAuxWindows();
LRESULT CALLBACK auxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// event 0 move, 1 down, 2 up, 3 wheel, 9 leave; x, y in logical pixels of the tool window.
void auxWindowMouse(int kind, ToolWindowMouseEvent event, MouseButton button, double x, double y, bool shift = false,
                    double wheel = 0);
// The main window had a mouse move: the pointer is over it (or it holds the capture), so no
// floating window has it, whether or not that window's leave message came.
void pointerInMainWindow();
// Back buffers of the tool windows, before GDI+ shuts down.
void releaseToolWindows();

// Device size of a tool window: each side to the nearest pixel, at least 40 for the dialog and
// the 3D viewer and 8 for the popup list.
SIZE toolDeviceSize(int kind, double width, double height, double scale);

// Top left of the popup list on the screen. wanted is where it would go unfitted; y is its
// logical top and anchorY the ordinate of the field it opened from (0 none). Near the bottom it
// opens above its anchor, else it ends at the work area's bottom; near the right edge it ends at
// the work area's right; it never leaves the work area's top or left.
POINT placePopup(POINT wanted, SIZE size, const RECT& workArea, double y, double anchorY, double scale);

// Whether a point in client pixels lies on the band that drags a tool window: the 3D viewer's
// top band and a form dialog's title bar, their buttons at the right end left out. The window
// follows the pointer itself while the button is held: the band is client area, never the
// system's caption, whose move loop activates the window (under Wine a window once active then
// waits, without a window manager, two seconds for each hide) and holds the keys until it ends.
bool onDragBand(int kind, POINT client, int clientWidth, double scale,
                const std::vector<std::unique_ptr<Dialog>>* dialogs, double originX, double originY);

// A tool-window mouse event as the 3D viewer names it.
ViewerMouseEvent viewerEvent(ToolWindowMouseEvent event);

} // namespace kz
