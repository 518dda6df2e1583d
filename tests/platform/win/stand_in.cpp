// The test executable doubles as the programs the process tests start: run with
// "--kz-stand-in <mode> ..." it acts as a small tool, and copied under the name
// ODAFileConverter.exe it acts as the DWG converter. Either way it ends before the tests run.
#include "stand_in.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace kz::test {
namespace {

// Written through and flushed, so the bytes are in the file before the process is seen to end.
void write(HANDLE to, const std::string& text) {
    DWORD written = 0;
    WriteFile(to, text.data(), DWORD(text.size()), &written, nullptr);
    FlushFileBuffers(to);
}

std::string narrow(const std::wstring& s);

// "[" text "]" built by appending: GCC 12 warns falsely on a literal + std::string here.
std::string bracketed(const std::wstring& s) {
    std::string out(1, '[');
    out += narrow(s);
    out += ']';
    return out;
}

std::string narrow(const std::wstring& s) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, s.c_str(), int(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, s.c_str(), int(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring selfPath() {
    wchar_t buffer[1024];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, 1024);
    return std::wstring(buffer, n);
}

[[noreturn]] void toolMode(const std::vector<std::wstring>& args) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const std::wstring mode = args.size() > 2 ? args[2] : L"";
    if (mode == L"print") { // print <bytes> <exit code>
        const size_t n = std::stoul(args.at(3));
        write(out, std::string(n, 'a'));
        ExitProcess(UINT(std::stoul(args.at(4))));
    }
    if (mode == L"args") { // every argument after the mode on a line of its own, in brackets
        for (size_t i = 3; i < args.size(); ++i) write(out, bracketed(args[i]) + "\n");
        ExitProcess(0);
    }
    if (mode == L"whoami") {
        write(out, narrow(selfPath()));
        ExitProcess(0);
    }
    if (mode == L"stderr") {
        write(GetStdHandle(STD_ERROR_HANDLE), "falhou no erro padrao\n");
        ExitProcess(3);
    }
    if (mode == L"sleep") { // sleep <ms>: says its process id first
        std::string hello = "dormindo ";
        hello += std::to_string(GetCurrentProcessId());
        hello += '\n';
        write(out, hello);
        Sleep(DWORD(std::stoul(args.at(3))));
        write(out, "acordei\n");
        ExitProcess(0);
    }
    if (mode == L"spawn") { // spawn <ms>: starts "sleep 60000" as a child of its own, says its id, sleeps
        std::wstring line = L"\"" + selfPath() + L"\" --kz-stand-in sleep 60000";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION child{};
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                            &child))
            ExitProcess(98);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
        std::string hello = "filho ";
        hello += std::to_string(child.dwProcessId);
        hello += '\n';
        write(out, hello);
        Sleep(DWORD(std::stoul(args.at(3))));
        ExitProcess(0);
    }
    ExitProcess(99);
}

// The converter's arguments: input folder, output folder, version, type, recurse, audit, filter.
// What it does depends on the drawing's content: "demora" leaves its process id in demora.pid and
// sleeps past any test limit, "nada" writes no DXF, anything else gives a DXF that lists the
// arguments it received.
[[noreturn]] void converterMode(const std::vector<std::wstring>& args) {
    if (args.size() != 8) ExitProcess(2);
    const std::wstring input = args[1] + (args[1].back() == L'\\' ? L"" : L"\\") + args[7];
    std::string content;
    HANDLE in = CreateFileW(input.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (in != INVALID_HANDLE_VALUE) {
        char buffer[256];
        DWORD read = 0;
        if (ReadFile(in, buffer, sizeof buffer, &read, nullptr)) content.assign(buffer, read);
        CloseHandle(in);
    }
    if (content.rfind("demora", 0) == 0) {
        HANDLE pid = CreateFileW((args[2] + L"\\demora.pid").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 CREATE_ALWAYS, 0, nullptr);
        write(pid, std::to_string(GetCurrentProcessId()));
        CloseHandle(pid);
        Sleep(60000);
        ExitProcess(0);
    }
    if (content.rfind("nada", 0) == 0) ExitProcess(0);
    const size_t dot = args[7].find_last_of(L'.');
    const std::wstring base = dot == std::wstring::npos ? args[7] : args[7].substr(0, dot);
    const std::wstring output = args[2] + L"\\" + base + L".dxf";
    HANDLE file = CreateFileW(output.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) ExitProcess(4);
    std::string text = "0\nSECTION\n999\n";
    for (size_t i = 1; i < args.size(); ++i) text += bracketed(args[i]);
    text += "\n0\nEOF\n";
    write(file, text);
    CloseHandle(file);
    ExitProcess(0);
}

struct StandIn {
    StandIn() {
        int count = 0;
        LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
        if (!words) return;
        std::vector<std::wstring> args(words, words + count);
        LocalFree(words);
        const std::wstring self = selfPath();
        const size_t slash = self.find_last_of(L"\\/");
        std::wstring name = self.substr(slash == std::wstring::npos ? 0 : slash + 1);
        for (wchar_t& c : name)
            if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
        if (name == L"odafileconverter.exe") converterMode(args);
        if (args.size() > 1 && args[1] == L"--kz-stand-in") toolMode(args);
    }
};

const StandIn standIn;

} // namespace

std::wstring testExecutable() { return selfPath(); }

} // namespace kz::test
