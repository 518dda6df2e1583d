#pragma once
#include "platform/win/d2d_state.h"
#include "platform/win/gdiplus_painter.h"

#include <windows.h>

namespace kz {

// What one paint of the main window needs from its caller.
struct MainPaint {
    double scale = 1.0;      // display scale, device pixels per logical pixel
    bool useDirect2D = true; // the "placavideo" setting
    PaintRoutine draw;       // draws the whole window in logical pixels
    PrintRoutine print;      // a failure or a fallback for the command line, said as a warning
};

// Printed once, when the third failed Direct2D frame in a row gives Direct2D up for the run.
inline constexpr const char* kDirect2DGaveUp =
    "; o desenho pela placa de video falhou neste computador: usando o GDI+ (processador)";

// One WM_PAINT of the main window, BeginPaint to EndPaint: a Direct2D frame when asked for and
// Direct2D has not failed for good, otherwise a GDI+ frame into the back buffer copied to the
// window. A Direct2D frame that cannot be shown invalidates the window so that it is drawn again.
void paintMainWindow(HWND window, const MainPaint& paint, GdipScreen& gdip = gdipScreen(), D2DState& d2d = d2dState(),
                     GdipText& text = gdipText());

// After an exception in a window handler: every GDI+ cache is marked invalid and the Direct2D
// cached bitmaps are dropped (the target and the brush stay).
void dropScreenCaches(GdipScreen& gdip = gdipScreen(), D2DState& d2d = d2dState());

// Draws one frame on the state's current target (window or device context): BeginDraw, the
// display scaling, draw, closing what draw left open, EndDraw. Returns EndDraw's result;
// cacheFailed tells whether ending an open cache failed.
HRESULT paintD2DFrame(D2DState& d2d, double scale, const PaintRoutine& draw, const PrintRoutine& print,
                      bool& cacheFailed);

} // namespace kz
