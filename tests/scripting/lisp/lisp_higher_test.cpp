/*
 * Covers the builtins that take a function or a symbol as data: mapping, applying, catching
 * errors, sorting, searching and filtering lists. Single expressions run through expectCases, each
 * in its own interpreter. The sort gets a separate test with one shared interpreter, because its
 * predicate has to keep a counter between calls and its result has to be read back and compared
 * with the input.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/scripting/lisp/lisp_fixture.h"

namespace kztest {
namespace {

TEST(LispHigherOrder, Cases) {
    // A caught error is an ordinary pair of the symbol *VL-CATCH-ALL-ERROR* and the message. The
    // test for an error looks at that symbol, while the message function returns the second half
    // of other pairs too, hence 2 for (1 . 2). MAPCAR ends with its shortest list. VL-SORT keeps
    // duplicates and leaves equal keys in their input order: B before D, A before C. VL-POSITION
    // tells 2.0 from 2. VL-SOME returns the predicate's own value, so the first element above 1
    // gives 2 * 10 = 20.
    expectCases({
        {"(mapcar '1+ '(1 2 3))", "(2 3 4)"},
        {"(mapcar '+ '(1 2 3) '(10 20))", "(11 22)"},
        {"(mapcar 'car nil)", "nil"},
        {"(mapcar '(lambda (x) (* x x)) '(1 2 3 . 4))", "(1 4 9)"},
        {"(mapcar '1+)", "ERR: MAPCAR: poucos argumentos"},
        {"(apply '+ '(1 2 3))", "6"},
        {"(apply 'list 5)", "nil"},
        {"(apply)", "ERR: APPLY: poucos argumentos"},
        {"(apply 'nada '(1))", "ERR: funcao nao definida: NADA"},
        {"(eval '(+ 1 2))", "3"},
        {"(eval 5)", "5"},
        {"(boundp 'pi)", "T"},
        {"(boundp 'nada)", "nil"},
        {"(boundp 5)", "nil"},
        {"(progn (set 'a 5) a)", "5"},
        {"(set 'a 5)", "5"},
        {"(set \"a\" 5)", "ERR: SET: simbolo esperado"},
        {"(set nil 5)", "ERR: SET: simbolo esperado"},
        {"(vl-load-com)", "nil"},
        {"(vl-catch-all-apply 'car nil)", "(*VL-CATCH-ALL-ERROR* . \"CAR: poucos argumentos\")"},
        {"(vl-catch-all-error-p (vl-catch-all-apply 'car nil))", "T"},
        {"(vl-catch-all-error-message (vl-catch-all-apply 'car nil))", "\"CAR: poucos argumentos\""},
        {"(vl-catch-all-error-p '(1 . 2))", "nil"},
        {"(vl-catch-all-error-p)", "nil"},
        {"(vl-catch-all-error-message '(1 . 2))", "2"},
        {"(vl-catch-all-error-message 5)", "\"\""},
        {"(vl-catch-all-apply '+ '(1 2))", "3"},
        {"(vl-catch-all-apply '/ '(1 0))", "(*VL-CATCH-ALL-ERROR* . \"divisao por zero\")"},
        {"(vl-sort '(3 1 2) '<)", "(1 2 3)"},
        {"(vl-sort '(2 1 2) '<)", "(1 2 2)"},
        {"(vl-sort nil '<)", "nil"},
        {"(vl-sort '((1 . a) (0 . b) (1 . c) (0 . d)) '(lambda (x y) (< (car x) (car y))))",
         "((0 . B) (0 . D) (1 . A) (1 . C))"},
        {"(vl-sort '(1 2 3) 'nada)", "ERR: funcao nao definida: NADA"},
        {"(vl-position 2 '(1 2 3))", "1"},
        {"(vl-position 2.0 '(1 2 3))", "nil"},
        {"(vl-position \"a\" '(\"b\" \"a\"))", "1"},
        {"(vl-position 1 nil)", "nil"},
        {"(vl-remove 2 '(1 2 3 2))", "(1 3)"},
        {"(vl-remove 1 '(1))", "nil"},
        {"(vl-remove-if 'zerop '(0 1 0 2))", "(1 2)"},
        {"(vl-remove-if-not 'zerop '(0 1 0 2))", "(0 0)"},
        {"(vl-every 'numberp nil)", "T"},
        {"(vl-every 'numberp '(1 a))", "nil"},
        {"(vl-some 'numberp nil)", "nil"},
        {"(vl-some '(lambda (x) (if (> x 1) (* 10 x))) '(1 2 3))", "20"},
        {"(vl-some 'null 5)", "T"},
        {"(vl-some 'null '(1 . 2))", "T"},
    });
}

// A predicate that answers at random, or fails half-way, leaves the sort inside its sequence: the
// result holds the same elements, and the error passes out unchanged.
TEST(LispHigherOrder, SortSurvivesInconsistentPredicates) {
    kz::Lisp lisp;
    lisp.console = [](const std::string&) {};
    std::string list = "(setq l '(";
    // The values run from 0 to 100 and repeat, since 300 elements share 101 remainders: i = 0, 101
    // and 202 all give 0. A sort that merged equal elements would come out short.
    for (int i = 0; i < 300; ++i) list += std::to_string((i * 37) % 101) + " ";
    list += "))";
    lisp.evalString(list);
    lisp.evalString("(setq n 0)");
    // The counter n makes the answer for one pair change from call to call: with a = 1 and b = 2
    // the sum is 4 at n = 1, which gives nil, and 6 at n = 3, which gives T.
    const std::string sorted = kz::Lisp::print(
        lisp.evalString("(vl-sort l '(lambda (a b) (setq n (1+ n)) (= (rem (+ n a b) 3) 0)))"), 0);
    // Same elements, whatever order.
    lisp.evalString("(setq s " + std::string("'") + sorted + ")");
    // The order after such a sort is arbitrary, so both lists are sorted again with a consistent
    // predicate before they are compared.
    EXPECT_EQ(kz::Lisp::print(lisp.evalString("(equal (vl-sort s '<) (vl-sort l '<))"), 0), "T");
    EXPECT_EQ(kz::Lisp::print(lisp.evalString("(length s)"), 0), "300");
    try {
        // CAR accepts surplus arguments but not an empty call, so the error is raised in the first
        // comparison whose a is not 50. Returning normally from the sort is a failure.
        lisp.evalString("(vl-sort l '(lambda (a b) (if (= a 50) (car 1 2 3 \"x\") (car))))");
        ADD_FAILURE() << "the error passes out";
    } catch (const kz::LispError& e) {
        EXPECT_STREQ(e.what(), "CAR: poucos argumentos");
    }
}

} // namespace
} // namespace kztest
