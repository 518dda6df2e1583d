#include "core/document/editor/editor.h"

#include "core/document/model/record_names.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kz {

namespace {

// One history line per piece between line feeds: a text ending in "\n" adds an empty last line
// and an empty text adds one empty line. Each line's kind is `kind` when given, else (a text no
// writer of ours made) what its words say.
void printLines(Editor& ed, const std::string& text, const QuotedNames& names, std::optional<LineKind> kind) {
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        size_t stop = end == std::string::npos ? text.size() : end;
        size_t len = stop - start;
        if (len > 0 && text[stop - 1] == '\r') --len;
        ed.history.emplace_back(text, start, len);
        const std::string& line = ed.history.back();
        ed.historyMarks.push_back(
            {std::string::npos, recordNameSpans(ed.doc, line, names), kind ? *kind : lineKindByWords(line)});
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // The marks follow the lines even where the history was changed without print.
    while (ed.historyMarks.size() > ed.history.size()) ed.historyMarks.pop_front();
    while (ed.historyMarks.size() < ed.history.size()) ed.historyMarks.push_front({});
    while (ed.history.size() > CommandLineState::kHistoryLines) {
        ed.history.pop_front();
        ed.historyMarks.pop_front();
    }
    ed.historyScroll = 0;
    ed.markChanged(Change::Shown);
    ++ed.printStamp;
}

// Marks the last lines printed as the user's own text: the first from after the prefix, the
// typed text running on through the others. An echo's lines after its first are plain; a text
// printed without a prefix keeps the kinds its words gave its lines.
void markTyped(Editor& ed, const std::string& typed, const std::string& prefix, std::optional<LineKind> kind) {
    const size_t lines = size_t(std::count(typed.begin(), typed.end(), '\n')) + 1;
    if (lines > ed.historyMarks.size()) return;
    for (size_t k = 0; k < lines; ++k) {
        CommandLineState::HistoryMarks& marks = ed.historyMarks[ed.historyMarks.size() - lines + k];
        marks.typed = k == 0 ? prefix.size() : 0;
        if (kind) marks.kind = k == 0 ? *kind : LineKind::Plain;
        std::erase_if(marks.names, [&](const auto& span) { return span.second > marks.typed; });
    }
}

} // namespace

void Editor::print(const std::string& text) { printLines(*this, text, {}, LineKind::Plain); }

void Editor::print(const std::string& text, const QuotedNames& names) {
    printLines(*this, text, names, LineKind::Plain);
}

void Editor::print(const std::string& text, LineKind kind, const QuotedNames& names) {
    printLines(*this, text, names, kind);
}

void Editor::printAsStored(const std::string& text) {
    printLines(*this, text, {}, std::nullopt);
    markTyped(*this, text, {}, std::nullopt);
}

void Editor::echoTyped(const std::string& prefix, const std::string& typed, LineKind kind) {
    // What an echo is is what its writer says of the prefix: an answer typed as "ERRO" or a name
    // holding "fora do intervalo" is the user's text, never a warning of the program's.
    print(prefix + typed, kind);
    markTyped(*this, typed, prefix, kind);
}

void Editor::fitCommandRows() {
    double rowHeight = cmdFont + 4.5;
    double room = windowHeight - layout.topBandHeight - layout.statusBarHeight - 39 - 140;
    double whole = rowHeight > 0 ? std::floor(room / rowHeight) : 0;
    // A window not yet sized (or minimised) must not collapse the stored rows for good.
    int32_t fit = windowHeight <= 0 ? 20 : (whole >= 20 ? 20 : (whole <= 1 ? 1 : int32_t(whole)));
    int32_t rows = (fit <= 1 || cmdRows <= 0) ? 1 : std::min(fit, cmdRows);
    cmdRows = rows;
    layout.bottomBandHeight = rows * rowHeight + layout.statusBarHeight + 39;
    int32_t maxScroll = std::max<int32_t>(0, int32_t(history.size()) - rows);
    historyScroll = std::clamp(historyScroll, 0, maxScroll);
}

} // namespace kz
