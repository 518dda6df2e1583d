// The shell's turn-taking driven by the editor's real interpreter: typed lines, routines defined
// with DEFUN C:, requests answered, cancelled and failing. Two test builtins stand for the
// interactive ones: PERGUNTA asks through the interpreter's one way of asking, and PASSOS runs a
// command and lets it take a number of inputs, as COMMAND with PAUSE arguments does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/commands/help/help_text.h"
#include "core/commands/shell/command_shell.h"
#include "core/scripting/lisp/lisp_engine.h"
#include "tests/commands/shell/routine_turns.h"

namespace kztest {
namespace {

class EngineTurns : public RoutineTurns {
protected:
    void SetUp() override {
        RoutineTurns::SetUp();
        kz::LispEngine& engine = *ed->lisp.engine;
        kz::Editor* editor = ed.get();
        engine.defineBuiltin("PERGUNTA", [](kz::Lisp& lisp, kz::LispArgs& args) -> kz::LPtr {
            const int kind = args.empty() ? 0 : int(kz::lispNumber(args[0]));
            const std::string prompt = args.size() > 1 ? kz::lispStringArg(args, 1, "PERGUNTA") : "";
            const kz::Input in = lisp.interact(kz::StepKind(kind), prompt, false, {});
            return kz::lispList({kz::lispInt(int32_t(in.kind)), kz::lispReal(in.point.x), kz::lispString(in.text)});
        });
        engine.defineBuiltin("PASSOS", [editor](kz::Lisp& lisp, kz::LispArgs& args) -> kz::LPtr {
            editor->runCommand(kz::lispStringArg(args, 0, "PASSOS"));
            const int pauses = args.size() > 1 ? int(kz::lispNumber(args[1])) : 0;
            for (int i = 0; i < pauses && editor->activeCommand && lisp.requestHandler; ++i) {
                kz::LispRequest pause;
                pause.active = true;
                pause.pause = true;
                lisp.requestHandler(pause);
            }
            return nullptr;
        });
        line("(defun c:ponto1 (/ r) (setq r (pergunta 0 \"Ponto da rotina: \")) "
             "(princ (strcat \"recebido \" (itoa (car r)) \" \" (itoa (fix (cadr r))))) (princ))");
        line("(defun c:linha2 () (passos \"TESTEPASSOS\" 2) (princ \"depois\") (princ))");
        line("(defun c:misto (/ n) (pergunta 0 \"Ponto\") (setq n (pergunta 2 \"Numero\"))"
             " (if (= (caddr n) \"erro\") (car 1 2 (nao-existe))) (pergunta 1 \"Selecione\")"
             " (passos \"TESTEPASSOS\" 1) (princ))");
        ed->history.clear();
    }
};

TEST_F(EngineTurns, TypedLinesPrintTheirValue) {
    line("(+ 1 2)");
    EXPECT_EQ(lastLine(), "3");
    line("(strcat \"a\" \"b\")");
    EXPECT_EQ(lastLine(), "\"ab\"");
    line("(princ)");
    EXPECT_EQ(lastLine(), "");
    line("(car 1 2 (nada))");
    EXPECT_EQ(lastLine(), "; erro LISP: funcao nao definida: NADA");
    line("(defun c:teste () 1)");
    EXPECT_EQ(lastLine(), "C:TESTE");
    line("TESTE");
    EXPECT_TRUE(ed->lisp.engine->idle());
    EXPECT_EQ(ed->lastCommand, "TESTE");
    EXPECT_TRUE(ed->lisp.engine->idle());
}

TEST_F(EngineTurns, ARoutineAsksAndAClickAnswers) {
    line("PONTO1");
    EXPECT_EQ(running(), "LISP");
    EXPECT_EQ(prompt(), "Ponto da rotina");
    EXPECT_FALSE(ed->lisp.engine->idle());
    line("7,3");
    EXPECT_EQ(lastLine(), "recebido 0 7");
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_TRUE(ed->lisp.engine->idle());
    line("");
    EXPECT_EQ(running(), "LISP") << "Enter repeats the routine";
    key(kz::Key::Esc);
    EXPECT_EQ(lastLine(), "*Cancelado*");
    EXPECT_TRUE(ed->lisp.engine->idle());
}

// A value typed while the routine waits is evaluated on this thread, where asking fails, and the
// routine still gets its answer afterwards.
TEST_F(EngineTurns, AnExpressionTypedWhileARoutineWaits) {
    line("PONTO1");
    line("(pergunta 0 \"x\")");
    EXPECT_EQ(lastLine(), "; erro LISP: funcao interativa indisponivel neste contexto");
    EXPECT_EQ(running(), "LISP");
    line("(list 4 5)");
    EXPECT_EQ(lastLine(), "recebido 0 4");
    EXPECT_TRUE(ed->lisp.engine->idle());
}

TEST_F(EngineTurns, PausesLetExactlyTwoInputsReachTheCommand) {
    line("LINHA2");
    EXPECT_EQ(running(), "TESTEPASSOS");
    EXPECT_TRUE(ed->lisp.requestPending);
    line("1,1");
    EXPECT_FALSE(ed->lisp.engine->idle());
    line("5");
    EXPECT_TRUE(ed->lisp.engine->idle());
    EXPECT_EQ(lastLine(), "depois");
    EXPECT_EQ(log, (std::vector<std::string>{"start", "ponto 1.000,1.000", "distancia 5.000"}));
}

TEST_F(EngineTurns, AnotherCommandEndsTheWaitingRoutineSilently) {
    line("PONTO1");
    ed->history.clear();
    ed->runCommand("TESTEUM"); // as a ribbon button starts it
    EXPECT_TRUE(ed->lisp.engine->idle());
    EXPECT_EQ(log, (std::vector<std::string>{"um"}));
    for (const std::string& l : ed->history) EXPECT_EQ(l.find("erro"), std::string::npos) << l;
}

TEST_F(EngineTurns, InteractiveCallsFailWhileAFileLoads) {
    std::string error;
    EXPECT_FALSE(ed->lisp.engine->loadFile("/nao/existe.lsp", error));
    EXPECT_EQ(error, "nao foi possivel abrir /nao/existe.lsp");
    EXPECT_THROW(ed->lisp.engine->evalPrintNow("(pergunta 0 \"x\")"), kz::LispError);
    EXPECT_TRUE(ed->lisp.engine->requestHandler) << "the handler is back";
    line("PONTO1");
    EXPECT_EQ(running(), "LISP") << "routines still ask";
    line("2,2");
    EXPECT_EQ(lastLine(), "recebido 0 2");
}

// Routines asking for points, numbers and selections, answered, cancelled or failing in turn:
// every one ends, its thread joined, and the engine is idle at the end.
TEST_F(EngineTurns, AThousandRoutinesEndWithTheEngineIdle) {
    ASSERT_NO_FATAL_FAILURE(runMixedRoutines(*ed->lisp.engine));
    EXPECT_TRUE(printed("; erro LISP: funcao nao definida: NAO-EXISTE"));
}

// The library's routines are commands listed with their descriptions; until the drawing builtins
// exist, GIRA2P stops at its first call of one, with an error line and nothing left running.
TEST_F(EngineTurns, TheLibraryRoutinesAreCommands) {
    kz::listLispRoutines(*ed); // what ROTINAS prints
    EXPECT_TRUE(printed("ROTINAS LISP (13):")) << "ten of the library and three of this fixture";
    EXPECT_TRUE(printed("  GIRA2P  - Girar objetos: ponto base + direcao de referencia + nova direcao"));
    ed->history.clear();
    line("GIRA2P");
    EXPECT_EQ(ed->history.front(), "Comando: GIRA2P");
    EXPECT_TRUE(printed("GIRA2P - gira alinhando uma direcao de referencia a uma nova direcao"));
    // With nothing selected the routine asks for a selection; Esc ends it.
    ASSERT_TRUE(ed->activeCommand);
    EXPECT_EQ(ed->activeCommand->prompt, "Selecione objetos");
    key(kz::Key::Esc);
    EXPECT_TRUE(ed->lisp.engine->idle());
    EXPECT_FALSE(ed->activeCommand);
}

// Destroying the editor while a routine waits ends the routine and joins its thread first.
TEST_F(EngineTurns, ClosingTheEditorEndsAWaitingRoutine) {
    line("PONTO1");
    ASSERT_FALSE(ed->lisp.engine->idle());
    ed.reset();
    SUCCEED();
}

// Deep recursion in a routine ends it with an error line, on the routine's own thread as on the
// interface thread (a file loaded by the editor).
TEST_F(EngineTurns, DeepRecursionEndsTheRoutineWithAnError) {
    line("(defun fundo (n) (+ 1 (fundo (1+ n)))) (fundo 0)");
    EXPECT_EQ(lastLine(), "; erro LISP: pilha esgotada (recursao muito profunda)");
    EXPECT_TRUE(ed->lisp.engine->idle());
    EXPECT_THROW(ed->lisp.engine->evalPrintNow("(fundo 0)"), kz::LispError);
    line("(+ 1 1)");
    EXPECT_EQ(lastLine(), "2");
}

} // namespace
} // namespace kztest
