#include "core/document/text/text_metrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The measure's contract, case by case: Helvetica's advances of the Latin-1 form at 1.4 heights to
// the em; what poppler reads back of a plotted page is tests/sheets/drawn_text_widths_test.cpp.
TEST(TextMetrics, WidthsOfTheLatin1FormAtTheEmOfTheHeight) {
    struct Case {
        const char* what;
        std::string text;
        double height;
        bool bold;
        double thousandths; // of the em
    } cases[] = {
        {"empty", "", 2, false, 0},
        {"a blank at either end counts", " A ", 1, false, 278 + 667 + 278},
        {"capitals wider than small letters", "AREA", 1, false, 667 + 722 + 667 + 667},
        {"small letters", "area", 1, false, 556 + 333 + 556 + 556},
        {"an accented letter is one character", "\xC3\x81rea", 1, false, 667 + 333 + 556 + 556},
        {"the degree sign and a quote", "11\xC2\xB0" "18'", 1, false, 556 + 556 + 400 + 556 + 556 + 191},
        {"an en dash is a hyphen", "\xE2\x80\x93", 1, false, 333},
        {"a character beyond Latin-1 is a question mark", "\xE2\x82\xAC", 1, false, 556},
        {"a stray continuation byte is one question mark", "\x80" "A", 1, false, 556 + 667},
        {"a cut sequence is one question mark, the rest kept", "\xC3" "A", 1, false, 556 + 667},
        {"control bytes count a digit", "\t", 1, false, 556},
        {"bold", "Area", 1, true, 722 + 389 + 556 + 556},
        {"the height scales it", "M", 2.5, false, 833},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(kz::textWidth(c.text, c.height, c.bold), c.thousandths / 1000 * kz::kTextEmPerHeight * c.height,
                    1e-12)
            << c.what;
    EXPECT_NEAR(kz::textAdvance("AREA", 10), 27.23, 1e-12); // at an em of 10, a painter's size
}

TEST(TextMetrics, TheWidestLineOfSeveral) {
    EXPECT_NEAR(kz::widestLineWidth("AB\nABCD\r\nA", 1), kz::textWidth("ABCD", 1), 1e-12);
    EXPECT_NEAR(kz::widestLineWidth("ABCD", 1), kz::textWidth("ABCD", 1), 1e-12);
    EXPECT_EQ(kz::widestLineWidth("\n\n", 1), 0);
    EXPECT_EQ(kz::widestLineWidth("", 1), 0);
}

// A screen painter draws each character placed here: what it draws is what was measured and what
// the page prints (the Latin-1 form), so a dash drawn as itself at the hyphen's pen or an
// ellipsis at the question mark's cannot run past the text's box or into the letter after it.
TEST(TextMetrics, EachCharacterIsPlacedAsTheMeasureReadsIt) {
    struct Case {
        const char* what;
        std::string text;
        std::u32string drawn;
    } cases[] = {
        {"letters and an accented one", "\xC3\x81rea", U"\u00C1rea"},
        {"an en and an em dash are the hyphen measured", "a\xE2\x80\x93" "b\xE2\x80\x94", U"a-b-"},
        {"a character beyond Latin-1 is the question mark measured", "\xE2\x80\xA6\xE2\x89\xA5\xF0\x9F\x98\x80",
         U"???"},
        {"a stray continuation byte is one question mark, the rest kept", "\x80" "A", U"?A"},
        {"a tab stays, counted as the measure counts it", "a\tb", U"a\tb"},
    };
    for (const Case& c : cases) {
        std::vector<kz::PlacedCharacter> placed;
        const double whole = kz::placeCharacters(c.text, 10, false, placed);
        EXPECT_NEAR(whole, kz::textAdvance(c.text, 10), 1e-12) << c.what;
        std::u32string drawn;
        for (const kz::PlacedCharacter& p : placed) drawn += char32_t(p.codePoint);
        EXPECT_EQ(drawn, c.drawn) << c.what;
        double pen = 0;
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_NEAR(placed[i].pen, pen, 1e-12) << c.what << " character " << i;
            pen += kz::helveticaAdvance(static_cast<unsigned char>(placed[i].codePoint), false) / 1000.0 * 10;
        }
    }
}

} // namespace
