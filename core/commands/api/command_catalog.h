#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

// One row of the command catalog.
struct CommandInfo {
    std::string name;        // canonical upper-case command name
    std::string aliases;     // upper-case alias words separated by single blanks; may be empty
    std::string description; // shown by help, completion and tooltips
};

// What a command is beside its name, as bits of its catalog row's traits.
enum CommandTrait : uint32_t {
    kRunsOnSheet = 1,  // acts on the shown sheet itself, so it runs without leaving paper space
    kShowsCoords = 2,  // a single-point command whose dynamic input shows E and N before a base point
    kHasDialog = 4,    // opens its dialog instead of its steps when dialogs are allowed (Editor::openCommandDialog)
    kHasQuickForm = 8, // opens its quick form instead of its steps when dialogs are allowed
    kHasLineForm = 16, // its window has a command-line twin (-NAME), which the right panel offers beside it
};

// The constant table behind commandCatalog, without copies.
struct CatalogRow {
    std::string_view name, aliases, description;
    uint32_t traits = 0; // CommandTrait bits
};
std::span<const CatalogRow> catalogRows();

// Every built-in command, in table order (the order decides shared aliases); a new list each call.
std::vector<CommandInfo> commandCatalog();

// The row of exactly that name, or null.
const CatalogRow* findCatalogRow(std::string_view name);
// The command of exactly that name has the trait; false for a name with no row.
bool commandHasTrait(std::string_view name, uint32_t trait);

// Maps a typed word to a canonical name: user aliases first (one level), then the catalog rows in
// order (a row's own name or one of its alias words). A text with a blank, or one nobody knows,
// comes back unchanged. A user alias with arguments gives the canonical name plus those arguments.
std::string resolveAlias(const std::string& text);

// Replaces the user alias map from "KEY=VALUE" entries separated by ";" or newlines. Keys and
// values are trimmed and upper-cased; entries without "=", with an empty side, a key holding a
// blank, or a key equal to its value are skipped; a later entry replaces an earlier one.
void setUserAliases(const std::string& text);

// The user alias map's value for an upper-case key, or null.
const std::string* userAlias(const std::string& key);
// The text the map was last made from.
const std::string& userAliasesText();

} // namespace kz
