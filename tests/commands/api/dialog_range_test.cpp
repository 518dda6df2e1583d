// A number field's range as a person reads it and as OK applies it: the text says exactly what
// is taken, each end included or excluded as said, the figures with the decimal comma and the
// thousands grouped.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/geometry/base/coordinate_range.h"

namespace kz::test {
namespace {

struct RangeCase {
    DialogField field;
    const char* text;
    std::vector<double> taken, refused;
};

DialogField field() { return numberField("Valor", 1); }

TEST(DialogRange, TheTextSaysWhatIsTaken) {
    const RangeCase cases[] = {
        {field().within(1, 60), "de 1 a 60", {1, 60, 30.5}, {0.999, 60.001}},
        {field().within(0, 6, true), "inteiro de 0 a 6", {0, 6}, {2.5, 7, -1}},
        {field().above(0), "maior que 0", {1e-9, 1e300}, {0, -1}},
        {field().above(0, 40), "maior que 0 e até 40", {40}, {0, 40.0001}},
        {field().within(0, HUGE_VAL), "de 0 ou mais", {0, 1e12}, {-1e-9}},
        {field().within(-HUGE_VAL, 100), "até 100", {-1e6, 100}, {100.5}},
        {field().within(0.0001, HUGE_VAL), "de 0,0001 ou mais", {0.0001}, {0.00009}},
        {field().within(1, 1e7), "de 1 a 10 000 000", {1e7}, {1e7 + 1}},
        {field().within(-1e7, 1e7), "de -10 000 000 a 10 000 000", {-1e7, 1e7}, {-1e7 - 1}},
        {field().within(1000, 1234.5), "de 1 000 a 1 234,5", {1000, 1234.5}, {999, 1234.51}},
        // The coordinate limit excluded: the largest size below it taken, the limit refused.
        {field().above(0).below(kCoordinateLimit), "maior que 0 e menor que 10 000 000 000",
         {9999999999, std::nextafter(kCoordinateLimit, 0.0)}, {kCoordinateLimit, 0}},
        {field().below(kCoordinateLimit), "menor que 10 000 000 000", {-1e12, 9999999999.5}, {1e10}},
        {field().within(2, HUGE_VAL).below(10), "de 2 ou mais e menor que 10", {2, 9.99}, {10, 1.99}},
        // 0 taken besides a range that starts above it.
        {field().within(0.005, 1e7).orZero(), "0 ou de 0,005 a 10 000 000", {0, 0.005, 1e7},
         {0.0049, -0.005, 1e7 + 1}},
        {field().within(0, 1e7).orZero(), "de 0 a 10 000 000", {0, 5}, {-1}},
        // A scale: any number but 0 (a negative one mirrors).
        {field().notZero(), "diferente de 0", {-2, 0.001, 1e6}, {0, -0.0}},
        {field().within(-10, 10).notZero(), "de -10 a 10, diferente de 0", {-10, 10}, {0, 11}},
        {field().within(1, 10).notZero(), "de 1 a 10", {1}, {0, 0.5}},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(c.field.hasRange());
        EXPECT_EQ(c.field.rangeText(), c.text);
        for (double v : c.taken) EXPECT_TRUE(c.field.takes(v)) << v;
        for (double v : c.refused) EXPECT_FALSE(c.field.takes(v)) << v;
    }
}

// OK refuses the excluded top itself, typed as a person types it, with the range that says so.
TEST(DialogRange, TheExcludedTopTypedIsRefusedWithTheRange) {
    struct Case {
        const char* typed;
        const char* refusal; // empty: taken
    };
    const Case cases[] = {
        {"10000000000", "Valor fora do intervalo em \"Altura\": 10000000000 (maior que 0 e menor que 10 000 000 000)."},
        {"1e10", "Valor fora do intervalo em \"Altura\": 1e10 (maior que 0 e menor que 10 000 000 000)."},
        {"9999999999", ""},
        {"9999999999,99", ""},
    };
    for (const Case& c : cases) {
        DialogField f = numberField("Altura", 1).above(0).below(kCoordinateLimit);
        f.value = c.typed;
        EXPECT_EQ(fieldRefusal(f), c.refusal) << c.typed;
    }
}

// A field made of a number its range takes shows it so that the range takes the text too: where
// the field's decimals would round it outside ("0" for 0,001 in a field from 0,001), every figure
// of the number; otherwise the rounded text. A number outside the range stays as rounded, for OK
// to refuse, and a text set after the field was made is left as set.
TEST(DialogRange, AFieldMadeOfANumberInItsRangeShowsATextItTakes) {
    DialogField retyped = numberField("Tolerancia", 0.001, 2, "");
    retyped.value = std::string("0,0001");
    const struct {
        DialogField field;
        const char* shown;
        bool taken; // at OK, untouched
    } cases[] = {
        {numberField("Tolerancia", 0.001, 2, "").within(0.001, HUGE_VAL), "0,001", true},
        {numberField("Tolerancia", 0.0049, 2, "").within(0.001, HUGE_VAL), "0,0049", true},
        {numberField("Intervalo", 0.0617284, 2, "").within(0.0617284, 1e7).orZero(), "0,0617284", true},
        {numberField("Intervalo", 1.23458, 2, "").within(1.23458, 1e7), "1,23458", true},
        {numberField("Altura", 0.0004, -1, "").above(0), "0,0004", true},
        {numberField("Lamina", 0.9986, 2, "").within(0.1, 0.999), "0,9986", true},
        {numberField("Lamina", 0.5, 2, "").within(0.1, 1), "0,5", true},
        {numberField("Intervalo", 20, 2, "").within(0.0617284, 1e7), "20", true},
        {numberField("Passo", 0, 2, "").within(0.0617284, 1e7).orZero(), "0", true},
        {numberField("Tolerancia", 0.0004, 2, "").within(0.001, HUGE_VAL), "0", false},
        {retyped.within(0.001, HUGE_VAL), "0,0001", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(c.field.value, c.shown);
        EXPECT_EQ(fieldRefusal(c.field).empty(), c.taken) << fieldRefusal(c.field);
    }
}

// A new range replaces the whole of the one before, its excluded ends included.
TEST(DialogRange, ANewRangeReplacesTheExcludedEnds) {
    const DialogField f = field().above(0).below(10).within(0, 10);
    EXPECT_FALSE(f.lowExcluded);
    EXPECT_FALSE(f.highExcluded);
    EXPECT_TRUE(f.takes(10));
    EXPECT_EQ(f.rangeText(), "de 0 a 10");
}

} // namespace
} // namespace kz::test
