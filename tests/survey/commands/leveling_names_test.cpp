// A levelling notebook names the points of a job as its field book did: NIVGEOMETRICO writes its
// heights onto the points that book drew under those names, found through their records, never
// onto another job's points that merely hold those numbers; its default start height is found
// the same way.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/document/model/document.h"
#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

// From benchmark 5 to benchmark 7, 1.2 m up, open.
const char* kBenchmarks = "ponto;re;vante;intermediaria;distancia\n5;1.500;;;0\n7;;0.300;;60\n";

std::string sixFormats(const std::string& name) {
    return std::string(KZ_TEST_DATA) + "/traverse/seis_formatos/" + name;
}

// A height as the prompt proposes it: whole heights bare, others to the millimetre.
std::string proposed(double v) { return kz::W::defaultText(v, false); }

class LevelingNames : public SurveySession {
protected:
    const kz::CogoPoint* numbered(int32_t number) const {
        for (const kz::CogoPoint& p : ed->doc.points)
            if (p.number == number) return &p;
        return nullptr;
    }
    kz::CogoPoint* described(const std::string& description) {
        for (kz::CogoPoint& p : ed->doc.points)
            if (p.description == description) return &p;
        return nullptr;
    }
    TempFolder dir;
};

struct EarlierCase {
    const char* name;
    const char* earlier; // how the earlier job's points 1..30 came: "typed", "point file"
    const char* choice;  // the answer to which file's points the notebook levels, or null when not asked
    bool onTheBook;      // the heights go onto the book's points (else onto the point file's)
    bool userEdits;      // the user renumbered and moved the book's shot 5 before levelling
};

// The earlier job's points 1..30 (heights 691 to 720) are in the drawing before the field book
// irradiada, whose side shots 1..21 are then drawn under free numbers, their names kept ("5
// bueiro", "7 cerca"). The notebook from 5 to 7 levels the book's shots: its default start is the
// book's 5, and the heights go onto the book's 5 and 7, the earlier job's 5 and 7 left as they
// were. Where the earlier job came from a point file too, both files' records give 5 and 7: the
// command asks whose points they are and writes onto those alone.
TEST_F(LevelingNames, TheNotebookLevelsThePointsItsBookDrew) {
    const EarlierCase cases[] = {
        {"earlier job typed", "typed", nullptr, true, false},
        {"earlier job typed, the book's shot renumbered and moved", "typed", nullptr, true, true},
        {"earlier job from a point file, the book chosen", "point file", "irradiada", true, false},
        {"earlier job from a point file, that file chosen", "point file", "obra", false, false},
    };
    for (const char* ext : {".csv", ".jxl", ".gsi", ".sdr", ".raw", ".rw5"}) {
        for (const EarlierCase& c : cases) {
            SCOPED_TRACE(std::string(ext) + " " + c.name);
            ed->doc = kz::Document();
            if (std::string(c.earlier) == "typed") {
                for (int32_t n = 1; n <= 30; ++n)
                    addCogoPoint(ed->doc, n, 250100 + 9.0 * n, 7499800, 690 + n, "obra antiga");
            } else {
                std::string text;
                for (int32_t n = 1; n <= 30; ++n)
                    text += std::to_string(n) + ";7499800;" + std::to_string(250100 + 9 * n) + ";" +
                        std::to_string(690 + n) + ";obra antiga\n";
                line("IMPPONTOS");
                line(writeFile(dir, "obra.txt", text));
                line("PNEZD");
                ASSERT_EQ(ed->doc.points.size(), 30u);
            }
            line("CADERNETA");
            line(sixFormats("irradiada" + std::string(ext)));
            line("");
            ASSERT_FALSE(running());
            kz::CogoPoint* five = described("5 bueiro");
            kz::CogoPoint* seven = described("7 cerca");
            ASSERT_NE(five, nullptr);
            ASSERT_NE(seven, nullptr);
            EXPECT_GT(five->number, 30);
            if (c.userEdits) {
                five->number = 9005;
                five->description = "estaca";
                five->easting += 0.01;
                five->elevation += 0.25;
            }
            const double bookFive = five->elevation;
            const size_t fiveAt = size_t(five - ed->doc.points.data()), sevenAt = size_t(seven - ed->doc.points.data());

            const size_t from = mark();
            line("NIVGEOMETRICO");
            line(writeFile(dir, "rn.csv", kBenchmarks));
            if (c.choice) {
                EXPECT_EQ(prompt(),
                          "Nomes da caderneta em pontos de mais de um arquivo (5, 7): de qual arquivo são os "
                          "pontos? [obra.txt/irradiada" +
                              std::string(ext) + "]");
                line("");
                EXPECT_TRUE(printedSince(from, "Opcao invalida."));
                line(c.choice);
            }
            const double start = c.onTheBook ? bookFive : 695;
            EXPECT_EQ(prompt(), "Cota da RN de partida <" + proposed(start) + ">");
            line("");
            line("");
            EXPECT_FALSE(running());
            const kz::CogoPoint& bookPoint5 = ed->doc.points[fiveAt];
            const kz::CogoPoint& bookPoint7 = ed->doc.points[sevenAt];
            if (c.onTheBook) {
                EXPECT_NEAR(bookPoint5.elevation, start, 1e-9);
                EXPECT_NEAR(bookPoint7.elevation, start + 1.2, 1e-9);
                EXPECT_DOUBLE_EQ(numbered(5)->elevation, 695);
                EXPECT_DOUBLE_EQ(numbered(7)->elevation, 697);
                EXPECT_TRUE(printedSince(from,
                                         "2 ponto(s) COGO do desenho com a cota atualizada: 2 pelo nome registrado "
                                         "do arquivo que os desenhou (irradiada" +
                                             std::string(ext) + ")."));
            } else {
                EXPECT_DOUBLE_EQ(bookPoint5.elevation, bookFive);
                EXPECT_NEAR(numbered(7)->elevation, 696.2, 1e-9);
                EXPECT_DOUBLE_EQ(numbered(5)->elevation, 695);
            }
        }
    }
}

// A name the notebook gives is matched to a point its file named so, never to a point a file
// named otherwise that merely holds that number: the book's station A, drawn as 22, is no
// benchmark 22.
TEST_F(LevelingNames, ANumberAloneNamesNoPointAFileNamedOtherwise) {
    line("CADERNETA");
    line(sixFormats("irradiada.csv"));
    line("");
    ASSERT_FALSE(running());
    const kz::CogoPoint* a = described("A EST A");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->number, 22);
    const double height = a->elevation;
    const size_t from = mark();
    line("NIVGEOMETRICO");
    line(writeFile(dir, "n22.csv", "22;1.500;;;0\n23;;0.300;;60\n"));
    EXPECT_EQ(prompt(), "Cota da RN de partida <0>");
    line("700");
    line("");
    EXPECT_FALSE(running());
    EXPECT_DOUBLE_EQ(described("A EST A")->elevation, height);
    EXPECT_TRUE(printedSince(from, "0 ponto(s) COGO do desenho com a cota atualizada (mesmo numero ou descricao)."));
    EXPECT_TRUE(printedSince(from, "Aviso: nomes da caderneta sem ponto no desenho: 22, 23."));

    // A benchmark typed as a point described RN, and the book's shots 5 and 7: each found its
    // own way, and the message says how many each way.
    addCogoPoint(ed->doc, 500, 250000, 7500000, 700, "RN");
    const size_t mixed = mark();
    line("NIVGEOMETRICO");
    line(writeFile(dir, "rn5.csv", "RN;1.500;;;0\n5;1.000;0.300;;60\n7;;0.400;;50\n"));
    EXPECT_EQ(prompt(), "Cota da RN de partida <700>");
    line("");
    line("");
    EXPECT_FALSE(running());
    EXPECT_TRUE(printedSince(mixed,
                             "3 ponto(s) COGO do desenho com a cota atualizada: 2 pelo nome registrado do "
                             "arquivo que os desenhou (irradiada.csv), 1 pelo mesmo número ou descrição."));
    ASSERT_NE(numbered(5), nullptr); // the book's shot 5, under its own number in this drawing
    EXPECT_EQ(numbered(5)->description, "bueiro");
    EXPECT_NEAR(numbered(5)->elevation, 701.2, 1e-9);
}

// Opened from the file dialog, the notebook goes on at the question its names need: whose points
// they are when several files' records give them, else the start height.
TEST_F(LevelingNames, UnderTheFileDialogTheSameQuestionsAreAsked) {
    std::string text;
    for (int32_t n = 1; n <= 30; ++n)
        text += std::to_string(n) + ";7499800;" + std::to_string(250100 + 9 * n) + ";" + std::to_string(690 + n) +
            ";obra antiga\n";
    line("IMPPONTOS");
    line(writeFile(dir, "obra.txt", text));
    line("PNEZD");
    const std::string notebook = writeFile(dir, "rn.csv", kBenchmarks);
    DialogHost host;
    ed->host = &host;
    host.answers = {notebook};
    line("NIVGEOMETRICO");
    EXPECT_EQ(prompt(), "Cota da RN de partida <695>"); // only the point file's records give 5 and 7
    ed->keyDown(kz::Key::Esc);
    EXPECT_FALSE(running());
    ed->host = nullptr;
    line("CADERNETA");
    line(sixFormats("irradiada.csv"));
    line("");
    ASSERT_FALSE(running());
    ed->host = &host;
    host.answers = {notebook};
    line("NIVGEOMETRICO");
    EXPECT_EQ(prompt(),
              "Nomes da caderneta em pontos de mais de um arquivo (5, 7): de qual arquivo são os pontos? "
              "[obra.txt/irradiada.csv]");
    line("irr");
    EXPECT_EQ(prompt(), "Cota da RN de partida <" + proposed(described("5 bueiro")->elevation) + ">");
    ed->keyDown(kz::Key::Esc);
    ed->host = nullptr;
}

// Benchmarks a point file names by no number (RN1, RN2, read by IMPPONTOS as PNEZ) are the
// points of those names: the file's record keeps no name for them, their description does; one
// it numbers -3 is its point -3.
TEST_F(LevelingNames, APointFileNameThatIsNoNumberStillNamesItsPoint) {
    line("IMPPONTOS");
    line(writeFile(dir, "rn.txt",
                   "RN1;7500000;250000;700.000\nRN2;7500060;250000;700.500\n-3;7500090;250000;700.700\n"));
    line("PNEZ");
    ASSERT_EQ(ed->doc.points.size(), 3u);
    const size_t from = mark();
    line("NIVGEOMETRICO");
    line(writeFile(dir, "nivel.csv",
                   "ponto;re;vante;intermediaria;distancia\nRN1;1.500;;;0\nRN2;1.000;0.300;;60\n-3;;0.500;;30\n"));
    EXPECT_EQ(prompt(), "Cota da RN de partida <700>");
    line("");
    line("");
    EXPECT_FALSE(running());
    EXPECT_DOUBLE_EQ(described("RN1")->elevation, 700);
    EXPECT_NEAR(described("RN2")->elevation, 701.2, 1e-9);
    // A number below 1 the file gave is its name too (the free numbers handed out are 1 and up).
    ASSERT_EQ(ed->doc.points[2].number, -3);
    EXPECT_NEAR(ed->doc.points[2].elevation, 701.7, 1e-9);
    EXPECT_TRUE(printedSince(from,
                             "3 ponto(s) COGO do desenho com a cota atualizada: 1 pelo nome registrado do "
                             "arquivo que os desenhou (rn.txt), 2 pelo mesmo número ou descrição."));
}

// Two point files of one name in two folders: the question names them by their whole paths.
TEST_F(LevelingNames, FilesOfOneNameAreAskedForByTheirPaths) {
    std::vector<std::string> paths;
    for (const char* folder : {"a", "b"}) {
        std::filesystem::create_directories(dir.path() / folder);
        // As the system writes a path (Windows turns the separator), so that the question names it so.
        paths.push_back(
            std::filesystem::path(writeFile(dir, std::string(folder) + "/obra.txt", "5;1;2;695;x\n7;3;4;697;y\n"))
                .make_preferred()
                .string());
        line("IMPPONTOS");
        line(paths.back());
        line("PNEZD");
    }
    ASSERT_EQ(ed->doc.points.size(), 4u);
    line("NIVGEOMETRICO");
    line(writeFile(dir, "rn.csv", kBenchmarks));
    EXPECT_EQ(prompt(),
              "Nomes da caderneta em pontos de mais de um arquivo (5, 7): de qual arquivo são os pontos? [" + paths[0] +
                  "/" + paths[1] + "]");
    line(paths[1]);
    line("");
    line("");
    EXPECT_FALSE(running());
    EXPECT_DOUBLE_EQ(ed->doc.points[0].elevation, 695);
    EXPECT_DOUBLE_EQ(ed->doc.points[3].elevation, 696.2); // b's 7
}

// A turning point, where the staff stood only while the level moved on, is in no drawing: that a
// name of one has no point is every levelling's ordinary case, said plain. A sighted point the
// drawing does not hold is what the user may have named otherwise: it warns.
TEST_F(LevelingNames, ATurningPointTheDrawingLacksIsOrdinary) {
    const size_t from = mark();
    line("NIVGEOMETRICO");
    line(writeFile(dir, "tp.csv", "5;1.500;;;0\nTP1;1.200;0.800;;50\n7;;0.300;;60\nTP2;;;0.900;30\n"));
    if (running()) line("700");
    if (running()) line("");
    ASSERT_FALSE(running());
    EXPECT_TRUE(printedSince(from, "Pontos de mudança da caderneta, sem ponto no desenho: TP1."));
    EXPECT_EQ(kindOf("Pontos de mudança da caderneta, sem ponto no desenho: TP1."), kz::LineKind::Plain);
    EXPECT_TRUE(printedSince(from, "Aviso: nomes da caderneta sem ponto no desenho: 5, 7, TP2."));
    EXPECT_EQ(kindOf("Aviso: nomes da caderneta sem ponto no desenho: 5, 7, TP2."), kz::LineKind::Warning);
}

} // namespace
} // namespace kztest
