/*
 * Lays the composed memorial out as A4 PDF pages and writes the same text as RTF. The PDF side
 * runs through one TextPages object whose millimetre cursor moves down as blocks are drawn;
 * needs() breaks the page, and a page must be open before anything is measured or drawn.
 * memorialTextPages fixes the order of the blocks and take() hands the pages over. The RTF side
 * appends control words to one string and passes every data text through rtfEscape, so that none
 * of it is read as markup.
 */
#include "core/survey/memorial/memorial_document.h"

#include <cmath>
#include <memory>

#include "core/document/records/memorial_settings.h"
#include "core/document/text/accents.h"
#include "core/document/text/latin1.h"
#include "core/pdf/pdf_painter.h"
#include "core/pdf/pdf_table_row.h"

namespace kz {

namespace {

// Painter units per millimetre, 96 to the inch: the 210 mm page width becomes about 793.70 units.
constexpr double kMm = 96.0 / 25.4;
constexpr uint32_t kBlack = 0xFF000000u;
// Millimetres. kBottom lies 4 mm above the footer rule at 281, so a block checked with needs()
// stays clear of the footer.
constexpr double kLeft = 25, kTextWidth = 170, kBottom = 277, kTop = 20;

// The pages of one memorial, laid out with a cursor in millimetres from the page's top.
class TextPages {
public:
    explicit TextPages(std::string footer) : footer_(std::move(footer)) {}

    // The open page is closed first, so pages_.size() + 1 is already the new page's number. Each
    // page gets its own painter, so pen and bold have to be set again after a break.
    void newPage() {
        finish();
        painter_ = std::make_unique<pdfw::PdfPainter>(793.7007874015749, 1122.5196850393702);
        cursor = kTop;
        pdfw::PdfPainter& p = *painter_;
        p.setPen(kBlack, 0.8, false);
        p.line(kLeft * kMm, 281 * kMm, (kLeft + kTextWidth) * kMm, 281 * kMm);
        p.text(kLeft * kMm, 286 * kMm, footer_, 3 * kMm, 0, 0xFF5A5A5Au);
        const std::string label = accentuate("Pagina ") + std::to_string(pages_.size() + 1);
        const double w = p.textWidth(label, 3 * kMm);
        p.text((kLeft + kTextWidth) * kMm - w, 286 * kMm, label, 3 * kMm, 0, 0xFF5A5A5Au);
    }
    // Takes the height of the coming block and must run before the cursor is read, as a break puts
    // it back to 20. With the cursor at 273, needs(5.22) reaches 278.22 and breaks; at 271 it
    // reaches 276.22 and stays.
    void needs(double mm) {
        if (!painter_ || cursor + mm > kBottom) newPage();
    }
    void text(double x, double baseline, const std::string& t, double sizeMm, bool bold) {
        painter_->setBold(bold);
        painter_->text(x * kMm, baseline * kMm, t, sizeMm * kMm, 0, kBlack);
        painter_->setBold(false);
    }
    void centred(double baseline, const std::string& t, double sizeMm, bool bold) {
        painter_->setBold(bold);
        const double w = painter_->textWidth(t, sizeMm * kMm);
        painter_->text(kLeft * kMm + (kTextWidth * kMm - w) / 2, baseline * kMm, t, sizeMm * kMm, 0, kBlack);
        painter_->setBold(false);
    }
    void paragraph(const std::string& t, bool justify) {
        std::vector<std::string> words;
        for (size_t i = 0; i < t.size();) {
            while (i < t.size() && t[i] == ' ') ++i;
            const size_t start = i;
            while (i < t.size() && t[i] != ' ') ++i;
            if (i > start) words.push_back(t.substr(start, i - start));
        }
        if (words.empty()) return;
        const double size = 3.6 * kMm, room = kTextWidth * kMm;
        painter_->setBold(false);
        std::vector<double> widths;
        for (const std::string& w : words) widths.push_back(painter_->textWidth(w, size));
        const double blank = painter_->textWidth(" ", size);
        // One line per pass, filled greedily with normal blanks. Since end starts one past first,
        // a word wider than the room still gets a line of its own and the loop always advances.
        for (size_t first = 0; first < words.size();) {
            size_t end = first + 1;
            double line = widths[first], sum = widths[first];
            while (end < words.size() && line + blank + widths[end] <= room) {
                line += blank + widths[end];
                sum += widths[end];
                ++end;
            }
            needs(5.22);
            const size_t count = end - first;
            // Justified lines share out what the bare words leave: five words summing to 150 mm
            // leave 20 mm for four gaps, 5 mm each. The paragraph's last line keeps the normal
            // blank, and so does a one-word line, which would divide by zero.
            const double gap = justify && end < words.size() && count >= 2 ? (room - sum) / double(count - 1) : blank;
            double x = kLeft * kMm;
            for (size_t i = first; i < end; ++i) {
                painter_->text(x, (cursor + 3.6) * kMm, words[i], size, 0, kBlack);
                x += widths[i] + gap;
            }
            cursor += 5.22;
            first = end;
        }
    }
    void row(const std::vector<std::string>& cells, const std::vector<double>& widths, double sizeMm, bool header) {
        needs(5.4);
        // Read only after needs(), which may have moved the cursor to a new page; bold is set
        // after it too, on the painter that will draw the row.
        double y = cursor * kMm;
        // The shared report row: band, 1 mm inset; here 1.2 mm and a baseline 3.9 mm down.
        painter_->setBold(header);
        if (header) painter_->fillRect(kLeft * kMm, y, kTextWidth * kMm, 5.4 * kMm, 0xFFE1E1E1u);
        double x = kLeft;
        for (size_t c = 0; c < widths.size() && c < cells.size(); ++c) {
            // Fitted with the row's bold state already set, to the column less 2 mm: 1.2 mm on the
            // left and 0.8 mm on the right.
            const std::string shown = pdfw::fitCellText(*painter_, cells[c], sizeMm * kMm, (widths[c] - 2) * kMm);
            painter_->text((x + 1.2) * kMm, y + 3.9 * kMm, shown, sizeMm * kMm, 0, kBlack);
            x += widths[c];
        }
        painter_->setBold(false);
        painter_->setPen(kBlack, 0.6, false);
        y += 5.4 * kMm;
        painter_->line(kLeft * kMm, y, (kLeft + kTextWidth) * kMm, y);
        cursor += 5.4;
    }
    // The rule is 102 mm long and centred on 110 mm, the middle of the text column, so the centred
    // names stand under it.
    void signatureRule() {
        painter_->setPen(kBlack, 0.8, false);
        painter_->line(59 * kMm, cursor * kMm, 161 * kMm, cursor * kMm);
    }
    std::vector<pdfw::PdfPage> take() {
        // The last page reaches pages_ only here.
        finish();
        return std::move(pages_);
    }

    double cursor = kTop;

private:
    // Does nothing without an open painter, so the first newPage() adds no empty page.
    void finish() {
        if (!painter_) return;
        pdfw::PdfPage page = painter_->takePage();
        // The page size is in points, 72 to the inch (210 mm is 595.28), while the drawing used 96
        // to the inch.
        page.width = 595.2755905511812;
        page.height = 841.8897637795276;
        pages_.push_back(std::move(page));
        painter_.reset();
    }

    std::string footer_;
    std::unique_ptr<pdfw::PdfPainter> painter_;
    std::vector<pdfw::PdfPage> pages_;
};

} // namespace

std::vector<pdfw::PdfPage> memorialTextPages(const MemorialData& data, const MemorialSettings& settings) {
    std::string footer = "Gardelmoran 3D - Memorial descritivo";
    if (!settings.propertyName.empty()) footer += " - " + settings.propertyName;
    TextPages p(footer);
    p.newPage();
    p.centred(p.cursor + 5, data.title, 5, true);
    p.cursor += 11;
    for (const auto& [label, value] : data.fields) {
        p.needs(4.6);
        p.text(kLeft, p.cursor + 3.5, label + ":", 3.5, true);
        p.text(63, p.cursor + 3.5, value, 3.5, false);
        p.cursor += 5;
    }
    p.cursor += 3;
    p.needs(8);
    p.text(kLeft, p.cursor + 3.8, accentuate("DESCRICAO DO PERIMETRO"), 3.8, true);
    p.cursor += 7;
    p.paragraph(data.description, true);
    p.cursor += 2;
    p.paragraph(data.closing, true);
    p.cursor += 4;
    // Keeps the table title on the page of its header row: 7 + 5.4 = 12.4 mm fits in the 14 asked
    // for.
    p.needs(14);
    // size() counts UTF-8 bytes, so an accented letter counts twice towards the 50.
    p.text(kLeft, p.cursor + 3.8, data.tableTitle, data.tableTitle.size() > 50 ? 3.2 : 3.8, true);
    p.cursor += 7;
    const double cellSize = data.columnWidths.size() > 6 ? 2.6 : 3.0;
    p.row(data.columns, data.columnWidths, cellSize, true);
    for (const std::vector<std::string>& r : data.rows) p.row(r, data.columnWidths, cellSize, false);
    p.cursor += 6;
    p.paragraph(data.placeDate, false);
    p.cursor += 18;
    // Covers the rule and the three baselines 5, 10 and 15 mm below it, so the signature block is
    // never split. After a break the rule stands at the top margin.
    p.needs(16);
    p.signatureRule();
    p.centred(p.cursor + 5, settings.technician.empty() ? accentuate("Responsavel tecnico") : settings.technician, 3.4,
              false);
    if (!settings.councilNumber.empty()) p.centred(p.cursor + 10, settings.councilNumber, 3.4, false);
    if (!settings.artTrt.empty()) p.centred(p.cursor + 15, "ART/TRT " + settings.artTrt, 3.4, false);
    return p.take();
}

std::string rtfEscape(const std::string& utf8) {
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    // The byte must be unsigned: where char is signed, 0xE9 would be negative, fail the 0x80 test
    // and go out unescaped.
    for (unsigned char c : utf8ToLatin1(utf8)) {
        if (c >= 0x80) {
            out += "\\'";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            if (c == '\\' || c == '{' || c == '}') out += '\\';
            out += char(c);
        }
    }
    return out;
}

void rtfTableRow(std::string& out, const std::vector<int>& rightEdges, size_t columns,
                 const std::vector<std::string>& cells, bool bold) {
    out += "\\trowd\\trgaph70";
    for (int edge : rightEdges) {
        out += "\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\clbrdrl\\brdrs\\clbrdrr\\brdrs\\cellx";
        out += std::to_string(edge);
    }
    out += '\n';
    for (size_t i = 0; i < columns; ++i) {
        out += "\\pard\\intbl";
        // The space ends the control word before it and is not printed; without it a cell starting
        // with a letter or digit would run into the control word.
        out += bold ? "\\b " : " ";
        out += rtfEscape(i < cells.size() ? cells[i] : std::string());
        if (bold) out += "\\b0";
        out += "\\cell";
    }
    out += "\\row\n";
}

std::string memorialRtf(const MemorialData& data, const MemorialSettings& settings) {
    // In twips, 11906 less the margins 1417 and 850 leaves 9639, enough for the 9600 of the table.
    // \fs counts half points, so 22 is 11 pt.
    std::string out =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\paperw11906\\paperh16838\\margl1417\\margr850"
        "\\margt1134\\margb1134\\fs22\n";
    out += "\\qc\\b\\fs28 " + rtfEscape(data.title) + "\\b0\\fs22\\par\\par\\ql\n";
    for (const auto& [label, value] : data.fields) out += "\\b " + rtfEscape(label) + ":\\b0  " + rtfEscape(value) + "\\par\n";
    out += "\\par\\b " + rtfEscape(accentuate("DESCRICAO DO PERIMETRO")) + "\\b0\\par\\qj " + rtfEscape(data.description) + "\\par\\par " +
        rtfEscape(data.closing) + "\\par\\ql\\par\n";
    out += "\\b " + rtfEscape(data.tableTitle) + "\\b0\\par\n";
    double total = 0;
    for (double w : data.columnWidths) total += w;
    std::vector<int> edges;
    double sum = 0;
    for (double w : data.columnWidths) {
        sum += w;
        // Each edge is rounded from the running sum, not from single widths, so rounding errors
        // don't add up and the last edge is 9600. Widths 30 and 70 give 2880 and 9600.
        edges.push_back(total > 0 ? int(std::lround(sum / total * 9600)) : 0);
    }
    rtfTableRow(out, edges, edges.size(), data.columns, true);
    for (const std::vector<std::string>& r : data.rows) rtfTableRow(out, edges, edges.size(), r, false);
    // \pard drops the table's paragraph settings, so that the date stands outside the last row.
    out += "\\pard\\par " + rtfEscape(data.placeDate) + "\\par\\par\\par\\qc ____________________________________\\par ";
    out += rtfEscape(settings.technician.empty() ? accentuate("Responsavel tecnico") : settings.technician) + "\\par " +
        rtfEscape(settings.councilNumber) + "\\par " +
        rtfEscape(settings.artTrt.empty() ? std::string() : "ART/TRT " + settings.artTrt) + "\\par}\n";
    return out;
}

std::string memorialRtfPath(const std::string& pdfPath) {
    const size_t slash = pdfPath.find_last_of("/\\");
    const size_t dot = pdfPath.rfind('.');
    // A dot before the last slash belongs to a folder: "a.b/plan" becomes "a.b/plan.rtf", not
    // "a.rtf".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return pdfPath + ".rtf";
    return pdfPath.substr(0, dot) + ".rtf";
}

} // namespace kz
