/*
 * Types the library's Lisp routines as commands, answers their prompts and checks the prompts, the
 * printed lines and the resulting drawing. An empty answer stands for Enter, which accepts a
 * default or ends a loop depending on the prompt. Routines that work on existing objects take the
 * current selection, so those tests fill it before the command is typed. The order of the answers
 * is part of each test: one answer too few or too many shifts all the later ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "tests/commands/shell/lisp/lisp_drawing_fixture.h"

namespace kztest {
namespace {

// The library's ten routines run through the real engine, answered line by line as a user types.
class LibraryRoutines : public LispDrawing {
protected:
    const kz::Entity& entity(size_t i) const { return ed->doc.entities.items()[i]; }
    // The pointers are borrowed from the document's entity list, so take them again after anything
    // that changes the drawing.
    std::vector<const kz::Entity*> ofType(int32_t type) const {
        std::vector<const kz::Entity*> out;
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.type == type) out.push_back(&e);
        return out;
    }
    // Adds straight to the document and takes no undo step, which lets a test count only the steps
    // of the routine.
    int32_t addText(const std::string& text, double h = 2.5) {
        kz::Entity e = kz::makeEntity(kz::EntText, "0");
        e.vertices.push_back({0, 0, 0});
        e.text = text;
        e.height = h;
        return ed->doc.addEntity(e).id;
    }
    void selectAll() {
        for (const kz::Entity& e : ed->doc.entities.items()) ed->selection.insert(e.id);
    }
};

TEST_F(LibraryRoutines, PoligonalDrawsAlongAzimuths) {
    line("POLIGONAL");
    EXPECT_EQ(prompt(), "Ponto inicial (estacao)");
    // Azimuths run clockwise from north: 90 for 10 goes east to (10,0), then 0 for 5 goes north to
    // (10,5). "abc" is refused and asked again, and Enter ends the traverse.
    answer({"0,0", "90", "10", "0", "5", "abc", ""});
    ASSERT_FALSE(ed->activeCommand) << prompt();
    const auto lines = ofType(kz::EntLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0]->vertices[1].x, 10, 1e-9);
    EXPECT_NEAR(lines[0]->vertices[1].y, 0, 1e-9);
    EXPECT_NEAR(lines[1]->vertices[1].x, 10, 1e-9);
    EXPECT_NEAR(lines[1]->vertices[1].y, 5, 1e-9);
    EXPECT_TRUE(printed("Az 90d00'00.0\"  D=10.000  ->  E=10.000  N=0.000"));
    EXPECT_TRUE(printed("Valor invalido."));
    // From (10,5) back to (0,0): the square root of 125 is 11.180.
    EXPECT_TRUE(printed("Distancia final ate o ponto inicial: 11.180 m"));
}

TEST_F(LibraryRoutines, NumptAddsNumberedPoints) {
    line("NUMPT");
    EXPECT_EQ(prompt(), "Numero inicial <1>");
    // Enter takes the proposed 1, and PV becomes the description of every point of this run.
    answer({"", "PV"});
    EXPECT_EQ(prompt(), "Local do ponto 1 (Enter p/ terminar)");
    answer({"5,6", ""});
    EXPECT_EQ(prompt(), "Local do ponto 2 (Enter p/ terminar)");
    // A comma means two things here: at the point prompt "7,8" is a pair of coordinates, at the
    // elevation prompt "12,5" is the number 12.5.
    answer({"7,8", "12,5", ""});
    ASSERT_FALSE(ed->activeCommand) << prompt();
    ASSERT_EQ(ed->doc.points.size(), 2u);
    EXPECT_EQ(ed->doc.points[0].number, 1);
    EXPECT_EQ(ed->doc.points[0].easting, 5);
    EXPECT_EQ(ed->doc.points[0].elevation, 0) << "Enter at the elevation prompt";
    EXPECT_EQ(ed->doc.points[0].description, "PV");
    EXPECT_EQ(ed->doc.points[1].number, 2);
    EXPECT_EQ(ed->doc.points[1].elevation, 12.5);
    EXPECT_TRUE(printed("Ponto 2  Z=12.500"));
}

struct NumptCase {
    std::vector<int32_t> held; // the drawing's points before
    const char* start;         // typed at "Numero inicial"
    std::vector<int32_t> given;
    // One longer than given, because the last prompt is answered with Enter and adds no point.
    std::vector<std::string> asked; // the "Local do ponto" prompts, in order
};

// NUMPT steps over a number another point holds, as the commands that add points do: it never
// asks for a point it then refuses.
TEST_F(LibraryRoutines, NumptStepsOverTakenNumbers) {
    // In the first row 5 is taken: starting from 3 the routine gives 3 and 4, steps over 5, gives
    // 6 and then offers 7. An empty start takes the proposed number, which is 6 when 5 is held.
    const NumptCase cases[] = {
        {{5}, "3", {3, 4, 6}, {"3", "4", "6", "7"}},
        {{3, 4, 6}, "3", {5, 7}, {"5", "7", "8"}},
        {{5}, "", {6, 7}, {"6", "7", "8"}},
        // Numbers are handed out from 1: a start of 0 or below gives 1 (0 was no number at all,
        // the routine ended without asking); past the largest number (1+ turns it negative) the
        // lowest free one follows.
        {{}, "0", {1, 2}, {"1", "2", "3"}},
        {{1}, "-5", {2}, {"2", "3"}},
        {{2147483646}, "2147483645", {2147483645, 2147483647, 1}, {"2147483645", "2147483647", "1", "2"}},
    };
    for (const NumptCase& c : cases) {
        SCOPED_TRACE(c.start);
        // The rows share one session, so the points of the row before have to go first.
        ed->doc.points.clear();
        for (int32_t n : c.held) {
            kz::CogoPoint p;
            p.number = n;
            p.id = ed->doc.nextId++;
            ed->doc.points.push_back(p);
        }
        line("NUMPT");
        // The second answer is Enter at the description prompt.
        answer({c.start, ""});
        for (size_t i = 0; i < c.given.size(); ++i) {
            EXPECT_EQ(prompt(), "Local do ponto " + c.asked[i] + " (Enter p/ terminar)");
            answer({std::to_string(10 * (i + 1)) + ",0", "1"});
        }
        EXPECT_EQ(prompt(), "Local do ponto " + c.asked.back() + " (Enter p/ terminar)");
        line("");
        ASSERT_FALSE(ed->activeCommand) << prompt();
        // A refusal by ADDPONTO would leave an error line here even if the prompts had looked
        // right.
        for (const std::string& l : ed->history) EXPECT_EQ(l.find("erro LISP"), std::string::npos) << l;
        ASSERT_EQ(ed->doc.points.size(), c.held.size() + c.given.size());
        // New points are appended after the held ones, so the index starts at held.size().
        for (size_t i = 0; i < c.given.size(); ++i) EXPECT_EQ(ed->doc.points[c.held.size() + i].number, c.given[i]);
    }
}

TEST_F(LibraryRoutines, SomatxtReadsCommaDecimals) {
    addText("12,5");
    addText("abc");
    addText("7");
    selectAll();
    line("SOMATXT");
    // 12.5 + 7 = 19.5; "abc" is neither added nor counted.
    EXPECT_TRUE(printed("Soma de 2 texto(s) numerico(s): 19.500"));
    // The first run emptied the selection, so this one has to ask.
    line("SOMATXT");
    EXPECT_EQ(running(), "LISP") << "an empty selection asks";
    key(kz::Key::Enter);
    EXPECT_TRUE(printed("Soma de 0 texto(s) numerico(s): 0.000"));
}

// The routine is one undo step, however many texts it changes.
TEST_F(LibraryRoutines, AlttxtSetsHeightsInOneStep) {
    addText("a");
    addText("b");
    addLine();
    selectAll();
    line("ALTTXT");
    EXPECT_EQ(prompt(), "Nova altura");
    line("5");
    // The line is selected too, but only the two texts are changed and counted.
    EXPECT_TRUE(printed("2 texto(s) alterado(s)."));
    for (const kz::Entity* t : ofType(kz::EntText)) EXPECT_EQ(t->height, 5);
    EXPECT_EQ(undoSteps(), 1u);
    // A single undo has to bring back both heights, which proves that the changes were grouped.
    line("DESFAZER");
    for (const kz::Entity* t : ofType(kz::EntText)) EXPECT_EQ(t->height, 2.5);
}

TEST_F(LibraryRoutines, SomacompAddsLengths) {
    eval("(entmake '((0 . \"LINE\") (10 0 0) (11 3 4)))");
    eval("(entmake '((0 . \"CIRCLE\") (10 0 0) (40 . 1)))");
    addText("x");
    selectAll();
    line("SOMACOMP");
    // 5 for the line plus 2 * pi for the circle is 11.283. The text has no length and is left out
    // of the count.
    EXPECT_TRUE(printed("Comprimento total (2 objetos): 11.283 m"));
}

TEST_F(LibraryRoutines, InctxtNumbersTexts) {
    line("INCTXT");
    // Prefix, Enter for the default first number 1, then increment 2, which gives P-1 and P-3.
    answer({"P-", "", "2"});
    EXPECT_EQ(prompt(), "Posicao de P-1 (Enter p/ terminar)");
    answer({"0,0", "10,0", ""});
    const auto texts = ofType(kz::EntText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "P-1");
    EXPECT_EQ(texts[1]->text, "P-3");
    EXPECT_EQ(texts[1]->vertices[0].x, 10);
    EXPECT_EQ(texts[1]->height, ed->doc.labelHeight);
}

TEST_F(LibraryRoutines, RotcoordLabelsCoordinates) {
    // Offsets are measured in label heights, so the expected positions hold for any default
    // height.
    const double h = ed->doc.labelHeight;
    line("ROTCOORD");
    answer({"1,2", "5,6", ""});
    ASSERT_EQ(ofType(kz::EntLine).size(), 1u);
    const auto texts = ofType(kz::EntText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "E=1.000");
    EXPECT_NEAR(texts[0]->vertices[0].x, 5 + 0.3 * h, 1e-12);
    EXPECT_NEAR(texts[0]->vertices[0].y, 6 + 0.3 * h, 1e-12);
    EXPECT_EQ(texts[1]->text, "N=2.000");
    // The second text hangs below the point: one text height plus the same gap of 0.3 h.
    EXPECT_NEAR(texts[1]->vertices[0].y, 6 - 1.3 * h, 1e-12);
}

TEST_F(LibraryRoutines, AzdistWritesAzimuthAndDistance) {
    line("AZDIST");
    answer({"0,0", "-10,0", ""});
    const std::string label = "Az 270d00'00.0\"  D=10.000 m";
    EXPECT_TRUE(printed(label));
    const auto texts = ofType(kz::EntText);
    ASSERT_EQ(texts.size(), 1u);
    // West is an angle of pi, and the half turn makes it 2 * pi. The sum is stored as it is, not
    // reduced to 0, so the test compares with the full turn.
    EXPECT_EQ(texts[0]->text, label);
    // West reads upside down: the text turns by half a turn to read east.
    EXPECT_NEAR(texts[0]->rotation, 2 * 3.141592653589793, 1e-12);
}

TEST_F(LibraryRoutines, RotcotaOutsideTheSurface) {
    line("ROTCOTA");
    // The session has no surface, so the point gets a message instead of a label; Enter then
    // leaves the routine.
    answer({"1,1", ""});
    EXPECT_TRUE(printed("Fora da superficie."));
    EXPECT_EQ(entities(), 0u);
}

TEST_F(LibraryRoutines, Gira2pRotatesThroughTheRotateCommand) {
    eval("(entmake '((0 . \"LINE\") (10 0 0) (11 10 0)))");
    selectAll();
    line("GIRA2P");
    EXPECT_EQ(prompt(), "Ponto base (centro do giro)");
    // The base, then a point on the old direction and one on the new. From east to north is 90
    // degrees counterclockwise, which takes the end of the line from (10,0) to (0,10).
    answer({"0,0", "10,0", "0,10"});
    ASSERT_FALSE(ed->activeCommand) << prompt();
    EXPECT_TRUE(printed("Girado 90.0000 graus."));
    EXPECT_NEAR(entity(0).vertices[1].x, 0, 1e-9);
    EXPECT_NEAR(entity(0).vertices[1].y, 10, 1e-9);
}

} // namespace
} // namespace kztest
