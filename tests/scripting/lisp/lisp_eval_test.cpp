/*
 * Pins down the evaluator: special forms, function calls, dynamic binding, the evaluation limit
 * and the recursion limit. Independent expressions go through expectCases, which gives each text a
 * new interpreter, while tests about state that must survive or be restored use the LispTest
 * fixture, whose single interpreter keeps its globals from one run to the next. Errors are
 * compared as text, so the wording of the messages is part of what is checked.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/scripting/lisp/lisp_fixture.h"

namespace kztest {
namespace {

// A text may hold several expressions and the value of the last one is compared, which is how a
// row defines a function and then calls it. Since no row sees another's globals, rows may
// overwrite T, CAR or PI freely.
TEST(LispEval, SpecialForms) {
    // Some rows rest on less obvious rules. AND stops at the first nil, so the CAR after it is not
    // evaluated. REPEAT cuts 2.9 down to 2 rounds. With the parameter list (a a) the later
    // argument wins, giving 2. A symbol in function position is followed one step: g holding CAR
    // works, but h holding G, which holds CAR, is reported as undefined G. Functions and variables
    // share one table, so setting CAR to nil removes the function.
    expectCases({
        {"(setq)", "nil"},
        {"(setq a 1 b) (list a b)", "(1 nil)"},
        {"(setq a 1 b 2)", "2"},
        {"(setq 1 2)", "ERR: SETQ: simbolo esperado"},
        {"(setq a 5 nil 2)", "ERR: SETQ: simbolo esperado"},
        {"(if nil 1)", "nil"},
        {"(if 0 1 2)", "1"},
        {"(if \"\" 1 2)", "1"},
        {"(if nil 1 2 3)", "2"},
        {"(progn)", "nil"},
        {"(progn 1 2 3)", "3"},
        {"(and 1 2)", "T"},
        {"(and)", "T"},
        {"(and 1 nil (car 5 6 7 error))", "nil"},
        {"(or nil 5)", "T"},
        {"(or)", "nil"},
        {"(or nil nil)", "nil"},
        {"(cond (nil 1) (5))", "5"},
        {"(cond (nil 1) (t 2 3))", "3"},
        {"(cond)", "nil"},
        {"(cond 7 (t 1))", "1"},
        {"(setq n 0) (repeat 2.9 (setq n (1+ n))) n", "2"},
        {"(repeat -1 1)", "nil"},
        {"(repeat 0 1)", "nil"},
        {"(repeat 3e10 1)", "nil"},
        {"(repeat \"3\" 1)", "ERR: tipo de argumento errado: numero esperado"},
        {"(repeat 3 1 2)", "2"},
        {"(setq i 0) (while (< i 5) (setq i (1+ i)) (* i 10))", "50"},
        {"(while nil 1)", "nil"},
        {"(quote (a b))", "(A B)"},
        {"(quote)", "nil"},
        {"'x", "X"},
        {"(foreach x '(1 2 3) (setq s x))", "3"},
        {"(foreach x nil 1)", "nil"},
        {"(foreach x 5 (setq s x))", "nil"},
        {"(foreach x '(1 2 . 3) (setq s x))", "nil"},
        {"(foreach 1 '(1 2) 3)", "ERR: FOREACH: simbolo esperado"},
        {"(foreach nil '(1 2) 3)", "ERR: FOREACH: simbolo esperado"},
        {"(foreach \"x\" '(1 2) 3)", "ERR: FOREACH: simbolo esperado"},
        {"((lambda (x) x) 7)", "7"},
        {"((lambda (x) x))", "ERR: LAMBDA: poucos argumentos"},
        {"((lambda () 1) 2)", "ERR: LAMBDA: argumentos demais"},
        {"(function car)", "<Subr: CAR>"},
        {"((function (lambda (a b) (+ a b))) 1 2)", "3"},
        {"(defun f (a / b) (setq b a) b)", "F"},
        {"(defun f (a / b) (setq b a) b) (f 1)", "1"},
        {"(defun f (a / b) (setq b a) b) (f)", "ERR: F: poucos argumentos"},
        {"(defun f (a / b) (setq b a) b) (f 1 2)", "ERR: F: argumentos demais"},
        {"(defun 1 () 1)", "ERR: DEFUN: nome invalido"},
        {"(defun nil () 1)", "ERR: DEFUN: nome invalido"},
        {"(defun c:teste () 1)", "C:TESTE"},
        {"(defun f (a a) a) (f 1 2)", "2"},
        {"(defun f (/ / a) a) (f)", "nil"},
        {"(defun f (a 3 \"x\" nil b) (list a b)) (f 1 2)", "(1 2)"},
        {"(defun f (a . b) a) (f 1)", "1"},
        {"(defun f () ) (f)", "nil"},
        {"(1 2)", "ERR: nao e funcao: 1"},
        {"(\"s\" 2)", "ERR: nao e funcao: \"s\""},
        {"((1 2) 3)", "ERR: nao e funcao: 1"},
        {"((quote (1 2)) 3)", "ERR: nao e funcao: (1 2)"},
        {"((quote (lambda (x) (* x 3))) 3)", "9"},
        {"(novafunc 2)", "ERR: funcao nao definida: NOVAFUNC"},
        {"((car nil) 2)", "ERR: funcao nao definida: (CAR nil)"},
        {"(setq g 'car) (g '(1 2))", "1"},
        {"(setq g 'car h 'g) (h '(1 2))", "ERR: funcao nao definida: G"},
        {"(setq t nil) t", "T"},
        {"(setq car nil) (car '(1))", "ERR: funcao nao definida: CAR"},
        {"(defun pi () 3) (pi)", "3"},
        {"(setq pi 3) pi", "3"},
        {"pi", "3.14159"},
        {"pause", "\"\\\\\""},
        {"naodefinida", "nil"},
        {"(list 1 . 2)", "(1 nil)"},
        {"(defun car (x) 9) (car 1)", "9"},
        {"(type (lambda (x) x))", "USUBR"},
        {"(defun f () 1) (type f)", "USUBR"},
        {"(type car)", "SUBR"},
        {"(type '(1))", "LIST"},
        {"(lambda (x) x)", "<Funcao LAMBDA>"},
        {"(defun ff () 1) ff", "<Funcao FF>"},
    });
}

// Parameters, locals and FOREACH variables get back what they held, or lose the entry they did
// not have, however the function ends.
TEST_F(LispTest, BindingsAreRestoredAfterReturnsAndErrors) {
    run("(setq a 'fora)");
    run("(defun f (a / b) (setq b a) b)");
    EXPECT_EQ(run("(f 1)"), "1");
    EXPECT_EQ(run("(f)"), "ERR: F: poucos argumentos");
    EXPECT_EQ(run("(f 1 2)"), "ERR: F: argumentos demais");
    EXPECT_EQ(run("a"), "FORA");
    // B had no entry before the calls, so restoring it means erasing the entry, not leaving one
    // that holds nil.
    EXPECT_FALSE(lisp.globals.has("B"));

    // CAR ignores its surplus argument and returns, so the routine fails at the undefined
    // function, after A was already changed to 2. The outer value must come back all the same.
    run("(defun falha (a) (setq a 2) (car 1 2) (undefined-fn))");
    EXPECT_EQ(run("(falha 9)"), "ERR: funcao nao definida: UNDEFINED-FN");
    EXPECT_EQ(run("a"), "FORA");

    EXPECT_EQ(run("(foreach x '(1 2 3) (setq s x))"), "3");
    EXPECT_FALSE(lisp.globals.has("X"));
    EXPECT_EQ(run("(setq x 'antes) (foreach x '(1 2) (undefined-fn))"), "ERR: funcao nao definida: UNDEFINED-FN");
    EXPECT_EQ(run("x"), "ANTES");

    // Dynamic binding: a called function sees and changes the caller's parameter.
    run("(defun ve () n) (defun muda () (setq n 100))");
    // LIST evaluates from left to right: VE reads the caller's n as 5, MUDA then sets that same
    // binding to 100, and the last n reads 100.
    EXPECT_EQ(run("(defun usa (n) (list (ve) (progn (muda) n))) (usa 5)"), "(5 100)");
    EXPECT_FALSE(lisp.globals.has("N"));

    // An entry erased while bound comes back; one set to nil keeps its entry.
    run("(setq keep nil)");
    EXPECT_TRUE(lisp.globals.has("KEEP"));
    // An entry holding nil differs from a missing one for has(), but a call treats both alike and
    // reports an undefined function.
    EXPECT_EQ(run("(keep)"), "ERR: funcao nao definida: KEEP");
}

TEST_F(LispTest, TheEvaluationLimitStopsARunawayLoopAndEachRunStartsAfresh) {
    lisp.evalLimit = 10000;
    // The loop has no body, so evaluating the condition alone has to use up the count; otherwise
    // this would not end.
    EXPECT_EQ(run("(while t)"), "ERR: execucao interrompida (laco muito longo)");
    // A new run has a count of its own: the next text is not refused at its first expression.
    EXPECT_EQ(run("(+ 1 2)"), "3");
    EXPECT_EQ(lisp.evalCount, 0) << "the count of a finished run is not kept";
    // Within one run the count passes the limit once and stays there.
    EXPECT_EQ(run("(setq i 0) (while (< i 100000) (setq i (1+ i)))"), "ERR: execucao interrompida (laco muito longo)");
}

TEST_F(LispTest, EveryEvaluationCounts) {
    lisp.evalLimit = 3;
    // The limit is exact to a single evaluation: the same sum is refused at 3 and passes at 4.
    EXPECT_EQ(run("(+ 1 2)"), "ERR: execucao interrompida (laco muito longo)");
    lisp.evalLimit = 4;
    EXPECT_EQ(run("(+ 1 2)"), "3");
    // The largest int as limit must behave as a very high one; arithmetic that went past it in the
    // check would overflow here.
    lisp.evalLimit = INT_MAX;
    EXPECT_EQ(run("(setq i 0) (while (< i 10) (setq i (1+ i))) i"), "10");
}

// Deep recursion ends in a LispError instead of overflowing the stack, and the interpreter is
// whole afterwards.
TEST_F(LispTest, DeepRecursionFailsCleanly) {
    // The argument grows and there is no end condition, so the depth check has to stop it before
    // the evaluation limit does, or the message would differ.
    EXPECT_EQ(run("(defun f (n) (+ 1 (f (1+ n)))) (f 0)"), "ERR: pilha esgotada (recursao muito profunda)");
    EXPECT_FALSE(lisp.globals.has("N"));
    // Sets a lower bound for the depth check: 2000 nested calls, each with an IF and a sum around
    // the next, must still fit.
    EXPECT_EQ(run("(defun conta (n) (if (= n 0) 0 (+ 1 (conta (1- n))))) (conta 2000)"), "2000");
    // Recursion through anonymous functions, with no DEFUN name involved, is subject to the same
    // check.
    EXPECT_EQ(run("((lambda (f) (f f)) (lambda (g) (g g)))"), "ERR: pilha esgotada (recursao muito profunda)");
}

TEST_F(LispTest, ApplyTakesEvaluatedArguments) {
    // The values in args are already evaluated. The function may be a quoted LAMBDA list, where 7
    // * 2 gives 14, or a symbol, where 1+ gives 8.
    kz::LispArgs args{kz::lispInt(7)};
    EXPECT_EQ(kz::Lisp::print(lisp.apply(lisp.evalString("'(lambda (x) (* x 2))"), args), 0), "14");
    EXPECT_EQ(kz::Lisp::print(lisp.apply(kz::lispSymbol("1+"), args), 0), "8");
    kz::LispArgs none;
    EXPECT_THROW(lisp.apply(nullptr, none), kz::LispError);
    // EXPECT_THROW checks the type alone, so the call is repeated to read the message, which here
    // carries no function name.
    try {
        lisp.apply(nullptr, none);
    } catch (const kz::LispError& e) {
        EXPECT_STREQ(e.what(), "funcao nao definida");
    }
}

} // namespace
} // namespace kztest
