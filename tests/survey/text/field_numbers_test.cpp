/*
 * Pins down how the readers of survey numbers treat the same awkward texts: quotes, decimal
 * commas, attached units, infinities, overflow and underflow. They differ in what they accept and
 * in what they leave in the caller's variable on refusal, so each has a table of its own. The
 * tests set that variable to a sentinel first and compare it afterwards.
 */
#include "core/survey/text/field_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// No case reads this number, so finding it afterwards proves that the reader did not write. It is
// a whole number, so comparing it exactly is sound.
constexpr double kUntouched = -777;

struct NumberCase {
    std::string text;
    // Whether a comma is taken as the decimal mark.
    bool comma;
    bool ok;
    double value;      // the value left behind (kUntouched: not changed)
    std::string after; // the caller's text afterwards
};

// The text is tidied in place even on refusal: blanks and quotes go, and with `comma` set 1,5
// becomes 1.5. False does not mean that the value is untouched: "12.5m" is refused but leaves
// 12.5, and "0x10" leaves the 0 before the x. Overflow leaves the value alone, while underflow is
// accepted as 0.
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
        // A copy, because the reader rewrites the text it is given and the case must keep the
        // original for the messages.
        std::string text = c.text;
        double v = kUntouched;
        EXPECT_EQ(kz::parseNumberText(text, v, c.comma), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(text, c.after) << c.text;
    }
}

// Stricter about the value than `parseNumberText`: a refusal never changes it here. A unit needs a
// blank before it, so "12.5 m" passes and "12.5m" does not, and the unit stays in the text.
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

// Takes no comma flag, so "12,5" is refused. `after` stays empty in these cases and is not
// compared.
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

// A field without a leading number counts as 0 and succeeds, even "abc" or an empty one; a number
// too large is the one failure, and it sets 0 as well. Without the comma flag "1,60" gives 1.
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

// The one rule of every number of survey text: an empty field holds none, a number within the
// Earth's size is one, anything else is told apart as no number or out of reach, never taken for
// an absent reading, for 0 or for a header's word.
TEST(SurveyNumbers, SurveyReadingTellsNoNumberFromOneThatIsNone) {
    using kz::Reading;
    // The limit of 1.3e7 is itself still a number. A value out of reach is handed back too, as
    // infinity for 1e400, while an absent or unreadable one leaves the variable alone. A unit may
    // follow directly here, as in " 1,52m", but a second one is refused.
    const struct {
        std::string text;
        bool comma;
        Reading reading;
        double value; // kUntouched: left alone
    } cases[] = {
        {"", false, Reading::Absent, kUntouched},
        {"  \"\" ", false, Reading::Absent, kUntouched},
        {"1.5", false, Reading::Number, 1.5},
        {" 1,52m", true, Reading::Number, 1.52},
        {"12.5 m", false, Reading::Number, 12.5},
        {"-12999999.9", false, Reading::Number, -12999999.9},
        {"1e-400", false, Reading::Number, 0},
        {"nan", false, Reading::NotANumber, kUntouched},
        {"-inf", false, Reading::NotANumber, kUntouched},
        {"Infinity", false, Reading::NotANumber, kUntouched},
        {"1..1", false, Reading::NotANumber, kUntouched},
        {"1.1a", false, Reading::NotANumber, kUntouched},
        {"0x10", false, Reading::NotANumber, kUntouched},
        {"1,5", false, Reading::NotANumber, kUntouched},
        {"12 m m", false, Reading::NotANumber, kUntouched},
        {"abc", false, Reading::NotANumber, kUntouched},
        {"1.3e7", false, Reading::Number, 1.3e7},
        {"1.30001e7", false, Reading::OutOfReach, 1.30001e7},
        {"-9.9e9", false, Reading::OutOfReach, -9.9e9},
        {"1e400", false, Reading::OutOfReach, HUGE_VAL},
    };
    for (const auto& c : cases) {
        double v = kUntouched;
        EXPECT_EQ(kz::surveyReading(c.text, v, c.comma), c.reading) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    // A refusal names what was read: out of reach with its value, anything else by its word.
    const kz::ReadingNames names{"distancia", "distancia invalida", " m"};
    double v = kUntouched;
    EXPECT_EQ(kz::surveyFieldFault("1..1", v, false, names), "distancia invalida");
    // An overflowed reading has no finite value to show, so it gets the plain message; -2e7 can be
    // printed and is.
    EXPECT_EQ(kz::surveyFieldFault("1e400", v, false, names), "distancia invalida");
    EXPECT_EQ(kz::surveyFieldFault("-2e7", v, false, names), "distancia além do tamanho da Terra (-2e+07 m)");
    EXPECT_EQ(kz::surveyFieldFault("", v, false, names), "");
    // The last argument makes the field required, so an empty text becomes a fault.
    EXPECT_EQ(kz::surveyFieldFault("", v, false, names, true), "distancia invalida");
    // Holds for the refusals too, even the one out of reach, where `surveyReading` would have
    // written the value.
    EXPECT_EQ(v, kUntouched);
    EXPECT_EQ(kz::surveyFieldFault("7,5", v, true, names), "");
    EXPECT_EQ(v, 7.5);
}

// What a number reader would take a number from: a header's words are no numbers, and "nan",
// "inf", "1e400" and "1..1" are not words.
TEST(SurveyNumbers, LooksLikeNumberSeesWhatANumberReaderWouldTake) {
    // Malformed and infinite numbers count, so that they reach a reader which can refuse them
    // instead of passing for words.
    for (const char* text : {"0", "-1", "+.5", ",5", "1e400", "1..1", "nan", "-INF", "Infinity", " \"7\""})
        EXPECT_TRUE(kz::looksLikeNumber(text)) << text;
    // A digit alone is not enough: "e5" starts with a letter. A sign or point without a digit is
    // no number either.
    for (const char* text : {"", "Hz", "re", "vante", "DI (m)", "-", ".", "e5", "n", "Z"})
        EXPECT_FALSE(kz::looksLikeNumber(text)) << text;
}

} // namespace
