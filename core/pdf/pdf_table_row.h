#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kz::pdfw {

class PdfPainter;

// One row of a report table on the current page, all positions in device pixels except the
// column widths and the font size, which are millimetres (96 / 25.4 pixels each). A header row
// gets a light grey band and bold texts. A text too wide for its column (less 2 mm) is shortened
// by whole characters and ends in "..."; with wrap it goes on in further lines of its cell
// (wrapText), 1.2 font sizes apart, and the row grows by that for each line past the first of
// its tallest cell (tableRowHeight). A line is drawn under the row and y advances by its height.
void drawTableRow(PdfPainter& painter, double pageWidth, double marginLeft, double marginRight, double& y,
                  double rowHeight, const std::vector<double>& columnWidthsMm, double fontSizeMm,
                  const std::vector<std::string>& cells, bool header, uint32_t textColor, bool wrap = false);

// The height drawTableRow gives the row: rowHeight, plus 1.2 font sizes for each wrapped line
// past the first of its tallest cell when wrap (a header measured in bold, as it is drawn).
double tableRowHeight(PdfPainter& painter, double rowHeight, const std::vector<double>& columnWidthsMm,
                      double fontSizeMm, const std::vector<std::string>& cells, bool header, bool wrap);

// The text shortened so that it fits the width: while it has at least 4 bytes and is too wide,
// it is cut to its first (length - 4) bytes, moved back to the start of a UTF-8 character, and
// "..." is appended ("ABCDEFGHIJ" -> "ABCDEF..." -> "ABCDE..." ...).
std::string fitCellText(PdfPainter& painter, std::string text, double size, double available);

} // namespace kz::pdfw
