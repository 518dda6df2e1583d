/*
 * Feeds single keys and characters to a shell editor and checks what each one does to the typed
 * line, the toggles, the selection, the sheet views and the running command. Test commands started
 * by name supply the prompts, and results are read from the editor's fields, its last printed line
 * and a log of what ran. What a key does depends on state, such as a running command, a pan or an
 * active view, so the tests set that state first. The Delete tests swap the clock for a variable,
 * so time passes only when they move it.
 */
#include <gtest/gtest.h>

#include "core/commands/api/dialog.h"
#include "core/document/model/document.h"
#include "core/host/clock.h"
#include "tests/commands/shell_fixture.h"

namespace kztest {
namespace {

using Keys = Shell;

// The time fakeClock reports; a test moves it forward by hand to let a confirmation expire.
double fakeNow = 0;
double fakeClock() { return fakeNow; }

TEST_F(Keys, BackspaceRemovesWholeUtf8Characters) {
    ed->charTyped('a');
    ed->charTyped(0xE7);   // ç, two bytes
    ed->charTyped(0x20AC); // €, three bytes
    EXPECT_EQ(ed->commandText, "a\xC3\xA7\xE2\x82\xAC");
    // Continuation bytes must go together with their lead byte: the line shrinks from 6 bytes to
    // 3, 1 and 0, and the fourth Backspace finds it empty.
    key(kz::Key::Backspace);
    EXPECT_EQ(ed->commandText, "a\xC3\xA7");
    key(kz::Key::Backspace);
    EXPECT_EQ(ed->commandText, "a");
    key(kz::Key::Backspace);
    key(kz::Key::Backspace);
    EXPECT_EQ(ed->commandText, "");
    // Control codes 7 and 127 arrive as characters but add no text.
    ed->charTyped(7);
    ed->charTyped(127);
    EXPECT_EQ(ed->commandText, "");
}

TEST_F(Keys, SpaceTypesOrSubmits) {
    line("TESTETEXTO");
    type("dois blocos");
    EXPECT_EQ(ed->commandText, "dois blocos") << "a text step takes blanks";
    key(kz::Key::Enter);
    EXPECT_EQ(log, std::vector<std::string>{"texto [dois blocos]"});
    key(kz::Key::Esc);

    // An opening parenthesis keeps blanks in the line even when no text step is running, since an
    // expression needs them.
    type("(setq a 1)");
    EXPECT_EQ(ed->commandText, "(setq a 1)");
    ed->commandText.clear();

    // The trailing blank acts as Enter.
    type("TESTEUM ");
    EXPECT_EQ(log.back(), "um") << "outside a text step a blank submits the line";
    EXPECT_EQ(ed->commandText, "");
}

TEST_F(Keys, UpAndDownBrowseTypedLines) {
    // With no line typed yet, Up has nothing to bring back.
    key(kz::Key::Up);
    EXPECT_EQ(ed->commandText, "");
    line("TESTEUM");
    line("TESTEVAZIO");
    key(kz::Key::Up);
    EXPECT_EQ(ed->commandText, "TESTEVAZIO");
    key(kz::Key::Up);
    // One Up more than there are lines: the cursor stays on the oldest, index 0.
    key(kz::Key::Up);
    EXPECT_EQ(ed->commandText, "TESTEUM");
    EXPECT_EQ(ed->typedLineCursor, 0);
    key(kz::Key::Down);
    EXPECT_EQ(ed->commandText, "TESTEVAZIO");
    // Going past the newest line empties the text and sets the cursor to -1, which means not
    // browsing.
    key(kz::Key::Down);
    EXPECT_EQ(ed->commandText, "");
    EXPECT_EQ(ed->typedLineCursor, -1);
    key(kz::Key::Down);
    EXPECT_EQ(ed->commandText, "");
}

TEST_F(Keys, DownOffersThePromptOptions) {
    line("TESTEOPCAO");
    key(kz::Key::Down);
    ASSERT_EQ(ed->dialogs.size(), 1u);
    // Refers to a dialog owned by the editor, so it is read before the action below, which removes
    // that dialog.
    const kz::Dialog& popup = *ed->dialogs.back();
    EXPECT_EQ(popup.kind, 3);
    EXPECT_EQ(popup.items, (std::vector<std::string>{"Fechar", "Desfazer"}));
    EXPECT_EQ(popup.width, 220);
    // Rows count from 0, so this picks Desfazer. Its key D is what gets submitted, as if typed.
    EXPECT_TRUE(ed->dialogAction("dlg:li:1"));
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_EQ(ed->history.back(), "Proximo ponto [Fechar/Desfazer]: D");
    EXPECT_EQ(log, std::vector<std::string>{"desfazer"});
    ed->pickOption(5); // outside the list: nothing
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Keys, FunctionKeysToggleAndReport) {
    // A pointer to member lets one loop flip and read a different editor flag in each case.
    struct Case {
        kz::Key key;
        bool kz::Editor::*flag;
        const char* on;
        const char* off;
    };
    const Case cases[] = {
        {kz::Key::F3, &kz::Editor::osnap, "<OSNAP ligado>", "<OSNAP desligado>"},
        {kz::Key::F7, &kz::Editor::grid, "<GRADE ligada>", "<GRADE desligada>"},
        {kz::Key::F9, &kz::Editor::snap, "<SNAP ligado>", "<SNAP desligado>"},
        {kz::Key::F11, &kz::Editor::otrack2, "<RASTREAMENTO ligado>", "<RASTREAMENTO desligado>"},
        {kz::Key::F12, &kz::Editor::dyn, "<ENTRADA DINAMICA ligada>", "<ENTRADA DINAMICA desligada>"},
    };
    for (const Case& c : cases) {
        // Reading the flag first keeps the loop free of the defaults, and the second press puts it
        // back for the cases after it.
        bool before = (*ed).*c.flag;
        key(c.key);
        EXPECT_EQ((*ed).*c.flag, !before);
        EXPECT_EQ(lastLine(), before ? c.off : c.on);
        key(c.key);
        EXPECT_EQ((*ed).*c.flag, before);
    }
    // Ortho and polar exclude each other. Polar starts on so that F8 has something to switch off,
    // and F10 then does the reverse.
    ed->polar = true;
    ed->ortho = false;
    key(kz::Key::F8);
    EXPECT_EQ(lastLine(), "<ORTO ligado>");
    EXPECT_FALSE(ed->polar);
    key(kz::Key::F10);
    EXPECT_EQ(lastLine(), "<POLAR ligado>");
    EXPECT_FALSE(ed->ortho);
}

TEST_F(Keys, F2TogglesTheHistoryRows) {
    ed->windowHeight = 1000;
    ed->cmdRows = 3;
    key(kz::Key::F2);
    EXPECT_EQ(ed->cmdRows, 12);
    key(kz::Key::F2);
    EXPECT_EQ(ed->cmdRows, 3);
    // Seven rows already count as expanded, so F2 goes down to 3 instead of up to the stored 10.
    ed->cmdRows = 7;
    ed->cmdRowsExpanded = 10;
    key(kz::Key::F2);
    EXPECT_EQ(ed->cmdRows, 3);

    // A request is held within bounds: at this window height 40 rows become at most 20, and 0
    // becomes 1.
    ed->setCommandRows(40, false);
    EXPECT_LE(ed->cmdRows, 20);
    ed->setCommandRows(0, false);
    EXPECT_EQ(ed->cmdRows, 1);
}

TEST_F(Keys, TabCompletesATypedDistance) {
    struct Case {
        int32_t format;
        bool base;
        const char* typed;
        const char* result;
    };
    // A bare number is completed by format: with a base point 0 gives @12<<, 1 gives @12< and 2
    // gives 12, with a comma. Without a base point format 0 gives the comma as well. Text that
    // already has an @ or a comma, or is no number, stays as typed.
    const Case cases[] = {
        {0, true, "12", "@12<<"},  {1, true, "12", "@12<"}, {2, true, "12", "12,"},  {0, false, "12", "12,"},
        {0, true, "@7,5", "@7,5"}, {0, true, "1,5", "1,5"}, {0, true, "abc", "abc"},
    };
    for (const Case& c : cases) {
        line("TESTEOPCAO");
        ed->activeCommand->hasBase = c.base;
        ed->dynFormat = c.format;
        ed->commandText = c.typed;
        key(kz::Key::Tab);
        EXPECT_EQ(ed->commandText, c.result) << c.typed << " format " << c.format;
        // Ends the command and clears the line, so the next case starts from an idle shell.
        key(kz::Key::Esc);
    }

    // The second corner of RETANGULO takes width and height.
    kz::setTestCommandFactory([](const std::string& name) -> std::unique_ptr<kz::Command> {
        if (name == "RETANGULO") return makeTestCommand("TESTEOPCAO");
        return nullptr;
    });
    // The format is still 0 from the last case, which would give @12<<; the comma comes from the
    // command being RETANGULO.
    line("rec");
    ed->activeCommand->hasBase = true;
    ed->commandText = "12";
    key(kz::Key::Tab);
    EXPECT_EQ(ed->commandText, "@12,");
}

// With nothing typed, Tab goes to the snap engine instead of the text, even while a command runs.
TEST_F(Keys, TabCyclesTheSnapWhenTheLineIsEmpty) {
    line("TESTEOPCAO");
    ed->snapEngine.kind = 1;
    key(kz::Key::Tab);
    EXPECT_EQ(ed->snapEngine.cycleIndex, 1);
}

TEST_F(Keys, EscCancelsOrFinishes) {
    line("TESTEESC0");
    // One Esc has to clear all of this: the command, the selection, the queued answers and the
    // half-typed number.
    ed->selection.insert(addLine());
    ed->answerQueue.push_back("x");
    type("12");
    key(kz::Key::Esc);
    EXPECT_EQ(lastLine(), "*Cancelado*");
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_TRUE(ed->selection.empty());
    EXPECT_TRUE(ed->answerQueue.empty());
    EXPECT_EQ(ed->commandText, "");

    // This command reports its Esc as a finish rather than a cancel, though both commands are told
    // of it and log it.
    line("TESTEESC");
    key(kz::Key::Esc);
    EXPECT_EQ(lastLine(), "*Terminado (Esc)*");
    EXPECT_EQ(log, (std::vector<std::string>{"esc", "esc"}));

    // Without a command Esc prints nothing.
    ed->history.clear();
    key(kz::Key::Esc);
    EXPECT_TRUE(ed->history.empty());
}

TEST_F(Keys, EscDuringPanEndsOnlyPan) {
    line("TESTEOPCAO");
    // Pan takes the first Esc for itself, so the command and the typed ab survive until the
    // second.
    ed->mouseDrag.panMode = true;
    type("ab");
    key(kz::Key::Esc);
    EXPECT_EQ(lastLine(), "PAN encerrado.");
    EXPECT_TRUE(ed->activeCommand);
    EXPECT_EQ(ed->commandText, "ab");
    key(kz::Key::Esc);
    EXPECT_EQ(lastLine(), "*Cancelado*");
}

TEST_F(Keys, EscOnASheetLeavesTheViewFirst) {
    ed->doc.sheets.emplace_back();
    // Esc peels off one state at a time: first the active view, which becomes -2, then the
    // selected view, which becomes -1 without a message.
    ed->paperSpace.currentSheet = 0;
    ed->paperSpace.activeView = 0;
    key(kz::Key::Esc);
    EXPECT_EQ(lastLine(), "Vista desativada.");
    EXPECT_EQ(ed->paperSpace.activeView, -2);
    ed->paperSpace.selectedView = 0;
    ed->history.clear();
    key(kz::Key::Esc);
    EXPECT_EQ(ed->paperSpace.selectedView, -1);
    EXPECT_TRUE(ed->history.empty());
}

TEST_F(Keys, DeleteAsksBeforeErasingManyPointsOrASurface) {
    kz::setClockSource(fakeClock);
    fakeNow = 1000;
    // Replaces all points with n new ones and selects them. The ids must be assigned first,
    // because the selection holds ids.
    auto selectPoints = [&](int n) {
        ed->selection.clear();
        ed->doc.points.assign(size_t(n), kz::CogoPoint{});
        ed->doc.assignIds();
        for (const kz::CogoPoint& p : ed->doc.points) ed->selection.insert(p.id);
    };
    selectPoints(19);
    key(kz::Key::Delete);
    EXPECT_EQ(log, std::vector<std::string>{"apagar 19"});

    // Twenty is the first count that asks; 19 were erased at once.
    selectPoints(20);
    key(kz::Key::Delete);
    EXPECT_EQ(lastLine(), "Delete vai apagar 20 pontos COGO: pressione Delete de novo para confirmar (Esc cancela).");
    EXPECT_EQ(log.size(), 1u);
    // The question was put at 1000, and 5500 is past its time limit. That press asks anew, so the
    // one at 6500 comes 1000 later and confirms.
    fakeNow += 4500; // too late: it asks again
    key(kz::Key::Delete);
    EXPECT_EQ(log.size(), 1u);
    fakeNow += 1000;
    key(kz::Key::Delete);
    EXPECT_EQ(log.back(), "apagar 20");

    // A running command keeps Delete from erasing.
    selectPoints(3);
    line("TESTEOPCAO");
    key(kz::Key::Delete);
    EXPECT_EQ(log.back(), "apagar 20");
}

TEST_F(Keys, DeleteNamesTheSurfaces) {
    kz::setClockSource(fakeClock);
    ed->doc.surfaces.emplace_back();
    ed->doc.surfaces[0].name = "TN";
    ed->doc.assignIds();
    // One surface is enough to ask, whatever the count. The message names just the surface, while
    // the erase takes the line too, hence apagar 2.
    ed->selection.insert(ed->doc.surfaces[0].id);
    ed->selection.insert(addLine());
    key(kz::Key::Delete);
    EXPECT_EQ(lastLine(), "Delete vai apagar superficie TN: pressione Delete de novo para confirmar (Esc cancela).");
    // The fake clock hasn't moved, so this press falls within the time limit.
    key(kz::Key::Delete);
    EXPECT_EQ(log, std::vector<std::string>{"apagar 2"});
}

TEST_F(Keys, DeleteOfASheetView) {
    ed->doc.sheets.emplace_back();
    ed->doc.sheets[0].views.resize(2);
    // A locked frame refuses the deletion and keeps the view. The other view goes at the first
    // press, and selectedView returns to -1 so it doesn't point at a removed entry.
    ed->doc.sheets[0].views[0].frameLocked = true;
    ed->doc.sheets[0].views[1].name = "SITUACAO";
    ed->paperSpace.currentSheet = 0;
    ed->paperSpace.selectedView = 0;
    key(kz::Key::Delete);
    EXPECT_EQ(lastLine(), "Vista travada: destrave antes de excluir.");
    EXPECT_EQ(ed->doc.sheets[0].views.size(), 2u);
    ed->paperSpace.selectedView = 1;
    key(kz::Key::Delete);
    EXPECT_EQ(lastLine(), "Vista \"SITUACAO\" excluida.");
    EXPECT_EQ(ed->doc.sheets[0].views.size(), 1u);
    EXPECT_EQ(ed->paperSpace.selectedView, -1);
    EXPECT_TRUE(ed->modified);
}

TEST_F(Keys, CtrlASelectsEverythingVisible) {
    addLine();
    // The layer is switched off before its line is added. That line stays out, so the count of 2
    // is the visible line and the alignment.
    ed->doc.ensureLayer("OFF", 1).on = false;
    addLine("OFF");
    ed->doc.alignments.emplace_back();
    key(kz::Key::CtrlA);
    EXPECT_EQ(ed->selection.size(), 2u);
}

TEST_F(Keys, ShortcutsRunCommandsByName) {
    const std::pair<kz::Key, const char*> cases[] = {
        {kz::Key::F1, "cmd AJUDA"},       {kz::Key::CtrlS, "cmd SALVAR"},     {kz::Key::CtrlO, "cmd ABRIR"},
        {kz::Key::CtrlN, "cmd NOVO"},     {kz::Key::CtrlC, "cmd COPIARCLIP"}, {kz::Key::CtrlShiftC, "cmd COPIABASE"},
        {kz::Key::CtrlX, "cmd RECORTAR"}, {kz::Key::CtrlV, "cmd COLAR"},      {kz::Key::CtrlShiftV, "cmd COLARORIG"},
    };
    for (const auto& [k, expected] : cases) {
        key(k);
        EXPECT_EQ(log.back(), expected);
    }
}

TEST_F(Keys, CleanScreenToggles) {
    // The first press hides the panel and the second brings it back.
    key(kz::Key::Ctrl0);
    EXPECT_TRUE(ed->layout.cleanScreen);
    EXPECT_FALSE(ed->panel);
    key(kz::Key::Ctrl0);
    EXPECT_EQ(lastLine(), "Paineis de volta.");
    EXPECT_TRUE(ed->panel);
}

} // namespace
} // namespace kztest
