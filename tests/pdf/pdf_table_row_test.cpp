/*
 * Checks how cell texts are fitted to a column, either cut with an ellipsis or wrapped onto more
 * lines, and what a header or body row adds to the painter's content stream. Width limits are
 * mostly taken from the painter's own textWidth, so they follow its font metrics. Texts go in as
 * UTF-8 and come out in the content as Latin-1.
 */
#include "core/document/text/latin1.h"
#include "core/pdf/pdf_painter.h"
#include "core/pdf/pdf_table_row.h"
#include "core/pdf/pdf_wrap.h"

#include <gtest/gtest.h>

using kz::pdfw::PdfPainter;

TEST(PdfTableRow, CellTextsShortenByWholeCharacters) {
    PdfPainter p(800, 600);
    const double wA = p.textWidth("A", 10);
    // ABCDEFGHIJ shrinks ABCDEF..., ABCDE..., ... until it fits.
    EXPECT_EQ(kz::pdfw::fitCellText(p, "ABCDEFGHIJ", 10, 100 * wA), "ABCDEFGHIJ");
    const double six = p.textWidth("ABCDEF...", 10), five = p.textWidth("ABCDE...", 10);
    // The limit is inclusive: a text exactly as wide as the room fits.
    EXPECT_EQ(kz::pdfw::fitCellText(p, "ABCDEFGHIJ", 10, six), "ABCDEF...");
    EXPECT_EQ(kz::pdfw::fitCellText(p, "ABCDEFGHIJ", 10, five), "ABCDE...");
    // The ellipsis is the shortest result of a cut, kept even where it is wider than the room.
    EXPECT_EQ(kz::pdfw::fitCellText(p, "ABCDEFGHIJ", 10, 0), "...");
    EXPECT_EQ(kz::pdfw::fitCellText(p, "ABC", 10, 0), "ABC"); // under 4 bytes: left alone

    // Two-byte letters are never split: every shortened text is still valid UTF-8.
    const std::string text = "Coordena\xC3\xA7\xC3\xA3o \xC3\xA0 \xC3\xA1rea \xC3\x89\xC3\x89\xC3\x89";
    for (double width = 0; width < 80; width += 0.5) {
        const std::string s = kz::pdfw::fitCellText(p, text, 10, width);
        // The text has no '?' of its own and Latin-1 holds its letters, so a '?' here means a
        // character was cut in half.
        EXPECT_EQ(kz::utf8ToLatin1(s).find('?'), std::string::npos) << s;
    }
}

TEST(PdfTableRow, HeaderAndBodyRows) {
    PdfPainter p(793.7, 1122.5);
    double y = 100;
    const std::vector<double> cols = {20, 40};
    kz::pdfw::drawTableRow(p, 793.7, 50, 50, y, 20, cols, 3, {"Ponto", "Descri\xC3\xA7\xC3\xA3o", "extra"}, true,
                           0xFF000000u);
    // The row moves y on by its height, 100 + 20, so the next call draws right below.
    EXPECT_DOUBLE_EQ(y, 120);
    EXPECT_EQ(p.content.rfind("0.882 0.882 0.882 rg\n", 0), 0u); // the grey band first
    EXPECT_NE(p.content.find("/F2"), std::string::npos);
    EXPECT_EQ(p.content.find("extra"), std::string::npos); // no column for it
    EXPECT_NE(p.content.find("(Descri\xE7\xE3o)"), std::string::npos);
    // The header is drawn in bold (/F2), and the painter must not stay bold for the rows after it.
    EXPECT_FALSE(p.bold());
    const size_t afterHeader = p.content.size();
    kz::pdfw::drawTableRow(p, 793.7, 50, 50, y, 20, cols, 3, {"1", "marco"}, false, 0xFF000000u);
    const std::string body = p.content.substr(afterHeader);
    EXPECT_EQ(body.find("/F2"), std::string::npos);
    EXPECT_NE(body.find("/F1"), std::string::npos);
    // Lengths in the content are in points: 0.5 px * 72 / 96 = 0.375.
    EXPECT_NE(body.find("0 0 0 RG\n0.375 w\n[] 0 d\n"), std::string::npos); // black 0.5 px rule
    EXPECT_DOUBLE_EQ(y, 140);
}

// Wrapped cells keep every character: words laid greedily, a word wider than the room cut
// between (whole UTF-8) characters; the row grows by 1.2 font sizes a line.
TEST(PdfTableRow, WrappedCellsKeepTheirWholeText) {
    PdfPainter p(800, 600);
    // Room for exactly the first two words; the space at the break belongs to neither line.
    const double room = p.textWidth("VALETA TRAP.", 10);
    EXPECT_EQ(kz::pdfw::wrapText(p, "VALETA TRAP. 0,80x0,40", 10, room),
              (std::vector<std::string>{"VALETA TRAP.", "0,80x0,40"}));
    // An empty text still makes one line.
    EXPECT_EQ(kz::pdfw::wrapText(p, "", 10, room), std::vector<std::string>{""});
    const std::string word = "\xC3\x89\xC3\x89\xC3\x89\xC3\x89";
    for (double width = 0; width < 40; width += 1) {
        std::string joined;
        for (const std::string& l : kz::pdfw::wrapText(p, word, 10, width)) {
            // Even at width 0 a line takes at least one character, so wrapping moves forward.
            EXPECT_FALSE(l.empty());
            EXPECT_EQ(kz::utf8ToLatin1(l).find('?'), std::string::npos) << l;
            joined += l;
        }
        EXPECT_EQ(joined, word);
    }
    // Columns are in millimetres: 40 px at 96 dpi is about 10.58 mm, here widened by 2.
    const std::vector<double> cols = {40 * 25.4 / 96 + 2};
    const double height = kz::pdfw::tableRowHeight(p, 20, cols, 3, {"NAO ATENDE NAO ATENDE"}, false, true);
    EXPECT_GT(height, 20);
    double y = 0;
    kz::pdfw::drawTableRow(p, 800, 0, 0, y, 20, cols, 3, {"NAO ATENDE NAO ATENDE"}, false, 0xFF000000u, true);
    // Measuring and drawing must agree, so that a row's height can be known before it is drawn.
    EXPECT_DOUBLE_EQ(y, height);
    EXPECT_EQ(p.content.find("..."), std::string::npos);
    EXPECT_EQ(kz::pdfw::tableRowHeight(p, 20, cols, 3, {"NAO ATENDE NAO ATENDE"}, false, false), 20);
}
