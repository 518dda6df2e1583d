// ESTILOCOTA: the style dialog's fields, live changes, sample and OK actions.
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/commands/dims/dim_style_dialog.h"
#include "core/commands/settings/module_services.h"
#include "core/document/model/dim_style.h"
#include "core/document/model/document.h"
#include "core/paint/contrast.h"
#include "core/paint/null_painter.h"
#include "core/paint/recording_painter.h"
#include "core/ui/theme/ui_theme.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

using kz::Entity;

// The tests address fields by position, so their numbers follow the dialog's field order: 0 picks
// the style, 1 is its name, 4 applies it to the selection, 6 deletes it, 11 is its colour, 16 its
// decimals and 21 its unit. A field inserted ahead of these shifts the numbers used in the tests.
class DimStyleDialog : public CommandSession {
protected:
    kz::Dialog& top() { return *ed->dialogs.back(); }
    // An empty name opens the dialog on the current style. The ASSERT returns from this helper
    // alone, not from the calling test.
    void open(const std::string& style = {}) {
        kz::openDimStyleDialog(*ed, style);
        ASSERT_FALSE(ed->dialogs.empty());
    }
    // Takes the dialog off the list before running onOk, so the handler sees the list without it
    // while d keeps it alive until the call returns. A reference taken earlier from top() is
    // dangling afterwards.
    void ok() {
        std::unique_ptr<kz::Dialog> d = std::move(ed->dialogs.back());
        ed->dialogs.pop_back();
        d->onOk(*ed, *d);
    }
    // Assigning a field's value runs no handler by itself; this also calls onChange, so fields
    // that depend on the changed one are refilled, as the name is when a copy is chosen in field
    // 0.
    void choose(size_t field, const std::string& value) {
        top().fields[field].value = value;
        top().onChange(*ed, top(), int(field));
    }
    // Colour 256 means by layer, and an empty style makes a dimension that names no style. Tests
    // use the returned id to look the entity up again after OK.
    int32_t addDim(const std::string& style, int32_t color) {
        Entity e = kz::makeEntity(kz::EntDimension, "COTAS");
        e.style = 1;
        e.vertices = {{0, 0, 0}, {5, 0, 0}, {0, 1, 0}};
        e.dimStyle = style;
        e.color = color;
        return addEntity(e);
    }
};

TEST_F(DimStyleDialog, OpensOnTheCurrentStyle) {
    addDim("Padrao", 256);
    open();
    const kz::Dialog& d = top();
    EXPECT_EQ(d.title, "Estilos de cota");
    EXPECT_EQ(d.command, "ESTILOCOTA");
    EXPECT_EQ(d.width, 660);
    EXPECT_EQ(d.subtitle, "1 cota(s) no desenho, 1 estilo(s). Atual: Padrao");
    // An ASSERT, because the checks below index into the list as far as field 21.
    ASSERT_EQ(d.fields.size(), 34u);
    EXPECT_EQ(d.fields[0].options.back(), "+ Novo estilo (copia deste)");
    EXPECT_EQ(d.fields[1].value, "Padrão"); // the stored "Padrao" shown as its chip shows it
    EXPECT_EQ(d.fields[3].value, "1");
    EXPECT_EQ(d.fields[7].value, "1,5");
    EXPECT_EQ(d.fields[11].value, "0"); // ByLayer shows as Automatica
    EXPECT_EQ(d.fields[21].value, "(manter)");
    // The height 1.5 from field 7 times 1000 gives the 1500,00 mm shown for 1:1.
    EXPECT_EQ(d.fields[5].value, "Texto 1500,00 mm no papel em 1:1 (muda junto com a escala de anotacao e nas vistas anotativas)");
}

TEST_F(DimStyleDialog, ACopyBecomesEstilo1AndCurrent) {
    open();
    choose(0, "+ Novo estilo (copia deste)");
    EXPECT_EQ(top().fields[1].value, "Estilo 1");
    ok();
    ASSERT_EQ(ed->doc.dimStyles.size(), 2u);
    EXPECT_EQ(ed->doc.dimStyles[1].name, "Estilo 1");
    EXPECT_EQ(ed->doc.currentDimStyleName, "Estilo 1");
    EXPECT_EQ(lastLine(), "Estilo de cota criado: Estilo 1 (anotativa); e o estilo atual.");
    open();
    // "Estilo 1" is now taken by the copy saved above, so the proposed name moves on to the next
    // number.
    choose(0, "+ Novo estilo (copia deste)");
    EXPECT_EQ(top().fields[1].value, "Estilo 2");
}

TEST_F(DimStyleDialog, ValuesReadWithTheirRules) {
    open();
    kz::Dialog& d = top();
    d.fields[7].value = "-1";    // keeps 1.5
    d.fields[16].value = "9,7";  // at most 8
    d.fields[25].value = "3.9";  // 3
    d.fields[21].value = "Milimetros";
    d.fields[11].value = "nada"; // unreadable: the style's
    d.fields[20].value = "1e300"; // beyond any size: the style's
    // The second argument supplies what the fields cannot: "-1" is no height, so 1.5 stays, and
    // "nada" is no colour, so 256 stays.
    const kz::DimStyle s = kz::dimStyleFromDialog(d, ed->doc.currentDimStyle());
    EXPECT_EQ(s.textHeight, 1.5);
    EXPECT_EQ(s.decimals, 0); // millimetres show no decimals
    EXPECT_EQ(s.angleDecimals, 3);
    EXPECT_EQ(s.measureFactor, 1000);
    EXPECT_EQ(s.suffix, " mm");
    EXPECT_EQ(s.color, 256);
    // With the unit back at "(manter)" the untouched "9,7" of field 16 counts again and is limited
    // to 8; under Milimetros the unit's 0 decimals had replaced it.
    d.fields[21].value = "(manter)";
    EXPECT_EQ(kz::dimStyleFromDialog(d, ed->doc.currentDimStyle()).decimals, 8);
}

TEST_F(DimStyleDialog, RenamingMovesDimensionsAndEditingKeepsTheirColours) {
    const int32_t a = addDim("Padrao", 5);
    open();
    // Dimensions refer to their style by name, so a rename has to rewrite that name in them too.
    // The trailing blanks are dropped before the name is stored.
    top().fields[1].value = "Cotas planta  ";
    top().fields[11].value.assign(1, '3');
    ok();
    EXPECT_EQ(ed->doc.currentDimStyleName, "Cotas planta");
    EXPECT_EQ(ed->doc.findEntity(a)->dimStyle, "Cotas planta");
    EXPECT_EQ(ed->doc.findEntity(a)->color, 5); // its own colour stays
    EXPECT_EQ(ed->doc.dimStyles[0].color, 3);
}

// "Cor da cota" on OK reaches the style's dimensions: by-layer ones and those that had the
// style's old colour take the new one, a dimension's own colour stays, other styles' dimensions
// are not touched. A dimension without a style name uses the first style.
TEST_F(DimStyleDialog, TheStylesColourReachesItsDimensions) {
    struct Case {
        std::string style; // of the dimension
        int32_t color;     // before
        int32_t expected;  // after the style Padrao goes from red (1) to blue (5)
    };
    const Case cases[] = {
        {"Padrao", 256, 5}, {"Padrao", 1, 5}, {"Padrao", 3, 3}, {"", 256, 5}, {"Outro", 256, 256}, {"Outro", 1, 1},
    };
    // The result is dropped; the next line indexes dimStyles[0] and needs a style to be there.
    ed->doc.currentDimStyle();
    ed->doc.dimStyles[0].color = 1;
    ed->doc.dimStyles.push_back(kz::DimStyle{});
    ed->doc.dimStyles.back().name = "Outro";
    std::vector<int32_t> ids;
    // Keeps ids in the order of cases, so that ids[i] can be checked against cases[i] below.
    for (const Case& c : cases) ids.push_back(addDim(c.style, c.color));
    open("Padrao");
    EXPECT_EQ(top().fields[11].value, "1");
    top().fields[11].value = "5";
    ok();
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ed->doc.findEntity(ids[i])->color, cases[i].expected) << cases[i].style << " " << cases[i].color;

    // Back to Automatica (by layer): the dimensions that followed the style follow it again.
    open("Padrao");
    // The style's old colour is now 5. ids[0] went from 256 to 5 at the first OK, so it matches
    // and returns to 256; ids[2] has its own 3 and stays.
    top().fields[11].value = "0";
    ok();
    EXPECT_EQ(ed->doc.findEntity(ids[0])->color, 256);
    EXPECT_EQ(ed->doc.findEntity(ids[2])->color, 3);
}

TEST_F(DimStyleDialog, RefusalsLeaveNoUndoStep) {
    open();
    choose(0, "+ Novo estilo (copia deste)");
    top().fields[1].value = "Padrao";
    // Taken before the first refusal and compared after the second, so neither may add a step.
    const size_t undo = ed->undoStack.size();
    ok();
    EXPECT_EQ(lastLine(), "Ja existe um estilo chamado Padrao.");
    open();
    // Field 6 asks for deletion, which is refused while the drawing has a single style.
    top().fields[6].value = "1";
    ok();
    EXPECT_EQ(lastLine(), "O desenho precisa de pelo menos um estilo de cota.");
    EXPECT_EQ(ed->undoStack.size(), undo);
    EXPECT_EQ(ed->doc.dimStyles.size(), 1u);
}

TEST_F(DimStyleDialog, DeletingMovesItsDimensionsToTheFirstStyle) {
    // A second style is needed: the dimensions of the deleted one, and the current style name,
    // must have somewhere to go.
    ed->doc.dimStyles.push_back(kz::DimStyle{});
    ed->doc.dimStyles.back().name = "Outro";
    const int32_t a = addDim("Padrao", 4);
    open("Padrao");
    top().fields[6].value = "1";
    ok();
    ASSERT_EQ(ed->doc.dimStyles.size(), 1u);
    EXPECT_EQ(ed->doc.findEntity(a)->dimStyle, "Outro");
    EXPECT_EQ(ed->doc.findEntity(a)->color, 4);
    EXPECT_EQ(ed->doc.currentDimStyleName, "Outro");
    EXPECT_EQ(lastLine(), "Estilo Padrao excluido; 1 cota(s) passaram para Outro.");
}

TEST_F(DimStyleDialog, AssignToTheSelectionAndTheSample) {
    const int32_t a = addDim("", 256);
    // Having a dimension selected when the dialog opens is what presets field 4 to "1".
    ed->selection = {a};
    open("Padrao");
    EXPECT_EQ(top().fields[4].value, "1");
    top().fields[18].value = "L=";
    kz::RecPainter r(measure);
    top().preview(*ed, r, top(), 0, 0, 400, 60);
    bool sample = false;
    // Each text drawn overwrites the flag, so the last text in the preview has to be the sample
    // with its prefix.
    for (const kz::RecPainter::Op& op : r.ops())
        if (op.kind == kz::RecPainter::kText) sample = op.text == "L=12.35";
    EXPECT_TRUE(sample);
    ok();
    EXPECT_EQ(ed->doc.findEntity(a)->dimStyle, "Padrao");
    EXPECT_EQ(lastLine(), "Estilo de cota atualizado: Padrao (anotativa); aplicado a 1 cota(s); e o estilo atual.");
}

// The sample dimension shows on the preview panel in either look: the style's colour 7, a pale
// colour and "automatic" are all drawn in ink that stands out from the panel's fill.
TEST_F(DimStyleDialog, TheSampleShowsOnThePanel) {
    struct Case {
        int32_t visual;
        const char *dimColour, *textColour;
        int32_t position;
    } cases[] = {{0, "0", "0", 0}, {0, "7", "7", 0}, {0, "2", "0", 1}, {0, "0", "4", 2},
                 {1, "0", "0", 0}, {1, "7", "0", 0}, {1, "5", "250", 0}};
    for (const Case& c : cases) {
        kz::setUiTheme(c.visual);
        ed->dialogs.clear();
        open("Padrao");
        top().fields[11].value = c.dimColour;
        top().fields[12].value = c.textColour;
        // position is an index into the options of field 13; the text comes from the dialog
        // itself, so the test does not repeat its wording.
        top().fields[13].value = top().fields[13].options[size_t(c.position)];
        kz::NullPainter metric;
        kz::RecPainter r(metric);
        ed->drawDialogs(r);
        const uint32_t panel = kz::uiPalette().inputFill;
        // The ops between the preview's clip and its end.
        const std::vector<kz::RecPainter::Op>& ops = r.ops();
        // ops.size() stands for "not found". From the sample's text the search walks back to the
        // nearest pushed clip, which bounds the preview, so the dialog's other drawing is left
        // out.
        size_t from = ops.size();
        for (size_t i = 0; i < ops.size(); ++i)
            if (ops[i].kind == kz::RecPainter::kText && ops[i].text == "12.35") from = i;
        ASSERT_LT(from, ops.size()) << c.dimColour << " " << c.textColour;
        while (from > 0 && ops[from].kind != kz::RecPainter::kPushClip) --from;
        const kz::RecPainter::Op& clip = ops[from];
        int32_t inked = 0;
        for (size_t i = from + 1; i < ops.size() && ops[i].kind != kz::RecPainter::kPopClip; ++i) {
            const kz::RecPainter::Op& op = ops[i];
            if (op.kind != kz::RecPainter::kText && op.kind != kz::RecPainter::kSetPen) continue;
            EXPECT_GE(kz::contrastRatio(op.color, panel), 3.0) << c.visual << " " << c.dimColour << " " << c.textColour;
            ++inked;
            if (op.kind == kz::RecPainter::kText) {
                // b is taken as the bottom of the text, with 12 units of height above it; for the
                // clip, b is the top and d the height.
                EXPECT_GE(op.b - 12, clip.b) << c.position; // the whole text inside the panel
                EXPECT_LE(op.b, clip.b + clip.d) << c.position;
            }
        }
        // Guards against a loop that found nothing to compare: at least one pen and one text, or
        // two of either, must have been checked.
        EXPECT_GE(inked, 2);
    }
    // The theme is set outside the fixture's ed, so it is put back for the tests that follow.
    kz::setUiTheme(0);
}

} // namespace
} // namespace kztest
