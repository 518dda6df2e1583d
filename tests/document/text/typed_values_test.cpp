#include "core/document/text/typed_values.h"
#include "core/host/process_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kDeg = 3.141592653589793 / 180.0;

struct StationIntervalReset : ::testing::Test {
    void TearDown() override { kz::processState().stationInterval = kz::kDefaultStationInterval; }
};

TEST(ParseNum, AcceptsDecimalCommaAndRefusesOthers) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"12,5", true, 12.5}, {" 3 ", true, 3},   {"1e3", true, 1000},       {"-0.25", true, -0.25}, {"+7", true, 7},
        {".5", true, 0.5},    {"5.", true, 5},    {"1E-2", true, 0.01},      {"", false, 0},         {"   ", false, 0},
        {"abc", false, 0},    {"12m", false, 12}, {"1,234.5", false, 1.234}, {"1 2", false, 1},      {"nan", false, 0},
        {"NaN", false, 0},    {"inf", false, 0},  {"-Infinity", false, 0},   {"0x1A", false, 0},     {"1e", false, 1},
    };
    for (const Case& c : cases) {
        double v = -99;
        EXPECT_EQ(kz::parseNum(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    double untouched = 42;
    EXPECT_FALSE(kz::parseNum("", untouched));
    EXPECT_EQ(untouched, 42);
    // A text that starts as a number still leaves the value it converted.
    double partial = 0;
    EXPECT_FALSE(kz::parseNum("12m", partial));
    EXPECT_EQ(partial, 12);
}

// A number too large for a double would enter the drawing as an infinity: every reader refuses it,
// while an underflow is still the number zero.
TEST(TypedNumbers, OnlyFiniteValuesAreRead) {
    enum Reader { Num, Scale, Angle };
    struct Case {
        Reader reader;
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {Num, "1e400", false, 0},
        {Num, "-1e400", false, 0},
        {Num, "1e309", false, 0},
        {Num,
         "1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775872070963302864"
         "1669288791094655554785194040263065748867150582068190890200070838367627385484581771153176447573027006985557136"
         "6959622842914819860834936475292719074168444365510704342711559699508093042880177904174497792",
         false, 0},
        {Num, "1e308", true, 1e308},
        {Num, "-1,7e308", true, -1.7e308},
        {Num, "1e-400", true, 0},
        {Scale, "1e400", false, 0},
        {Scale, "1:1e400", false, 0},
        {Scale, "1e-300:1e300", false, 0},
        {Scale, "1e300H:1e-300V", false, 0},
        {Scale, "1:1e300", true, 1e300},
        {Angle, "1e400", false, 0},
        {Angle, "1e308", false, 0},
        {Angle, "1e400d", false, 0},
        {Angle, "10d1e400'", false, 0},
        {Angle, "10d0'1e400", false, 0},
        // Finite, but of no turn anyone types: a rotation of 1e300 degrees keeps no digit of its
        // direction (the survey readers' limit, kz::beyondAnyReading).
        {Angle, "1e300", false, 0},
        {Angle, "99999999999999999999999999999", false, 0},
        {Angle, "3600000", true, 3600000 * kDeg},
    };
    for (const Case& c : cases) {
        double v = -99;
        bool ok = c.reader == Num ? kz::parseNum(c.text, v)
            : c.reader == Scale   ? kz::parseScale(c.text, v)
                                  : kz::parseTypedAngle(c.text, v);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_TRUE(std::isfinite(v)) << c.text << ": no infinity is handed out";
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

// A typed minus zero is the number zero: it prints as "0.0000", never "-0.0000".
TEST(TypedNumbers, MinusZeroReadsAsZero) {
    for (const char* text : {"-0", "-0,0", "-0.000", " -0e5 ", "-1e-400"}) {
        double v = -99;
        EXPECT_TRUE(kz::parseNum(text, v)) << text;
        EXPECT_EQ(v, 0) << text;
        EXPECT_FALSE(std::signbit(v)) << text;
    }
    for (const char* text : {"-0", "-0,0", "-0d00'00\"", "-0d"}) {
        double v = -99;
        EXPECT_TRUE(kz::parseTypedAngle(text, v)) << text;
        EXPECT_EQ(v, 0) << text;
        EXPECT_FALSE(std::signbit(v)) << text;
    }
}

TEST(ParseScale, RatiosAndMarkers) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1:500", true, 500}, {"1/500", true, 500},     {"500:1", true, 500},     {"2:1000", true, 500},
        {"500", true, 500},   {" 1 : 500 ", true, 500}, {"1000H:100V", true, 10}, {"100V:1000H", true, 10},
        {"1:10V", true, 0.1}, {"h1000:v100", true, 10}, {"0", false, 0},          {"1:0", false, 0},
        {"1:500m", false, 0}, {"1-500", false, 0},      {"", false, 0},
    };
    for (const Case& c : cases) {
        double v = 0;
        EXPECT_EQ(kz::parseScale(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(v, c.value, 1e-12) << c.text;
        }
    }
}

TEST(ParseTypedAngle, DecimalAndDms) {
    struct Case {
        const char* text;
        bool ok;
        double degrees;
    };
    const Case cases[] = {
        {"90", true, 90},
        {"12,5", true, 12.5},
        {"12d30'", true, 12.5},
        {"12d30", true, 12.5},
        {"-12d30", true, -12.5},
        {"12\xC2\xB0"
         "30'",
         true, 12.5},
        {"d30", false, 0}, // a mark with no degrees before it: no angle, never 0d30'
        {"12d30x", false, 0},
        {"1.1a", false, 0},
        {"15O.1143", false, 0},
        {"1e9d", false, 0},
        {"nan", false, 0},
        {"12 30", false, 0}, // typed parts are closed by their marks
        {"12D30'36\"", true, 12.51},
        {"10d0'", true, 10},
        {"xd", false, 0}, // a letter before the mark: no angle, never 0
        {"abc", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        double v = -1;
        EXPECT_EQ(kz::parseTypedAngle(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(v, c.degrees * kDeg, 1e-12) << c.text;
        }
    }
}

// The tracking angles of the settings: every piece of the list is a typed angle read whole, or the
// list is refused naming that piece ("7.5;x;80" gave 7.5 and 80 and dropped "x" without a word).
TEST(AngleList, EachPieceReadsWholeOrTheListIsRefusedWithIt) {
    const struct {
        const char* text;
        const char* bad; // nullptr: the list reads
        std::vector<double> degrees;
    } cases[] = {
        {"7.5;80", nullptr, {7.5, 80}},
        {"10;22,5  45\t-30", nullptr, {10, 22.5, 45, -30}},
        {"12d30';0;360;-0", nullptr, {12.5, 0, 360, 0}},
        {" ; ", nullptr, {}},
        {"", nullptr, {}},
        {"7.5;x;80", "x", {}},
        {"10;22,5  x 45", "x", {}},
        {"12.5X", "12.5X", {}},
        {"nan;5", "nan", {}},
        {"5;inf", "inf", {}},
        {"-", "-", {}},
        {"1e300", "1e300", {}},
        {"15O.1143", "15O.1143", {}},
        {"7,5,3", "7,5,3", {}},
    };
    for (const auto& c : cases) {
        std::vector<double> degrees = {99};
        std::string bad = "antes";
        EXPECT_EQ(kz::parseAngleList(c.text, degrees, bad), c.bad == nullptr) << c.text;
        EXPECT_EQ(bad, c.bad ? c.bad : "antes") << c.text;
        EXPECT_EQ(degrees, c.degrees) << c.text;
    }
}

TEST_F(StationIntervalReset, StationTexts) {
    struct Case {
        double d, interval;
        const char* full;
        const char* brief;
    };
    const Case cases[] = {
        {25, 20, "1+5.00", "1+5"},     {39.996, 20, "2+0.00", "2+0"}, {39.99, 20, "1+19.99", "1+19.99"},
        {-5, 20, "-1+15.00", "-1+15"}, {25.5, 20, "1+5.50", "1+5.5"}, {25.25, 20, "1+5.25", "1+5.25"},
        {25.004, 20, "1+5.00", "1+5"}, {0, 20, "0+0.00", "0+0"},      {40, 0, "2+0.00", "2+0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kz::stationText(c.d, c.interval), c.full) << c.d;
        EXPECT_EQ(kz::stationTextShort(c.d, c.interval), c.brief) << c.d;
    }
    kz::processState().stationInterval = 50;
    EXPECT_EQ(kz::stationText(125, 0), "2+25.00");
    kz::processState().stationInterval = 0; // a broken setting falls back to 20 m
    EXPECT_EQ(kz::stationText(125, -1), "6+5.00");
}

// Distances and intervals out of all measure still give a station text with a whole station
// number; a negative zero is the start of the alignment.
TEST_F(StationIntervalReset, StationTextsOfValuesOutOfMeasure) {
    const double nan = std::nan("");
    struct Case {
        double d, interval;
        const char* full;
        const char* brief;
    };
    const Case cases[] = {
        {-0.0, 20, "0+0.00", "0+0"},
        {nan, 20, "0+0.00", "0+0"},
        {25, 1e-12, "2147483648+0.00", "2147483648+0"}, // past the last whole station
        {1e300, 20, nullptr, nullptr},
        {-1e300, 20, nullptr, nullptr},
        {HUGE_VAL, 20, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const std::string full = kz::stationText(c.d, c.interval), brief = kz::stationTextShort(c.d, c.interval);
        if (c.full) {
            EXPECT_EQ(full, c.full) << c.d;
            EXPECT_EQ(brief, c.brief) << c.d;
        }
        for (const std::string& t : {full, brief}) {
            const size_t plus = t.find('+');
            ASSERT_NE(plus, std::string::npos) << t;
            EXPECT_EQ(t.find_first_not_of("-0123456789"), plus) << t;
            EXPECT_EQ(t.find_first_not_of("0123456789.", plus + 1), std::string::npos) << t;
        }
    }
    kz::processState().stationInterval = 1e-12; // not through the settings, which keep it in range
    EXPECT_EQ(kz::stationTextShort(25), "2147483648+0");
}

TEST(KmStationText, KilometreAndMetres) {
    EXPECT_EQ(kz::kmStationText(1234.5), "1+234.50");
    EXPECT_EQ(kz::kmStationText(45.3), "0+045.30");
    EXPECT_EQ(kz::kmStationText(999.996), "1+000.00");
    EXPECT_EQ(kz::kmStationText(2000 - 1e-7), "2+000.00");
    EXPECT_EQ(kz::kmStationText(0), "0+000.00");
    EXPECT_EQ(kz::kmStationText(-0.0), "0+000.00");
    EXPECT_EQ(kz::kmStationText(std::nan("")), "0+000.00");
    EXPECT_EQ(kz::kmStationText(1e300), "2147483648+000.00"); // past the last whole kilometre
    EXPECT_EQ(kz::kmStationText(-1e300), "-2147483648+000.00");
}

} // namespace
