/*
 * Runs a table of LISP expressions with wrong, missing, dotted or out-of-range arguments and
 * compares the printed result of each with an exact text. Some rows stop with an error message,
 * while others are accepted or give nil. All rows share one drawing, so entities made by early
 * rows are still there for later ones, and the totals at the end show that refused calls changed
 * nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/commands/shell/lisp/lisp_drawing_fixture.h"

namespace kztest {
namespace {

// Bad arguments of every drawing builtin stop the routine with a message and leave the drawing
// and the undo stack as they were.
TEST_F(LispDrawing, BadArguments) {
    eval("(entmake '((0 . \"LINE\") (10 0 0) (11 1 1)))");
    // Taken after the first line is made, so the later difference counts only what the table adds.
    const size_t steps = undoSteps();
    // Shared by the rows where a number was expected, and the next text by those that need an
    // entity name.
    const char* const number = "; erro LISP: tipo de argumento errado: numero esperado";
    const char* const ename = "; erro LISP: nome de entidade esperado";
    // Row order matters: the ssget rows expect 3, the line above plus the two made by earlier
    // entmake rows. Some values test the range of a double: 1e400 can't be written as one and (*
    // 1e308 10) overflows. Limits are tried from both sides, as with LABELH, which refuses 0 and
    // takes 1e9.
    const struct {
        const char* expr;
        const char* expected;
    } cases[] = {
        {"(entget nil)", ename},
        {"(entget \"a\")", ename},
        {"(entget 1)", ename},
        {"(entget)", "; erro LISP: ENTGET: poucos argumentos"},
        {"(entdel '(1 . 2))", ename},
        {"(entmod nil)", "nil"},
        {"(entmod 5)", "nil"},
        {"(entmod '(1 2 . 3))", "nil"},
        {"(entmake nil)", "; erro LISP: ENTMAKE: tipo nao suportado: "},
        {"(entmake '((0 . \"LINE\") . 5))", "((0 . \"LINE\") . 5)"},
        {"(entmake '((0 . \"LINE\") (10 1 2 . 3) (11 1e9 1e9)))", "((0 . \"LINE\") (10 1 2 . 3) (11 1e+09 1e+09))"},
        {"(entmake '((0 . \"LINE\") (10 1e20 0)))", "; erro LISP: ENTMAKE: coordenada fora do alcance"},
        {"(entmake '((0 . \"CIRCLE\") (10 0 0) (40 . 1e400)))", "; erro LISP: ENTMAKE: numero invalido no grupo 40"},
        {"(entmake '((0 . \"CIRCLE\") (10 0 0) (40 . nil)))", "; erro LISP: ENTMAKE: numero esperado no grupo 40"},
        {"(entmake '((0 . \"TEXT\") (10 \"a\" 0)))", "; erro LISP: ENTMAKE: ponto invalido no grupo 10"},
        {"(entmake '((0 . \"TEXT\") (10)))", "; erro LISP: ENTMAKE: ponto invalido no grupo 10"},
        {"(ssget \"X\" 5)", "<Selection set: 3>"},
        {"(ssget \"X\" '((0 . \"LINE\") . 5))", "<Selection set: 3>"},
        {"(ssname (ssget \"X\") 1e300)", "nil"},
        {"(ssname (ssget \"X\") nil)", number},
        {"(ssname (ssget \"X\"))", "; erro LISP: SSNAME: poucos argumentos"},
        {"(ssadd 5 6)", "<Selection set: 0>"},
        {"(setvar \"OSMODE\" 1e300)", "1e+300"},
        {"(setvar \"ORTHOMODE\" nil)", number},
        {"(setvar \"POLARANG\" (* 1e308 10))", "; erro LISP: SETVAR: valor invalido"},
        // The text height as the settings dialog takes it: above 0 and below the coordinate limit.
        {"(setvar \"TEXTSIZE\" 1e10)", "; erro LISP: SETVAR: valor invalido"},
        {"(setvar \"LABELH\" 0)", "; erro LISP: SETVAR: valor invalido"},
        {"(setvar \"LABELH\" 1e9)", "1e+09"},
        {"(getvar nil)", "; erro LISP: GETVAR: string esperada"},
        {"(tblsearch \"LAYER\" nil)", "; erro LISP: TBLSEARCH: string esperada"},
        // A number beyond 32 bits is refused, not clamped to a second 2147483647.
        {"(addponto 1e300 0 0 0)",
         "; erro LISP: ADDPONTO: Numero de ponto fora do intervalo (-2147483648 a "
         "2147483647): 1e+300"},
        {"(addponto 1 \"a\" 0 0)", number},
        {"(addponto 1 0 0 1e20)", "; erro LISP: ADDPONTO: valor invalido"},
        {"(cota nil)", "nil"},
        {"(estaca \"a\")", "; erro LISP: ponto esperado"},
        {"(areaent nil)", ename},
        {"(command nil 'car car)", "nil"},
    };
    // Errors come back as printed text, so one comparison serves results and failures alike.
    // EXPECT lets the remaining rows run after a mismatch, and the expression names the row.
    for (const auto& c : cases) EXPECT_EQ(eval(c.expr), c.expected) << c.expr;
    EXPECT_EQ(entities(), 3u) << "the first line and the two made with odd but valid lists";
    // Each accepted entmake adds one undo step. A refused call that still pushed a step would show
    // up here even if the drawing looked unchanged.
    EXPECT_EQ(undoSteps(), steps + 2) << "those two lines";
}

} // namespace
} // namespace kztest
