/*
 * Checks the text helpers below the KZD reader and writer: escaping and its reverse, splitting a
 * line into fields, and turning numbers into text and back. Each test feeds literals to free
 * functions and compares the results, with no state between tests. The escaping cases pair each
 * writer function with its reader, except sanitizeField, whose replacement cannot be undone.
 */
#include "core/io/native/kzd_number.h"
#include "core/io/native/kzd_text.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

TEST(KzdText, Escapes) {
    EXPECT_EQ(sanitizeField("a|b\nc\rd"), "a/b/c/d");
    // CR LF counts as one line break and gives a single \P, while sanitizeField above replaces
    // each of the two characters separately.
    EXPECT_EQ(escapeTextField("um\r\ndois|tres"), "um\\Pdois/tres");
    EXPECT_EQ(unescapeTextField("um\\Pdois\\x\\"), "um\ndois\\x\\");
    // The literal is split because a hex escape takes all hex digits that follow: written
    // together, \x1b and e would be read as one escape, \x1be.
    const std::string meta = "a|b\nc\rd\x1b"
                             "e";
    EXPECT_EQ(escapeMeta(meta).find_first_of("|\n\r"), std::string::npos);
    EXPECT_EQ(unescapeMeta(escapeMeta(meta)), meta);
    // An ESC before a character with no special meaning is dropped and the character kept; an ESC
    // at the very end stays.
    EXPECT_EQ(unescapeMeta("x\x1bqy\x1b"), "xqy\x1b");
}

TEST(KzdText, TextsWithBackslashesComeBackAsTyped) {
    const char* texts[] = {"Arquivo em C:\\Projetos\\Pasta", "\\\\servidor\\P", "fim\\", "\\P\nlinha 2",
                           "a\\\\Pb", "\\"};
    for (const char* text : texts) {
        const std::string written = escapeTextField(text);
        EXPECT_EQ(written.find('\n'), std::string::npos) << text;
        EXPECT_EQ(unescapeTextField(written), text) << written;
    }
    EXPECT_EQ(escapeTextField("C:\\Pasta\nB"), "C:\\\\Pasta\\PB");
    // What files written before backslashes were doubled hold: "\P" for a line break and
    // single backslashes before anything else.
    EXPECT_EQ(unescapeTextField("um\\Pdois\\x\\y\\"), "um\ndois\\x\\y\\");
}

TEST(KzdText, SplitRecord) {
    // An empty line gives one empty field, not an empty list, and a trailing "|" below likewise
    // adds an empty last field.
    EXPECT_EQ(splitRecord(""), (std::vector<std::string>{""}));
    EXPECT_EQ(splitRecord("A|b|"), (std::vector<std::string>{"A", "b", ""}));
    EXPECT_EQ(splitRecord("A|b\r|c\r"), (std::vector<std::string>{"A", "b", "c"}));
}

TEST(KzdText, NumbersAreWrittenAsPrintfWouldWithoutLocale) {
    struct Case {
        double v;
        int how; // > 0 fixed decimals, < 0 general digits
        const char* text;
    };
    // With 6 general digits, 1234567 needs an exponent, as %g would give. Infinity departs from
    // printf and is written as zero, while a tiny negative number keeps its sign.
    const Case cases[] = {{7412345.6543211, 6, "7412345.654321"},
                          {-0.0000004, 6, "-0.000000"},
                          {1234567, -6, "1.23457e+06"},
                          {0.5, -6, "0.5"},
                          {-1e9, -6, "-1e+09"},
                          {2.123456789012, -10, "2.123456789"},
                          {1.0 / 0.0, 6, "0.000000"},
                          {-0.25, -12, "-0.25"}};
    for (const Case& c : cases) {
        std::string out;
        if (c.how > 0) appendFixed(out, c.v, c.how);
        else appendGeneral(out, c.v, -c.how);
        EXPECT_EQ(out, c.text);
    }
}

TEST(KzdText, FieldsReadAsTheCLibraryWould) {
    EXPECT_EQ(fieldInt(" 42abc"), 42);
    EXPECT_EQ(fieldInt("3.9"), 3);
    EXPECT_EQ(fieldInt("x"), 0);
    // Integers out of range stop at the nearest limit, whereas a real too large for a double, such
    // as 1e999 below, reads as 0.
    EXPECT_EQ(fieldInt("99999999999"), INT32_MAX);
    EXPECT_EQ(fieldInt("-99999999999"), INT32_MIN);
    EXPECT_DOUBLE_EQ(fieldReal("  -1.5e2m"), -150);
    EXPECT_DOUBLE_EQ(fieldReal("+2"), 2);
    EXPECT_DOUBLE_EQ(fieldReal("nan"), 0);
    EXPECT_DOUBLE_EQ(fieldReal("1e999"), 0);
    EXPECT_EQ(fieldCount("12"), 12u);
    // A negative count reads as 0 and does not wrap round to a huge unsigned number.
    EXPECT_EQ(fieldCount("-1"), 0u);
    EXPECT_EQ(fieldCount("abc"), 0u);
    double v[3] = {9, 9, 9};
    bool clean = true;
    // Fewer numbers than asked for is still clean; only a malformed one, such as 2x below, clears
    // the flag, and it is not counted.
    EXPECT_EQ(scanReals("1 2.5", v, 3, clean), 2);
    EXPECT_TRUE(clean);
    EXPECT_EQ(scanReals("1 2x 3", v, 3, clean), 1);
    EXPECT_FALSE(clean);
    int64_t t[3];
    // Unlike scanReals, scanInts accepts exactly the number asked for, neither fewer nor more.
    EXPECT_TRUE(scanInts("0 1 2", t, 3));
    EXPECT_FALSE(scanInts("0 1", t, 3));
    EXPECT_FALSE(scanInts("0 1 2 3", t, 3));
    EXPECT_FALSE(scanInts("0 1.5 2", t, 3));
}

} // namespace
} // namespace kz
