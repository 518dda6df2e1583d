/*
 * Runs the feature-line commands the way a user does, by typed words, clicks and picks in an
 * editor session. Each test starts a command, answers its steps in order and compares the prompt,
 * the printed messages, the resulting entities and sometimes the undo stack. An answer goes to
 * whichever step is waiting, so the order of the calls matters, and a refused answer leaves the
 * same step open for the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/text/number_text.h"
#include "core/tables/window/table_window_state.h"
#include "design/drainage/drainage_fixture.h"
#include "support/editor_session.h"

namespace {

class FeatureLineCommands : public kztest::EditorSession {
protected:
    // Returns the id, which the tests use to look the entity up again after a command has changed
    // the document.
    int32_t addPolyline(const std::vector<kz::Vec3>& points) {
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
        e.vertices = points;
        return ed->doc.addEntity(e).id;
    }
    void click(kz::Vec2 p) { ed->deliverInput(kz::Input{kz::kInputPoint, p, {}, 0, false}); }
    // The lookup is dereferenced unchecked, so the id must still be in the document.
    const kz::Entity& entity(int32_t id) { return *ed->doc.findEntity(id); }
};

// A line of four vertices 0, 10, 30, 50 m along x at elevations 100, 101, 102, 103.
TEST_F(FeatureLineCommands, GradeBetweenTwoVerticesByGradeOrEndElevation) {
    struct Case {
        kz::Vec2 first, second; // the two clicks
        std::string startZ;     // step 3's answer ("" keeps the offered elevation)
        std::string answer;     // step 4's answer
        int from, to;
        double z0, grade;
    };
    // In the first case =102.5 climbs 2.5 m over 50 m, which is 5%. In the second the empty answer
    // keeps the current grade between vertices 1 and 2, 1 m over 20 m, again 5%. In the third the
    // 99 typed at vertex 1 rises at 2.5% over 40 m and ends at 100.
    const Case cases[] = {
        {{0, 1}, {50, 1}, "", "=102.5", 0, 3, 100, 5.0},
        {{30, 0}, {10, 0}, "", "", 1, 2, 101, 5.0}, // swapped: starts at vertex 1 with its own elevation
        {{10, 0}, {50, 0}, "99", "2,5", 1, 3, 99, 2.5},
    };
    for (const Case& c : cases) {
        const int32_t id = addPolyline({{0, 0, 100}, {10, 0, 101}, {30, 0, 102}, {50, 0, 103}});
        // A copy, because the command rewrites the elevations and the vertices outside the range
        // are compared with the old ones.
        const std::vector<kz::Vec3> before = entity(id).vertices;
        ed->selection = {id};
        line("LRDECLIV");
        EXPECT_EQ(prompt(), "Clique no vertice inicial");
        click(c.first);
        click(c.second);
        // The prompt offers the vertex's present elevation. That equals z0 except in the third
        // case, where 99 is typed over an offered 101.
        EXPECT_EQ(prompt(), "Cota no vertice inicial <" + kz::W::defaultText(c.z0 == 99 ? 101 : c.z0, false) + ">");
        line(c.startZ);
        line(c.answer);
        EXPECT_EQ(prompt(), "<none>") << c.answer;
        const kz::Entity& e = entity(id);
        EXPECT_EQ(e.style, 1);
        double walked = 0;
        for (int i = 0; i < 4; ++i) {
            // Distance counts from the start vertex only, and the difference in x is the full
            // length because the line runs along x.
            if (i > c.from && i <= c.to) walked += e.vertices[size_t(i)].x - e.vertices[size_t(i - 1)].x;
            const double want = i < c.from || i > c.to ? before[size_t(i)].z : c.z0 + c.grade / 100 * walked;
            EXPECT_NEAR(e.vertices[size_t(i)].z, want, 1e-9) << c.answer << " vertex " << i;
        }
        // One undo takes back the whole grade. The first and third cases had moved vertex 3, to
        // 102.5 and 100.
        ed->undo();
        EXPECT_EQ(entity(id).vertices[3].z, 103);
    }
    EXPECT_TRUE(printed("Rampa de 5,000% aplicada em 50,00 m: cota 100,000 -> 102,500."));
}

TEST_F(FeatureLineCommands, GradeRefusesTheSameVertexAndBadValues) {
    const int32_t id = addPolyline({{0, 0, 100}, {10, 0, 101}});
    line("LRDECLIV");
    EXPECT_EQ(prompt(), "Selecione a linha de recurso / polilinha");
    pick(id);
    EXPECT_EQ(ed->selection.count(id), 1u);
    click({0, 0});
    // The point is 1 m from vertex 0 and 9 m from vertex 1, so it resolves to the start vertex
    // again and the step repeats.
    click({1, 0});
    EXPECT_TRUE(printed("Escolha um vertice diferente."));
    EXPECT_EQ(prompt(), "Clique no vertice final");
    click({10, 0});
    line("");
    // The offered grade is the one the line already has: 1 m over 10 m.
    EXPECT_EQ(prompt(), "Rampa em % (+ sobe, - desce) ou cota final com = (ex.: =102.5) <10.000%>");
    line("=abc");
    EXPECT_TRUE(printed("Valor invalido."));
    // Erasing the line while the command waits for a grade checks that the command looks it up
    // again and ends without a target.
    ed->doc.eraseObject(id);
    line("3");
    EXPECT_EQ(prompt(), "<none>"); // the line went away: silently done
}

TEST_F(FeatureLineCommands, OffsetWithADropInMetresOrPercent) {
    const int32_t id = addPolyline({{0, 0, 100}, {10, 0, 105}});
    struct Case {
        std::string distance, drop;
        double offset, want;
        std::string nextPrompt; // the drop offered by the run after
    };
    // A percentage is taken across the offset distance: -2% of 3 m is -0.06 m. The next run offers
    // that drop in metres, and the third case accepts it with an empty answer.
    const Case cases[] = {{"2", "-0.5", 2, -0.5, "<-0.500>"}, {"3", "-2%", 3, -0.06, "<-0.060>"},
                          {"3", "", 3, -0.06, "<-0.060>"}};
    EXPECT_EQ(ed->doc.entities.size(), 1u);
    for (const Case& c : cases) {
        line("LROFFSET");
        pick(id);
        line(c.distance);
        // The refused drop must leave the step open, or the valid one typed next would land on the
        // side prompt.
        line("x");
        EXPECT_TRUE(printed("Valor invalido."));
        line(c.drop);
        EXPECT_EQ(prompt(), "Clique no lado do offset");
        // The click is above a line lying on y = 0, so the copy's y equals the offset with a
        // positive sign.
        click({5, 10});
        EXPECT_EQ(prompt(), "<none>");
        const kz::Entity& made = ed->doc.entities.back();
        ASSERT_NE(made.id, id);
        EXPECT_EQ(made.style, 1);
        EXPECT_EQ(made.layer, "0");
        EXPECT_EQ(ed->selection.count(made.id), 1u);
        ASSERT_EQ(made.vertices.size(), 2u);
        EXPECT_NEAR(made.vertices[0].y, c.offset, 1e-9);
        EXPECT_NEAR(made.vertices[0].z, 100 + c.want, 1e-9);
        EXPECT_NEAR(made.vertices[1].z, 105 + c.want, 1e-9);
        // A second run only reads the drop now offered. The empty answer accepts the distance, and
        // Esc leaves before anything is drawn.
        line("LROFFSET");
        pick(id);
        line("");
        EXPECT_NE(prompt().find(c.nextPrompt), std::string::npos) << prompt();
        ed->keyDown(kz::Key::Esc);
    }
    EXPECT_TRUE(printed("Linha de recurso paralela a 3,000 m com desnivel -0,060 m."));
}

} // namespace

namespace {

TEST_F(FeatureLineCommands, SurfaceElevationsNeedASurface) {
    const int32_t id = addPolyline({{10, 0, 0}, {30, 0, 0}});
    ed->selection = {id};
    line("LRSUP");
    EXPECT_EQ(lastLine(), "Precisa de uma superficie.");
    EXPECT_EQ(prompt(), "<none>");
    // The refusal comes before any undo step is recorded.
    EXPECT_TRUE(ed->undoStack.empty());
}

} // namespace

namespace {

// LINHARECURSO's options at the next-point step, by how many vertices were placed before.
TEST_F(FeatureLineCommands, DrawingOptionsByVertexCount) {
    struct Case {
        int vertices;
        std::string option;
        bool refused;
        std::string promptAfter; // "<none>" when the command ended
    };
    // Undo needs a second vertex and closing needs a third. Lower case is accepted, but the full
    // word FECHAR is refused.
    const Case cases[] = {
        {1, "D", true, "Proximo ponto [Desfazer/Rampa]"},
        {2, "d", false, "Proximo ponto [Desfazer/Rampa]"},
        {2, "F", true, "Proximo ponto [Desfazer/Rampa]"},
        {3, "c", false, "<none>"},
        {3, "FECHAR", true, "Proximo ponto [Fechar/Desfazer/Rampa]"},
        {2, "R", false, "Rampa ate o proximo ponto em % (+ sobe, - desce; Enter = pedir cota em cada ponto)"},
    };
    for (const Case& c : cases) {
        // Without this, a refusal printed by an earlier case would count for the current one.
        ed->history.clear();
        line("LINHARECURSO");
        for (int i = 0; i < c.vertices; ++i) {
            // The third vertex is set off the x axis, so the line that gets closed is a real
            // triangle.
            click({double(10 * i), double(i == 2 ? 10 : 0)});
            line("");
        }
        line(c.option);
        EXPECT_EQ(printed("Opcao invalida."), c.refused) << c.vertices << c.option;
        EXPECT_EQ(prompt(), c.promptAfter) << c.vertices << c.option;
        ed->keyDown(kz::Key::Esc);
    }
    // Esc kept the lines of 2 and 3 vertices; "c" closed one of 3.
    std::vector<size_t> sizes;
    int closed = 0;
    for (const kz::Entity& e : ed->doc.entities) {
        sizes.push_back(e.vertices.size());
        closed += e.closed ? 1 : 0;
    }
    // The first two cases end with a single vertex, the second after its undo, so neither leaves
    // an entity.
    EXPECT_EQ(sizes, (std::vector<size_t>{2, 3, 3, 2}));
    EXPECT_EQ(closed, 1);
}

TEST_F(FeatureLineCommands, DrawsOnItsLayerWithTypedProposedAndRampElevations) {
    // A "VOL-" map at 7 over everything comes first; the terrain z = x covers x 0 .. 100.
    ed->doc.surfaces.push_back(drntest::planeSurface("VOL-1", -500, -500, 1000, 100, 7, 0, 0));
    ed->doc.surfaces.push_back(drntest::planeSurface("TERRENO", 0, -50, 100, 10, 0, 1, 0));
    line("LINHARECURSO");
    click({20, 0});
    EXPECT_EQ(prompt(), "Cota do vertice <20>"); // the terrain's, not the first surface's
    line("");
    // The "VOL-" map does reach x = 200, yet its 7 is not offered here either.
    click({200, 0}); // off the terrain: the last vertex's elevation
    EXPECT_EQ(prompt(), "Cota do vertice <20>");
    line("abc");
    EXPECT_TRUE(printed("Cota invalida."));
    line("101,5");
    line("R");
    line("-2");
    EXPECT_EQ(prompt(), "Proximo ponto [Desfazer/Rampa] (rampa -2.00%)");
    // From 101.5, 50 m at -2% drops 1 m to 100.5.
    click({200, 50});
    EXPECT_TRUE(printed("Cota 100,500 (rampa -2,00%)."));
    // The ramp already set the elevation and no question followed, so this Enter answers the
    // next-point step and finishes the line.
    line("");
    ASSERT_EQ(ed->selection.size(), 1u);
    const kz::Entity& e = *ed->doc.findEntity(*ed->selection.begin());
    EXPECT_EQ(e.layer, "C-LINHA-RECURSO");
    EXPECT_EQ(ed->doc.findLayer("C-LINHA-RECURSO")->color, 6);
    EXPECT_EQ(e.style, 1);
    EXPECT_FALSE(e.closed);
    ASSERT_EQ(e.vertices.size(), 3u);
    EXPECT_EQ(e.vertices[0].z, 20);
    EXPECT_EQ(e.vertices[1].z, 101.5);
    EXPECT_NEAR(e.vertices[2].z, 100.5, 1e-9);
    EXPECT_TRUE(printed("Linha de recurso criada com 3 vertices. LRELEV edita as cotas em planilha; LRDECLIV aplica "
                        "rampa; TALUDELR gera talude."));
}

// A single vertex makes no line, so Esc discards it and reports a cancel. From two vertices on,
// Esc keeps the line and reports it as finished.
TEST_F(FeatureLineCommands, EscKeepsWhatWasDrawn) {
    line("LINHARECURSO");
    click({0, 0});
    line("5");
    ed->keyDown(kz::Key::Esc);
    EXPECT_EQ(lastLine(), "*Cancelado*");
    EXPECT_TRUE(ed->doc.entities.empty());
    line("LINHARECURSO");
    click({0, 0});
    line("5");
    click({10, 0});
    line("");
    ed->keyDown(kz::Key::Esc);
    EXPECT_EQ(lastLine(), "*Terminado (Esc)*");
    ASSERT_EQ(ed->doc.entities.size(), 1u);
    EXPECT_EQ(ed->doc.entities[0].vertices[1].z, 5); // the proposal follows the last vertex
}

TEST_F(FeatureLineCommands, ConvertsLinesAndTakesTheUndoStepBackWhenNothingChanged) {
    line("LINHARECURSO");
    line("O");
    line("");
    EXPECT_TRUE(printed("0 objeto(s) convertido(s) em linha de recurso (cotas do terreno quando estavam em zero)."));
    // A run that converts nothing must not leave an empty step for the user to undo.
    EXPECT_TRUE(ed->undoStack.empty());
    ed->doc.surfaces.push_back(drntest::planeSurface("TERRENO", 0, -50, 100, 10, 0, 1, 0)); // z = x
    kz::Entity flat = kz::makeEntity(kz::EntLine, "0");
    flat.vertices = {{10, 0, 0}, {30, 0, 0}};
    const int32_t a = ed->doc.addEntity(flat).id;
    // The end vertex is already at 0.5, so it keeps that value although the terrain there is at
    // 30. The same vertex of the flat line is at zero and takes the 30.
    const int32_t b = addPolyline({{10, 0, 0}, {30, 0, 0.5}});
    ed->selection = {a, b};
    line("LINHARECURSO");
    line("objeto");
    line("");
    EXPECT_TRUE(printed("2 objeto(s) convertido(s) em linha de recurso (cotas do terreno quando estavam em zero)."));
    EXPECT_EQ(entity(a).type, kz::EntPolyline);
    EXPECT_EQ(entity(a).style, 1);
    EXPECT_EQ(entity(a).layer, "0");
    EXPECT_EQ(entity(a).vertices[1].z, 30);
    EXPECT_EQ(entity(b).vertices[1].z, 0.5);
    // Both conversions share one undo step.
    EXPECT_EQ(ed->undoStack.size(), 1u);
}

} // namespace

namespace {

TEST_F(FeatureLineCommands, GradeTableOpensForTheSelectedLine) {
    const int32_t id = addPolyline({{0, 0, 100}, {10, 0, 101}});
    ed->selection = {id};
    line("LRELEV");
    EXPECT_EQ(prompt(), "<none>");
    // The command ends as soon as the table has its target, which is held as the line's id.
    EXPECT_EQ(ed->tableWindow->gradeTargetId, id);
}

TEST_F(FeatureLineCommands, GradeTableOpensForThePickedLine) {
    const int32_t id = addPolyline({{0, 0, 100}, {10, 0, 101}});
    kz::Entity circle = kz::makeEntity(kz::EntCircle, "0");
    circle.vertices = {{50, 50, 0}};
    const int32_t other = ed->doc.addEntity(circle).id;
    line("LRELEV");
    EXPECT_EQ(prompt(), "Selecione a linha de recurso, polilinha ou alinhamento");
    // A circle has no grade to edit, so it is refused and the selection step stays open for the
    // pick that follows.
    pick(other, {50, 250}); // far from the line too
    EXPECT_TRUE(printed("Selecione uma linha, polilinha ou alinhamento."));
    pick(id);
    EXPECT_EQ(prompt(), "<none>");
    EXPECT_EQ(ed->tableWindow->gradeTargetId, id);
}

} // namespace
