/*
 * Checks the linetype dialog from opening to OK: what it shows, whom it applies to and what it
 * prints. With entities selected, OK writes the linetype and object scale to them; with none, it
 * changes the chosen layer. The global scale is set in both cases. Tests address fields by index
 * (linetype, object scale, global scale, layer, note) and choose a linetype by the full option
 * text that dashedOption builds.
 */
#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/host/host.h"
#include "tests/ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kz::test {
namespace {

Dialog& top(Editor& ed) { return *ed.dialogs.back(); }

// Returns the id and not the entity, so the tests can look the line up again after OK and after
// undo.
int32_t addLine(Editor& ed) {
    Entity en = makeEntity(EntLine, "0");
    en.vertices = {{0, 0, 0}, {10, 0, 0}};
    return ed.doc.addEntity(std::move(en)).id;
}

// The option of the linetype list that stands for the second linetype of the drawing.
std::string dashedOption(const Editor& ed) {
    // An option is the name, two spaces, a dash, two spaces and the description. The text must
    // match exactly, since it is also written into the field as the user's choice. The at() call
    // throws if the drawing has fewer than two linetypes.
    const Linetype& t = ed.doc.linetypes.at(1);
    return t.name + "  -  " + t.description;
}

TEST(LinetypeDialog, TheCommandOpensItWhenDialogsAreAllowed) {
    auto ed = panelEditor();
    Host host;
    ed->host = &host;
    ed->doc.linetypeScale = 2.5;
    ed->doc.ensureLayer("MURO", 2);
    ed->runCommand("TIPOLINHA");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    const Dialog& d = top(*ed);
    EXPECT_FALSE(ed->activeCommand) << "the dialog asks instead of the command line";
    EXPECT_EQ(d.title, "Tipo de linha");
    EXPECT_EQ(d.command, "ESPESSURA");
    EXPECT_EQ(d.width, 560);
    EXPECT_EQ(d.subtitle, "Nenhum objeto selecionado: aplica a camada escolhida");
    ASSERT_EQ(d.fields.size(), 5u);
    EXPECT_EQ(d.fields[0].label, "Tipo de linha");
    EXPECT_EQ(d.fields[0].value, "PorCamada");
    // The list has one entry more than the linetype table, "PorCamada", so linetype 1 of the table
    // is option 2.
    ASSERT_EQ(d.fields[0].options.size(), ed->doc.linetypes.size() + 1);
    EXPECT_EQ(d.fields[0].options[2], dashedOption(*ed));
    EXPECT_EQ(d.fields[1].label, "Escala do tipo de linha do objeto (CELTSCALE)");
    EXPECT_EQ(d.fields[1].value, "1");
    EXPECT_EQ(d.fields[2].label, "Escala global (LTSCALE)");
    EXPECT_EQ(d.fields[2].value, "2,5");
    EXPECT_EQ(d.fields[3].label, "Camada (quando nada esta selecionado)");
    EXPECT_EQ(d.fields[3].value, ed->doc.currentLayer);
    EXPECT_EQ(d.fields[3].options.back(), "MURO");
    EXPECT_EQ(d.fields[4].kind, DialogField::kInfo);
    EXPECT_EQ(d.fields[4].value, "LTSCALE ~ escala do desenho / 1000 para padroes em mm no papel");
    ed->dialogAction("dlg:cancel");
    EXPECT_EQ(ed->doc.linetypeScale, 2.5);
    // The host was declared after the editor and is destroyed before it, so the pointer is cleared
    // while both still exist.
    ed->host = nullptr;
}

TEST(LinetypeDialog, OkSetsTheSelectionsLinetypeAndScalesInOneUndoStep) {
    auto ed = panelEditor();
    const int32_t a = addLine(*ed), b = addLine(*ed);
    ed->selection = {a, b};
    ed->openLinetypeDialog();
    EXPECT_EQ(top(*ed).subtitle, "2 objeto(s) selecionado(s)");
    top(*ed).fields[0].value = dashedOption(*ed);
    top(*ed).fields[1].value = "0,5";
    top(*ed).fields[2].value = "10";
    // Counted after the form is open and filled, so the difference below belongs to OK alone.
    const size_t undo = ed->undoStack.size();
    ed->dialogAction("dlg:ok");
    // The entity stores the bare name, not the option text with its description.
    const std::string name = ed->doc.linetypes[1].name;
    for (int32_t id : {a, b}) {
        EXPECT_EQ(ed->doc.findEntity(id)->linetype, name);
        EXPECT_EQ(ed->doc.findEntity(id)->linetypeScale, 0.5);
    }
    EXPECT_EQ(ed->doc.linetypeScale, 10);
    EXPECT_EQ(ed->history.back(), "Tipo de linha " + name + " aplicado a 2 objeto(s).");
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    // One undo must bring back both the entities' linetype and the drawing's global scale. If OK
    // took a step for each, one of these checks would still see the new value.
    ed->undo();
    EXPECT_EQ(ed->doc.findEntity(a)->linetype, "");
    EXPECT_EQ(ed->doc.linetypeScale, 1);
}

TEST(LinetypeDialog, WithNothingSelectedTheChosenLayerTakesTheLinetype) {
    struct Case {
        const char* global;   // typed in the global scale field
        double globalAfter;   // from 3
        bool byLayer;         // "PorCamada" chosen
        const char* expected; // the layer's linetype after OK; empty: the dashed one
        const char* printed;
    };
    // "PorCamada" means nothing for a layer itself, so an accepted OK gives it CONTINUOUS. In the
    // refused rows the layer keeps the BORDER it started with and the global scale stays at 3,
    // which shows that all fields are checked before one is applied.
    const Case cases[] = {
        // A scale is above 0: 0 is refused with its range, nothing of the dialog applied.
        {"0", 3, true, "BORDER", "Valor fora do intervalo em \"Escala global (LTSCALE)\": 0 (maior que 0)."},
        {"0,5", 0.5, true, "CONTINUOUS", "Camada MURO: tipo de linha CONTINUOUS."},
        {"abc", 3, false, "BORDER",                                             // a word is refused
         "Valor invalido em \"Escala global (LTSCALE)\": \"abc\" nao e um numero."},
        {"1,5", 1.5, false, "", nullptr},
    };
    for (const Case& c : cases) {
        // Each row gets its own editor, so a scale or layer changed by one row can't hide a
        // failure in the next.
        auto ed = panelEditor();
        ed->doc.linetypeScale = 3;
        // With three linetypes or more, the last one, given to the layer below, differs from the
        // dashed one at index 1. A change of linetype is then always visible.
        ASSERT_GE(ed->doc.linetypes.size(), 3u);
        const std::string dashed = ed->doc.linetypes[1].name;
        ed->doc.ensureLayer("MURO", 2).linetype = ed->doc.linetypes.back().name;
        ed->openLinetypeDialog();
        Dialog& d = top(*ed);
        d.fields[0].value = c.byLayer ? "PorCamada" : dashedOption(*ed);
        d.fields[2].value = c.global;
        d.fields[3].value = "MURO";
        ed->dialogAction("dlg:ok");
        // An empty expected name stands for the dashed linetype, whose name is known only once the
        // editor exists. A null message below works the same way.
        const std::string expected = *c.expected ? c.expected : dashed;
        EXPECT_EQ(ed->doc.findLayer("MURO")->linetype, expected) << c.global;
        EXPECT_EQ(ed->doc.linetypeScale, c.globalAfter) << c.global;
        EXPECT_EQ(ed->history.back(), c.printed ? c.printed : "Camada MURO: tipo de linha " + dashed + ".");
    }
}

} // namespace
} // namespace kz::test
