/*
 * Drives the shell's turn-taking with a scripted engine in place of the interpreter. Expressions,
 * routines and files are lambdas stored under the text that calls them, and a typed line reaches
 * them through the glue that SetUp installs. A routine that asks, or runs a command with pauses,
 * stays suspended until later lines or keys feed it, so the tests check the running command, the
 * pending request and the engine's idle state between inputs. What a routine received is read back
 * from the history or from the log of the test commands.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/commands/shell/command_shell.h"
#include "core/commands/shell/lisp_turn_glue.h"
#include "tests/commands/shell/fake_lisp_engine.h"
#include "tests/commands/shell/routine_turns.h"

namespace kztest {
namespace {

class LispTurns : public RoutineTurns {
protected:
    void SetUp() override {
        RoutineTurns::SetUp();
        engine = std::make_shared<FakeLispEngine>(*ed);
        // The glue is set through a free function, not on the editor, so TearDown has to replace
        // it or the next test would start with this one's.
        kz::setLispGlue(std::make_unique<kz::TurnLispGlue>(engine));
        engine->expressions["(+ 1 2)"] = [](FakeLispEngine&) { return std::string("3"); };
        engine->expressions["(strcat \"a\" \"b\")"] = [](FakeLispEngine&) { return std::string("\"ab\""); };
        engine->commands["PONTO1"] = [](FakeLispEngine& e) {
            kz::Input in = e.ask(kz::kStepPoint, "Ponto da rotina");
            // Prints the kind as a number and x cut to a whole number: 7,3 gives "recebido 0 7".
            e.editor().print("recebido " + std::to_string(int(in.kind)) + " " + std::to_string(int(in.point.x)));
        };
        engine->commands["VAZIO"] = [](FakeLispEngine& e) { e.ask(kz::kStepText, ""); };
        engine->commands["LINHA2"] = [](FakeLispEngine& e) {
            e.command("TESTEPASSOS", 2);
            // Tells whether the command outlived its two pauses; "ativo" means the routine went on
            // while the command was still open.
            e.editor().print(std::string("depois ") + (e.editor().activeCommand ? "ativo" : "livre"));
        };
        engine->numberGlobals.push_back("QUANTIA");
    }
    void TearDown() override {
        // A routine may still be waiting when a test ends, and the engine works on *ed, so it is
        // ended and released before the base class tears down.
        engine->cancel();
        ed->activeCommand.reset();
        kz::setLispGlue(nullptr);
        engine.reset();
        RoutineTurns::TearDown();
    }
    std::shared_ptr<FakeLispEngine> engine;
};

TEST_F(LispTurns, TypedExpressionPrintsItsReadableValue) {
    line("(+ 1 2)");
    EXPECT_TRUE(printed("Comando: (+ 1 2)"));
    EXPECT_EQ(lastLine(), "3");
    line("(strcat \"a\" \"b\")");
    EXPECT_EQ(lastLine(), "\"ab\"");
    EXPECT_TRUE(engine->idle());
}

TEST_F(LispTurns, RoutineAsksForAPointAndAClickAnswersIt) {
    line("PONTO1");
    EXPECT_EQ(running(), "LISP");
    EXPECT_EQ(prompt(), "Ponto da rotina");
    EXPECT_EQ(ed->lastCommand, "PONTO1");
    line("7,3");
    EXPECT_EQ(lastLine(), "recebido 0 7");
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_TRUE(engine->idle());
}

TEST_F(LispTurns, EscEndsTheRoutineSilently) {
    line("PONTO1");
    ed->history.clear();
    key(kz::Key::Esc);
    // One line only: the cancelled routine adds no error of its own.
    ASSERT_EQ(ed->history.size(), 1u);
    EXPECT_EQ(ed->history[0], "*Cancelado*");
    EXPECT_TRUE(engine->idle());
    EXPECT_FALSE(ed->lisp.requestPending);
}

// A value typed while the routine waits is evaluated at once on this thread, where it cannot ask
// the user, and becomes the routine's answer; the routine keeps asking normally afterwards.
TEST_F(LispTurns, AnExpressionTypedWhileARoutineWaitsIsItsAnswer) {
    engine->expressions["(list 7 3)"] = [](FakeLispEngine&) { return std::string("(7 3)"); };
    // Asks from inside a typed expression, which must fail without using up the point PONTO1 is
    // waiting for.
    engine->expressions["(pergunta)"] = [](FakeLispEngine& e) {
        e.ask(kz::kStepPoint, "x");
        return std::string("nil");
    };
    line("PONTO1");
    line("(pergunta)");
    EXPECT_EQ(lastLine(), "; erro LISP: funcao interativa indisponivel");
    EXPECT_EQ(running(), "LISP");
    line("(list 7 3)");
    EXPECT_EQ(lastLine(), "recebido 0 7");
    EXPECT_TRUE(engine->idle());
}

TEST_F(LispTurns, EmptyPromptShowsLisp) {
    line("VAZIO");
    EXPECT_EQ(prompt(), "LISP");
}

TEST_F(LispTurns, PausesLetExactlyTwoInputsReachTheCommand) {
    line("LINHA2");
    EXPECT_EQ(running(), "TESTEPASSOS");
    EXPECT_TRUE(ed->lisp.requestPending);
    line("1,1");
    // The first input used one of the two pauses, so the request is still pending; the second lets
    // the routine go on.
    EXPECT_TRUE(ed->lisp.requestPending);
    EXPECT_FALSE(engine->idle());
    line("5");
    EXPECT_TRUE(engine->idle());
    EXPECT_EQ(lastLine(), "depois ativo");
    EXPECT_EQ(log, (std::vector<std::string>{"start", "ponto 1.000,1.000", "distancia 5.000"}));
}

TEST_F(LispTurns, StartingARoutineWhileOneWaitsForACommandStepIsRefused) {
    line("LINHA2");
    ASSERT_TRUE(ed->lisp.requestPending);
    // Dropping the command directly, without Esc, leaves the routine suspended with its request
    // pending, which is the state in which a new routine is refused.
    ed->activeCommand.reset();
    // The result is true although PONTO1 does not start: the refusal is reported by the printed
    // line, not by the return value.
    EXPECT_TRUE(kz::lispGlue().runCommand(*ed, "PONTO1"));
    EXPECT_EQ(lastLine(), "; LISP em execucao - termine ou cancele (Esc).");
}

TEST_F(LispTurns, AnExpressionTypedAtAStepBecomesItsAnswer) {
    engine->expressions["(list 4 5)"] = [](FakeLispEngine&) { return std::string("(4 5)"); };
    line("TESTEPASSOS");
    line("(list 4 5)");
    line("(+ 1 2)");
    // The printed value is read as input for the current step: "(4 5)" serves as the point 4,5 and
    // "3" as the distance.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "ponto 4.000,5.000", "distancia 3.000"}));
    EXPECT_TRUE(engine->idle());
}

TEST_F(LispTurns, ANonFunctionGlobalIsNoCommand) {
    line("QUANTIA");
    EXPECT_EQ(lastLine(), "Comando desconhecido: \"QUANTIA\". Digite AJUDA.");
}

TEST_F(LispTurns, LoadingCountsNewRoutinesAndRefusesInteractiveTopLevels) {
    engine->files["/r.lsp"] = [](FakeLispEngine& e) {
        e.commands["NOVA1"] = [](FakeLispEngine&) {};
        e.commands["NOVA2"] = [](FakeLispEngine&) {};
        // SetUp already defined PONTO1, so replacing it is not counted: three definitions, two new
        // commands.
        e.commands["PONTO1"] = [](FakeLispEngine&) {};
    };
    engine->files["/i.lsp"] = [](FakeLispEngine& e) { e.ask(kz::kStepPoint, "x"); };
    EXPECT_TRUE(ed->loadLispFile("/r.lsp"));
    EXPECT_EQ(lastLine(), "Carregado /r.lsp (2 novo(s) comando(s)).");
    EXPECT_TRUE(ed->loadLispFile("/r.lsp"));
    EXPECT_EQ(lastLine(), "Carregado /r.lsp (0 novo(s) comando(s)).");
    EXPECT_FALSE(ed->loadLispFile("/i.lsp"));
    EXPECT_EQ(lastLine(), "; erro ao carregar /i.lsp: funcao interativa indisponivel");
}

// An exception while a routine waits leaves through the waiting command's own cancel: the routine
// ends and the next expression runs instead of meeting a routine that never ends.
TEST_F(LispTurns, AnExceptionInACommandReleasesTheWaitingRoutine) {
    line("PONTO1");
    ASSERT_EQ(running(), "LISP");
    const std::runtime_error failure("falha simulada");
    // The recovery is called directly with an exception object, so nothing is really thrown
    // through the shell.
    kz::recoverFromHandlerError(*ed, &failure, true);
    EXPECT_TRUE(engine->idle());
    EXPECT_FALSE(ed->activeCommand);
    line("(+ 1 2)");
    EXPECT_EQ(lastLine(), "3");
}

TEST_F(LispTurns, AnErrorInsideARoutineIsPrintedAndTheEngineIsIdle) {
    engine->commands["FALHA"] = [](FakeLispEngine&) { throw kz::LispError("argumento ruim"); };
    line("FALHA");
    // A LispError gets the prefix "; erro LISP: ", while another exception, as in MISTO below,
    // gets "; erro: ".
    EXPECT_EQ(lastLine(), "; erro LISP: argumento ruim");
    EXPECT_TRUE(engine->idle());
    EXPECT_FALSE(ed->activeCommand);
}

// Routines asking for points, numbers and selections, answered, cancelled or failing in turn:
// every one ends and the engine is idle at the end.
TEST_F(LispTurns, AThousandRoutinesEndWithTheEngineIdle) {
    engine->commands["MISTO"] = [](FakeLispEngine& e) {
        e.ask(kz::kStepPoint, "Ponto");
        kz::Input n = e.ask(kz::kStepNumber, "Numero");
        if (n.text == "erro") throw std::runtime_error("falhou");
        e.ask(kz::kStepSelect, "Selecione");
        // The single pause takes the 4,4 of a fully answered run; if the command is still open
        // after that, the helper closes it with Esc.
        e.command("TESTEPASSOS", 1);
    };
    // An ASSERT that fails in the helper returns only from the helper, so this macro is needed to
    // stop the test as well.
    ASSERT_NO_FATAL_FAILURE(runMixedRoutines(*engine));
    // Cancelled and failed runs count as ended too, so the total equals the number of runs.
    EXPECT_EQ(engine->routinesEnded, 1000);
    EXPECT_TRUE(printed("; erro: falhou"));
}

} // namespace
} // namespace kztest
