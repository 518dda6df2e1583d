#include "platform/win/win_host.h"
#include "platform/win/main_window.h"
#include "platform/win/text_convert.h"
#include "temp_folder.h"

#include "core/host/process_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace kz::test {
namespace {

TEST(WinHostDialogs, FilterBecomesADoubleNulList) {
    EXPECT_EQ(dialogFilter("LandXML (*.xml)|*.xml"), std::wstring(L"LandXML (*.xml)\0*.xml\0\0", 23));
    EXPECT_EQ(dialogFilter("DXF / DWG (*.dxf;*.dwg)|*.dxf;*.dwg|DXF (*.dxf)|*.dxf"),
              std::wstring(L"DXF / DWG (*.dxf;*.dwg)\0*.dxf;*.dwg\0DXF (*.dxf)\0*.dxf\0\0", 55));
    // The names are the program's words, read with their accents; the patterns stay as given.
    using namespace std::string_literals;
    EXPECT_EQ(dialogFilter("Planilha de analise (*.csv)|*.csv|Superficie (*.xml)|*.xml"),
              L"Planilha de an\u00E1lise (*.csv)\0*.csv\0Superf\u00EDcie (*.xml)\0*.xml\0\0"s);
}

TEST(WinHostDialogs, ProposedPathGivesFolderAndName) {
    TempFolder temp;
    TempFolder::makeFolders(temp / L"dados");
    struct Case {
        std::string proposed;
        std::wstring folder, name;
    };
    const std::string base = toUtf8(temp.path());
    std::string forward = base + "/dados/projeto.kzd";
    for (char& c : forward)
        if (c == '\\') c = '/';
    const Case cases[] = {
        {forward, temp / L"dados", L"projeto.kzd"},
        {"C:projeto.kzd", L"", L"C:projeto.kzd"},
        {base + "\\nao existe\\projeto.kzd", L"", L"projeto.kzd"}, // the missing folder is dropped
        {"C:/raiz.kzd", L"C:\\", L"raiz.kzd"},
    };
    for (const Case& c : cases) {
        const ProposedSave split = splitProposedPath(c.proposed);
        EXPECT_EQ(split.folder, c.folder) << c.proposed;
        EXPECT_EQ(split.name, c.name) << c.proposed;
    }
}

TEST(WinHostFolders, OldConfigurationIsCopiedOnceAndWorkFolderExists) {
    TempFolder appData;
    TempFolder::makeFolders(appData / L"Vorlandix");
    TempFolder::writeFile(appData / L"Vorlandix\\config.ini", "bg=2\n");
    const std::string path = configPathUnder(appData.path());
    EXPECT_EQ(path, toUtf8(appData / L"Gardelmoran3D\\config.ini"));
    EXPECT_EQ(TempFolder::readFile(toWide(path)), "bg=2\n");
    TempFolder::writeFile(appData / L"Vorlandix\\config.ini", "bg=1\n");
    EXPECT_EQ(configPathUnder(appData.path()), path);
    EXPECT_EQ(TempFolder::readFile(toWide(path)), "bg=2\n") << "a later change of the old file is not taken over";
    EXPECT_EQ(configPathUnder(L""), "");

    WinHost host;
    const std::string work = host.workFolder();
    ASSERT_GT(work.size(), 15u);
    EXPECT_EQ(work.substr(work.size() - 15), "\\Gardelmoran_ia");
    const DWORD attributes = GetFileAttributesW(toWide(work).c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

// A hidden main window whose procedure does what the shell's does with the host's messages.
class WinHostWindow : public ::testing::Test {
protected:
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<WinHostWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == kTitleMessage) {
            self->host.showPendingTitle();
            return 0;
        }
        if (self && message == WM_CLOSE) {
            ++self->closeAsked;
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    void SetUp() override {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"KzHostTestWnd";
        RegisterClassExW(&wc);
        window = CreateWindowExW(0, L"KzHostTestWnd", L"inicial", WS_OVERLAPPEDWINDOW, 0, 0, 100, 80, nullptr, nullptr,
                                 wc.hInstance, nullptr);
        ASSERT_TRUE(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    void TearDown() override { DestroyWindow(window); }
    std::string title() const {
        wchar_t text[256] = {};
        GetWindowTextW(window, text, 256);
        return toUtf8(text);
    }
    void pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    HWND window = nullptr;
    WinHost host;
    int closeAsked = 0;
};

TEST_F(WinHostWindow, TitleFromAnyThreadReachesTheWindowOnTheUiThread) {
    host.setTitle("antes da janela"); // no window yet: dropped
    host.mainWindow = window;
    host.uiThread = GetCurrentThreadId();
    pump();
    EXPECT_EQ(title(), "inicial");

    host.setTitle("Gardelmoran 3D - planta.kzd");
    EXPECT_EQ(title(), "Gardelmoran 3D - planta.kzd") << "set at once on the UI thread";

    std::thread worker([this] {
        host.setTitle("primeiro");
        host.setTitle("Gardelmoran 3D - C\xC3\xB3rrego.kzd");
    });
    worker.join();
    EXPECT_EQ(title(), "Gardelmoran 3D - planta.kzd") << "other threads only post";
    pump();
    EXPECT_EQ(title(), "Gardelmoran 3D - C\xC3\xB3rrego.kzd") << "the last title wins";
}

TEST_F(WinHostWindow, QuitAsksTheWindowToCloseAndClipboardRoundTrips) {
    host.quit();
    pump();
    EXPECT_EQ(closeAsked, 0) << "no window, nothing to close";
    host.mainWindow = window;
    host.uiThread = GetCurrentThreadId();
    host.quit();
    pump();
    EXPECT_EQ(closeAsked, 1);

    const std::string text = "VORLANDIX-CLIP|1|\nLINHA;a\xC3\xA7\xC3\xA3o \xF0\x9F\x93\x90";
    host.setClipboardText(text);
    EXPECT_EQ(host.clipboardText(), text);
}

// Esc waiting in the queue stops the work once and is taken out; other keys stay where they were,
// in order, and other threads never see a request.
TEST_F(WinHostWindow, EscInTheQueueAsksToStopAndOtherKeysStay) {
    EXPECT_FALSE(host.cancelRequested()) << "no window yet";
    host.mainWindow = window;
    host.uiThread = GetCurrentThreadId();
    pump();
    EXPECT_FALSE(host.cancelRequested()) << "nothing typed";

    PostMessageW(window, WM_KEYUP, 'Q', 0);
    PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);
    bool fromWorker = true;
    std::thread worker([&] { fromWorker = host.cancelRequested(); });
    worker.join();
    EXPECT_FALSE(fromWorker) << "only the UI thread looks at its queue";
    EXPECT_TRUE(host.cancelRequested());
    EXPECT_FALSE(host.cancelRequested()) << "the Esc was taken out";
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_KEYUP)) << "the key release before it stays";
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));

    PostMessageW(window, WM_KEYDOWN, 'A', 1);
    PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_FALSE(host.cancelRequested()) << "a typed key first: the Esc behind it waits";
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
    EXPECT_EQ(msg.wParam, WPARAM('A'));
    EXPECT_TRUE(host.cancelRequested()) << "once the typed key is read, the Esc is next";
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

// The close and recovery questions: the two options come back as Yes and No, Cancel as -1, and
// the text names what each button does.
TEST(WinHostQuestions, TwoOptionsAreYesAndNo) {
    WinHost host;
    std::wstring asked;
    UINT style = 0;
    int answer = IDYES;
    shell.messageBox = [&](HWND, const std::wstring& text, const std::wstring&, UINT flags) {
        asked = text;
        style = flags;
        return answer;
    };
    const std::vector<std::string> options{"Salvar", "Descartar"};
    EXPECT_EQ(host.askChoice("Fechar desenho", "Salvar Desenho1?", options), 0);
    EXPECT_EQ(asked, L"Salvar Desenho1?\n\nSim: Salvar\nN\u00E3o: Descartar");
    EXPECT_EQ(style & 0xF, UINT(MB_YESNOCANCEL));
    answer = IDNO;
    EXPECT_EQ(host.askChoice("Fechar desenho", "x", options), 1);
    answer = IDCANCEL;
    EXPECT_EQ(host.askChoice("Fechar desenho", "x", options), -1);
    EXPECT_EQ(host.askChoice("t", "x", {}), -1);
    shell.messageBox = nullptr;
}

// While a question box is up the program knows a window of the platform is over its own (the
// cursor is there, so nothing stands by it in the window), with nothing asked on the command
// line; after the box, and after a box left by an exception, it knows none is.
TEST(WinHostQuestions, AQuestionBoxIsAWindowOfThePlatformWhileItIsUp) {
    WinHost host;
    bool up = false;
    std::string asking = "?";
    shell.messageBox = [&](HWND, const std::wstring&, const std::wstring&, UINT) {
        up = platformWindowUp();
        asking = processState().fileDialogAsking;
        return IDNO;
    };
    const std::vector<std::string> options{"Salvar", "Descartar"};
    EXPECT_EQ(host.askChoice("Fechar desenho", "Salvar Desenho1?", options), 1);
    EXPECT_TRUE(up);
    EXPECT_EQ(asking, "");
    EXPECT_FALSE(platformWindowUp());
    shell.messageBox = [](HWND, const std::wstring&, const std::wstring&, UINT) -> int {
        throw std::runtime_error("while the box was up");
    };
    EXPECT_THROW(host.askChoice("Fechar desenho", "Salvar Desenho1?", options), std::runtime_error);
    EXPECT_FALSE(platformWindowUp());
    shell.messageBox = nullptr;
}

// What the dialog found as it came up: read and cancelled on the interface thread itself, from
// the hook the system calls as the dialog is activated (its own event), with no thread looking.
struct DialogSeen {
    bool seen = false, up = false;
    std::string asking;
    HHOOK hook = nullptr;
};
DialogSeen* dialogSeen = nullptr;

LRESULT CALLBACK cancelFileDialog(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && dialogSeen && !dialogSeen->seen) {
        const HWND w = reinterpret_cast<HWND>(wParam);
        wchar_t kind[16] = {};
        GetClassNameW(w, kind, 16);
        if (std::wstring(kind) == L"#32770") {
            // The interface thread is inside the dialog's own loop: nothing of ours changes meanwhile.
            dialogSeen->up = platformWindowUp();
            dialogSeen->asking = processState().fileDialogAsking;
            dialogSeen->seen = true;
            PostMessageW(w, WM_COMMAND, IDCANCEL, 0); // as a user cancels it
        }
    }
    return CallNextHookEx(dialogSeen ? dialogSeen->hook : nullptr, code, wParam, lParam);
}

// A file dialog is a window of the platform until it closes, cancelled here: while it is up the
// program knows it and the command line says its title; after it, neither.
TEST(WinHostDialogs, AFileDialogIsAWindowOfThePlatformUntilItCloses) {
    WinHost host;
    const std::string title = "Modelo oficial do SIGEF para preencher (Cancelar = nao usar)";
    DialogSeen seen;
    dialogSeen = &seen;
    seen.hook = SetWindowsHookExW(WH_CBT, cancelFileDialog, nullptr, GetCurrentThreadId());
    ASSERT_NE(seen.hook, nullptr);
    const std::string chosen = host.openFileDialog(title, "Planilha ODS (*.ods)|*.ods");
    UnhookWindowsHookEx(seen.hook);
    dialogSeen = nullptr;
    ASSERT_TRUE(seen.seen) << "no file dialog came up";
    EXPECT_EQ(chosen, "");
    EXPECT_TRUE(seen.up);
    EXPECT_EQ(seen.asking, title);
    EXPECT_FALSE(platformWindowUp());
    EXPECT_EQ(processState().fileDialogAsking, "");
}

TEST(WinHostProcesses, ThisProcessRunsAndAnEndedOneDoesNot) {
    WinHost host;
    EXPECT_EQ(host.processId(), static_cast<long long>(GetCurrentProcessId()));
    EXPECT_TRUE(host.processRunning(host.processId()));
    EXPECT_FALSE(host.processRunning(0));
    EXPECT_FALSE(host.processRunning(-5));
    const long long start = host.processStartTime(host.processId());
    EXPECT_NE(start, 0);
    EXPECT_EQ(host.processStartTime(host.processId()), start) << "one process, one start";
    EXPECT_EQ(host.processStartTime(0), 0);
}

} // namespace
} // namespace kz::test
