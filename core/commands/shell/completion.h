#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kz {

class Editor;

// One completion candidate offered above the command line.
struct AliasEntry {
    std::string name; // command name (with the typed "-"), Lisp routine, or option word
    std::string key;  // the alias that matched; for an option its first character
    std::string description;
    int32_t kind = 0; // 0 command, 1 Lisp routine, 2 option of the running command
};

// Candidates for a typed text. Without a running command (runningName empty and prompt empty):
// catalog rows ranked by exact alias or name (0), name prefix (1), alias prefix (2), name
// containing the text (3), description containing it (4, three characters or more), then by name
// length, with the Lisp routines ranked alike after equal catalog rows; at most 8. With a running
// command only the options of its prompt that start with the text, in prompt order.
std::vector<AliasEntry> completionCandidates(const std::string& typed, bool commandRunning,
                                             const std::string& runningName, const std::string& prompt,
                                             const std::vector<std::string>& lispNames);

// The list for the Editor's command line; empty while a dialog is open or with "autoComplete" off.
std::vector<AliasEntry> commandCompletions(const Editor& editor);

// The words of a prompt between its first "[" and the first "]" after it, split at "/", leaving
// out empty pieces and pieces holding a blank or "=".
std::vector<std::string> promptOptionWords(const std::string& prompt);
// The options of the running command's prompt; empty without a command.
std::vector<std::string> promptOptions(const Editor& editor);

} // namespace kz
