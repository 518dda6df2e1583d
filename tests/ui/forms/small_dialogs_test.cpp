/*
 * Drives the legend, CAD point and lineweight dialogs without a window: a test opens one on a
 * panelEditor, writes text straight into its fields, sends dlg:ok or dlg:cancel through
 * dialogAction, then reads the document, the history and the open dialogs. Fields are reached by
 * index, so inserting or reordering a field in one of these dialogs means changing the numbers
 * here. A refused OK leaves its dialog open with the typed text, so a test that goes on has to
 * correct it or cancel it before opening the next one.
 */
#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/model/lineweight.h"
#include "core/host/host.h"
#include "core/paint/recording_painter.h"
#include "core/ui/forms/lineweight_dialog.h"
#include "tests/ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kz::test {
namespace {

// At least one dialog must be open, since back() on an empty list is undefined. Call it again
// after each reopening instead of keeping the reference, which belongs to one dialog.
Dialog& top(Editor& ed) { return *ed.dialogs.back(); }

// Takes the next id itself and appends straight to the document. No undo step comes from this,
// which is why the selection test below can expect exactly one step after OK.
int32_t addEntity(Editor& ed, int32_t type, int32_t lineweight) {
    Entity en = makeEntity(type, "0");
    en.lineweight = lineweight;
    en.id = ed.doc.nextId++;
    ed.doc.entities.push_back(en);
    return en.id;
}

TEST(LegendDialog, FieldsShowTheSettingsAndOkStoresThemClamped) {
    auto ed = panelEditor();
    // 7 is no corner the list offers: the dialog shows it as "Sup. esq.", and an OK with that
    // field untouched stores 3.
    ed->doc.legend.corner = 7;
    ed->doc.legend.decimals = 2;
    ed->openLegendDialog();
    ASSERT_EQ(ed->dialogs.size(), 1u);
    Dialog& d = top(*ed);
    EXPECT_EQ(d.title, "Legenda de elevacoes");
    EXPECT_EQ(d.width, 500);
    ASSERT_EQ(d.fields.size(), 5u);
    EXPECT_EQ(d.fields[1].value, "Sup. esq.");
    EXPECT_EQ(d.fields[3].value, "2");
    // An empty title is a legal value and is stored empty, not replaced by a default.
    d.fields[2].value = "";
    ed->dialogAction("dlg:ok");
    EXPECT_EQ(ed->doc.legend.corner, 3);
    EXPECT_EQ(ed->doc.legend.title, "");
    EXPECT_TRUE(ed->modified);

    // A count of decimals is whole, 0 to 4: any other text is refused, the dialog kept open on it
    // and the legend as it was.
    struct Case {
        const char* typed;
        bool refused;
        int32_t stored;
    } cases[] = {{"2,7", true, 2}, {"9", true, 2}, {"-1", true, 2}, {"abc", true, 2}, {"4", false, 4}, {"0", false, 0}};
    // Decimals go back to 2 before each case, so a stored 2 proves that the refused text changed
    // nothing. The accepted texts 4 and 0 are the two ends of the range.
    for (const Case& c : cases) {
        ed->doc.legend.decimals = 2;
        ed->openLegendDialog();
        top(*ed).fields[3].value = c.typed;
        ed->dialogAction("dlg:ok");
        EXPECT_EQ(ed->doc.legend.decimals, c.stored) << c.typed;
        EXPECT_EQ(ed->dialogs.size(), c.refused ? 1u : 0u) << c.typed;
        // An accepted OK has closed the dialog, so top() would have nothing to return. A refused
        // one is cancelled at the end of the pass, or the next case would count two dialogs.
        if (!c.refused) continue;
        EXPECT_TRUE(top(*ed).fields[3].invalid) << c.typed;
        EXPECT_EQ(top(*ed).fields[3].value, c.typed);
        ed->dialogAction("dlg:cancel");
    }
}

// With no host there is no window for a dialog, so the command switches the legend off directly
// and says so; with a host it opens the dialog and leaves the choice to the user.
TEST(LegendDialog, TheCommandOpensItOrWithoutDialogsSwitchesTheLegend) {
    auto ed = panelEditor();
    ed->runCommand("LEG");
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_FALSE(ed->doc.legend.shown);
    EXPECT_EQ(ed->history.back(), "Legenda desligada.");
    Host host;
    ed->host = &host;
    ed->runCommand("LEGENDA");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(top(*ed).title, "Legenda de elevacoes");
    ed->dialogAction("dlg:cancel");
    // The host is declared after the editor and so is destroyed before it; clearing the pointer
    // keeps the editor from holding a dead host during its own destruction.
    ed->host = nullptr;
}

// Typed text lives in the dialog's fields until OK, so cancelling leaves the settings alone and
// does not mark the drawing as modified.
TEST(LegendDialog, CancelChangesNothing) {
    auto ed = panelEditor();
    const LegendSettings before = ed->doc.legend;
    ed->openLegendDialog();
    top(*ed).fields[0].value = "0";
    top(*ed).fields[2].value = "outro";
    ed->dialogAction("dlg:cancel");
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_EQ(ed->doc.legend.shown, before.shown);
    EXPECT_EQ(ed->doc.legend.title, before.title);
    EXPECT_FALSE(ed->modified);
}

TEST(PointTypeDialog, SubtitleCountsPointsAndOkKeepsABadSize) {
    auto ed = panelEditor();
    // Three points and one line: the subtitle must say 3, as it counts point entities and not
    // everything in the drawing.
    for (int i = 0; i < 3; ++i) addEntity(*ed, EntPoint, -1);
    addEntity(*ed, EntLine, -1);
    ed->doc.pointDisplay = 12;
    ed->doc.pointSize = 2;
    ed->openPointTypeDialog();
    Dialog& d = top(*ed);
    EXPECT_EQ(d.subtitle, "3 ponto(s) CAD no desenho (comando PONTO)");
    EXPECT_EQ(d.fields[0].value, "Circulo + cruz");
    EXPECT_EQ(d.fields[2].value, "% da tela");

    FixedMetric metric;
    RecPainter rec(metric);
    d.preview(*ed, rec, d, 10, 20, 300, 40);
    EXPECT_FALSE(rec.ops().empty());

    // A size in percent of the screen is above 0 and at most 100: -2 is refused with the range,
    // the dialog kept open on it and nothing of it applied.
    const int32_t display = ed->doc.pointDisplay;
    const double size = ed->doc.pointSize;
    // A valid shape goes in together with the bad size to show that OK applies all fields or none:
    // the display must stay 12 although "Quadrado" alone would be accepted.
    d.fields[0].value = "Quadrado";
    d.fields[1].value = "-2";
    ed->dialogAction("dlg:ok");
    EXPECT_EQ(ed->doc.pointDisplay, display);
    EXPECT_EQ(ed->doc.pointSize, size);
    EXPECT_EQ(ed->history.back(), "Valor fora do intervalo em \"Tamanho\": -2 (maior que 0 e até 100).");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_TRUE(top(*ed).fields[1].invalid);

    // The dialog is still the refused one and still holds "Quadrado", so correcting the size and
    // unit is enough for the shape to be applied too.
    top(*ed).fields[1].value = "2,5";
    top(*ed).fields[2].value = "Unidades";
    ed->dialogAction("dlg:ok");
    EXPECT_EQ(ed->doc.pointSize, 2.5);
    EXPECT_TRUE(ed->doc.pointSizeAbsolute);
    EXPECT_EQ(ed->history.back(), "Pontos CAD: Quadrado, tamanho 2,5 unid..");
}

// A size in percent of the screen is above 0 and at most the whole screen; one in units stays
// within the program's range of sizes (below 1e10). The field's range follows the unit chosen; a
// size outside it is refused with the range, the dialog kept open on it and the size as it was.
TEST(PointTypeDialog, SizesTakeTheRangeOfTheirUnit) {
    // The size in "before" is also what a refused case must leave stored. The 150 typed in percent
    // over 150 units shows that a size fit for one unit is refused under the other.
    struct Case {
        double before;
        bool beforeAbsolute;
        const char* typed;
        const char* unit;
        double stored;
        const char* said; // empty: refused out of the range
    } cases[] = {
        {2, false, "100", "% da tela", 100, "Pontos CAD: X, tamanho 100 % da tela."},
        {2, false, "9223372036854775808", "% da tela", 2, ""},
        {2, false, "100,5", "% da tela", 2, ""},
        {2, false, "150", "Unidades", 150, "Pontos CAD: X, tamanho 150 unid.."},
        {2, false, "9999999999", "Unidades", 9999999999, "Pontos CAD: X, tamanho 9999999999 unid.."},
        {2, false, "1e10", "Unidades", 2, ""},
        {150, true, "150", "% da tela", 150, ""},
        {500, true, "abc", "% da tela", 500, "Valor invalido em \"Tamanho\": \"abc\" nao e um numero."},
    };
    for (const Case& c : cases) {
        auto ed = panelEditor();
        ed->doc.pointSize = c.before;
        ed->doc.pointSizeAbsolute = c.beforeAbsolute;
        ed->openPointTypeDialog();
        Dialog& d = top(*ed);
        d.fields[1].value = c.typed;
        d.fields[2].value = c.unit;
        // Writing a field's value from a test fires no callback, so the unit change is announced
        // by hand, with 2 as the index of the unit field. It must come before OK, because the size
        // is checked against the range of the chosen unit.
        if (d.onChange) d.onChange(*ed, d, 2); // the unit picked
        ed->dialogAction("dlg:ok");
        EXPECT_EQ(ed->doc.pointSize, c.stored) << c.typed;
        // Refusal is read from the expected message: an empty one means out of range, and one
        // starting with "Valor" means no number, as for "abc". The "Pontos CAD" lines belong to
        // accepted sizes.
        const bool refused = !*c.said || std::string(c.said).rfind("Valor", 0) == 0;
        EXPECT_EQ(ed->dialogs.size(), refused ? 1u : 0u) << c.typed;
        if (*c.said) EXPECT_EQ(ed->history.back(), c.said) << c.typed;
        else
            EXPECT_EQ(ed->history.back(), "Valor fora do intervalo em \"Tamanho\": " + std::string(c.typed) + " (" +
                                              top(*ed).fields[1].rangeText() + ").")
                << c.typed;
    }
}

TEST(PointTypeDialog, TheCommandAndItsAliasOpenIt) {
    // Declared before the editor so that it outlives it; no reset of the pointer is needed here.
    Host host; // typed by the user, with a window to open the dialog in
    auto ed = panelEditor();
    ed->host = &host;
    ed->runCommand("PDMODE");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(top(*ed).title, "Estilo dos pontos CAD");
    EXPECT_EQ(top(*ed).subtitle, "0 ponto(s) CAD no desenho (comando PONTO)");
    ed->dialogAction("dlg:cancel");
    EXPECT_FALSE(ed->modified);
}

// Weights are whole hundredths of a millimetre, so 0.25 mm reads as 25, with either decimal mark.
// Negative values are the named choices: -1 for PorCamada and -3 for Padrao, with or without its
// accent. A width outside the standard list, such as 0.33 mm, falls back to -3.
TEST(Lineweight, LabelsReadBack) {
    EXPECT_EQ(lineweightFromText(std::string("PorCamada")), -1);
    EXPECT_EQ(lineweightFromText(std::string("Padrao")), -3);
    EXPECT_EQ(lineweightFromText(std::string("Padr\xC3\xA3o")), -3);
    EXPECT_EQ(lineweightFromText(std::string("0.25 mm")), 25);
    EXPECT_EQ(lineweightFromText(std::string("0,25 mm")), 25);
    EXPECT_EQ(lineweightFromText(std::string("0.33 mm")), -3);
}

TEST(LineweightDialog, NoSelectionSetsTheCurrentWeightAndDisplay) {
    auto ed = panelEditor();
    ed->doc.currentLineweight = 25;
    ed->openLineweightDialog();
    Dialog& d = top(*ed);
    EXPECT_EQ(d.subtitle, "Espessura atual para novos objetos");
    EXPECT_EQ(d.fields[0].value, "0,25 mm");
    EXPECT_EQ(d.fields[1].value, "0");
    EXPECT_EQ(d.fields[2].value, "1");
    d.fields[0].value = "PorCamada";
    d.fields[5].value = "10";
    ed->dialogAction("dlg:ok");
    EXPECT_EQ(ed->doc.currentLineweight, -1);
    EXPECT_EQ(ed->lwScale, 10);
    EXPECT_EQ(ed->history.back(), "Espessura: PorCamada.");

    // The display scale is above 0 and at most 10: any other text is refused, the dialog kept.
    struct Case {
        const char* typed;
        bool refused;
        double stored;
    } cases[] = {{"0", true, 10}, {"25", true, 10}, {"0,5", false, 0.5}, {"x", true, 0.5}};
    // The order of the cases matters, as the scale is not reset between them: "0,5" is accepted
    // and stored, so the refused "x" after it must leave 0.5 and not 10.
    for (const Case& c : cases) {
        ed->openLineweightDialog();
        top(*ed).fields[5].value = c.typed;
        ed->dialogAction("dlg:ok");
        EXPECT_EQ(ed->lwScale, c.stored) << c.typed;
        EXPECT_EQ(ed->dialogs.size(), c.refused ? 1u : 0u) << c.typed;
        if (c.refused) ed->dialogAction("dlg:cancel");
    }
}

TEST(LineweightDialog, SelectionGetsTheWeightInOneUndoStep) {
    auto ed = panelEditor();
    int32_t a = addEntity(*ed, EntLine, 50);
    int32_t b = addEntity(*ed, EntLine, 13);
    ed->selection = {a, b};
    ed->openLineweightDialog();
    Dialog& d = top(*ed);
    EXPECT_EQ(d.subtitle, "2 objeto(s) selecionado(s)");
    // With mixed weights the field starts from the first selected entity, 50 here, and OK then
    // gives the new weight to both.
    EXPECT_EQ(d.fields[0].value, "0,50 mm");
    d.fields[0].value = "0.35 mm";
    ed->dialogAction("dlg:ok");
    EXPECT_EQ(ed->doc.findEntity(a)->lineweight, 35);
    EXPECT_EQ(ed->doc.findEntity(b)->lineweight, 35);
    EXPECT_EQ(ed->undoStack.size(), 1u);
    ed->undo();
    EXPECT_EQ(ed->doc.findEntity(b)->lineweight, 13);
}

// The text for 33 would read back as -3, so an OK that simply parsed the field would turn the line
// into the default weight. Untouched, it must also not spread the first entity's 33 to the second,
// which keeps its 50.
TEST(LineweightDialog, ANonStandardStartingWeightSurvivesAnUntouchedOk) {
    auto ed = panelEditor();
    int32_t a = addEntity(*ed, EntLine, 33);
    int32_t b = addEntity(*ed, EntLine, 50);
    ed->selection = {a, b};
    ed->openLineweightDialog();
    EXPECT_EQ(top(*ed).fields[0].value, lineweightText(33));
    ed->dialogAction("dlg:ok");
    EXPECT_EQ(ed->doc.findEntity(a)->lineweight, 33);
    EXPECT_EQ(ed->doc.findEntity(b)->lineweight, 50);
    EXPECT_EQ(ed->history.back(), "Espessura: " + lineweightText(33) + ".");
}

TEST(LineweightDialog, PreviewLineFollowsThePenRule) {
    auto ed = panelEditor();
    ed->openLineweightDialog();
    Dialog& d = top(*ed);
    FixedMetric metric;
    // The pen is the width in millimetres at 96 pixels per inch, times the scale, kept between 1
    // and 12 pixels. 0.25 mm gives 0.94 and is raised to 1; 2.11 mm gives 7.97, labelled 8,0; at
    // scale 3 that would be 23.9 and is cut to 12.
    struct Case {
        const char* weight;
        const char* scale;
        double px;
        const char* label;
    } cases[] = {
        {"0,25 mm", "1", 1, "1,0 px"}, {"2,11 mm", "1", 2.11 * 96 / 25.4, "8,0 px"}, {"2,11 mm", "3", 12, "12,0 px"}};
    for (const Case& c : cases) {
        d.fields[0].value = c.weight;
        d.fields[5].value = c.scale;
        RecPainter rec(metric);
        d.preview(*ed, rec, d, 0, 0, 400, 40);
        bool pen = false, text = false;
        for (const RecPainter::Op& op : rec.ops()) {
            if (op.kind == RecPainter::kSetPen) {
                EXPECT_NEAR(op.a, c.px, 1e-9) << c.weight;
                pen = true;
            }
            // Each text drawn overwrites the flag, so the pixel label has to be the last text of
            // the preview.
            if (op.kind == RecPainter::kText) text = op.text == c.label;
        }
        EXPECT_TRUE(pen && text) << c.weight << " " << c.scale;
    }
}

} // namespace
} // namespace kz::test
