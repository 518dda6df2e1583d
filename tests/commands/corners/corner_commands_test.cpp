/*
 * Works CONCORDAR (fillet) and CHANFRO (chamfer) through typed options, clicks, Shift+click and
 * Esc, then checks prompts, geometry and undo depth. The radius, distances and trim choice live in
 * cornerCommandValues(), which outlasts a single command, so the fixture resets it around each
 * test. A corner that succeeds ends the command and leaves one undo step; one that fails leaves
 * the command waiting for another second object. In multiple mode the command goes back to its
 * first prompt after each corner until Enter.
 */
#include <cmath>
#include <string>
#include <vector>

#include "core/commands/corners/corner_commands.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "tests/commands/edit/edit_fixture.h"

namespace kztest {
namespace {

using kz::Vec2;

class Corners : public EditSession {
protected:
    // The values are reset before and after each test, because a radius left behind would change
    // the prompts and corners of whatever test runs next.
    void SetUp() override {
        EditSession::SetUp();
        kz::cornerCommandValues() = {};
    }
    void TearDown() override {
        kz::cornerCommandValues() = {};
        EditSession::TearDown();
    }
    // The worked pair: (0,0)-(10,0) and (12,2)-(12,10).
    void addPair() {
        // The segments do not touch. Extended, they meet at (12,0), so the ends that move are
        // vertex 1 of the first and vertex 0 of the second.
        a = addSegment({0, 0}, {10, 0});
        b = addSegment({12, 2}, {12, 10});
    }
    int32_t a = 0, b = 0;
};

TEST_F(Corners, PromptsAndOptionsByTable) {
    struct Case {
        const char* command;
        std::vector<std::string> typed;
        std::string lastPrinted; // "" when nothing is expected
        std::string prompt;
    };
    // A bare number sets the radius in CONCORDAR, but CHANFRO, with two distances, refuses it. In
    // CHANFRO "a" means the angle, so trimming needs "ap". After "d", "2" the second distance
    // offers the first as its default. The angles 0 and 180 are themselves refused, and -5 is
    // stopped earlier with another message. An unknown word at the Sim/Nao question keeps the
    // current choice, so "a", "x" comes back with aparar=sim.
    const Case cases[] = {
        {"CONCORDAR",
         {},
         "",
         "Selecione o primeiro objeto ou [Raio/Polilinha/Aparar/Multiplo] (raio=0.000, aparar=sim)"},
        {"CONCORDAR",
         {"5"},
         "",
         "Selecione o primeiro objeto ou [Raio/Polilinha/Aparar/Multiplo] (raio=5.000, aparar=sim)"},
        {"CHANFRO",
         {"5"},
         "Opcao invalida.",
         "Selecione o primeiro objeto ou [Distancia/Angulo/Polilinha/aParar/Multiplo] (dist1=1.000 dist2=1.000, "
         "aparar=sim)"},
        {"CONCORDAR", {"a"}, "", "Aparar os objetos [Sim/Nao] <Sim>"},
        {"CHANFRO", {"a"}, "", "Comprimento do chanfro no primeiro objeto <1>"},
        {"CHANFRO", {"ap"}, "", "Aparar os objetos [Sim/Nao] <Sim>"},
        {"CHANFRO", {"d", "2"}, "", "Segunda distancia do chanfro <2>"},
        {"CHANFRO", {"a", "", "0"}, "Angulo entre 0 e 180.", "Angulo do chanfro com o primeiro objeto (graus) <45>"},
        {"CHANFRO",
         {"a", "", "180"},
         "Angulo entre 0 e 180.",
         "Angulo do chanfro com o primeiro objeto (graus) <45>"},
        {"CHANFRO", {"a", "", "-5"}, "Valor invalido.", "Angulo do chanfro com o primeiro objeto (graus) <45>"},
        {"CHANFRO",
         {"a", "2", "30"},
         "",
         "Selecione o primeiro objeto ou [Distancia/Angulo/Polilinha/aParar/Multiplo] (comprimento=2.000 angulo=30.00, "
         "aparar=sim)"},
        {"CONCORDAR",
         {"a", "x"},
         "",
         "Selecione o primeiro objeto ou [Raio/Polilinha/Aparar/Multiplo] (raio=0.000, aparar=sim)"},
        {"CONCORDAR",
         {"a", "nao"},
         "",
         "Selecione o primeiro objeto ou [Raio/Polilinha/Aparar/Multiplo] (raio=0.000, aparar=nao)"},
        {"CONCORDAR",
         {"m"},
         "Multiplo: repete ate Enter.",
         "Selecione o primeiro objeto ou [Raio/Polilinha/Aparar/Multiplo] (raio=0.000, aparar=sim, multiplo)"},
        {"CONCORDAR", {"r", "x"}, "Valor invalido.", "Raio da concordancia <0>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " after " + std::to_string(c.typed.size()) + " answers");
        // Without this reset the radius 5 typed in the second case would show up in the prompts of
        // the later CONCORDAR cases.
        kz::cornerCommandValues() = {};
        ed->history.clear();
        line(c.command);
        answer(c.typed);
        EXPECT_EQ(prompt(), c.prompt);
        // A blank lastPrinted skips this check, and such a case rests on the prompt alone.
        if (!c.lastPrinted.empty()) {
            EXPECT_EQ(lastLine(), c.lastPrinted);
        }
        // Every case leaves its command waiting; without Esc the next command name would be read
        // as an answer.
        key(kz::Key::Esc);
    }
}

TEST_F(Corners, FilletOfTheWorkedPairWithUndo) {
    addPair();
    line("CONCORDAR");
    line("r");
    line("1");
    // The lines meet at a right angle at (12,0), so radius 1 cuts each back by 1, to (11,0) and
    // (12,1), with the arc's centre at (11,1). The first pick stays selected while the second is
    // awaited, and the selection must be empty again once the corner is made.
    click({5, 0});
    EXPECT_EQ(ed->selection.count(a), 1u);
    EXPECT_EQ(prompt(), "Selecione o segundo objeto (Shift+clique = canto vivo)");
    click({12, 6});
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_TRUE(near(vertex(a, 1), {11, 0}));
    EXPECT_TRUE(near(vertex(b, 0), {12, 1}));
    const auto arcs = entitiesOfType(kz::EntArc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_TRUE(near(arcs[0]->vertices[0].xy(), {11, 1}));
    EXPECT_TRUE(ed->selection.empty());
    line("U");
    EXPECT_EQ(ed->doc.entities.size(), 2u) << "one undo takes the whole corner back";
    EXPECT_TRUE(near(vertex(a, 1), {10, 0}));
    line("REDO");
    EXPECT_EQ(ed->doc.entities.size(), 3u);
    line("CONCORDAR");
    EXPECT_EQ(prompt(), "Selecione o primeiro objeto ou [Raio/Polilinha/Aparar/Multiplo] (raio=1.000, aparar=sim)")
        << "the radius stays for the run";
    key(kz::Key::Esc);
}

TEST_F(Corners, FailureKeepsWaitingAndShiftMakesASharpCorner) {
    addPair();
    line("CONCORDAR");
    // Radius 11 would touch the second line at (12,11), beyond its end at (12,10), so the corner
    // cannot be made.
    line("11");
    click({5, 0});
    click({12, 6});
    EXPECT_EQ(lastLine(), "Nao foi possivel fazer o concordancia: raio grande demais para os objetos.");
    EXPECT_EQ(prompt(), "Selecione o segundo objeto (Shift+clique = canto vivo)");
    EXPECT_TRUE(ed->undoStack.empty());
    // The same command is still running. Shift makes this pick act as radius 0: both lines reach
    // (12,0) and no arc is added.
    click({12, 6}, true);
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_TRUE(near(vertex(a, 1), {12, 0}));
    EXPECT_TRUE(near(vertex(b, 0), {12, 0}));
    EXPECT_TRUE(entitiesOfType(kz::EntArc).empty());
    EXPECT_DOUBLE_EQ(kz::cornerCommandValues().radius, 11) << "Shift leaves the radius";
}

TEST_F(Corners, ChamferDistancesAngleAndMultipleMode) {
    addPair();
    // The second pair is the first moved 20 to the right, so its results can be compared directly.
    const int32_t c = addSegment({20, 0}, {30, 0});
    const int32_t d = addSegment({32, 2}, {32, 10});
    line("CHANFRO");
    // The first distance applies to the object picked first: 1 back from (12,0) gives (11,0), and
    // 3 along the second line gives (12,3).
    answer({"d", "1", "3", "m"});
    click({5, 0});
    click({12, 6});
    EXPECT_EQ(prompt(),
              "Selecione o primeiro objeto ou [Distancia/Angulo/Polilinha/aParar/Multiplo] (dist1=1.000 dist2=3.000, "
              "aparar=sim, multiplo)");
    auto lines = entitiesOfType(kz::EntLine);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(near(lines.back()->vertices[0].xy(), {11, 0}));
    EXPECT_TRUE(near(lines.back()->vertices[1].xy(), {12, 3}));
    // Options can still be changed between corners. A length of 1 at 45 degrees reaches the second
    // line at 1 * tan 45 = 1, hence (31,0) and (32,1).
    answer({"a", "1", "45"});
    click({25, 0});
    click({32, 6});
    lines = entitiesOfType(kz::EntLine);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_TRUE(near(lines.back()->vertices[0].xy(), {31, 0}, 1e-9));
    EXPECT_TRUE(near(lines.back()->vertices[1].xy(), {32, 1}, 1e-9));
    EXPECT_TRUE(near(vertex(c, 1), {31, 0}));
    EXPECT_TRUE(near(vertex(d, 0), {32, 1}));
    line("");
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_EQ(ed->undoStack.size(), 2u) << "one undo step per corner";
}

TEST_F(Corners, WholePolylineRuns) {
    const int32_t square = addPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    line("CONCORDAR");
    line("p");
    click({5, 0});
    // The radius is 0 after the reset, so the whole polyline is refused, but the command stays
    // open and takes the 6 typed next.
    EXPECT_EQ(lastLine(), "Defina um raio maior que zero (opcao Raio).");
    line("6");
    line("p");
    click({5, 0});
    // Each fillet of radius 6 uses 6 of both sides it joins. Two neighbours would need 12 of a
    // side of 10, so only two opposite corners fit.
    EXPECT_EQ(lastLine(), "2 vertice(s) com concordancia; 2 nao couberam (segmento curto).");
    EXPECT_FALSE(ed->activeCommand);
    line("U");
    line("CHANFRO");
    line("p");
    click({5, 0});
    EXPECT_EQ(lastLine(), "4 vertice(s) com chanfro.");
    // Each of the four corners becomes two vertices, 4 * 2 = 8. The U above had first restored the
    // plain square.
    EXPECT_EQ(entity(square)->vertices.size(), 8u);
    const int32_t two = addSegment({0, 50}, {10, 50});
    (void)two;
    line("CHANFRO");
    line("p");
    click({5, 50});
    EXPECT_EQ(lastLine(), "Selecione uma POLILINHA com 3 vertices ou mais.");
    key(kz::Key::Esc);
}

TEST_F(Corners, PreviewDrawsTheCornerAtTheHoveredObject) {
    addPair();
    line("CONCORDAR");
    line("1");
    click({5, 0});
    // Only the first object has been clicked; hovering over the second must draw the corner
    // without making it.
    const kz::RecPainter rec = preview({12, 6});
    EXPECT_TRUE(hasPen(rec, 0xFF78E650u));
    EXPECT_EQ(ed->doc.entities.size(), 2u) << "the preview changes nothing";
    key(kz::Key::Esc);
}

} // namespace
} // namespace kztest
