// The sheet command set: every command by name and alias, FOLHAJANELA's scales, the view
// commands' refusals, the rotations of the plan and of a view, and the plot dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "core/commands/api/dialog.h"
#include "core/commands/api/make_command.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/sheets/commands/rotation.h"
#include "core/sheets/commands/sheet_navigation.h"
#include "core/sheets/commands/sheet_tool.h"
#include "core/paint/null_painter.h"
#include "core/paint/recording_painter.h"
#include "core/sheets/plot/plot_dialog.h"
#include "core/ui/popups/tool_windows_state.h"
#include "support/editor_session.h"

namespace {

// Rotations are held in radians; the tests multiply by this to set them and divide by it to
// compare in degrees.
constexpr double kDeg = std::numbers::pi / 180;

// Drives the commands as a user would: point() gives a picked point to the running command, and
// answer() types a line and enters it. Both need a command that is waiting for input.
class SheetCommands : public kztest::EditorSession {
protected:
    void addLine(kz::Vec2 a, kz::Vec2 b) {
        kz::Entity e = kz::makeEntity(kz::EntLine, "0");
        e.vertices = {{a.x, a.y, 0}, {b.x, b.y, 0}};
        ed->doc.addEntity(e);
    }
    void point(kz::Vec2 p) { ed->deliverInput(kz::Input{kz::kInputPoint, p, {}, 0, false}); }
    void answer(const std::string& t) {
        ed->commandText = t;
        ed->enterLine();
    }
};

TEST_F(SheetCommands, EveryCommandByName) {
    for (const char* name : {"FOLHA", "FOLHAJANELA", "FOLHACARIMBO", "FOLHATEXTOS", "FOLHABLOCO", "VPATIVAR",
                             "VPTRAVAR", "VPDESTRAVAR", "VPTITULO", "GIRARPLANTA", "VPGIRAR", "VPTEXTO", "VPMOLDURA",
                             "VPENQUADRAR", "VPEXCLUIR", "VPANOT", "VPNOVA", "VPESCALA", "VPMAX", "VPMIN",
                             "FOLHAVISTA", "FOLHALAYOUT", "VISTAJANELA", "PLOTAR", "ESCALAANOT"})
        EXPECT_NE(kz::makeSheetTool(name), nullptr) << name;
    for (const char* name : {"NOVAABA", "FECHARABA", "PLANILHA"}) EXPECT_NE(kz::makeCommand(name), nullptr) << name;
    // The sheet factory gives null for a command that is not its own, such as the line command.
    EXPECT_EQ(kz::makeSheetTool("LINHA"), nullptr);
}

// Scales are the larger of width and height needs, raised to a standard scale where one is large
// enough.
TEST_F(SheetCommands, SheetWindowScales) {
    kz::Sheet a3; // frame 388 x 283 mm, 240.55 mm usable height
    struct Case {
        double dx, dy;
        int32_t scale;
    };
    // 200 m over 388 mm needs 1:515.5, which goes up to 1:1000. 30000 m needs 1:77319.6, past the
    // standard scales, so it is only rounded up to 77320. 388 m fits 1:1000 exactly and must not
    // be pushed to the next one.
    for (const Case& c : {Case{200, 100, 1000}, Case{30000, 10, 77320}, Case{388, 1, 1000}})
        EXPECT_EQ(kz::sheetWindowScale(*ed, a3, c.dx, c.dy), c.scale) << c.dx;
    kz::Sheet simple;
    simple.frameTemplate = 2; // no room kept for a title block
    // 141.5 m over the full 283 mm is exactly 1:500. With the 240.55 mm left beside a title block
    // it would need 1:588.
    EXPECT_EQ(kz::sheetWindowScale(*ed, simple, 1, 283 * 0.5), 500);
}

TEST_F(SheetCommands, SheetWindowMakesTheFirstSheet) {
    ed->runCommand("FOLHAJANELA");
    point({0, 0});
    // The first corner is kept after this refusal: the centre reported below, E 100 N 50, is the
    // middle of (0,0) and (200,100).
    point({0, 5}); // no width: asks again
    EXPECT_EQ(ed->activeCommand->prompt, "Canto oposto");
    point({200, 100});
    ASSERT_EQ(ed->doc.sheets.size(), 1u);
    EXPECT_EQ(ed->doc.sheets[0].name, "Folha 1");
    EXPECT_EQ(ed->doc.sheets[0].scale, 1000);
    EXPECT_EQ(ed->paperSpace.currentSheet, 0);
    EXPECT_EQ(ed->history.back(), "Folha Folha 1: escala 1:1000, centro E 100,00 N 50,00.");
}

TEST_F(SheetCommands, ViewCommandsOnASheet) {
    kz::Sheet s;
    s.views.resize(2);
    s.views[1].frameLocked = true;
    ed->doc.sheets.push_back(s);
    ed->enterSpace(0);
    ed->runCommand("VPENQUADRAR"); // nothing chosen
    EXPECT_EQ(ed->history.back(), "Selecione uma vista.");
    ed->paperSpace.selectedView = 0;
    // Fitting an empty drawing must not leave an undo step that would undo nothing.
    const size_t undo = ed->undoStack.size();
    ed->runCommand("VPENQUADRAR"); // an empty drawing: nothing, silently
    EXPECT_EQ(ed->undoStack.size(), undo);
    addLine({0, 0}, {1, 1});
    ed->runCommand("VPENQUADRAR");
    // The line is only 1 m long, so the fitted scale could fall below 1:1 without a lower limit.
    EXPECT_GE(ed->doc.sheets[0].views[0].scale, 1);
    EXPECT_EQ(ed->history.back(), "Vista enquadrando o desenho (1:" +
                                      std::to_string(ed->doc.sheets[0].views[0].scale) + ").");
    // With no view selected the command falls back to the main plan, which is active view -1; -2
    // means none is active.
    ed->paperSpace.selectedView = -1;
    ed->runCommand("VPATIVAR"); // the main plan, which the sheet has
    EXPECT_EQ(ed->paperSpace.activeView, -1);
    ed->paperSpace.activeView = -2;
    // View 1 has only its rectangle locked, and that is enough to refuse its deletion.
    ed->paperSpace.selectedView = 1;
    ed->runCommand("VPEXCLUIR");
    EXPECT_EQ(ed->history.back(), "Vista travada: destrave antes de excluir.");
    ed->paperSpace.selectedView = 0;
    // Deleting view 0 moves view 1 down to index 0, so an active index of 1 would point past the
    // end. The command resets it to -2.
    ed->paperSpace.activeView = 1;
    ed->runCommand("VPEXCLUIR");
    EXPECT_EQ(ed->doc.sheets[0].views.size(), 1u);
    EXPECT_EQ(ed->paperSpace.activeView, -2);
    ed->runCommand("FOLHABLOCO");
    EXPECT_EQ(ed->history.back(), "A folha nao tem bloco de moldura.");
}

TEST_F(SheetCommands, AlignRotation) {
    struct Case {
        double a;
        bool vertical;
        double expected;
    };
    // The rotation brings a line at angle a level, -a, or upright, 90 - a: 30 gives -30 or 60. A
    // line at 210 is the line at 30 drawn from its other end, so it gives -30 as well and the plan
    // is not turned upside down.
    const Case cases[] = {{30, false, -30}, {30, true, 60}, {210, false, -30}, {180, false, 0}, {-90, true, 180}};
    for (const Case& c : cases)
        EXPECT_NEAR(std::remainder(kz::alignRotation(c.a * kDeg, c.vertical) / kDeg - c.expected, 360), 0, 1e-9) << c.a;
}

TEST_F(SheetCommands, PlanRotationAnswers) {
    struct Case {
        const char* answer;
        double start, expected;
    };
    // N puts north back up. A sign makes the angle relative to the present rotation, so from 20
    // the answer -15 gives 5, while a bare 30 replaces it.
    const Case cases[] = {{"N", 20, 0}, {"+15", 20, 35}, {"-15", 20, 5}, {"30", 20, 30}, {"12.5", 0, 12.5}};
    for (const Case& c : cases) {
        ed->planRotation = c.start * kDeg;
        ed->runCommand("GIRARPLANTA");
        answer(c.answer);
        EXPECT_NEAR(ed->planRotation / kDeg, c.expected, 1e-9) << c.answer;
        // One valid answer ends the command, which lets the next case start it anew.
        EXPECT_FALSE(ed->activeCommand) << c.answer;
    }
    ed->runCommand("GIRARPLANTA");
    answer("A");
    EXPECT_EQ(ed->activeCommand->prompt, "Angulo do giro (graus, anti-horario; 0 = norte para cima)");
    // Not a number: the rotation command stays open and takes the next answer.
    answer("xyz");
    EXPECT_TRUE(ed->activeCommand);
    answer("45");
    EXPECT_NEAR(ed->planRotation / kDeg, 45, 1e-9);
    // Two points from east to west give the rotation of west to east.
    ed->runCommand("GIRARPLANTA");
    point({10, 0});
    // The second point lies 1 m away in direction 210, so H must give -30, as in the {210, false,
    // -30} case of AlignRotation.
    point({10 - std::cos(30 * kDeg), -std::sin(30 * kDeg)});
    answer("H");
    EXPECT_NEAR(ed->planRotation / kDeg, -30, 1e-9);
    ed->doc.sheets.push_back(kz::Sheet());
    ed->enterSpace(0);
    ed->runCommand("GIRARPLANTA");
    // Refused on a sheet, where only a view can be turned.
    EXPECT_EQ(ed->history.back(), "GIRARPLANTA gira o modelo. Na folha use VPGIRAR (gira a vista selecionada).");
}

TEST_F(SheetCommands, ViewRotationLeavesAndComesBack) {
    kz::Sheet s;
    s.views.resize(2);
    s.views[1].displayLocked = true;
    ed->doc.sheets.push_back(s);
    ed->enterSpace(0);
    ed->paperSpace.selectedView = 1;
    ed->runCommand("VPGIRAR");
    // The lock is checked before the command leaves the sheet, so the current sheet is still 0.
    EXPECT_EQ(ed->history.back(), "Exibicao da vista travada: destrave antes de girar.");
    EXPECT_EQ(ed->paperSpace.currentSheet, 0);
    ed->paperSpace.selectedView = 0;
    ed->runCommand("VPGIRAR");
    ASSERT_TRUE(ed->activeCommand);
    // The angle is taken in model space (-1) while the command remembers the sheet and view to
    // return to.
    EXPECT_EQ(ed->paperSpace.currentSheet, -1);
    answer("A");
    answer("270");
    // 270 is stored as -90, the same turn brought into the half-turn range, and the message shows
    // that value.
    EXPECT_NEAR(ed->doc.sheets[0].views[0].rotation / kDeg, -90, 1e-9);
    EXPECT_EQ(ed->paperSpace.currentSheet, 0);
    EXPECT_EQ(ed->paperSpace.selectedView, 0);
    EXPECT_EQ(ed->history.back(), "Vista \"DETALHE\" girada -90,000 graus (norte NQ indicado na vista).");
    // In model space with no view waiting VPGIRAR is GIRARPLANTA.
    ed->enterSpace(-1);
    ed->runCommand("VPGIRAR");
    ASSERT_TRUE(ed->activeCommand);
    EXPECT_EQ(ed->activeCommand->name, "GIRARPLANTA");
}

TEST_F(SheetCommands, PlotDialog) {
    ed->runCommand("-PLOTAR");
    EXPECT_EQ(ed->history.back(), "Nenhuma folha (use FOLHA).");
    // With no sheet to plot, the same call opens the dialog for making one.
    ed->openPlotDialog();
    ASSERT_FALSE(ed->dialogs.empty());
    EXPECT_EQ(ed->dialogs.back()->title, "Nova folha de plotagem");
    ed->dialogs.clear();
    // Dots in the folder and in the name: only the last extension may be replaced, giving
    // obra.final.pdf.
    ed->doc.filePath = "C:\\a.b\\obra.final.kzd";
    kz::Sheet s;
    s.name = "F";
    s.scale = 750;
    ed->doc.sheets = {s, s};
    ed->openPlotDialog();
    kz::Dialog& d = *ed->dialogs.back();
    EXPECT_EQ(d.title, "Plotar");
    EXPECT_EQ(d.fields[1].value, "C:\\a.b\\obra.final.pdf");
    // 1:750 is the sheet's own scale and comes first in the list.
    EXPECT_EQ(d.fields[5].options.front(), "1:750");
    // Two sheets of one name: the option chosen names its own sheet, the first one here.
    d.fields[0].value = d.fields[0].options[1];
    // Option 0 is not one of the sheets, so option 1 is sheet 0 and option 2 is sheet 1.
    EXPECT_EQ(kz::previewedSheet(*ed, d), 0);
    d.fields[0].value = d.fields[0].options[2];
    EXPECT_EQ(kz::previewedSheet(*ed, d), 1);
    // Destroys the dialog that d refers to; d must not be used below.
    ed->dialogs.clear();
    // A drawing never saved has no path to derive the PDF's name from, so the field stays empty.
    ed->doc.filePath.clear();
    ed->openPlotDialog();
    EXPECT_EQ(ed->dialogs.back()->fields[1].value, "");
}

// The plot window's first frame shows at once with a word in the preview's place; the sheet is
// drawn from the next frame on. The frame that only measures the floating window, before it is
// shown, leaves the panel to the first frame shown: it took the word's place, and under Wine the
// window appeared seconds later with its preview.
TEST_F(SheetCommands, PlotDialogShowsBeforeItsPreviewIsReady) {
    kz::Sheet s;
    s.name = "F";
    ed->doc.sheets = {s};
    ed->openPlotDialog();
    ASSERT_FALSE(ed->dialogs.empty());
    kz::NullPainter metric;
    size_t drawnFirst = 0;
    struct Frame {
        bool measuring, waiting;
    };
    int index = 0;
    // The order matters, as the dialog remembers what it has shown: a measuring frame, the first
    // visible one, then the next. The measuring frame must show neither the word nor the sheet,
    // and must not use up the word's turn.
    for (const Frame& f : {Frame{true, false}, Frame{false, true}, Frame{false, false}}) {
        SCOPED_TRACE(index++);
        kz::RecPainter p(metric);
        ed->toolWindows->measuring = f.measuring;
        ed->drawDialogs(p);
        // Cleared straight after the draw so that the flag covers that one frame.
        ed->toolWindows->measuring = false;
        bool waiting = false;
        size_t sheetOps = 0;
        for (const kz::RecPainter::Op& op : p.ops()) {
            waiting = waiting || (op.kind == kz::RecPainter::kText && op.text == "Preparando a pré-visualização...");
            // Adds 0 or 1 for each op, counting the captions that begin with the sheet's name, so
            // a preview drawn twice would fail too.
            sheetOps += op.kind == kz::RecPainter::kText && op.text.rfind("F  -  ", 0) == 0;
        }
        EXPECT_EQ(waiting, f.waiting);
        EXPECT_EQ(sheetOps, !f.measuring && !f.waiting ? 1u : 0u); // the preview's caption
        if (f.waiting) {
            drawnFirst = p.ops().size();
        } else if (!f.measuring) {
            // More than the waiting word changed for a caption: the page itself has to add ops.
            // drawnFirst was set by the waiting frame just before.
            EXPECT_GT(p.ops().size(), drawnFirst + 4);
        }
    }
}

} // namespace
