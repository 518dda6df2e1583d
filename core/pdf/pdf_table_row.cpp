#include "core/pdf/pdf_table_row.h"

#include "core/pdf/pdf_painter.h"

namespace kz::pdfw {

namespace {
constexpr double kMm = 96.0 / 25.4; // device pixels per millimetre
}

std::string fitCellText(PdfPainter& painter, std::string text, double size, double available) {
    while (text.size() >= 4 && painter.textWidth(text, size) > available) {
        size_t cut = text.size() - 4;
        // Never inside a multi-byte character: step back over continuation bytes (10xxxxxx).
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.resize(cut);
        text += "...";
    }
    return text;
}

void drawTableRow(PdfPainter& painter, double pageWidth, double marginLeft, double marginRight, double& y,
                  double rowHeight, const std::vector<double>& columnWidthsMm, double fontSizeMm,
                  const std::vector<std::string>& cells, bool header, uint32_t textColor) {
    double x = marginLeft;
    painter.setBold(header);
    if (header) painter.fillRect(marginLeft, y, pageWidth - marginLeft - marginRight, rowHeight, 0xFFE1E1E1u);
    const double size = fontSizeMm * kMm;
    for (size_t i = 0; i < columnWidthsMm.size() && i < cells.size(); ++i) {
        const double columnPx = columnWidthsMm[i] * kMm;
        const std::string shown = fitCellText(painter, cells[i], size, columnPx - 2 * kMm);
        painter.text(x + kMm, y + 0.72 * rowHeight, shown, size, 0, textColor);
        x += columnPx;
    }
    painter.setBold(false);
    painter.setPen(0xFF000000u, 0.5, false);
    painter.line(marginLeft, y + rowHeight, pageWidth - marginRight, y + rowHeight);
    y += rowHeight;
}

} // namespace kz::pdfw
