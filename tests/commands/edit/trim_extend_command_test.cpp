/*
 * Exercises the trim and extend commands with clicks, Shift, fences and windows, and checks which
 * pieces remain, what is printed and how undo behaves. The base drawing is a horizontal line
 * crossed by two verticals, so a click between them removes its middle. In quick mode objects
 * serve as edges without being chosen, while standard mode lets the user pick them. That mode is
 * kept in the shared command values, not in the session, so several tests set it before starting a
 * command. The command's D option takes back only steps made since it started.
 */
#include "tests/commands/edit/edit_fixture.h"
#include "core/document/model/document.h"
#include "core/document/editor/doc_tab.h"

namespace kztest {
namespace {

using kz::Vec2;

// The verticals cross the target at x = 10 and x = 20, dividing its 30 units into three equal
// stretches.
class Trim : public EditSession {
protected:
    void SetUp() override {
        EditSession::SetUp();
        target = addSegment({0, 0}, {30, 0});
        v1 = addSegment({10, -5}, {10, 5});
        v2 = addSegment({20, -5}, {20, 5});
    }
    // The capital in each option is the letter that picks it, as in R for apagaR, so the text has
    // to match exactly.
    std::string quickPrompt() const {
        return "Selecione o objeto a aparar ou [Arestas/Cerca/Janela/apagaR/Desfazer/Modo] (rapido; Shift = "
               "estender, arraste no vazio = cerca)";
    }
    int32_t target = 0, v1 = 0, v2 = 0;
};

TEST_F(Trim, StartsInTheRememberedModeOrWithTheSelectionAsEdges) {
    line("TR");
    EXPECT_EQ(prompt(), quickPrompt());
    key(kz::Key::Esc);
    // Lines selected beforehand become the cutting edges: the command empties the selection and
    // starts in standard mode, past the step that asks for edges.
    ed->selection = {v1, v2};
    line("APARAR");
    EXPECT_TRUE(ed->selection.empty());
    EXPECT_NE(prompt().find("(padrao;"), std::string::npos);
    click({15, 0});
    EXPECT_FALSE(entity(target)) << "the middle stretch between the two edges goes";
    // The target is replaced by two pieces, giving 3 - 1 + 2 = 4 lines. With it gone, the
    // verticals hold indexes 0 and 1 and the pieces follow at 2 and 3.
    ASSERT_EQ(entitiesOfType(kz::EntLine).size(), 4u);
    EXPECT_TRUE(near(ed->doc.entities[2].vertices[1].xy(), {10, 0}));
    EXPECT_TRUE(near(ed->doc.entities[3].vertices[0].xy(), {20, 0}));
    EXPECT_GT(ed->doc.entities[2].id, v2) << "pieces get new ids";
    line("");
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_EQ(ed->undoStack.size(), 1u);
}

TEST_F(Trim, EnterFirstTakesAllEdgesAndASecondEnterEnds) {
    kz::editCommandValues().trimQuick = false;
    line("TR");
    EXPECT_NE(prompt().find("(padrao;"), std::string::npos);
    line("");
    EXPECT_EQ(lastLine(), "Todas as arestas. Clique nas partes a remover (Enter termina).");
    EXPECT_NE(prompt().find("(rapido;"), std::string::npos);
    line("");
    EXPECT_FALSE(ed->activeCommand);
}

TEST_F(Trim, PicksByModeAndShift) {
    // This line meets no other object, so it has no edge to be cut by. The short line ends at x =
    // 15 and points at the wall, which it reaches at (25, 20).
    const int32_t lone = addSegment({0, 40}, {10, 40});
    const int32_t shortLine = addSegment({12, 20}, {15, 20});
    const int32_t wall = addSegment({25, 15}, {25, 25});
    struct Case {
        const char* name;
        bool quick;
        Vec2 at;
        bool shift;
        const char* message;
        int32_t gone;  // erased id, 0 none
        int32_t moved; // id whose end moved to `end`, 0 none
        Vec2 end;
    };
    const Case cases[] = {
        {"quick, nothing to cut",
         true,
         {5, 40},
         false,
         "Objeto sem aresta de corte: apagado (modo rapido).",
         lone,
         0,
         {}},
        {"standard, nothing to cut", false, {5, 40}, false, "Sem intersecao para aparar.", 0, 0, {}},
        {"shift extends", true, {14.5, 20}, true, nullptr, 0, shortLine, {25, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kz::editCommandValues().trimQuick = c.quick;
        const size_t undo = ed->undoStack.size();
        line("TR");
        if (!c.quick) ed->selection.clear();
        click(c.at, c.shift);
        if (c.message) {
            EXPECT_EQ(lastLine(), c.message);
        }
        if (c.gone) {
            EXPECT_FALSE(entity(c.gone));
        }
        if (c.moved) {
            EXPECT_TRUE(near(vertex(c.moved, 1), c.end));
        }
        // Exactly one undo step is due when something was erased or moved, and none when the pick
        // was refused.
        EXPECT_EQ(ed->undoStack.size(), undo + (c.gone || c.moved ? 1 : 0));
        key(kz::Key::Esc);
        // The next case picks the same lone line, so the erased one has to come back first.
        if (c.gone) ed->undo();
    }
    (void)wall;
    // In ESTENDER Shift trims.
    kz::editCommandValues().trimQuick = true;
    line("EX");
    click({15, 0}, true);
    EXPECT_FALSE(entity(target));
    key(kz::Key::Esc);
}

TEST_F(Trim, CirclesArcsAndPolylines) {
    const int32_t circle = addCircle({50, 0}, 5);
    const int32_t through = addSegment({40, 0}, {60, 0});
    const int32_t tangent = addCircle({50, 20}, 5);
    addSegment({40, 25}, {60, 25});
    const int32_t arc = addArc({80, 0}, 5, 0, kz::kPi);
    addSegment({80, -10}, {80, 10});
    const int32_t pl = addPolyline({{100, 0, 1}, {110, 0, 2}, {110, 10, 3}}, false);
    addSegment({105, -5}, {105, 5});
    kz::editCommandValues().trimQuick = true;
    line("TR");
    // The horizontal line cuts the circle at 0 and 180 degrees. Picking the top removes the upper
    // half, and the remaining arc runs counterclockwise from pi through the bottom to 0.
    click({50, 5});
    EXPECT_FALSE(entity(circle));
    // This refers into the document's entity list, so it is read before the next click changes
    // that list.
    const kz::Entity& left = ed->doc.entities.back();
    EXPECT_EQ(left.type, kz::EntArc) << "the circle keeps the arc away from the pick";
    EXPECT_NEAR(left.angle1, kz::kPi, 1e-9);
    EXPECT_NEAR(left.angle2, 0, 1e-9);
    (void)through;

    click({50, 15});
    EXPECT_FALSE(entity(tangent)) << "one touching point cuts no circle: quick mode erases it";
    EXPECT_EQ(lastLine(), "Objeto sem aresta de corte: apagado (modo rapido).");

    // Seen from the centre (80, 0) the pick lies at about 40 degrees. The vertical cuts the arc at
    // 90, so the quarter from 0 to 90 goes and 90 to 180 stays.
    click({85 - 0.67, 3.7});
    EXPECT_FALSE(entity(arc));
    EXPECT_EQ(ed->doc.entities.back().type, kz::EntArc);
    EXPECT_NEAR(ed->doc.entities.back().angle1, kz::kPi / 2, 1e-9);
    EXPECT_NEAR(ed->doc.entities.back().angle2, kz::kPi, 1e-9);

    // The pick is on the second segment but the only cut is at (105, 0) on the first, so
    // everything from there to the open end goes. Halfway between z = 1 and z = 2 the new end gets
    // 1.5.
    click({110, 5});
    EXPECT_FALSE(entity(pl));
    const kz::Entity& rest = ed->doc.entities.back();
    ASSERT_EQ(rest.vertices.size(), 2u);
    EXPECT_TRUE(near(rest.vertices[1].xy(), {105, 0}));
    EXPECT_NEAR(rest.vertices[1].z, 1.5, 1e-12) << "z interpolated at the cut";
    key(kz::Key::Esc);
}

TEST_F(Trim, FencesWindowsAndTheirOwnUndo) {
    // Five lines across two edges; a fence across their middles.
    std::vector<int32_t> rows;
    for (int i = 0; i < 5; ++i) rows.push_back(addSegment({0, 20.0 + i}, {30, 20.0 + i}));
    addSegment({10, 15}, {10, 30});
    addSegment({20, 15}, {20, 30});
    line("TR");
    line("C");
    // The fence runs along x = 15, between the edges at 10 and 20, and from y = 18 to 27 it
    // crosses the rows at y = 20 to 24.
    line("15,18");
    line("15,27");
    EXPECT_EQ(lastLine(), "5 corte(s) pela cerca.");
    EXPECT_EQ(ed->undoStack.size(), 1u) << "one undo step for the fence";
    for (int32_t id : rows) EXPECT_FALSE(entity(id));
    line("D");
    EXPECT_EQ(lastLine(), "Desfeito.");
    for (int32_t id : rows) EXPECT_TRUE(entity(id));

    line("C");
    line("50,50");
    line("60,60");
    EXPECT_EQ(lastLine(), "0 corte(s) pela cerca.");
    EXPECT_TRUE(ed->undoStack.empty()) << "a fence that cuts nothing leaves the undo stack as it was";
    line("J");
    line("50,50");
    line("60,60");
    EXPECT_EQ(lastLine(), "0 corte(s) pela janela.");

    // Each click is a step of its own, so two D answers restore both lines and the third finds
    // nothing left.
    click({15, 0});
    click({15, 20});
    line("D");
    line("D");
    EXPECT_TRUE(entity(target));
    EXPECT_TRUE(entity(rows[0]));
    line("D");
    EXPECT_EQ(lastLine(), "Nada para desfazer neste comando.");
    line("X");
    EXPECT_EQ(lastLine(), "Opcao invalida.");
    key(kz::Key::Esc);
}

TEST_F(Trim, OwnUndoAtTheSnapshotLimitTakesBackOnlyItsOwnSteps) {
    // Pushing three more than the limit drops the oldest snapshots and leaves the stack full, so
    // the command cannot recognise its own step by a growing depth.
    for (size_t i = 0; i < kz::kUndoMaxSnapshots + 3; ++i) ed->pushUndo();
    ASSERT_EQ(ed->undoStack.size(), kz::kUndoMaxSnapshots);
    line("TR");
    click({15, 0});
    EXPECT_FALSE(entity(target));
    EXPECT_EQ(ed->undoStack.size(), kz::kUndoMaxSnapshots) << "the depth does not grow at the limit";
    line("D");
    EXPECT_TRUE(entity(target)) << "the trim is taken back although the depth stood still";
    EXPECT_EQ(lastLine(), "Desfeito.");
    const size_t left = ed->undoStack.size();
    // The stack still holds snapshots from before the command, and this second D must leave them
    // alone.
    line("D");
    EXPECT_EQ(lastLine(), "Nada para desfazer neste comando.");
    EXPECT_EQ(ed->undoStack.size(), left) << "nothing older than the command is undone";
    key(kz::Key::Esc);
}

TEST_F(Trim, ModeOptionAndEraseInside) {
    line("TR");
    line("M");
    EXPECT_EQ(ed->history[ed->history.size() - 1], "Modo padrao: escolha as arestas (opcao Arestas).");
    EXPECT_EQ(prompt(), "Selecione as arestas de corte (Enter = todas)");
    EXPECT_FALSE(kz::editCommandValues().trimQuick) << "the mode is remembered";
    // Picked at y = 3 to stay clear of the target, which crosses this vertical at y = 0.
    click({10, 3});
    line("");
    EXPECT_EQ(lastLine(), "1 aresta(s) de corte.");
    // R opens a selection of objects to erase, closed by Enter. The erasure counts as a step of
    // the command, so D brings the line back.
    line("R");
    click({20, 3});
    line("");
    EXPECT_EQ(lastLine(), "1 objeto(s) apagado(s).");
    EXPECT_FALSE(entity(v2));
    line("D");
    EXPECT_TRUE(entity(v2));
    key(kz::Key::Esc);
}

TEST_F(Trim, PreviewShowsThePartThatWouldGo) {
    line("TR");
    hover({15, 0});
    // The preview works on the object under the cursor, so the checks below mean nothing unless
    // the hover found the target.
    ASSERT_EQ(ed->hoverId, target);
    kz::RecPainter rec = preview({15, 0});
    EXPECT_TRUE(hasPen(rec, 0xff3c46ffu));
    EXPECT_TRUE(touches(rec, screen({15, 0})));
    EXPECT_FALSE(touches(rec, screen({0, 0}))) << "the kept pieces are not drawn";
    EXPECT_FALSE(touches(rec, screen({30, 0})));
    key(kz::Key::Esc);

    // The preview takes its edges as a trim does: in quick mode only objects close by, so the
    // boundary is chosen here.
    const int32_t shortLine = addSegment({12, 3}, {15, 3});
    ed->selection = {v2};
    line("EX");
    hover({14.5, 3});
    ASSERT_EQ(ed->hoverId, shortLine);
    kz::RecPainter ext = preview({14.5, 3});
    EXPECT_TRUE(touches(ext, screen({20, 3}))) << "the line drawn reaching the next edge";
    key(kz::Key::Esc);
}

} // namespace
} // namespace kztest
