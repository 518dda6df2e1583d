/*
 * Drives the Lisp COMMAND function against test commands that log every value a step receives, so
 * each test can compare what was typed in Lisp with what arrived. Text goes in through
 * ed->lispEval, and a command or question left waiting is answered with line() or key(), after
 * which the suspended Lisp goes on. Results are read back from the log, the prompt or a Lisp
 * variable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "tests/commands/shell_fixture.h"

namespace kztest {
namespace {

// COMMAND feeding the shell's test commands (tests/commands/test_commands.cpp), which log what
// each step receives.
class LispCommand : public Shell {
protected:
    std::string eval(const std::string& text) {
        ed->lispEval(text);
        return lastLine();
    }
};

TEST_F(LispCommand, FeedsEveryStepKind) {
    const int32_t id = addLine();
    eval("(setq ss (ssget \"X\"))");
    // The empty string after ss closes the selection step and logs nothing of its own. The slope
    // "1:2" arrives as 2.000, and the ssname argument arrives as the id of the line added above.
    EXPECT_EQ(eval(std::string("(command \"_TESTEPASSOS\" '(1 2) 2.5 7 \"1:2\" ss \"\" \"Ana Maria\" ") +
                   "(ssname ss 0))"),
              "nil");
    EXPECT_FALSE(ed->activeCommand) << prompt();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "ponto 1.000,2.000", "distancia 2.500", "comprimento 7.000",
                                             "talude 2.000", "selecao 1", "nome [Ana Maria]",
                                             "objeto " + std::to_string(id)}));
}

TEST_F(LispCommand, NumbersAndListsAsLines) {
    // One list is its elements fed in turn; numbers are written with ten significant digits.
    eval("(command (list \"TESTEPASSOS\" '(0 0) 1e-20) 1234567.25)");
    // 1234567.25 needs nine digits, so ten keep it whole; six would have delivered 1234570.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "ponto 0.000,0.000", "distancia 0.000", "comprimento 1234567.250"}));
    EXPECT_EQ(prompt(), "Talude H:V <1.500>") << "a command still waiting stays active";
    eval("(command)");
    EXPECT_FALSE(ed->activeCommand) << "COMMAND without arguments is Esc";
    EXPECT_EQ(eval("(command)"), "nil");
}

TEST_F(LispCommand, PauseLetsTheUserAnswerOneStep) {
    // The setq after COMMAND shows when the routine resumes: fim is set only once the user's point
    // and the 3 after it have gone in.
    ed->lispEval("(progn (command \"TESTEPASSOS\" pause 3) (setq fim 1))");
    EXPECT_EQ(running(), "TESTEPASSOS");
    EXPECT_EQ(prompt(), "Primeiro ponto");
    line("4,5");
    EXPECT_EQ(log, (std::vector<std::string>{"start", "ponto 4.000,5.000", "distancia 3.000"}));
    EXPECT_EQ(eval("fim"), "1");
    // Esc during a pause ends the command and the routine.
    log.clear();
    ed->lispEval("(progn (command \"TESTEPASSOS\" pause 3) (setq fim 2))");
    key(kz::Key::Esc);
    EXPECT_FALSE(ed->activeCommand);
    // fim still holds the 1 of the first run, so the second setq was never reached.
    EXPECT_EQ(eval("fim"), "1");
}

TEST_F(LispCommand, ANewQuestionDropsTheCommandLeftWaiting) {
    ed->lispEval("(progn (command \"TESTEPASSOS\") (setq p (getpoint \"Onde\")))");
    EXPECT_EQ(running(), "LISP");
    EXPECT_EQ(prompt(), "Onde");
    line("1,1");
    // The typed point answers getpoint, not the first step of the dropped command.
    EXPECT_EQ(eval("p"), "(1.0 1.0 0.0)");
    EXPECT_EQ(eval("(getvar \"LASTPOINT\")"), "(1.0 1.0 0.0)");
}

TEST_F(LispCommand, LispRoutinesRunAsCommands) {
    eval("(defun c:dobro () (setq r (* 2 (getreal \"Valor\"))))");
    eval("(command \"DOBRO\")");
    EXPECT_EQ(prompt(), "Valor");
    line("21");
    // getreal returns a real, so 2 * 21 prints as 42.0.
    EXPECT_EQ(eval("r"), "42.0");
}

} // namespace
} // namespace kztest
