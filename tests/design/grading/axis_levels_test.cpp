/*
 * Checks levelling along an axis: the form that offers the methods, the grade points it writes to
 * alignments, the heights it writes to polyline vertices, and the way NIVELAR chooses this form
 * from the selection. The tests build a flat terrain, add axes or polylines, then confirm the form
 * with fields set by position. Results are read from the document and from the last line printed
 * by the editor.
 */
#include <memory>

#include "core/commands/api/dialog.h"
#include "core/design/grading/levelling/axis_levels.h"
#include "core/document/editor/undo_snapshot.h"
#include "tests/design/grading/grading_fixture.h"

namespace kztest {
namespace {

class AxisLevels : public GradingSession {
protected:
    // A straight axis along x from the origin. The returned reference points into the alignments
    // vector, so another addAxis may invalidate it; callers that need it later keep the id.
    kz::Alignment& addAxis(double length, double interval) {
        kz::Alignment a;
        a.name = "EIXO-" + std::to_string(ed->doc.alignments.size() + 1);
        a.pis = {{0, 0}, {length, 0}};
        a.rebuildElements();
        a.stationInterval = interval;
        ed->doc.alignments.push_back(std::move(a));
        ed->doc.assignIds();
        return ed->doc.alignments.back();
    }
    // The axis form over the ids with fields set by position, confirmed.
    void apply(const std::vector<int32_t>& ids, const std::vector<std::pair<size_t, std::string>>& values) {
        kz::openAxisLevelForm(*ed, ids);
        ASSERT_FALSE(ed->dialogs.empty());
        // The form is owned here while its callback runs, so it stays alive whatever onOk does to
        // the dialog stack.
        std::unique_ptr<kz::Dialog> d = std::move(ed->dialogs.back());
        ed->dialogs.pop_back();
        for (const auto& [i, v] : values) d->fields[i].value = v;
        d->onOk(*ed, *d);
    }
};

TEST_F(AxisLevels, FormContract) {
    // The extra 4 mm must not show up in the form: the start level is expected as "100".
    addFlat("TN", -10, -10, 300, 10, 100.004);
    const int32_t id = addAxis(250, 20).id;
    kz::openAxisLevelForm(*ed, {id});
    ASSERT_EQ(ed->dialogs.size(), 1u);
    const kz::Dialog& d = *ed->dialogs.back();
    EXPECT_EQ(d.title, "Nivelar pelo eixo (1 objeto(s))");
    EXPECT_EQ(d.okLabel, "Aplicar");
    ASSERT_EQ(d.fields.size(), 7u);
    const char* labels[] = {"Metodo", "Cota inicial (m)", "Rampa (%)", "Altura sobre o terreno (m)",
                            "Greide automatico: rampa maxima (%)", "Depois, gerar a malha lateral de nivelamento",
                            "Depois, criar um corredor neste eixo"};
    const char* values[] = {"Cota constante", "100", "0", "0", "8", "0", "0"};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(d.fields[i].label, labels[i]);
        EXPECT_EQ(d.fields[i].value, values[i]) << i;
    }
    EXPECT_EQ(d.fields[0].options.size(), 6u);
}

TEST_F(AxisLevels, AlignmentGrades) {
    addFlat("TN", -10, -10, 300, 10, 100);
    const int32_t ramp = addAxis(250, 20).id, terrain = addAxis(45, 20).id;
    // A ramp needs two grade points only: -2 % over 250 m falls 5 m, from 100 to 95.
    apply({ramp}, {{0, "Rampa constante (cota inicial + %)"}, {1, "100"}, {2, "-2"}});
    const kz::Alignment& a = ed->doc.alignments[0];
    ASSERT_EQ(a.pvis.size(), 2u);
    EXPECT_NEAR(a.pvis[1].elevation, 95, 1e-9);
    EXPECT_EQ(a.pvis[1].station, 250);
    apply({terrain}, {{0, "Terreno + altura"}, {3, "1.5"}});
    const kz::Alignment& b = ed->doc.alignments[1];
    ASSERT_EQ(b.pvis.size(), 4u);
    // One point per 20 m interval plus the end of the axis, although 45 is no multiple of 20. Each
    // gets 100 + 1.5.
    const double stations[] = {0, 20, 40, 45};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(b.pvis[i].station, stations[i], 1e-9);
        EXPECT_NEAR(b.pvis[i].elevation, 101.5, 1e-9);
    }
    EXPECT_EQ(lastLine(), "Cotas aplicadas em 1 eixo(s)/linha(s). O perfil e o corredor se atualizam sozinhos.");
}

TEST_F(AxisLevels, PolylineVerticesAndTheTerrainTheyMiss) {
    addFlat("TN", -10, -10, 5, 20, 100);
    const int32_t id = addPolyline({{0, 0, 7}, {3, 4, 7}, {3, 10, 7}, {50, 10, 7}});
    apply({id}, {{0, "Rampa constante (cota inicial + %)"}, {1, "10"}, {2, "10"}});
    const kz::Entity* e = ed->doc.findEntity(id);
    // The second vertex is 5 m along (a 3-4-5 triangle) and the third 11 m, so 10 % gives 10 + 0.5
    // and 10 + 1.1.
    EXPECT_NEAR(e->vertices[1].z, 10.5, 1e-12);
    EXPECT_NEAR(e->vertices[2].z, 11.1, 1e-12); // the plan length along the line
    apply({id}, {{0, "Terreno + altura"}, {3, "2"}});
    // Looked up again, since the second run has changed the document.
    e = ed->doc.findEntity(id);
    EXPECT_NEAR(e->vertices[0].z, 102, 1e-12);
    // The last vertex is 47 m past the third, so the ramp had left it at 15.8. That is the height
    // kept, not the 7 it was drawn with.
    EXPECT_NEAR(e->vertices[3].z, 11.1 + 4.7, 1e-9); // off the terrain: kept
    EXPECT_EQ(lastLine(), "Cotas aplicadas em 1 eixo(s)/linha(s). 1 vertice(s) fora do terreno mantiveram a cota. O "
                          "perfil e o corredor se atualizam sozinhos.");
}

TEST_F(AxisLevels, WithoutTerrainAndFollowUps) {
    addFlat("TN", -10, -10, 300, 10, 100);
    const int32_t id = addAxis(100, 20).id;
    kz::openAxisLevelForm(*ed, {id});
    std::unique_ptr<kz::Dialog> d = std::move(ed->dialogs.back());
    ed->dialogs.pop_back();
    d->fields[0].value = "Terreno + altura";
    // The terrain goes while the form is open, so the check has to happen on confirmation, and it
    // must come before an undo step is made.
    ed->doc.surfaces.clear();
    const size_t undo = ed->undoStack.size();
    d->onOk(*ed, *d);
    EXPECT_EQ(ed->undoStack.size(), undo);
    EXPECT_TRUE(ed->doc.alignments[0].pvis.empty());
    EXPECT_EQ(lastLine(), "Nenhuma superficie de terreno: as cotas nao foram aplicadas.");
    // Both follow-ups ticked: NIVELAREIXO only, with the axis alone selected.
    addFlat("TN", -10, -10, 300, 10, 100);
    const int32_t other = addPolyline({{0, 0, 0}, {5, 5, 0}});
    ed->selection = {other};
    // Field 0 is left at its constant level; fields 5 and 6 are the two follow-up ticks.
    apply({id}, {{1, "100"}, {5, "1"}, {6, "1"}});
    EXPECT_EQ(ed->selection, (std::set<int32_t>{id}));
    EXPECT_TRUE(bool(ed->deferredCall));
}

TEST_F(AxisLevels, LevelCentreSortsTheSelection) {
    addFlat("TN", -10, -10, 300, 10, 100);
    line("NIVELAR");
    // rfind with position 0 tests for a prefix, so the rest of the message is free to change.
    EXPECT_EQ(lastLine().rfind("NIVELAR: selecione antes uma ou mais polilinhas fechadas (areas)", 0), 0u);
    EXPECT_TRUE(ed->dialogs.empty());
    const int32_t axis = addAxis(100, 20).id;
    // A polyline whose last vertex is 1 mm from the first is an axis.
    const int32_t open = addPolyline({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}, {0, 0.001, 0}});
    ed->selection = {axis, open};
    line("NIVELAR");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(ed->dialogs.back()->title, "Nivelar pelo eixo (2 objeto(s))");
}

} // namespace
} // namespace kztest
