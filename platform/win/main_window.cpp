#include "platform/win/main_window.h"

#include "core/ui/theme.h"
#include "platform/win/screen_frame.h"

#include <shellapi.h>
#include <gdiplus.h>

#include <exception>

namespace kz {

Shell shell;

namespace gp = Gdiplus::DllExports;

bool startShell() {
    SetProcessDPIAware();

    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&shell.gdiplusToken, &input, nullptr) != Gdiplus::Ok) return false;

    HDC screen = GetDC(nullptr);
    shell.displayScale = GetDeviceCaps(screen, LOGPIXELSX) / 96.0;
    ReleaseDC(nullptr, screen);
    if (shell.displayScale < 1.0) shell.displayScale = 1.0;

    Gdiplus::GpFontFamily* family = nullptr;
    if (gp::GdipCreateFontFamilyFromName(L"Segoe UI", nullptr, &family) != Gdiplus::Ok)
        gp::GdipCreateFontFamilyFromName(L"Arial", nullptr, &family);
    shell.fontFamily = family;
    gdipText().attach(family);

    shell.uiThread = GetCurrentThreadId();
    return true;
}

HWND createMainWindow(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = mainWndProcGuarded;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    if (!icon) icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    wc.hIcon = icon;
    wc.hIconSm = icon;
    wc.lpszClassName = kMainClassName;
    if (!RegisterClassExW(&wc)) return nullptr;

    int width = int(1400 * shell.displayScale);
    int height = int(860 * shell.displayScale);
    shell.mainWindow = CreateWindowExW(WS_EX_ACCEPTFILES, kMainClassName, kMainTitle, WS_OVERLAPPEDWINDOW,
                                       CW_USEDEFAULT, CW_USEDEFAULT, width, height, nullptr, nullptr, instance,
                                       nullptr);
    return shell.mainWindow;
}

void stopShell() {
    gdipScreen().release();
    d2dState().release();
    gdipText().release();
    if (shell.fontFamily) gp::GdipDeleteFontFamily(static_cast<Gdiplus::GpFontFamily*>(shell.fontFamily));
    shell.fontFamily = nullptr;
    if (shell.gdiplusToken) Gdiplus::GdiplusShutdown(shell.gdiplusToken);
    shell.gdiplusToken = 0;
}

// Until the Editor paints, a frame is the drawing background.
static void paint(HWND window) {
    MainPaint frame;
    frame.scale = shell.displayScale;
    frame.draw = [](Painter& p) { p.clear(drawingBackgroundColor(0)); };
    paintMainWindow(window, frame);
}

LRESULT mainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_PAINT:
        paint(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_TIMER:
        return 0;
    case WM_DROPFILES:
        DragFinish(reinterpret_cast<HDROP>(wParam));
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK mainWndProcGuarded(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return mainWndProc(window, message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

} // namespace kz
