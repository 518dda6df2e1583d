// A stage a command starts inside itself, from its dialog or once it has ended (Editor::runStage)
// runs shown as the command the user ran: the running command's card names that command, never
// the stage, the recent commands leave the stage out, and an empty line repeats the user's command.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/records/sheet.h"
#include "core/host/host.h"
#include "design/grading/terrain_fixtures.h"
#include "support/editor_session.h"
#include "ui/panels/panel_support.h"

namespace {

class RunningStage : public kztest::EditorSession {
protected:
    void allowDialogs() { ed->host = &host; }
    int32_t addLine(kz::Vec2 a, kz::Vec2 b) {
        kz::Entity e = kz::makeEntity(kz::EntLine, "0");
        e.vertices = {{a.x, a.y, 0}, {b.x, b.y, 0}};
        return ed->doc.addEntity(e).id;
    }
    int32_t addCircle(kz::Vec2 c, double r) {
        kz::Entity e = kz::makeEntity(kz::EntCircle, "0");
        e.vertices = {{c.x, c.y, 0}};
        e.radius = r;
        return ed->doc.addEntity(e).id;
    }
    void addTerrain() {
        ed->doc.surfaces.push_back(kztest::flatTerrain(100));
        ed->doc.assignIds();
    }
    // A straight axis across the terrain with a grade 1 m above it.
    void addGradedAxis() {
        kz::Alignment a;
        a.name = "EIXO-1";
        a.pis = {{20, 100}, {180, 100}};
        a.rebuildElements();
        a.pvis = {{a.startStation, 101, 0}, {a.startStation + 160, 103, 0}};
        ed->doc.alignments.push_back(std::move(a));
        ed->doc.assignIds();
    }
    void addSheet() {
        kz::Sheet s;
        s.name = "F1";
        s.mainCenter = {100, 100};
        ed->doc.sheets.push_back(s);
        ed->enterSpace(0);
    }
    // The field of the dialog on top set as the user sets it.
    void set(size_t field, const std::string& value) {
        ASSERT_FALSE(ed->dialogs.empty());
        ed->dialogs.back()->fields[field].value = value;
    }
    void typed(const std::string& text) { ed->deliverInput(kz::Input{kz::kInputText, {}, text, 0, false}); }
    // Confirms the dialog on top as the framework does: off the stack first, then its action.
    void confirm() {
        ASSERT_FALSE(ed->dialogs.empty());
        std::unique_ptr<kz::Dialog> d = std::move(ed->dialogs.back());
        ed->dialogs.pop_back();
        d->onOk(*ed, *d);
    }
    std::string running() const { return ed->activeCommand ? ed->activeCommand->name : std::string(); }
    kz::Host host;
};

TEST_F(RunningStage, TheCardShowsTheCommandTheUserRan) {
    const struct Row {
        const char* ran;   // what the user runs
        const char* stage; // the command running when the card is drawn
        std::function<void()> run;
    } rows[] = {
        {"COTA", "COTAALINHADA",
         [&] {
             ed->runCommand("COTA");
             typed("A"); // an option of the prompt
         }},
        {"COTA", "COTAALINHADA",
         [&] {
             ed->selection = {addLine({0, 0}, {10, 0})};
             ed->runCommand("COTA");
         }},
        {"COTA", "COTARAPIDA",
         [&] {
             ed->selection = {addLine({0, 0}, {10, 0}), addLine({0, 5}, {10, 5})};
             ed->runCommand("COTA");
         }},
        {"COTA", "COTARAIO",
         [&] {
             ed->selection = {addCircle({0, 0}, 5)};
             ed->runCommand("COTA");
         }},
        {"NIVELAMENTO", "NIVELAREIXO",
         [&] {
             addTerrain();
             ed->selection = {addLine({20, 20}, {120, 20})};
             ed->runCommand("NIVELAMENTO");
         }},
        {"NIVELAR", "NIVELAREIXO",
         [&] {
             addTerrain();
             ed->selection = {addLine({20, 20}, {120, 20})};
             ed->runCommand("NIVELAR");
             ASSERT_FALSE(ed->dialogs.empty());
             set(5, "1"); // then the lateral grid
             ed->dialogAction("dlg:ok");
         }},
        {"RACIONAL", "ESCREVERESULTADO",
         [&] {
             allowDialogs();
             ed->runCommand("RACIONAL");
             set(2, "100");
             set(13, "1"); // the lines written in the drawing
             ed->dialogAction("dlg:ok");
         }},
        {"MANNING", "ESCREVERESULTADO",
         [&] {
             allowDialogs();
             ed->runCommand("MANNING");
             set(8, "1");
             ed->dialogAction("dlg:ok");
         }},
        {"FOLHAVISTA", "VISTAJANELA",
         [&] {
             addSheet();
             ed->runCommand("FOLHAVISTA"); // a new view, its area picked in the model
             ed->dialogAction("dlg:ok");
         }},
        {"ESTILOPERFIL", "PERFIL",
         [&] {
             addTerrain();
             addGradedAxis();
             allowDialogs();
             ed->runCommand("ESTILOPERFIL");
             ed->dialogAction("dlg:ok");
         }},
        {"CORREDOR", "PERFIL",
         [&] {
             addTerrain();
             addGradedAxis();
             allowDialogs();
             ed->runCommand("CORREDOR");
             set(24, "1"); // then the profile
             ed->dialogAction("dlg:ok");
         }},
        {"CORREDOR", "QUADROCORREDOR",
         [&] {
             addTerrain();
             addGradedAxis();
             allowDialogs();
             ed->runCommand("CORREDOR");
             set(23, "1"); // then the volume table
             ed->dialogAction("dlg:ok");
         }},
        {"VPGIRAR", "GIRARPLANTA",
         [&] {
             ed->selection.clear(); // in the model, no view of a sheet waiting to be turned
             ed->runCommand("VPGIRAR");
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ran);
        SCOPED_TRACE(r.stage);
        TearDown();
        SetUp();
        r.run();
        EXPECT_EQ(running(), r.stage);
        if (running() != r.stage) continue;
        ed->rightPanel = true;
        kz::test::FreshPainter p;
        ed->drawRightPanel(p);
        EXPECT_NE(kz::test::findText(p, r.ran), nullptr);
        EXPECT_EQ(kz::test::findText(p, r.stage), nullptr);
        EXPECT_EQ(std::count(ed->recentCommands.begin(), ed->recentCommands.end(), r.stage), 0);
        ed->cancelCommand();
        EXPECT_EQ(ed->lastCommand, r.ran);
    }
}

// A stage answered to its end leaves the user's command for an empty line to repeat: COTA on a
// line goes on as COTAALINHADA with the line's ends, on a circle as COTARAIO with it picked.
TEST_F(RunningStage, AnEmptyLineAfterTheStageRepeatsTheCommandTheUserRan) {
    const std::function<void()> starts[] = {
        [&] {
            ed->selection = {addLine({0, 0}, {10, 0})};
        },
        [&] {
            ed->selection = {addCircle({0, 0}, 5)};
        },
    };
    for (const std::function<void()>& start : starts) {
        TearDown();
        SetUp();
        start();
        ed->runCommand("COTA");
        ASSERT_NE(running(), "");
        ed->deliverInput(kz::Input{kz::kInputPoint, {5, 8}, {}, 0, false}); // where the dimension goes
        EXPECT_EQ(running(), "");
        EXPECT_EQ(ed->lastCommand, "COTA");
        ed->submitLine("");
        EXPECT_EQ(running(), "COTA");
    }
}

} // namespace
