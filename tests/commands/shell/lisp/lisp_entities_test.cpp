/*
 * Runs the drawing builtins of Lisp on a real editor session and checks both the line printed and
 * the state of the document. Entities are mostly made with entmake, read back with entget and
 * picked out with ssget, so a change to one group code can show up in several tests. The undo
 * count is watched throughout: a call that changes the drawing adds one step, while refused calls
 * and settings add none. Many tests are tables of expression and expected text, and in some of
 * them the rows depend on the rows before.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/document/model/document.h"
#include "tests/commands/shell/lisp/lisp_drawing_fixture.h"

namespace kztest {
namespace {

// ENTMAKE returns the list as it was given, while ENTGET builds its list from the stored entity:
// it adds the entity name in group -1 and the layer in group 8, here the default "0".
TEST_F(LispDrawing, EntmakeThenEntget) {
    EXPECT_EQ(eval("(entmake '((0 . \"CIRCLE\") (10 5.0 5.0 0.0) (40 . 2.0)))"),
              "((0 . \"CIRCLE\") (10 5.0 5.0 0.0) (40 . 2.0))");
    const int32_t id = ed->doc.entities.items().back().id;
    char name[40];
    // An entity name prints as the document id in hexadecimal, so the expected text has to be
    // built from the id at run time.
    std::snprintf(name, sizeof name, "<Entity name: %x>", unsigned(id));
    EXPECT_EQ(eval("(entget (entlast))"),
              "((-1 . " + std::string(name) + ") (0 . \"CIRCLE\") (8 . \"0\") (10 5.0 5.0 0.0) (40 . 2.0))");
    EXPECT_EQ(undoSteps(), 1u);
}

TEST_F(LispDrawing, EntmakeTable) {
    // A row is one ENTMAKE list with its outcome. The word "list" in result means that the call
    // returns its argument; an error is written with a leading "ERR: ", which is swapped for the
    // shell's own prefix below.
    struct Case {
        const char* list;
        const char* result; // nil, the list, or an error
        int made;
        const char* entget; // of the new entity, without its -1 group; empty for none
    };
    // Rows with an entget text show what is filled in or normalised: a missing z becomes 0.0, a
    // TEXT without group 40 gets height 2.5, MTEXT is stored as TEXT, and a type in lower case is
    // accepted. A polyline of one vertex gives nil and makes nothing. A LAYER returns its list but
    // counts as no entity.
    const Case cases[] = {
        {"((0 . \"TEXT\") (10 1 2) (1 . \"abc\"))", "list", 1,
         "((0 . \"TEXT\") (8 . \"0\") (10 1.0 2.0 0.0) (40 . 2.5) (1 . \"abc\") (50 . 0.0))"},
        {"((0 . \"MTEXT\") (10 1 2) (1 . \"x\") (40 . 3))", "list", 1,
         "((0 . \"TEXT\") (8 . \"0\") (10 1.0 2.0 0.0) (40 . 3.0) (1 . \"x\") (50 . 0.0))"},
        {"((0 . \"LWPOLYLINE\") (10 0 0))", "nil", 0, ""},
        {"((0 . \"LWPOLYLINE\") (10 0 0) (10 4 0) (10 4 3) (70 . 1))", "list", 1,
         "((0 . \"LWPOLYLINE\") (8 . \"0\") (90 . 3) (70 . 1) (10 0.0 0.0 0.0) (10 4.0 0.0 0.0) (10 4.0 3.0 0.0))"},
        {"((0 . \"line\") (10 0 0) (11 3 4) (8 . \"EIXO\") (62 . 1))", "list", 1,
         "((0 . \"LINE\") (8 . \"EIXO\") (62 . 1) (10 0.0 0.0 0.0) (11 3.0 4.0 0.0))"},
        {"((0 . \"POINT\") (10 1 2 3))", "list", 1, "((0 . \"POINT\") (8 . \"0\") (10 1.0 2.0 3.0))"},
        {"((0 . \"ELLIPSE\"))", "ERR: ENTMAKE: tipo nao suportado: ELLIPSE", 0, ""},
        {"((10 0 0))", "ERR: ENTMAKE: tipo nao suportado: ", 0, ""},
        {"((0 . \"LINE\") (10 1) (11 2 2))", "ERR: ENTMAKE: ponto invalido no grupo 10", 0, ""},
        {"((0 . \"LINE\") (10 1 1) (11 2 2) (62 . \"a\"))", "ERR: ENTMAKE: numero esperado no grupo 62", 0, ""},
        {"((0 . \"CIRCLE\") (10 1 1) (40 . \"r\"))", "ERR: ENTMAKE: numero esperado no grupo 40", 0, ""},
        {"((0 . \"LINE\") (10 1e300 0) (11 2 2))", "ERR: ENTMAKE: coordenada fora do alcance", 0, ""},
        {"((0 . \"LAYER\") (2 . \"NOVA\") (62 . 3))", "list", 0, ""},
        {"((0 . \"LAYER\"))", "nil", 0, ""},
    };
    for (const Case& c : cases) {
        // Each row needs its own fresh session, because the entity and undo counts below are
        // compared with 0 or 1.
        SetUp();
        const std::string text = std::string("(entmake '") + c.list + ")";
        const std::string got = eval(text);
        if (std::string(c.result) == "list") {
            // Only the opening is compared, since it is enough to tell a returned list from nil
            // and from an error line.
            EXPECT_EQ(got.substr(0, 3), "((0") << text << " -> " << got;
        } else {
            // substr(5) cuts the five characters of "ERR: ".
            const std::string want =
                std::string(c.result) == "nil" ? "nil" : "; erro LISP: " + std::string(c.result).substr(5);
            EXPECT_EQ(got, want) << text;
        }
        EXPECT_EQ(entities(), size_t(c.made)) << text;
        EXPECT_EQ(undoSteps(), size_t(c.made)) << text << ": one undo step per entity made, none else";
        if (*c.entget) {
            // cdr drops the leading -1 group, whose text depends on the id.
            EXPECT_EQ(eval("(cdr (entget (entlast)))"), c.entget) << text;
        }
        TearDown();
    }
}

TEST_F(LispDrawing, SolidIsAFilledHatch) {
    // SOLID gives its corners in zigzag order, so the last two change places to make an outline:
    // (0,0), (4,0), (4,3), (0,3). Without the swap the boundary would cross itself.
    eval("(entmake '((0 . \"SOLID\") (10 0 0) (11 4 0) (12 0 3) (13 4 3) (8 . \"CHEIO\")))");
    ASSERT_EQ(entities(), 1u);
    const kz::Entity& e = ed->doc.entities.items().back();
    EXPECT_EQ(e.type, kz::EntHatch);
    EXPECT_EQ(e.text, "SOLID");
    ASSERT_EQ(e.loops.size(), 1u);
    EXPECT_EQ(e.loops[0].size(), 4u);
    // Index 2 holds (4,3), which was group 13 in the list.
    EXPECT_EQ(e.loops[0][2].x, 4);
    EXPECT_EQ(e.loops[0][2].y, 3) << "p10 p11 p13 p12";
    // No vertex: ENTGET leaves the point group out and reads nothing past the vertex list.
    EXPECT_EQ(eval("(cdr (entget (entlast)))"), "((0 . \"HATCH\") (8 . \"CHEIO\"))");
    // Groups 12 and 13 are both (2,3), so the repeated corner is left out and three vertices
    // remain.
    eval("(entmake '((0 . \"SOLID\") (10 0 0) (11 4 0) (12 2 3) (13 2 3)))");
    EXPECT_EQ(ed->doc.entities.items().back().loops[0].size(), 3u) << "p12 = p13: a triangle";
}

TEST_F(LispDrawing, HatchesAndInsertsKeepTheirOwnNames) {
    // The hatch and the insert are put straight into the document, so the test does not depend on
    // what ENTMAKE can build.
    kz::Entity h = kz::makeEntity(kz::EntHatch, "0");
    h.loops.push_back({{0, 0}, {1, 0}, {1, 1}});
    ed->doc.addEntity(h);
    kz::Entity ins = kz::makeEntity(kz::EntInsert, "0");
    ins.vertices.push_back({5, 5, 0});
    ins.text = "BLOCO";
    ed->doc.addEntity(ins);
    eval("(entmake '((0 . \"POINT\") (10 1 2)))");
    EXPECT_EQ(eval("(sslength (ssget \"X\" '((0 . \"POINT\"))))"), "1");
    EXPECT_EQ(eval("(sslength (ssget \"X\" '((0 . \"HATCH,INSERT\"))))"), "2");
    // Sets made with "X" follow drawing order from index 0: hatch, insert, point. Index 1 is
    // therefore the insert.
    EXPECT_EQ(eval("(cdr (assoc 0 (entget (ssname (ssget \"X\") 1))))"), "\"INSERT\"");
}

TEST_F(LispDrawing, Entmod) {
    eval("(entmake '((0 . \"LINE\") (10 0 0) (11 1 0)))");
    ASSERT_EQ(undoSteps(), 1u);
    // Group 0 is ignored, so the line stays a line. Group 10 is absent from the list and the start
    // point keeps its value, while group 11 moves the end to (5,5).
    EXPECT_EQ(eval("(progn (entmod (list (cons -1 (entlast)) '(0 . \"CIRCLE\") '(11 5 5) '(8 . \"NOVA\"))) "
                   "(cdr (entget (entlast))))"),
              "((0 . \"LINE\") (8 . \"NOVA\") (10 0.0 0.0 0.0) (11 5.0 5.0 0.0))");
    EXPECT_EQ(undoSteps(), 2u);
    // Naming an unknown layer in group 8 creates it.
    EXPECT_TRUE(ed->doc.findLayer("NOVA"));
    // The same values again change nothing and take no undo step.
    eval("(entmod (entget (entlast)))");
    EXPECT_EQ(undoSteps(), 2u);
    // A bad group leaves the entity and the undo stack as they were.
    EXPECT_EQ(eval("(entmod (list (cons -1 (entlast)) '(8 . \"OUTRA\") '(10 1)))"),
              "; erro LISP: ENTMOD: ponto invalido no grupo 10");
    // The valid layer group stands before the bad point in the list, yet it is not applied either:
    // a refused ENTMOD changes nothing at all.
    EXPECT_EQ(ed->doc.entities.items().back().layer, "NOVA");
    EXPECT_EQ(undoSteps(), 2u);
    // Three different outcomes: a list without group -1 gives nil, a -1 that holds something other
    // than an entity name is an error, and the name of a deleted entity gives nil.
    EXPECT_EQ(eval("(entmod '((8 . \"X\")))"), "nil");
    EXPECT_EQ(eval("(entmod '((-1 . 5)))"), "; erro LISP: nome de entidade esperado");
    EXPECT_EQ(eval("(progn (setq e (entlast)) (entdel e) (entmod (list (cons -1 e) '(62 . 1))))"), "nil");
    // The variable e still holds the name after the deletion. Deleting it again or reading it
    // gives nil and no error, so routines may keep old names.
    EXPECT_EQ(eval("(entdel e)"), "nil");
    EXPECT_EQ(entities(), 0u);
    EXPECT_EQ(eval("(entlast)"), "nil");
    EXPECT_EQ(eval("(entget e)"), "nil");
}

TEST_F(LispDrawing, SelectionSets) {
    // Four entities for the filters below: two on layers whose names differ only in case, one line
    // with colour 1 on OUTRA, and one polyline. Their order matters, because the test later takes
    // them by index.
    eval("(entmake '((0 . \"LINE\") (10 0 0) (11 1 0) (8 . \"Eixo\")))");
    eval("(entmake '((0 . \"ARC\") (10 0 0) (40 . 1) (50 . 0) (51 . 1) (8 . \"EIXO\")))");
    eval("(entmake '((0 . \"LINE\") (10 0 0) (11 1 0) (8 . \"OUTRA\") (62 . 1)))");
    eval("(entmake '((0 . \"LWPOLYLINE\") (10 0 0) (10 1 0) (10 1 1)))");
    // Type names may be joined by commas, and layer names ignore case, so "eixo" finds both the
    // line and the arc. POLYLINE also finds an LWPOLYLINE. "*" alone matches everything, but "L*"
    // is no pattern and finds nothing. A nil value or the group 99 does not filter, while a number
    // in group 0 matches nothing. Adding an entity twice keeps one. SSNAME cuts 1.9 to 1 and gives
    // nil outside 0 to 3.
    const struct {
        const char* expr;
        const char* expected;
    } cases[] = {
        {"(sslength (ssget \"X\"))", "4"},
        {"(sslength (ssget \"_X\"))", "4"},
        {"(sslength (ssget \"X\" '((0 . \"LINE,ARC\") (8 . \"eixo\"))))", "2"},
        {"(sslength (ssget \"X\" '((0 . \"POLYLINE\"))))", "1"},
        {"(sslength (ssget \"X\" '((62 . 1))))", "1"},
        {"(ssget \"X\" '((0 . 5)))", "nil"},
        {"(sslength (ssget \"X\" '((0 . \"*\"))))", "4"},
        {"(ssget \"X\" '((0 . \"L*\")))", "nil"},
        {"(sslength (ssget \"X\" '((0 . nil) (99 . 1))))", "4"},
        {"(ssget \"I\")", "nil"},
        {"(sslength (ssadd))", "0"},
        {"(sslength (ssadd (entlast) (ssadd (entlast))))", "1"},
        {"(equal (ssname (ssget \"X\") 1.9) (ssname (ssget \"X\") 1))", "T"},
        {"(ssname (ssget \"X\") -1)", "nil"},
        {"(ssname (ssget \"X\") 4)", "nil"},
        {"(sslength 5)", "nil"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval(c.expr), c.expected) << c.expr;
    // The current selection is read by "I" (and stays) and by the default mode (and is emptied).
    ed->selection = {ed->doc.entities.items()[0].id, ed->doc.entities.items()[2].id};
    EXPECT_EQ(eval("(sslength (ssget \"I\"))"), "2");
    EXPECT_EQ(ed->selection.size(), 2u);
    // Of the two selected lines only the one with colour 1 passes the filter, but the whole
    // selection is emptied, including the line that was filtered out.
    EXPECT_EQ(eval("(sslength (ssget '((62 . 1))))"), "1");
    EXPECT_TRUE(ed->selection.empty());
    // An empty selection makes the default mode ask.
    ed->lispEval("(setq s (ssget))");
    EXPECT_EQ(running(), "LISP");
    EXPECT_EQ(prompt(), "Selecione objetos");
    // The selection is filled while the question is open, as a pick on screen would do, and Enter
    // then hands it to the waiting setq.
    ed->selection = {ed->doc.entities.items()[1].id};
    key(kz::Key::Enter);
    EXPECT_EQ(eval("(sslength s)"), "1");
}

TEST_F(LispDrawing, Variables) {
    // The rows share one session and run in order, so a getvar reads what an earlier row set.
    // SETVAR returns the value it was given even where reading gives another: 16384 is returned,
    // then OSMODE reads 0. LASTPOINT can be read but not set. 1e308 / 1e-308 overflows to infinity
    // and is refused. LABELH and TEXTSIZE read the same height. CLAYER accepts a name that
    // TBLSEARCH still does not find as a layer.
    const struct {
        const char* expr;
        const char* expected;
    } cases[] = {
        {"(setvar \"osmode\" 0)", "0"},
        {"(getvar \"OSMODE\")", "0"},
        {"(setvar \"OSMODE\" 16384)", "16384"},
        {"(getvar \"osmode\")", "0"},
        {"(setvar \"OSMODE\" 37)", "37"},
        {"(getvar \"OSMODE\")", "37"},
        {"(progn (setvar \"POLARANG\" (/ pi 4)) (getvar \"POLARANG\"))", "0.785398"},
        {"(progn (setvar \"ORTHOMODE\" 1) (getvar \"ORTHOMODE\"))", "1"},
        {"(setvar \"LASTPOINT\" '(0 0))", "; erro LISP: SETVAR: variavel desconhecida LASTPOINT"},
        {"(setvar \"nada\" 1)", "; erro LISP: SETVAR: variavel desconhecida NADA"},
        {"(setvar \"CMDECHO\" 0)", "0"},
        {"(getvar \"CMDECHO\")", "0"},
        {"(getvar \"FILEDIA\")", "nil"},
        {"(getvar \"NADA\")", "nil"},
        {"(setvar 5 1)", "; erro LISP: SETVAR: string esperada"},
        {"(setvar \"OSMODE\")", "; erro LISP: SETVAR: poucos argumentos"},
        {"(setvar \"OSMODE\" \"a\")", "; erro LISP: tipo de argumento errado: numero esperado"},
        {"(setvar \"LABELH\" (/ 1e308 1e-308))", "; erro LISP: SETVAR: valor invalido"},
        {"(progn (setvar \"LABELH\" 2.5) (getvar \"TEXTSIZE\"))", "2.5"},
        {"(setvar \"CLAYER\" 5)", "; erro LISP: SETVAR: string esperada"},
        {"(progn (setvar \"CLAYER\" \"NOVA\") (getvar \"CLAYER\"))", "\"NOVA\""},
        {"(tblsearch \"layer\" \"0\")", "((0 . \"LAYER\") (2 . \"0\"))"},
        {"(tblsearch \"LTYPE\" \"CONTINUOUS\")", "nil"},
        {"(tblsearch \"LAYER\" \"nova\")", "nil"},
        {"(trans '(1 2) 0 1)", "(1 2)"},
        {"(getvar \"LASTPOINT\")", "(0.0 0.0 0.0)"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval(c.expr), c.expected) << c.expr;
    EXPECT_TRUE(ed->ortho);
    // The POLARANG row ran before ORTHOMODE, so the increment checked next is kept although
    // tracking is off.
    EXPECT_FALSE(ed->polar) << "ortho turns polar tracking off";
    // POLARANG is in radians and polarInc in degrees: pi/4 becomes 45.
    EXPECT_NEAR(ed->polarInc, 45, 1e-12);
    EXPECT_EQ(ed->doc.currentLayer, "NOVA");
    EXPECT_EQ(undoSteps(), 0u) << "settings take no undo step";
}

// ADDPONTO refuses a number another point holds or one beyond 32 bits, as the spreadsheet
// does, and adds nothing for it.
TEST_F(LispDrawing, AddpontoRefusesANumberTakenOrOutOfRange) {
    // These two numbers are the ones the table below collides with: the largest 32-bit number, and
    // 5.
    EXPECT_EQ(eval("(addponto 2147483647 0 0 0)"), "2147483647");
    EXPECT_EQ(eval("(addponto 5 0 0 0)"), "5");
    // Fractions are cut before the search for duplicates, so 5.5 is refused as 5. Numbers out of
    // range are quoted in full in the message, not wrapped to 32 bits.
    const struct {
        const char* expr;
        const char* expected;
    } cases[] = {
        {"(addponto 3000000000 1 2 3)",
         "; erro LISP: ADDPONTO: Numero de ponto fora do intervalo (-2147483648 a 2147483647): 3000000000"},
        {"(addponto -3000000000 1 2 3)",
         "; erro LISP: ADDPONTO: Numero de ponto fora do intervalo (-2147483648 a 2147483647): -3000000000"},
        {"(addponto 2147483647 1 2 3)", "; erro LISP: ADDPONTO: Ja existe um ponto de numero 2147483647."},
        {"(addponto 5.5 1 2 3)", "; erro LISP: ADDPONTO: Ja existe um ponto de numero 5."},
        {"(addponto 6 1 2 3)", "6"},
        // A literal beyond 32 bits is read as a real and refused as such; 0 and negative
        // numbers are numbers like any other.
        {"(addponto 1e10 1 2 3)",
         "; erro LISP: ADDPONTO: Numero de ponto fora do intervalo (-2147483648 a 2147483647): 10000000000"},
        {"(addponto 2147483648 1 2 3)",
         "; erro LISP: ADDPONTO: Numero de ponto fora do intervalo (-2147483648 a 2147483647): 2147483648"},
        {"(addponto -1 1 2 3)", "-1"},
        {"(addponto 0 1 2 3)", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval(c.expr), c.expected) << c.expr;
    // The two points from above plus 6, -1 and 0. The refused rows add neither a point nor an undo
    // step.
    EXPECT_EQ(ed->doc.points.size(), 5u);
    EXPECT_EQ(undoSteps(), 5u);
}

TEST_F(LispDrawing, PointsAndMeasures) {
    // An empty drawing proposes 1; once point 7 exists the proposal is 8.
    EXPECT_EQ(eval("(proxponto)"), "1");
    EXPECT_EQ(eval("(pontos)"), "nil");
    EXPECT_EQ(eval("(addponto 7 1 2 3)"), "7");
    EXPECT_EQ(eval("(proxponto)"), "8");
    // A number another point holds is refused as the spreadsheet refuses it; a fraction is cut.
    EXPECT_EQ(eval("(addponto 7.9 4 5 6 \"PV\")"), "; erro LISP: ADDPONTO: Ja existe um ponto de numero 7.");
    EXPECT_EQ(eval("(addponto 8.9 4 5 6 \"PV\")"), "8");
    // Each point is listed as number, the three coordinates and the description, which is an empty
    // string when none was given.
    EXPECT_EQ(eval("(pontos)"), "((7 1.0 2.0 3.0 \"\") (8 4.0 5.0 6.0 \"PV\"))");
    EXPECT_EQ(undoSteps(), 2u);
    // The document id is separate from the point number and has to be unique for each point.
    EXPECT_NE(ed->doc.points[0].id, ed->doc.points[1].id);
    EXPECT_EQ(eval("(addponto 1 2 3)"), "; erro LISP: ADDPONTO: poucos argumentos");
    EXPECT_EQ(eval("(addponto 1 2 3 (/ 1e308 1e-308))"), "; erro LISP: ADDPONTO: valor invalido");
    eval("(entmake '((0 . \"LWPOLYLINE\") (10 0 0) (10 4 0) (10 4 3)))");
    // The polyline is open, yet its area is taken as if closed: 4 * 3 / 2 = 6. The length adds
    // only the sides drawn, 4 + 3 = 7, without the closing side of 5.
    EXPECT_EQ(eval("(areaent (entlast))"), "6.0");
    EXPECT_EQ(eval("(comprimento (entlast))"), "7.0");
    eval("(entmake '((0 . \"LINE\") (10 0 0) (11 3 4)))");
    EXPECT_EQ(eval("(areaent (entlast))"), "0.0");
    EXPECT_EQ(eval("(comprimento (entlast))"), "5.0");
    eval("(entmake '((0 . \"CIRCLE\") (10 0 0) (40 . 2)))");
    // pi * 2 * 2, printed with six significant digits.
    EXPECT_EQ(eval("(areaent (entlast))"), "12.5664");
    EXPECT_EQ(eval("(cota '(1 1))"), "nil");
    EXPECT_EQ(eval("(cota 5)"), "nil") << "without a surface any argument gives nil";
    EXPECT_EQ(eval("(estaca '(1 1))"), "nil");
    // Unlike COTA above, COMPRIMENTO checks the type of its argument and reports an error.
    EXPECT_EQ(eval("(comprimento 5)"), "; erro LISP: nome de entidade esperado");
}

} // namespace
} // namespace kztest
