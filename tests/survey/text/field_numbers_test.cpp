#include "core/survey/text/field_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kUntouched = -777;

struct NumberCase {
    std::string text;
    bool comma;
    bool ok;
    double value;      // the value left behind (kUntouched: not changed)
    std::string after; // the caller's text afterwards
};

TEST(SurveyNumbers, ParseNumberTextReadsTheWholeText) {
    const NumberCase cases[] = {
        {" 1,5 ", true, true, 1.5, "1.5"},
        {" 1,5 ", false, false, 1, "1,5"},
        {"'12.5'", false, true, 12.5, "12.5"},
        {"12.5m", false, false, 12.5, "12.5m"},
        {"1e3", false, true, 1000, "1e3"},
        {"-.5", false, true, -0.5, "-.5"},
        {"", false, false, kUntouched, ""},
        {"  \"' ", false, false, kUntouched, ""},
        {"abc", false, false, kUntouched, "abc"},
        // Nothing that is no finite number enters a field book.
        {"inf", false, false, kUntouched, "inf"},
        {"-Infinity", false, false, kUntouched, "-Infinity"},
        {"nan", false, false, kUntouched, "nan"},
        {"1e400", false, false, kUntouched, "1e400"},
        {"-1e999", false, false, kUntouched, "-1e999"},
        {"0x10", false, false, 0, "0x10"},
        {"1e-400", false, true, 0, "1e-400"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        double v = kUntouched;
        EXPECT_EQ(kz::parseNumberText(text, v, c.comma), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(text, c.after) << c.text;
    }
}

TEST(SurveyNumbers, ParseFieldNumberAllowsABlankAndAUnitAfterTheNumber) {
    const NumberCase cases[] = {
        {" 12,5 ", true, true, 12.5, "12.5"},     {" 12,5 ", false, false, kUntouched, "12,5"},
        {"12.5 m", false, true, 12.5, "12.5 m"},  {"12.5m", false, false, kUntouched, "12.5m"},
        {"'7'", false, false, kUntouched, "'7'"}, // a single quote stays in a field
        {"\"7\"", false, true, 7, "7"},           {"", false, false, kUntouched, ""},
        {"inf", false, false, kUntouched, "inf"}, {"1e400 m", false, false, kUntouched, "1e400 m"},
        {"nan", false, false, kUntouched, "nan"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        double v = kUntouched;
        EXPECT_EQ(kz::parseFieldNumber(text, v, c.comma), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(text, c.after) << c.text;
    }
}

TEST(SurveyNumbers, FieldNumberReadsAViewAsParseFieldNumberDoes) {
    const NumberCase cases[] = {
        {" 12.5 ", false, true, 12.5, ""},       {"12.5 m", false, true, 12.5, ""},
        {"12.5m", false, false, kUntouched, ""}, {"\"7\"", false, true, 7, ""},
        {"12,5", false, false, kUntouched, ""},  {"", false, false, kUntouched, ""},
        {"1e400", false, false, kUntouched, ""},
    };
    for (const auto& c : cases) {
        double v = kUntouched;
        EXPECT_EQ(kz::fieldNumber(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(SurveyNumbers, LeadingFieldNumberKeepsTheNumberAFieldBeginsWith) {
    struct {
        std::string text;
        bool comma, ok;
        double value;
    } cases[] = {
        {"1.60m", false, true, 1.6}, {"1,60", true, true, 1.6},     {"1,60", false, true, 1},   {"abc", false, true, 0},
        {"", false, true, 0},        {" -0.5 ", false, true, -0.5}, {"1e400", false, false, 0}, {"inf", false, true, 0},
    };
    for (const auto& c : cases) {
        double v = kUntouched;
        EXPECT_EQ(kz::leadingFieldNumber(c.text, v, c.comma), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

} // namespace
