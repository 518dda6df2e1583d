/*
 * Pins the text of a CSV cell in two separate steps, quoting and the defusing of formulas.
 */
#include <gtest/gtest.h>

#include "core/document/text/csv_text.h"

namespace {

// The separator is the semicolon, so "Corte, aterro" stays bare; a quote inside a cell is doubled.
TEST(CsvText, QuotesCellsThatNeedIt) {
    const struct {
        const char* text;
        const char* cell;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a;b", "\"a;b\""},
        {"say \"x\"", "\"say \"\"x\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        {"Corte, aterro", "Corte, aterro"},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::csvField(c.text), c.cell) << c.text;
}

// Only the first character decides: "+5" gains an apostrophe though it is a number, "a=b" stays.
TEST(CsvText, NeutralisesFormulas) {
    const struct {
        const char* text;
        const char* safe;
    } cases[] = {
        {"=1+1", "'=1+1"}, {"@SUM", "'@SUM"}, {"+5", "'+5"}, {"-A", "'-A"},
        {"\t=x", "'\t=x"}, {"T1", "T1"},      {"", ""},      {"a=b", "a=b"},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::neutraliseFormula(c.text), c.safe) << c.text;
}

} // namespace
