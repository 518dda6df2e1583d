/*
 * Checks how survey points are read from text files and written back, from splitting one line into
 * columns up to files of several megabytes. detectPointFormat picks a column layout as a string of
 * letters, and readPointFile follows such a string, numbers the points and appends them to the
 * caller's vector. The message is left untouched when there is nothing to report, which is why
 * tests seed it with "antes" and look for that word afterwards. Tests on PointFileTest write their
 * input into a temporary folder, while the PointFileFixtures tests read stored samples under
 * KZ_TEST_DATA.
 */
#include "core/io/points/point_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "support/temp_folder.h"
#include "support/work_threads.h"
#include "core/host/process_state.h"

#include "core/geometry/base/split_ranges.h"

namespace fs = std::filesystem;

namespace {

// u8string() gives char8_t characters, so the bytes are copied one by one into a plain string.
// Paths are handed to the point file functions as UTF-8 whatever the platform's narrow encoding
// is.
std::string utf8(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

std::string fixture(const char* name) { return std::string(KZ_TEST_DATA) + "/pointfiles/" + name; }

// A folder of its own, removed afterwards.
class PointFileTest : public ::testing::Test {
protected:
    // scratch_ is built together with the fixture object, so its path already exists here.
    // GoogleTest makes a new fixture object for each test, so files do not carry over from one
    // test to the next.
    void SetUp() override { dir_ = scratch_.path(); }
    // Binary mode puts line ends, zero bytes and Latin-1 on disk exactly as given. The stream is a
    // temporary that closes at the end of its statement, so the file is complete when the path is
    // returned. Calls that keep the default name replace the previous file, which the table tests
    // rely on.
    std::string write(const std::string& bytes, const std::u8string& name = u8"pontos.txt") {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return utf8(p);
    }
    // The path is rebuilt through a u8string because a plain string would be read in the native
    // narrow encoding on Windows. Binary mode keeps "\r\n" visible to the comparisons of written
    // files.
    static std::string slurp(const std::string& path) {
        std::ifstream in(fs::path(std::u8string(path.begin(), path.end())), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Owns the folder; dir_ is only a copy of its path and must not be used once this member is
    // gone.
    kztest::TempFolder scratch_;
    fs::path dir_;
};

using Cols = std::vector<std::string>;

TEST(PointLineSplit, SeparatorChosenOnTheFirstLine) {
    // With three commas or more the two readings are compared by how many numbers they give. "1
    // 7412345,678 312456,789 812,345 Poste" has four numeric columns when split at blanks, but
    // pieces such as "678 312456" when split at commas, none of them a number, so the blank wins.
    struct {
        const char* line;
        char separator;
        Cols cols;
    } cases[] = {
        {"1;7412345,678;312456,789;812,3;Poste, luz", ';', {"1", "7412345,678", "312456,789", "812,3", "Poste, luz"}},
        {"1\t100\t200\t5", '\t', {"1", "100", "200", "5"}},
        {"1,100.5,200.5,5,marco", ',', {"1", "100.5", "200.5", "5", "marco"}},
        {"1 100,5 200,5 marco", ' ', {"1", "100,5", "200,5", "marco"}},          // two commas among blanks
        {"312002.5,7412012.5,812.25", ',', {"312002.5", "7412012.5", "812.25"}}, // x,y,z without blanks
        {"  1   100  200  \r", ' ', {"1", "100", "200"}},
        {"1   100\t 200", '\t', {"1   100", "200"}}, // a tab anywhere makes tab the separator
        {"", ' ', {}},
        {"   ", ' ', {}},
        // three commas or more: "," unless blank columns read more numbers (decimal commas)
        {"1 7412345,678 312456,789 812,345 Poste", ' ', {"1", "7412345,678", "312456,789", "812,345", "Poste"}},
        {"1,7412345.678,312456.789,812.345,Poste de luz",
         ',',
         {"1", "7412345.678", "312456.789", "812.345", "Poste de luz"}},
        {"1, 7412345.678, 312456.789, 812.345", ',', {"1", "7412345.678", "312456.789", "812.345"}},
        {"PONTO, NORTE, ESTE, COTA", ',', {"PONTO", "NORTE", "ESTE", "COTA"}},
        {" \"1\"  \"Poste\" ", ' ', {"1", "Poste"}},
    };
    for (const auto& c : cases) {
        // The separator is passed in and out: zero asks the splitter to choose, and the choice
        // comes back in the same variable. A line with nothing but blanks reports a blank and no
        // columns.
        char sep = 0;
        EXPECT_EQ(kz::splitPointLine(c.line, sep), c.cols) << c.line;
        EXPECT_EQ(sep, c.separator) << c.line;
    }
}

TEST(PointLineSplit, ColumnsWithAGivenSeparator) {
    // A separator fixed beforehand is not chosen again, and empty columns then count: "1;;3;" has
    // four, the last one empty, and an empty line has one. Inside a quoted column the separator is
    // plain text and a doubled quote stands for one quote.
    struct {
        const char* line;
        char separator;
        Cols cols;
    } cases[] = {
        {"1;;3;", ';', {"1", "", "3", ""}},
        {"", ';', {""}},
        {"\r", ';', {""}},
        {" \"12\" ; 100 ;\"Poste\"\r", ';', {"12", "100", "Poste"}},
        {"1;\"Cerca; divisa\";2", ';', {"1", "Cerca; divisa", "2"}},
        {"1;\"Muro \"\"novo\"\"\"", ';', {"1", "Muro \"novo\""}},
        {"1,\"Poste, luz\",3", ',', {"1", "Poste, luz", "3"}},
        {"1;\"aberta;2", ';', {"1", "aberta", "2"}}, // unclosed quote: plain columns
        {"1;\"a\" b;2", ';', {"1", "a\" b", "2"}},   // text after the closing quote: plain column
        {"1\t\" a b \"\t2", '\t', {"1", "a b", "2"}},
        {"a b;c", ' ', {"a", "b;c"}},
    };
    for (const auto& c : cases) {
        char sep = c.separator;
        EXPECT_EQ(kz::splitPointLine(c.line, sep), c.cols) << c.line;
        // A given separator must come back unchanged, even for "a b;c" split at blanks, where a
        // semicolon is present.
        EXPECT_EQ(sep, c.separator);
    }
}

TEST(PointLineSplit, NumericColumns) {
    // A column is a number only if its whole text converts to a finite value, with a comma or a
    // point as the decimal mark. "12a" fails for its tail, "1e400" because it overflows a double,
    // and " 1" because blanks are not skipped here; the splitter trims them beforehand.
    struct {
        const char* text;
        bool number;
        double value;
    } cases[] = {
        {"12.5", true, 12.5}, {"12,5", true, 12.5},    {"-3", true, -3},    {"+3", true, 3},
        {"1e3", true, 1000},  {".5", true, 0.5},       {"5.", true, 5},     {"7412345,678", true, 7412345.678},
        {"", false, 0},       {"abc", false, 0},       {"1.2.3", false, 0}, {"1,2,3", false, 0},
        {"12a", false, 0},    {"+-1", false, 0},       {"++1", false, 0},   {"inf", false, 0},
        {"nan", false, 0},    {"-infinity", false, 0}, {"1e400", false, 0}, {"0x10", false, 0},
        {"A-12", false, 0},   {" 1", false, 0},
    };
    for (const auto& c : cases) {
        double v = -1;
        EXPECT_EQ(kz::pointColumnNumber(c.text, v), c.number) << c.text;
        if (c.number) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

// The quick reading of plain decimals gives the very double the full conversion gives, and every
// other text still goes through the full conversion.
TEST(PointLineSplit, NumbersReadAsTheFullConversionReadsThem) {
    // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
    std::mt19937 rng(95);
    // The ten digits appear four times beside five other characters, so 40 draws in 45 give a
    // digit and many of the texts come out as numbers or close to it.
    const char alphabet[] = "0123456789012345678901234567890123456789.,-+e";
    for (int round = 0; round < 200000; ++round) {
        std::string text;
        const size_t length = 1 + rng() % 24;
        // One is taken off the array size to leave out the terminating zero, which would otherwise
        // be drawn as a character.
        for (size_t k = 0; k < length; ++k) text += alphabet[rng() % (sizeof alphabet - 1)];
        std::string full = text;
        for (char& ch : full)
            if (ch == ',') ch = '.';
        // from_chars knows neither a decimal comma nor a leading plus, so commas were turned into
        // points above and the plus is stepped over here.
        const char* first = full.data();
        if (!full.empty() && full[0] == '+') ++first;
        double expected = 0;
        const auto r = std::from_chars(first, full.data() + full.size(), expected, std::chars_format::general);
        // With the plus skipped, "+-1" would convert as -1. This condition refuses a second sign
        // after the plus, and a plus standing alone.
        const bool plusOk = full[0] != '+' || (full.size() > 1 && full[1] != '+' && full[1] != '-');
        const bool whole = plusOk && r.ec == std::errc() && r.ptr == full.data() + full.size() && std::isfinite(expected);
        double got = -12345;
        ASSERT_EQ(kz::pointColumnNumber(text, got), whole) << text;
        if (whole) {
            // Comparing bytes is stricter than ==, which holds 0.0 and -0.0 to be equal; a text
            // such as "-0" must keep its sign.
            ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text;
        } else {
            ASSERT_EQ(got, -12345) << text; // left as it was
        }
    }
}

TEST_F(PointFileTest, EveryLayoutIsDetectedAndRead) {
    // The size of the values decides between Norte and Este: 7412345 is taken for a northing and
    // 312456 for an easting, whichever comes first. The expected e and n are therefore the same in
    // the UTM rows while the letters swap. Layouts without P number their points from 1.
    struct {
        const char* content;
        const char* format;
        const char* explanation;
        int32_t number;
        double e, n, z;
        const char* description;
    } cases[] = {
        {"1;7412345,678;312456,789;812,345;Poste, luz\n2;7412350,125;312460,5;812,9;Meio fio\n", "PNEZD",
         "coordenadas UTM: 1a coluna = Norte, com numero/nome do ponto", 1, 312456.789, 7412345.678, 812.345,
         "Poste, luz"},
        {"1 7412345.678 312456.789 812.345\n2 7412350.125 312460.5 812.9\n", "PNEZ",
         "coordenadas UTM: 1a coluna = Norte, com numero/nome do ponto", 1, 312456.789, 7412345.678, 812.345, ""},
        {"1,312456.789,7412345.678,812.345,Poste\n2,312460.5,7412350.125,812.9,Meio fio\n", "PENZD",
         "coordenadas UTM: 1a coluna = Este, com numero/nome do ponto", 1, 312456.789, 7412345.678, 812.345, "Poste"},
        {"7\t312456.789\t7412345.678\t812.345\n8\t312460.5\t7412350.125\t812.9\n", "PENZ",
         "coordenadas UTM: 1a coluna = Este, com numero/nome do ponto", 7, 312456.789, 7412345.678, 812.345, ""},
        {"7412345.678 312456.789 812.345 Poste\n7412350.125 312460.5 812.9 Meio fio\n", "NEZD",
         "coordenadas UTM: 1a coluna = Norte, sem numero do ponto", 1, 312456.789, 7412345.678, 812.345, "Poste"},
        {"7412345.678;312456.789;812.345\n7412350.125;312460.5;812.9\n", "NEZ",
         "coordenadas UTM: 1a coluna = Norte, sem numero do ponto", 1, 312456.789, 7412345.678, 812.345, ""},
        {"312456.789 7412345.678 812.345 Poste\n312460.5 7412350.125 812.9 Meio fio\n", "ENZD",
         "coordenadas UTM: 1a coluna = Este, sem numero do ponto", 1, 312456.789, 7412345.678, 812.345, "Poste"},
        {"312456.789 7412345.678 812.345\n312460.5 7412350.125 812.9\n", "ENZ",
         "coordenadas UTM: 1a coluna = Este, sem numero do ponto", 1, 312456.789, 7412345.678, 812.345, ""},
        // local coordinates are taken as N E
        {"1 1000.000 5000.000 100.0 PV1\n2 1010.5 5020.25 101.5 PV2\n", "PNEZD",
         "coordenadas locais: usando N E (convencao topografica: Norte antes de Este), com numero/nome do ponto", 1,
         5000.0, 1000.0, 100.0, "PV1"},
        // four numeric columns, C1 not integer-like: the tie goes to the unnumbered layout
        {"10.5 20.5 30.5 40.5\n11.5 21.5 31.5 41.5\n", "NEZD",
         "coordenadas locais: usando N E (convencao topografica: Norte antes de Este), sem numero do ponto", 1, 20.5,
         10.5, 30.5, "40.5"},
    };
    for (const auto& c : cases) {
        const std::string path = write(c.content);
        std::string why = "antes";
        EXPECT_EQ(kz::detectPointFormat(path, &why), c.format) << c.content;
        EXPECT_EQ(why, c.explanation) << c.content;
        // The explanation is optional, and leaving it out must not change the detected layout.
        EXPECT_EQ(kz::detectPointFormat(path), c.format);

        // "AUTO" and an empty format both stand for the detected layout, so they must give the
        // same points as naming that layout outright.
        for (const char* format : {"AUTO", "", c.format}) {
            std::vector<kz::CogoPoint> pts;
            std::string msg = "antes";
            // The return value is the number of points added by this call; here the vector starts
            // empty, so both points are new.
            ASSERT_EQ(kz::readPointFile(path, format, pts, msg), 2) << c.content;
            EXPECT_EQ(msg, "antes");
            EXPECT_EQ(pts[0].number, c.number);
            EXPECT_EQ(pts[1].number, c.number + 1);
            EXPECT_DOUBLE_EQ(pts[0].easting, c.e);
            EXPECT_DOUBLE_EQ(pts[0].northing, c.n);
            EXPECT_DOUBLE_EQ(pts[0].elevation, c.z);
            EXPECT_EQ(pts[0].description, c.description);
            // The reader leaves the id at zero; only the number comes from the file or the
            // automatic count.
            EXPECT_EQ(pts[0].id, 0);
        }
    }
}

TEST_F(PointFileTest, DetectionWithoutCandidates) {
    // The last text has a zero byte in the middle, so its length is given explicitly; without it
    // the string would end after two bytes.
    for (const std::string& content :
         {std::string(), std::string("PONTO;NORTE\nsó texto\n"), std::string("\x01\x02\0\x03", 4)}) {
        std::string why = "antes";
        // PNEZD is the fallback when no line fits a layout. The untouched explanation is what
        // tells a caller that nothing was detected.
        EXPECT_EQ(kz::detectPointFormat(write(content), &why), "PNEZD");
        EXPECT_EQ(why, "antes");
    }
    std::string why = "antes";
    EXPECT_EQ(kz::detectPointFormat(utf8(dir_ / "nao_existe.txt"), &why), "PNEZD");
    EXPECT_EQ(why, "antes");
}

TEST_F(PointFileTest, ReadingFollowsTheFormatLetters) {
    // Letters are matched to columns from left to right, in either case. With "PNEZD", "12 100.0
    // 200.0 5.0" gives number 12, northing 100, easting 200 and elevation 5. The table lists the
    // easting first, so the expected pair reads 200, 100.
    struct {
        const char* content;
        const char* format;
        // Zero marks a line that must be refused as a whole rather than read in part. The rows
        // close in on the horizontal limit: 12999999 passes as a northing and -12999999 as an
        // easting, while 13000001 is refused.
        int32_t count;
        // A number of 0 or a text in the P column takes the next automatic number, which is 1 in
        // an empty list. Negative numbers are kept, and 12.9 becomes 12.
        int32_t number;
        double e, n, z;
        // Columns that fall under D are joined with one blank and empty ones at the end disappear:
        // "Muro;de;pedra;;" gives "Muro de pedra". The same joining restores "Poste, luz" after a
        // split at blanks has cut it in two.
        const char* description;
    } cases[] = {
        {"12 100.0 200.0\n", "PNEZD", 0, 0, 0, 0, 0, ""},                // Z missing
        {"12 100.0 200.0 5.0\n", "PNEZD", 1, 12, 200, 100, 5, ""},       // D may be missing
        {"100 200 5 obs\n", "NEZ", 1, 1, 200, 100, 5, ""},               // extra columns ignored
        {"A-12 100 200 5\n", "PNEZ", 1, 1, 200, 100, 5, "A-12"},         // a name, numbered automatically
        {"A-12 100 200 5 Poste\n", "PNEZD", 1, 1, 200, 100, 5, "Poste"}, // D replaces the name
        {"0 100 200 5\n", "pnez", 1, 1, 200, 100, 5, ""},                // 0 takes the next number
        {"12.9 100 200 5\n", "PNEZ", 1, 12, 200, 100, 5, ""},            // truncated
        {"-4 100 200 5\n", "PNEZ", 1, -4, 200, 100, 5, ""},
        {"1e3 100 200 5\n", "PNEZ", 1, 1000, 200, 100, 5, ""},
        {"3 x 100 200 5\n", "PXNEZ", 1, 3, 200, 100, 5, ""}, // other letters skip columns
        {"3 100 200 5 a b\n", "PNEZDD", 1, 3, 200, 100, 5, "a b"},
        {"3 Poste 100\n", "PDN", 0, 0, 0, 0, 0, ""},    // D belongs at the end
        {"3 100 200 nan\n", "PNEZ", 0, 0, 0, 0, 0, ""}, // no NaN coordinates
        {"3 100 inf 5\n", "PNEZ", 0, 0, 0, 0, 0, ""},
        {"3 1e308 200 5\n", "PNEZ", 0, 0, 0, 0, 0, ""}, // beyond the Earth's size
        {"3 100 200 -1e10\n", "PNEZ", 0, 0, 0, 0, 0, ""},
        {"3 100 200 1e9\n", "PNEZ", 0, 0, 0, 0, 0, ""}, // heights IMPGNSS refuses
        {"3 100 200 -9.9e9\n", "PNEZ", 0, 0, 0, 0, 0, ""},
        {"3 13000001 200 5\n", "PNEZ", 0, 0, 0, 0, 0, ""},
        {"3 12999999 -12999999 5\n", "PNEZ", 1, 3, -12999999.0, 12999999.0, 5, ""}, // just within
        {"3 100,5 200,25 5,5 Poste, luz\n", "PNEZD", 1, 3, 200.25, 100.5, 5.5, "Poste, luz"},
        {"3;100,5;200,25;5,5;Poste, luz\n", "PNEZD", 1, 3, 200.25, 100.5, 5.5, "Poste, luz"},
        {"A,1;100;200;5\n", "PNEZ", 1, 1, 200, 100, 5, "A,1"}, // a name keeps its comma
        // A ";" in one description among blank-separated lines: the separator most lines choose
        // (an empty first line chooses none).
        {"\n3 100 200 5 a;b\n4 101 201 6 c\n5 102 202 7 d\n", "PNEZD", 3, 3, 200, 100, 5, "a;b"},
        {"3;100;200;5;Muro;de;pedra;;\n", "PNEZD", 1, 3, 200, 100, 5, "Muro de pedra"},
        {"\xEF\xBB\xBF"
         "3;100;200;5;Poste\r\n",
         "PNEZD", 1, 3, 200, 100, 5, "Poste"},                             // UTF-8 mark, CR LF
        {"3;100;200;5;\xC1rvore\n", "PNEZD", 1, 3, 200, 100, 5, "Árvore"}, // Latin-1
        {"3;100;200;5;Árvore\n", "PNEZD", 1, 3, 200, 100, 5, "Árvore"},
        {"1\n2\n", "PNEZD", 0, 0, 0, 0, 0, ""}, // single columns are no lines
    };
    for (const auto& c : cases) {
        // A new vector for each row, because automatic numbers continue after the points already
        // in it.
        std::vector<kz::CogoPoint> pts;
        std::string msg;
        ASSERT_EQ(kz::readPointFile(write(c.content), c.format, pts, msg), c.count) << c.content;
        ASSERT_EQ(pts.size(), size_t(c.count));
        if (c.count == 0) {
            // When no point is read, the message says so instead of counting ignored lines. The
            // expected text has the format in capitals; the cast keeps toupper defined for
            // characters with a negative value.
            std::string format = c.format;
            for (char& ch : format) ch = char(std::toupper(static_cast<unsigned char>(ch)));
            EXPECT_EQ(msg, "nenhum ponto valido (formato " + format + ")") << c.content;
            continue;
        }
        EXPECT_EQ(pts[0].number, c.number) << c.content;
        EXPECT_DOUBLE_EQ(pts[0].easting, c.e) << c.content;
        EXPECT_DOUBLE_EQ(pts[0].northing, c.n) << c.content;
        EXPECT_DOUBLE_EQ(pts[0].elevation, c.z) << c.content;
        EXPECT_EQ(pts[0].description, c.description) << c.content;
    }
}

TEST_F(PointFileTest, PointNumbersBeyond32BitsAreBadLines) {
    const std::string path = write("2147483647;100;200;5;ultimo\n"
                                   "2147483648;100;200;5;grande\n"
                                   "-2147483649;100;200;5;pequeno\n"
                                   "99999999999999999999;100;200;5;enorme\n"
                                   "-2147483648;100;200;5;menor\n"
                                   "0;100;200;5;depois do maior\n");
    std::vector<kz::CogoPoint> pts;
    std::string msg;
    ASSERT_EQ(kz::readPointFile(path, "PNEZD", pts, msg), 3);
    EXPECT_EQ(pts[0].number, 2147483647);
    EXPECT_EQ(pts[1].number, -2147483648);
    EXPECT_EQ(pts[2].number, 1); // past the largest number, the lowest free one
    EXPECT_EQ(msg,
              "AVISO: 3 linha(s) ignorada(s) por nao combinarem com o formato PNEZD "
              "(primeira: linha 2: 2147483648;100;200;5;grande). Confira o formato.");
}

TEST_F(PointFileTest, FirstLineRefusedForItsNumberIsReportedNotTakenForAHeader) {
    // The first line fits the format, so it is data; only its point number is refused. A line
    // without a number after a drawing that holds the largest one takes the lowest free number.
    struct Case {
        std::string first;
        int32_t existing; // number of a point already in the drawing, 0 for none
        bool refused;
    } cases[] = {
        {"2147483648;100;200;5;grande", 0, true},
        {"-2147483649;100;200;5;pequeno", 0, true},
        {"99999999999999999999;100;200;5;enorme", 0, true},
        {"0;100;200;5;depois do maior", 2147483647, false},
    };
    for (const Case& c : cases) {
        std::vector<kz::CogoPoint> pts;
        if (c.existing) pts.push_back(kz::CogoPoint{}), pts.back().number = c.existing;
        std::string msg;
        const std::string path = write(c.first + "\n7;1;2;3;ok\n");
        // The count covers only the points added. In the last case the vector starts with one
        // point and ends with three, so pts[1] is the first one read.
        EXPECT_EQ(kz::readPointFile(path, "PNEZD", pts, msg), c.refused ? 1 : 2) << c.first;
        if (c.refused) {
            EXPECT_EQ(msg,
                      "AVISO: 1 linha(s) ignorada(s) por nao combinarem com o formato PNEZD (primeira: linha 1: " +
                          c.first + "). Confira o formato.");
        } else {
            EXPECT_EQ(pts[1].number, 1) << c.first;
        }
    }
}

TEST_F(PointFileTest, AutomaticNumbersContinueAfterExistingPoints) {
    // The largest existing number counts, not the last one: after 50 and 7 the next automatic
    // number is 51.
    std::vector<kz::CogoPoint> pts(2);
    pts[0].number = 50;
    pts[1].number = 7;
    std::string msg;
    ASSERT_EQ(kz::readPointFile(write("100 200 5\n100 201 5\n"), "NEZ", pts, msg), 2);
    EXPECT_EQ(pts[2].number, 51);
    EXPECT_EQ(pts[3].number, 52);
    ASSERT_EQ(kz::readPointFile(write("90 100 200 5\n0 100 200 5\n3 1 1 1\nx 1 1 1\n"), "PNEZ", pts, msg), 4);
    // The 90 from the file raises the count, so the 0 on the next line becomes 91. The 3 is kept
    // as written and does not lower the count, so the point named x becomes 92.
    EXPECT_EQ(pts[4].number, 90);
    EXPECT_EQ(pts[5].number, 91);
    EXPECT_EQ(pts[6].number, 3); // numbers may repeat those already there
    EXPECT_EQ(pts[7].number, 92);
    EXPECT_EQ(pts[7].description, "x");
}

TEST_F(PointFileTest, RejectedLinesAreReportedWithTheFirstLineNumber) {
    const std::string longDesc(80, 'x');
    std::string content;
    for (int line = 1; line <= 10; ++line) {
        if (line == 5) content += "5;100;cem;5;" + longDesc + "\n";
        else if (line == 9) content += "9;100\n";
        else content += std::to_string(line) + ";100;200;5;ok\n";
    }
    std::vector<kz::CogoPoint> pts;
    std::string msg;
    ASSERT_EQ(kz::readPointFile(write(content), "PNEZD", pts, msg), 8);
    // The quoted line is cut at 60 characters: the 12 of "5;100;cem;5;" and 48 of the 80 letters.
    const std::string sample = ("5;100;cem;5;" + longDesc).substr(0, 60);
    EXPECT_EQ(msg,
              "AVISO: 2 linha(s) ignorada(s) por nao combinarem com o formato PNEZD (primeira: linha 5: " + sample +
                  "). Confira o formato.");
    EXPECT_EQ(pts.back().number, 10); // reading went on to the end
}

TEST_F(PointFileTest, SampleOfABadLineIsCutAtCharactersAndValidUtf8) {
    std::string bad = "2;cem;";
    for (int i = 0; i < 70; ++i) bad += "\xE7"; // Latin-1 ç
    std::vector<kz::CogoPoint> pts;
    std::string msg;
    ASSERT_EQ(kz::readPointFile(write("1;1;1;1\n" + bad + "\n"), "PNEZ", pts, msg), 1);
    std::string cedillas;
    // The cut counts characters, not bytes: the six of "2;cem;" leave room for 54 cedillas. In
    // UTF-8 each takes two bytes, so a cut at 60 bytes would keep only half of them.
    for (int i = 0; i < 54; ++i) cedillas += "ç";
    EXPECT_EQ(msg,
              "AVISO: 1 linha(s) ignorada(s) por nao combinarem com o formato PNEZ (primeira: linha 2: 2;cem;" +
                  cedillas + "). Confira o formato.");
}

TEST_F(PointFileTest, HeaderAloneIsIgnoredSilently) {
    std::vector<kz::CogoPoint> pts;
    std::string msg = "antes";
    const std::string path =
        write("PONTO,NORTE,ESTE,COTA,DESC\n1,7412345.6,312456.7,812.3,Marco\n2,7412350.1,312460.5,812.9,Poste\n");
    EXPECT_EQ(kz::detectPointFormat(path), "PNEZD");
    ASSERT_EQ(kz::readPointFile(path, "AUTO", pts, msg), 2);
    EXPECT_EQ(msg, "antes");
    // A single bad first line that is no header passes silently too; one more bad line warns.
    ASSERT_EQ(kz::readPointFile(write("x;y\n1;1;1;1\n2;1\n"), "PNEZ", pts, msg), 1);
    EXPECT_EQ(msg,
              "AVISO: 2 linha(s) ignorada(s) por nao combinarem com o formato PNEZ (primeira: linha 3: 2;1). "
              "Confira o formato.");
}

TEST_F(PointFileTest, UnreadableFilesAreClearErrors) {
    // The binary contents carry zero bytes, so their strings are built with an explicit length.
    // One zero byte among otherwise readable numbers, as in the last row, is enough to refuse the
    // file.
    struct {
        std::string content;
        std::string message; // after the path
    } cases[] = {
        {"", "arquivo vazio: "},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "arquivo binario, nao e um arquivo de pontos em texto: "},
        {std::string("1 2 3\0 4\n", 9), "arquivo binario, nao e um arquivo de pontos em texto: "},
    };
    for (const auto& c : cases) {
        const std::string path = write(c.content);
        // The vector starts with one point to show that a refused file neither clears the list nor
        // adds to it.
        std::vector<kz::CogoPoint> pts(1);
        std::string msg;
        EXPECT_EQ(kz::readPointFile(path, "AUTO", pts, msg), 0);
        EXPECT_EQ(msg, c.message + path);
        EXPECT_EQ(pts.size(), 1u);
    }
    const std::string missing = utf8(dir_ / "nao_existe.txt");
    std::vector<kz::CogoPoint> pts;
    std::string msg;
    EXPECT_EQ(kz::readPointFile(missing, "PNEZD", pts, msg), 0);
    EXPECT_EQ(msg, "nao foi possivel abrir " + missing);
    // Detection falls back to PNEZD here, which is why the message names a format that the caller
    // never gave.
    EXPECT_EQ(kz::readPointFile(write("so texto aqui\n"), "AUTO", pts, msg), 0);
    EXPECT_EQ(msg, "nenhum ponto valido (formato PNEZD)");
    EXPECT_TRUE(pts.empty());
}

TEST_F(PointFileTest, OverlongLineIsRejectedAndTheRestLoads) {
    std::string content = "1;100;200;5;a\n2;100;200;5;";
    // Three megabytes in a single description. The line fits the format and is refused for its
    // length alone; reading must pick up again at the next line end, and the quoted sample stays
    // at 60 characters.
    content.append(3u << 20, 'z');
    content += "\n3;100;200;5;c\n";
    std::vector<kz::CogoPoint> pts;
    std::string msg;
    ASSERT_EQ(kz::readPointFile(write(content), "PNEZD", pts, msg), 2);
    EXPECT_EQ(pts[1].number, 3);
    EXPECT_EQ(msg,
              "AVISO: 1 linha(s) ignorada(s) por nao combinarem com o formato PNEZD (primeira: linha 2: 2;100;200;5;" +
                  std::string(48, 'z') + "). Confira o formato.");
}

TEST_F(PointFileTest, LongFilesAcrossReadBlocks) {
    std::string content;
    // This makes a file of nearly 3 MB in which the numbers run without gaps.
    for (int i = 1; i <= 60000; ++i)
        content += std::to_string(i) + ";7412345." + std::to_string(i % 1000) + ";312456.5;812.25;descricao " +
            std::to_string(i) + "\n";
    content.pop_back(); // last line without its line end
    std::vector<kz::CogoPoint> pts;
    std::string msg = "antes";
    ASSERT_EQ(kz::readPointFile(write(content), "AUTO", pts, msg), 60000);
    EXPECT_EQ(msg, "antes");
    // Checking each number in turn would show a line lost, doubled or split where one read block
    // ends and the next begins.
    for (int i = 0; i < 60000; ++i) ASSERT_EQ(pts[size_t(i)].number, i + 1);
    EXPECT_EQ(pts.back().description, "descricao 60000");
}

// Blocks of a file read side by side give what the file read line by line gives: the same points
// with the same numbers, and the same lines named first, on any number of threads. A line of a
// megabyte at the end of a copy sends that copy through the line-by-line read, the reference.
TEST_F(PointFileTest, BlocksReadSideBySideAsLineByLine) {
    std::mt19937 rng(7);
    std::string content = "PONTO;NORTE;ESTE;COTA;DESC\r\n"; // a heading: not named
    char buf[160];
    // About 11 MB: two read blocks, each cut into pieces at line ends.
    for (int i = 1; i <= 260000; ++i) {
        // Rare lines that do not fit, so that those named lie all over the file; the other kinds
        // are common.
        const unsigned bad = rng() % 100000, kind = rng() % 1000;
        // Each variable is initialised before the next one, so the draws happen in written order
        // and the seed gives the same file on each run.
        const double n = 7412000 + (rng() % 1000000) / 1000.0, e = 312000 + (rng() % 1000000) / 1000.0;
        const double z = 800 + (rng() % 100000) / 1000.0;
        // Values of bad below 4 make a line that is refused, about 4 in 100000, so some ten of the
        // 260000 lines. That stays well under the cap of 50 named lines set below.
        if (bad < 2) std::snprintf(buf, sizeof buf, "%d;74x%.3f;%.3f;%.3f;ruim\n", i, n, e, z); // damaged
        else if (bad < 3) std::snprintf(buf, sizeof buf, "99999999999;%.3f;%.3f;%.3f;longo\n", n, e, z);
        else if (bad < 4) std::snprintf(buf, sizeof buf, "%d;%.3f;%.3f\n", i, n, e); // no elevation
        else if (kind < 3) std::snprintf(buf, sizeof buf, "\n");
        else if (kind < 7) std::snprintf(buf, sizeof buf, ";%.3f;%.3f;%.3f;sem numero\n", n, e, z);
        else if (kind < 9) std::snprintf(buf, sizeof buf, "A-%d;%.3f;%.3f;%.3f\n", i, n, e, z); // a name
        else if (kind < 11) std::snprintf(buf, sizeof buf, "%d;%.3f;%.3f;%.3f;CRLF\r\n", i, n, e, z);
        else if (kind < 13) std::snprintf(buf, sizeof buf, "%d;%.3f;%.3f;%.3f;\xE1rvore\n", i, n, e, z); // Latin-1
        else if (kind < 15) std::snprintf(buf, sizeof buf, "%d;%.3f;%.3f;%.3f;\"Cerca; divisa\"\n", i, n, e, z);
        else if (kind < 16) std::snprintf(buf, sizeof buf, "0;%.3f;%.3f;%.3f;zero\n", n, e, z);
        else if (kind < 18) std::snprintf(buf, sizeof buf, "%d;%.3f;%.3f;%.3f;alto\n", 400000 + 2 * i, n, e, z);
        else std::snprintf(buf, sizeof buf, "%d;%.3f;%.3f;%.3f;TN\n", i, n, e, z);
        content += buf;
    }
    content.pop_back(); // the last line without its line end
    const std::string sideBySide = write(content, u8"blocos.txt");
    // The added line holds about 1.5 million nines and no separator. It is refused, so this copy
    // has the same points as the other one and one more skipped line.
    const std::string lineByLine = write(content + "\n" + std::string(size_t(3) << 19, '9'), u8"linhas.txt");

    // Gathers what one read reports, so that two runs can be compared piece by piece.
    struct Read {
        std::vector<kz::CogoPoint> points;
        std::vector<std::string> named;
        int64_t skipped = 0;
        std::string message;
        int32_t count = 0;
    };
    // Points in the drawing already: automatic numbers follow theirs.
    std::vector<kz::CogoPoint> drawing(3);
    // Automatic numbers start above 400000, and the "alto" lines raise the count as they come: the
    // one for i = 1000 would carry 402000. The number given to a line in one block therefore
    // depends on the lines before it in other blocks.
    drawing[1].number = 400000;
    const auto read = [&](const std::string& path, unsigned threads) {
        // The object lives until the lambda returns, so the thread count it sets holds for this
        // one read.
        const kztest::WorkThreads scope(threads);
        Read r;
        kz::PointFileOptions options;
        // The points vector starts empty, so the existing points to number after are passed
        // separately. This keeps the results free of points that were not read from the file.
        options.numberAfter = &drawing;
        options.skippedLines = &r.named;
        options.skippedCount = &r.skipped;
        options.maxSkippedLines = 50; // all of them
        r.count = kz::readPointFile(path, "PNEZD", r.points, r.message, options);
        return r;
    };
    const Read reference = read(lineByLine, 8);
    ASSERT_GT(reference.count, 200000);
    // Named lines from the first read block to the second, and the long last line.
    std::vector<std::string> named = reference.named;
    ASSERT_GE(named.size(), 5u);
    // The heading, 260000 generated lines and the long one make 260002 lines.
    EXPECT_EQ(named.back().rfind("linha 260002: 999", 0), 0u);
    // The file read side by side has no such last line, so its entry goes before the two lists are
    // compared.
    named.pop_back();
    // The number starts after the six characters of "linha ", and stoi stops at the first
    // character that is not a digit. The two bounds make sure that refused lines lie both near the
    // start and near the end; otherwise the comparison would say little about the order across
    // blocks.
    EXPECT_LT(std::stoi(named.front().substr(6)), 40000);
    EXPECT_GT(std::stoi(named.back().substr(6)), 210000);
    for (unsigned threads : {1u, 3u, 8u}) {
        const Read r = read(sideBySide, threads);
        ASSERT_EQ(r.count, reference.count) << threads;
        ASSERT_EQ(r.points.size(), reference.points.size());
        for (size_t i = 0; i < r.points.size(); ++i) {
            const kz::CogoPoint &a = r.points[i], &b = reference.points[i];
            ASSERT_TRUE(a.number == b.number && a.easting == b.easting && a.northing == b.northing &&
                        a.elevation == b.elevation && a.description == b.description && a.id == b.id)
                << threads << " threads, point " << i;
        }
        EXPECT_EQ(r.named, named) << threads;
        EXPECT_EQ(r.skipped + 1, reference.skipped) << threads; // the reference's long last line
        // The reference's message counts the extra long line, so the message is compared with that
        // of a read on one thread.
        EXPECT_EQ(r.message, read(sideBySide, 1).message) << threads;
    }
}

// A file of many megabytes is told by a sample of its lines: a heading and UTM east-first
// columns with descriptions, the last line without its line end.
TEST_F(PointFileTest, LargeFilesDetectedFromASample) {
    std::string content = "Ponto,Este,Norte,Cota,Descricao\r\n";
    for (int i = 1; i <= 150000; ++i)
        content += std::to_string(i) + "," + std::to_string(312000 + i % 997) + ".25," +
            std::to_string(7412000 + i / 997) + ".5,812.125,marco " + std::to_string(i) + "\r\n";
    // Takes off the final "\r\n", two characters, so that the last line ends with the file.
    content.resize(content.size() - 2);
    ASSERT_GT(content.size(), size_t(5) << 20);
    const std::string path = write(content);
    std::string why;
    EXPECT_EQ(kz::detectPointFormat(path, &why), "PENZD");
    EXPECT_EQ(why, "coordenadas UTM: 1a coluna = Este, com numero/nome do ponto");
    std::vector<kz::CogoPoint> pts;
    std::string msg;
    ASSERT_EQ(kz::readPointFile(path, "AUTO", pts, msg), 150000);
    EXPECT_EQ(pts.back().number, 150000);
    // 150000 % 997 is 450, so the last easting is 312450.25.
    EXPECT_DOUBLE_EQ(pts.back().easting, 312000 + 150000 % 997 + 0.25);
    EXPECT_EQ(pts.back().description, "marco 150000");
}

TEST_F(PointFileTest, UnicodeFileNames) {
    const std::string path = write("1 100 200 5 ok\n", u8"pontos ção.txt");
    std::vector<kz::CogoPoint> pts;
    std::string msg;
    EXPECT_EQ(kz::readPointFile(path, "PNEZD", pts, msg), 1) << msg;
    pts[0].description = "ação";
    const std::string out = utf8(dir_ / u8"saída ção.txt");
    std::string error;
    ASSERT_TRUE(kz::writePointFile(out, pts, error)) << error;
    // The file is looked up through a path made from the u8 literal, not through the string given
    // to the writer, so a name stored in the wrong encoding would be noticed.
    EXPECT_TRUE(fs::exists(dir_ / u8"saída ção.txt"));
}

TEST_F(PointFileTest, WrittenLayoutAndReadBack) {
    std::vector<kz::CogoPoint> pts(3);
    // The fields run number, easting, northing, elevation, description, id, while the file has the
    // northing before the easting. Four decimals are written, so 312456.78949 becomes 312456.7895.
    pts[0] = {1, 312456.78949, 7412345.6785, 812.34565, "Poste, luz", 11};
    // A tiny negative easting is written as "-0.0000", with its sign, and 1e6 is written out in
    // full rather than with an exponent.
    pts[1] = {-2, -0.00001, 0, 1e6, "Cerca;divisa", 12};
    // Line breaks in a description become blanks, because one point must stay on one line. The
    // blank left by the final "\r" is in the file but is trimmed when it is read back.
    pts[2] = {3, 1.5, 2.5, 3.5, "duas\nlinhas\r", 13};
    const std::string path = utf8(dir_ / "saida.txt");
    std::string error;
    ASSERT_TRUE(kz::writePointFile(path, pts, error)) << error;
#ifdef _WIN32
    const char* eol = "\r\n";
#else
    const char* eol = "\n";
#endif
    EXPECT_EQ(slurp(path),
              std::string("1;7412345.6785;312456.7895;812.3456;Poste, luz") + eol +
                  "-2;0.0000;-0.0000;1000000.0000;Cerca;divisa" + eol + "3;2.5000;1.5000;3.5000;duas linhas " + eol);

    std::vector<kz::CogoPoint> back;
    std::string msg = "antes";
    ASSERT_EQ(kz::readPointFile(path, "PNEZD", back, msg), 3);
    EXPECT_EQ(msg, "antes");
    EXPECT_EQ(back[0].number, 1);
    EXPECT_DOUBLE_EQ(back[0].northing, 7412345.6785);
    EXPECT_DOUBLE_EQ(back[0].easting, 312456.7895);
    EXPECT_EQ(back[0].description, "Poste, luz");
    EXPECT_EQ(back[1].number, -2);
    EXPECT_EQ(back[1].description, "Cerca divisa"); // ";" splits the column, D joins with a space
    EXPECT_EQ(back[2].description, "duas linhas");

    // An empty list is a valid export and leaves an empty file, although readPointFile reports an
    // empty file as an error.
    EXPECT_TRUE(kz::writePointFile(utf8(dir_ / "vazio.txt"), {}, error)) << error;
    EXPECT_EQ(slurp(utf8(dir_ / "vazio.txt")), "");
    // The writer does not create missing folders; it fails and gives the reason after the path.
    const std::string nowhere = utf8(dir_ / "pasta_que_nao_existe" / "x.txt");
    EXPECT_FALSE(kz::writePointFile(nowhere, pts, error));
    EXPECT_EQ(error, "nao foi possivel gravar " + nowhere + " (pasta inexistente)");
}

// EXPPONTOS of one path from two machines at once (two threads here): every round leaves one
// export's whole file, never lines of both, each told it worked, and no temporary.
TEST_F(PointFileTest, TwoExportsOfOnePathLeaveOneOfThemWhole) {
    std::vector<kz::CogoPoint> a(80000), b(80000);
    for (int32_t i = 0; i < 80000; ++i) {
        a[size_t(i)] = {i + 1, 7400000.0 + i, 300000.0 + i, 800, "marco a", 0};
        // The two exports differ in coordinates and description on each line but have the same
        // widths, so both files have the same size. Only comparing the contents can tell which one
        // was left, or that they were mixed.
        b[size_t(i)] = {i + 1, 7500000.0 + i, 310000.0 + i, 900, "marco b", 0};
    }
    const std::string path = utf8(dir_ / "pontos.txt"), onlyA = utf8(dir_ / "a.txt"), onlyB = utf8(dir_ / "b.txt");
    std::string error;
    ASSERT_TRUE(kz::writePointFile(onlyA, a, error)) << error;
    ASSERT_TRUE(kz::writePointFile(onlyB, b, error)) << error;
    const std::string wholeA = slurp(onlyA), wholeB = slurp(onlyB);
    ASSERT_GT(wholeA.size(), size_t(3) << 20); // several blocks of the writer each
    for (int round = 0; round < 20; ++round) {
        // Each thread has its own flag and error text and only reads its points, so joining both
        // threads is all the synchronisation needed before the checks.
        bool okA = false, okB = false;
        std::string errorA, errorB;
        std::thread first([&] { okA = kz::writePointFile(path, a, errorA); });
        std::thread second([&] { okB = kz::writePointFile(path, b, errorB); });
        first.join();
        second.join();
#ifdef _WIN32
        ASSERT_TRUE(okA || okB) << errorA << " / " << errorB; // a rename refused that instant is said
#else
        ASSERT_TRUE(okA && okB) << errorA << " / " << errorB;
#endif
        const std::string left = slurp(path);
        ASSERT_TRUE(left == wholeA || left == wholeB) << "round " << round << ": a mixed file of " << left.size();
    }
    // Looks through the whole folder after the last round, since a leftover temporary would not
    // show in the content of the exported file.
    for (const auto& entry : fs::directory_iterator(dir_)) EXPECT_NE(entry.path().extension(), ".tmp");
}

// A disk that fills up halfway through an export leaves the file that was there, and says so.
TEST_F(PointFileTest, AFullDiskLeavesTheOldExportAndSaysSo) {
    const std::string path = write("1;2;3;4;antigo\n", u8"saida.txt");
    // The export would take some 41 bytes a point, about 41 KB in all, so the limit of 5000 bytes
    // set below is reached partway through the writing.
    std::vector<kz::CogoPoint> pts(1000, kz::CogoPoint{1, 7400000, 300000, 800, "novo", 0});
    kz::resetProcessState();
    kz::processState().saveFaultAfterBytes = 5000;
    std::string error;
    EXPECT_FALSE(kz::writePointFile(path, pts, error));
    // The fault setting is shared by the whole process. It is cleared right after the call, before
    // the checks, so that later tests in the same run can write their files.
    kz::resetProcessState();
    EXPECT_EQ(error, "nao foi possivel gravar " + path + " (disco cheio)");
    EXPECT_EQ(slurp(path), "1;2;3;4;antigo\n");
}

// Files written by other programs.
TEST(PointFileFixtures, ElevationGridsExportedAsXyz) {
    struct {
        const char* file;
        size_t count;
        // The elevation of the fourth point, which is 814.12 in one file and 814.125 in the other
        // two.
        double z3;
    } cases[] = {
        {"dem_gdal.xyz", 12, 814.125},
        {"dem_gdal_header.csv", 12, 814.12},
        {"dem_gdal_comma.xyz", 8, 814.125},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(kz::detectPointFormat(fixture(c.file), &why), "ENZ") << c.file;
        EXPECT_EQ(why, "coordenadas UTM: 1a coluna = Este, sem numero do ponto");
        std::vector<kz::CogoPoint> pts;
        std::string msg = "antes";
        ASSERT_EQ(kz::readPointFile(fixture(c.file), "AUTO", pts, msg), int32_t(c.count)) << c.file;
        EXPECT_EQ(msg, "antes") << c.file; // the header line alone is no warning
        EXPECT_EQ(pts[0].number, 1);
        EXPECT_DOUBLE_EQ(pts[0].easting, 312002.5);
        EXPECT_DOUBLE_EQ(pts[0].northing, 7412012.5);
        EXPECT_DOUBLE_EQ(pts[0].elevation, 812.25);
        EXPECT_DOUBLE_EQ(pts[3].elevation, c.z3);
        // Elevations have a wide range, so -9999 is an ordinary value to the reader. The shortest
        // of the three files has eight points, so this index exists in each.
        EXPECT_DOUBLE_EQ(pts[6].elevation, -9999.0); // the no-data cell comes in as written
        EXPECT_EQ(pts.back().number, int32_t(c.count));
        EXPECT_EQ(pts.back().description, "");
    }
}

TEST(PointFileFixtures, SemicolonCsvWithHeaderAndQuotes) {
    std::string why;
    EXPECT_EQ(kz::detectPointFormat(fixture("pontos_ogr.csv"), &why), "PNEZD");
    EXPECT_EQ(why, "coordenadas UTM: 1a coluna = Norte, com numero/nome do ponto");
    std::vector<kz::CogoPoint> pts;
    std::string msg = "antes";
    ASSERT_EQ(kz::readPointFile(fixture("pontos_ogr.csv"), "AUTO", pts, msg), 5);
    EXPECT_EQ(msg, "antes");
    // "Cerca; divisa" keeps its semicolon here. In WrittenLayoutAndReadBack the same separator,
    // written without quotes, splits the column and the text comes back with a blank instead.
    const char* descriptions[] = {"Poste, luz", "Marco SAT-01", "Árvore ipê", "Muro \"novo\"", "Cerca; divisa"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(pts[i].number, int32_t(i + 1));
        EXPECT_EQ(pts[i].description, descriptions[i]);
    }
    EXPECT_DOUBLE_EQ(pts[0].northing, 7412345.678);
    EXPECT_DOUBLE_EQ(pts[0].easting, 312456.789);
    EXPECT_DOUBLE_EQ(pts[4].elevation, 814.0);
}

TEST(PointFileFixtures, Latin1DescriptionsBecomeUtf8) {
    std::vector<kz::CogoPoint> pts;
    std::string msg;
    EXPECT_EQ(kz::detectPointFormat(fixture("pontos_latin1.txt")), "PNEZD");
    ASSERT_EQ(kz::readPointFile(fixture("pontos_latin1.txt"), "AUTO", pts, msg), 3);
    EXPECT_EQ(pts[0].description, "Árvore ipê");
    EXPECT_EQ(pts[1].description, "Marco de concreto nº 2");
    EXPECT_EQ(pts[2].description, "Bueiro açude");
    EXPECT_DOUBLE_EQ(pts[2].easting, 312470.25);
}

TEST(PointFileFixtures, DecimalCommasOnlyInNumbers) {
    std::string why;
    EXPECT_EQ(kz::detectPointFormat(fixture("pontos_virgula.csv"), &why), "PNEZD");
    EXPECT_EQ(why, "coordenadas UTM: 1a coluna = Norte, com numero/nome do ponto");
    std::vector<kz::CogoPoint> pts;
    std::string msg = "antes";
    ASSERT_EQ(kz::readPointFile(fixture("pontos_virgula.csv"), "PNEZD", pts, msg), 3);
    EXPECT_EQ(msg, "antes");
    EXPECT_DOUBLE_EQ(pts[0].northing, 7412345.678);
    EXPECT_DOUBLE_EQ(pts[0].easting, 312456.789);
    EXPECT_DOUBLE_EQ(pts[0].elevation, 812.345);
    EXPECT_EQ(pts[0].description, "Poste, luz");
    EXPECT_DOUBLE_EQ(pts[1].easting, 312460.5);
    // A decimal comma is read as such only in columns taken as numbers; in a description, commas
    // stay as they are, even beside a digit.
    EXPECT_EQ(pts[2].description, "Cerca, arame, 4 fios");
}

// A point file's last line the end of the file cut is left out and said: cut at every byte of
// its last line, a fixture of every column layout gives the points of the file without it, or
// the last point with its numbers whole (a cut inside its description), never a number cut short.
TEST_F(PointFileTest, ALastLineTheEndOfTheFileCutIsLeftOut) {
    const char* fixtures[] = {"pontos_latin1.txt", "pontos_virgula.csv", "pontos_ogr.csv", "dem_gdal_header.csv"};
    // Descriptions are left out of the comparison on purpose: a cut inside the last one shortens
    // the text but leaves the numbers whole, which is allowed.
    const auto same = [](const std::vector<kz::CogoPoint>& a, const std::vector<kz::CogoPoint>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].number != b[i].number || a[i].easting != b[i].easting || a[i].northing != b[i].northing ||
                a[i].elevation != b[i].elevation)
                return false;
        return true;
    };
    const auto read = [&](const std::string& bytes, int64_t& cut) {
        std::vector<kz::CogoPoint> pts;
        std::string msg;
        kz::PointFileOptions options;
        options.cutLine = &cut;
        // Starts at -1, so that a value above zero can only be a line number reported by this
        // read. The message must then name the same line.
        cut = -1;
        kz::readPointFile(write(bytes), "AUTO", pts, msg, options);
        if (cut > 0) {
            EXPECT_NE(msg.find("AVISO: linha " + std::to_string(cut) + " cortada pelo fim do arquivo"), std::string::npos)
                << msg;
        }
        return pts;
    };
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        std::string text = slurp(fixture(name));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // Start of the last line, just after the line end before it. The line ends counted up to
        // there, plus one, give its number counted from 1.
        const size_t start = text.rfind('\n') + 1;
        const int64_t lastLine = int64_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(start), '\n')) + 1;
        int64_t cut = 0;
        // The same variable receives both reports because neither is looked at; these two reads
        // only supply the lists to compare with.
        const std::vector<kz::CogoPoint> whole = read(text + "\n", cut), without = read(text.substr(0, start), cut);
        ASSERT_EQ(whole.size(), without.size() + 1);
        size_t leftOut = 0;
        // Runs from one byte of the last line up to all but its last byte, so neither the file
        // without the line nor the complete one is tried again.
        for (size_t end = start + 1; end < text.size(); ++end) {
            SCOPED_TRACE("cut after \"" + text.substr(start, end - start) + "\"");
            const std::vector<kz::CogoPoint> pts = read(text.substr(0, end), cut);
            EXPECT_TRUE(same(pts, without) || same(pts, whole)) << "a number cut short was taken";
            // A reported cut must go with the line being left out. The opposite is not required: a
            // cut within the description may keep the point and report nothing.
            if (cut > 0) {
                EXPECT_TRUE(same(pts, without));
                EXPECT_EQ(cut, lastLine);
                ++leftOut;
            }
        }
        // Without this the loop would also pass if no cut were ever reported.
        EXPECT_GT(leftOut, 0u);
    }
    // A column of numbers as short as they go: "81" of "812.5", beside 812 and 811.875, is cut.
    std::string text = slurp(fixture("dem_gdal.xyz"));
    // The cut below counts bytes from the end, so the ending of the sample is checked first.
    // Taking off the four bytes "2.5\n" leaves " 81".
    ASSERT_EQ(text.substr(text.size() - 7), " 812.5\n");
    int64_t cut = 0;
    const std::vector<kz::CogoPoint> pts = read(text.substr(0, text.size() - 4), cut);
    EXPECT_EQ(cut, 12);
    ASSERT_EQ(pts.size(), 11u);
    // An 81 taken as an elevation would fail here; the no-data value -9999 is the only one allowed
    // below 800.
    for (const kz::CogoPoint& p : pts) EXPECT_TRUE(p.elevation > 800 || p.elevation == -9999);
}

} // namespace
