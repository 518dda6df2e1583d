#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// How wide a text is drawn: the one measure of a text's width for every box the program places
// by (tables, labels, legends, sheet parts), every extent it measures (zoom to the extents, what
// a label or a table keeps off, picking) and the PDF painter's own textWidth. Texts are drawn in
// Helvetica (regular or bold), the PDF standard font whose advance widths every PDF reader draws
// and measures with (pdftotext -bbox gives them back), and which the screen's Arial matches: the
// screen painters draw a text of the drawing character by character at these advances
// (Painter::setPlacedTexts), so that it is as wide on the screen as the box it was placed by.
// A text is read as its Latin-1 bytes (latin1.h), as the PDF writes it. Pure functions; no font
// is loaded and no painter is needed, so that what is measured before drawing is what is drawn.
namespace kz {

// A drawing text `height` high (an entity's height, a dimension's text height, a label's) is drawn
// at an em of kTextEmPerHeight x height: its capitals stand about one height tall (Helvetica's
// capitals are 0.718 em), its descenders reach 0.3 height below the baseline.
inline constexpr double kTextEmPerHeight = 1.4;

// Advance width of one Latin-1 (WinAnsiEncoding) byte in Helvetica, or Helvetica-Bold, in 1/1000
// em, from the standard metrics of the two fonts; control bytes and the codes the encoding leaves
// undefined count 556, the width of a digit.
int helveticaAdvance(unsigned char code, bool bold);

// The advance of a one-line UTF-8 text drawn at an em of `em` (a painter's text size), blanks at
// either end included: the sum of helveticaAdvance over its Latin-1 bytes / 1000 x em. 0 for an
// empty text. The PDF painter's textWidth.
double textAdvance(std::string_view utf8, double em, bool bold = false);

// One character of a text as the measure places it: the character measured, which is the one the
// page prints (its Latin-1 form: an en or em dash the hyphen, a character past Latin-1 and a
// malformed sequence "?"), and its pen, the distance from the text's start to its left end along
// the baseline.
struct PlacedCharacter {
    uint32_t codePoint = 0;
    double pen = 0;
};

// Each character of a one-line UTF-8 text at the pen textAdvance gives the text before it, at an
// em of `em`, in `out` (emptied first); returns the whole advance, textAdvance itself. For a
// screen painter that draws a text of the drawing character by character exactly as wide as the
// box it was placed by.
double placeCharacters(std::string_view utf8, double em, bool bold, std::vector<PlacedCharacter>& out);

// The width of a one-line drawing text `height` high: textAdvance at kTextEmPerHeight x height.
// 0 for an empty text. For fitting a text in a cell: the text fits a column of width w (drawing
// units) at height h when textWidth(text, h) <= w less the cell's margins.
double textWidth(std::string_view utf8, double height, bool bold = false);

// The widest line of a text of several lines separated by "\n" (a "\r" before it left out), each
// measured by textWidth; textWidth itself for one line.
double widestLineWidth(std::string_view utf8, double height, bool bold = false);

} // namespace kz
