// The layout a point file is read with, when it is detected, is chosen from the lines that read
// whole: one damaged line does not turn 49 PNEZD lines into NEZD (the line of 50 whose
// elevation was empty made the detection say "NEZD" and read E = the northing, N = the point
// number, Z = the easting, naming no line). The damaged lines are named as with the layout typed.
#include "core/io/points/point_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

// Fifty points of survey size (7,412,346 / 312,345 m), the elevation of line `at` written as
// `damaged`, north first or east first, parted by `separator`.
std::string fiftyPoints(char separator, const std::string& damaged, bool eastFirst, int at = 31) {
    std::string text;
    for (int i = 1; i <= 50; ++i) {
        const std::string north = std::to_string(7412346 + i) + ".125", east = std::to_string(312345 + i) + ".250";
        const std::string z = i == at ? damaged : std::to_string(800 + i) + ".5";
        for (const std::string& column : {std::to_string(i), eastFirst ? east : north, eastFirst ? north : east, z})
            text.append(column).append(1, separator);
        text.append(1, 'P').append(std::to_string(i)).append(1, '\n');
    }
    return text;
}

struct Read {
    std::vector<kz::CogoPoint> points;
    std::string message;
    std::vector<std::string> skipped;
};

Read readAs(const std::string& path, const std::string& format) {
    Read r;
    kz::PointFileOptions options;
    options.skippedLines = &r.skipped;
    kz::readPointFile(path, format, r.points, r.message, options);
    return r;
}

TEST(PointFileLayout, ADamagedLineDoesNotChooseTheLayout) {
    kztest::TempFolder folder;
    const char* damages[] = {"", "nan", "-", "#N/D", "1.1a", "8e1x"};
    int file = 0;
    for (const int at : {31, 1, 50}) {
        for (const char separator : {';', ',', ' ', '\t'}) {
            for (const bool eastFirst : {false, true}) {
                for (const char* damaged : damages) {
                    // A blank-separated line of an empty elevation simply has one column fewer.
                    const std::string text = fiftyPoints(separator, damaged, eastFirst, at);
                    const std::string path = folder / ("pontos" + std::to_string(file++) + ".txt");
                    std::ofstream(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary)
                        << text;
                    SCOPED_TRACE(std::string("separador '")
                                     .append(1, separator)
                                     .append("' cota da linha ")
                                     .append(std::to_string(at))
                                     .append(" '")
                                     .append(damaged)
                                     .append(eastFirst ? "' PENZD" : "' PNEZD"));
                    const std::string typed = eastFirst ? "PENZD" : "PNEZD";
                    std::string why;
                    EXPECT_EQ(kz::detectPointFormat(path, &why), typed);
                    EXPECT_NE(why.find("1 linha(s) sem número onde as demais têm ficaram fora da escolha"),
                              std::string::npos)
                        << why;
                    const Read automatic = readAs(path, "AUTO"), given = readAs(path, typed);
                    ASSERT_EQ(automatic.points.size(), 49u) << automatic.message;
                    EXPECT_EQ(automatic.message, given.message);
                    EXPECT_EQ(automatic.skipped, given.skipped);
                    ASSERT_EQ(automatic.skipped.size(), 1u);
                    const std::string line = std::to_string(at);
                    EXPECT_EQ(automatic.skipped[0].rfind("linha " + line + ": " + line, 0), 0u) << automatic.skipped[0];
                    EXPECT_NE(automatic.message.find("formato " + typed), std::string::npos) << automatic.message;
                    for (size_t k = 0; k < automatic.points.size(); ++k) {
                        const kz::CogoPoint& p = automatic.points[k];
                        const int i = p.number;
                        EXPECT_NE(i, at);
                        EXPECT_DOUBLE_EQ(p.northing, 7412346 + i + 0.125) << i;
                        EXPECT_DOUBLE_EQ(p.easting, 312345 + i + 0.25) << i;
                        EXPECT_DOUBLE_EQ(p.elevation, 800 + i + 0.5) << i;
                        EXPECT_EQ(p.description, std::string(1, 'P').append(std::to_string(i)));
                        EXPECT_EQ(p.northing, given.points[k].northing);
                    }
                }
            }
        }
    }
}

// The separator is the one most lines choose: a ";" in the first line's description, or a first
// line missing its last columns, no longer cuts a comma file at another separator (every line
// after it was then read as one column and passed over, and the file gave no point).
TEST(PointFileLayout, TheSeparatorIsTheLinesNotTheFirstLines) {
    kztest::TempFolder folder;
    std::string semicolon = fiftyPoints(',', "812.5", false);
    semicolon.insert(semicolon.find('\n'), "; poste");
    std::string shortFirst = fiftyPoints(',', "812.5", false);
    shortFirst.replace(0, shortFirst.find('\n'), "1, 7412347.125, 312346.250");
    const struct {
        const char* what;
        std::string text;
        size_t points;
        const char* skipped;
    } cases[] = {
        {"descricao com ;", semicolon, 50, nullptr},
        {"primeira linha curta", shortFirst, 49, "linha 1: 1, 7412347.125, 312346.250"},
    };
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder / ("separador" + std::to_string(file++) + ".csv");
        std::ofstream(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary) << c.text;
        EXPECT_EQ(kz::detectPointFormat(path), "PNEZD");
        for (const char* format : {"AUTO", "PNEZD"}) {
            const Read r = readAs(path, format);
            EXPECT_EQ(r.points.size(), c.points) << r.message;
            if (c.skipped) {
                ASSERT_EQ(r.skipped.size(), 1u) << r.message;
                EXPECT_EQ(r.skipped[0], c.skipped);
            } else {
                EXPECT_TRUE(r.skipped.empty()) << r.message;
            }
        }
    }
}

// Lines ended by CR alone were read as one line: five points became the first, the other four
// its description, and nothing was said. Such a file is refused at its first line; LF and CR LF
// read every point.
TEST(PointFileLayout, LinesEndedByCrAloneAreRefused) {
    kztest::TempFolder folder;
    const std::string lf = fiftyPoints(';', "812.5", false);
    const struct {
        const char* ending;
        size_t points;
    } cases[] = {{"\n", 50}, {"\r\n", 50}, {"\r", 0}};
    int file = 0;
    for (const auto& c : cases) {
        std::string text;
        for (const char ch : lf) text += ch == '\n' ? std::string(c.ending) : std::string(1, ch);
        const std::string path = folder / ("fim" + std::to_string(file++) + ".txt");
        std::ofstream(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary) << text;
        for (const char* format : {"PNEZD", "AUTO"}) {
            SCOPED_TRACE(std::string(format) + (c.points ? " lido" : " CR"));
            const Read r = readAs(path, format);
            EXPECT_EQ(r.points.size(), c.points) << r.message;
            if (c.points) {
                EXPECT_EQ(r.points[49].description, "P50");
            } else {
                EXPECT_EQ(r.message,
                          path +
                              ":1: linhas terminadas só por CR, sem LF: o arquivo seria lido como uma "
                              "linha só; grave-o com fim de linha LF ou CR LF");
            }
        }
        EXPECT_EQ(kz::detectPointLayouts(path).size(), c.points ? 1u : 0u);
    }
}

// Whole files keep the layout they had: nothing is left out of the choice, nothing is said.
TEST(PointFileLayout, WholeFilesAreDetectedAsBefore) {
    kztest::TempFolder folder;
    const struct {
        std::string text;
        const char* format;
    } cases[] = {
        {fiftyPoints(';', "812.5", false), "PNEZD"},
        {fiftyPoints(' ', "812.5", true), "PENZD"},
        {"7412346.1;312345.2;812.5;poste\n7412347.1;312346.2;813.5;muro\n7412348.1;312347.2;814.5;casa\n", "NEZD"},
        {"Ponto;Norte;Este;Cota\n1;7412346.1;312345.2;812.5\n2;7412347.1;312346.2;813.5\n", "PNEZ"},
    };
    int file = 0;
    for (const auto& c : cases) {
        const std::string path = folder / ("inteiro" + std::to_string(file++) + ".txt");
        std::ofstream(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary) << c.text;
        std::string why;
        EXPECT_EQ(kz::detectPointFormat(path, &why), c.format) << c.text;
        EXPECT_EQ(why.find("fora da escolha"), std::string::npos) << why;
    }
}

} // namespace
