#pragma once
#include <windows.h>

#include <functional>
#include <string>

namespace kz {

class Editor;

// Process-wide state of the window shell; one instance, owned by the entry point.
struct Shell {
    double displayScale = 1.0; // screen DPI / 96, never below 1
    ULONG_PTR gdiplusToken = 0;
    void* fontFamily = nullptr; // GpFontFamily*: "Segoe UI", else "Arial"
    // Set just after the Editor is built and cleared before it is destroyed, so that a message
    // dispatched during its destruction finds none.
    Editor* editor = nullptr;
    HCURSOR openHand = nullptr, closedHand = nullptr;
    bool handsMade = false;
    // Window handlers in progress on this thread (message boxes and modal loops nest them).
    int handlerDepth = 0;
    // Test seam: production leaves it empty and the questions go to MessageBoxW.
    std::function<int(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags)> messageBox;
};

extern Shell shell;

// Counts a window handler in progress for as long as it lives.
struct HandlerScope {
    HandlerScope() { ++shell.handlerDepth; }
    ~HandlerScope() { --shell.handlerDepth; }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
};

constexpr const wchar_t* kMainClassName = L"Gardelmoran3DWnd";
constexpr const wchar_t* kMainTitle = L"Gardelmoran 3D";
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 60;

// Display scale of a screen DPI: DPI / 96, never below 1.
double displayScaleOf(int dpi);
// Size of the main window at creation: 1400 x 860 times the scale, truncated.
SIZE mainWindowSize(double scale);

// Start-up steps that come before the Editor: DPI awareness, GDI+, display scale, font family.
bool startShell();
// Registers "Gardelmoran3DWnd" (once) and creates the main window, which the host then owns,
// whole inside the work area of the screen it opens on.
HWND createMainWindow(HINSTANCE instance);
// Moves the window, shrinking it when it must, into the work area of its screen.
void fitToWorkArea(HWND window);
// Releases what startShell and the windows made, GDI+ last.
void stopShell();

// The program's folder with its last separator; empty when its path has none.
std::wstring programFolder();
// In the folder, the first of "gardelmoran.lsp" and "vorlandix.lsp" that exists; empty for none.
std::wstring startupLispFile(const std::wstring& folder);
// The first argument of a command line (UTF-8); empty when there is none.
std::string firstArgument(const wchar_t* commandLine);

// kz::Key code of a virtual key with the modifiers held; 0 for a key the shell leaves alone.
int keyCode(UINT virtualKey, bool ctrl, bool shift);

// Asks about every modified block tab, then every modified drawing tab; true when the program
// may close (or a dropped file may be opened). An answer No keeps the drawing and its changes
// where they are.
bool confirmClose(HWND window);

// Writes recovery copies of the modified drawings and tells the user the program ends.
LONG WINAPI crashFilter(EXCEPTION_POINTERS* exception);

// The AND and XOR masks of a 32 x 32 monochrome cursor drawn by 16 rows of 16 characters at the
// top left, most significant bit first: "#" black, "." white, anything else transparent.
void cursorMasks(const char* const rows[16], unsigned char andMask[128], unsigned char xorMask[128]);
HCURSOR makeCursor(const char* const rows[16]);
// The cursor for the Editor's cursor kind.
void updateCursor();

// The question of the close and drop paths, through the test seam when one is set.
int askUser(HWND owner, const std::string& text, UINT flags);

LRESULT CALLBACK mainWndProcGuarded(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT mainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace kz
