/*
 * Measures text from two fixed tables of character widths, with no font or painter involved.
 * forEachLatin1 hands over a text's characters one at a time, helveticaAdvance looks each one up,
 * and the sum in thousandths of an em is scaled once by the text size. textWidth converts a
 * drawing height to an em and calls textAdvance, and widestLineWidth applies textWidth line by
 * line. placeCharacters repeats the summing of textAdvance while recording pens, so the two loops
 * must change together or drawn texts no longer fit the boxes measured for them.
 */
#include "core/document/text/text_metrics.h"

#include <algorithm>

#include "core/document/text/latin1.h"

namespace kz {

namespace {

// Advance widths of codes 32..255 under WinAnsiEncoding, 1/1000 em, from the standard metrics
// of Helvetica and Helvetica-Bold; codes the encoding leaves undefined count 556.
constexpr short kRegular[224] = {
    278,  278, 355, 556, 556, 889,  667,  191,  333, 333,  389, 584, 278,  333, 278, 278, // 32-47
    556,  556, 556, 556, 556, 556,  556,  556,  556, 556,  278, 278, 584,  584, 584, 556, // 48-63
    1015, 667, 667, 722, 722, 667,  611,  778,  722, 278,  500, 667, 556,  833, 722, 778, // 64-79
    667,  778, 722, 667, 611, 722,  667,  944,  667, 667,  611, 278, 278,  278, 469, 556, // 80-95
    333,  556, 556, 500, 556, 556,  278,  556,  556, 222,  222, 500, 222,  833, 556, 556, // 96-111
    556,  556, 333, 500, 278, 556,  500,  722,  500, 500,  500, 334, 260,  334, 584, 556, // 112-127
    556,  556, 222, 556, 333, 1000, 556,  556,  333, 1000, 667, 333, 1000, 556, 611, 556, // 128-143
    556,  222, 222, 333, 333, 350,  556,  1000, 333, 1000, 500, 333, 944,  556, 500, 667, // 144-159
    278,  333, 556, 556, 556, 556,  260,  556,  333, 737,  370, 556, 584,  333, 737, 333, // 160-175
    400,  584, 333, 333, 333, 556,  537,  278,  333, 333,  365, 556, 834,  834, 834, 611, // 176-191
    667,  667, 667, 667, 667, 667,  1000, 722,  667, 667,  667, 667, 278,  278, 278, 278, // 192-207
    722,  722, 778, 778, 778, 778,  778,  584,  778, 722,  722, 722, 722,  667, 667, 611, // 208-223
    556,  556, 556, 556, 556, 556,  889,  500,  556, 556,  556, 556, 278,  278, 278, 278, // 224-239
    556,  556, 556, 556, 556, 556,  556,  584,  611, 556,  556, 556, 556,  500, 556, 500, // 240-255
};

// Indexed like kRegular, by code minus 32, so an entry added or dropped shifts all widths after
// it. The digits are 556 in both tables, so plain figures are equally wide in either face, while
// "A" is 667 in regular and 722 in bold.
constexpr short kBold[224] = {
    278, 333, 474, 556, 556, 889,  722,  238,  333, 333,  389, 584, 278,  333, 278, 278, // 32-47
    556, 556, 556, 556, 556, 556,  556,  556,  556, 556,  333, 333, 584,  584, 584, 611, // 48-63
    975, 722, 722, 722, 722, 667,  611,  778,  722, 278,  556, 722, 611,  833, 722, 778, // 64-79
    667, 778, 722, 667, 611, 722,  667,  944,  667, 667,  611, 333, 278,  333, 584, 556, // 80-95
    333, 556, 611, 556, 611, 556,  333,  611,  611, 278,  278, 556, 278,  889, 611, 611, // 96-111
    611, 611, 389, 556, 333, 611,  556,  778,  556, 556,  500, 389, 280,  389, 584, 556, // 112-127
    556, 556, 278, 556, 500, 1000, 556,  556,  333, 1000, 667, 333, 1000, 556, 611, 556, // 128-143
    556, 278, 278, 500, 500, 350,  556,  1000, 333, 1000, 556, 333, 944,  556, 500, 667, // 144-159
    278, 333, 556, 556, 556, 556,  280,  556,  333, 737,  370, 556, 584,  333, 737, 333, // 160-175
    400, 584, 333, 333, 333, 611,  556,  278,  333, 333,  365, 556, 834,  834, 834, 611, // 176-191
    722, 722, 722, 722, 722, 722,  1000, 722,  667, 667,  667, 667, 278,  278, 278, 278, // 192-207
    722, 722, 778, 778, 778, 778,  778,  584,  778, 722,  722, 722, 722,  667, 667, 611, // 208-223
    556, 556, 556, 556, 556, 556,  889,  556,  556, 556,  556, 556, 278,  278, 278, 278, // 224-239
    611, 611, 611, 611, 611, 611,  611,  584,  611, 611,  611, 611, 611,  556, 611, 556, // 240-255
};

} // namespace

int helveticaAdvance(unsigned char code, bool bold) {
    // The tables start at code 32; without this exit a control code would index before their first
    // entry. The upper end needs no check, since an unsigned char reaches at most 255, index 223.
    if (code < 32) return 556;
    return (bold ? kBold : kRegular)[code - 32];
}

double textAdvance(std::string_view utf8, double em, bool bold) {
    // The sum stays in whole units until the end, so no rounding error builds up along a long
    // text. "A1" in regular is 667 + 556 = 1223 units, 12.23 at an em of 10.
    long units = 0;
    forEachLatin1(utf8, [&units, bold](char c) { units += helveticaAdvance(static_cast<unsigned char>(c), bold); });
    return units / 1000.0 * em;
}

double placeCharacters(std::string_view utf8, double em, bool bold, std::vector<PlacedCharacter>& out) {
    out.clear();
    long units = 0;
    // The character measured is the one drawn, as on the page: a dash the hyphen, a character
    // past Latin-1 the "?", never a wider glyph at the narrower one's pen.
    forEachLatin1(utf8, [&](char latin1) {
        // The pen is taken before the character's own width is added, so the first stands at 0.
        // For "A1" in regular at an em of 10 the pens are 0 and 6.67, and the returned advance is
        // 12.23.
        out.push_back({uint32_t(static_cast<unsigned char>(latin1)), units / 1000.0 * em});
        units += helveticaAdvance(static_cast<unsigned char>(latin1), bold);
    });
    return units / 1000.0 * em;
}

double textWidth(std::string_view utf8, double height, bool bold) {
    // The height is turned into an em here, so callers pass the drawing height itself: "A1" in
    // regular, 10 high, is measured at an em of 14 and is 17.122 wide.
    return textAdvance(utf8, kTextEmPerHeight * height, bold);
}

double widestLineWidth(std::string_view utf8, double height, bool bold) {
    double widest = 0;
    // The loop has no condition because the last line, the one with no "\n" after it, must be
    // measured before returning. A text ending in "\n" has an empty last line of width 0, and
    // start is then size(), which find and substr both accept.
    for (size_t start = 0;;) {
        const size_t end = utf8.find('\n', start);
        std::string_view line = utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // helveticaAdvance gives a control code the width of a digit, so a "\r" left on the line
        // would be counted as 556 units.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        widest = std::max(widest, textWidth(line, height, bold));
        if (end == std::string_view::npos) return widest;
        start = end + 1;
    }
}

} // namespace kz
