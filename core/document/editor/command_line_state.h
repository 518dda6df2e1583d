#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/document/text/line_kind.h"

namespace kz {

// What the command line shows and remembers: the typed text, the history and its scroll, the
// lines typed before, the completion highlight and the rows. The Editor derives from this record,
// so that these keep the names every command and test reads them by (editor.history).
struct CommandLineState {
    static constexpr size_t kHistoryLines = 2000;

    std::string commandText;         // being typed on the command line
    std::deque<std::string> history; // command-line history, at most kHistoryLines
    // Per history line, what of it is shown as it is, never with accents restored: from `typed`
    // to the end the text the user typed (npos: none), and the drawing's record names the
    // program's words quote (byte ranges, shown as kz::shownName shows them); and what the line
    // says (a warning is shown in the warning colour), as its printer said it or, where it did
    // not, as its words say it (lineKindByWords). Kept beside the history by print and echoTyped.
    struct HistoryMarks {
        size_t typed = std::string::npos;
        std::vector<std::pair<size_t, size_t>> names;
        LineKind kind = LineKind::Plain;
    };
    std::deque<HistoryMarks> historyMarks;
    int32_t historyScroll = 0; // rows scrolled back from the newest line
    // +1 per print, which advances documentStamp too: what the stamp counts beside the printed
    // lines is what a sheet's stored image follows.
    uint64_t printStamp = 0;

    std::vector<std::string> typedLines;     // entered on the command line, oldest first, no repeats in a row
    int32_t typedLineCursor = -1;            // line shown while browsing with Up/Down; -1 not browsing
    std::string lastCommand;                 // Enter on an empty line runs it again
    std::vector<std::string> recentCommands; // newest first, at most 12

    int32_t completionIndex = 0;      // highlighted completion row
    bool completionNavigated = false; // the highlight was moved with the arrows
    int32_t cmdRowsExpanded = 12;     // F2 toggles between 3 rows and these; not saved
    std::string pendingDeleteKey;     // selection a first Delete asked about
    double pendingDeleteMs = 0;
};

} // namespace kz
