#pragma once
#include <cstddef>
#include <string>
#include <vector>

// How report text is cut into lines: words at blanks, laid greedily on the width. A report's
// paragraphs and its wrapped table cells both go through here.
namespace kz::pdfw {

class PdfPainter;

// The words of a text cut at every blank (byte 32 only): runs of blanks make one cut, and tabs or
// line breaks stay inside their words.
std::vector<std::string> splitWords(const std::string& text);

// Where each line ends: the index one past its last word. A line takes words while its width
// (the words' widths and one blank between each two) stays within room; every line holds at
// least one word, however wide. Empty for no words.
std::vector<size_t> lineEnds(const std::vector<double>& wordWidths, double blank, double room);

// The text in lines of at most `available` wide at the size: its words laid as lineEnds lays
// them, one blank between words; a word wider than the room alone is cut between characters
// (never inside a UTF-8 one, at least one character a line), so no text is lost. One empty line
// for a text without words.
std::vector<std::string> wrapText(PdfPainter& painter, const std::string& text, double size, double available);

} // namespace kz::pdfw
