#include "core/survey/levelling/level_book.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<kz::LevelLine> parsed(const std::string& text) {
    std::vector<kz::LevelLine> lines;
    std::string error;
    EXPECT_TRUE(kz::parseLevelBook(text, lines, error)) << error;
    return lines;
}

TEST(LevelBook, ParsesHeaderCommentsAndDecimalCommas) {
    const auto lines = parsed("ponto;re;vante;intermediaria;distancia\n# comentario\n\nRN1;1,500;;;0\nA;;;1,200;30\n"
                              "B;1.100;1,300;;60;extra\r\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].point, "RN1");
    EXPECT_DOUBLE_EQ(lines[0].backsight, 1.5);
    EXPECT_TRUE(std::isnan(lines[0].foresight));
    EXPECT_DOUBLE_EQ(lines[1].intermediate, 1.2);
    EXPECT_DOUBLE_EQ(lines[2].backsight, 1.1);
    EXPECT_DOUBLE_EQ(lines[2].foresight, 1.3);
    EXPECT_DOUBLE_EQ(lines[2].distance, 60);
    // A notebook an editor saved in UTF-8 with its byte order mark and no header: the first point
    // keeps its own name, the one its drawing point has.
    const auto marked = parsed("\xEF\xBB\xBF" "RN1;1,500;;;0\r\nA;;1,200;;30\r\n");
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(marked[0].point, "RN1");
}

TEST(LevelBook, CommaSeparatorCutsDecimalCommas) {
    // "1,532" is two fields with ","; the same text reads 1.532 with TAB.
    const auto commas = parsed("RN,1,532,,\nA,,1.2,,\n");
    EXPECT_DOUBLE_EQ(commas[0].backsight, 1);
    EXPECT_DOUBLE_EQ(commas[0].foresight, 532);
    const auto tabs = parsed("RN\t1,532\nA\t\t1.2\n");
    EXPECT_DOUBLE_EQ(tabs[0].backsight, 1.532);
}

TEST(LevelBook, ParseFailures) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"ponto;re\n#x\nRN;1.5;\nA;;1.2\nB;x;y;z\n", "linha 5: leitura de re invalida"},
        {"ponto;re\n#x\nRN;1.5;\nA;;1.2\nB;;;;\n", "linha 5: sem leitura de mira"},
        {"RN;1.5\nB\n", "linha 2: sem leitura de mira"},
        {"RN;1.5;;;\nA;;1.2;;-5\n", "linha 2: distancia negativa"},
        {"RN;1.5\n", "caderneta de nivelamento com menos de 2 linhas (ponto;re;vante;intermediaria;distancia)"},
        {"", "caderneta de nivelamento com menos de 2 linhas (ponto;re;vante;intermediaria;distancia)"},
        {"RN;;1.5\nA;;1.2\n", "a primeira linha (RN de partida) precisa da leitura de re"},
        {"RN;nan\nA;;inf\n", "linha 1: leitura de re invalida"},
    };
    for (const auto& c : cases) {
        std::vector<kz::LevelLine> lines;
        std::string error;
        EXPECT_FALSE(kz::parseLevelBook(c.text, lines, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// A reading that is no number is refused at its line, never taken for an absent one: with B's
// backsight "inf" read as none, C came out 100,210 m instead of 100,010 m and nothing was said.
TEST(LevelBook, AReadingThatIsNoNumberIsRefusedAtItsLine) {
    const char* const unreadable[] = {"inf", "nan", "1..1", "1.1a", "-Infinity", "0x1p3", "1,2,3"};
    const struct {
        int column; // 1 re, 2 vante, 3 intermediaria, 4 distancia
        const char* error;
    } columns[] = {
        {1, "linha 3: leitura de re invalida"},
        {2, "linha 3: leitura de vante invalida"},
        {3, "linha 3: leitura intermediaria invalida"},
        {4, "linha 3: distancia invalida"},
    };
    for (const char* bad : unreadable)
        for (const auto& c : columns) {
            std::string fields[5] = {"B", "0,200", "1,100", "", "50"};
            fields[c.column] = bad;
            const std::string text = "ponto;re;vante;intermediaria;distancia\nA;1,000;;;0\n" + fields[0] + ";" +
                fields[1] + ";" + fields[2] + ";" + fields[3] + ";" + fields[4] + "\nC;;0,100;;50\n";
            std::vector<kz::LevelLine> lines;
            std::string error;
            EXPECT_FALSE(kz::parseLevelBook(text, lines, error)) << text;
            EXPECT_EQ(error, c.error) << text;
        }
    // The first line too: "nan" is a reading, not a header's word; the header still passes.
    std::vector<kz::LevelLine> lines;
    std::string error;
    EXPECT_FALSE(kz::parseLevelBook("A;nan;;;\nB;;1,2;;\n", lines, error));
    EXPECT_EQ(error, "linha 1: leitura de re invalida");
    const auto read = parsed("ponto;re;vante\nA;1,000;;;0\nB;0,200;1,100;;50\nC;;0,100;;50\n");
    ASSERT_EQ(read.size(), 3u);
    const kz::LevelBook book = kz::adjustLevelling(read, 100, kNaN, 0);
    ASSERT_TRUE(book.ok);
    ASSERT_EQ(book.points.size(), 3u);
    EXPECT_NEAR(book.points[2].height, 100.0, 1e-9);
}

// A last line the end of the file cut is left out and named: "A;;1,2" of "A;;1,234;;50" was read
// as a foresight of 1,2 m.
TEST(LevelBook, ALastLineTheEndOfTheFileCutIsLeftOut) {
    const std::string head = "RN;1,500;;;\nA;1,200;0,900;;50\nB;1,100;1,250;;50\n";
    const struct {
        std::string text;
        size_t lines;
        int64_t cut;
    } cases[] = {
        {head + "C;;1,2", 3, 4},
        {head + "C;;1,234;;5", 3, 4},
        {head + "C;;1,234;;", 3, 4},
        {head + "C;;1,23", 3, 4},
        {head + "C;;1,234;;50", 4, 0},
        {head + "C;;1,2\n", 4, 0},
    };
    for (const auto& c : cases) {
        std::vector<kz::LevelLine> lines;
        std::string error;
        int64_t cut = -1;
        ASSERT_TRUE(kz::parseLevelBook(c.text, lines, error, &cut)) << c.text << ": " << error;
        EXPECT_EQ(lines.size(), c.lines) << c.text;
        EXPECT_EQ(cut, c.cut) << c.text;
    }
}

TEST(LevelBook, ReturnToStartWithDistances) {
    const auto lines = parsed("RN1;1.500;;;0\nA;;;1.200;30\nB;1.100;1.300;;60\nRN1;;1.290;;50\n");
    const kz::LevelBook b = kz::adjustLevelling(lines, 100, kNaN, 12);
    ASSERT_TRUE(b.ok) << b.error;
    EXPECT_TRUE(b.tested);
    EXPECT_TRUE(b.closedOnStart);
    EXPECT_TRUE(b.toleranceChecked);
    EXPECT_NEAR(b.closure, 0.010, 1e-12);
    EXPECT_NEAR(b.lengthKm, 0.14, 1e-12);
    EXPECT_NEAR(b.tolerance, 0.012 * std::sqrt(0.14), 1e-12);
    EXPECT_FALSE(b.withinTolerance);
    ASSERT_EQ(b.points.size(), 3u); // the benchmark once
    EXPECT_EQ(b.points[0].name, "RN1");
    EXPECT_DOUBLE_EQ(b.points[0].height, 100);
    EXPECT_NEAR(b.points[1].height, 100.3 - 0.01 * 30 / 140, 1e-9);
    EXPECT_NEAR(b.points[2].height, 100.2 - 0.01 * 90 / 140, 1e-9);
    const std::vector<std::string> report = {
        "NIVELAMENTO geométrico: 3 pontos, 2 lances, 0,140 km",
        "Erro de fechamento 10,0 mm; tolerância 12 mm x raiz(0,140 km) = 4,5 mm FORA DA TOLERÂNCIA",
        "Erro distribuído proporcionalmente à distância acumulada."};
    EXPECT_EQ(b.report, report);
    // The closure out of tolerance warns; the title and the note on the distribution do not.
    const std::vector<kz::LineKind> kinds = {kz::LineKind::Plain, kz::LineKind::Warning, kz::LineKind::Plain};
    EXPECT_EQ(b.reportKinds, kinds);
    // Within a wider tolerance the same closure line opens with "Erro" and is a figure.
    const kz::LevelBook within = kz::adjustLevelling(lines, 100, kNaN, 40);
    ASSERT_TRUE(within.withinTolerance);
    ASSERT_EQ(within.reportKinds.size(), 3u);
    EXPECT_EQ(within.reportKinds[1], kz::LineKind::Plain) << within.report[1];
    // k = 0 sets no tolerance: every closure passes, and the report says no check was made
    // instead of "tolerancia 0 mm ... = 0.0 mm OK".
    // The limit is named as it was set: -5 is not said as 0.
    const struct {
        double k;
        const char* said;
    } unset[] = {{0.0, "0"}, {-5.0, "-5"}, {-0.25, "-0,25"}};
    for (const auto& c : unset) {
        const kz::LevelBook none = kz::adjustLevelling(lines, 100, kNaN, c.k);
        EXPECT_TRUE(none.withinTolerance) << c.k;
        ASSERT_EQ(none.report.size(), 3u) << c.k;
        EXPECT_EQ(none.report[1], std::string("Erro de fechamento 10,0 mm; tolerância não definida (LEV:NIVK ") +
                                      c.said + "): não verificado")
            << c.k;
    }
    // The smallest limit kept is said as set, and the tolerance it gives never as 0,0 mm.
    EXPECT_EQ(kz::adjustLevelling(lines, 100, kNaN, 0.000001).report[1],
              "Erro de fechamento 10,0 mm; tolerância 0,000001 mm x raiz(0,140 km) = 0,00000037 mm FORA DA TOLERÂNCIA");
    // A limit that is not a whole number of millimetres is said as it was set (12.5 was said as 12).
    EXPECT_EQ(kz::adjustLevelling(lines, 100, kNaN, 12.5).report[1],
              "Erro de fechamento 10,0 mm; tolerância 12,5 mm x raiz(0,140 km) = 4,7 mm FORA DA TOLERÂNCIA");
}

TEST(LevelBook, WithoutDistancesSharesPerSetUpAndSaysTheToleranceIsUnchecked) {
    const auto lines = parsed("RN1;1.500\nA;;;1.200\nB;1.100;1.300\nC;;1.290\n");
    const kz::LevelBook b = kz::adjustLevelling(lines, 100, 100.0, 12);
    ASSERT_TRUE(b.ok) << b.error;
    EXPECT_TRUE(b.tested);
    EXPECT_FALSE(b.toleranceChecked);
    EXPECT_TRUE(b.withinTolerance);
    EXPECT_EQ(b.lengthKm, 0);
    ASSERT_EQ(b.points.size(), 4u);
    EXPECT_NEAR(b.points[1].height, 100.3 - 0.01 / 2, 1e-9);
    EXPECT_NEAR(b.points[2].height, 100.2 - 0.01 / 2, 1e-9);
    EXPECT_NEAR(b.points[3].height, 100.0, 1e-9); // the closing point takes all of it
    ASSERT_EQ(b.report.size(), 3u);
    EXPECT_EQ(b.report[1], "Erro de fechamento 10,0 mm; tolerância não verificada (caderneta sem distâncias)");
    EXPECT_EQ(b.report[2], "Sem distâncias: erro distribuído por lance.");
}

TEST(LevelBook, OpenLevellingAndIntermediateWithForesight) {
    const auto lines = parsed("RN1;1.5\nA;;1.3;1.2\n");
    const kz::LevelBook b = kz::adjustLevelling(lines, 10, kNaN, 12);
    ASSERT_TRUE(b.ok);
    EXPECT_FALSE(b.tested);
    ASSERT_EQ(b.points.size(), 3u);
    EXPECT_EQ(b.points[1].name, "A");
    EXPECT_DOUBLE_EQ(b.points[1].height, 10.3); // intermediate first
    EXPECT_DOUBLE_EQ(b.points[2].height, 10.2);
    ASSERT_EQ(b.report.size(), 2u);
    EXPECT_EQ(b.report[1],
              "Nivelamento aberto: sem verificação de fechamento (informe a cota de chegada ou volte a RN).");
}

TEST(LevelBook, BacksightWithoutForesightIsReported) {
    for (const char* text : {"RN1;1.5\nA;1.4\nB;;1.2\n", "RN1;1.5\nA;1.4;;1.1\nB;;1.2\n"}) {
        const kz::LevelBook b = kz::adjustLevelling(parsed(text), 10, kNaN, 12);
        EXPECT_FALSE(b.ok) << text;
        EXPECT_EQ(b.error, "linha de A com re mas sem vante") << text;
        EXPECT_TRUE(b.points.empty());
        EXPECT_TRUE(b.report.empty());
    }
}

} // namespace
