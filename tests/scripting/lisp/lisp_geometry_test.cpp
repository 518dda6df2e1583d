/*
 * Checks the geometry and survey formatting builtins in two ways. A table of short expressions
 * fixes printed results, error messages and tolerance edges, where printing rounds to about six
 * digits. A second test reads expressions with reference values from a data file and compares the
 * raw doubles, which catches errors too small to show in print.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "core/scripting/lisp/lisp.h"
#include "tests/scripting/lisp/lisp_fixture.h"

namespace kztest {
namespace {

const char* const kNumber = "ERR: tipo de argumento errado: numero esperado";

TEST(LispGeometry, Cases) {
    // ANGLE runs counterclockwise from the x axis and AZIMUTE clockwise from the y axis, so the
    // direction (0 -1) gives 4.71239 in one and 3.14159 in the other. INTERS stays within both
    // segments unless a fifth argument of nil makes them endless lines; a crossing 5e-10 past an
    // end still counts, one 1e-5 past it does not. FMTEST divides by 20 unless told otherwise:
    // 125.3 is 6 * 20 + 5.30. A step of 0 falls back to 20, and 39.996 is rounded before the
    // split, giving 2+0.00 and not 1+20.00.
    expectCases({
        {"(polar '(1 2 3) 0 10)", "(11.0 2.0 3.0)"},
        {"(cadr (polar '(0 0) (/ pi 2) 5))", "5.0"},
        {"(polar '(0 0) 1)", "ERR: POLAR: poucos argumentos"},
        {"(polar '(0) 1 1)", "ERR: ponto esperado"},
        {"(polar '(0 0 0 0) 1 1)", "ERR: ponto esperado"},
        {"(polar \"a\" 1 1)", "ERR: ponto esperado"},
        {"(polar '(0 0) \"a\" 1)", kNumber},
        {"(distance '(0 0 0) '(3 4 12))", "13.0"},
        {"(distance '(0 0) '(3 4))", "5.0"},
        {"(distance '(0 0 . 5) '(3 4))", "5.0"},
        {"(angle '(0 0) '(0 -1))", "4.71239"},
        {"(angle '(1 1) '(1 1))", "0.0"},
        {"(azimute '(0 0) '(1 0))", "1.5708"},
        {"(azimute '(0 0) '(0 -1))", "3.14159"},
        {"(azimute '(0 0) '(-1 0))", "4.71239"},
        {"(inters '(0 0) '(1 0) '(2 -1) '(2 1))", "nil"},
        {"(inters '(0 0) '(1 0) '(2 -1) '(2 1) nil)", "(2.0 0.0 0.0)"},
        {"(inters '(0 0) '(1 0) '(0 1) '(1 1))", "nil"},
        {"(inters '(0 0) '(1 0) '(0 1) '(1 1) nil)", "nil"},
        {"(inters '(0 0) '(1 0) '(1 -1) '(1 1))", "(1.0 0.0 0.0)"},
        {"(inters '(0 0) '(1 0) '(1.0000000005 -1) '(1.0000000005 1))", "(1.0 0.0 0.0)"},
        {"(inters '(0 0) '(1 0) '(1.00001 -1) '(1.00001 1))", "nil"},
        {"(inters '(0 0) '(1 0) '(1 -1))", "ERR: INTERS: poucos argumentos"},
        {"(fmtaz 0)", "\"0d00'00.0\\\"\""},
        {"(fmtaz (* 2 pi))", "\"0d00'00.0\\\"\""},
        {"(fmtaz (- (/ pi 2)))", "\"270d00'00.0\\\"\""},
        {"(fmtaz (* pi (/ 45.5 180)))", "\"45d30'00.0\\\"\""},
        // 59.96 seconds carry into the minutes, 60 minutes into the degrees.
        {"(fmtaz (* pi (/ (+ 10 (/ 59 60.0) (/ 59.96 3600)) 180)))", "\"11d00'00.0\\\"\""},
        {"(fmtaz \"a\")", kNumber},
        {"(fmtaz)", "ERR: FMTAZ: poucos argumentos"},
        {"(fmtest 125.3)", "\"6+5.30\""},
        {"(fmtest 39.996)", "\"2+0.00\""},
        {"(fmtest 50 10)", "\"5+0.00\""},
        {"(fmtest 50 0)", "\"2+10.00\""},
        {"(fmtest nil)", kNumber},
    });
}

// The geometry builtins against Python's math over a committed table (tests/data/lisp/
// geometry_peer.txt, written by geometry_peer.py beside it): each line is an expression and the
// value Python computed, agreeing to 1e-12.
TEST(LispGeometry, AgreesWithPythonMath) {
    std::ifstream in(std::string(KZ_TEST_DATA) + "/lisp/geometry_peer.txt");
    ASSERT_TRUE(in) << "table missing";
    kz::Lisp lisp;
    lisp.console = [](const std::string&) {};
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // The first tab parts the expression from the expected numbers, so expressions themselves
        // cannot contain a tab.
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string expr = line.substr(0, tab);
        std::istringstream expected(line.substr(tab + 1));
        const kz::LPtr v = lisp.evalString(expr);
        std::vector<double> got;
        if (kz::lispIsNumber(v)) got.push_back(kz::lispNumber(v));
        // A number and a list end up in the same vector. For a number this loop does not run; for
        // nil neither line adds anything, so such a row must have no number after its tab.
        for (kz::LPtr c = v; kz::lispIsCons(c); c = c->cdr) got.push_back(kz::lispNumber(c->car));
        double want = 0;
        size_t k = 0;
        while (expected >> want) {
            // Stops before got is read past its end when the result has fewer values than the row.
            ASSERT_LT(k, got.size()) << expr;
            // The tolerance is absolute up to 1 and relative above it: a value of 5000 may differ
            // by 5e-9, a value of 0.001 by 1e-12.
            EXPECT_NEAR(got[k], want, 1e-12 * std::max(1.0, std::fabs(want))) << expr;
            ++k;
        }
        // The loop catches too few values; this catches surplus ones.
        EXPECT_EQ(k, got.size()) << expr;
        ++rows;
    }
    // Without this, a table holding nothing but comments would pass.
    EXPECT_GT(rows, 0) << "the table holds no row";
}

} // namespace
} // namespace kztest
