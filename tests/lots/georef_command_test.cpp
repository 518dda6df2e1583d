/*
 * Checks the reading of control point pairs from text and the GEOREF command that moves a drawing
 * by them. The PairFile cases call readControlPointText on short texts and look at the origins,
 * destinations and error it gives back. The Georef cases work through the editor of LotSession:
 * they add entities, give typed answers and clicks in the order the command asks for them, then
 * read the printed lines and the changed drawing. Many messages are compared as exact text, so
 * rewording one in the command breaks a test here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/lots/georef_command.h"
#include "lots/lot_fixture.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

using kz::Vec2;

TEST(PairFile, LinesOfEveryForm) {
    // The first form has decimal commas with semicolons between numbers, the second decimal points
    // with commas between them; both give (10.5, 20.5) to (30.5, 40.5). In the last form the
    // header puts map before source, so 500000.5,7400000.25,10,20 gives the origin (10, 20), and
    // the row with enable 0 gives no pair.
    struct Case {
        const char* text;
        std::vector<Vec2> origins, destinations;
    } cases[] = {
        {"10,5;20,5;30,5;40,5\n", {{10.5, 20.5}}, {{30.5, 40.5}}},
        {"10.5,20.5,30.5,40.5\n", {{10.5, 20.5}}, {{30.5, 40.5}}},
        {"1, 2, 3, 4\r\n", {{1, 2}}, {{3, 4}}},
        {"P1 1 2 3 4\n# comentario\n\nP2\t5\t6\t7\t8\n", {{1, 2}, {5, 6}}, {{3, 4}, {7, 8}}},
        {"mapX,mapY,sourceX,sourceY,enable,dX,dY,residual\n500000.5,7400000.25,10,20,1,0,0,0\n1,2,3,4,0,0,0,0\n",
         {{10, 20}}, {{500000.5, 7400000.25}}},
    };
    for (const Case& c : cases) {
        std::vector<Vec2> o, d;
        std::string error;
        ASSERT_TRUE(kz::readControlPointText(c.text, "pares.txt", o, d, error)) << c.text << error;
        EXPECT_EQ(o, c.origins) << c.text;
        EXPECT_EQ(d, c.destinations) << c.text;
    }
    std::vector<Vec2> o, d;
    std::string error;
    EXPECT_FALSE(kz::readControlPointText("1 2 3 4\n5 6 7\n", "pares.txt", o, d, error));
    EXPECT_EQ(error, "pares.txt:2: linha com menos de 4 numeros");
    EXPECT_FALSE(kz::readControlPointText("so texto\n", "pares.txt", o, d, error));
    // A search by rfind from position 0 can match only at the start, so the rest of the message is
    // left free.
    EXPECT_EQ(error.rfind("pares.txt: nenhum par de pontos no arquivo", 0), 0u);
}

// A number that is none refuses its line (a "nan" was passed over as a word, and the numbers after
// it took its place), and a last line the end of the file cut gives no pair.
TEST(PairFile, ANumberThatIsNoneOrCutShortIsRefusedAtItsLine) {
    // 1e400 is beyond the range of a double, so it is refused like the malformed 1..8 instead of
    // becoming infinity.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 2 3 4\n5 nan 6 7 8\n", "pares.txt:2: número inválido"},
        {"1 2 3 4\n5 6 7 1..8\n", "pares.txt:2: número inválido"},
        {"1 2 3 4\n5 6 7 1e400\n", "pares.txt:2: número inválido"},
        {"10.50 20.50 30.50 40.50\n11.50 21.50 31.50 41.50\n12.50 22.50 32.50 42.5",
         "pares.txt:3: linha cortada pelo fim do arquivo (sem fim de linha)"},
        {"10.50 20.50 30.50 40.50\n11.50 21.50 31.50 41.50\n12.50 22.50 32.50",
         "pares.txt:3: linha cortada pelo fim do arquivo (sem fim de linha)"},
    };
    for (const auto& c : cases) {
        std::vector<Vec2> o, d;
        std::string error;
        EXPECT_FALSE(kz::readControlPointText(c.text, "pares.txt", o, d, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::vector<Vec2> o, d;
    std::string error;
    // A missing line end alone is no refusal: this last number is 42.50, with two decimals like
    // the others, where the refused text stopped at 42.5.
    ASSERT_TRUE(kz::readControlPointText("10.50 20.50 30.50 40.50\n11.50 21.50 31.50 41.50\n12.50 22.50 32.50 42.50",
                                         "pares.txt", o, d, error))
        << error;
    EXPECT_EQ(d.size(), 3u);
    // A pair file an editor saved in UTF-8 with its byte order mark reads as the same pairs.
    std::vector<Vec2> markedOrigins, markedDestinations;
    // The literal is split after \xBF because a hex escape takes in every hex digit that follows,
    // and would swallow the 10.
    ASSERT_TRUE(kz::readControlPointText("\xEF\xBB\xBF" "10.50 20.50 30.50 40.50\r\n11.50 21.50 31.50 41.50\r\n",
                                         "pares.txt", markedOrigins, markedDestinations, error))
        << error;
    EXPECT_EQ(markedOrigins, (std::vector<Vec2>{{10.5, 20.5}, {11.5, 21.5}}));
}

class Georef : public LotSession {};

TEST_F(Georef, TypedPairsMoveTheWholeDrawing) {
    kz::Entity seg = kz::makeEntity(kz::EntLine, "0");
    // Both ends have z = 5 so that a fit that wrongly scaled heights would show.
    seg.vertices = {{0, 0, 5}, {10, 0, 5}};
    const int32_t id = ed->doc.addEntity(seg).id;
    kz::Entity text = kz::makeEntity(kz::EntText, "0");
    text.vertices = {{0, 0, 0}};
    text.height = 1;
    const int32_t t = ed->doc.addEntity(text).id;
    ed->doc.sheets.emplace_back();
    ed->doc.sheets[0].mainCenter = {10, 0};
    kz::Input enter;
    line("GEOREF");
    ed->deliverInput(enter); // nothing selected: the whole drawing
    // The empty answer takes the default method, which the messages below show to be Helmert.
    answer({""});
    EXPECT_EQ(prompt(), "Ponto de ORIGEM 1 (Enter = calcular)");
    click({0, 0});
    ed->deliverInput(enter); // the unmatched origin goes
    EXPECT_EQ(prompt(), "Ponto de ORIGEM 1 (Enter = calcular)");
    // The origins lie 10 apart going east and their destinations 20 apart going north, hence scale
    // 2 and a rotation of 90 degrees.
    click({0, 0});
    click({100, 100});
    click({10, 0});
    click({100, 120});
    // Marked before the Enter that calculates, so only lines printed by the calculation are
    // searched.
    const size_t from = mark();
    ed->deliverInput(enter);
    EXPECT_TRUE(printedSince(from, "  par 1: residuo 0,000 m"));
    EXPECT_TRUE(printedSince(from, "Ajuste Helmert (conforme: translacao, rotacao e escala): RMS 0,000 m, maior 0,000 "
                                   "m, rotacao 90,0000 graus, escala 2,000000."));
    answer({"S"});
    EXPECT_EQ(lastLine(), "Georreferenciado (Helmert (conforme: translacao, rotacao e escala)): desenho todo, rotacao "
                          "90,0000 graus, escala 2,000000, RMS 0,000 m.");
    const kz::Entity* moved = ed->doc.findEntity(id);
    EXPECT_NEAR(moved->vertices[1].x, 100, 1e-9);
    EXPECT_NEAR(moved->vertices[1].y, 120, 1e-9);
    EXPECT_EQ(moved->vertices[1].z, 5);
    // The text height follows the scale, 1 to 2, and the sheet centre moves with the drawing: (10,
    // 0) goes to (100, 120).
    EXPECT_NEAR(ed->doc.findEntity(t)->height, 2, 1e-9);
    EXPECT_NEAR(ed->doc.sheets[0].mainCenter.y, 120, 1e-9);
}

TEST_F(Georef, FilePairsUseTheMethodChosenForThemAndNoLeavesAll) {
    TempFolder folder;
    const std::string path = (folder.path() / "pares.txt").string();
    // These pairs are x' = 2x + 5 and y' = y + 5. The axes scale differently, so a residual of
    // zero needs the affine method. The unnamed stream closes at the end of the statement, before
    // the command opens the file.
    std::ofstream(path) << "0 0 5 5\n10 0 25 5\n0 10 5 15\n";
    kz::Entity seg = kz::makeEntity(kz::EntLine, "0");
    seg.vertices = {{0, 0, 0}, {10, 10, 0}};
    const int32_t id = ed->doc.addEntity(seg).id;
    // With a selection already made, the answers start at the pairs, without the Enter that takes
    // the whole drawing.
    ed->selection = {id};
    line("-GEOREF");
    answer({"A", path, "AFIM"});
    EXPECT_EQ(prompt(), "Residuo medio (RMS) 0,000 m. Aplicar? [Sim/Nao/Tabela] <Sim>");
    // Taken after the calculation and before the refusal: answering N must add no undo step.
    const size_t undo = ed->undoStack.size();
    answer({"N"});
    EXPECT_EQ(lastLine(), "Nada foi alterado.");
    EXPECT_EQ(ed->undoStack.size(), undo);
    line("-GEOREF");
    // AF is enough to choose AFIM, and T both applies the fit and draws the table. The corner (10,
    // 10) goes to (25, 15).
    answer({"A", path, "AF", "T"});
    EXPECT_NEAR(ed->doc.findEntity(id)->vertices[1].x, 25, 1e-9);
    EXPECT_NEAR(ed->doc.findEntity(id)->vertices[1].y, 15, 1e-9);
    EXPECT_NE(lastLine().find("1 objeto(s)"), std::string::npos);
    EXPECT_FALSE(onLayer("LEV-TABELAS", kz::EntText).empty());
}

TEST_F(Georef, TooFewPairsEndsWithTheReason) {
    line("GEOREF");
    ed->deliverInput(kz::Input{});
    answer({"P"});
    click({0, 0});
    click({1, 1});
    ed->deliverInput(kz::Input{});
    EXPECT_EQ(lastLine(), "Nao foi possivel calcular: o metodo Polinomial de 2a ordem precisa de pelo menos 6 pares.");
    // The command ends on this failure instead of asking for more pairs.
    EXPECT_FALSE(ed->activeCommand);
}

} // namespace
} // namespace kztest
