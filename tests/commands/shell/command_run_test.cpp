#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "core/document/model/document.h"
#include "core/commands/api/command_catalog.h"
#include "core/commands/shell/command_shell.h"
#include "core/commands/shell/lisp_glue.h"
#include "core/host/host.h"
#include "tests/commands/shell_fixture.h"

namespace kztest {
namespace {

using Execution = Shell;

TEST_F(Execution, UnknownNamesAreReportedAfterAliasResolution) {
    line("qwk");
    EXPECT_EQ(ed->history[0], "Comando: qwk");
    EXPECT_EQ(lastLine(), "Comando desconhecido: \"QWK\". Digite AJUDA.");
    // Catalog aliases reach the factories as canonical names.
    line("l");
    line("z?");
    EXPECT_EQ(log, (std::vector<std::string>{"cmd LINHA", "cmd COTATN"}));
}

TEST_F(Execution, LoneDashCancelsTheRunningCommand) {
    line("TESTEOPCAO");
    ASSERT_TRUE(ed->activeCommand);
    ed->history.clear();
    ed->runCommand("-");
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_EQ(lastLine(), "Comando desconhecido: \"\". Digite AJUDA.");
}

TEST_F(Execution, EmptyEnterRepeatsTheLastCommand) {
    line("");
    EXPECT_TRUE(ed->history.empty()) << "nothing to repeat yet";
    line("testeum");
    line("");
    EXPECT_EQ(lastLine(), "Comando: TESTEUM");
    EXPECT_EQ(log, (std::vector<std::string>{"um", "um"}));
    // Space on an empty line repeats too.
    key(kz::Key::Space);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(Execution, TypedLinesAreKeptWithoutRepeats) {
    line("TESTEUM");
    line("TESTEUM");
    line("TESTEVAZIO");
    EXPECT_EQ(ed->typedLines, (std::vector<std::string>{"TESTEUM", "TESTEVAZIO"}));
    size_t echoes = 0;
    for (const std::string& l : ed->history) echoes += l == "Comando: TESTEUM";
    EXPECT_EQ(echoes, 2u);
    EXPECT_EQ(ed->recentCommands.size(), 0u) << "test commands are not in the catalog";
}

TEST_F(Execution, RecentCommandsHoldCatalogNamesNewestFirst) {
    for (const char* name : {"ZOOM", "DIST", "ZOOM", "U", "BUSCARCOMANDO"}) ed->runCommand(name);
    EXPECT_EQ(ed->recentCommands, (std::vector<std::string>{"ZOOM", "DIST"}));
    for (int i = 0; i < 20; ++i) ed->runCommand(std::string(kz::catalogRows()[size_t(i)].name));
    EXPECT_EQ(ed->recentCommands.size(), 12u);
    EXPECT_EQ(ed->recentCommands.front(), std::string(kz::catalogRows()[19].name));
}

TEST_F(Execution, ArgumentsAreFedOneByOneAndKeepTheirCase) {
    ed->submitLine("TESTETEXTO Camada-A C:\\Obras\\Lote 7");
    EXPECT_EQ(log, (std::vector<std::string>{"texto [Camada-A]", "texto [C:\\Obras\\Lote]", "texto [7]"}));
    EXPECT_TRUE(ed->activeCommand);

    // Two blanks give an empty piece (Enter), and feeding stops once the command has ended.
    key(kz::Key::Esc);
    log.clear();
    ed->submitLine("testetexto um  dois");
    EXPECT_EQ(log, (std::vector<std::string>{"texto [um]"}));
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_FALSE(printed("Texto: dois"));
}

TEST_F(Execution, ArgumentsReachPointAndSelectionSteps) {
    int32_t id = addLine();
    ed->submitLine("TESTEPASSOS 1,2 5 3 1:1 TODOS  Lote");
    EXPECT_EQ(log,
              (std::vector<std::string>{"start", "ponto 1.000,2.000", "distancia 5.000", "comprimento 3.000",
                                        "talude 1.000", "selecao 1", "nome [Lote]"}));
    EXPECT_TRUE(ed->selection.count(id));
    EXPECT_EQ(prompt(), "Selecione o objeto");
}

TEST_F(Execution, UserAliasesResolveAndCarryArguments) {
    ed->aliases = "tt = TESTETEXTO Ola Mundo;  um=testeum ; LL=L";
    // The test commands are not in the catalog, so completion would offer catalog names instead.
    ed->autoComplete = false;
    line("TT");
    EXPECT_EQ(log, (std::vector<std::string>{"texto [Ola]", "texto [Mundo]"}));
    key(kz::Key::Esc);
    log.clear();
    line("um");
    EXPECT_EQ(log, std::vector<std::string>{"um"});
    line("ll"); // a user alias may name a catalog alias
    EXPECT_EQ(log.back(), "cmd LINHA");

    // An alias with arguments of its own, typed with more: the alias's arguments come first.
    log.clear();
    ed->submitLine("tt e mais");
    EXPECT_EQ(log, (std::vector<std::string>{"texto [Ola]", "texto [Mundo]", "texto [e]", "texto [mais]"}));
}

TEST_F(Execution, DashPrefixRunsOnTheCommandLine) {
    struct WindowHost : kz::Host {
    } host;
    ed->host = &host;
    line("TESTEDLG");
    line("-TESTEDLG");
    EXPECT_EQ(log, (std::vector<std::string>{"linha 0 dialogo 1", "linha 1 dialogo 0"}));
    EXPECT_FALSE(ed->commandLineOnly) << "restored after the start";
    EXPECT_EQ(ed->lastCommand, "TESTEDLG");

    // CAMADA opens the layer manager instead of running; "-CAMADA" never does.
    log.clear();
    ed->runCommand("camada");
    EXPECT_EQ(ed->lastCommand, "CAMADA");
    EXPECT_TRUE(log.empty());
    ed->runCommand("-la");
    EXPECT_EQ(log, std::vector<std::string>{"cmd CAMADA"});
    ed->host = nullptr;
}

TEST_F(Execution, QueuedAnswersFeedTheCommandUntilItNeedsTheUser) {
    addLine();
    ed->runCommandWith("TESTEPASSOS", {"1,1", "4", "", "2", "T", ""}, false);
    // The selection step waits for the user when the next queued line is not an Enter.
    EXPECT_EQ(ed->activeCommand->kind, kz::kStepSelect);
    EXPECT_EQ(ed->answerQueue.size(), 2u);
    ed->selection.insert(addLine());
    key(kz::Key::Enter);
    // Enter answered the selection; the queue goes on (its "T" is now the text of the name step).
    EXPECT_EQ(log.back(), "nome [T]");
    // An object pick stops the queue.
    EXPECT_EQ(prompt(), "Selecione o objeto");
    EXPECT_EQ(ed->answerQueue, std::deque<std::string>{""});

    // With objects already selected the selection step answers itself and the queue goes on.
    key(kz::Key::Esc);
    ed->selection.insert(addLine());
    ed->runCommandWith("TESTEPASSOS", {"1,1", "", "", "", "Lote", "nunca"}, false);
    EXPECT_EQ(log.back(), "nome [Lote]");
    EXPECT_EQ(prompt(), "Selecione o objeto");
    EXPECT_EQ(ed->answerQueue, std::deque<std::string>{"nunca"});
}

TEST_F(Execution, QueueEmptiedWhenTheCommandEnds) {
    ed->runCommandWith("TESTEOPCAO", {"F", "resto"}, false);
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_TRUE(ed->answerQueue.empty());
    EXPECT_EQ(log, std::vector<std::string>{"fechar"});
}

TEST_F(Execution, WaitForClickNotesOnlyARunningCommand) {
    ed->runCommandWith("TESTEOPCAO", {"F"}, true);
    EXPECT_EQ(lastLine(), "(valores da janela serao aplicados apos o primeiro clique)");
    ed->deliverInput(kz::Input{kz::kInputPoint, {0, 0}, {}, 0, false});
    ed->pumpQueuedInputs();
    EXPECT_EQ(log, (std::vector<std::string>{"ponto", "fechar"}));

    ed->history.clear();
    ed->runCommandWith("TESTEUM", {"x"}, true);
    EXPECT_EQ(lastLine(), "Comando: TESTEUM");
}

TEST_F(Execution, AnotherCommandReplacesTheRunningOne) {
    line("TESTEOPCAO");
    ed->runCommand("TESTETEXTO");
    EXPECT_EQ(running(), "TESTETEXTO");
}

TEST_F(Execution, CommandStartedFromInsideAnotherIsSafe) {
    // A one-shot whose action starts a second command replaces itself while it is running.
    kz::setTestCommandFactory([](const std::string& name) -> std::unique_ptr<kz::Command> {
        if (name == "CADEIA") return kz::cOneShot([](kz::Editor& e) { e.runCommand("TESTEOPCAO"); });
        return makeTestCommand(name);
    });
    line("CADEIA");
    EXPECT_EQ(running(), "TESTEOPCAO");
    line("f");
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_TRUE(ed->retiredCommands.empty());
}

TEST_F(Execution, CancelFromInsideOnlyMarksTheCommandDone) {
    kz::setTestCommandFactory([](const std::string& name) -> std::unique_ptr<kz::Command> {
        if (name != "SAI") return makeTestCommand(name);
        auto w = std::make_unique<kz::W>();
        w->addP("Ponto", [](kz::Editor& e, const kz::Input&) {
            e.cancelCommand();
            return kz::kNext;
        });
        w->addP("Nunca", [](kz::Editor&, const kz::Input&) { return kz::kStay; });
        return w;
    });
    line("SAI");
    line("1,1");
    EXPECT_FALSE(ed->activeCommand);
}

TEST_F(Execution, SelectionKeywordsSelectVisibleObjects) {
    ed->doc.ensureLayer("OFF", 1).on = false;
    addLine("OFF");
    int32_t shown = addLine();
    ed->doc.points.push_back(kz::CogoPoint{});
    line("TESTESEL");
    for (const char* word : {"todos", "ALL"}) {
        ed->selection.clear();
        line(word);
        EXPECT_EQ(lastLine(), "2 encontrado(s)") << word;
    }
    EXPECT_TRUE(ed->selection.count(shown));
    EXPECT_NE(ed->doc.points[0].id, 0) << "the point got an id before being selected";
    EXPECT_EQ(ed->selection.size(), 2u);
    EXPECT_TRUE(log.empty()) << "nothing is delivered";
    line("");
    EXPECT_EQ(log, (std::vector<std::string>{"sel1", "sel2"}));
}

// The editor's own interpreter: a line is evaluated and its value printed; at a step the value
// is the answer, a list of two numbers a point.
TEST_F(Execution, LispLinesGoToTheInterpreter) {
    line("(+ 1 2)");
    EXPECT_EQ(ed->history[0], "Comando: (+ 1 2)");
    EXPECT_EQ(lastLine(), "3");

    line("TESTEOPCAO");
    line("(list 1 2)");
    EXPECT_EQ(lastLine(), "Proximo ponto [Fechar/Desfazer]: (list 1 2)");
    EXPECT_EQ(log, (std::vector<std::string>{"ponto"}));
    line("(strcat \"fec\" \"har\")");
    EXPECT_EQ(log, (std::vector<std::string>{"ponto", "fechar"}));
    EXPECT_FALSE(ed->activeCommand);
}

TEST_F(Execution, LispValuesBecomeAnswers) {
    struct Glue : kz::LispGlue {
        bool evaluateAnswer(kz::Editor&, const std::string& expr, kz::LispAnswer& a) override {
            if (expr == "(ponto)") {
                a.isPoint = true;
                a.point = {3, 4};
            } else if (expr == "(numero)") {
                a.isNumber = true;
                a.text = "5";
            } else if (expr == "(nada)") {
                a.text = "";
            } else {
                a.text = "Fechar";
            }
            return true;
        }
        std::vector<std::string> commandNames(const kz::Editor&) override { return {"GIRA2P"}; }
        bool runCommand(kz::Editor&, const std::string& name) override {
            log.push_back("lisp " + name);
            return name == "GIRA2P";
        }
    };
    kz::setLispGlue(std::make_unique<Glue>());
    line("TESTEPASSOS");
    line("(ponto)");
    EXPECT_EQ(log.back(), "ponto 3.000,4.000");
    line("(nada)"); // nil is Enter
    EXPECT_EQ(log.back(), "distancia 1.000");
    // A number at a point step is read as a typed point: a distance from the base point.
    ed->cursorPoint = {3, 14};
    line("(numero)");
    EXPECT_EQ(log.back(), "comprimento 5.000");

    key(kz::Key::Esc);
    line("gira2p");
    EXPECT_EQ(log.back(), "lisp GIRA2P");
    EXPECT_FALSE(printed("Comando desconhecido: \"GIRA2P\". Digite AJUDA."));
    EXPECT_TRUE(kz::isKnownCommand("-gira2p"));
    line("qwk");
    EXPECT_EQ(lastLine(), "Comando desconhecido: \"QWK\". Digite AJUDA.");
    kz::setLispGlue(nullptr);
}

TEST_F(Execution, KnownCommands) {
    EXPECT_TRUE(kz::isKnownCommand(" linha "));
    EXPECT_TRUE(kz::isKnownCommand("-L"));
    EXPECT_TRUE(kz::isKnownCommand("?"));
    EXPECT_FALSE(kz::isKnownCommand("-"));
    EXPECT_FALSE(kz::isKnownCommand(""));
    EXPECT_FALSE(kz::isKnownCommand("TESTEUM"));
    EXPECT_FALSE(kz::isKnownCommand("--L"));
}

TEST_F(Execution, PaperSpaceLeavesForModelSpace) {
    ed->doc.sheets.emplace_back();
    ed->paperSpace.currentSheet = 0;
    line("TESTEUM");
    EXPECT_EQ(ed->paperSpace.currentSheet, -1);
    EXPECT_TRUE(printed("Modelo."));
    EXPECT_EQ(log, std::vector<std::string>{"um"});

    // Commands that act on the sheet stay on it.
    ed->paperSpace.currentSheet = 0;
    ed->history.clear();
    line("plotar");
    EXPECT_EQ(log.back(), "cmd PLOTAR");
    EXPECT_EQ(ed->paperSpace.currentSheet, 0);
    EXPECT_FALSE(printed("Modelo."));

    // With a view active, ZOOM acts on the view; other commands open the view in the model.
    ed->paperSpace.activeView = 0;
    ed->submitLine("ZOOM E");
    EXPECT_EQ(ed->lastCommand, "ZOOM");
    EXPECT_EQ(log.back(), "cmd PLOTAR") << "the view handler took it";
    // VPESCALA with a scale acts on the view; without one it runs as a command.
    ed->submitLine("VPESCALA 1:500");
    EXPECT_EQ(log.back(), "cmd PLOTAR");
    ed->submitLine("VPESCALA");
    EXPECT_EQ(log.back(), "cmd VPESCALA");
    line("TESTEUM");
    EXPECT_TRUE(printed("Comando TESTEUM no modelo, dentro da area da vista (VPMIN volta para a folha)."));
}

TEST_F(Execution, AnswersAfterTheEndAreIgnoredAndEnterRepeatsOnlyWithoutACommand) {
    line("TESTEOPCAO");
    line(""); // Enter ends this command, it is not a repeat
    EXPECT_FALSE(ed->activeCommand);
    ed->deliverInput(kz::Input{kz::kInputPoint, {0, 0}, {}, 0, false});
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace kztest

namespace kztest {
namespace {

TEST_F(Shell, SavingInTheBlockEditorSavesTheBlock) {
    ed->blockEdit.name = "PORTAO";
    line("salvar");
    line("SAVEAS");
    ed->blockEdit.name.clear();
    line("SALVAR");
    EXPECT_EQ(log, (std::vector<std::string>{"cmd SALVARBLOCO", "cmd SALVARBLOCO", "cmd SALVAR"}));
}

// An exception that escaped a handler left the depth counts raised and the command running: the
// recovery reports it, frees the command, drops the queued answers and runs the deferred call.
TEST_F(Execution, RecoveryAfterAHandlerErrorEndsTheCommandOnce) {
    struct Case {
        bool standard;
        std::string report;
    } cases[] = {
        {true, "; erro interno: falhou (operacao cancelada)"},
        {false, "; erro interno (operacao cancelada; copia de recuperacao gravada)"},
    };
    for (const Case& c : cases) {
        line("TESTEOPCAO");
        ASSERT_TRUE(ed->activeCommand);
        int deferred = 0;
        ed->deferredCall = [&deferred] { ++deferred; };
        ed->answerQueue.push_back("1");
        ed->commandDepth = 2; // the calls the exception skipped never lowered it
        ed->inputDepth = 1;
        const std::runtime_error error("falhou");
        kz::recoverFromHandlerError(*ed, c.standard ? &error : nullptr, true);
        EXPECT_FALSE(ed->activeCommand);
        EXPECT_EQ(ed->commandDepth, 0);
        EXPECT_EQ(ed->inputDepth, 0);
        EXPECT_TRUE(ed->answerQueue.empty());
        EXPECT_TRUE(ed->retiredCommands.empty());
        EXPECT_EQ(deferred, 1);
        EXPECT_NE(std::find(ed->history.begin(), ed->history.end(), c.report), ed->history.end()) << c.report;
    }
}

} // namespace
} // namespace kztest
