#include "platform/win/main_window.h"

#include "core/commands/api/command.h"
#include "core/commands/api/key.h"
#include "core/commands/shell/command_shell.h"
#include "core/commands/shell/lisp_glue.h"
#include "core/document/editor/doc_tab.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/accents.h"
#include "core/paint/painter.h"
#include "core/scripting/lisp/lisp_engine.h"
#include "core/commands/blocks/block_editor.h"
#include "core/document/view/background.h"
#include "core/paint/rgba.h"
#include "platform/win/key_rules.h"
#include "platform/win/screen_rules.h"
#include "platform/win/screen_frame.h"
#include "platform/win/text_convert.h"
#include "platform/win/tool_windows.h"
#include "platform/win/win_host.h"

#include <shellapi.h>
#include <windowsx.h>
#include <gdiplus.h>

#include <cstring>
#include <exception>

namespace kz {

Shell shell;

namespace gp = Gdiplus::DllExports;

double displayScaleOf(int dpi) {
    const double scale = dpi / 96.0;
    return scale < 1.0 ? 1.0 : scale;
}

SIZE mainWindowSize(double scale) { return {LONG(1400 * scale), LONG(860 * scale)}; }

bool startShell() {
    SetProcessDPIAware();

    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&shell.gdiplusToken, &input, nullptr) != Gdiplus::Ok) return false;

    HDC screen = GetDC(nullptr);
    shell.displayScale = displayScaleOf(GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);

    Gdiplus::GpFontFamily* family = nullptr;
    if (gp::GdipCreateFontFamilyFromName(L"Segoe UI", nullptr, &family) != Gdiplus::Ok)
        gp::GdipCreateFontFamilyFromName(L"Arial", nullptr, &family);
    shell.fontFamily = family;
    gdipText().attach(family);
    return true;
}

HWND createMainWindow(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(instance, kMainClassName, &wc)) {
        wc = WNDCLASSEXW{};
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
    }
    const SIZE size = mainWindowSize(shell.displayScale);
    HWND window = CreateWindowExW(WS_EX_ACCEPTFILES, kMainClassName, kMainTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr, instance, nullptr);
    if (window) {
        winHost.mainWindow = window;
        fitToWorkArea(window);
    }
    return window;
}

void fitToWorkArea(HWND window) {
    RECT r{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetWindowRect(window, &r) ||
        !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const screen::PixelRect work{monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};
    const screen::PixelRect placed = screen::placeInWorkArea({r.left, r.top, r.right, r.bottom}, work);
    if (placed.left == r.left && placed.top == r.top && placed.right == r.right && placed.bottom == r.bottom) return;
    SetWindowPos(window, nullptr, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void stopShell() {
    gdipText().release();
    if (shell.fontFamily) gp::GdipDeleteFontFamily(static_cast<Gdiplus::GpFontFamily*>(shell.fontFamily));
    shell.fontFamily = nullptr;
    gdipScreen().release();
    releaseToolWindows();
    d2dState().release();
    if (shell.gdiplusToken) Gdiplus::GdiplusShutdown(shell.gdiplusToken);
    shell.gdiplusToken = 0;
}

// ---- start-up files ---------------------------------------------------------

std::wstring programFolder() {
    wchar_t path[520] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, 520);
    if (n == 0 || n >= 520) return {};
    const std::wstring whole(path, n);
    const size_t slash = whole.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : whole.substr(0, slash + 1);
}

std::wstring startupLispFile(const std::wstring& folder) {
    for (const wchar_t* name : {L"gardelmoran.lsp", L"vorlandix.lsp"}) {
        const std::wstring path = folder + name;
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return path;
    }
    return {};
}

std::string firstArgument(const wchar_t* commandLine) {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(commandLine, &count);
    if (!arguments) return {};
    std::string first = count >= 2 ? toUtf8(arguments[1]) : std::string();
    LocalFree(arguments);
    return first;
}

// ---- keys ---------------------------------------------------------------------

int keyCode(UINT vk, bool ctrl, bool shift) {
    switch (vk) {
    case VK_RETURN: return ctrl || shift ? 31 : 1;
    case VK_ESCAPE: return 2;
    case VK_BACK: return 3;
    case VK_DELETE: return 4;
    case VK_TAB: return ctrl ? 29 : 6;
    case VK_UP: return 7;
    case VK_DOWN: return 8;
    case VK_F1: return 9;
    case VK_F2: return 10;
    case VK_F3: return 11;
    case VK_F7: return 12;
    case VK_F8: return 13;
    case VK_F9: return 14;
    case VK_F10: return 15;
    case VK_F11: return 16;
    case VK_F12: return 17;
    default: break;
    }
    if (!ctrl) return 0;
    switch (vk) {
    case 'Z': return 18;
    case 'Y': return 19;
    case 'S': return 20;
    case 'O': return 21;
    case 'N': return 22;
    case 'A': return 23;
    case 'C': return shift ? 25 : 24;
    case 'X': return 26;
    case 'V': return shift ? 28 : 27;
    case 'P': return 30;
    case 'K': return 32;
    case '0':
    case VK_NUMPAD0: return 33;
    default: return 0;
    }
}

static bool held(int vk) { return GetKeyState(vk) < 0; }

// ---- questions ------------------------------------------------------------------

int askUser(HWND owner, const std::string& text, UINT flags) {
    const std::wstring wide = toWide(text);
    // The cursor goes to the box: what stood by it in the window is drawn away before the box
    // opens (the window is painted inside the box's loop only where Windows finds it uncovered),
    // and comes back after it; not for the crash box, which has no owner: nothing more of a
    // program that failed is painted.
    const auto frame = [owner] {
        if (!owner) return;
        winHost.repaint();
        UpdateWindow(owner);
    };
    int answer = 0;
    {
        const PlatformWindowScope up;
        frame();
        answer = shell.messageBox ? shell.messageBox(owner, wide, kMainTitle, flags)
                                  : MessageBoxW(owner, wide.c_str(), kMainTitle, flags);
    }
    frame();
    return answer;
}

namespace {

std::string blockNameOf(const Editor& ed, int32_t tab) {
    if (tab == ed.tabStrip.current) return ed.blockEdit.name;
    return ed.tabStrip.tabs[size_t(tab)].blockEdit.name;
}

// Switches to the tab and paints it so that the user sees what the question is about. False when
// the switch was refused (a Lisp routine runs): that drawing cannot be saved now.
bool showTab(Editor& ed, HWND window, int32_t tab) {
    ed.switchTab(tab);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    return ed.tabStrip.current == tab;
}

constexpr UINT kQuestion = MB_ICONQUESTION | MB_YESNOCANCEL;

} // namespace

bool confirmClose(HWND window) {
    Editor* ed = shell.editor;
    if (!ed || ed->tabStrip.tabs.empty()) return true;

    for (int32_t tab = 0; size_t(tab) < ed->tabStrip.tabs.size(); ++tab) {
        const std::string block = blockNameOf(*ed, tab);
        if (block.empty() || !ed->tabModified(tab)) continue;
        const bool shown = showTab(*ed, window, tab);
        const int answer = askUser(window, accentuate("Salvar as alteracoes do bloco ") + block + "?", kQuestion);
        if (answer == IDNO) continue; // the block's changes stay in its tab, still marked
        if (answer != IDYES || !shown) return false;
        const size_t before = ed->tabStrip.tabs.size();
        if (!saveBlockEditor(*ed)) return false;
        if (ed->tabStrip.tabs.size() < before) --tab; // the saved block tab closed; the next one took its place
    }

    for (int32_t tab = 0; size_t(tab) < ed->tabStrip.tabs.size(); ++tab) {
        if (!blockNameOf(*ed, tab).empty() || !ed->tabModified(tab)) continue;
        const bool shown = showTab(*ed, window, tab);
        const int answer = askUser(window, accentuate("Salvar as alteracoes de ") + ed->tabTitle(tab) + "?", kQuestion);
        if (answer == IDNO) continue;
        if (answer != IDYES || !shown) return false;
        std::string path = ed->doc.filePath;
        if (path.empty() && ed->host)
            path = ed->host->saveFileDialog("Salvar desenho", "Gardelmoran 3D (*.kzd)|*.kzd", "kzd");
        if (path.empty() || !ed->saveDrawing(path)) return false;
    }
    return true;
}

LONG WINAPI crashFilter(EXCEPTION_POINTERS* /*exception*/) {
    if (Editor* ed = shell.editor) {
        try {
            ed->writeAllRecoveryCopies();
        } catch (...) {}
    }
    askUser(nullptr,
            accentuate("O Gardelmoran 3D encontrou um erro grave e vai fechar.\n"
                       "Os desenhos alterados foram guardados e serao oferecidos na proxima abertura."),
            MB_ICONERROR);
    return EXCEPTION_EXECUTE_HANDLER;
}

// ---- cursors ------------------------------------------------------------------

namespace {

const char* const kOpenHand[16] = {
    "      ##        ", "   ## #..###    ", "  #..##..#..#   ", "  #..##..#..# # ",
    "   #..#..#..##.#", "   #..#..#..#..#", " ## #.......#..#", "#..##..........#",
    "#...#.........# ", " #............# ", "  #...........# ", "  #..........#  ",
    "   #.........#  ", "    #.......#   ", "     #......#   ", "     #......#   ",
};

const char* const kClosedHand[16] = {
    "                ", "                ", "                ", "    ## ## ##    ",
    "   #..#..#..##  ", "   #........#.# ", "    #.........# ", "   ##.........# ",
    "  #...........# ", "  #...........# ", "   #.........#  ", "   #.........#  ",
    "    #.......#   ", "     #......#   ", "     #......#   ", "                ",
};

HCURSOR systemCursor(LPCWSTR id) { return LoadCursorW(nullptr, id); }

} // namespace

void cursorMasks(const char* const rows[16], unsigned char andMask[128], unsigned char xorMask[128]) {
    std::memset(andMask, 0xFF, 128);
    std::memset(xorMask, 0, 128);
    for (int r = 0; r < 16; ++r) {
        const char* row = rows[r];
        for (int c = 0; c < 16 && row[c]; ++c) {
            const int byte = r * 4 + c / 8;
            const unsigned char bit = (unsigned char)(0x80u >> (c % 8));
            if (row[c] == '#') {
                andMask[byte] &= (unsigned char)~bit;
            } else if (row[c] == '.') {
                andMask[byte] &= (unsigned char)~bit;
                xorMask[byte] |= bit;
            }
        }
    }
}

HCURSOR makeCursor(const char* const rows[16]) {
    unsigned char andMask[128], xorMask[128];
    cursorMasks(rows, andMask, xorMask);
    return CreateCursor(GetModuleHandleW(nullptr), 8, 8, 32, 32, andMask, xorMask);
}

void updateCursor() {
    Editor* ed = shell.editor;
    if (!ed) return;
    const CursorKind kind = ed->cursorKind();
    switch (kind) {
    case CursorKind::Crosshair: SetCursor(nullptr); return;
    case CursorKind::PanReady:
    case CursorKind::Panning: {
        if (!shell.handsMade) {
            shell.openHand = makeCursor(kOpenHand);
            shell.closedHand = makeCursor(kClosedHand);
            shell.handsMade = true;
        }
        HCURSOR hand = kind == CursorKind::PanReady ? shell.openHand : shell.closedHand;
        SetCursor(hand ? hand : systemCursor(reinterpret_cast<LPCWSTR>(IDC_HAND)));
        return;
    }
    case CursorKind::ColumnEdge: SetCursor(systemCursor(reinterpret_cast<LPCWSTR>(IDC_SIZEWE))); return;
    case CursorKind::Arrow: break;
    }
    SetCursor(systemCursor(reinterpret_cast<LPCWSTR>(IDC_ARROW)));
}

// ---- window procedure -----------------------------------------------------------

namespace {

// Input asks for a frame, not for the whole window: the frame itself finds what changed and
// draws only that. A one-pixel update region makes Windows send the paint message; whatever the
// window system uncovers joins that region and is drawn afresh.
LRESULT repaint(HWND window) {
    RECT corner{0, 0, 1, 1};
    InvalidateRect(window, &corner, FALSE);
    return 0;
}

// A key asks for a frame too, and the floating windows follow the editor's dialogs at once: a
// dialog the key closed (Esc) leaves the screen now, not after the main window's next frame,
// which on a slow engine comes seconds later, behind the keys typed next.
LRESULT keyHandled(HWND window) {
    syncAuxWindows();
    return repaint(window);
}

double logical(int v) { return v / shell.displayScale; }
int xOf(LPARAM lParam) { return GET_X_LPARAM(lParam); }
int yOf(LPARAM lParam) { return GET_Y_LPARAM(lParam); }

void paint(HWND window) {
    MainPaint frame;
    frame.scale = shell.displayScale;
    if (Editor* ed = shell.editor) {
        frame.useDirect2D = ed->placavideo;
        frame.draw = [ed](Painter& p) { ed->paint(p); };
        frame.print = [ed](const std::string& line) { ed->warn(line); };
    } else {
        frame.draw = [](Painter& p) { p.clear(drawingBackgroundColor(0)); };
    }
    paintMainWindow(window, frame);
    syncAuxWindows();
}

void handlerFailed(HWND window, const std::exception* error) {
    try {
        if (Editor* ed = shell.editor) recoverFromHandlerError(*ed, error, shell.handlerDepth == 1);
    } catch (...) {}
    dropScreenCaches();
    InvalidateRect(window, nullptr, FALSE);
}

} // namespace

LRESULT mainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Editor* ed = shell.editor;
    switch (message) {
    case WM_DESTROY:
        if (ed) ed->deleteSessionRecoveryCopies();
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        if (ed) {
            ed->windowWidth = LOWORD(lParam) / shell.displayScale;
            ed->windowHeight = HIWORD(lParam) / shell.displayScale;
            ed->fitCommandRows();
        }
        return repaint(window);
    case WM_PAINT: paint(window); return 0;
    case WM_CLOSE:
        if (confirmClose(window)) DestroyWindow(window);
        return 0;
    case WM_QUERYENDSESSION:
        if (ed) ed->writeAllRecoveryCopies();
        return 1;
    case WM_ERASEBKGND: return 1;
    case WM_SETCURSOR:
        if (ed && LOWORD(lParam) == HTCLIENT) {
            POINT p{};
            GetCursorPos(&p);
            ScreenToClient(window, &p);
            ed->cursorScreen = {logical(p.x), logical(p.y)};
            updateCursor();
            return 1;
        }
        break;
    case WM_KEYDOWN:
        if (ed) {
            const bool ctrl = keys::ctrlShortcut(held(VK_CONTROL), held(VK_MENU));
            if (const int code = keyCode(UINT(wParam), ctrl, held(VK_SHIFT))) {
                ed->keyDown(Key(code));
                return keyHandled(window);
            }
        }
        break;
    case WM_SYSKEYDOWN:
        if (ed && wParam == VK_F10) {
            ed->keyDown(Key::F10);
            return keyHandled(window);
        }
        break;
    case WM_CHAR: {
        const WPARAM c = wParam;
        if (!ed || c > 0xFFFF || !keys::typedText(uint32_t(c), held(VK_CONTROL), held(VK_MENU))) return 0;
        ed->charTyped(uint32_t(c));
        return keyHandled(window);
    }
    case WM_TIMER:
        if (wParam == kTickTimer && ed && ed->tick()) return repaint(window);
        return 0;
    case WM_MOUSEMOVE:
        if (ed) {
            pointerInMainWindow();
            ed->mouseMove(logical(xOf(lParam)), logical(yOf(lParam)));
            if (GetCapture() == window || ed->mouseDrag.panning) updateCursor();
        }
        return repaint(window);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(window);
        SetCapture(window);
        if (ed) ed->mouseDown(MouseButton::Left, logical(xOf(lParam)), logical(yOf(lParam)), (wParam & MK_SHIFT) != 0);
        return repaint(window);
    case WM_LBUTTONUP:
        ReleaseCapture();
        if (ed) ed->mouseUp(MouseButton::Left, logical(xOf(lParam)), logical(yOf(lParam)));
        return repaint(window);
    case WM_RBUTTONDOWN:
        if (ed) ed->mouseDown(MouseButton::Right, logical(xOf(lParam)), logical(yOf(lParam)), false);
        return repaint(window);
    case WM_MBUTTONDOWN:
        SetCapture(window);
        if (ed) {
            ed->mouseDown(MouseButton::Middle, logical(xOf(lParam)), logical(yOf(lParam)), false);
            updateCursor();
        }
        return 0;
    case WM_MBUTTONUP:
        ReleaseCapture();
        if (ed) ed->mouseUp(MouseButton::Middle, logical(xOf(lParam)), logical(yOf(lParam)));
        return 0;
    case WM_MBUTTONDBLCLK:
        if (ed) ed->zoomExtents();
        return repaint(window);
    case WM_MOUSEWHEEL: {
        POINT p{xOf(lParam), yOf(lParam)};
        ScreenToClient(window, &p);
        if (ed) ed->mouseWheel(GET_WHEEL_DELTA_WPARAM(wParam) / 120.0, logical(p.x), logical(p.y));
        return repaint(window);
    }
    case WM_DROPFILES: {
        // Only the first file counts; its name is taken whole, however long, never cut short.
        HDROP drop = reinterpret_cast<HDROP>(wParam);
        std::wstring name(DragQueryFileW(drop, 0, nullptr, 0), L'\0');
        if (!name.empty()) name.resize(DragQueryFileW(drop, 0, name.data(), UINT(name.size() + 1)));
        DragFinish(drop);
        if (ed && !name.empty() && confirmClose(window)) ed->openDrawing(toUtf8(name));
        return repaint(window);
    }
    case kTitleMessage: winHost.showPendingTitle(); return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK mainWndProcGuarded(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    HandlerScope depth;
    try {
        return mainWndProc(window, message, wParam, lParam);
    } catch (const std::exception& e) {
        handlerFailed(window, &e);
    } catch (...) {
        handlerFailed(window, nullptr);
    }
    return 0;
}

} // namespace kz
