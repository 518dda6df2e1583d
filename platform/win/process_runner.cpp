#include "platform/win/process_runner.h"

#include "platform/win/text_convert.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>

namespace kz {

namespace {

bool isFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring lowerExtension(std::wstring_view name) {
    const size_t dot = name.find_last_of(L'.');
    const size_t slash = name.find_last_of(L"\\/");
    if (dot == std::wstring_view::npos || (slash != std::wstring_view::npos && dot < slash)) return {};
    std::wstring ext(name.substr(dot));
    for (wchar_t& c : ext)
        if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
    return ext;
}

bool isAbsolute(std::wstring_view path) {
    if (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) return true;
    return path.size() >= 2 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/');
}

// The file itself, or with ".exe" / ".com" added when the name has no extension. Batch files and
// anything else that is not a program image are refused.
std::wstring programAt(const std::wstring& path) {
    const std::wstring ext = lowerExtension(path);
    if (ext == L".exe" || ext == L".com") return isFile(path) ? path : std::wstring();
    if (!ext.empty()) return {};
    for (const wchar_t* add : {L".exe", L".com"})
        if (isFile(path + add)) return path + add;
    return {};
}

std::wstring fullPath(const std::wstring& path) {
    wchar_t buffer[MAX_PATH * 2];
    const DWORD n = GetFullPathNameW(path.c_str(), DWORD(std::size(buffer)), buffer, nullptr);
    return n > 0 && n < std::size(buffer) ? std::wstring(buffer, n) : path;
}

std::wstring environment(const wchar_t* name) {
    const DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0) return {};
    std::wstring value(n, L'\0');
    const DWORD got = GetEnvironmentVariableW(name, value.data(), n);
    value.resize(got < n ? got : 0);
    return value;
}

HANDLE openInheritable(const wchar_t* path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Closes what it holds when it goes out of scope.
struct Owned {
    HANDLE h = nullptr;
    Owned() = default;
    explicit Owned(HANDLE handle) : h(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~Owned() {
        if (h) CloseHandle(h);
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    void reset(HANDLE handle = nullptr) {
        if (h) CloseHandle(h);
        h = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    }
};

} // namespace

std::wstring quoteArgument(std::wstring_view argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos)
        return std::wstring(argument);
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal except right before a quote, where each one must be doubled.
        if (c == L'"') out.append(2 * backslashes + 1, L'\\');
        else out.append(backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, L'\\');
    out += L'"';
    return out;
}

std::wstring buildCommandLine(std::wstring_view program, const std::vector<std::wstring>& arguments) {
    // The program name is read up to its closing quote without backslash rules; a path has no
    // quote, so quoting it whole is enough.
    std::wstring line = program.find_first_of(L" \t") == std::wstring_view::npos && !program.empty()
        ? std::wstring(program)
        : L"\"" + std::wstring(program) + L"\"";
    for (const std::wstring& argument : arguments) {
        line += L' ';
        line += quoteArgument(argument);
    }
    return line;
}

std::wstring findProgram(std::wstring_view name, std::wstring_view workFolder) {
    if (name.empty() || name.find(L'"') != std::wstring_view::npos) return {};
    if (name.find_first_of(L"\\/:") != std::wstring_view::npos) {
        std::wstring path(name);
        if (!isAbsolute(path)) {
            if (workFolder.empty() || path.find(L':') != std::wstring::npos) return {};
            path = std::wstring(workFolder) + L"\\" + path;
        }
        const std::wstring found = programAt(path);
        return found.empty() ? found : fullPath(found);
    }
    const std::wstring folders = environment(L"PATH");
    size_t at = 0;
    while (at <= folders.size()) {
        size_t end = folders.find(L';', at);
        if (end == std::wstring::npos) end = folders.size();
        std::wstring folder = folders.substr(at, end - at);
        at = end + 1;
        folder.erase(std::remove(folder.begin(), folder.end(), L'"'), folder.end());
        while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
        // A relative entry (".", "bin") would bring the current folder back into the search.
        if (folder.size() < 2 || !isAbsolute(folder + L"\\")) continue;
        const std::wstring found = programAt(folder + L"\\" + std::wstring(name));
        if (!found.empty()) return fullPath(found);
    }
    return {};
}

ProcessResult runProcess(const ProcessRun& run) {
    ProcessResult result;
    if (run.program.empty()) {
        result.error = "programa nao encontrado";
        return result;
    }
    Owned output(run.outputFile.empty() ? openInheritable(L"NUL", GENERIC_WRITE, OPEN_EXISTING)
                                        : openInheritable(run.outputFile.c_str(), GENERIC_WRITE, CREATE_ALWAYS));
    Owned input(openInheritable(L"NUL", GENERIC_READ, OPEN_EXISTING));
    if (!output.h || !input.h) {
        result.error = "nao foi possivel preparar a saida do programa";
        return result;
    }

    // Only these two handles reach the child, whatever other handles are inheritable right now.
    HANDLE inherited[2] = {input.h, output.h};
    SIZE_T listSize = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
    std::vector<unsigned char> listMemory(listSize ? listSize : 1);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listMemory.data());
    bool haveList = listSize && InitializeProcThreadAttributeList(list, 1, 0, &listSize) &&
        UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof inherited, nullptr,
                                  nullptr);

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = haveList ? sizeof startup : sizeof startup.StartupInfo;
    startup.StartupInfo.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.StartupInfo.wShowWindow = SW_HIDE;
    startup.StartupInfo.hStdInput = input.h;
    startup.StartupInfo.hStdOutput = output.h;
    startup.StartupInfo.hStdError = output.h;
    if (haveList) startup.lpAttributeList = list;

    // A job ends the process together with everything it started when the time is up. It has no
    // kill-on-close limit: after a normal finish what the program left running (a viewer it
    // opened, a server it started) keeps running when the job is closed.
    Owned job(CreateJobObjectW(nullptr, nullptr));

    std::wstring line = buildCommandLine(run.program, run.arguments);
    PROCESS_INFORMATION process{};
    const DWORD flags = CREATE_NO_WINDOW | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT |
        (haveList ? EXTENDED_STARTUPINFO_PRESENT : 0);
    const BOOL created =
        CreateProcessW(run.program.c_str(), line.data(), nullptr, nullptr, TRUE, flags, nullptr,
                       run.workFolder.empty() ? nullptr : run.workFolder.c_str(), &startup.StartupInfo, &process);
    const DWORD createError = GetLastError();
    if (haveList) DeleteProcThreadAttributeList(list);
    input.reset();
    output.reset(); // the child holds its own copy; the file closes when it ends
    if (!created) {
        result.error =
            "nao foi possivel executar " + toUtf8(run.program) + " (erro " + std::to_string(createError) + ")";
        return result;
    }
    result.started = true;
    Owned processHandle(process.hProcess), threadHandle(process.hThread);
    if (job.h && !AssignProcessToJobObject(job.h, process.hProcess)) job.reset();
    ResumeThread(process.hThread);

    const DWORD wait = WaitForSingleObject(process.hProcess, run.timeoutMs < 0 ? INFINITE : DWORD(run.timeoutMs));
    if (wait != WAIT_OBJECT_0) {
        result.timedOut = true;
        if (job.h) TerminateJobObject(job.h, 1);
        else TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
    }
    DWORD code = 1;
    if (GetExitCodeProcess(process.hProcess, &code)) result.exitCode = code;
    return result;
}

void readProcessOutput(const std::wstring& file, std::string& output) {
    Owned in(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in.h) return;
    char block[4096];
    while (output.size() <= kProcessOutputBound) {
        DWORD read = 0;
        if (!ReadFile(in.h, block, sizeof block, &read, nullptr) || read == 0) break;
        output.append(block, read);
    }
}

bool runProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& workFolder,
                std::string& output, int timeoutMs, ProgramEnd* end) {
    ProgramEnd ended;
    if (!end) end = &ended;
    *end = ProgramEnd{};
    if (workFolder.empty()) return false;
    ProcessRun run;
    run.workFolder = toWide(workFolder);
    run.program = findProgram(toWide(program), run.workFolder);
    if (run.program.empty()) return false;
    for (const std::string& argument : arguments) run.arguments.push_back(toWide(argument));
    run.outputFile = run.workFolder + L"\\_saida_processo.txt";
    run.timeoutMs = timeoutMs;
    // An old output is never read as this run's.
    DeleteFileW(run.outputFile.c_str());
    const ProcessResult result = runProcess(run);
    if (!result.started) return false;
    end->started = true;
    end->timedOut = result.timedOut;
    end->exitCode = result.exitCode;
    readProcessOutput(run.outputFile, output);
    if (result.timedOut) {
        output += "\n(tempo esgotado)";
        return false;
    }
    return result.exitCode == 0;
}

bool runCommandLine(const std::string& commandLine, const std::string& workFolder, std::string& output, int timeoutMs) {
    std::wstring wide = toWide(commandLine);
    // Leading blanks would give an empty program name; an empty line would name this program.
    const size_t first = wide.find_first_not_of(L" \t");
    if (first == std::wstring::npos) return false;
    wide.erase(0, first);
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(wide.c_str(), &count);
    if (!words) return false;
    std::string program;
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        if (i == 0) program = toUtf8(words[0]);
        else arguments.push_back(toUtf8(words[i]));
    }
    LocalFree(words);
    return runProgram(program, arguments, workFolder, output, timeoutMs);
}

} // namespace kz
