/*
 * Draws sheet texts that may hold several lines, splitting them at newlines and shrinking them to
 * the height and width of their place.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "core/sheets/draw/sheet_ink.h"

namespace kz {

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    // Starting with one empty line keeps out.back() valid and the line count at least 1, even for
    // an empty text.
    std::vector<std::string> out(1);
    for (char ch : text) {
        if (ch == '\n') out.emplace_back();
        else if (ch != '\r') out.back() += ch;
    }
    return out;
}

} // namespace

std::string oneLine(const std::string& text) {
    std::string out;
    for (char ch : text)
        if (ch == '\n') out += ' ';
        else if (ch != '\r') out += ch;
    return out;
}

void drawFittedLines(const SheetInk& ink, double x, double y, const std::string& text, double size, double height,
                     double widthLimit, bool bold) {
    const std::vector<std::string> lines = linesOf(text);
    const double n = double(lines.size());
    // n lines at a pitch of 1.25 sizes take (n - 1) * 1.25 + 1 sizes: two lines in 4.9 mm get at
    // most 4.9 / 2.25 = 2.18 mm.
    const double base = std::min(size, height / ((n - 1) * 1.25 + 1));
    for (size_t i = 0; i < lines.size(); ++i) {
        double s = base;
        if (widthLimit > 0) {
            const double w = ink.width(lines[i], s, bold);
            if (w > widthLimit) s *= widthLimit / w;
        }
        // The 1.2 mm floor wins over both limits; the pitch stays on base, so a line narrowed
        // alone keeps its place.
        s = std::max(s, 1.2);
        ink.text(x, y + base + double(i) * 1.25 * base, lines[i], s, bold);
    }
}

void drawTitleCell(const SheetInk& ink, double x, double y, const std::string& caption, const std::string& value,
                   double size, double cellHeight, double cellWidth) {
    ink.text(x + 1.5, y + 3, accentuate(caption), 1.8); // a caption is always the program's
    if (value.find('\n') == std::string::npos) ink.text(x + 1.5, y + 7.6, value, size);
    else drawFittedLines(ink, x + 1.5, y + 3.9, value, size, cellHeight - 4.6, cellWidth > 0 ? cellWidth - 3 : 0);
}

} // namespace kz
