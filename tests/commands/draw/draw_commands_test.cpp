/*
 * Runs the line, polyline, arc, text and point commands the way a user does, through typed lines,
 * clicks and keys, and checks the prompt, the last message, the entities made and the undo steps.
 * Typed text goes to the step that is waiting: a refused answer prints its reason and leaves the
 * same prompt, while an accepted one moves on. LINHA, TEXTO and PONTO add to the drawing as they
 * go, one undo step per entity; PLINE and the arc add one entity at their end. Numbers that
 * overflow or pass the coordinate limit are tested across several commands, since nothing out of
 * range may enter the drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/commands/draw/draw_commands.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/geometry/base/geom2d.h"
#include "core/document/editor/doc_tab.h"
#include "tests/commands/draw_fixture.h"

namespace kztest {
namespace {

using kz::Vec2;
constexpr double kPi = 3.14159265358979323846;

// Compares by straight distance, with the tolerance itself still accepted.
bool near(Vec2 a, Vec2 b, double tol = 1e-9) { return kz::distance(a, b) <= tol; }

// Snapping and polar tracking are off, so a click gives the point written in the test; the last
// test turns snapping on again for itself. The base SetUp has to run first, because ed is used
// right after it.
class Drawing : public DrawSession {
protected:
    void SetUp() override {
        DrawSession::SetUp();
        ed->osnap = false;
        ed->polar = false;
    }
    // The preview the command draws for a cursor point.
    kz::RecPainter preview(Vec2 cursor) {
        // Needs a running command, as activeCommand is used without a check. Nothing is added to
        // the drawing; the result is the list of paint operations.
        kz::RecPainter rec(measure);
        ed->activeCommand->preview(*ed, rec, cursor);
        return rec;
    }
};

// Coordinates and sizes have a range (kz::kCoordinateLimit, 1e10): a typed number at or past it,
// or a point reached past it from a far base, is refused with its reason and the step waits.
// Just within the range is taken.
TEST_F(Drawing, TypedPointsAndSizesPastTheRangeAreRefusedAtThePrompt) {
    struct Row {
        const char* command;
        std::vector<std::string> before;
        const char* typed;
        const char* said; // empty: taken
    };
    // The two messages tell two cases apart. "@1e10<45" holds a number at the limit, so the number
    // is refused. In "@9e9,0" from 9e9 the number is fine but the point would be at 1.8e10, so the
    // coordinate is refused; "@-9e9,0" from the same base lands on 0 and is taken.
    const Row rows[] = {
        {"PLINE", {}, "0,1e308,1e308", "Numero fora do intervalo: "},
        {"LINHA", {}, "1e10,0", "Numero fora do intervalo: "},
        {"LINHA", {}, "0;-10000000000", "Numero fora do intervalo: "},
        {"LINHA", {}, "9999999999,-9999999999", ""},
        {"LINHA", {"9e9,0"}, "@9e9,0", "Coordenada fora do intervalo: "},
        {"LINHA", {"9e9,0"}, "@9e9<0", "Coordenada fora do intervalo: "},
        {"LINHA", {"9e9,0"}, "@-9e9,0", ""},
        {"LINHA", {"0,0"}, "@1e10<45", "Numero fora do intervalo: "},
        {"CIRCULO", {"0,0"}, "1e10", "Numero fora do intervalo: "},
        {"CIRCULO", {"0,0"}, "9999999999", ""},
        {"TEXTO", {"0,0"}, "1e12", "Numero fora do intervalo: "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        line(r.command);
        for (const std::string& answer : r.before) line(answer);
        // Read before the typed answer, so that after a refusal the prompt can be compared with
        // it.
        const std::string waiting = prompt();
        line(r.typed);
        // An empty said marks a row whose value must be accepted.
        if (*r.said) {
            EXPECT_EQ(lastLine(), std::string(r.said) + r.typed);
            EXPECT_EQ(prompt(), waiting) << "the step keeps waiting";
        } else {
            EXPECT_EQ(lastLine().find("fora do intervalo"), std::string::npos) << "taken";
        }
        key(kz::Key::Esc);
        key(kz::Key::Esc);
    }
    for (const kz::Entity& e : std::as_const(ed->doc.entities)) EXPECT_TRUE(kz::entityInRange(e));
    // Had an infinite coordinate got in, these differences would be infinite or NaN, and isfinite
    // rejects both.
    const kz::Box box = kz::drawingExtents(ed->doc);
    EXPECT_TRUE(std::isfinite(box.xmax - box.xmin) && std::isfinite(box.ymax - box.ymin));
}

TEST_F(Drawing, LineDrawsSegmentsAsItGoesAndTakesBackTheLast) {
    line("l");
    EXPECT_EQ(running(), "LINHA");
    line("0,0");
    click({10, 0});
    line("10;10");
    EXPECT_EQ(prompt(), "Proximo ponto [Fechar/Desfazer]");
    // Relative to the last point (10, 10), so the third segment ends at (0, 10). The first point
    // alone made no entity, hence three lines from four points.
    line("@-10,0");
    ASSERT_EQ(entitiesOfType(kz::EntLine).size(), 3u);
    EXPECT_EQ(ed->undoStack.size(), 3u) << "one undo step per segment";
    EXPECT_TRUE(near(ed->doc.entities[2].vertices[1].xy(), {0, 10}));

    // Removes the segment from (10, 10) to (0, 10) and moves the base back to its start, so the
    // next segment continues from there.
    line("d");
    EXPECT_EQ(entitiesOfType(kz::EntLine).size(), 2u) << "the last line leaves the drawing";
    EXPECT_EQ(lastLine(), "Desfeito.");
    EXPECT_TRUE(near(ed->activeCommand->base, {10, 10}));
    kz::RecPainter rec = preview({20, 20});
    ASSERT_FALSE(rec.ops().empty());
    // The rubber band is the last thing drawn, and its ends are recorded in screen coordinates, so
    // the drawing point goes through screen() before comparing.
    const kz::RecPainter::Op& band = rec.ops().back();
    EXPECT_EQ(band.kind, kz::RecPainter::kLine);
    EXPECT_TRUE(near({band.a, band.b}, screen({10, 10}))) << "the rubber band starts again from there";
    EXPECT_EQ(rec.ops().front().color, 0xFFEBEBEBu);

    line("FECHAR");
    EXPECT_EQ(lastLine(), "Opcao invalida.") << "options are taken by their letter";
    // With the third segment undone, closing draws a new one from (10, 10) to (0, 0), which brings
    // the count back to three.
    line("c");
    EXPECT_FALSE(ed->activeCommand);
    ASSERT_EQ(entitiesOfType(kz::EntLine).size(), 3u);
    EXPECT_TRUE(near(ed->doc.entities.back().vertices[1].xy(), {0, 0})) << "closed back to the first point";
}

// A typed number too large for a double is refused at the prompt with its reason; nothing enters
// the drawing, so the extents stay finite.
TEST_F(Drawing, TypedNumbersThatOverflowAreRefusedAtThePrompt) {
    struct Row {
        const char* command;
        std::vector<std::string> before; // answers that lead to the step
        const char* typed;
        const char* prompt;
    };
    // The largest double is about 1.8e308, so 1e309 and 1e400 cannot be represented. The rows
    // place such a number in a coordinate, a distance, a relative point, a height, an angle and a
    // zoom factor.
    const Row rows[] = {
        {"LINHA", {}, "1e400,0", "Primeiro ponto"},
        {"LINHA", {}, "0;-1e400", "Primeiro ponto"},
        {"LINHA", {"0,0"}, "1e400", "Proximo ponto [Desfazer]"},
        {"LINHA", {"0,0"}, "@1e400<45", "Proximo ponto [Desfazer]"},
        {"LINHA", {"0,0"}, "@1,5e999;2", "Proximo ponto [Desfazer]"},
        {"PONTO", {}, "1e309,1", "Ponto (Enter p/ terminar)"},
        {"TEXTO", {"0,0"}, "1e400", "Altura <2.500>"},
        {"TEXTO", {"0,0", "2,5"}, "1e400", "Rotacao (graus) <0>"},
        {"ZOOM", {}, "1e400", "ZOOM [Extensao/Janela] ou fator"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        // Height and rotation carry over from one TEXTO to the next; resetting them makes the
        // prompts show the starting values 2.500 and 0.
        kz::textCommandValues() = {};
        line(r.command);
        for (const std::string& answer : r.before) line(answer);
        const size_t entities = ed->doc.entities.size();
        line(r.typed);
        EXPECT_EQ(lastLine(), std::string("Numero fora do intervalo: ") + r.typed);
        EXPECT_EQ(prompt(), r.prompt) << "the step keeps waiting";
        EXPECT_EQ(ed->doc.entities.size(), entities);
        key(kz::Key::Esc);
    }
    // Leaves just the line drawn next, so the zoom's centre is known: the refused 1e400 is
    // skipped, the line runs from (0, 0) to (10, 10), and its middle is at 5.
    ed->doc.entities.clear();
    line("LINHA");
    line("0,0");
    line("1e400");
    line("10,10");
    key(kz::Key::Esc);
    line("ZOOM");
    line("E");
    EXPECT_TRUE(std::isfinite(ed->viewCenter.x) && std::isfinite(ed->viewCenter.y));
    EXPECT_TRUE(std::isfinite(ed->viewScale) && ed->viewScale > 0);
    EXPECT_NEAR(ed->viewCenter.x, 5, 1e-9);
}

// The undo option takes back a line and its point together; past the oldest snapshot kept it can
// take back no line, so the point stays too and the chain goes on from the last line's end.
TEST_F(Drawing, LineUndoKeepsPointsAndLinesInStep) {
    line("LINHA");
    line("0,0");
    // Two segments more than the undo list can hold, so the snapshots of the first two are gone by
    // the time they are asked for.
    const size_t segments = kz::kUndoMaxSnapshots + 2;
    for (size_t i = 1; i <= segments; ++i) line(std::to_string(i) + ",0");
    ASSERT_EQ(entitiesOfType(kz::EntLine).size(), segments);
    ASSERT_EQ(ed->undoStack.size(), kz::kUndoMaxSnapshots);
    // Asks for as many undos as there are segments. The last two find no snapshot and must change
    // neither the lines nor the points: a chain has one point more than it has lines throughout.
    for (size_t i = 0; i < segments; ++i) {
        line("d");
        EXPECT_EQ(ed->activeCommand->placed.size(), entitiesOfType(kz::EntLine).size() + 1) << i;
    }
    // Comes to 2, so the chain is left with its end at (2, 0), and "@0,5" below draws from there
    // to (2, 5).
    const size_t kept = segments - kz::kUndoMaxSnapshots;
    ASSERT_EQ(entitiesOfType(kz::EntLine).size(), kept);
    EXPECT_EQ(lastLine(), "Nada para desfazer.");
    EXPECT_TRUE(near(ed->activeCommand->base, {double(kept), 0}));
    line("@0,5");
    const kz::Entity& next = ed->doc.entities.back();
    EXPECT_TRUE(near(next.vertices[0].xy(), {double(kept), 0})) << "drawn on from the last line kept";
    EXPECT_TRUE(near(next.vertices[1].xy(), {double(kept), 5}));
}

TEST_F(Drawing, LineOptionsNeedEnoughPoints) {
    line("LINHA");
    line("0,0");
    EXPECT_EQ(prompt(), "Proximo ponto [Desfazer]");
    // With one point placed, undo is refused although the prompt lists it, and the command goes
    // on.
    line("U");
    EXPECT_EQ(lastLine(), "Opcao invalida.") << "nothing to take back from a single point";
    line("5,0");
    line("F");
    EXPECT_EQ(lastLine(), "Opcao invalida.") << "closing needs three points";
    EXPECT_EQ(running(), "LINHA");
    key(kz::Key::Esc);
    EXPECT_EQ(entitiesOfType(kz::EntLine).size(), 1u) << "Esc keeps the lines drawn";
}

TEST_F(Drawing, PolylineIsMadeOnEnterCloseOrEsc) {
    line("PL");
    line("0,0");
    // Enter ends the command, but a polyline needs two points, so neither an entity nor an undo
    // step may appear.
    key(kz::Key::Enter);
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_TRUE(ed->doc.entities.empty()) << "one point makes nothing";
    EXPECT_TRUE(ed->undoStack.empty());

    line("PLINE");
    line("0,0");
    line("10,0");
    // Two points cannot be closed. The refusal keeps both, and the third point below makes closing
    // possible.
    line("F");
    EXPECT_EQ(lastLine(), "Opcao invalida.");
    EXPECT_TRUE(ed->doc.entities.empty()) << "nothing exists before the end";
    kz::RecPainter rec = preview({10, 10});
    EXPECT_EQ(rec.ops().size(), 3u) << "pen, the placed segment and the rubber band";
    line("10,10");
    line("c");
    ASSERT_EQ(entitiesOfType(kz::EntPolyline).size(), 1u);
    // Closing sets the flag and does not repeat the first point, hence three vertices. The undo
    // list has one step for the whole polyline.
    const kz::Entity& closed = ed->doc.entities.back();
    EXPECT_TRUE(closed.closed);
    EXPECT_EQ(closed.vertices.size(), 3u);
    EXPECT_EQ(ed->undoStack.size(), 1u);

    line("PLINE");
    line("0,0");
    line("0,5");
    // Esc ends the command but keeps the work: the two placed points become an open polyline.
    key(kz::Key::Esc);
    EXPECT_EQ(lastLine(), "*Terminado (Esc)*");
    ASSERT_EQ(entitiesOfType(kz::EntPolyline).size(), 2u);
    EXPECT_FALSE(ed->doc.entities.back().closed);
}

TEST_F(Drawing, ArcPassesThroughTheSecondPoint) {
    struct Row {
        const char* what;
        Vec2 p1, p2, p3;
        double start, end; // degrees
    };
    // (10, 0) and (-10, 0) on the unit circle of radius 10: through (0, 10) the arc runs
    // counter-clockwise from 0 to 180 degrees, through (0, -10) the other way, so its ends swap.
    const Row rows[] = {
        {"upper half", {10, 0}, {0, 10}, {-10, 0}, 0, 180},
        {"second point on the far side", {10, 0}, {0, -10}, {-10, 0}, 180, 0},
        {"clockwise pick order", {-10, 0}, {0, 10}, {10, 0}, 0, 180},
        {"three quarters", {10, 0}, {-10, 0}, {0, -10}, 0, 270},
    };
    // Angles come back in radians and run counter-clockwise from a1 to a2, whatever the order of
    // picking; "clockwise pick order" gives the same 0 to 180 as "upper half".
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Vec2 c;
        double radius = 0, a1 = 0, a2 = 0;
        ASSERT_TRUE(kz::arcThroughPoints(r.p1, r.p2, r.p3, c, radius, a1, a2));
        EXPECT_TRUE(near(c, {0, 0}));
        EXPECT_NEAR(radius, 10, 1e-12);
        EXPECT_NEAR(a1 * 180 / kPi, r.start, 1e-9);
        EXPECT_NEAR(a2 * 180 / kPi, r.end, 1e-9);
        // Measures the second point from the start of the arc and compares it with the sweep. In
        // the second row the start is 180 and the point lies at 270, so rel is 90 degrees, within
        // the sweep of 180.
        double rel = kz::normAngle(std::atan2(r.p2.y, r.p2.x) - a1);
        EXPECT_LE(rel, kz::normAngle(a2 - a1) + 1e-9) << "the second point lies on the arc";
    }
    Vec2 c;
    double radius = 0, a1 = 0, a2 = 0;
    // Three points on the line y = x have no circle through them, so the function reports failure.
    EXPECT_FALSE(kz::arcThroughPoints({0, 0}, {1, 1}, {2, 2}, c, radius, a1, a2));
}

TEST_F(Drawing, ArcCommandRefusesCollinearPointsAndKeepsTheFirstTwo) {
    line("a");
    EXPECT_EQ(prompt(), "Ponto inicial do arco");
    line("10,0");
    kz::RecPainter band = preview({0, 10});
    ASSERT_EQ(band.ops().size(), 2u);
    EXPECT_TRUE(band.ops()[0].flag) << "a dashed rubber band";
    EXPECT_EQ(band.ops()[0].color, 0xFFC8C8C8u);
    // The points (10, 0) and (0, -10) lie on a line that also passes through (-10, -20), the point
    // used below for the refusal.
    line("0,-10");
    EXPECT_EQ(prompt(), "Ponto final");
    EXPECT_FALSE(preview({-10, 0}).ops().empty()) << "the arc through the cursor";
    EXPECT_TRUE(preview({-10, -20}).ops().empty()) << "no arc through three points on a line";
    line("-10,-20");
    EXPECT_EQ(lastLine(), "Pontos colineares.");
    EXPECT_EQ(prompt(), "Ponto final");
    // The first two points were kept, so this completes the arc through (0, -10). It runs
    // counter-clockwise from 180 to 0 degrees, so the end picked last becomes its start.
    line("-10,0");
    EXPECT_FALSE(ed->activeCommand);
    ASSERT_EQ(entitiesOfType(kz::EntArc).size(), 1u);
    const kz::Entity& arc = ed->doc.entities.back();
    EXPECT_NEAR(arc.angle1 * 180 / kPi, 180, 1e-9);
    EXPECT_NEAR(arc.angle2, 0, 1e-9);
    // The refused third point added no undo step.
    EXPECT_EQ(ed->undoStack.size(), 1u);
}

TEST_F(Drawing, TextLinesGoBelowEachOtherAndTheValuesCarryOver) {
    line("TEXTO");
    EXPECT_TRUE(ed->activeCommand->showCoords);
    line("0,0");
    EXPECT_EQ(prompt(), "Altura <2.500>");
    line("abc");
    EXPECT_EQ(lastLine(), "Valor invalido.");
    line("2");
    EXPECT_EQ(prompt(), "Rotacao (graus) <0>");
    line("xyz");
    EXPECT_EQ(lastLine(), "Angulo invalido.");
    // Enter accepts the value in the angle brackets, here a rotation of 0.
    key(kz::Key::Enter);
    EXPECT_EQ(prompt(), "Texto");
    line("Primeira linha");
    line("Segunda");
    // An empty line at the text step ends the command; the two texts already made stay, with an
    // undo step each.
    key(kz::Key::Enter);
    EXPECT_FALSE(ed->activeCommand);
    auto made = entitiesOfType(kz::EntText);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->text, "Primeira linha");
    EXPECT_DOUBLE_EQ(made[0]->height, 2);
    EXPECT_TRUE(near(made[1]->vertices[0].xy(), {0, -3.2})) << "1.6 heights below";
    EXPECT_EQ(ed->undoStack.size(), 2u);

    // The next TEXTO offers the same height; a rotation of 90 degrees puts the next line to the right.
    line("T");
    line("100,100");
    EXPECT_EQ(prompt(), "Altura <2>");
    key(kz::Key::Enter);
    line("90");
    line("um");
    line("dois");
    // Fetched again, because the list now has the two texts of the second run at 2 and 3.
    made = entitiesOfType(kz::EntText);
    EXPECT_NEAR(made[2]->rotation, kPi / 2, 1e-12);
    EXPECT_TRUE(near(made[3]->vertices[0].xy(), {103.2, 100}, 1e-9));
}

TEST_F(Drawing, TextHeightReadsTypedNumbersWithADecimalComma) {
    struct Row {
        const char* typed;
        double height;
    };
    const Row rows[] = {
        {"1,5", 1.5}, // a number, not the point (1, 5)
        {"0,25", 0.25},
        {"3;4", 5}, // coordinates give their distance from the insertion point
        {"@6,8", 10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        line("TEXTO");
        line("0;0");
        line(r.typed);
        // The prompt moving on shows that the answer was taken; the height is stored at this step
        // already, before any text is typed.
        EXPECT_EQ(prompt(), "Rotacao (graus) <0>");
        EXPECT_DOUBLE_EQ(kz::textCommandValues().height, r.height);
        key(kz::Key::Esc);
    }
    // A click gives its distance; a height of nothing is refused.
    line("TEXTO");
    line("0;0");
    // The click lies on the insertion point, so its distance is 0 and it is refused like a
    // negative height. The later click at (0, 7) gives 7.
    click({0, 0});
    EXPECT_EQ(lastLine(), "Valor invalido.");
    line("-2");
    EXPECT_EQ(lastLine(), "Valor invalido.");
    click({0, 7});
    EXPECT_DOUBLE_EQ(kz::textCommandValues().height, 7);
}

TEST_F(Drawing, PointsAreAddedUntilEnter) {
    line("PO");
    EXPECT_EQ(prompt(), "Ponto (Enter p/ terminar)");
    click({5, 5});
    // A second point in the same place is kept, not merged with the first.
    click({5, 5});
    line("1,5");
    EXPECT_EQ(running(), "PONTO");
    key(kz::Key::Enter);
    EXPECT_FALSE(ed->activeCommand);
    auto made = entitiesOfType(kz::EntPoint);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_TRUE(near(made[0]->vertices[0].xy(), made[1]->vertices[0].xy()));
    EXPECT_TRUE(near(made[2]->vertices[0].xy(), {1, 5})) << "at a point step \"1,5\" is a point";
    EXPECT_EQ(ed->undoStack.size(), 3u);
}

TEST_F(Drawing, ClicksTakeTheSnappedPoint) {
    ed->osnap = true;
    addSegment({0, 0}, {20, 0});
    line("LINHA");
    // The click is off by one unit in x and y, and the command receives the segment's end (20, 0)
    // instead; the line's first vertex below confirms it.
    click({19, 1});
    EXPECT_TRUE(near(ed->activeCommand->base, {20, 0}));
    click({40, 30});
    EXPECT_TRUE(near(ed->doc.entities.back().vertices[0].xy(), {20, 0}));
}

} // namespace
} // namespace kztest
