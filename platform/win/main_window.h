#pragma once
#include <windows.h>

namespace kz {

// Process-wide state of the window shell; one instance, owned by the entry point.
struct Shell {
    double displayScale = 1.0;  // screen DPI / 96, never below 1
    ULONG_PTR gdiplusToken = 0;
    void* fontFamily = nullptr;  // GpFontFamily*: "Segoe UI", else "Arial"
    HWND mainWindow = nullptr;
    DWORD uiThread = 0;
};

extern Shell shell;

constexpr const wchar_t* kMainClassName = L"Gardelmoran3DWnd";
constexpr const wchar_t* kMainTitle = L"Gardelmoran 3D";
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 60;

// Start-up steps that come before any window: DPI awareness, GDI+, display scale, font family.
bool startShell();
// Registers "Gardelmoran3DWnd" and creates the main window at 1400 x 860 times the display scale.
HWND createMainWindow(HINSTANCE instance);
// Releases what startShell made, GDI+ last.
void stopShell();

LRESULT CALLBACK mainWndProcGuarded(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT mainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace kz
