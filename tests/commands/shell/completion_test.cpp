/*
 * Checks which command names, aliases, LISP routines and prompt options are offered for a typed
 * text, in what order, and what the keys do with them. The ranking tests pass the typed text,
 * prompt and routine names straight to completionCandidates, so they don't depend on editor state.
 * The later tests type into a shell editor and press Enter, Tab or arrows, then read the command
 * text, the history and the log. Candidates carry a kind: 0 for a program command, 1 for a LISP
 * routine, 2 for an option of the running command.
 */
#include <gtest/gtest.h>

#include "core/commands/shell/completion.h"
#include "core/commands/shell/lisp_glue.h"
#include "core/commands/api/dialog.h"
#include "tests/commands/shell_fixture.h"

namespace kztest {
namespace {

using Completion = Shell;

std::vector<std::string> names(const std::vector<kz::AliasEntry>& list) {
    std::vector<std::string> out;
    for (const kz::AliasEntry& e : list) out.push_back(e.name);
    return out;
}

// Asks as an idle command line would: no command running and no prompt, so just command names,
// aliases and the given LISP names can match.
std::vector<kz::AliasEntry> offered(const std::string& typed, const std::vector<std::string>& lisp = {}) {
    return kz::completionCandidates(typed, false, "", "", lisp);
}

TEST_F(Completion, ExactAliasesAndShorterNamesComeFirst) {
    auto co = offered("co");
    ASSERT_FALSE(co.empty());
    EXPECT_EQ(co[0].name, "COPIAR");
    EXPECT_EQ(co[0].key, "CO");
    EXPECT_EQ(co[1].name, "COR") << "then names beginning with CO, shortest first";
    EXPECT_EQ(co[2].name, "COTA");
    EXPECT_EQ(co.size(), 8u);
    // Starts at 2 because COPIAR, six letters, leads through its exact alias CO and is longer than
    // COR behind it. The length order holds from co[1] on.
    for (size_t i = 2; i < co.size(); ++i) EXPECT_LE(co[i - 1].name.size(), co[i].name.size());

    auto cor = offered("COR");
    ASSERT_GE(cor.size(), 2u);
    // The exact name beats the exact alias: COR is also an alias of CORREDOR. An empty key tells a
    // match by name from a match by alias.
    EXPECT_EQ(cor[0].name, "COR");
    EXPECT_EQ(cor[0].key, "");
    EXPECT_EQ(cor[1].name, "CORREDOR");
    EXPECT_EQ(cor[1].key, "COR");
    EXPECT_EQ(cor[0].description, "Cor dos objetos");

    EXPECT_EQ(offered("LIN")[0].name, "LINHA");
}

TEST_F(Completion, RanksAliasPrefixesContainedNamesAndDescriptions) {
    // "POLI" begins an alias of PLINE (rank 2) and is found inside no name before it.
    auto poli = offered("POLI");
    ASSERT_FALSE(poli.empty());
    EXPECT_EQ(poli[0].name, "POLIGONO") << "name prefix";
    EXPECT_EQ(poli[1].name, "PLINE");
    EXPECT_EQ(poli[1].key, "POLILINHA");

    // Two letters never search the descriptions; three do, after every name and alias match.
    auto es = offered("es");
    EXPECT_EQ(es.size(), 8u);
    // A candidate found through its description alone would fail both halves of this test.
    for (const kz::AliasEntry& e : es)
        EXPECT_TRUE(e.name.find("ES") != std::string::npos || e.key.rfind("ES", 0) == 0) << e.name;
    auto kzs = offered("KZS");
    // Both names have ten letters and are not in alphabetical order, so sorting equal lengths by
    // name would break this.
    EXPECT_EQ(names(kzs), (std::vector<std::string>{"IMPESTILOS", "EXPESTILOS"}));

    // An alias prefix (rank 2) comes before names that only contain the text (rank 3).
    auto bloco = offered("BLOCO");
    ASSERT_GE(bloco.size(), 3u);
    EXPECT_EQ(bloco[0].name, "BLOCO");
    // Rank outweighs length: EDITARAZIMUTE has 13 letters and BASEBLOCO 9, yet the alias match
    // goes first.
    EXPECT_EQ(bloco[1].name, "EDITARAZIMUTE");
    EXPECT_EQ(bloco[1].key, "BLOCOAZIMUTE");
    EXPECT_EQ(bloco[2].name, "BASEBLOCO");
}

TEST_F(Completion, DashPrefixAndLispRoutines) {
    // A lone dash, an empty line, an expression and a line that already holds a blank offer
    // nothing.
    EXPECT_TRUE(offered("-").empty());
    EXPECT_TRUE(offered("").empty());
    EXPECT_TRUE(offered("(setq").empty());
    EXPECT_TRUE(offered("LINHA 1").empty());

    // The dash is left out of the search and put back on program commands, so -cam finds CAMADA
    // and offers -CAMADA.
    auto cam = offered("-cam", {"CAMADAS2", "XCAM"});
    ASSERT_GE(cam.size(), 4u);
    EXPECT_EQ(cam[0].name, "-CAMADA");
    EXPECT_EQ(cam[0].kind, 0);
    EXPECT_EQ(cam[1].name, "CAMADAS2") << "Lisp routines keep their name";
    EXPECT_EQ(cam[1].kind, 1);
    EXPECT_EQ(cam[1].description, "rotina LISP");
    EXPECT_EQ(cam[2].name, "XCAM");
    EXPECT_EQ(cam[3].name, "-PARACAMADA");
}

TEST_F(Completion, OptionsOfTheRunningCommand) {
    // The brackets hold five pieces split at the slashes, the last one empty. Only Desfazer begins
    // with D, and its key is its capital letter.
    auto opts = kz::completionCandidates("d", true, "LINHA", "Proximo ponto [Fechar/Desfazer/a b/X=1/]", {});
    ASSERT_EQ(opts.size(), 1u);
    EXPECT_EQ(opts[0].name, "Desfazer");
    EXPECT_EQ(opts[0].key, "D");
    EXPECT_EQ(opts[0].kind, 2);
    EXPECT_EQ(opts[0].description, "opcao do comando LINHA");
    // A piece with a blank in it is no option, so "a" doesn't find "a b".
    EXPECT_TRUE(kz::completionCandidates("a", true, "LINHA", "Ponto [Fechar/a b]", {}).empty());
    // L is an alias when the shell is idle, but a running command hides command names even if its
    // prompt has no options.
    EXPECT_TRUE(kz::completionCandidates("L", true, "X", "Sem opcoes", {}).empty());
    // The closing bracket must be looked for after the opening one; the stray one at the start is
    // skipped.
    EXPECT_EQ(kz::promptOptionWords("] x [A/B]"), (std::vector<std::string>{"A", "B"}));
}

TEST_F(Completion, EnterTakesTheFirstCandidateForAnUnknownWord) {
    kz::setTestCommandFactory([](const std::string& name) -> std::unique_ptr<kz::Command> {
        // Runs the option test command under the name LINHA, so running() shows which name the
        // shell resolved.
        if (name == "LINHA") return makeTestCommand("TESTEOPCAO");
        return nullptr;
    });
    line("LIN");
    EXPECT_EQ(running(), "LINHA");

    // An exact alias stays as typed; the shell resolves it.
    key(kz::Key::Esc);
    line("L");
    EXPECT_EQ(ed->typedLines.back(), "L");
    EXPECT_EQ(running(), "LINHA");
}

TEST_F(Completion, OptionKeysOnEnterTabAndArrows) {
    line("TESTEOPCAO");
    type("D");
    key(kz::Key::Tab);
    EXPECT_EQ(ed->commandText, "Desfazer");
    // Tab replaced the text with the whole word, so the key is put back to try Enter alone. The
    // history then shows D, not Desfazer.
    ed->commandText = "D";
    key(kz::Key::Enter);
    EXPECT_EQ(ed->history.back(), "Proximo ponto [Fechar/Desfazer]: D");

    type("D");
    key(kz::Key::Down);
    EXPECT_TRUE(ed->completionNavigated);
    key(kz::Key::Enter);
    EXPECT_EQ(ed->history.back(), "Proximo ponto [Fechar/Desfazer]: D");
    EXPECT_EQ(log, (std::vector<std::string>{"desfazer", "desfazer"}));

    // Arrows wrap around the list.
    type("F");
    key(kz::Key::Up);
    // F matches one option, so going up from row 0 wraps back to row 0.
    EXPECT_EQ(ed->completionIndex, 0);
    key(kz::Key::Enter);
    EXPECT_EQ(log.back(), "fechar");
}

TEST_F(Completion, ArrowsChooseACommand) {
    type("co");
    key(kz::Key::Down);
    key(kz::Key::Down);
    key(kz::Key::Up);
    // The highlight starts at row 0 and goes 1, 2, 1; row 1 is COR, as in the ranking test.
    EXPECT_EQ(ed->completionIndex, 1);
    key(kz::Key::Enter);
    EXPECT_EQ(ed->history.front(), "Comando: COR");
    // Typing resets the highlight.
    type("co");
    key(kz::Key::Down);
    ed->charTyped('p');
    EXPECT_EQ(ed->completionIndex, 0);
    EXPECT_FALSE(ed->completionNavigated);
}

TEST_F(Completion, ClickOnARow) {
    type("co");
    // Rows count from 0, so row 2 is COTA. Row 50 below lies past the end and must leave the
    // history alone.
    ed->applyCompletionRow(2);
    EXPECT_EQ(ed->history.front(), "Comando: COTA");
    EXPECT_EQ(log, std::vector<std::string>{"cmd COTA"});
    size_t lines = ed->history.size();
    ed->applyCompletionRow(50);
    EXPECT_EQ(ed->history.size(), lines);
}

TEST_F(Completion, NothingIsOfferedWhenSwitchedOffOrInADialog) {
    ed->commandText = "LIN";
    EXPECT_FALSE(kz::commandCompletions(*ed).empty());
    ed->autoComplete = false;
    EXPECT_TRUE(kz::commandCompletions(*ed).empty());
    ed->autoComplete = true;
    // An open dialog is enough to empty the list, even with completion switched on and text typed.
    ed->dialogs.push_back(std::make_unique<kz::Dialog>());
    EXPECT_TRUE(kz::commandCompletions(*ed).empty());
    ed->dialogs.clear();

    // With the list off, Enter submits the line as typed.
    ed->autoComplete = false;
    line("LIN");
    EXPECT_EQ(lastLine(), "Comando desconhecido: \"LIN\". Digite AJUDA.");
}

TEST_F(Completion, LispRoutinesComeFromTheGlue) {
    struct Glue : kz::LispGlue {
        std::vector<std::string> commandNames(const kz::Editor&) override { return {"GIRA2P", "NUMPT"}; }
    };
    kz::setLispGlue(std::make_unique<Glue>());
    ed->commandText = "GIRA";
    auto list = kz::commandCompletions(*ed);
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[0].name, "GIRA2P");
    EXPECT_EQ(list[0].kind, 1);
    EXPECT_EQ(list[1].name, "GIRARPLANTA") << "equal rank: the shorter name first";
    EXPECT_EQ(list[2].name, "VPGIRAR") << "alias GIRARVISTA, before ROTACIONAR (alias GIRAR): shorter";
    EXPECT_EQ(list[2].key, "GIRARVISTA");
    // The glue was set through a free function, not on this test's editor, so it is taken out
    // again for the tests that follow.
    kz::setLispGlue(nullptr);
}

} // namespace
} // namespace kztest
