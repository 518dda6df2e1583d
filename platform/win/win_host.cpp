/*
 * Carries out through Win32 what the program asks of the system around it: file dialogs, window
 * title and progress, clipboard, settings path, HTTP requests, child programs and process queries.
 * Text arrives and leaves as UTF-8 and is widened only for the Windows calls. The open and save
 * calls differ in what they pass to one shared dialog routine, which returns an empty path when
 * nothing was chosen. A title set off the UI thread waits under a mutex until a posted message has
 * it shown, while progress and the Esc check work on the UI thread alone.
 */
#include "platform/win/win_host.h"

#include "core/document/text/accents.h"

#include "platform/win/dwg_convert.h"
#include "platform/win/http_client.h"
#include "platform/win/main_window.h"
#include "platform/win/process_runner.h"
#include "platform/win/text_convert.h"

#include "core/host/process_state.h"
#include "core/io/files/atomic_write.h"

#include <commdlg.h>
#include <shlobj.h>

#include <cstring>

namespace kz {

WinHost winHost;

namespace {

// INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would pass
// for a folder.
bool isFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// True for a folder as well as for a file.
bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Counted in characters, the closing NUL included.
constexpr DWORD kPathBuffer = 4096;
// Far above any settings file; what the settings reader takes at most.
constexpr size_t kMaxSettingsBytes = size_t(16) << 20;

} // namespace

// Turns a bar-separated filter into the NUL-separated list the Windows dialogs read:
// "Desenho|*.dxf" becomes Desenho, NUL, *.dxf, NUL, NUL. Names and patterns alternate, starting
// with a name.
std::wstring dialogFilter(const std::string& filter) {
    // Each entry's name is the program's own words, shown accented; its patterns stay as given.
    std::string named;
    bool isName = true;
    for (size_t at = 0;;) {
        const size_t bar = filter.find('|', at);
        const std::string piece = filter.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
        named += isName ? accentuate(piece) : piece;
        if (bar == std::string::npos) break;
        named += '|';
        isName = !isName;
        at = bar + 1;
    }
    std::wstring list = toWide(named);
    for (wchar_t& c : list)
        if (c == L'|') c = L'\0';
    // The first NUL ends the last pattern, the second ends the list; without it the dialog would
    // read on past the end.
    list.push_back(L'\0');
    list.push_back(L'\0');
    return list;
}

// Splits "C:/work/a.dxf" into folder C:\work and name a.dxf. A path without a separator is all
// name. A folder that is not on the disk is dropped but the name is kept, so the dialog still
// proposes it.
ProposedSave splitProposedPath(const std::string& proposedPath) {
    std::wstring path = toWide(proposedPath);
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    ProposedSave out;
    const size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos) {
        out.name = path;
        return out;
    }
    out.folder = path.substr(0, slash);
    out.name = path.substr(slash + 1);
    // "C:" alone means the drive's current directory, not its root, so the backslash cut off by
    // the split of "C:\a.dxf" is put back.
    if (out.folder.size() == 2 && out.folder[1] == L':') out.folder += L'\\';
    if (!out.folder.empty() && !isFolder(out.folder)) out.folder.clear();
    return out;
}

// kind is the 1-based filter entry: read to preselect one, and written back only when a file was
// chosen. Null, or a value below 1, starts at the first entry. Cancelling and a failing dialog
// both give an empty string.
std::string WinHost::runFileDialog(bool save, const std::string& title, const std::string& filter,
                                   const std::string& defaultExt, const std::wstring& folder,
                                   const std::wstring& name, int* kind) {
    // The dialog structure holds bare pointers to these strings and to the path buffer, so they
    // must stay alive and unchanged until the dialog returns.
    const std::wstring filterList = dialogFilter(filter);
    const std::wstring wideTitle = toWide(accentuate(title));
    const std::wstring extension = toWide(defaultExt);
    std::vector<wchar_t> path(kPathBuffer, L'\0');
    // The buffer starts as all NULs, which ends the copied name. A name of 4095 characters or more
    // is left out and the field opens empty.
    if (name.size() < kPathBuffer - 1) std::memcpy(path.data(), name.data(), name.size() * sizeof(wchar_t));

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner();
    dialog.lpstrFilter = filterList.c_str();
    dialog.nFilterIndex = kind && *kind >= 1 ? DWORD(*kind) : 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = kPathBuffer;
    dialog.lpstrTitle = wideTitle.c_str();
    if (!folder.empty()) dialog.lpstrInitialDir = folder.c_str();
    // The command line says what is asked while the dialog is up, drawn before it opens: the
    // window is painted again inside the dialog's loop only where Windows finds it uncovered.
    BOOL chosen = FALSE;
    {
        const PlatformWindowScope up(title);
        repaint();
        // repaint only marks the windows as needing paint; UpdateWindow has the main one painted
        // now, before the dialog takes over the message loop.
        if (mainWindow) UpdateWindow(mainWindow);
        if (save) {
            // The dialog itself asks before an existing file is taken, so a returned path may name
            // a file the user agreed to replace.
            dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT;
            dialog.lpstrDefExt = extension.c_str();
            chosen = GetSaveFileNameW(&dialog);
        } else {
            dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
            chosen = GetOpenFileNameW(&dialog);
        }
    }
    // Comes after the scope above has closed, so this frame no longer shows the dialog's question.
    repaint();
    if (!chosen) return {};
    if (kind) *kind = int(dialog.nFilterIndex);
    path.back() = L'\0';
    return toUtf8(path.data());
}

std::string WinHost::openFileDialog(const std::string& title, const std::string& filter) {
    return runFileDialog(false, title, filter, "", L"", L"");
}

std::string WinHost::saveFileDialog(const std::string& title, const std::string& filter,
                                    const std::string& defaultExt) {
    return runFileDialog(true, title, filter, defaultExt, L"", L"");
}

std::string WinHost::saveFileDialog(const std::string& title, const std::string& filter, const std::string& defaultExt,
                                    const std::string& proposedPath) {
    const ProposedSave proposal = splitProposedPath(proposedPath);
    return runFileDialog(true, title, filter, defaultExt, proposal.folder, proposal.name);
}

// kind goes in as the entry to preselect and comes back as the one the user left selected; a
// cancel leaves it as it was.
std::string WinHost::saveFileDialogOfKind(const std::string& title, const std::string& filter,
                                          const std::string& defaultExt, int& kind) {
    return runFileDialog(true, title, filter, defaultExt, L"", L"", &kind);
}

// A frame of each window, not a repaint of all of it: each frame finds what changed and draws
// only that. A one-pixel update region makes Windows send the paint message.
void WinHost::repaint() {
    RECT corner{0, 0, 1, 1};
    if (mainWindow) InvalidateRect(mainWindow, &corner, FALSE);
    for (HWND tool : toolWindows)
        if (tool) InvalidateRect(tool, &corner, FALSE);
}

// From another thread SetWindowTextW would wait for the UI thread to answer, so the text is stored
// and a message posted instead. If two titles are stored before the first is shown, the later one
// replaces it.
void WinHost::setTitle(const std::string& title) {
    if (!mainWindow) return;
    if (onUiThread()) {
        SetWindowTextW(mainWindow, toWide(title).c_str());
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pendingTitle_ = toWide(title);
    }
    PostMessageW(mainWindow, kTitleMessage, 0, 0);
}

// The first step saves the current title and shows the wait cursor; a negative percent ends the
// progress and puts the title back. Text "Lendo" at 40 shows as "Lendo... 40%".
void WinHost::showProgress(const std::string& text, int percent) {
    if (!mainWindow || !onUiThread()) return;
    if (percent < 0) {
        // Without a progress under way there is no saved title to restore, so a stray end call
        // must change nothing.
        if (!progressShown_) return;
        progressShown_ = false;
        SetWindowTextW(mainWindow, titleBeforeProgress_.c_str());
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512))); // IDC_ARROW
        return;
    }
    // Saved on the first step only: a later one would take the progress text itself for the title
    // to restore.
    if (!progressShown_) {
        wchar_t buffer[512] = {};
        GetWindowTextW(mainWindow, buffer, int(sizeof buffer / sizeof buffer[0]));
        titleBeforeProgress_ = buffer;
        progressShown_ = true;
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514))); // IDC_WAIT
    }
    SetWindowTextW(mainWindow, toWide(accentuate(text) + "... " + std::to_string(percent) + "%").c_str());
}

// Message queues belong to a thread, so any other thread would look in its own queue and find no
// keys of the window.
bool WinHost::cancelRequested() {
    if (!onUiThread()) return false;
    MSG msg;
    // One look at the queue, filtered to key presses: the work calls this between its steps.
    if (PeekMessageW(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE | PM_NOYIELD)) {
        if (msg.wParam == VK_ESCAPE) {
            // Taken out, so the command line does not see a second Esc once the work has stopped.
            PeekMessageW(&msg, msg.hwnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE | PM_NOYIELD);
            return true;
        }
        // Keys typed before the Esc stay for the command line, in their order; the Esc behind
        // them is seen only while held.
        const HWND focused = GetForegroundWindow();
        // GetAsyncKeyState sees the keyboard whichever program has the focus. The foreground
        // window must belong to the UI thread, or an Esc meant for another program would stop the
        // work.
        return focused && GetWindowThreadProcessId(focused, nullptr) == uiThread &&
            (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
    }
    return false;
}

// The text is copied under the lock and shown after its release, so a thread calling setTitle
// never waits on the window's handling of the change.
void WinHost::showPendingTitle() {
    std::wstring title;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        title = pendingTitle_;
    }
    if (!title.empty() && mainWindow) SetWindowTextW(mainWindow, title.c_str());
}

// Posted, so the call returns at once and the window closes later through its own message
// handling.
void WinHost::quit() {
    if (mainWindow) PostMessageW(mainWindow, WM_CLOSE, 0, 0);
}

void WinHost::setClipboardText(const std::string& text) {
    if (!OpenClipboard(owner())) return;
    // Must come before SetClipboardData: emptying makes the owner window the clipboard's owner and
    // clears the other formats, which would otherwise still hold the old content.
    EmptyClipboard();
    const std::wstring wide = toWide(text);
    // The text goes with its closing NUL, as CF_UNICODETEXT requires: "abc" takes 8 bytes.
    const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* target = GlobalLock(memory)) {
            std::memcpy(target, wide.c_str(), bytes);
            GlobalUnlock(memory);
            // The clipboard owns the memory once it took it.
            if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

// Empty when the clipboard cannot be opened or holds no text. The block belongs to the clipboard:
// it is locked and copied before CloseClipboard, and never freed here.
std::string WinHost::clipboardText() {
    if (!OpenClipboard(owner())) return {};
    std::string text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Bounded by the block's size: a text without its NUL must not run past it.
            const size_t limit = GlobalSize(data) / sizeof(wchar_t);
            size_t length = 0;
            while (length < limit && chars[length]) ++length;
            text = toUtf8(std::wstring_view(chars, length));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Returns the path of the settings file whether or not the file exists yet, making its folder on
// the way. An empty appData gives an empty path.
std::string configPathUnder(const std::wstring& appData) {
    if (appData.empty()) return {};
    const std::wstring folder = appData + L"\\Gardelmoran3D";
    const std::wstring oldFile = appData + L"\\Vorlandix\\config.ini";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring file = folder + L"\\config.ini";
    // The settings of the program's former name, copied whole or not at all like every file the
    // program writes: a copy cut short must not become the settings.
    if (!exists(file) && exists(oldFile)) {
        std::string bytes, error;
        // Looked for again after the read, since another run may have made the file meanwhile and
        // its settings must not be overwritten by the old ones.
        if (readWholeFile(toUtf8(oldFile), bytes, error, kMaxSettingsBytes) && !exists(file))
            writeFileAtomically(toUtf8(file), bytes, error);
    }
    return toUtf8(file);
}

std::string WinHost::configPath() {
    wchar_t appData[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData))) return {};
    return configPathUnder(appData);
}

bool WinHost::httpPost(const std::string& url, const std::vector<std::string>& headerLines, const std::string& body,
                       std::string& response, std::string& error) {
    return httpRequest("POST", url, headerLines, body, response, error, nullptr, false);
}

bool WinHost::httpGet(const std::string& url, const std::vector<std::string>& headerLines, std::string& response,
                      std::string& error, int& status) {
    return httpRequest("GET", url, headerLines, "", response, error, &status, true);
}

bool WinHost::runCommand(const std::string& commandLine, const std::string& workFolder, std::string& output,
                         int timeoutMs) {
    return runCommandLine(commandLine, workFolder, output, timeoutMs);
}

bool WinHost::runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workFolder, std::string& output, int timeoutMs, ProgramEnd* end) {
    // The namespace is needed: the bare name would find this member function first. The same holds
    // for convertDwgToDxf below.
    return kz::runProgram(program, arguments, workFolder, output, timeoutMs, end);
}

std::string WinHost::workFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    // A count above MAX_PATH is the size needed, not a length written, so the buffer must not be
    // read then. On success the path ends in a backslash and the folder name follows directly.
    if (n == 0 || n > MAX_PATH) return {};
    const std::wstring folder = std::wstring(temp, n) + L"Gardelmoran_ia";
    CreateDirectoryW(folder.c_str(), nullptr);
    return toUtf8(folder);
}

bool WinHost::convertDwgToDxf(const std::string& dwgPath, std::string& dxfPath, std::string& error) {
    return kz::convertDwgToDxf(dwgPath, dxfPath, error);
}

// Returns the index of the chosen option, or -1 for a cancel or for a number of options other than
// one or two. A single option is asked with OK and Cancel.
int WinHost::askChoice(const std::string& /*title*/, const std::string& text, const std::vector<std::string>& options) {
    if (options.empty() || options.size() > 2) return -1;
    if (options.size() == 1) return askUser(owner(), text, MB_ICONQUESTION | MB_OKCANCEL) == IDOK ? 0 : -1;
    // The box has fixed Yes and No buttons, so the text itself says which option each one stands
    // for.
    const std::string named = text + "\n\nSim: " + options[0] + "\n" + accentuate("Nao: ") + options[1];
    switch (askUser(owner(), named, MB_ICONQUESTION | MB_YESNOCANCEL)) {
    case IDYES: return 0;
    case IDNO: return 1;
    default: return -1;
    }
}

long long WinHost::processId() { return static_cast<long long>(GetCurrentProcessId()); }

bool WinHost::processRunning(long long id) {
    // Process ids are 32 bits wide. A larger number would be cut down to some other process's id:
    // 4294967300 would become 4.
    if (id <= 0 || id > 0xFFFFFFFFll) return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED; // there, but another user's
    DWORD code = 0;
    // An ended process can still be opened while a handle to it remains, so opening it does not
    // prove that it runs; the exit code is read too.
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

// The creation time in 100-nanosecond units, or 0 when the process has ended or cannot be opened.
// Windows reuses ids, so id and start time together tell one run from a later process with the
// same id. Unlike processRunning, a denied access counts here as no process.
long long WinHost::processStartTime(long long id) {
    if (id <= 0 || id > 0xFFFFFFFFll) return 0;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (!process) return 0; // not one of this user's processes: no run of ours
    FILETIME created{}, exited{}, kernel{}, user{};
    DWORD code = 0;
    long long start = 0;
    if (GetExitCodeProcess(process, &code) && code == STILL_ACTIVE &&
        GetProcessTimes(process, &created, &exited, &kernel, &user))
        start = static_cast<long long>((static_cast<unsigned long long>(created.dwHighDateTime) << 32) |
                                       created.dwLowDateTime);
    CloseHandle(process);
    return start;
}

} // namespace kz
