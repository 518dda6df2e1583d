#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/host/host.h"
#include "core/paint/recording_painter.h"
#include "tests/ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <string>

namespace kz::test {
namespace {

DialogField& field(Editor& ed, const std::string& label) {
    for (DialogField& f : ed.dialogs.back()->fields)
        if (f.label == label) return f;
    ADD_FAILURE() << "no field " << label;
    return ed.dialogs.back()->fields.front();
}

TEST(PointStyleEditor, NewStyleTakesTheFirstFreeNameAndIsCreatedWithOneUndoStep) {
    auto ed = panelEditor();
    ed->doc.addPointStyle("Estilo de ponto 1", 1, 7, 0, true, true, true, "");
    ed->doc.addPointStyle("Estilo de ponto 2", 1, 7, 0, true, true, true, "");
    ed->doc.currentPointStyle = "Marcos"; // has description keys
    ed->uiAction("pros:psnew");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    const Dialog& d = *ed->dialogs.back();
    EXPECT_EQ(d.title, "Novo estilo de ponto");
    EXPECT_EQ(d.subtitle, "Copia os valores de \"Marcos\"");
    ASSERT_EQ(d.fields.size(), 18u);
    EXPECT_EQ(field(*ed, "Nome do estilo").value, "Estilo de ponto 3");
    EXPECT_EQ(field(*ed, "Aplicar as descricoes").value, "");
    field(*ed, "Usar como estilo ativo").value = "1";
    field(*ed, "Tamanho").value = "55";
    field(*ed, "Casas decimais da cota").value = "9";
    const size_t undoBefore = ed->undoStack.size();
    const size_t styles = ed->doc.pointStyles.size();
    ed->uiAction("dlg:ok");
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_EQ(ed->undoStack.size(), undoBefore + 1);
    ASSERT_EQ(ed->doc.pointStyles.size(), styles + 1);
    const PointStyle& made = ed->doc.pointStyles.back();
    EXPECT_EQ(made.name, "Estilo de ponto 3");
    EXPECT_EQ(made.size, 40);
    EXPECT_EQ(made.elevationDecimals, 6);
    EXPECT_EQ(ed->doc.currentPointStyle, "Estilo de ponto 3");
    EXPECT_EQ(ed->history.back(), "Estilo de ponto Estilo de ponto 3 criado.");
    EXPECT_TRUE(ed->modified);
    ed->undo();
    EXPECT_EQ(ed->doc.pointStyles.size(), styles);
}

TEST(PointStyleEditor, RenamingTheCurrentStyleMovesTheCurrentNameAndItsGroups) {
    auto ed = panelEditor();
    ed->doc.currentPointStyle = "Levantamento";
    PointGroup g;
    g.name = "Divisas";
    g.styleName = "Levantamento";
    ed->doc.pointGroups.push_back(g);
    ed->uiAction("pros:psedit:Levantamento");
    EXPECT_EQ(ed->dialogs.back()->title, "Editar estilo de ponto");
    EXPECT_EQ(ed->dialogs.back()->subtitle, "0 ponto(s) usam este estilo  -  estilo ativo");
    field(*ed, "Nome do estilo").value = "Campo";
    field(*ed, "Usar como estilo ativo").value = "0";
    field(*ed, "Tamanho").value = "0";
    ed->uiAction("dlg:ok");
    EXPECT_EQ(ed->doc.findPointStyle("Levantamento"), nullptr);
    ASSERT_NE(ed->doc.findPointStyle("Campo"), nullptr);
    EXPECT_EQ(ed->doc.findPointStyle("Campo")->size, 7);
    EXPECT_EQ(ed->doc.currentPointStyle, "Campo");
    EXPECT_EQ(ed->doc.pointGroups.back().styleName, "Campo");
    EXPECT_EQ(ed->history.back(), "Estilo de ponto Campo atualizado.");
}

TEST(PointStyleEditor, ADuplicateNameIsRefusedAndTheFormComesBackAsTyped) {
    auto ed = panelEditor();
    ed->uiAction("pros:psedit:Cota");
    field(*ed, "Nome do estilo").value = "Marcos";
    field(*ed, "Tamanho").value = "12";
    const size_t undoBefore = ed->undoStack.size();
    ed->uiAction("dlg:ok");
    EXPECT_EQ(ed->history.back(), "Ja existe um estilo de ponto com esse nome.");
    EXPECT_EQ(ed->undoStack.size(), undoBefore);
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(field(*ed, "Tamanho").value, "12");
    // Keeping its own name is no conflict; cancel changes nothing.
    field(*ed, "Nome do estilo").value = "Cota";
    ed->uiAction("dlg:cancel");
    EXPECT_EQ(ed->doc.findPointStyle("Cota")->size, 5);
    ed->uiAction("pros:psedit:Cota");
    ed->uiAction("dlg:ok");
    EXPECT_EQ(ed->history.back(), "Estilo de ponto Cota atualizado.");
}

TEST(PointStyleEditor, PreviewReadsTheTypedTexts) {
    auto ed = panelEditor();
    ed->uiAction("pros:psedit:Padrao");
    Dialog& d = *ed->dialogs.back();
    field(*ed, "Casas decimais da cota").value = "9";
    field(*ed, "Tamanho").value = "12abc";
    FixedMetric metric;
    RecPainter p(metric);
    ASSERT_TRUE(d.preview);
    d.preview(*ed, p, d, 10, 20, 400, 40);
    bool elevation = false, number = false;
    for (const RecPainter::Op& op : p.ops()) {
        if (op.text == "812.456700") elevation = true;
        if (op.text == "1024") {
            number = true;
            EXPECT_EQ(op.color, 0xff78e6ffu);          // automatic colour
            EXPECT_DOUBLE_EQ(op.a, 10 + 22 + 7.2 + 6); // size 12 read from "12abc"
        }
    }
    EXPECT_TRUE(elevation);
    EXPECT_TRUE(number);
}

TEST(PointStyleEditor, TheFormPaintsWithItsPreviewStrip) {
    auto ed = panelEditor();
    ed->uiAction("pros:psedit:Marcos");
    FixedMetric metric;
    RecPainter p(metric);
    ed->paint(p);
    bool sample = false;
    for (const RecPainter::Op& op : p.ops())
        if (op.text == "amostra") sample = true;
    EXPECT_TRUE(sample);
    ed->uiAction("pros:stedit:Padrao");
    ed->paint(p);
    EXPECT_EQ(ed->dialogs.size(), 2u);
}

Surface surfaceWithStyle(const std::string& style) {
    Surface s;
    s.styleName = style;
    return s;
}

TEST(SurfaceStyleEditor, NewStyleNamesAndCreation) {
    auto ed = panelEditor();
    ed->doc.surfaceStyles.push_back(SurfaceStyle{});
    ed->doc.surfaceStyles.back().name = "Estilo 2";
    ed->uiAction("pros:stnew");
    EXPECT_EQ(ed->dialogs.back()->title, "Novo estilo de superficie");
    EXPECT_EQ(ed->dialogs.back()->subtitle, "Copia os valores de \"Padrao\"");
    ASSERT_EQ(ed->dialogs.back()->fields.size(), 27u);
    EXPECT_EQ(field(*ed, "Nome do estilo").value, "Estilo 1");
    const size_t styles = ed->doc.surfaceStyles.size();
    ed->uiAction("dlg:ok");
    ASSERT_EQ(ed->doc.surfaceStyles.size(), styles + 1);
    EXPECT_EQ(ed->history.back(), "Estilo Estilo 1 criado.");
    ed->uiAction("pros:stnew");
    EXPECT_EQ(field(*ed, "Nome do estilo").value, "Estilo 3");
}

TEST(SurfaceStyleEditor, TypedValuesAreClampedOrKept) {
    struct Case {
        const char* label;
        const char* text;
        double expected;
    } cases[] = {
        {"Faixas de cota (0 = continuo)", "120", 50},
        {"Faixas de cota (0 = continuo)", "7.9", 7},
        {"Faixas de cota (0 = continuo)", "-3", 4},
        {"Casas decimais do rotulo (-1 = automatico)", "-5", -1},
        {"Casas decimais do rotulo (-1 = automatico)", "9", 4},
        {"Distancia entre rotulos ao longo da curva (m)", "4.9", 150},
        {"Distancia entre rotulos ao longo da curva (m)", "5", 5},
        {"Opacidade do mapa de elevacao (0 a 1)", "0", 0.1},
        {"Opacidade do mapa de elevacao (0 a 1)", "1.5", 1},
        {"Espessura das normais (mm no papel)", "0", 0.18},
        {"Espessura das normais (mm no papel)", "3.5", 2},
    };
    for (const Case& c : cases) {
        auto ed = panelEditor();
        SurfaceStyle start;
        start.name = "Teste";
        start.elevationBands = 4;
        start.contourLabelDecimals = 2;
        ed->doc.surfaceStyles.push_back(start);
        ed->uiAction("pros:stedit:Teste");
        EXPECT_EQ(ed->dialogs.back()->subtitle, "0 superficie(s) usam este estilo");
        field(*ed, c.label).value = c.text;
        ed->uiAction("dlg:ok");
        const SurfaceStyle& s = *ed->doc.findSurfaceStyle("Teste");
        const std::string label = c.label;
        const double got = label.rfind("Faixas", 0) == 0 ? s.elevationBands
            : label.rfind("Casas", 0) == 0               ? s.contourLabelDecimals
            : label.rfind("Distancia", 0) == 0           ? s.labelSpacing
            : label.rfind("Opacidade", 0) == 0           ? s.elevationMapOpacity
                                                         : s.minorLineweightMm;
        EXPECT_DOUBLE_EQ(got, c.expected) << c.label << " <- " << c.text;
    }
}

TEST(SurfaceStyleEditor, RenamingMovesEverySurfaceOfTheStyleInOneUndoStep) {
    auto ed = panelEditor();
    SurfaceStyle a;
    a.name = "A";
    ed->doc.surfaceStyles.push_back(a);
    SurfaceStyle b;
    b.name = "B";
    ed->doc.surfaceStyles.push_back(b);
    ed->doc.surfaces.push_back(surfaceWithStyle("A"));
    ed->doc.surfaces.push_back(surfaceWithStyle("B"));
    ed->doc.surfaces.push_back(surfaceWithStyle("A"));

    ed->uiAction("pros:stedit:A");
    EXPECT_EQ(ed->dialogs.back()->subtitle, "2 superficie(s) usam este estilo");
    field(*ed, "Nome do estilo").value = "B"; // taken
    ed->uiAction("dlg:ok");
    EXPECT_EQ(ed->history.back(), "Ja existe um estilo com esse nome.");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(ed->doc.surfaces[0].styleName, "A");

    const size_t undoBefore = ed->undoStack.size();
    field(*ed, "Nome do estilo").value = "C";
    field(*ed, "Triangulos").value = "1";
    ed->uiAction("dlg:ok");
    EXPECT_EQ(ed->undoStack.size(), undoBefore + 1);
    EXPECT_EQ(ed->doc.surfaces[0].styleName, "C");
    EXPECT_EQ(ed->doc.surfaces[1].styleName, "B");
    EXPECT_EQ(ed->doc.surfaces[2].styleName, "C");
    ASSERT_NE(ed->doc.findSurfaceStyle("C"), nullptr);
    EXPECT_TRUE(ed->doc.findSurfaceStyle("C")->showTriangles);
    EXPECT_EQ(ed->doc.findSurfaceStyle("A"), nullptr);
    EXPECT_EQ(ed->history.back(), "Estilo C atualizado.");
    ed->undo();
    EXPECT_EQ(ed->doc.surfaces[0].styleName, "A");
}

TEST(StyleCommands, OpenTheirEditorsWhenDialogsAreAllowed) {
    auto ed = panelEditor();
    Host host;
    ed->host = &host;
    ed->doc.surfaces.push_back(surfaceWithStyle("Padrao"));
    ed->runCommand("EDITESTILO");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(ed->dialogs.back()->title, "Editar estilo de superficie");
    EXPECT_EQ(ed->dialogs.back()->subtitle, "1 superficie(s) usam este estilo");
    ed->uiAction("dlg:cancel");
    ed->runCommand("ESTILOPONTO");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(ed->dialogs.back()->title, "Editar estilo de ponto");
    ed->uiAction("dlg:cancel");
    ed->runCommand("CONFIGURAR");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(ed->dialogs.back()->title, "Configuracoes");
    ed->uiAction("dlg:cancel");
    ed->host = nullptr;
}

} // namespace
} // namespace kz::test
