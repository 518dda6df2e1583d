/*
 * Checks the surface properties dialog on a small mesh whose areas and volumes can be worked out
 * by hand. Tests find fields by label, write into them and send dlg:ok or dlg:cancel; the surface
 * itself changes only at OK. What was changed decides the work done there: a new border angle or
 * point tolerance rebuilds the triangles, while a description filter on this fixed mesh is only
 * stored. The history tells whether a rebuild took place.
 */
#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"
#include "core/ui/forms/form_fields.h"
#include "tests/ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kz::test {
namespace {

// A 10 x 10 square in two triangles rising from 100 to 102, imported with its own mesh.
std::unique_ptr<Editor> editorWithSurface() {
    auto ed = panelEditor();
    Surface s;
    s.name = "TN";
    s.fromPoints = false;
    s.vertices = {{0, 0, 100}, {10, 0, 100}, {10, 10, 102}, {0, 10, 102}};
    // The mesh is built before push_back copies the surface; built afterwards, the document's copy
    // would have no triangles.
    s.build({}, 0.0);
    ed->doc.surfaces.push_back(s);
    SurfaceStyle other;
    other.name = "Outro";
    ed->doc.surfaceStyles.push_back(other);
    if (!ed->doc.findSurfaceStyle("Padrao")) ed->doc.surfaceStyles.push_back(SurfaceStyle{});
    return ed;
}

Dialog& top(Editor& ed) { return *ed.dialogs.back(); }

// Only the text is replaced: no edit callback runs, so a test that needs derived fields refreshed
// calls onEdit itself. A missing label fails the test but returns only from this helper, and the
// caller goes on.
void set(Editor& ed, const std::string& label, const std::string& value) {
    DialogField* f = fieldLabelled(top(ed), label);
    ASSERT_NE(f, nullptr) << label;
    f->value = value;
}

// Looks through the whole history, because OK prints further lines after the one sought. Lines of
// earlier actions match too, so a check for a new line needs an earlier check that it was absent.
bool printed(const Editor& ed, const std::string& start) {
    for (const std::string& line : ed.history)
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

// The square is one plane rising from 100 to 102, so its mean level is 101. The reference starts
// at the lowest level: 100 m2 times a mean height of 1 m gives 100 m3 above it and none below.
TEST(SurfaceProps, FieldsShowTheSurfaceAndItsVolumes) {
    auto ed = editorWithSurface();
    ed->openSurfaceProps(0);
    ASSERT_EQ(ed->dialogs.size(), 1u);
    Dialog& d = top(*ed);
    EXPECT_EQ(d.title, "Propriedades da superficie");
    EXPECT_EQ(d.subtitle, "Definicao TIN  -  4 pontos");
    ASSERT_EQ(d.fields.size(), 40u);
    EXPECT_EQ(d.tabs.size(), 5u);
    EXPECT_EQ(valueLabelled(d, "Origem"), "Importada / malha fixa");
    EXPECT_EQ(valueLabelled(d, "Triangulos"), "2");
    EXPECT_EQ(valueLabelled(d, "Area 2D"), "100,00 m2  (0,0100 ha)");
    EXPECT_EQ(valueLabelled(d, "Cota minima / maxima"), "100,000  /  102,000");
    EXPECT_EQ(valueLabelled(d, "Cota media"), "101,000");
    EXPECT_EQ(valueLabelled(d, "Cota maxima aceita (vazio = sem limite)"), "");
    EXPECT_EQ(valueLabelled(d, "Cota de referencia do volume (m)"), "100");
    EXPECT_EQ(valueLabelled(d, "Volume acima da referencia (m3)"), "100,00 m3");
    EXPECT_EQ(valueLabelled(d, "Volume abaixo da referencia (m3)"), "0,00 m3");

    set(*ed, "Cota de referencia do volume (m)", "102");
    // With the reference at 102 the whole surface lies below it, 1 m on average: 100 m3 below, and
    // a net volume of 0 - 100 = -100.
    d.onEdit(*ed, d, 34);
    EXPECT_EQ(valueLabelled(d, "Volume abaixo da referencia (m3)"), "100,00 m3");
    EXPECT_EQ(valueLabelled(d, "Volume liquido: acima - abaixo (m3)"), "-100,00 m3");
    set(*ed, "Cota de referencia do volume (m)", "10x");
    // "10x" is no number, so the volumes are not recomputed and the total from the 102 reference
    // stays.
    d.onEdit(*ed, d, 34);
    EXPECT_EQ(valueLabelled(d, "Volume total: acima + abaixo (m3)"), "100,00 m3") << "left as last shown";
}

// Without vertices there is no lowest, highest or mean level, so those fields and the volumes are
// left blank instead of showing a number.
TEST(SurfaceProps, ASurfaceWithoutVerticesShowsEmptyStatistics) {
    auto ed = panelEditor();
    ed->doc.surfaces.push_back(Surface{});
    ed->openSurfaceProps(0);
    Dialog& d = top(*ed);
    EXPECT_EQ(valueLabelled(d, "Cota minima / maxima"), "");
    EXPECT_EQ(valueLabelled(d, "Cota media"), "");
    EXPECT_EQ(valueLabelled(d, "Cota de referencia do volume (m)"), "");
    EXPECT_EQ(valueLabelled(d, "Volume acima da referencia (m3)"), "");
    // Index 5 is past the only surface: a message is printed and no second dialog opens over the
    // first.
    ed->openSurfaceProps(5);
    EXPECT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(ed->history.back(), "Nenhuma superficie.");
}

// Even an untouched OK records an undo step, but fields that merely went to text and back must not
// count as changed options, or the mesh would be rebuilt for nothing.
TEST(SurfaceProps, OkWithoutChangesTakesOneUndoStepAndDoesNotTriangulate) {
    auto ed = editorWithSurface();
    ed->openSurfaceProps(0);
    ed->dialogAction("dlg:ok");
    EXPECT_EQ(ed->undoStack.size(), 1u);
    EXPECT_FALSE(printed(*ed, "Triangulacao recalculada"));
    EXPECT_EQ(ed->history.back(), "Superficie TN - estilo Padrao.");
}

TEST(SurfaceProps, OkAppliesNameStyleLayerAndClampedOptions) {
    auto ed = editorWithSurface();
    ed->openSurfaceProps(0);
    set(*ed, "Nome", "Terreno");
    set(*ed, "Estilo", "Outro");
    set(*ed, "Camada", "SUP-NOVA");
    set(*ed, "Angulo minimo na borda (graus, 0 = nao remover)", "60");
    set(*ed, "Cota maxima aceita (vazio = sem limite)", "2e8");
    ed->dialogAction("dlg:ok");
    // An angle beyond 45 degrees is refused with its range, the dialog kept open on it and the
    // surface as it was; typed again inside the range, everything of the dialog is applied.
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(ed->history.back(),
              "Valor fora do intervalo em \"Angulo minimo na borda (graus, 0 = nao remover)\": 60 (de 0 a 45).");
    // One refused field holds back the whole dialog: the valid new name, style and layer typed
    // with it are not applied either.
    EXPECT_EQ(ed->doc.surfaces[0].name, "TN");
    set(*ed, "Angulo minimo na borda (graus, 0 = nao remover)", "45");
    ed->dialogAction("dlg:ok");
    const Surface& s = ed->doc.surfaces[0];
    EXPECT_EQ(s.name, "Terreno");
    EXPECT_EQ(s.styleName, "Outro");
    EXPECT_EQ(s.layer, "SUP-NOVA");
    // A layer name the drawing does not have is created at OK, with color 3.
    ASSERT_NE(ed->doc.findLayer("SUP-NOVA"), nullptr);
    EXPECT_EQ(ed->doc.findLayer("SUP-NOVA")->color, 3);
    EXPECT_EQ(s.minAngle, 45);
    EXPECT_EQ(s.maxAcceptedZ, 2e8);
    EXPECT_TRUE(printed(*ed, "Triangulacao recalculada: 2 triangulos"));
    ed->openSurfaceProps(0);
    // The ceiling was stored as 2e8, yet the reopened field is blank, which its label defines as
    // no limit: a level that high is shown as none.
    EXPECT_EQ(valueLabelled(top(*ed), "Cota maxima aceita (vazio = sem limite)"), "");
    set(*ed, "Angulo minimo na borda (graus, 0 = nao remover)", "-5");
    ed->dialogAction("dlg:ok");
    EXPECT_EQ(ed->doc.surfaces[0].minAngle, 45) << "refused, never moved to 0";
    ASSERT_EQ(ed->dialogs.size(), 1u);
    ed->dialogAction("dlg:cancel");
    ed->undo();
    ed->undo();
    EXPECT_EQ(ed->doc.surfaces[0].name, "TN");
}

TEST(SurfaceProps, FiltersNeverReTriangulateAFixedMeshNorDropItsBreaklines) {
    auto ed = editorWithSurface();
    // Set after the mesh was built, so the 2 triangles present do not take this diagonal into
    // account.
    ed->doc.surfaces[0].breaklines = {{{0, 0, 100}, {10, 10, 102}}};
    ed->openSurfaceProps(0);
    set(*ed, "Excluir descricoes (curingas, separadas por ;)", "ARV*");
    ed->dialogAction("dlg:ok");
    EXPECT_FALSE(printed(*ed, "Triangulacao recalculada"));
    EXPECT_EQ(ed->doc.surfaces[0].excludeDescriptions, "ARV*");
    // The previous OK closed its dialog, and set() writes to the topmost one, so a new one is
    // opened first.
    ed->openSurfaceProps(0);
    set(*ed, "Tolerancia de pontos coincidentes (m)", "0,01");
    ed->dialogAction("dlg:ok");
    // The line was absent after the filter change, so it can only come from the new tolerance. The
    // rebuild keeps the breakline, and the mesh goes from 2 triangles to 6.
    EXPECT_TRUE(printed(*ed, "Triangulacao recalculada"));
    EXPECT_EQ(ed->doc.surfaces[0].breaklines.size(), 1u);
    EXPECT_EQ(ed->doc.surfaces[0].triangles.size(), 6u);
}

// Unlike a value out of range, a name already taken does not stop OK: the surface keeps its old
// name, a message says why, and the new layer is still applied.
TEST(SurfaceProps, ADuplicateNameIsRefusedButTheRestApplies) {
    auto ed = editorWithSurface();
    Surface second = ed->doc.surfaces[0];
    second.name = "PROJ";
    ed->doc.surfaces.push_back(second);
    ed->openSurfaceProps(1);
    set(*ed, "Nome", "TN");
    set(*ed, "Camada", "X");
    ed->dialogAction("dlg:ok");
    EXPECT_TRUE(printed(*ed, "Ja existe superficie com esse nome."));
    EXPECT_EQ(ed->doc.surfaces[1].name, "PROJ");
    EXPECT_EQ(ed->doc.surfaces[1].layer, "X");
}

TEST(SurfaceProps, CancelLeavesTheDrawing) {
    auto ed = editorWithSurface();
    ed->openSurfaceProps(0);
    set(*ed, "Nome", "Outra");
    ed->dialogAction("dlg:cancel");
    EXPECT_EQ(ed->doc.surfaces[0].name, "TN");
    // Opening the dialog must not record an undo step by itself; otherwise a cancelled dialog
    // would leave an empty step behind.
    EXPECT_TRUE(ed->undoStack.empty());
}

} // namespace
} // namespace kz::test
