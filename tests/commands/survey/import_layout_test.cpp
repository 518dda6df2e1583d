// IMPPONTOS with its default AUTO chooses a layout only where the file's lines tell it. On 50
// PNEZD lines whose line 31 had no elevation it said "Formato detectado: NEZD" and imported all 50
// points with E = the northing, N = the point number and Z = the easting, naming no line; and
// where half or more of the lines had no elevation, or where every line reads whole both with a
// point number and without one, it still chose by counting. The lines that read whole both ways
// cannot tell a point number from a northing: the command asks, naming each layout with the first
// point it reads, and a routine, which nobody answers, says which it took.
#include <filesystem>
#include <fstream>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "support/temp_folder.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

class ImportLayout : public CommandSession {
protected:
    TempFolder folder;
    // Fifty points of survey size; the elevation left empty on the lines `empty` says.
    std::string fiftyPoints(const std::string& name, bool (*empty)(int), int north = 7412346, int east = 312345) {
        const std::string path = folder / name;
        std::ofstream out(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
        for (int i = 1; i <= 50; ++i)
            out << i << ';' << north + i << ".125;" << east + i << ".250;" << (empty(i) ? "" : "812.5") << ";P" << i
                << '\n';
        return path;
    }
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = folder / name;
        std::ofstream(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary) << text;
        return path;
    }
};

// The question names both layouts with the first point each reads; nothing is imported until the
// user says which, and what was not a layout offered is asked again.
TEST_F(ImportLayout, LinesThatReadWholeBothWaysAreAsked) {
    const struct {
        const char* what;
        bool (*empty)(int);
        const char* numbered; // the question's line of each layout
        const char* plain;
    } cases[] = {
        {"linha 31 sem cota", [](int i) { return i == 31; },
         "  PNEZD: 49 de 50 linha(s) examinadas inteiras; 1º ponto (linha 1): nº 1 N 5001,125  E 3001,250  Z "
         "812,500  P1",
         "  NEZD: 49 de 50 linha(s) examinadas inteiras; 1º ponto (linha 1): N 1,000  E 5001,125  Z 3001,250  "
         "812.5 P1"},
        {"todas com cota", [](int) { return false; },
         "  PNEZD: 50 de 50 linha(s) examinadas inteiras; 1º ponto (linha 1): nº 1 N 5001,125  E 3001,250  Z "
         "812,500  P1",
         "  NEZD: 50 de 50 linha(s) examinadas inteiras; 1º ponto (linha 1): N 1,000  E 5001,125  Z 3001,250  "
         "812.5 P1"},
        {"30 de 50 sem cota", [](int i) { return i % 5 != 0; },
         "  PNEZD: 10 de 50 linha(s) examinadas inteiras; 1º ponto (linha 5): nº 5 N 5005,125  E 3005,250  Z "
         "812,500  P5",
         // Most lines' fourth column is empty: no description there.
         "  NEZ: 50 de 50 linha(s) examinadas inteiras; 1º ponto (linha 1): N 1,000  E 5001,125  Z 3001,250"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = fiftyPoints("pontos" + std::to_string(n++) + ".txt", c.empty, 5000, 3000);
        ed->doc.points.clear();
        const size_t from = mark();
        answer({"-IMPPONTOS", path, ""});
        EXPECT_TRUE(ed->doc.points.empty()) << "nothing is read before the answer";
        EXPECT_TRUE(printedSince(from, c.numbered)) << since(from).back();
        EXPECT_TRUE(printedSince(from, c.plain));
        const bool numberedFirst = std::string(c.what) != "30 de 50 sem cota";
        EXPECT_EQ(prompt(), numberedFirst ? "Formato do arquivo [PNEZD/NEZD]" : "Formato do arquivo [NEZ/PNEZD]");
        line("");
        EXPECT_EQ(ed->history.back(), "Opcao invalida.");
        line("PENZD");
        EXPECT_EQ(ed->history.back(), "Opcao invalida.");
        EXPECT_TRUE(ed->doc.points.empty());
        line("pnezd");
        EXPECT_FALSE(ed->activeCommand);
        const size_t whole = std::string(c.what) == "todas com cota" ? 50
            : std::string(c.what) == "linha 31 sem cota"             ? 49
                                                                     : 10;
        ASSERT_EQ(ed->doc.points.size(), whole);
        EXPECT_TRUE(
            printedSince(from, std::to_string(whole) + " pontos importados (PNEZD). Use SUPERFICIE para gerar o MDT."));
        EXPECT_DOUBLE_EQ(ed->doc.points[0].easting, 3000 + ed->doc.points[0].number + 0.25);
        EXPECT_DOUBLE_EQ(ed->doc.points[0].elevation, 812.5);
    }
}

// With the layout typed the damaged line is named as before, nothing asked.
TEST_F(ImportLayout, ATypedLayoutNamesTheDamagedLine) {
    const std::string path = fiftyPoints("pontos.txt", [](int i) { return i == 31; });
    const size_t from = mark();
    answer({"-IMPPONTOS", path, "PNEZD"});
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_TRUE(printedSince(from, "49 pontos importados (PNEZD). Use SUPERFICIE para gerar o MDT."));
    EXPECT_TRUE(printedSince(from, ";   linha 31: 31;7412377.125;312376.250;;P31"));
    ASSERT_EQ(ed->doc.points.size(), 49u);
    EXPECT_DOUBLE_EQ(ed->doc.points[0].northing, 7412347.125);
}

// Where only one reading reads lines whole the lines tell it, and nothing is asked: descriptions
// where a height would be, names where a northing would be, three columns of numbers.
TEST_F(ImportLayout, LinesThatTellTheLayoutAreNotAsked) {
    const struct {
        const char* text;
        const char* detected;
        size_t points;
    } cases[] = {
        {"7412346.1;312345.2;812.5;poste\n7412347.1;312346.2;813.5;muro\n7412348.1;312347.2;814.5;casa\n", "NEZD", 3},
        {"RN1;7412346.1;312345.2;812.5\nRN2;7412347.1;312346.2;813.5\n", "PNEZ", 2},
        {"7412346.1 312345.2 812.5\n7412347.1 312346.2 813.5\n", "NEZ", 2},
        // Read without a number the northing would be an easting of millions beside a northing of
        // one or two: only the numbered reading puts north and east in the UTM ranges.
        {"1;7412346.1;312345.2;812.5;poste\n2;7412347.1;312346.2;813.5;muro\n", "PNEZD", 2},
        {"1,312345.2,7412346.1,812.5\n2,312346.2,7412347.1,813.5\n", "PENZ", 2},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ed->doc.points.clear();
        const size_t from = mark();
        answer({"-IMPPONTOS", file("claro" + std::to_string(n++) + ".txt", c.text), ""});
        EXPECT_FALSE(ed->activeCommand) << prompt();
        EXPECT_EQ(ed->doc.points.size(), c.points);
        EXPECT_TRUE(printedSince(from,
                                 std::to_string(c.points) + " pontos importados (" + c.detected +
                                     "). Use SUPERFICIE para gerar o MDT."));
    }
}

// A routine has nobody to answer: the command takes the reading the counts give and says so,
// naming the other, and the routine goes on.
TEST_F(ImportLayout, ARoutineSaysWhichLayoutItTook) {
    const std::string path = fiftyPoints("rotina.txt", [](int i) { return i == 31; }, 5000, 3000);
    const size_t from = mark();
    std::string escaped;
    for (char ch : path) escaped += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
    ed->lispEval("(progn (command \"-IMPPONTOS\" \"" + escaped + "\" \"\") (setq fim 1))");
    EXPECT_FALSE(ed->activeCommand);
    ASSERT_EQ(ed->doc.points.size(), 49u);
    EXPECT_TRUE(printedSince(
        from,
        "Formato AUTO: as linhas se leem inteiras em PNEZD e em NEZD; sem a quem perguntar (rotina), usado "
        "PNEZD, o de mais linhas inteiras ou da 1a coluna de números inteiros (PNEZD: 49 de 50 linha(s) "
        "examinadas inteiras; 1º ponto (linha 1): nº 1 N 5001,125  E 3001,250  Z 812,500  P1), e não "
        "NEZD: 49 de 50 linha(s) examinadas inteiras; 1º ponto (linha 1): N 1,000  E 5001,125  Z "
        "3001,250  812.5 P1."))
        << (since(from).empty() ? std::string() : since(from).front());
    ed->lispEval("fim");
    EXPECT_EQ(ed->history.back(), "1");
}

} // namespace
} // namespace kztest
