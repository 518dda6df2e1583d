/*
 * Pins three text rules with tables of inputs and results: degrees written as degrees, minutes and
 * seconds with a hemisphere letter, an area class chosen from a layer name, and a vertex code
 * built from a code, a type letter and a number. The helpers are called directly and the tests
 * share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/exchange/text/sigef_text.h"

namespace {

TEST(SigefDmsText, HemispheresRoundingAndWideDegrees) {
    struct Case {
        double degrees;
        bool longitude;
        const char* text;
    };
    // Rounding to thousandths of a second must carry upwards: 10.9999999 has 3599.99964 seconds
    // after the 10, which round to 3600,000 and give 11 00 00,000, not 10 59 60,000. Negative zero
    // counts as positive, hence E.
    const Case cases[] = {
        {-23.5, false, "23 30 00,000 S"},       {-46.633, true, "46 37 58,800 W"},
        {0, false, "00 00 00,000 N"},           {-0.0, true, "00 00 00,000 E"},
        {10.9999999, false, "11 00 00,000 N"},  {120, true, "120 00 00,000 E"},
        {5.0000001, true, "05 00 00,000 E"},    {-0.0001, false, "00 00 00,360 S"},
        {-0.5 / 3600, false, "00 00 00,500 S"}, {1000, true, "1000 00 00,000 E"},
    };
    for (const Case& c : cases) EXPECT_EQ(kz::sigefDmsText(c.degrees, c.longitude), c.text) << c.degrees;
    EXPECT_EQ(kz::sigefDmsText(std::numeric_limits<double>::quiet_NaN(), true), "nan");
    EXPECT_EQ(kz::sigefDmsText(-INFINITY, false), "-inf");
    // Only some text is required here, since the degrees of 1e300 fit no integer type.
    EXPECT_FALSE(kz::sigefDmsText(1e300, false).empty());
}

TEST(AreaClassOfLayer, FirstRuleWins) {
    struct Case {
        const char* layer;
        const char* area;
    };
    // Names that match two rules fix their order: "app_lote" is APP, so that rule comes before the
    // one for lots, and "limite da app" is Gleba, so the limit rule comes before both.
    const Case cases[] = {{"LOTES", "Lotes"},
                          {"app_lote", "APP"},
                          {"limite da app", "Gleba"},
                          {"Arruamento", "Sistema viario"},
                          {"Quadra 1", ""},
                          {"Equipamento comunitario", "Area institucional"},
                          {"area verde", "Area verde"},
                          {"perímetro", ""}, // the accented letter is not upper-cased
                          {"LAZER", "Area verde"},
                          {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(kz::areaClassOfLayer(c.layer), c.area) << c.layer;
}

} // namespace

TEST(SigefVertexCode, CodeTypeAndNumber) {
    EXPECT_EQ(kz::sigefVertexCode("", 'm', 7), "XXXX-M-7");
    // A code of blanks alone counts as empty after trimming and gets the same XXXX.
    EXPECT_EQ(kz::sigefVertexCode("  \t ", 'P', 0), "XXXX-P-0");
    EXPECT_EQ(kz::sigefVertexCode("  abc1 ", 'v', 12), "ABC1-V-12");
    EXPECT_EQ(kz::sigefVertexCode("codigolongo", 'M', -3), "CODIGOLONGO-M--3");
}
