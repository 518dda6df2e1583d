/*
 * Drives the table commands as typed command names, then checks the document, the undo stack and
 * the dialog stack they leave behind. A command that needs a point stays active until an input is
 * delivered to the editor; the others finish within runCommand. The commands and openTableWindow
 * share one spreadsheet window, whose current tab and chosen table tell which of them opened it.
 */
#include "core/tables/commands/table_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/commands/api/command.h"
#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/host/host.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/tables/insert_table.h"
#include "core/tables/window/table_window_state.h"
#include "support/editor_session.h"

namespace {

class TableCommands : public kztest::EditorSession {
protected:
    // The commands are typed by the user, with a window to open the spreadsheet in.
    void SetUp() override {
        EditorSession::SetUp();
        ed->host = &host;
    }
    // The editor keeps a plain pointer to this object, so it has to be a member that outlasts
    // SetUp.
    kz::Host host;
    void click(kz::Vec2 at) {
        kz::Input in;
        in.kind = kz::kInputPoint;
        in.point = at;
        ed->deliverInput(in);
    }
    // Looks at the top of the dialog stack only, so a non-null result also proves that nothing
    // covers the spreadsheet window. Kind 7 buried under another dialog gives null.
    const kz::Dialog* window() const {
        return !ed->dialogs.empty() && ed->dialogs.back()->kind == 7 ? ed->dialogs.back().get() : nullptr;
    }
};

TEST_F(TableCommands, NewTablePlacesABlankThreeByThreeTableAndOpensIt) {
    // insertTable stamps this key on the tables it makes. A blank table drawn by the user must
    // come out with no owner, and the key must still be here afterwards.
    kz::processState().tableOwnerKey = "VOLEIXO:3";
    // Becomes the text height of the new table. Widths count in text heights, so a column of 10 is
    // drawn 20 units wide.
    ed->doc.labelHeight = 2;
    ed->runCommand("NOVATABELA");
    EXPECT_EQ(ed->activeCommand->prompt, "Canto superior esquerdo da tabela");
    // Counted after the command has started, so the one extra step belongs to the click alone.
    const size_t undo = ed->undoStack.size();
    click({10, 20});
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    EXPECT_TRUE(ed->modified);
    const int32_t id = ed->tableWindow->chosenTableId;
    ASSERT_NE(id, 0);
    EXPECT_EQ(ed->doc.groups.at(id), "Tabela TABELA");
    kz::TableSpec t;
    ASSERT_TRUE(kz::storedTable(*ed, id, t));
    EXPECT_EQ(t.title, "TABELA");
    EXPECT_EQ(t.headers, (std::vector<std::string>{"COLUNA 1", "COLUNA 2", "COLUNA 3"}));
    EXPECT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.widths, (std::vector<double>{10, 10, 10}));
    EXPECT_DOUBLE_EQ(t.textHeight, 2);
    EXPECT_TRUE(t.ownerKey.empty());
    EXPECT_EQ(kz::processState().tableOwnerKey, "VOLEIXO:3");
    for (const kz::Entity& e : std::as_const(ed->doc).entities) EXPECT_EQ(e.layer, "TABELAS");
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->currentTab, 10);
}

TEST_F(TableCommands, NewTableAnsweredWithEnterChangesNothing) {
    ed->runCommand("NOVATABELA");
    // An input left at its defaults stands for Enter: the command ends with no table, no undo step
    // and no window.
    ed->deliverInput(kz::Input{});
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_TRUE(ed->doc.entities.empty());
    EXPECT_TRUE(ed->undoStack.empty());
    EXPECT_TRUE(ed->dialogs.empty());
}

TEST_F(TableCommands, EditTableOpensTheSelectedOrTheFirstTable) {
    ed->runCommand("EDITARTABELA");
    EXPECT_TRUE(printed("Nenhuma tabela no desenho. NOVATABELA cria uma."));
    EXPECT_TRUE(ed->dialogs.empty());

    const int32_t a = kz::insertTable(*ed, {0, 0}, "A", {"x"}, {}, {4}, 1, "");
    const int32_t b = kz::insertTable(*ed, {0, 50}, "B", {"x"}, {}, {4}, 1, "");
    // Selects the second table, so that choosing it can't be mistaken for falling back to the
    // first.
    for (const kz::Entity& e : std::as_const(ed->doc).entities)
        if (e.group == b) ed->selection.insert(e.id);
    ed->runCommand("EDITARTABELA");
    EXPECT_EQ(ed->tableWindow->chosenTableId, b);
    EXPECT_TRUE(ed->selection.empty());
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->currentTab, 10);

    // The run before emptied the selection, so this one falls back to the first table.
    ed->closeDialog();
    ed->runCommand("EDITARTABELA");
    EXPECT_EQ(ed->tableWindow->chosenTableId, a);
    EXPECT_EQ(ed->dialogs.size(), 1u);
}

TEST_F(TableCommands, ProfilesOpensTabElevenAndOpeningAgainKeepsOneWindow) {
    ed->runCommand("PERFISSECOES");
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->currentTab, 11);
    ed->runCommand("PLANILHA");
    EXPECT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(window()->currentTab, 0);
    // Another dialog over it: opening brings the window back on top.
    ed->dialogs.push_back(std::make_unique<kz::Dialog>());
    // Tabs are clamped to 0 to 11: 15 gives 11 and, below, -3 gives 0. The count stays at 2
    // because the window is moved to the top, not opened twice.
    ed->openTableWindow(15);
    EXPECT_EQ(ed->dialogs.size(), 2u);
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->currentTab, 11);
    ed->openTableWindow(-3);
    EXPECT_EQ(window()->currentTab, 0);
}

TEST_F(TableCommands, OpeningMakesTheAllPointsGroupWhenThereArePoints) {
    ed->openTableWindow(0);
    EXPECT_TRUE(ed->doc.pointGroups.empty());
    ed->closeDialog();
    ed->doc.points.push_back({});
    ed->openTableWindow(0);
    ASSERT_EQ(ed->doc.pointGroups.size(), 1u);
    EXPECT_EQ(ed->doc.pointGroups[0].name, "Todos os pontos");
    EXPECT_TRUE(ed->doc.pointGroups[0].allPoints);
}

TEST_F(TableCommands, TheSwitchesFlipAndSayWhich) {
    // Compared with the starting value, so the test holds whichever way the switch begins.
    const bool outside = ed->janelasfora;
    ed->runCommand("JANELASFORA");
    EXPECT_NE(ed->janelasfora, outside);
    ed->runCommand("JANELASFORA");
    EXPECT_EQ(ed->janelasfora, outside);
    EXPECT_TRUE(printed("Janelas dentro do programa."));
    ed->runCommand("DESENHOS2D3D");
    EXPECT_TRUE(kz::processState().show2dIn3d);
    EXPECT_TRUE(printed("Vista 3D: desenhos 2D (textos, perfis, secoes, tabelas) aparecem."));
    EXPECT_TRUE(ed->settingsText().find("desenhos2d3d=1") != std::string::npos);
    ed->runCommand("DESENHOS2D3D");
    EXPECT_FALSE(kz::processState().show2dIn3d);
    // Switches are settings, not drawing edits, so they leave no undo step.
    EXPECT_TRUE(ed->undoStack.empty());
}

TEST_F(TableCommands, TheFactoryKnowsItsNamesExactly) {
    for (const char* name : {"NOVATABELA", "EDITARTABELA", "PERFISSECOES", "JANELASFORA", "DESENHOS2D3D"})
        EXPECT_TRUE(kz::makeDrawTableTool(name)) << name;
    // A longer name and a lower-case one are refused, and so is PLANILHA, which runs as a command
    // but isn't made by this factory.
    for (const char* name : {"NOVATABELAX", "novatabela", "PLANILHA"})
        EXPECT_FALSE(kz::makeDrawTableTool(name)) << name;
}

} // namespace
