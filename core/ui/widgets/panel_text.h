#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/paint/text_fit.h" // shortenToWidth, which the panels cut their labels with

namespace kz {

class Painter;

// Display name of an entity type code; unknown codes read as a point.
const char* entityTypeName(int32_t type);

// Word wrap to a pixel width at a text size: runs of blanks collapse, a line feed ends a line
// (an empty one too), and a word wider than the width stands alone on its line.
std::vector<std::string> wrapText(Painter& painter, std::string_view text, double maxWidth, double size);
// The same, kept to maxLines: when more would follow, the last line kept ends in "..." (shortened
// to the width), so that a box too small for a text says that it goes on.
std::vector<std::string> wrapTextLines(Painter& painter, std::string_view text, double maxWidth, double size,
                                       size_t maxLines);

// A ranked match of a search: a lower rank is better; index names the entry matched.
struct RankedMatch {
    int32_t rank = 0;
    int32_t index = 0;
    bool operator==(const RankedMatch&) const = default;
};
// Ascending rank; equal ranks keep the order they were appended in.
void orderByRank(std::vector<RankedMatch>& matches);

// The largest character boundary of a UTF-8 text at or before a byte position: a cut there never
// splits a character.
size_t utf8Boundary(std::string_view text, size_t at);

} // namespace kz
