// The Python bridge: the script sees a snapshot of the drawing and hands back command lines,
// which the command line then takes as if typed, as one routine (one undo step).
#include "core/scripting/assistant/python_bridge.h"

#include <fstream>
#include <string>
#include <vector>

#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/document/model/document.h"
#include "core/document/text/text.h"
#include "core/host/host.h"
#include "core/io/files/atomic_write.h"
#include "core/io/files/utf8_path.h"

namespace kz {

namespace {

constexpr int kTimeoutMs = 120'000;
constexpr size_t kEchoLines = 60;
constexpr size_t kReplayLines = 200'001;
constexpr size_t kMaxSaidaBytes = 256u << 20;

std::string joinPath(const std::string& folder, const char* name) {
    return folder + (folder.find('\\') != std::string::npos ? "\\" : "/") + name;
}

std::vector<std::string> splitLines(const std::string& text, size_t limit) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size() && out.size() < limit) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(std::move(line));
        start = end + 1;
    }
    return out;
}

// The line that says why a script's lines were not replayed: Python missing (it never started),
// an error whose printed lines follow it, or the exit code of a script that printed nothing.
std::string pythonFailureLine(const ProgramEnd& end, bool printed) {
    if (!end.started)
        return "; Nao foi possivel executar o Python. Instale o Python 3 (https://www.python.org) marcando "
               "\"Add to PATH\".";
    // What it printed (a traceback, the time-out) says why; with nothing printed the code does.
    if (printed) return "; Python: o script terminou com erro; nenhum comando foi executado:";
    return "; Python: o script terminou com o codigo " + std::to_string(end.exitCode) +
        " sem escrever nada; nenhum comando foi executado.";
}

} // namespace

std::vector<std::string> pythonEchoLines(const std::string& output) {
    std::vector<std::string> out;
    for (const std::string& line : splitLines(output, kEchoLines))
        if (!line.empty()) out.push_back("py> " + ensureUtf8(line));
    return out;
}

std::vector<std::string> pythonReplayLines(const std::string& saida) { return splitLines(saida, kReplayLines); }

bool runPythonBridge(Editor& editor, const std::string& code) {
    const std::string folder = editor.host ? editor.host->workFolder() : std::string();
    if (folder.empty()) {
        editor.print("; Python: indisponivel nesta plataforma.");
        return false;
    }
    // Every file is written before anything runs: a failed write must not leave the previous
    // script to run in its place, nor another instance's script beside this one's data.
    const std::string qb = qbModuleText(), drawing = drawingSnapshotJson(editor.doc);
    std::string error;
    if (!writeFilesAtomically({{joinPath(folder, "qb.py"), qb},
                               {joinPath(folder, "desenho.json"), drawing},
                               {joinPath(folder, "macro.py"), code},
                               {joinPath(folder, "saida.txt"), std::string_view()}},
                              error)) {
        editor.print("; Python: " + error, LineKind::Warning);
        return false;
    }
    std::string output;
    // UTF-8 mode: what the script prints and writes is UTF-8 whatever the system's code page.
    ProgramEnd end;
    const bool ran = editor.host->runProgram("python", {"-X", "utf8", "macro.py"}, folder, output, kTimeoutMs, &end);
    const std::vector<std::string> echo = pythonEchoLines(output);
    if (!ran) {
        editor.warn(pythonFailureLine(end, !echo.empty()));
        // What the script printed is its own, read by its words as every routine's print is.
        if (end.started)
            for (const std::string& line : echo) editor.printAsStored(line);
        return false;
    }
    for (const std::string& line : echo) editor.printAsStored(line);

    std::string saida;
    std::vector<std::string> lines;
    if (readWholeFile(joinPath(folder, "saida.txt"), saida, error, kMaxSaidaBytes)) lines = pythonReplayLines(saida);
    else editor.print("; Python: " + error, LineKind::Warning);

    struct LineOnly {
        Editor& editor;
        bool was;
        ~LineOnly() { editor.commandLineOnly = was; }
    } lineOnly{editor, editor.commandLineOnly};
    editor.commandLineOnly = true;
    // The replay is one routine: the history it finds in each drawing it works on stays whole,
    // however many steps the replayed commands push (the undo limits trim only theirs), and those
    // all go at the end, so that its own step takes the whole replay back.
    RunCheckpoint replay(editor, RunCheckpoint::InnerSteps::Routine);
    for (const std::string& line : lines) editor.submitLine(line);
    if (editor.activeCommand) editor.keyDown(Key::Esc);
    replay.keep();
    editor.print("Script Python executado: " + std::to_string(lines.size()) + " linha(s) de comando.");
    return true;
}

} // namespace kz
