/*
 * Turns the text on the command line into a short list of completions. completionCandidates works
 * from its arguments and the command catalog alone: it either filters the option words of a
 * prompt, or ranks catalog rows and Lisp names, sorts them and cuts the list. commandCompletions
 * gathers those arguments from the Editor and leaves the Lisp names out while a command runs, as
 * only the options count then. Nothing is kept between calls, so an index into an earlier list may
 * no longer fit.
 */
#include "core/commands/shell/completion.h"

#include <algorithm>

#include "core/commands/api/command.h"
#include "core/commands/api/command_catalog.h"
#include "core/commands/shell/lisp_glue.h"
#include "core/document/editor/editor.h"
#include "core/document/text/text.h"

namespace kz {

namespace {

// Larger than the ranks in use: the alias loop relies on it, since its test for a rank above 2
// must also hold for a row that has matched nothing yet.
constexpr int32_t kUnranked = 99;
constexpr size_t kMaxCandidates = 8;

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

struct Ranked {
    AliasEntry entry;
    int32_t rank;
};

// The lower the rank, the better the match. t must already be in upper case, as names and aliases
// are compared as they stand. key receives the alias to show and stays as passed in when no alias
// matched.
int32_t rankRow(const CatalogRow& row, const std::string& t, std::string& key) {
    int32_t rank = kUnranked;
    bool aliasExact = false;
    std::string_view list = row.aliases;
    for (size_t i = 0; i < list.size();) {
        size_t j = std::min(list.find(' ', i), list.size());
        std::string_view alias = list.substr(i, j - i);
        i = j + 1;
        if (alias.empty()) continue;
        if (alias == t) {
            rank = 0;
            aliasExact = true;
            key = alias;
        } else if (startsWith(alias, t) && rank > 2) {
            // the first alias that starts with the text is shown, unless an exact one follows
            rank = 2;
            key = alias;
        }
    }
    if (row.name == t) {
        rank = 0;
    } else if (startsWith(row.name, t) && !aliasExact) {
        // A name prefix beats the 2 of an alias prefix, though key keeps that alias for display.
        // An exact alias keeps its 0.
        rank = 1;
    }
    if (rank != kUnranked) return rank;
    if (contains(row.name, t)) return 3;
    if (t.size() > 2 && contains(upperAscii(std::string(row.description)), t)) return 4;
    return kUnranked;
}

} // namespace

std::vector<std::string> promptOptionWords(const std::string& prompt) {
    std::vector<std::string> words;
    size_t open = prompt.find('[');
    if (open == std::string::npos) return words;
    size_t close = prompt.find(']', open + 1);
    if (close == std::string::npos) return words;
    std::string_view inner(prompt.data() + open + 1, close - open - 1);
    // For "[Extensao/Selecao]" the inner text has 16 characters: the pieces start at 0 and 9, then
    // i becomes 17 and the loop ends.
    for (size_t i = 0; i <= inner.size();) {
        size_t j = std::min(inner.find('/', i), inner.size());
        std::string_view piece = inner.substr(i, j - i);
        i = j + 1;
        if (piece.empty() || contains(piece, " ") || contains(piece, "=")) continue;
        words.emplace_back(piece);
    }
    return words;
}

std::vector<std::string> promptOptions(const Editor& editor) {
    if (!editor.activeCommand) return {};
    return promptOptionWords(editor.activeCommand->prompt);
}

std::vector<AliasEntry> completionCandidates(const std::string& typed, bool commandRunning,
                                             const std::string& runningName, const std::string& prompt,
                                             const std::vector<std::string>& lispNames) {
    std::vector<AliasEntry> out;
    std::string t = upperAscii(trim(typed));
    // Without a list the Enter key submits the line just as it was typed, which is what an
    // expression or a line with blanks needs.
    if (t.empty() || t[0] == '(' || contains(t, " ")) return out;

    if (commandRunning) {
        for (const std::string& word : promptOptionWords(prompt))
            if (startsWith(upperAscii(word), t))
                out.push_back({word, word.substr(0, 1), "opcao do comando " + runningName, 2});
        return out;
    }

    // The dash is taken off for matching and put back on catalog names: "-ZOO" is searched as
    // "ZOO" and offers "-ZOOM". Lisp names are offered without it.
    std::string prefix;
    if (t[0] == '-') {
        prefix = "-";
        t.erase(0, 1);
        if (t.empty()) return out;
    }

    std::vector<Ranked> ranked;
    for (const CatalogRow& row : catalogRows()) {
        std::string key;
        int32_t rank = rankRow(row, t, key);
        if (rank == kUnranked) continue;
        ranked.push_back({{prefix + std::string(row.name), key, std::string(row.description), 0}, rank});
    }
    for (const std::string& name : lispNames) {
        int32_t rank = name == t ? 0 : startsWith(name, t) ? 1 : contains(name, t) ? 3 : kUnranked;
        if (rank == kUnranked) continue;
        ranked.push_back({{name, "", "rotina LISP", 1}, rank});
    }
    // Catalog rows were pushed first, so the stable sort keeps them ahead of routines with the
    // same rank and name length.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.entry.name.size() < b.entry.name.size();
    });
    for (size_t i = 0; i < ranked.size() && i < kMaxCandidates; ++i) out.push_back(std::move(ranked[i].entry));
    return out;
}

std::vector<AliasEntry> commandCompletions(const Editor& editor) {
    if (!editor.dialogs.empty() || !editor.autoComplete) return {};
    const Command* running = editor.activeCommand.get();
    std::vector<std::string> lispNames;
    if (!running) lispNames = lispGlue().commandNames(editor);
    return completionCandidates(editor.commandText, running != nullptr, running ? running->name : std::string(),
                                running ? running->prompt : std::string(), lispNames);
}

} // namespace kz
