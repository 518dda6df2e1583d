#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/host/host.h"

namespace kz {

// One argument quoted so that CommandLineToArgvW (and the C runtime) give it back unchanged:
// left bare when it has no space, tab, newline or double quote and is not empty; otherwise in
// double quotes, with 2n + 1 backslashes before an inner quote and 2n before the closing one.
std::wstring quoteArgument(std::wstring_view argument);

// The program (quoted the same way) followed by every argument, separated by single spaces.
std::wstring buildCommandLine(std::wstring_view program, const std::vector<std::wstring>& arguments);

// Full path of a program to start. A name with a folder part is used as given (a relative one
// against the work folder). A bare name is looked for only in the absolute folders of PATH,
// never in the current or work folder, with ".exe" and then ".com" added when it has neither.
// Batch files are never returned: Windows would run them through cmd.exe with its own,
// unsafe, argument rules. Empty when nothing is found.
std::wstring findProgram(std::wstring_view name, std::wstring_view workFolder);

// Output capture: at most 4096-byte blocks are read while the output holds fewer than 200,000
// bytes, so a long output ends within one block above that bound.
inline constexpr size_t kProcessOutputBound = 199999;

struct ProcessRun {
    std::wstring program; // resolved with findProgram
    std::vector<std::wstring> arguments;
    std::wstring workFolder; // current folder of the process; empty: the parent's
    std::wstring outputFile; // standard output and errors go here; empty: discarded
    int timeoutMs = 120000;
};

struct ProcessResult {
    bool started = false;
    bool timedOut = false; // the process (and every process it started) was ended
    uint32_t exitCode = 1;
    std::string error; // why it did not start, in Portuguese
};

// Starts the program hidden, with no console window, standard input from NUL and its output
// captured in the output file; waits up to the time-out and then ends it together with every
// process it started. After a normal finish the processes it started are left running. The program line is built with buildCommandLine: no command interpreter is involved.
ProcessResult runProcess(const ProcessRun& run);

// Appends the output file to output under kProcessOutputBound; a missing file adds nothing.
void readProcessOutput(const std::wstring& file, std::string& output);

// The host's command runner: the command line is split with the Windows rules (CommandLineToArgvW),
// its first word found with findProgram and run in the work folder with its output captured in
// "_saida_processo.txt" there. True exactly when the program ran to the end with exit code 0.
// After a time-out "\n(tempo esgotado)" is appended. When nothing could start, false and the output
// is unchanged.
bool runCommandLine(const std::string& commandLine, const std::string& workFolder, std::string& output, int timeoutMs);

// The same with the program and its arguments given apart, each argument passed unchanged; how
// it ended goes to `end` when given.
bool runProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& workFolder,
                std::string& output, int timeoutMs, ProgramEnd* end = nullptr);

} // namespace kz
