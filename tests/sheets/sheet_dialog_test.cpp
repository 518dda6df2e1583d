// The sheet dialog: the new sheet's defaults, the fit of the drawing, the frame built for
// "Bloco proprio", the layout applied and the fields that must not be taken.
#include <gtest/gtest.h>

#include <string>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/host/host.h"
#include "core/sheets/commands/sheet_dialog.h"
#include "core/tables/insert_table.h"
#include "support/editor_session.h"

namespace {

class SheetDialog : public kztest::EditorSession {
protected:
    // FOLHA is typed by the user, with a window to open its dialog in.
    void SetUp() override {
        EditorSession::SetUp();
        ed->host = &host;
    }
    kz::Host host;
    void addLine(kz::Vec2 a, kz::Vec2 b) {
        kz::Entity e = kz::makeEntity(kz::EntLine, "0");
        e.vertices = {{a.x, a.y, 0}, {b.x, b.y, 0}};
        ed->doc.addEntity(e);
    }
    kz::Dialog& form() { return *ed->dialogs.back(); }
};

TEST_F(SheetDialog, NewSheetDefaults) {
    ed->doc.filePath = "C:\\obras\\lote 7.kzd";
    ed->doc.sheets.resize(2);
    ed->author = "Eng. Ana";
    ed->scaleDef = 750;
    ed->doc.annotationScale = 1;
    const kz::Sheet s = kz::newSheetRecord(*ed);
    EXPECT_EQ(s.name, "Folha 3");
    EXPECT_EQ(s.sheetNumber, "3/3");
    EXPECT_EQ(s.project, "lote 7.kzd");
    EXPECT_EQ(s.technician, "Eng. Ana");
    EXPECT_EQ(s.scale, 750);
    ed->doc.annotationScale = 500;
    EXPECT_EQ(kz::newSheetRecord(*ed).scale, 500);
    ed->doc.filePath = "sem_pasta.kzd";
    EXPECT_EQ(kz::newSheetRecord(*ed).project, "sem_pasta.kzd");
}

TEST_F(SheetDialog, FitScale) {
    kz::Sheet a3; // A3 landscape, frame 388 x 283 mm: at most 349.2 x 226.4 mm of drawing
    struct Case {
        double dx, dy;
        int32_t scale;
    };
    for (const Case& c : {Case{600, 200, 2000}, Case{349.2, 1, 1000}, Case{349.3, 1, 2000}, Case{1e6, 10, 25000}})
        EXPECT_EQ(kz::sheetFitScale(*ed, a3, c.dx, c.dy), c.scale) << c.dx;
    ed->doc.annotationScales.clear();
    EXPECT_EQ(kz::sheetFitScale(*ed, a3, 600, 200), 1000);
}

TEST_F(SheetDialog, FolhaCreatesShowsAndUndoes) {
    addLine({0, 0}, {600, 200});
    ed->runCommand("FOLHA");
    ASSERT_FALSE(ed->dialogs.empty());
    kz::Dialog& d = form();
    EXPECT_EQ(d.title, "Nova folha de plotagem");
    EXPECT_EQ(d.fields[9].value, "1");
    EXPECT_EQ(d.fields[17].value, "So a planta principal");
    d.onOk(*ed, d);
    ASSERT_EQ(ed->doc.sheets.size(), 1u);
    EXPECT_EQ(ed->paperSpace.currentSheet, 0);
    const kz::Sheet& s = ed->doc.sheets[0];
    EXPECT_EQ(s.scale, 2000);
    EXPECT_EQ(s.mainCenter, (kz::Vec2{300, 100}));
    EXPECT_EQ(ed->history.back(), "Folha Folha 1: A3 paisagem, escala 1:2000.");
    EXPECT_EQ(ed->undoStack.size(), 1u);
    ed->undo();
    EXPECT_TRUE(ed->doc.sheets.empty());
}

// FOLHA does not set up a sheet at a scale its tables cannot be read at without saying so: a new
// user's drawing 3 km wide fits an A3 sheet at 1:10000, where the coordinate table at the 1,5 m
// text prints 0,15 mm letters; said with the table's name by the rule the plot draws by. A
// drawing that fits 1:1000 says nothing.
TEST_F(SheetDialog, FolhaSaysWhenItsScaleLeavesATableUnreadable) {
    for (double wide : {3000.0, 300.0}) {
        SCOPED_TRACE(wide);
        ed = std::make_unique<kz::Editor>();
        ed->host = &host;
        addLine({0, 0}, {wide, wide / 3});
        kz::insertTable(*ed, {wide / 2, wide / 6}, "QUADRO DE COORDENADAS", {"Vertice", "E", "N"},
                        {{"P1", "500000.000", "7500000.000"}}, {8, 14, 14}, ed->doc.labelHeight, "");
        ed->runCommand("FOLHA");
        ASSERT_FALSE(ed->dialogs.empty());
        form().onOk(*ed, form());
        ASSERT_EQ(ed->doc.sheets.size(), 1u);
        const int32_t scale = ed->doc.sheets[0].scale;
        EXPECT_EQ(scale, wide > 1000 ? 10000 : 1000);
        bool said = false;
        for (const std::string& l : ed->history)
            said = said || l.find("a tabela \"QUADRO DE COORDENADAS\" n\xC3\xA3o se l\xC3\xAA na plotagem: seus "
                                  "textos ficam com 0,15 mm") != std::string::npos;
        EXPECT_EQ(said, scale == 10000) << ed->history.back();
    }
}

TEST_F(SheetDialog, EditingKeepsWhatDoesNotRead) {
    kz::Sheet s;
    s.scale = 1234;
    s.mainCenter = {7, 8};
    s.views.resize(3);
    ed->doc.sheets.push_back(s);
    ed->enterSpace(0);
    ed->runCommand("FOLHA");
    kz::Dialog& d = form();
    EXPECT_EQ(d.title, "Configurar folha");
    EXPECT_EQ(d.fields[17].value, "Nao mudar");
    d.fields[0].value = "";
    d.fields[3].value = "1:nan";
    d.fields[5].value = "inf";
    d.fields[6].value = "1e999";
    d.onOk(*ed, d);
    const kz::Sheet& e = ed->doc.sheets[0];
    EXPECT_EQ(e.name, "Folha");
    EXPECT_EQ(e.scale, 1234);
    EXPECT_EQ(e.mainCenter, (kz::Vec2{7, 8}));
    EXPECT_EQ(e.views.size(), 3u);
    ed->openSheetDialog(0, false);
    kz::Dialog& again = form();
    again.fields[17].value = "Planta + situacao";
    again.onOk(*ed, again);
    EXPECT_EQ(ed->doc.sheets[0].views.size(), 1u);
}

TEST_F(SheetDialog, OwnBlockFrameIsBuiltAtOnce) {
    ed->openSheetDialog(-1, true);
    kz::Dialog& d = form();
    d.fields[4].value = "Bloco proprio (carimbo importado / FOLHACARIMBO)";
    d.fields[1].value = "A1";
    d.onOk(*ed, d);
    ASSERT_EQ(ed->doc.sheets.size(), 1u);
    const kz::Sheet& s = ed->doc.sheets[0];
    EXPECT_EQ(s.frameTemplate, 7);
    ASSERT_FALSE(s.paperEntities.empty());
    EXPECT_EQ(s.paperEntities[0].text, "FOLHA-PADRAO-A1");
    EXPECT_EQ(ed->undoStack.size(), 1u); // the dialog and the frame are one step
}

TEST_F(SheetDialog, NewSheetTabAction) {
    ed->uiAction("space:new");
    ASSERT_FALSE(ed->dialogs.empty());
    EXPECT_EQ(form().title, "Nova folha de plotagem");
}

} // namespace
