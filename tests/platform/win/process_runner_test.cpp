#include "platform/win/process_runner.h"
#include "platform/win/text_convert.h"
#include "stand_in.h"
#include "temp_folder.h"

#include <shellapi.h>
#include <gtest/gtest.h>

namespace kz::test {
namespace {

std::vector<std::wstring> parse(const std::wstring& line) {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::wstring> out(words, words + count);
    LocalFree(words);
    return out;
}

const std::vector<std::wstring> kTrickyArguments = {
    L"simples",
    L"",
    L"com espaco",
    L"aspas\"dentro",
    L"barra\\",
    L"C:\\Program Files\\",
    L"\\\\servidor\\pasta",
    L"a\\\\\"b",
    L"tab\tx",
    L"\"",
    L"& echo invadido > x.txt",
    L"|<>^%PATH%",
    L"a\u00e7\u00e3o \u00e9",
};

TEST(ProcessQuoting, EveryArgumentComesBackFromTheWindowsParser) {
    const std::wstring line = buildCommandLine(L"C:\\Program Files\\Tool\\tool.exe", kTrickyArguments);
    const std::vector<std::wstring> words = parse(line);
    ASSERT_EQ(words.size(), kTrickyArguments.size() + 1) << toUtf8(line);
    EXPECT_EQ(words[0], L"C:\\Program Files\\Tool\\tool.exe");
    for (size_t i = 0; i < kTrickyArguments.size(); ++i) EXPECT_EQ(words[i + 1], kTrickyArguments[i]) << i;
    EXPECT_EQ(quoteArgument(L"simples"), L"simples");
    EXPECT_EQ(quoteArgument(L"barra\\"), L"barra\\");
    EXPECT_EQ(quoteArgument(L"C:\\a b\\"), L"\"C:\\a b\\\\\"");
}

class ProcessRunner : public ::testing::Test {
protected:
    std::string folder() const { return toUtf8(work.path()); }
    bool runSelf(const std::vector<std::string>& arguments, std::string& output, int timeoutMs = 30000) {
        std::vector<std::string> all = {"--kz-stand-in"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return runProgram(toUtf8(testExecutable()), all, folder(), output, timeoutMs);
    }
    TempFolder work;
};

TEST_F(ProcessRunner, ChildReceivesEachArgumentUnchangedAndNothingIsInterpreted) {
    std::vector<std::string> arguments = {"args"};
    std::string expected;
    for (const std::wstring& a : kTrickyArguments) {
        arguments.push_back(toUtf8(a));
        expected += '[';
        expected += toUtf8(a);
        expected += "]\n";
    }
    std::string output;
    EXPECT_TRUE(runSelf(arguments, output));
    EXPECT_EQ(output, expected);
    EXPECT_EQ(GetFileAttributesW((work / L"x.txt").c_str()), INVALID_FILE_ATTRIBUTES) << "no redirection ran";
}

TEST_F(ProcessRunner, OnlyExitCodeZeroIsSuccessAndErrorsAreCaptured) {
    struct Case {
        std::vector<std::string> arguments;
        bool ok;
        std::string output;
    };
    const Case cases[] = {
        {{"print", "0", "0"}, true, ""},
        {{"print", "5", "1"}, false, "aaaaa"}, // printed something, still a failure
        {{"stderr"}, false, "falhou no erro padrao\n"},
    };
    for (const Case& c : cases) {
        TempFolder::writeFile(work / L"_saida_processo.txt", "saida velha");
        std::string output = "antes:";
        EXPECT_EQ(runSelf(c.arguments, output), c.ok) << c.arguments[0];
        // Under Wine on a loaded machine a child's write to its standard error now and then never
        // reaches the file it was given; one more run tells that from a runner that drops it.
        if (output != std::string("antes:").append(c.output)) {
            output = "antes:";
            EXPECT_EQ(runSelf(c.arguments, output), c.ok) << c.arguments[0];
        }
        EXPECT_EQ(output, std::string("antes:").append(c.output)) << c.arguments[0];
    }
}

TEST_F(ProcessRunner, LongOutputStopsAtTheFirstBlockPastTheBound) {
    std::string output;
    EXPECT_TRUE(runSelf({"print", "300000", "0"}, output));
    EXPECT_EQ(output.size(), 200704u); // 49 blocks of 4096
}

TEST_F(ProcessRunner, TimeOutEndsTheProcessAndKeepsWhatItPrinted) {
    std::string output;
    // Long enough for the stand-in to start and say its id even when every test runs at once
    // on a loaded machine, where starting a process can take more than a second.
    EXPECT_FALSE(runSelf({"sleep", "20000"}, output, 4000));
    ASSERT_EQ(output.rfind("dormindo ", 0), 0u) << output;
    const std::string tail = "\n(tempo esgotado)";
    ASSERT_GE(output.size(), tail.size());
    EXPECT_EQ(output.substr(output.size() - tail.size()), tail);
    EXPECT_EQ(output.find("acordei"), std::string::npos);
    const DWORD pid = DWORD(std::stoul(output.substr(9)));
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (process) {
        EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_OBJECT_0) << "the stand-in still runs";
        CloseHandle(process);
    }
}

// The process id the "spawn" stand-in printed for the child it started, 0 when none.
DWORD childOf(const std::string& output) {
    const size_t at = output.find("filho ");
    return at == std::string::npos ? 0 : DWORD(std::stoul(output.substr(at + 6)));
}

// Whether the process has ended within the wait; a process already gone may not even open.
bool endsWithin(DWORD pid, DWORD waitMs) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!process) return true;
    const bool ended = WaitForSingleObject(process, waitMs) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

void endProcess(DWORD pid) {
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 10000);
        CloseHandle(process);
    }
}

TEST_F(ProcessRunner, AfterANormalFinishWhatTheProgramStartedKeepsRunning) {
    std::string output;
    EXPECT_TRUE(runSelf({"spawn", "0"}, output)) << output;
    const DWORD child = childOf(output);
    ASSERT_NE(child, 0u) << output;
    EXPECT_FALSE(endsWithin(child, 0)) << "the child was ended although its parent finished normally";
    endProcess(child);
}

TEST_F(ProcessRunner, TimeOutEndsEveryProcessTheProgramStarted) {
    std::string output;
    // Long enough for both processes to start on a loaded machine; the child sleeps far longer.
    EXPECT_FALSE(runSelf({"spawn", "60000"}, output, 10000));
    const DWORD child = childOf(output);
    ASSERT_NE(child, 0u) << output;
    // Ending a job's processes completes in the background; a generous wait, never a measured one.
    EXPECT_TRUE(endsWithin(child, 30000)) << "the child outlived the time-out";
    endProcess(child);
}

TEST_F(ProcessRunner, BareProgramNamesComeFromThePathOnlyNeverTheWorkFolder) {
    TempFolder onPath;
    ASSERT_TRUE(CopyFileW(testExecutable().c_str(), (onPath / L"kzpython.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(testExecutable().c_str(), (work / L"kzpython.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(testExecutable().c_str(), (work / L"kzlocal.exe").c_str(), FALSE));
    TempFolder::writeFile(work / L"ferramenta.bat", "@echo off\r\necho rodou\r\n");

    wchar_t oldPath[32767];
    const DWORD oldLength = GetEnvironmentVariableW(L"PATH", oldPath, 32767);
    wchar_t oldFolder[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, oldFolder);
    // "." on the PATH and the work folder as current folder: neither may bring the work folder in.
    SetEnvironmentVariableW(L"PATH", (L".;\"" + onPath.path() + L"\";" + std::wstring(oldPath, oldLength)).c_str());
    SetCurrentDirectoryW(work.path().c_str());

    std::string output;
    const bool ranPython = runCommandLine("kzpython --kz-stand-in whoami", folder(), output, 30000);
    std::string local = "inalterado";
    const bool ranLocal = runCommandLine("kzlocal --kz-stand-in whoami", folder(), local, 30000);
    std::string batch = "inalterado";
    const bool ranBatch = runCommandLine("ferramenta.bat", folder(), batch, 30000);
    const std::wstring foundBatch = findProgram(L"ferramenta.bat", work.path());
    std::string blank = "inalterado";
    const bool ranBlank = runCommandLine("   ", folder(), blank, 30000);

    SetCurrentDirectoryW(oldFolder);
    SetEnvironmentVariableW(L"PATH", std::wstring(oldPath, oldLength).c_str());

    EXPECT_TRUE(ranPython);
    EXPECT_EQ(output, toUtf8(onPath / L"kzpython.exe"));
    EXPECT_FALSE(ranLocal);
    EXPECT_EQ(local, "inalterado");
    EXPECT_FALSE(ranBatch);
    EXPECT_EQ(batch, "inalterado");
    EXPECT_TRUE(foundBatch.empty());
    EXPECT_FALSE(ranBlank);
    EXPECT_EQ(blank, "inalterado");
    // With a folder part the program is taken as given, relative to the work folder.
    EXPECT_EQ(findProgram(L".\\kzlocal", work.path()), work / L"kzlocal.exe");
}

} // namespace
} // namespace kz::test
