#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

class Editor;

// One row of the command palette's list.
struct PaletteEntry {
    std::string label;   // what the row reads as
    std::string command; // the command line it runs, arguments included
    bool recent = false; // taken from the recent commands
    bool operator==(const PaletteEntry&) const = default;
};

// A command the palette can offer, with the texts a search looks at.
struct PaletteCandidate {
    std::string label, command;
    std::string aliases; // alias words separated by blanks or commas
    std::string tip;     // the command's tooltip
};

// The search text as compared: accents removed, ASCII letters upper-cased, blanks trimmed.
std::string paletteQuery(std::string_view typed);

// The rank of a candidate for a non-empty compared query, lower first; -1 when it does not match.
int32_t paletteScore(const PaletteCandidate& c, const std::string& query);

// The list for a typed text: ranked matches (ties in candidate order), or with an empty search
// the recent commands (at most 8) and then the other candidates, 60 rows at most. Candidates
// repeating an earlier one's command are dropped first.
std::vector<PaletteEntry> rankPalette(std::vector<PaletteCandidate> candidates, std::string_view typed,
                                      const std::vector<std::string>& recent);

// The label of a catalog description: up to 48 bytes as it is, longer ones cut to 46 bytes (less
// when that would split a character) and "...".
std::string paletteLabel(std::string_view description);

// Everything the palette can run for the editor's state, in source order: the ribbon's buttons,
// the tool tree's rows, its LISP commands, then the catalog. Rows without a command are left out.
std::vector<PaletteCandidate> paletteCandidates(const Editor& ed);
// The editor's current list.
std::vector<PaletteEntry> commandIndex(Editor& ed);
// Runs the chosen row (cancelling a running command first) and closes the palette.
void runPaletteChoice(Editor& ed);

} // namespace kz
