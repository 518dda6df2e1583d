#include "core/survey/gnss/gnss_csv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(ParseLatLon, Notations) {
    const struct {
        const char* text;
        bool longitude;
        double degrees;
    } cases[] = {
        {"23.5 S", false, -23.5},
        {"S 23.5", false, -23.5},
        {"23 30 00 S", false, -23.5},
        {"-23.5 S", false, -23.5}, // a written minus that agrees with the hemisphere
        {"23\xC2\xB0"
         "30'00\"S",
         false, -23.5},
        {"5.2 Norte", false, 5.2},
        {"5.2 Sul", false, -5.2},
        {"46,5 Oeste", true, -46.5},
        {"46.5 O", true, -46.5},
        {"West 46.5", true, -46.5},
        {"46.5 L", true, 46.5},
        {"46 30 E", true, 46.5},
        {"2.35E+01", false, 23.5},
        {"-4.65E+01", true, -46.5},
        {"23 graus 30 min", false, 23.5},
        {"180", true, 180},
    };
    for (const auto& c : cases) {
        double v = 0;
        EXPECT_TRUE(kz::parseLatLon(c.text, c.longitude, v)) << c.text;
        EXPECT_NEAR(v, c.degrees, 1e-12) << c.text;
    }
}

TEST(ParseLatLon, Refusals) {
    const struct {
        const char* text;
        bool longitude;
    } cases[] = {
        {"-23.5 N", false}, {"+23.5 S", false}, {"N -23.5", false}, {"-46.5 L", true}, // sign against hemisphere
        {"", false},        {"  ", false},      {"91", false},      {"180.5 W", true},   {"S", false},
        {"23.5 E", false},  {"46.5 N", true},   {"N 23 S", false},  {"23 60 00", false}, {"23 30 75", false},
        {"nan", false},     {"inf", true},      {"1e999", false},   {"OSW", true},       {"abc", false},
    };
    for (const auto& c : cases) {
        double v = 7;
        EXPECT_FALSE(kz::parseLatLon(c.text, c.longitude, v)) << c.text;
    }
}

// The notations of a table GeographicLib's GeoConvert read (tests/data/gnss/make_latlon_table.sh).
TEST(ParseLatLon, AgreesWithGeoConvert) {
    std::ifstream in(KZ_TEST_DATA "/gnss/latlon_geoconvert.txt");
    ASSERT_TRUE(in);
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        const size_t a = line.find('|'), b = line.find('|', a + 1);
        ASSERT_NE(b, std::string::npos) << line;
        std::istringstream values(line.substr(b + 1));
        double lat = 0, lon = 0, myLat = 0, myLon = 0;
        values >> lat >> lon;
        ASSERT_TRUE(kz::parseLatLon(line.substr(0, a), false, myLat)) << line;
        ASSERT_TRUE(kz::parseLatLon(line.substr(a + 1, b - a - 1), true, myLon)) << line;
        EXPECT_NEAR(myLat, lat, 1e-11) << line;
        EXPECT_NEAR(myLon, lon, 1e-11) << line;
        ++rows;
    }
    EXPECT_GT(rows, 0);
}

std::vector<kz::GnssPoint> read(const std::string& text) {
    std::vector<kz::GnssPoint> points;
    std::string error;
    EXPECT_TRUE(kz::readGnssCsv(text, points, error)) << error;
    return points;
}

TEST(GnssCsv, SynonymsAndDecimalCommas) {
    const auto points = read("\n  \nPoint ID;Codigo;Latitude (\xC2\xB0);Longitude (\xC2\xB0);Altura Elipsoidal;Z (m);"
                             "Solucao;HRMS;VRMS;Antenna Height\n"
                             "P1;MARCO;-23,5;-46,5;760,25;755,1;FIXED;0,014142135623730951;0,02;1,8\n"
                             "\n"
                             "P2;;23 30 00 S;46 30 00 W;;755,2;FLOAT;;;\n"
                             ";;-23;-46;;;;;;\n"
                             "P3;;;-46;;;;;;\n");
    ASSERT_EQ(points.size(), 2u);
    const kz::GnssPoint& p = points[0];
    EXPECT_EQ(p.name, "P1");
    EXPECT_EQ(p.code, "MARCO");
    EXPECT_EQ(p.solution, "FIXED");
    EXPECT_DOUBLE_EQ(p.latitude, -23.5);
    EXPECT_DOUBLE_EQ(p.longitude, -46.5);
    EXPECT_DOUBLE_EQ(p.height, 760.25); // the ellipsoidal column first
    EXPECT_NEAR(p.sigmaEast, 0.01, 1e-15);
    EXPECT_NEAR(p.sigmaNorth, 0.01, 1e-15);
    EXPECT_DOUBLE_EQ(p.sigmaHeight, 0.02);
    EXPECT_DOUBLE_EQ(p.antennaHeight, 1.8);
    EXPECT_TRUE(std::isnan(p.east));
    EXPECT_DOUBLE_EQ(points[1].height, 755.2); // the elevation where the ellipsoidal cell is empty
    EXPECT_DOUBLE_EQ(points[1].latitude, -23.5);
    EXPECT_EQ(points[1].sigmaEast, 0);
}

TEST(GnssCsv, PlanePrecisionColumnsAndFirstNameColumn) {
    const auto points = read("name,ponto,E,N,h,Std Dev E,\xCF\x83 N,sigma h,hrms,sigma north\n"
                             "A,B,500000.5,7400000.25,10,0.01,0.02,0.03,0.5,0.9\n"
                             "C,D,500001,,10,,,,,\n");
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].name, "A");
    EXPECT_DOUBLE_EQ(points[0].east, 500000.5);
    EXPECT_DOUBLE_EQ(points[0].north, 7400000.25);
    EXPECT_DOUBLE_EQ(points[0].sigmaEast, 0.01);
    EXPECT_DOUBLE_EQ(points[0].sigmaNorth, 0.02); // the first north precision; hrms not used
    EXPECT_DOUBLE_EQ(points[0].sigmaHeight, 0.03);
}

TEST(GnssCsv, DirectionWordsOfPrecisionKeys) {
    const auto points = read("nome;lat;lon;sigma north;sigma leste;desvio cota\nA;1;2;0.1;0.2;0.3\n");
    ASSERT_EQ(points.size(), 1u);
    EXPECT_DOUBLE_EQ(points[0].sigmaNorth, 0.1);
    EXPECT_DOUBLE_EQ(points[0].sigmaEast, 0.2);
    EXPECT_DOUBLE_EQ(points[0].sigmaHeight, 0.3);
}

TEST(GnssCsv, GeographicWithoutPlaneCells) {
    const auto points = read("Nome\tLatitude\tLongitude\tE\tN\nA\t-10,5\t-50,25\t\t\n");
    ASSERT_EQ(points.size(), 1u);
    EXPECT_DOUBLE_EQ(points[0].longitude, -50.25);
}

TEST(GnssCsv, Failures) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "arquivo vazio"},
        {" \n\t\n", "arquivo vazio"},
        {"lat;lon\n1;2\n", "cabecalho sem a coluna do nome do ponto (Nome/Name/Ponto)"},
        {"nome;lat;E\nA;1;2\n", "cabecalho sem coordenadas (Latitude/Longitude ou E/N)"},
        {"nome;lat;lon\nA;;\n;1;2\n", "nenhum ponto com coordenadas"},
    };
    for (const auto& c : cases) {
        std::vector<kz::GnssPoint> points;
        std::string error;
        EXPECT_FALSE(kz::readGnssCsv(c.text, points, error)) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(points.empty());
    }
}

// A last line the end of the file cut ("B;714373.4;74603" of "B;714373.4;7460321.5;812.3") is
// not data: with no line feed after it and fewer fields than the header and the lines before, it
// gives no point and is counted. A last line that has its fields, or whose file writes every line
// so short, is read.
TEST(GnssCsv, ALastLineTheEndOfTheFileCutIsLeftOut) {
    const std::string head = "nome;E;N;h\nA;714010.5;7460010.25;810.2\n";
    const struct {
        std::string text;
        size_t points, cutLine;
    } cases[] = {
        {head + "B;714373.4;74603", 1, 3},
        {head + "B;714373.4", 1, 3},
        {head + "B;714373.4;7460321.5;812.3", 2, 0},
        {head + "B;714373.4;7460321.5\n", 2, 0},
        {"nome;E;N;h\nA;714010.5;7460010.25\nB;714373.4;7460321.5", 2, 0},
        // Two whole lines give a column's form: a height cut to fewer decimals, or to nothing.
        {head + "C;714020.5;7460020.25;811.4\nB;714373.4;7460321.5;81", 2, 4},
        {head + "C;714020.5;7460020.25;811.4\nB;714373.4;7460321.5;812.", 2, 4},
    };
    for (const auto& c : cases) {
        std::vector<kz::GnssPoint> points;
        std::string error;
        size_t unread = 9, cut = 9;
        ASSERT_TRUE(kz::readGnssCsv(c.text, points, error, &unread, &cut)) << c.text << ": " << error;
        EXPECT_EQ(points.size(), c.points) << c.text;
        EXPECT_EQ(unread, 0u) << c.text; // a cut line is said as such, not among lines of no name or coordinate
        EXPECT_EQ(cut, c.cutLine) << c.text;
        for (const kz::GnssPoint& p : points) {
            EXPECT_GT(p.north, 7460000) << c.text;
            EXPECT_TRUE(std::isnan(p.height) || p.height > 800) << c.text;
        }
    }
}

// A list of every numeric column, its point A good.
const std::string kHeader = "nome;E;N;h;sigma e;sigma n;sigma h;antenna height\n";
const std::string kGood = "A;500000;7400000;10;0,01;0,01;0,02;1,5\n";

// The list with the line given after A refused with the error, nothing appended.
void expectRefused(const std::string& line, const std::string& error, size_t* unread = nullptr) {
    std::vector<kz::GnssPoint> points;
    std::string why;
    EXPECT_FALSE(kz::readGnssCsv(kHeader + kGood + line + "\n", points, why, unread)) << line;
    EXPECT_EQ(why, error) << line;
    EXPECT_TRUE(points.empty()) << line;
}

// A number no receiver gives, in any numeric column, is refused at its line, as the field books
// refuse one: a point 1e300 m up or a precision the size of the Earth never reaches the drawing.
TEST(GnssCsv, NumbersBeyondTheEarthAreRefusedAtTheirLine) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"B;1e300;7400000;10;0;0;0;0", "linha 3: coordenada E além do tamanho da Terra (1e+300 m)"},
        {"B;500000;-2e10;10;0;0;0;0", "linha 3: coordenada N além do tamanho da Terra (-2e+10 m)"},
        {"B;2e7;7400000;10;0;0;0;0", "linha 3: coordenada E além do tamanho da Terra (2e+07 m)"},
        {"B;500000;7400000;1e300;0;0;0;0", "linha 3: cota além do tamanho da Terra (1e+300 m)"},
        {"B;500000;7400000;-2e7;0;0;0;0", "linha 3: cota além do tamanho da Terra (-2e+07 m)"},
        {"B;500000;7400000;10;1,42e191;0;0;0", "linha 3: precisao além do tamanho da Terra (1,42e+191 m)"},
        {"B;500000;7400000;10;0;1e300;0;0", "linha 3: precisao além do tamanho da Terra (1e+300 m)"},
        {"B;500000;7400000;10;0;0;1e300;0", "linha 3: precisao além do tamanho da Terra (1e+300 m)"},
        {"B;500000;7400000;10;0;0;0;1e300", "linha 3: altura da antena além do tamanho da Terra (1e+300 m)"},
    };
    for (const auto& c : cases) expectRefused(c.line, c.error);
    // A horizontal precision, split between east and north; the same in a geographic list, its
    // blank lines counted.
    std::vector<kz::GnssPoint> split;
    std::string splitError;
    EXPECT_FALSE(kz::readGnssCsv("nome;E;N;hrms\nB;500000;7400000;1e300\n", split, splitError));
    EXPECT_EQ(splitError, "linha 2: precisao além do tamanho da Terra (7,07e+299 m)");
    std::vector<kz::GnssPoint> points;
    std::string error;
    EXPECT_FALSE(
        kz::readGnssCsv("name,lat,lon,ellipsoid height\n\nA,-23.5,-46.6,760\nB,-23.5,-46.6,1e300\n", points, error));
    EXPECT_EQ(error, "linha 4: cota além do tamanho da Terra (1e+300 m)");
}

// A column that holds something no number is refuses the list at its line, whatever column it is:
// a height, a precision or an antenna height was taken as 0, and a point of an unreadable
// coordinate dropped with only a count.
TEST(GnssCsv, ANumberThatIsNoneIsRefusedAtItsLine) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"B;500000;7400000;abc;0;0;0;0", "linha 3: cota invalida"},
        {"B;500000;7400000;nan;0;0;0;0", "linha 3: cota invalida"},
        {"B;500000;7400000;1e400;0;0;0;0", "linha 3: cota invalida"},
        {"B;500000;7400000;10;x;0;0;0", "linha 3: precisao invalida"},
        {"B;500000;7400000;10;0;0;1..1;0", "linha 3: precisao invalida"},
        {"B;500000;7400000;10;0;0;0;inf", "linha 3: altura da antena invalida"},
        {"B;500000;7400000;10;0;0;0;1,1a", "linha 3: altura da antena invalida"},
        {"B;5OOOOO;7400000;10;0;0;0;0", "linha 3: coordenada E invalida"},
        {"B;500000;-;10;0;0;0;0", "linha 3: coordenada N invalida"},
    };
    for (const auto& c : cases) {
        size_t unread = 0;
        expectRefused(c.line, c.error, &unread);
    }
    for (const auto& [text, error] : std::vector<std::pair<std::string, std::string>>{
             {"nome;lat;lon\nA;-23,5;-46,5\nB;x;-46,5\n", "linha 3: latitude invalida"},
             {"nome;lat;lon\nA;-23,5;-46,5\nB;-23,5;200\n", "linha 3: longitude invalida"},
             {"nome;lat;lon\nA;-23,5;-46,5\nB;91;-46,5\n", "linha 3: latitude invalida"},
         }) {
        std::vector<kz::GnssPoint> points;
        std::string why;
        EXPECT_FALSE(kz::readGnssCsv(text, points, why)) << text;
        EXPECT_EQ(why, error) << text;
    }
    // An empty column holds no number: no height, no precision, and a point of no coordinate is
    // counted, not refused.
    std::vector<kz::GnssPoint> points;
    std::string error;
    size_t unread = 0;
    ASSERT_TRUE(kz::readGnssCsv(kHeader + kGood + "B;500000;7400000;;;;;\nC;;;10;;;;\n", points, error, &unread))
        << error;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(std::isnan(points[1].height));
    EXPECT_EQ(points[1].antennaHeight, 0);
    EXPECT_EQ(unread, 1u);
}

} // namespace
