#include "core/survey/gnss/rinex_header.h"

#include "core/coords/ellipsoid.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string fixture(const char* name) {
    std::ifstream in(std::string(KZ_TEST_DATA "/rinex/") + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string headerLine(const std::string& content, const std::string& label) {
    std::string line = content;
    line.resize(60, ' ');
    return line + label + "\n";
}

TEST(RinexHeader, Version211) {
    kz::RinexStation s;
    std::string error;
    ASSERT_TRUE(kz::readRinexHeader(fixture("braz_211.24o"), s, error)) << error;
    EXPECT_EQ(s.version, "2.11");
    EXPECT_EQ(s.markerName, "BRAZ"); // the one after END OF HEADER is never read
    EXPECT_EQ(s.markerNumber, "41606M001");
    EXPECT_EQ(s.observer, "RBMC");
    EXPECT_EQ(s.agency, "IBGE");
    EXPECT_EQ(s.receiverType, "TRIMBLE NETR9");
    EXPECT_EQ(s.antennaType, "TRM59800.00     SCIS");
    EXPECT_TRUE(s.hasApproxPosition);
    EXPECT_DOUBLE_EQ(s.approxX, 4115014.0842);
    EXPECT_DOUBLE_EQ(s.approxY, -4550641.5491);
    EXPECT_DOUBLE_EQ(s.approxZ, -1741443.9979);
    EXPECT_DOUBLE_EQ(s.antennaDeltaH, 0.008);
    EXPECT_DOUBLE_EQ(s.interval, 15);
    EXPECT_EQ(s.firstObs, "2024     1    15     0     0    0.0000000"); // the time system lies past 43
    EXPECT_EQ(s.lastObs, "2024     1    15    23    59   45.0000000");
    EXPECT_TRUE(s.systems.empty()); // a version 2 line begins with its count
}

TEST(RinexHeader, Version304) {
    kz::RinexStation s;
    std::string error;
    ASSERT_TRUE(kz::readRinexHeader(fixture("polo_304.rnx"), s, error)) << error;
    EXPECT_EQ(s.version, "3.04");
    EXPECT_EQ(s.markerName, "POLO");
    EXPECT_EQ(s.agency, "EMPRESA TOPOGRAFIA LTDA");
    EXPECT_EQ(s.receiverType, "CHCNAV I73");
    EXPECT_EQ(s.antennaType, "CHCI73          NONE");
    EXPECT_DOUBLE_EQ(s.antennaDeltaH, 1.8);
    EXPECT_DOUBLE_EQ(s.interval, 1);
    EXPECT_EQ(s.systems, (std::vector<std::string>{"G", "R", "E"}));
    EXPECT_TRUE(s.lastObs.empty());
}

// The geodetic position the GNSS import makes of the approximate XYZ, against CartConvert's
// (tests/data/rinex/make_xyz_table.sh).
TEST(RinexHeader, ApproxPositionAgreesWithCartConvert) {
    std::ifstream table(KZ_TEST_DATA "/rinex/approx_geodetic.txt");
    ASSERT_TRUE(table);
    for (const char* name : {"braz_211.24o", "polo_304.rnx"}) {
        kz::RinexStation s;
        std::string error;
        ASSERT_TRUE(kz::readRinexHeader(fixture(name), s, error)) << error;
        double lat = 0, lon = 0, h = 0, peerLat = 0, peerLon = 0, peerH = 0;
        ASSERT_TRUE(table >> peerLat >> peerLon >> peerH);
        kz::ecefToGrs80({s.approxX, s.approxY, s.approxZ}, lat, lon, h);
        EXPECT_NEAR(lat, peerLat, 1e-9) << name;
        EXPECT_NEAR(lon, peerLon, 1e-9) << name;
        EXPECT_NEAR(h, peerH, 1e-3) << name;
    }
}

TEST(RinexHeader, EdgeCases) {
    const std::string version = headerLine("     3.04           OBSERVATION DATA    M", "RINEX VERSION / TYPE");
    const struct {
        std::string text;
        bool ok;
        const char* error;
        bool hasApprox;
        const char* marker;
    } cases[] = {
        {"", false, "cabecalho RINEX nao encontrado (RINEX VERSION / TYPE)", false, ""},
        {headerLine("     3.04           N: GNSS NAV DATA    M", "RINEX VERSION / TYPE"), false,
         "o arquivo RINEX nao e de observacao (tipo N)", false, ""},
        {headerLine("     2.11           o", "RINEX VERSION / TYPE"), true, "", false, ""},
        {version + headerLine("  0.0 0.0 0.0", "APPROX POSITION XYZ"), true, "", false, ""},
        {version + headerLine("  500.0 -400.0 100.0", "APPROX POSITION XYZ"), true, "", false, ""},
        // A coordinate that is no number refuses its line (it was read as the two before it).
        {version + headerLine("  4000000.0 -4000000.0 x", "APPROX POSITION XYZ"), false,
         "linha 2: posicao aproximada invalida", false, ""},
        {version + headerLine("  4000000.0 -4000000.0 1e999", "APPROX POSITION XYZ"), false,
         "linha 2: posicao aproximada invalida", false, ""},
        {version + headerLine("  4000000.0 -4000000.0", "APPROX POSITION XYZ"), true, "", false, ""},
        {version + headerLine("  4000000.0 -4000000.0 -2000000", "APPROX POSITION XYZ"), true, "", true, ""},
        {version + "    END OF HEADER\n" + headerLine("X", "MARKER NAME"), true, "", false, ""},
        {headerLine("A", "MARKER NAME") + "END OF HEADER\n" + version, false,
         "cabecalho RINEX nao encontrado (RINEX VERSION / TYPE)", false, "A"},
        {version + headerLine("A", "MARKER NAME") + headerLine("B", "MARKER NAME") + headerLine("C", "marker name"), true, "",
         false, "B"},
        {std::string(61, 'x'), false, "cabecalho RINEX nao encontrado (RINEX VERSION / TYPE)", false, ""},
    };
    for (const auto& c : cases) {
        kz::RinexStation s;
        std::string error;
        EXPECT_EQ(kz::readRinexHeader(c.text, s, error), c.ok) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(s.hasApproxPosition, c.hasApprox) << c.text;
        EXPECT_EQ(s.markerName, c.marker) << c.text;
    }
}

// A position or an antenna offset no receiver gives is refused at its line: a station 1e30 m from
// the Earth's centre would come out as a point at that height.
TEST(RinexHeader, NumbersBeyondTheEarthAreRefusedAtTheirLine) {
    const std::string version = headerLine("     3.04           OBSERVATION DATA    M", "RINEX VERSION / TYPE");
    const struct {
        std::string line;
        const char* error;
    } cases[] = {
        {headerLine("  4115014.0842 -4550641.5491        1e30", "APPROX POSITION XYZ"),
         "linha 2: posicao aproximada além do tamanho da Terra (1e+30 m)"},
        {headerLine(" 99999999999999 -4550641.5491 -2495969.7234", "APPROX POSITION XYZ"),
         "linha 2: posicao aproximada além do tamanho da Terra (1e+14 m)"},
        {headerLine("        1e300        0.0000        0.0000", "ANTENNA: DELTA H/E/N"),
         "linha 2: antena além do tamanho da Terra (1e+300 m)"},
    };
    for (const auto& c : cases) {
        kz::RinexStation s;
        std::string error;
        EXPECT_FALSE(kz::readRinexHeader(version + c.line + headerLine("", "END OF HEADER"), s, error)) << c.line;
        EXPECT_EQ(error, c.error);
    }
}

// A number that is none is refused at its line (an antenna height "1.1a" was read as 0); a field
// left blank is 0, as the format's readers read it.
TEST(RinexHeader, ANumberThatIsNoneIsRefusedAtItsLine) {
    const std::string version = headerLine("     3.04           OBSERVATION DATA    M", "RINEX VERSION / TYPE");
    const struct {
        std::string line;
        const char* error;
    } cases[] = {
        {headerLine("  4115014.0842 -4550641.5491           nan", "APPROX POSITION XYZ"),
         "linha 2: posicao aproximada invalida"},
        {headerLine("  4115014.0842 -4550641.54x1 -1741443.9979", "APPROX POSITION XYZ"),
         "linha 2: posicao aproximada invalida"},
        {headerLine("          1.1a        0.0000        0.0000", "ANTENNA: DELTA H/E/N"), "linha 2: antena invalida"},
        {headerLine("        0.0000          inf        0.0000", "ANTENNA: DELTA H/E/N"), "linha 2: antena invalida"},
        {headerLine("     1..5", "INTERVAL"), "linha 2: intervalo invalido"},
    };
    for (const auto& c : cases) {
        kz::RinexStation s;
        std::string error;
        EXPECT_FALSE(kz::readRinexHeader(version + c.line + headerLine("", "END OF HEADER"), s, error)) << c.line;
        EXPECT_EQ(error, c.error);
    }
    kz::RinexStation s;
    std::string error;
    ASSERT_TRUE(kz::readRinexHeader(version + headerLine("        1.5000", "ANTENNA: DELTA H/E/N") +
                                        headerLine("", "END OF HEADER"),
                                    s, error))
        << error;
    EXPECT_EQ(s.antennaDeltaH, 1.5);
    EXPECT_EQ(s.antennaDeltaE, 0);
    EXPECT_TRUE(s.headerEnded);
    EXPECT_EQ(s.cutLine, 0);
}

// A header the end of the file cut: its last line, no line end after it and no whole label, is
// left out and named, and a header without END OF HEADER says so.
TEST(RinexHeader, AHeaderTheEndOfTheFileCutIsSaid) {
    const std::string version = headerLine("     3.04           OBSERVATION DATA    M", "RINEX VERSION / TYPE");
    const std::string antenna = headerLine("        1.5000        0.0000        0.0000", "ANTENNA: DELTA H/E/N");
    for (size_t cut = 1; cut < antenna.size() - 1; ++cut) {
        kz::RinexStation s;
        std::string error;
        const std::string text = version + antenna.substr(0, cut);
        ASSERT_TRUE(kz::readRinexHeader(text, s, error)) << error;
        EXPECT_FALSE(s.headerEnded);
        EXPECT_EQ(s.antennaDeltaH, 0) << text; // nothing of the cut line is taken
        // A label cut short, or none at all, is no whole header line; blanks alone are nothing.
        const bool blank = antenna.find_first_not_of(' ') >= cut;
        EXPECT_EQ(s.cutLine, blank ? 0 : 2) << text;
    }
}

} // namespace
