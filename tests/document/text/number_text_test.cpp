#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

constexpr double kPi = 3.141592653589793;
double deg(double d) { return d * kPi / 180.0; }

// Expected texts are those of a correctly rounding "%.*f" (glibc): halfway cases go to even on
// the exact binary value, whatever the C runtime under the program.
TEST(NumberText, FormatFixedDigits) {
    struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {1234.5678, 2, "1234.57"},
        {5, 0, "5"},
        {-0.001, 2, "-0.00"},
        {-0.0, 1, "-0.0"},
        {0.0, 3, "0.000"},
        {1.0, -1, "1.000000"},
        {-7, -5, "-7.000000"},
        // exact halves round to even
        {0.125, 2, "0.12"},
        {0.375, 2, "0.38"},
        {0.0625, 3, "0.062"},
        {0.5, 0, "0"},
        {1.5, 0, "2"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {-2.5, 0, "-2"},
        {814.125, 2, "814.12"},
        // decimal halves that are not exact in binary
        {1.005, 2, "1.00"},
        {1.015, 2, "1.01"},
        {2.675, 2, "2.67"},
        {0.045, 2, "0.04"},
        {9.995, 2, "9.99"},
        {5e-7, 6, "0.000000"},
        {1.5e-6, 6, "0.000002"},
        // exact binary expansion, large values, no exponent
        {123.456, 20, "123.45600000000000306954"},
        {0.1, 60, "0.100000000000000005551115123125782702118158340454101562500000"},
        {1e21, 2, "1000000000000000000000.00"},
        {7412345.6785, 3, "7412345.679"},
        {-312456.78949999, 4, "-312456.7895"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kz::formatFixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

TEST(NumberText, FormatFixedCutsAt63Characters) {
    EXPECT_EQ(kz::formatFixed(1e70, 2), "100000000000000007253143638152923512615837440964652195551821015");
    const std::string third = kz::formatFixed(1.0 / 3.0, 5000);
    EXPECT_EQ(third, "0.3333333333333333148296162562473909929394721984863281250000000");
    EXPECT_EQ(kz::formatFixed(-1.7976931348623157e308, 0).size(), 63u);
    EXPECT_EQ(kz::formatFixed(4.9406564584124654e-324, 1074).substr(0, 8), "0.000000");
}

// Any count of decimals is formatted in the time and memory of the 63 characters shown.
TEST(NumberText, FormatFixedClampsHugeDecimalCounts) {
    const std::string ones = "1." + std::string(61, '0');
    struct {
        double value;
        int decimals;
        std::string text;
    } cases[] = {
        {1.0, std::numeric_limits<int>::max(), ones},
        {1.0, std::numeric_limits<int>::max() - 1, ones},
        {-0.5, std::numeric_limits<int>::max(), "-0.5" + std::string(59, '0')},
        {1.0 / 3.0, 1000000000, "0.3333333333333333148296162562473909929394721984863281250000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::formatFixed(c.value, c.decimals), c.text) << c.decimals;
}

TEST(NumberText, FormatFixedNonFinite) {
    EXPECT_EQ(kz::formatFixed(std::numeric_limits<double>::infinity(), 2), "inf");
    EXPECT_EQ(kz::formatFixed(-std::numeric_limits<double>::infinity(), 2), "-inf");
    EXPECT_EQ(kz::formatFixed(std::numeric_limits<double>::quiet_NaN(), 2), "nan");
}

struct AngleCase {
    double radians;
    const char* text;
};

TEST(NumberText, FormatDms) {
    const AngleCase cases[] = {
        {deg(45), "45d00'00.0\""},
        {deg(-45), "-45d00'00.0\""},
        {deg(12.5), "12d30'00.0\""},
        {0.0, "0d00'00.0\""},
        {-1e-9, "-0d00'00.0\""},          // minus sign although it shows zero
        {deg(10.999999), "11d00'00.0\""}, // 59.9964 s carry into minutes, 60 min into degrees
        {deg(359.99999), "360d00'00.0\""},
        {deg(10 + 59.0 / 60 + 59.96 / 3600), "11d00'00.0\""},
        {deg(10 + 59.0 / 60 + 59.94 / 3600), "10d59'59.9\""}, // below 59.95: no carry
        {deg(10 + 30.0 / 60 + 59.97 / 3600), "10d31'00.0\""}, // carry into minutes only
        {deg(1 + 2.0 / 60 + 5.5 / 3600), "1d02'05.5\""},      // seconds padded to 4 characters
        {deg(123 + 4.0 / 60 + 56.7 / 3600), "123d04'56.7\""},
        {deg(-0.5), "-0d30'00.0\""},
        {deg(720.25), "720d15'00.0\""},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::formatDms(c.radians), c.text) << c.radians;
}

// Angles whose degrees pass the range of a double read as the infinity they are; below that the
// whole degrees are printed exactly as far as the text goes, and no minute ever passes 59.
TEST(NumberText, FormatDmsOfHugeAngles) {
    const double biggest = std::numeric_limits<double>::max();
    EXPECT_EQ(kz::formatDms(biggest), "inf");
    EXPECT_EQ(kz::formatDms(-biggest), "-inf");
    EXPECT_EQ(kz::formatDms(1e308), "inf");
    for (double a : {1e300, -1e300, 1e20, 4e15}) {
        const std::string t = kz::formatDms(a);
        SCOPED_TRACE(t);
        const size_t d = t.find('d');
        ASSERT_NE(d, std::string::npos);
        EXPECT_EQ(t.substr(0, 1) == "-", a < 0);
        EXPECT_EQ(t.size(), d + 9);
        EXPECT_LE(t.substr(d + 1, 2), "59");
    }
    EXPECT_EQ(kz::formatDms(1e300).substr(0, 15), "572957795130823");
}

TEST(NumberText, FormatAzimuthReducesToOneTurn) {
    const AngleCase cases[] = {
        {deg(-90), "270d00'00.0\""},     {deg(360), "0d00'00.0\""}, {7 * kPi, "180d00'00.0\""},
        {deg(359.99999), "0d00'00.0\""}, {deg(90), "90d00'00.0\""}, {deg(-0.5), "359d30'00.0\""},
        {deg(725), "5d00'00.0\""},       {-1e-9, "0d00'00.0\""}, // just below a full turn
    };
    for (const auto& c : cases) EXPECT_EQ(kz::formatAzimuth(c.radians), c.text) << c.radians;
}

TEST(FmtNumTrim, DropsTrailingZerosOnly) {
    struct Case {
        double v;
        int decimals;
        const char* text;
    } cases[] = {{12.5, 3, "12.5"}, {100, 3, "100"},    {0.9996, 6, "0.9996"}, {500000, 3, "500000"}, {0, 6, "0"},
                 {-2.5, 3, "-2.5"}, {-0.0001, 3, "-0"}, {10, 0, "10"},         {1234.5678, 0, "1235"}};
    for (const Case& c : cases) EXPECT_EQ(kz::fmtNumTrim(c.v, c.decimals), c.text) << c.v << " " << c.decimals;
}

} // namespace

namespace {

constexpr double kRad = 3.141592653589793 / 180.0;

// A scale is never a ratio rounded away: 1:0.1 is the enlargement 10:1, 1:2.5 keeps its half.
TEST(ScaleRatioText, RatiosAndEnlargements) {
    const struct {
        double n;
        const char* text;
    } cases[] = {
        {1, "1:1"},     {500, "1:500"},  {2.5, "1:2,5"}, {166.6666, "1:166,67"}, {0.1, "10:1"},
        {0.4, "2,5:1"}, {0.3, "3,33:1"}, {0.999, "1:1"}, {0.01, "100:1"},        {1e9, "1:1000000000"},
        {0, "1:?"},     {-5, "1:?"},     {NAN, "1:?"},   {INFINITY, "1:?"},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::scaleRatioText(c.n), c.text) << c.n;
}

TEST(SignificantText, NeverRoundsARatioToZero) {
    const struct {
        double v;
        int digits;
        const char* text;
    } cases[] = {
        {14.2857, 2, "14"},     {0.02857, 2, "0.029"}, {2.5, 2, "2.5"},   {1500, 2, "1500"}, {0.5, 1, "0.5"},
        {-0.0314, 2, "-0.031"}, {0, 2, "0"},           {99.96, 3, "100"}, {1e-20, 2, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::significantText(c.v, c.digits), c.text) << c.v;
}

TEST(DmsText, RoundsOnceSoSecondsNeverReadSixty) {
    struct {
        double radians;
        int decimals;
        const char* text;
    } cases[] = {
        {0.5, 2, "28°38'52.40\""},
        {-0.5, 0, "-28°38'52\""},
        {3.141592653589793 / 4, 3, "45°00'00.000\""},
        {10.999999 * kRad, 1, "11°00'00.0\""},
        {359.99999 * kRad, 0, "360°00'00\""},
        {-1e-9, 2, "-0°00'00.00\""},
        {-0.0, 1, "0°00'00.0\""},
        {7.0, 2, "401°04'13.64\""},
        {(12 + 30.0 / 60 + 5.25 / 3600) * kRad, 2, "12°30'05.25\""},
        {0.5, -3, "28°38'52\""},                                  // fewer decimals count as none
        {1e-3 * kRad / 3600, 12, "0°00'00.001000000\""},         // more count as nine
    };
    for (const auto& c : cases) EXPECT_EQ(kz::dmsText(c.radians, c.decimals), c.text) << c.radians;
}

TEST(DmsText, HugeAndNonFiniteAngles) {
    EXPECT_EQ(kz::dmsText(std::numeric_limits<double>::infinity(), 1), "inf");
    EXPECT_EQ(kz::dmsText(-std::numeric_limits<double>::infinity(), 1), "-inf");
    // Past the exact range the text still comes out whole, at most 63 bytes.
    const std::string huge = kz::dmsText(1e300, 2);
    EXPECT_LE(huge.size(), 63u);
    EXPECT_EQ(huge.substr(0, 3), "572");
    // Where even the count of units of the last decimal passes the range of a double, the
    // degrees are still written as digits: no minute made of a value that is no number.
    const struct {
        double radians;
        int decimals;
        const char* start;
    } beyond[] = {{1e303, 2, "572957795130823"}, {-1e305, 0, "-572957795130823"}, {1e300, 9, "572957795130823"},
                  {9e305, 1, "515662015617740"}};
    for (const auto& c : beyond) {
        const std::string text = kz::dmsText(c.radians, c.decimals);
        EXPECT_EQ(text.rfind(c.start, 0), 0u) << c.radians << ": " << text;
        EXPECT_EQ(text.find_first_not_of("-0123456789"), std::string::npos) << c.radians << ": " << text;
        EXPECT_LE(text.size(), 63u);
    }
}

// Whole numbers (station counts) written from any double: the same digits a conversion to a
// 64-bit integer gives within its range, and past it no conversion at all.
TEST(WholeNumberText, AnyDoubleWithoutAConversionToAnInteger) {
    struct {
        double value;
        const char* text;
    } cases[] = {
        {12.4, "12"},     {12.5, "13"},  {-2.5, "-3"},  {-0.3, "0"},   {-0.0, "0"},
        {0, "0"},         {9.3e18, "9300000000000000000"}, {-1e19, "-10000000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},  {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::wholeNumberText(c.value), c.text) << c.value;
    EXPECT_EQ(kz::wholeNumberText(1e300).substr(0, 4), "1000");
}

// One separator for a person: the decimal comma; a value that rounds to zero reads as zero,
// never "-0,000"; the minus between two figures or after a letter stays.
TEST(FormatComma, TheDecimalCommaAndNoNegativeZero) {
    struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {13.7, 2, "13,70"}, {1765.5, 1, "1765,5"}, {-1, 2, "-1,00"},   {-0.0004, 3, "0,000"},
        {-0.0, 2, "0,00"},  {-0.4, 0, "0"},        {-0.6, 0, "-1"},    {0.013, 3, "0,013"},
        {17.5, 1, "17,5"},  {15, 0, "15"},         {4.0, 2, "4,00"},   {1234.5, 2, "1234,50"},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::formatComma(c.value, c.decimals), c.text) << c.value;
    const struct {
        const char *in, *out;
    } texts[] = {
        {"Erro de nivelamento trigonometrico: -0.000 m", "Erro de nivelamento trigonometrico: 0,000 m"},
        {"fE -0.000  fN -0.004  total 0.004 m", "fE 0,000  fN -0,004  total 0,004 m"},
        {"(-0.00 m)", "(0,00 m)"},
        {"dz = -0 m", "dz = 0 m"},
        {"Est 1-0", "Est 1-0"},
        {"NIV-0", "NIV-0"},
        {"-0.5", "-0,5"},
        {"-10.00", "-10,00"},
        {"Erro angular: -0\xC2\xB0" "00'12.0\"", "Erro angular: -0\xC2\xB0" "00'12,0\""},
        {"-0\xC2\xB0" "00'00.0\"", "0\xC2\xB0" "00'00,0\""},
        {"-0+5.00", "-0+5,00"},
        {"-0+000.00", "0+000,00"},
        {"36d52'11.6\"", "36d52'11,6\""},
        {"Escala H 1:250   V 1:83.33", "Escala H 1:250   V 1:83,33"},
        {"4 \xC3\x98" "12.5 c/ 17.5", "4 \xC3\x98" "12,5 c/ 17,5"},
    };
    for (const auto& t : texts) EXPECT_EQ(kz::withDecimalComma(t.in), t.out) << t.in;
}

// A value a person reads in a dialog or the Properties grid and may type back: a whole number
// without decimals ("10000", never "10000.000", which a Brazilian reads as ten million), another
// with a decimal comma and no zeros at its end, read back by parseNum to the value shown.
TEST(CommaNumberText, WholeNumbersBareOthersWithTheComma) {
    struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {1.5, 3, "1,5"},       {1, 3, "1"},       {10000, 3, "10000"},     {13200, 3, "13200"},
        {0.013, 4, "0,013"},   {2.25, -1, "2,25"}, {-2.5, 2, "-2,5"},      {-0.0001, 3, "0"},
        {1234.5678, 2, "1234,57"}, {0.9996, 4, "0,9996"}, {1 + 1e-12, 3, "1"}, {-1e-12, 3, "0"},
    };
    for (const auto& c : cases) {
        const std::string text = kz::commaNumberText(c.value, c.decimals);
        EXPECT_EQ(text, c.text) << c.value;
        double back = 0;
        EXPECT_TRUE(kz::parseNum(text, back)) << text;
        EXPECT_NEAR(back, c.value, 0.5 * std::pow(10.0, -(c.decimals < 0 ? 3 : c.decimals))) << text;
    }
}

TEST(FmtG6, WritesAsPercentPointSixG) {
    struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},           {1.5, "1.5"},        {123456, "123456"},          {1234567, "1.23457e+06"},
        {0.0001, "0.0001"}, {0.00001, "1e-05"},  {-2.5e-300, "-2.5e-300"},    {1e308, "1e+308"},
        {-0.0, "-0"},       {7412345.678, "7.41235e+06"}, {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& c : cases) {
        char b[40];
        kz::fmtG6(b, c.value);
        EXPECT_STREQ(b, c.text) << c.value;
        char ref[64];
        std::snprintf(ref, sizeof ref, "%.6g", c.value);
        EXPECT_STREQ(b, ref);
    }
}

} // namespace

TEST(GroupedFigureText, ThousandsGroupedTheBrazilianWay) {
    const struct {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {1e10, 12, "10.000.000.000"}, {1e7, 12, "10.000.000"},  {1000, 12, "1.000"},
        {999, 12, "999"},             {1234.5, 12, "1.234,5"},  {-20000, 6, "-20.000"},
        {0.0001, 12, "0,0001"},       {0.00617284, 6, "0,00617284"}, {0, 12, "0"},
        {-0.5, 12, "-0,5"},           {123456.789, 12, "123.456,789"},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::groupedFigureText(c.value, c.digits), c.text) << c.value;
    // Beside a field the user types into, grouped by a space that no one types as a point.
    EXPECT_EQ(kz::groupedFigureText(-1234567.25, 12, ' '), "-1 234 567,25");
}
