/*
 * Checks the angle readers against tables whose expected radians come from the local dms helper,
 * not from the code under test. One sentinel serves as the mark of a refusal in the tables and as
 * the starting value of the results, so an output left alone can be told from one written. A
 * second group compares parseAngle with GeoConvert, first through a stored table and then through
 * a live run on the same texts. Both paths build PeerRow values and meet in expectAgrees.
 */
#include "core/survey/text/survey_angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kRad = kPi / 180.0;
// The parts are added as magnitudes, so a negative angle is written -dms(12, 30, 0), which is
// -12.5 degrees; dms(-12, 30, 0) would give -11.5.
double dms(double d, double m, double s) { return (d + m / 60.0 + s / 3600.0) * kRad; }

// Compared with == and !=, which holds because the value is only copied, never calculated with.
constexpr double kFail = 1e300;                  // the angle refuses
constexpr double kOneMas = 1e-3 / 3600.0 * kRad; // a thousandth of an arc second

struct AngleCase {
    std::string text;
    // Packed puts minutes and seconds in the digits after the point: 12.30455 is 12 degrees, 30
    // minutes, 45.5 seconds. Missing digits count as zeros on the right, so 12.3 is 30 minutes,
    // not 3.
    bool packed;
    double radians;
};

TEST(SurveyAngles, ParseAngleNotations) {
    const AngleCase cases[] = {
        {"12.3", true, dms(12, 30, 0)},
        {"12.30455", true, dms(12, 30, 45.5)},
        {"12.6", true, kFail},
        {"-12.3", true, -dms(12, 30, 0)},
        {"45.3", true, dms(45, 30, 0)},
        {"45.05", true, dms(45, 5, 0)},
        {"45.7", true, kFail},
        {"45,3", true, dms(45, 30, 0)},
        {"12.", true, dms(12, 0, 0)},
        {".3", true, dms(0, 30, 0)},
        {"123", true, 123 * kRad},
        {"12.3060", true, kFail}, // 60 seconds
        {"12.30.45", true, kFail},
        {"12 30 45", true, dms(12, 30, 45)},
        {"12 30 45", false, dms(12, 30, 45)},
        {"12°30'45\"", true, dms(12, 30, 45)},
        {"12°30'45\"", false, dms(12, 30, 45)},
        {"45 30 15", true, dms(45, 30, 15)},
        {"12-30", false, dms(12, 30, 0)},
        {"12 30 45 99", false, kFail}, // a fourth number: no angle, never its first three
        {"12 60", false, kFail},
        {"12 30 60", false, kFail},
        {"12.5", false, 12.5 * kRad},
        {"1.2.3", false, kFail},
        {"  '90' ", false, 90 * kRad},
        {"+7", false, 7 * kRad},
        {"-", false, kFail},
        {"", false, kFail},
        {"Hz", true, kFail}, // a header word
        {"359.5959", true, dms(359, 59, 59)},
        {"400", true, 400 * kRad}, // no check on the degrees, no reduction
        {"-400.3", true, -dms(400, 30, 0)},
        {"90°", false, 90 * kRad}, // one number with a mark is not separated into parts
        {std::string(400, '9'), false, kFail},
        {std::string(400, '9') + " 30", false, kFail},
    };
    for (const auto& c : cases) {
        double r = kFail;
        const bool ok = kz::parseAngle(c.text, c.packed, r);
        EXPECT_EQ(ok, c.radians != kFail) << c.text << " packed " << c.packed;
        if (ok) {
            // Near 400 degrees, about 6.98 radians, neighbouring doubles lie some 8.9e-16 apart,
            // so this tolerance leaves room for a single step of rounding.
            EXPECT_NEAR(r, c.radians, 1e-15) << c.text;
        } else {
            EXPECT_EQ(r, kFail) << c.text; // left alone
        }
    }
}

TEST(SurveyAngles, PackedNumbersAndUnitCodes) {
    EXPECT_NEAR(kz::packedDmsToRadians(0.30), dms(0, 30, 0), 1e-12);
    EXPECT_NEAR(kz::packedDmsToRadians(-10.3), -dms(10, 30, 0), 1e-12);
    EXPECT_NEAR(kz::packedDmsToRadians(123.4530), dms(123, 45, 30), 1e-11);
    struct {
        // Code 1 reads packed degrees, 2 gons (100 make a right angle) and 3 decimal degrees. A
        // decimal comma is refused here, though parseAngle takes "45,3".
        int unit;
        std::string text;
        double radians;
    } units[] = {
        {1, "90.3", dms(90, 30, 0)},
        {2, "100", kPi / 2},
        {3, "90", kPi / 2},
        {0, "12.5 g", kFail}, // a letter after the number: no angle, never 12.5
        {2, "inf", kFail},
        {1, "1e400", kFail},
        {2, "100,0", kFail},
        {2, "", kFail},
        {1, "90.7", kFail},
        {1, "90.0060", kFail},
        {1, "90.5959", dms(90, 59, 59)},
    };
    for (const auto& u : units) {
        double r = kFail;
        EXPECT_EQ(kz::angleByUnitCode(u.unit, u.text, r), u.radians != kFail) << u.text;
        if (u.radians != kFail) {
            EXPECT_NEAR(r, u.radians, 1e-12) << u.text;
        }
    }
    double r = 0;
    ASSERT_TRUE(kz::angleByDmsFlag(true, "45.3015", r));
    EXPECT_NEAR(r, dms(45, 30, 15), 1e-12);
    ASSERT_TRUE(kz::angleByDmsFlag(false, "45.5", r));
    EXPECT_NEAR(r, 45.5 * kRad, 1e-15);
    EXPECT_FALSE(kz::angleByDmsFlag(false, "nan", r));
    EXPECT_FALSE(kz::angleByDmsFlag(true, "90.7000", r)); // 70 minutes
    // The digits just refused as packed are a plain 90.7 degrees with the flag off.
    ASSERT_TRUE(kz::angleByDmsFlag(false, "90.7000", r));
    EXPECT_NEAR(r, 90.7 * kRad, 1e-15);
    // The checked packed reading refuses what packedDmsToRadians carries over.
    struct {
        // In 0.5959999 the digits split as 59 minutes, 59 seconds and 999 thousandths.
        double value;
        bool ok;
        double radians;
    } packed[] = {
        {10.3, true, dms(10, 30, 0)},
        {-10.3, true, -dms(10, 30, 0)},
        {0.5959999, true, dms(0, 59, 59.999)},
        {10.6, false, 0},
        {10.596, false, 0},
        {10.0060, false, 0},
        {HUGE_VAL, false, 0},
        {123.4530, true, dms(123, 45, 30)},
    };
    for (const auto& p : packed) {
        double got = kFail;
        EXPECT_EQ(kz::packedDmsAngle(p.value, got), p.ok) << p.value;
        // At 1e300 neighbouring doubles are much further apart than 1e-9, so a refused row passes
        // only if got was left exactly as it was; its radians column is not used.
        EXPECT_NEAR(got, p.ok ? p.radians : kFail, 1e-9) << p.value;
    }
}

TEST(SurveyAngles, GsiAngleWords) {
    struct {
        std::string digits;
        // The unit sets the scale of the whole digits: '2' and '3' have five decimals (10000000 is
        // 100 gons, 9000000 is 90 degrees), '5' has four (1600 mils of a 6400 circle), and '4' is
        // packed, 12304550 being 123.04550.
        char unit;
        bool ok;
        double radians;
    } cases[] = {
        {"10000000", '2', true, kPi / 2},
        {"9000000", '3', true, kPi / 2},
        {"9000000", '4', true, kPi / 2},
        {"12304550", '4', true, dms(123, 4, 55)},
        {"16000000", '5', true, kPi / 2},
        {"10000000", '9', true, kPi / 2},
        {"+09000000", '3', true, kPi / 2},
        {"-09000000", '3', true, -kPi / 2},
        {"9070000", '4', false, 0},
        {"0000000012304550", '4', true, dms(123, 4, 55)},
        {"00000000001234565", '4', true, dms(12, 34, 56.5)},
        {"-0000000000559590", '4', true, -dms(5, 59, 59)},
        {"0000000009000600", '4', false, 0},   // 60 seconds
        {"123456789012345678", '4', false, 0}, // past 1e15 it goes through the text: 67 seconds
        {"90.5", '4', true, dms(0, 0, 9)},     // not plain digits: 0.000905 written "0.00090"
        {"abc", '2', false, 0},
        {"", '3', false, 0},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so gsiAngle has to write the flag on
        // success and on refusal alike. A refused word must also return 0, as its row says.
        bool ok = !c.ok;
        const double r = kz::gsiAngle(c.digits, c.unit, ok);
        EXPECT_EQ(ok, c.ok) << c.digits << ' ' << c.unit;
        EXPECT_NEAR(r, c.radians, 1e-12) << c.digits << ' ' << c.unit;
    }
}

struct PeerRow {
    std::string text, expected; // decimal degrees or ERRO
};

// Each row is cut at its first tab, and lines without one are dropped. A file that can't be opened
// gives an empty table, which the minimum row count in the table test turns into a failure.
std::vector<PeerRow> geoConvertTable() {
    std::vector<PeerRow> rows;
    std::ifstream in(std::string(KZ_TEST_DATA) + "/angles/geoconvert_dms.tsv", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) rows.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return rows;
}

// A failed ASSERT here leaves only this helper, so the caller's loop goes on to the next row.
void expectAgrees(const PeerRow& row, const char* source) {
    double r = 0;
    const bool ok = kz::parseAngle(row.text, false, r);
    if (row.expected == "ERRO") {
        EXPECT_FALSE(ok) << row.text << " (" << source << ")";
        return;
    }
    ASSERT_TRUE(ok) << row.text << " (" << source << ")";
    // strtod stops at the line feed that fgets leaves on a live row.
    EXPECT_NEAR(r, std::strtod(row.expected.c_str(), nullptr) * kRad, kOneMas) << row.text << " (" << source << ")";
}

// The table GeoConvert made (see tests/data/angles/README.md), well inside 0.1".
TEST(SurveyAnglesPeer, DmsTextsAgreeWithGeoConvertTable) {
    const std::vector<PeerRow> rows = geoConvertTable();
    ASSERT_GE(rows.size(), 20u);
    for (const PeerRow& row : rows) expectAgrees(row, "tabela");
}

// GeoConvert run again on the same texts, when it is installed (not under Wine).
TEST(SurveyAnglesPeer, DmsTextsAgreeWithGeoConvertRun) {
#ifdef _WIN32
    GTEST_SKIP() << "GeoConvert is not reachable under Wine";
#else
    if (std::system("command -v GeoConvert >/dev/null 2>&1") != 0) GTEST_SKIP() << "GeoConvert not installed";
    const std::vector<PeerRow> rows = geoConvertTable();
    // The process id keeps test processes running side by side in one directory from sharing the
    // file.
    const std::string input = "geoconvert_in_" + std::to_string(getpid()) + ".txt";
    {
        std::ofstream f(input, std::ios::binary);
        // GeoConvert reads latitude then longitude; the leading 0 makes each text a longitude,
        // free to go beyond 90 degrees.
        for (const PeerRow& row : rows) f << "0 " << row.text << '\n';
    }
    // One line out per line in ("ERROR ..." for a refused text), with --input-file so that no
    // text reaches a command line.
    const std::string cmd = "GeoConvert -g -p 9 --input-file " + input + " 2>&1";
    std::vector<std::string> out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, p)) out.emplace_back(line);
        pclose(p);
    }
    // Removed before the ASSERT below, which would leave the test and the file behind.
    std::remove(input.c_str());
    ASSERT_EQ(out.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool refused = out[i].find("ERROR") != std::string::npos;
        const size_t blank = out[i].find(' ');
        // The longitude follows the first blank; a refusal takes the table's own word for it.
        PeerRow live{rows[i].text, refused ? "ERRO" : out[i].substr(blank + 1)};
        expectAgrees(live, "GeoConvert");
    }
#endif
}

} // namespace
