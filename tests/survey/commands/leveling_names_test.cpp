// A levelling notebook names the points of a job as its field book did: NIVGEOMETRICO writes its
// heights onto the points that book drew under those names, found through their records, never
// onto another job's points that merely hold those numbers; its default start height is found
// the same way.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/document/model/document.h"
#include "core/io/clipboard/clipboard_text.h"
#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"
#include "survey/six_formats.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

// From benchmark 5 to benchmark 7, 1.2 m up, run open ("A" at the arrival, whose known height
// the drawing's 7 would otherwise close it on).
const char* kBenchmarks = "ponto;re;vante;intermediaria;distancia\n5;1.500;;;0\n7;;0.300;;60\n";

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
    const char* choice;  // the answer to whose points the notebook levels
    bool onTheBook;      // the heights go onto the book's points (else onto the earlier job's)
    bool userEdits;      // the user renumbered and moved the book's shot 5 before levelling
};

// The earlier job's points 1..30 (heights 691 to 720) are in the drawing before the field book
// irradiada, whose side shots 1..21 are then drawn under free numbers, their names kept ("5
// bueiro", "7 cerca"). The notebook from 5 to 7 names points of two origins: the book's records
// and the earlier job's (its numbers typed, or a point file's records). Nothing recorded tells
// which the notebook levels: the command asks, naming each origin with its points' numbers, and
// writes onto those alone; its default start is the chosen 5.
TEST_F(LevelingNames, TheNotebookLevelsThePointsItsBookDrew) {
    const EarlierCase cases[] = {
        {"earlier job typed, the book chosen", "typed", "irradiada", true, false},
        {"earlier job typed, the book's shot renumbered and moved, the book chosen", "typed", "irr", true, true},
        {"earlier job typed, the typed points chosen", "typed", "sem-arquivo", false, false},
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
            const bool typed = std::string(c.earlier) == "typed";
            const std::string book = "irradiada" + std::string(ext) + ": pontos " +
                std::to_string(ed->doc.points[fiveAt].number) + ", " + std::to_string(ed->doc.points[sevenAt].number);
            const std::string earlier = typed ? "sem-arquivo (sem arquivo de origem): pontos 5, 7" : "obra.txt: pontos 5, 7";
            const std::string options = typed ? "[irradiada" + std::string(ext) + "/sem-arquivo]"
                                              : "[obra.txt/irradiada" + std::string(ext) + "]";
            EXPECT_EQ(prompt(), "Nomes da caderneta em pontos de mais de uma origem (5, 7; " +
                                    (typed ? book + "; " + earlier : earlier + "; " + book) +
                                    "): de qual origem são os pontos? " + options);
            line("");
            EXPECT_TRUE(printedSince(from, "Opcao invalida."));
            line(c.choice);
            const double start = c.onTheBook ? bookFive : 695;
            EXPECT_EQ(prompt(), "Cota da RN de partida <" + proposed(start) + ">");
            line("");
            line("A");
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
    line("A"); // open, the book's 7 holding a height of its own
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
    EXPECT_EQ(prompt().rfind("Nomes da caderneta em pontos de mais de uma origem (5, 7; obra.txt: pontos 5, 7; "
                             "irradiada.csv: pontos ",
                             0),
              0u)
        << prompt();
    EXPECT_EQ(prompt().substr(prompt().size() - 24), "[obra.txt/irradiada.csv]");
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
    line("A"); // open, -3 holding a height of its own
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
    EXPECT_EQ(prompt(), "Nomes da caderneta em pontos de mais de uma origem (5, 7; " + paths[0] + ": pontos 5, 7; " +
                            paths[1] + ": pontos 5, 7): de qual origem são os pontos? [" + paths[0] + "/" + paths[1] +
                            "]");
    line(paths[1]);
    line("");
    line("A");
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

// A benchmark typed as point 10 described RN1, and a copy of it the user pasted (point 11, the
// same description), with the notebook's RN2 typed once: both answer to RN1, and nothing recorded
// tells which the notebook levels. The command asks, naming both, and writes onto the chosen one.
TEST_F(LevelingNames, ACopyOfABenchmarkIsAskedFor) {
    for (const bool copyChosen : {false, true}) {
        SCOPED_TRACE(copyChosen ? "the copy chosen" : "the typed point chosen");
        ed->doc = kz::Document();
        addCogoPoint(ed->doc, 10, 250000, 7500000, 700, "RN1");
        addCogoPoint(ed->doc, 12, 250060, 7500000, 0, "RN2");
        std::set<int32_t> ids{ed->doc.points[0].id};
        const std::string text = kz::clipboardText(kz::clipboardDocument(ed->doc, ids), {0, 0});
        kz::Document clip;
        ASSERT_TRUE(kz::readClipboardText(text, clip, nullptr, nullptr));
        kz::pasteClipboardDocument(ed->doc, clip, {5, 0});
        ASSERT_EQ(ed->doc.points.size(), 3u);
        const int32_t copy = ed->doc.points[2].number;
        const size_t from = mark();
        line("NIVGEOMETRICO");
        line(writeFile(dir, "rn12.csv", "ponto;re;vante;intermediaria;distancia\nRN1;1.500;;;0\nRN2;;0.300;;60\n"));
        EXPECT_EQ(prompt(), "Mais de um ponto do desenho responde ao nome RN1 da caderneta (10: ponto 10, sem arquivo de "
                            "origem; " + std::to_string(copy) + ": ponto " + std::to_string(copy) +
                                ", sem arquivo de origem): qual recebe a cota? [10/" + std::to_string(copy) + "]");
        line(copyChosen ? std::to_string(copy) : "10");
        EXPECT_TRUE(printedSince(from, "Escolhido: RN1: ponto " + std::string(copyChosen ? std::to_string(copy) : "10") +
                                           ", sem arquivo de origem."));
        EXPECT_EQ(prompt(), "Cota da RN de partida <700>");
        line("");
        line("");
        EXPECT_FALSE(running());
        EXPECT_NEAR(ed->doc.points[1].elevation, 701.2, 1e-9);
        EXPECT_TRUE(printedSince(from, "2 ponto(s) COGO do desenho com a cota atualizada (mesmo numero ou descricao)."));
    }
}

// Two field books saved one after the other under one path (another day's over the first) are
// two books: the notebook's 5 and 7, which both drew, are asked for, each book named by its path
// and its place among the books of that path, and the heights go onto the chosen book's alone.
TEST_F(LevelingNames, TwoBooksSavedUnderOnePathAreAskedForApart) {
    addCogoPoint(ed->doc, 1001, 250000, 7500500, 0, "R controle");
    addCogoPoint(ed->doc, 1002, 250100, 7500300, 702, "A controle");
    std::filesystem::create_directories(dir.path() / "campo");
    const std::string path = (dir.path() / "campo" / "obra.csv").string();
    for (const char* day : {"irradiada_desenho.csv", "irradiada_dia2_desenho.csv"}) {
        std::filesystem::copy_file(sixFormats(day), path, std::filesystem::copy_options::overwrite_existing);
        line("CADERNETA");
        line(path);
        line("");
        ASSERT_FALSE(running());
    }
    std::vector<const kz::CogoPoint*> fives;
    for (const kz::CogoPoint& p : ed->doc.points)
        if (p.description == "bueiro" || p.description == "5 bueiro") fives.push_back(&p);
    ASSERT_EQ(fives.size(), 2u);
    const size_t second = size_t(fives[1] - ed->doc.points.data());
    const double firstHeight = fives[0]->elevation;
    line("NIVGEOMETRICO");
    line(writeFile(dir, "rn.csv", kBenchmarks));
    EXPECT_EQ(prompt().rfind("Nomes da caderneta em pontos de mais de uma origem (5, 7; obra.csv: pontos ", 0), 0u)
        << prompt();
    EXPECT_EQ(prompt().substr(prompt().size() - 23), "[obra.csv/obra.csv (2)]") << prompt();
    line("obra.csv (2)");
    EXPECT_EQ(prompt(), "Cota da RN de partida <" + proposed(ed->doc.points[second].elevation) + ">");
    line("");
    line("A"); // open, the second day's 7 holding a height of its own
    EXPECT_FALSE(running());
    EXPECT_DOUBLE_EQ(fives[0]->elevation, firstHeight); // the first day's 5, as it was
}

} // namespace
} // namespace kztest
