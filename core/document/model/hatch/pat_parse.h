#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/document/model/hatch/hatch_pattern.h"

namespace kz {

// A family line the reader left out: its 1-based line number and why (Portuguese).
struct PatDropped {
    int line = 0;
    std::string what;
};

// Reads .pat text (any byte encoding) line by line, LF ending a line:
//   - ";" starts a comment; trailing blanks, tabs and CR are cut, blank lines skipped, leading
//     blanks and tabs cut;
//   - "*NAME, description" starts a pattern: the name is the text before the first comma, ASCII
//     upper-cased, trailing spaces cut (blanks right after "*" stay); the description is the rest
//     after the first comma, leading spaces cut. A pattern of the same name already in `into` is
//     removed and the new one appended at the end;
//   - any other line is a family of the current pattern (ignored before the first header): its
//     comma-separated fields read as atof does (no number, or one out of range, is 0); the first
//     five are angle, originX, originY, deltaX, deltaY and the rest the dashes. A line with fewer
//     than five fields, one with a number beyond kMaxPatternNumber, more than kMaxPatternDashes
//     dashes, or one past kMaxPatternFamilies in its pattern is dropped and listed in `dropped`.
// Returns the number of headers read; a text without one leaves `into` as it was.
int parsePat(std::string_view text, std::vector<HatchPattern>& into, std::vector<PatDropped>* dropped = nullptr);

// A pattern as .pat text: its header ("*NAME," and the description) and one line per family,
// numbers with up to 10 significant digits; what parsePat reads back into the same pattern when
// the name holds no control character.
std::string patText(const HatchPattern& pattern);

} // namespace kz
