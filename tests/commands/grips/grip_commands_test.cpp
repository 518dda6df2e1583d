/*
 * Drives the grips of selected objects through the editor: which grips a selection shows, what
 * pressing one starts, and how the command that follows stretches, moves, rotates or scales. The
 * usual path is to add entities, select them by id, press a grip, type an answer or click a
 * target, and then compare vertices, the last printed line and the size of the undo stack. The
 * tests that loop over a table of sessions share one editor, so each row first empties the drawing
 * and the undo stack; otherwise counts would carry over. The last test edits vertices through
 * typed commands instead.
 */
#include <string>
#include <vector>

#include "core/document/editor/undo_snapshot.h"
#include "core/document/input/picking.h"
#include "core/document/model/document.h"
#include "tests/commands/edit/edit_fixture.h"

namespace kztest {
namespace {

using kz::Vec2;

// Ten pixels per drawing unit, so that a segment's midpoint grip lies clear of its vertex grips.
class Grips : public EditSession {
protected:
    void SetUp() override {
        EditSession::SetUp();
        // At this scale the midpoint grip of a side from (0,0) to (10,0) lies 50 pixels from
        // either end.
        ed->viewScale = 10;
    }
    // A press on a grip and the answer typed (or a click when `to` is given).
    void grab(Vec2 at) {
        // Grips are pressed in screen coordinates, so the drawing point goes through the view
        // first. The button is released on the same spot, and the command stays active afterwards,
        // waiting for an answer or a second click.
        const Vec2 s = screen(at);
        ed->mouseMove(s.x, s.y);
        ed->mouseDown(kz::MouseButton::Left, s.x, s.y, false);
        ed->mouseUp(kz::MouseButton::Left, s.x, s.y);
    }
};

TEST_F(Grips, ListOfClosedPolylineLineAndGroupedEntity) {
    const int32_t square = addPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    const int32_t seg = addSegment({20, 0}, {30, 0});
    kz::Entity grouped = kz::makeEntity(kz::EntLine, "0");
    grouped.vertices = {{40, 0, 0}, {50, 0, 0}};
    grouped.group = 7;
    const int32_t member = addEntity(grouped);
    ed->selection = {square, seg, member};
    const std::vector<kz::Grip> g = ed->gripList();
    ASSERT_EQ(g.size(), 4u + 4u + 2u + 1u);
    EXPECT_TRUE(g[7].midpoint);
    // Each object lists its vertices before its midpoints, so the square fills 0 to 7. Number 7
    // belongs to the side from (0,10) back to (0,0), which exists only because the polyline is
    // closed.
    EXPECT_TRUE(near(g[7].point, {0, 5})) << "the closing segment's midpoint";
    EXPECT_TRUE(near(g[10].point, {25, 0}));
    ed->grips = false;
    EXPECT_TRUE(ed->gripList().empty());
}

TEST_F(Grips, LongPolylinesAreBounded) {
    for (size_t n : {size_t(2500), size_t(1999)}) {
        std::vector<kz::Vec3> v;
        for (size_t i = 0; i < n; ++i) v.push_back({double(i), double(i % 2), 0});
        ed->doc.entities.clear();
        ed->selection = {addPolyline(v, false)};
        // With 2500 vertices the list stops at 2000 grips. With 1999 it holds each vertex and the
        // midpoints of the 1998 segments of the open polyline, 3997 in all, so the bound is not on
        // the total with midpoints.
        EXPECT_EQ(ed->gripList().size(), n == 2500 ? 2000u : 1999u + 1998u);
    }
}

TEST_F(Grips, SessionsByTable) {
    struct Case {
        const char* what;
        Vec2 grip;
        std::string typed; // "" a click at `to`
        Vec2 to;
        size_t vertices; // after
        std::string printed;
        bool undoStep;
    };
    // Every row starts from the same closed square with 4 vertices, so 5 means one was inserted
    // and 3 that one was removed. Rows that leave the command without an edit expect no undo step.
    const Case cases[] = {
        {"move a vertex", {10, 0}, "", {12, -2}, 4, "", true},
        {"insert at a midpoint", {5, 0}, "", {5, -3}, 5, "", true},
        {"insert on the closing segment", {0, 5}, "", {-3, 5}, 5, "", true},
        {"remove", {10, 10}, "R", {}, 3, "Vertice removido.", true},
        {"quit", {10, 10}, "S", {}, 4, "", false},
        {"enter", {10, 10}, "<enter>", {}, 4, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ed->doc.entities.clear();
        ed->undoStack.clear();
        ed->history.clear();
        const int32_t pl = addPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
        ed->selection = {pl};
        grab(c.grip);
        ASSERT_TRUE(ed->activeCommand);
        EXPECT_EQ(running(), "ESTICAR");
        // An empty string in the table already means a click, so "<enter>" stands for sending an
        // empty line.
        if (c.typed.empty()) click(c.to);
        else line(c.typed == "<enter>" ? "" : c.typed);
        EXPECT_FALSE(ed->activeCommand);
        EXPECT_EQ(entity(pl)->vertices.size(), c.vertices);
        if (!c.printed.empty()) {
            EXPECT_EQ(lastLine(), c.printed);
        }
        EXPECT_EQ(ed->undoStack.size(), c.undoStep ? 1u : 0u);
        // Goes through std::string because == between two char pointers would compare addresses,
        // not text.
        if (c.what == std::string("move a vertex")) {
            EXPECT_TRUE(near(vertex(pl, 1), {12, -2}));
        }
        if (c.what == std::string("insert on the closing segment")) {
            // A vertex inserted on the closing segment goes to the end of the list, at index 4,
            // and not in front of vertex 0.
            EXPECT_TRUE(near(vertex(pl, 4), {-3, 5}));
        }
        if (c.undoStep) {
            line("U");
            EXPECT_EQ(entity(pl)->vertices.size(), 4u);
            // Vertex 1 shows more than the count does. After the insertion at (5,0) the new vertex
            // held index 1, and after the undo the corner (10,0) is there again.
            EXPECT_TRUE(near(vertex(pl, 1), {10, 0}));
        }
    }
}

TEST_F(Grips, HotGripModesByTable) {
    struct Case {
        const char* what;
        std::vector<std::string> typed; // answers before the click ("" no click)
        Vec2 to;                        // the click, when `click` is set
        bool click;
        std::string prompt; // after the answers, before the click
        Vec2 cornerAfter;   // where the square's vertex (10,0) ends up
        Vec2 lineEndAfter;  // where the other selected line's end (20,0) ends up
        bool undoStep;
    };
    // The pressed grip (10,0) is the base of every mode. A move to (15,5) shifts by (5,5), so
    // (20,0) ends at (25,5). A turn of 90 degrees takes (20,0), ten to the right, to (10,10). A
    // factor of 2 gives 10 + 2 * 10 = 30. Clicks give the same kinds of value: (10,5) lies
    // straight above the base, so 90 degrees, and (13,0) lies 3 away, so a factor of 3 and 10 + 3
    // * 10 = 40.
    const Case cases[] = {
        {"move by click", {"M"}, {15, 5}, true, "Mover para [esTicar/Girar/Escala/Sair]", {15, 5}, {25, 5}, true},
        {"rotate typed", {"g", "90"}, {}, false, "<none>", {10, 0}, {10, 10}, true},
        {"rotate by click",
         {"G"},
         {10, 5},
         true,
         "Angulo de rotacao (graus) [esTicar/Mover/Escala/Sair]",
         {10, 0},
         {10, 10},
         true},
        {"scale typed", {"E", "2"}, {}, false, "<none>", {10, 0}, {30, 0}, true},
        {"scale by click",
         {"ESCALA"},
         {13, 0},
         true,
         "Fator de escala [esTicar/Mover/Girar/Sair]",
         {10, 0},
         {40, 0},
         true},
        {"zero factor refused",
         {"E", "0"},
         {},
         false,
         "Fator de escala [esTicar/Mover/Girar/Sair]",
         {10, 0},
         {20, 0},
         false},
        {"back to stretching",
         {"M", "T"},
         {12, -2},
         true,
         "Novo local do vertice [Remover/Mover/Girar/Escala/Sair]",
         {12, -2},
         {20, 0},
         true},
        {"enter in a mode", {"G", ""}, {}, false, "<none>", {10, 0}, {20, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ed->doc.entities.clear();
        ed->undoStack.clear();
        key(kz::Key::Esc);
        const int32_t pl = addPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
        // Not touched by the grip that is pressed; it shows whether a mode acts on the whole
        // selection. In stretching its end stays at (20,0). Its nearest grip is 5 units away, so
        // the press at (10,0) cannot take it.
        const int32_t seg = addSegment({15, 0}, {20, 0});
        ed->selection = {pl, seg};
        grab({10, 0});
        ASSERT_TRUE(ed->activeCommand);
        answer(c.typed);
        EXPECT_EQ(prompt(), c.prompt);
        if (c.click) click(c.to);
        if (ed->activeCommand) line(""); // Enter ends a mode without change
        EXPECT_FALSE(ed->activeCommand);
        EXPECT_TRUE(near(vertex(pl, 1), c.cornerAfter, 1e-9)) << vertex(pl, 1).x << "," << vertex(pl, 1).y;
        EXPECT_TRUE(near(vertex(seg, 1), c.lineEndAfter, 1e-9)) << vertex(seg, 1).x << "," << vertex(seg, 1).y;
        EXPECT_EQ(ed->undoStack.size(), c.undoStep ? 1u : 0u);
        EXPECT_EQ(ed->selection.size(), 2u) << "the grips follow the objects";
        if (c.undoStep) {
            // One undo must bring back both objects, since a mode changes the whole selection in a
            // single step.
            line("U");
            EXPECT_TRUE(near(vertex(pl, 1), {10, 0}));
            EXPECT_TRUE(near(vertex(seg, 1), {20, 0}));
        }
    }
}

// A turn of zero or a factor of 1 moves nothing: the line says so with a plain 0 or 1, and no
// undo step is taken.
TEST_F(Grips, TurnsAndFactorsThatChangeNothingTakeNoUndoStep) {
    struct Case {
        std::vector<std::string> typed;
        const char* printed;
    };
    // "-0" must print without its sign, while -360 is printed as typed even though it turns
    // nothing.
    const Case cases[] = {
        {{"G", "-0"}, "Rotacionado 0,0000 graus."},
        {{"G", "-360"}, "Rotacionado -360,0000 graus."},
        {{"E", "1"}, "Escala 1,0000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.back());
        ed->doc.entities.clear();
        ed->undoStack.clear();
        ed->modified = false;
        const int32_t seg = addSegment({15, 0}, {20, 0});
        const int32_t other = addSegment({10, 0}, {12, 3});
        ed->selection = {seg, other};
        grab({10, 0});
        answer(c.typed);
        EXPECT_FALSE(ed->activeCommand);
        EXPECT_EQ(lastLine(), c.printed);
        EXPECT_TRUE(ed->undoStack.empty());
        EXPECT_FALSE(ed->modified);
        // Exact comparison on purpose: turning by -360 degrees through sine and cosine would leave
        // a tiny rounding error, so these pass only if the coordinates are left as they were.
        EXPECT_EQ(vertex(seg, 1).x, 20);
        EXPECT_EQ(vertex(seg, 1).y, 0);
        EXPECT_EQ(vertex(other, 1).x, 12);
        EXPECT_EQ(vertex(other, 1).y, 3);
    }
}

TEST_F(Grips, HotGripPreviewShowsTheMovedSelection) {
    const int32_t seg = addSegment({0, 0}, {10, 0});
    ed->selection = {seg};
    grab({10, 0});
    line("M");
    const kz::RecPainter rec = preview({10, 5});
    // The move goes from the grip (10,0) to the pointer at (10,5), a shift of (0,5), so the start
    // of the line is drawn at (0,5) while the entity itself still starts at (0,0).
    EXPECT_TRUE(touches(rec, screen({0, 5}), 1e-6)) << "the line drawn where the move would put it";
    EXPECT_TRUE(near(vertex(seg, 0), {0, 0})) << "the preview changes nothing";
    key(kz::Key::Esc);
}

TEST_F(Grips, LineMidpointMakesAPolylineAndRemovalIsRefusedOnALine) {
    kz::Entity e = kz::makeEntity(kz::EntLine, "0");
    e.vertices = {{0, 0, 4}, {10, 0, 6}};
    const int32_t id = addEntity(e);
    ed->selection = {id};
    grab({5, 0});
    click({5, 5});
    // An inserted midpoint makes three vertices, so the line turns into a polyline and keeps its
    // id.
    ASSERT_EQ(entity(id)->type, kz::EntPolyline);
    EXPECT_EQ(entity(id)->vertices.size(), 3u);
    // The ends lie at z 4 and 6. An interpolated vertex would have 5.
    EXPECT_DOUBLE_EQ(entity(id)->vertices[1].z, 4) << "the new vertex takes the z of the one before";
    // Drops the step of the insertion, so that an empty stack below proves the refused removal
    // took none.
    ed->undoStack.clear();
    const int32_t two = addSegment({0, 15}, {10, 15});
    ed->selection = {two};
    grab({0, 15});
    line("R");
    EXPECT_EQ(lastLine(), "Nao e possivel remover (minimo 2 vertices).");
    EXPECT_TRUE(ed->undoStack.empty());
}

TEST_F(Grips, CircleMovesWholeAndCogoPointKeepsItsElevation) {
    const int32_t circle = addCircle({0, 0}, 5);
    ed->selection = {circle};
    grab({0, 0});
    click({3, 4});
    EXPECT_TRUE(near(vertex(circle, 0), {3, 4}));
    kz::CogoPoint p;
    p.easting = 15;
    p.northing = 15;
    p.elevation = 7;
    ed->doc.points.push_back(p);
    // Gives the new point its id, which must exist before the point can be selected.
    ed->doc.assignIds();
    const int32_t pid = ed->doc.points.back().id;
    ed->selection = {pid};
    ASSERT_EQ(ed->gripList().size(), 1u);
    grab({15, 15});
    click({17, 18});
    EXPECT_DOUBLE_EQ(ed->doc.points.back().easting, 17);
    // The click carries only a position in plan, so the elevation must come through from the point
    // as it was.
    EXPECT_DOUBLE_EQ(ed->doc.points.back().elevation, 7);
}

TEST_F(Grips, VertexCommandsByTable) {
    const int32_t pl = addPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, false);
    ed->selection = {pl};
    line("VERTICE");
    EXPECT_EQ(prompt(), "Clique no vertice a mover [Mover/Adicionar/Remover/Sair]");
    // Half a unit off in x and y, about 7 pixels at this scale, and still near enough to take the
    // vertex at (10,0).
    click({10.5, 0.5});
    EXPECT_EQ(prompt(), "Novo local do vertice");
    click({12, 0});
    EXPECT_TRUE(near(vertex(pl, 1), {12, 0}));
    // The command goes on after a miss and after an unknown answer; neither takes an undo step.
    click({20, 20});
    EXPECT_EQ(lastLine(), "Nenhum vertice perto do clique.");
    line("xyz");
    EXPECT_EQ(lastLine(), "Clique no vertice a mover [Mover/Adicionar/Remover/Sair]: xyz");
    line("A");
    EXPECT_EQ(prompt(), "Clique no trecho onde inserir o vertice [Mover/Adicionar/Remover/Sair]");
    click({5, 10});
    EXPECT_EQ(prompt(), "Posicao do novo vertice");
    click({5, 14});
    EXPECT_EQ(lastLine(), "Vertice inserido.");
    EXPECT_EQ(entity(pl)->vertices.size(), 5u);
    // The clicked segment runs from vertex 2 at (10,10) to vertex 3 at (0,10), so the new vertex
    // takes index 3 and the old one moves to 4.
    EXPECT_TRUE(near(vertex(pl, 3), {5, 14}));
    line("R");
    click({5, 14});
    // The message counts from 1: index 3 is called vertex 4.
    EXPECT_EQ(lastLine(), "Vertice 4 removido.");
    line("");
    EXPECT_FALSE(ed->activeCommand);
    // One step each for the move, the insertion and the removal, though all were made within one
    // run of the command.
    EXPECT_EQ(ed->undoStack.size(), 3u);
    const int32_t two = addSegment({0, 15}, {10, 15});
    // With nothing selected VERTDEL has to ask for an object, so the first click picks the line
    // and the second its vertex.
    ed->selection.clear();
    line("VERTDEL");
    EXPECT_EQ(prompt(), "Selecione a polilinha, linha ou alinhamento");
    click({5, 15});
    click({0, 15});
    EXPECT_EQ(lastLine(), "Minimo de 2 vertices.");
    EXPECT_EQ(ed->undoStack.size(), 3u);
    (void)two;
    line("S");
    EXPECT_FALSE(ed->activeCommand);
}

} // namespace
} // namespace kztest
