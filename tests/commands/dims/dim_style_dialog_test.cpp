// ESTILOCOTA: the style dialog's fields, live changes, sample and OK actions.
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/commands/dims/dim_style_dialog.h"
#include "core/commands/settings/module_services.h"
#include "core/document/model/dim_style.h"
#include "core/document/model/document.h"
#include "core/paint/recording_painter.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

using kz::Entity;

class DimStyleDialog : public CommandSession {
protected:
    kz::Dialog& top() { return *ed->dialogs.back(); }
    void open(const std::string& style = {}) {
        kz::openDimStyleDialog(*ed, style);
        ASSERT_FALSE(ed->dialogs.empty());
    }
    void ok() {
        std::unique_ptr<kz::Dialog> d = std::move(ed->dialogs.back());
        ed->dialogs.pop_back();
        d->onOk(*ed, *d);
    }
    void choose(size_t field, const std::string& value) {
        top().fields[field].value = value;
        top().onChange(*ed, top(), int(field));
    }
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
    ASSERT_EQ(d.fields.size(), 34u);
    EXPECT_EQ(d.fields[0].options.back(), "+ Novo estilo (copia deste)");
    EXPECT_EQ(d.fields[1].value, "Padrao");
    EXPECT_EQ(d.fields[3].value, "1");
    EXPECT_EQ(d.fields[7].value, "1.500");
    EXPECT_EQ(d.fields[11].value, "0"); // ByLayer shows as Automatica
    EXPECT_EQ(d.fields[21].value, "(manter)");
    EXPECT_EQ(d.fields[5].value, "Texto 1500.00 mm no papel em 1:1 (muda junto com a escala de anotacao e nas vistas anotativas)");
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
    const kz::DimStyle s = kz::dimStyleFromDialog(d, ed->doc.currentDimStyle());
    EXPECT_EQ(s.textHeight, 1.5);
    EXPECT_EQ(s.decimals, 0); // millimetres show no decimals
    EXPECT_EQ(s.angleDecimals, 3);
    EXPECT_EQ(s.measureFactor, 1000);
    EXPECT_EQ(s.suffix, " mm");
    EXPECT_EQ(s.color, 256);
    d.fields[21].value = "(manter)";
    EXPECT_EQ(kz::dimStyleFromDialog(d, ed->doc.currentDimStyle()).decimals, 8);
}

TEST_F(DimStyleDialog, RenamingMovesDimensionsAndEditingKeepsTheirColours) {
    const int32_t a = addDim("Padrao", 5);
    open();
    top().fields[1].value = "Cotas planta  ";
    top().fields[11].value.assign(1, '3');
    ok();
    EXPECT_EQ(ed->doc.currentDimStyleName, "Cotas planta");
    EXPECT_EQ(ed->doc.findEntity(a)->dimStyle, "Cotas planta");
    EXPECT_EQ(ed->doc.findEntity(a)->color, 5); // its own colour stays
    EXPECT_EQ(ed->doc.dimStyles[0].color, 3);
}

TEST_F(DimStyleDialog, RefusalsLeaveNoUndoStep) {
    open();
    choose(0, "+ Novo estilo (copia deste)");
    top().fields[1].value = "Padrao";
    const size_t undo = ed->undoStack.size();
    ok();
    EXPECT_EQ(lastLine(), "Ja existe um estilo chamado Padrao.");
    open();
    top().fields[6].value = "1";
    ok();
    EXPECT_EQ(lastLine(), "O desenho precisa de pelo menos um estilo de cota.");
    EXPECT_EQ(ed->undoStack.size(), undo);
    EXPECT_EQ(ed->doc.dimStyles.size(), 1u);
}

TEST_F(DimStyleDialog, DeletingMovesItsDimensionsToTheFirstStyle) {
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
    ed->selection = {a};
    open("Padrao");
    EXPECT_EQ(top().fields[4].value, "1");
    top().fields[18].value = "L=";
    kz::RecPainter r(measure);
    top().preview(*ed, r, top(), 0, 0, 400, 60);
    bool sample = false;
    for (const kz::RecPainter::Op& op : r.ops())
        if (op.kind == kz::RecPainter::kText) sample = op.text == "L=12.35";
    EXPECT_TRUE(sample);
    ok();
    EXPECT_EQ(ed->doc.findEntity(a)->dimStyle, "Padrao");
    EXPECT_EQ(lastLine(), "Estilo de cota atualizado: Padrao (anotativa); aplicado a 1 cota(s); e o estilo atual.");
}

} // namespace
} // namespace kztest
