// The report builder's layout, read back from the content streams of its pages: where each text
// is, in which font and size, and where the pages break.
#include "core/pdf/pdf_report.h"
#include "core/pdf/pdf_table_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace kztest {
namespace {

// The report's y and the sizes given to textWidth are in pixels of 1/96 inch, while the pages hold
// points of 1/72 inch. Hence the two scales, and the factor 0.75 from pixels to points.
constexpr double kMm = 96.0 / 25.4;
constexpr double kPtPerMm = 72.0 / 25.4;

// One text operator of a page: font (1 regular, 2 bold), size and position in points from the
// page's top-left corner, and the bytes shown.
struct PageText {
    // The font number is the digit in the /F1 or /F2 resource name.
    int font = 0;
    double size = 0, x = 0, top = 0;
    std::string text;
};

// Returns the texts in the order they were written, which the tests below rely on to tell where a
// line ends.
std::vector<PageText> textsOf(const kz::pdfw::PdfPage& page) {
    // The four matrix numbers for scale and turn are matched but not kept. The last group steps
    // over escaped characters, so a "\)" inside a string does not end it; the escapes stay in the
    // text as written.
    static const std::regex op(R"(BT /F(\d) ([-\d.]+) Tf [-\d.]+ [-\d.]+ [-\d.]+ [-\d.]+ ([-\d.]+) ([-\d.]+) Tm \(((?:[^\\)]|\\.)*)\) Tj ET)");
    std::vector<PageText> out;
    for (auto it = std::sregex_iterator(page.content.begin(), page.content.end(), op); it != std::sregex_iterator(); ++it) {
        PageText t;
        t.font = std::stoi((*it)[1]);
        t.size = std::stod((*it)[2]);
        t.x = std::stod((*it)[3]);
        // The page counts y from the bottom, so it is taken from the height; top is the distance
        // down to the baseline.
        t.top = page.height - std::stod((*it)[4]);
        t.text = (*it)[5];
        out.push_back(t);
    }
    return out;
}

// Gives the first exact match or null. The result points into texts, and so is good only while
// that vector lives.
const PageText* find(const std::vector<PageText>& texts, const std::string& text) {
    for (const PageText& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

double mm(double pt) { return pt / kPtPerMm; }

TEST(PdfReport, TitleOnTheFirstPageWithItsFooter) {
    kz::PdfReport r("Gardelmoran 3D - Teste");
    r.title("RELATORIO", 5);
    // The baseline is 23 mm down, a top margin of 18 plus the letter height of 5; y then moves
    // another 5 mm to 28.
    EXPECT_NEAR(r.y / kMm, 28, 1e-9);
    r.save(""); // closes the page; an empty path writes nothing
    ASSERT_EQ(r.pages.size(), 1u);
    // 210 mm * 72 / 25.4, the width of A4 in points; the next line is the same for 297 mm.
    EXPECT_NEAR(r.pages[0].width, 595.2755905511812, 1e-9);
    EXPECT_NEAR(r.pages[0].height, 841.8897637795276, 1e-9);
    const auto texts = textsOf(r.pages[0]);
    const PageText* title = find(texts, "RELATORIO");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font, 2);
    EXPECT_NEAR(mm(title->top), 23, 0.01);
    const PageText* footer = find(texts, "Gardelmoran 3D - Teste");
    ASSERT_NE(footer, nullptr);
    EXPECT_NEAR(mm(footer->x), 20, 0.01);
    // The footer's baseline is 9 mm below the bottom limit, which lies 18 mm above the page's
    // edge.
    EXPECT_NEAR(mm(footer->top), 297 - 18 + 9, 0.01);
    EXPECT_NE(find(texts, "Pagina 1"), nullptr);
}

TEST(PdfReport, PageLabelsRightAlignedOnEveryPage) {
    kz::PdfReport r("rodape");
    r.paragraph("um", 3, false, false);
    r.newPage();
    r.paragraph("dois", 3, false, false);
    r.newPage();
    r.paragraph("tres", 3, false, false);
    r.save("");
    ASSERT_EQ(r.pages.size(), 3u);
    kz::pdfw::PdfPainter measure(10, 10);
    for (int p = 0; p < 3; ++p) {
        std::string label = "Pagina ";
        label += std::to_string(p + 1);
        const PageText* t = find(textsOf(r.pages[size_t(p)]), label);
        ASSERT_NE(t, nullptr) << label;
        const double w = measure.textWidth(label, 2.8 * kMm) * 0.75;
        EXPECT_NEAR(mm(t->x + w), 210 - 15, 0.01) << label;
    }
}

TEST(PdfReport, JustifiedLinesEndOnTheRightMargin) {
    kz::PdfReport r("f");
    std::string text;
    for (int i = 0; i < 80; ++i) {
        text += "palavra";
        text += std::to_string(i);
        // Single and double spaces are mixed, so the paragraph must not take the run of spaces in
        // its input as the width of a gap.
        text += i % 3 ? "  " : " ";
    }
    r.paragraph(text, 3.5, false, true);
    r.save("");
    kz::pdfw::PdfPainter measure(10, 10);
    const auto texts = textsOf(r.pages[0]);
    // The last word of every line but the last ends at the right margin.
    std::vector<const PageText*> lastOfLine;
    for (size_t i = 0; i < texts.size(); ++i) {
        // Each word is expected as a text of its own. This skips the footer and the page label.
        if (texts[i].text.rfind("palavra", 0) != 0) continue;
        // Words on one line carry the same y in the content, so comparing the parsed values
        // exactly is enough; a different top means a new line.
        const bool endsLine = i + 1 >= texts.size() || texts[i + 1].top != texts[i].top;
        if (endsLine) lastOfLine.push_back(&texts[i]);
    }
    ASSERT_GE(lastOfLine.size(), 3u);
    // Stops one short, because the last line is not stretched.
    for (size_t i = 0; i + 1 < lastOfLine.size(); ++i) {
        // The width is measured in pixels and brought to points before it is added to x. The sum
        // should be 195 mm, the 210 of the page less the right margin of 15.
        const double right = lastOfLine[i]->x + measure.textWidth(lastOfLine[i]->text, 3.5 * kMm) * 0.75;
        EXPECT_NEAR(mm(right), 195, 0.01) << lastOfLine[i]->text;
    }
    const double lastRight = lastOfLine.back()->x + measure.textWidth(lastOfLine.back()->text, 3.5 * kMm) * 0.75;
    // The last line must end at least 1 mm before the margin, which shows it kept its natural
    // spacing.
    EXPECT_LT(mm(lastRight), 195 - 1);
}

TEST(PdfReport, BoldParagraphStaysBoldAcrossThePageBreak) {
    kz::PdfReport r("f");
    std::string text;
    // 3000 words overflow the first page, so the break falls in the middle of the paragraph.
    for (int i = 0; i < 3000; ++i) {
        text += 'w';
        text += std::to_string(i);
        text += ' ';
    }
    r.paragraph(text, 4, true, false);
    r.save("");
    ASSERT_GE(r.pages.size(), 2u);
    // Words of the paragraph are known by their leading "w", which leaves out the footer "f" and
    // the page label.
    for (const auto& page : r.pages)
        for (const PageText& t : textsOf(page))
            if (t.text.rfind("w", 0) == 0) {
                ASSERT_EQ(t.font, 2) << t.text;
            }
    // Every line above the bottom limit.
    for (const PageText& t : textsOf(r.pages[0]))
        if (t.text.rfind("w", 0) == 0) {
            // 279 mm is the page height of 297 less the 18 kept free at the bottom.
            EXPECT_LE(mm(t.top), 279 + 1e-6);
        }
}

TEST(PdfReport, TableRepeatsItsHeaderAndShortensCells) {
    kz::PdfReport r("f");
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 120; ++i)
        rows.push_back({std::to_string(i), "Confrontante muito comprido demais para a coluna", "x"});
    // A row of one cell in a table of three columns: the missing cells must not stop it. Its
    // characters take two bytes each, so the cell is also a test of cutting between bytes.
    rows.push_back({"C\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7"
                    "\xC2\xB0\xC2\xB0\xC2\xB0\xC2\xB0"});
    // The weights add up to 175, the usable width in mm (210 - 20 - 15), so here a weight is its
    // column's width in mm.
    r.table({"Vertice", "Confrontante", ""}, rows, {16, 30, 129}, 3);
    r.save("");
    ASSERT_GE(r.pages.size(), 2u);
    for (const auto& page : r.pages) {
        const auto texts = textsOf(page);
        const PageText* header = find(texts, "Vertice");
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->font, 2);
    }
    // 30 of 175 weights: a column of 30 mm whose cells are cut to 28 mm.
    kz::pdfw::PdfPainter measure(10, 10);
    // Guards the loop against passing without having met a shortened cell. The search text goes on
    // to the "m" because the header is "Confrontante" too.
    bool cut = false;
    for (const PageText& t : textsOf(r.pages[0]))
        if (t.text.rfind("Confrontante m", 0) == 0) {
            cut = true;
            EXPECT_EQ(t.text.substr(t.text.size() - 3), "...");
            // 28 mm is the 30 mm column less 1 mm of padding on each side.
            EXPECT_LE(measure.textWidth(t.text, 3 * kMm), 28 * kMm + 1e-9);
        }
    EXPECT_TRUE(cut);
}

TEST(PdfReport, CutCellsKeepWholeCharacters) {
    kz::pdfw::PdfPainter p(10, 10);
    const std::string cell = "A\xC3\xA7\xC3\xA3o \xC2\xB0\xC2\xB0\xC2\xB0 \xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7";
    // Widening the room in small steps moves the cut through the cell, so that it comes near many
    // of the two-byte characters.
    for (double room = 0; room < 80; room += 1) {
        const std::string s = kz::pdfw::fitCellText(p, cell, 10, room);
        // Never a lead byte without its continuation byte.
        for (size_t i = 0; i < s.size(); ++i)
            if ((static_cast<unsigned char>(s[i]) & 0xE0) == 0xC0) {
                // Masking shows a byte's role in UTF-8: 0xC3 & 0xE0 is 0xC0, the lead of a
                // two-byte character, and 0xA7 & 0xC0 is 0x80, its continuation.
                ASSERT_TRUE(i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) << s;
            }
    }
}

TEST(PdfReport, ColumnWeightsFillTheUsableWidth) {
    kz::PdfReport r("rodape");
    // The weights add up to 170 for 175 mm, so each is stretched by 175 / 170: 16 becomes 16.47
    // and 30 becomes 30.88. A table without rows still draws its header.
    r.table({"a", "b", "c", "d", "e", "f"}, {}, {16, 30, 32, 26, 22, 44}, 3);
    r.save("");
    const auto texts = textsOf(r.pages[0]);
    const double expected[] = {0, 16.47, 16.47 + 30.88, 16.47 + 30.88 + 32.94, 16.47 + 30.88 + 32.94 + 26.76,
                               16.47 + 30.88 + 32.94 + 26.76 + 22.65};
    const char* names[] = {"a", "b", "c", "d", "e", "f"};
    for (int i = 0; i < 6; ++i) {
        const PageText* t = find(texts, names[i]);
        ASSERT_NE(t, nullptr);
        // Takes off the left margin of 20 mm and the cell's padding of 1 mm, leaving the column's
        // own offset.
        EXPECT_NEAR(mm(t->x) - 20 - 1, expected[i], 0.02) << names[i];
    }
}

TEST(PdfReport, EmptyTablesAndZeroWeights) {
    kz::PdfReport r("f");
    // Weights that add up to zero give no widths to share out, so the call returns before it opens
    // a page or moves y.
    r.table({"a"}, {{"1"}}, {0, 0}, 3);
    EXPECT_EQ(r.painter, nullptr); // nothing opened
    EXPECT_EQ(r.y, 0);
    r.table({"", ""}, {{"1", "2"}}, {1, 1}, 3); // no header: a rule instead
    r.save("");
    const auto texts = textsOf(r.pages[0]);
    EXPECT_NE(find(texts, "1"), nullptr);
    // The header's grey fill would leave this colour in the content.
    EXPECT_EQ(r.pages[0].content.find("0.882 0.882 0.882 rg"), std::string::npos); // no shaded header

    kz::PdfReport none("f");
    // Saving a report in which nothing was drawn must not make a blank page.
    none.save("");
    EXPECT_TRUE(none.pages.empty());
}

TEST(PdfReport, SectionNearTheBottomGoesToTheNextPage) {
    kz::PdfReport r("f");
    r.newPage();
    // Leaves 8 mm above the bottom limit, too little for a section heading, so section() has to
    // start a page before it writes.
    r.y = r.bottomLimit() - 8 * kMm;
    r.section("SECAO");
    r.save("");
    ASSERT_EQ(r.pages.size(), 2u);
    const PageText* t = find(textsOf(r.pages[1]), "SECAO");
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(mm(t->top), 18 + 2 + 3.8, 0.01);
}

TEST(PdfReport, SignatureAndKeyValue) {
    kz::PdfReport r("f");
    r.keyValue("Proprietario:", "Fulano", 46);
    r.signature("Fulano de Tal", "", "CREA 123");
    r.save("");
    const auto texts = textsOf(r.pages[0]);
    const PageText* value = find(texts, "Fulano");
    ASSERT_NE(value, nullptr);
    // The value starts 46 mm, the width passed to keyValue, after the left margin of 20.
    EXPECT_NEAR(mm(value->x), 66, 0.01);
    const PageText* first = find(texts, "Fulano de Tal");
    const PageText* third = find(texts, "CREA 123");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_NEAR(mm(third->top - first->top), 10, 0.01); // the empty second line keeps its place
}

} // namespace
} // namespace kztest
