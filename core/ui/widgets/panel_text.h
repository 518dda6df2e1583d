#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// Shortens a label for a room of pixels: while it holds more than minBytes bytes and is wider
// than the room, `step` more bytes of the label are taken off its end (more when that would
// split a character) and the marker put after what is left, once (a label already ending in the
// marker is cut before it). Valid UTF-8 in gives valid UTF-8 out.
std::string shortenToWidth(Painter& painter, std::string text, double room, double size, std::string_view marker,
                           size_t step, size_t minBytes);

} // namespace kz
