// The dimension commands run through the Editor as a user runs them: typed points and options,
// clicks on objects, a selection made first.
#include <cmath>
#include <string>
#include <vector>

#include "core/commands/dims/dim_commands.h"
#include "core/document/editor/doc_tab.h"
#include "core/document/model/dim_style.h"
#include "core/geometry/base/geom2d.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

using kz::Entity;
using kz::Vec2;

// Tolerance for coordinates in drawing units and for most rotations in radians.
constexpr double kEps = 1e-9;

class DimCommands : public CommandSession {
protected:
    void SetUp() override {
        CommandSession::SetUp();
        // These values are kept outside the session, so without the reset a dimension remembered
        // by one test could start a chain in the next.
        kz::dimensionCommandValues() = {};
    }

    std::vector<const Entity*> dims() const { return entitiesOfType(kz::EntDimension); }
    // Takes the newest dimension in document order, or null when there is none, which is why
    // several tests assert on it before reading.
    const Entity* lastDim() const {
        const auto all = dims();
        return all.empty() ? nullptr : all.back();
    }
    static Vec2 at(const Entity* e, size_t i) { return e->vertices[i].xy(); }
    // The optional text names the table row in a failure message.
    static void expectPoint(Vec2 got, Vec2 want, const std::string& what = {}) {
        EXPECT_NEAR(got.x, want.x, kEps) << what;
        EXPECT_NEAR(got.y, want.y, kEps) << what;
    }
    // A linear dimension from (0,0) to (10,0) through (5,3), made by COTALINEAR.
    int32_t linearDimension() {
        answer({"COTALINEAR", "0,0", "10,0", "5,3"});
        // Zero stands for a dimension that was not made, so a caller can assert on the id.
        return lastDim() ? lastDim()->id : 0;
    }
    // The preview the running command draws for a cursor point.
    kz::RecPainter preview(Vec2 cursor) {
        // Records the drawing operations instead of painting them, so a test can look at pens and
        // counts. A command must be running, since activeCommand is used directly.
        kz::RecPainter rec(measure);
        ed->activeCommand->preview(*ed, rec, cursor);
        return rec;
    }
    int32_t addText() {
        kz::Entity e = kz::makeEntity(kz::EntText, "0");
        // Tests click at (40, 40) to hit an object that cannot be dimensioned, as opposed to
        // clicking on empty space.
        e.vertices = {{40, 40, 0}};
        e.text.assign("TEXTO");
        return addEntity(std::move(e));
    }
};

TEST_F(DimCommands, LinearDimensionIsOneUndoStepWithItsReportLine) {
    const size_t undo = ed->undoStack.size();
    const int32_t id = linearDimension();
    ASSERT_NE(id, 0);
    const Entity* d = lastDim();
    EXPECT_EQ(d->style, 0);
    EXPECT_EQ(d->rotation, 0); // above the box: horizontal
    expectPoint(at(d, 0), {0, 0});
    expectPoint(at(d, 1), {10, 0});
    expectPoint(at(d, 2), {5, 3});
    EXPECT_EQ(d->dimStyle, "Padrao");
    EXPECT_EQ(d->layer, "COTAS");
    ASSERT_NE(ed->doc.findLayer("COTAS"), nullptr);
    EXPECT_EQ(ed->doc.findLayer("COTAS")->color, 3);
    EXPECT_EQ(lastLine(), "Cota linear: 10.00");
    // The dimension and the layer it brought in share a single step, so the one undo below has to
    // remove both.
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    // The id remembered here is what COTACONTINUA and COTABASE start from.
    EXPECT_EQ(kz::lastDimensionId(*ed), id);
    EXPECT_EQ(running(), "");
    ed->undo();
    EXPECT_TRUE(dims().empty());
    EXPECT_EQ(ed->doc.findLayer("COTAS"), nullptr); // the style's layer came with the dimension
}

// Beside the box within its height gives a vertical dimension, and above or below it within its
// width a horizontal one. Elsewhere the offsets from the centre decide: for the box from (0,0) to
// (10,4) the centre is (5,2), so (12,9) is 7 away both ways, a tie, while (13,6) is 8 by 4 and
// turns vertical.
TEST_F(DimCommands, BoxRuleByTable) {
    constexpr double kV = kz::kPi / 2;
    struct Case {
        Vec2 a, b, cursor;
        double rotation;
    } cases[] = {
        {{0, 0}, {10, 4}, {15, 2}, kV},  // right of the box at its height
        {{0, 0}, {10, 4}, {-3, 4}, kV},  // left, on the bound
        {{0, 0}, {10, 4}, {5, 9}, 0},    // above
        {{0, 0}, {10, 4}, {0, -1}, 0},   // below, on the bound
        {{0, 0}, {10, 4}, {5, 2}, 0},    // inside, nearer the sides: horizontal
        {{0, 0}, {10, 4}, {9, 2.5}, kV}, // inside, farther along x
        {{0, 0}, {10, 4}, {12, 9}, 0},   // corner, a tie: horizontal
        {{0, 0}, {10, 4}, {13, 6}, kV},  // corner, farther along x
        {{0, 2}, {10, 2}, {12, 2}, kV},  // a box of no height: beside it at that y is within
        {{0, 2}, {10, 2}, {5, 2}, 0},
    };
    // Exact comparison works because the expected results are just the two constants, 0 and a
    // quarter turn.
    for (const Case& c : cases)
        EXPECT_EQ(kz::boxRuleRotation(c.a, c.b, c.cursor), c.rotation) << c.cursor.x << "," << c.cursor.y;
}

TEST_F(DimCommands, CotaChoosesAlignedOrLinearFromTheSegmentAndTheCursor) {
    // Gives the end of a segment 10 long at this angle from the origin, so rows can sit just
    // either side of the one degree limit around the axes.
    const auto off = [](double degrees) {
        const double a = degrees * kz::kPi / 180;
        return Vec2{10 * std::cos(a), 10 * std::sin(a)};
    };
    using O = kz::DimOrientation;
    // In the automatic mode a segment within a degree of an axis becomes linear. A steeper one is
    // aligned while the cursor projects between its ends and linear beyond them, with the box rule
    // choosing the direction. A forced orientation skips both tests.
    struct Case {
        const char* what;
        Vec2 second, cursor;
        O orientation;
        int32_t kind;
        double rotation;
    } cases[] = {
        {"0.9 degrees: linear inside the band", off(0.9), {5, 4}, O::Auto, 0, 0},
        {"1.1 degrees: aligned inside the band", off(1.1), {5, 4}, O::Auto, 1, 0},
        {"1.1 degrees: linear outside", off(1.1), {30, 4}, O::Auto, 0, kz::kPi / 2},
        {"89.1 degrees: linear", off(89.1), {3, 5}, O::Auto, 0, kz::kPi / 2},
        {"forced aligned", {10, 0}, {5, 4}, O::Aligned, 1, 0},
        {"forced vertical", off(30), {5, 4}, O::Vertical, 0, kz::kPi / 2},
        {"forced horizontal", off(30), {30, 4}, O::Horizontal, 0, 0},
        {"rotated", off(30), {30, 4}, O::Rotated, 0, 0.25},
    };
    for (const Case& c : cases) {
        kz::LinearDimState s;
        s.firstPoint = {0, 0};
        s.secondPoint = c.second;
        s.orientation = c.orientation;
        // Set for the whole table, yet just the rotated row ends up with it, so the angle must not
        // leak into the other orientations.
        s.angle = 0.25;
        s.textOverride = "<> m";
        const Entity e = kz::cotaDimAt(*ed, s, c.cursor);
        EXPECT_EQ(e.style, c.kind) << c.what;
        EXPECT_NEAR(e.rotation, c.rotation, kEps) << c.what;
        // The override is stored as typed; the <> mark is replaced by the measurement when the
        // text is shown.
        EXPECT_EQ(e.text, "<> m");
        ASSERT_EQ(e.vertices.size(), 3u);
    }
    // The projection exactly at the end of the segment: still aligned.
    kz::LinearDimState s;
    s.secondPoint = {6, 8}; // length 10, direction (0.6, 0.8)
    // Moving 3 along the normal leaves the projection alone: (3.6, 9.8) times (0.6, 0.8) is 2.16 +
    // 7.84 = 10, the full length.
    const Vec2 end = Vec2{6, 8} + Vec2{-0.8, 0.6} * 3;
    EXPECT_EQ(kz::cotaDimAt(*ed, s, end).style, 1);
    // One millionth of a unit past the end is already outside, so any slack for rounding has to be
    // smaller than that.
    EXPECT_EQ(kz::cotaDimAt(*ed, s, end + Vec2{0.6, 0.8} * 1e-6).style, 0);
}

TEST_F(DimCommands, CotaOptionsAtThePositionStep) {
    answer({"COTA", "0,0", "10,0"});
    EXPECT_EQ(prompt(),
              "Posicao da cota (na faixa da linha = alinhada; fora = horizontal/vertical) "
              "[Alinhada/Horizontal/Vertical/Girada/Texto]");
    // The option list follows the state: the orientation now in force is left out and Automatica
    // is offered to get back to the cursor's choice.
    line("a");
    EXPECT_EQ(prompt(), "Posicao da cota alinhada [Horizontal/Vertical/Girada/Automatica/Texto]");
    line("v");
    EXPECT_EQ(prompt(), "Posicao da cota [Alinhada/Automatica/Texto]");
    // A wrong word changes nothing; the vertical orientation and the step both stay.
    line("xyz");
    EXPECT_EQ(lastLine(), "Opcao invalida.");
    // Girada is accepted here although the prompt of a vertical dimension does not list it.
    line("Girada");
    EXPECT_EQ(prompt(), "Angulo da linha de cota (graus)");
    line("abc");
    EXPECT_EQ(lastLine(), "Angulo invalido.");
    // There is no default angle, so Enter is refused like a bad number and the question stays
    // open.
    line("");
    EXPECT_EQ(lastLine(), "Angulo invalido.");
    line("30,5"); // a decimal comma, read without the locale
    // Asking for the text after the angle must keep the rotation, which is checked once the
    // dimension is stored.
    line("texto");
    EXPECT_EQ(prompt(), "Texto da cota (<> = medida; vazio = medida)");
    line("L = <>");
    line("5,3");
    const Entity* d = lastDim();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->style, 0);
    EXPECT_NEAR(d->rotation, 30.5 * kz::kPi / 180, 1e-12);
    EXPECT_EQ(d->text, "L = <>");
    // The horizontal distance of 10 measured along a line at 30.5 degrees is 10 * cos(30.5) =
    // 8.62, and it takes the place of the <> mark.
    EXPECT_EQ(lastLine(), "Cota linear: L = 8.62");

    // Enter at the text step clears an earlier text; Enter at the position stores nothing.
    answer({"COTA", "0,0", "10,0", "t", "abc", "t", ""});
    EXPECT_EQ(prompt(),
              "Posicao da cota (na faixa da linha = alinhada; fora = horizontal/vertical) "
              "[Alinhada/Horizontal/Vertical/Girada/Texto]");
    line("5,3");
    EXPECT_EQ(lastDim()->text, "");
    const size_t count = dims().size();
    // The step is left without a position, so the count of dimensions must not move.
    answer({"COTA", "0,0", "10,0", ""});
    EXPECT_EQ(dims().size(), count);
    EXPECT_EQ(running(), "");
    // With no length there is no direction to dimension, so the second point is asked for again
    // and the first is kept.
    answer({"COTA", "1,1", "1,1"});
    EXPECT_EQ(lastLine(), "Pontos coincidentes.");
    EXPECT_EQ(prompt(), "Segundo ponto da cota");
}

TEST_F(DimCommands, CotaFirstStepOptionsStartTheirCommands) {
    // Short forms that would clash are told apart here: a is aligned while an is angular, and r is
    // the quick command, so radius takes i.
    struct Case {
        const char* typed;
        const char* command;
    } cases[] = {
        {"r", "COTARAPIDA"},         {"RAPIDA", "COTARAPIDA"},   {"A", "COTAALINHADA"}, {"alinhada", "COTAALINHADA"},
        {"an", "COTAANGULAR"},       {"ANGULAR", "COTAANGULAR"}, {"i", "COTARAIO"},     {"raio", "COTARAIO"},
        {"d", "COTADIAMETRO"},       {"c", "COTACONTINUA"},      {"b", "COTABASE"},     {"o", "COTAORDENADA"},
        {"ORDENADA", "COTAORDENADA"}};
    for (const Case& c : cases) {
        answer({"COTA", c.typed});
        EXPECT_EQ(running(), c.command) << c.typed;
        // Ends the started command, so the next COTA is typed at an idle prompt and not as an
        // answer to it.
        key(kz::Key::Esc);
    }
    answer({"COTA", "zz"});
    EXPECT_EQ(lastLine(), "Opcao invalida.");
    EXPECT_EQ(running(), "COTA");
}

TEST_F(DimCommands, CotaClickOnALineTakesItsSegment) {
    addPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
    line("COTA");
    // Picking objects under the cursor is on for the first step and must go off once a segment is
    // known, or a position click could grab another object.
    EXPECT_TRUE(ed->activeCommand->hoverPick);
    // Half a unit from the vertical side and 5 above the horizontal one.
    click({10.5, 5}); // the second segment is the nearer
    EXPECT_FALSE(ed->activeCommand->hoverPick);
    // rfind with position 0 tests for a prefix, since the option list after it is not of interest
    // here.
    EXPECT_EQ(prompt().rfind("Posicao da cota", 0), 0u);
    // The cursor projects inside the segment, but an upright segment counts as lying on an axis,
    // so the result is linear and not aligned.
    line("14,5");
    const Entity* d = lastDim();
    ASSERT_NE(d, nullptr);
    expectPoint(at(d, 0), {10, 0});
    expectPoint(at(d, 1), {10, 10});
    EXPECT_EQ(d->style, 0); // vertical segment: linear, by the box rule vertical
    EXPECT_NEAR(d->rotation, kz::kPi / 2, kEps);
}

TEST_F(DimCommands, CotaClickOnACircleHandsItToTheRadius) {
    addCircle({0, 0}, 5);
    line("COTA");
    click({5, 0.5});
    // The circle goes along with the switch, so the radius command skips its own pick and asks for
    // the position at once.
    EXPECT_EQ(running(), "COTARAIO");
    EXPECT_EQ(prompt(), "Posicao da cota [Texto]");
    line("8,0");
    const Entity* d = lastDim();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->style, 3);
    // The radius is copied from the circle and not measured from the click, which was slightly off
    // it.
    EXPECT_EQ(d->radius, 5);
    EXPECT_EQ(lastLine(), "Cota de raio: R5.00");

    // With an object snap holding the cursor the click is a point, even on the circle.
    line("COTA");
    // Set by hand to stand for an active snap, and the point is then delivered straight to the
    // editor.
    ed->snapEngine.kind = 4;
    ed->deliverInput(kz::Input{kz::kInputPoint, {5, 0}, {}, 0, false});
    EXPECT_EQ(running(), "COTA");
    EXPECT_EQ(prompt(), "Segundo ponto da cota");
    // The point became the first one of the dimension and the base for the second.
    EXPECT_TRUE(ed->activeCommand->hasBase);
}

TEST_F(DimCommands, CotaWithASelectionPicksTheCommand) {
    // One line: the aligned command with both of its points, even far from the origin.
    const int32_t far = addSegment({7345678.1234567, 123456.987654321}, {7345690.5, 123460.25});
    ed->selection = {far};
    line("COTA");
    EXPECT_EQ(running(), "COTAALINHADA");
    EXPECT_EQ(prompt(), "Posicao da linha de cota [Texto]");
    // The command uses up the selection, so the same objects are not taken again by the next one.
    EXPECT_TRUE(ed->selection.empty());
    line("7345680,123470");
    const Entity* d = lastDim();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->style, 1);
    EXPECT_EQ(at(d, 0).x, 7345678.1234567); // the very points of the line
    EXPECT_EQ(at(d, 0).y, 123456.987654321);

    // An empty command means that COTA ended with a message instead of handing over to another.
    struct Case {
        const char* what;
        std::vector<int32_t> selected;
        const char* command;
        const char* prompt;
    };
    const int32_t poly = addPolyline({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, false);
    const int32_t circle = addCircle({20, 20}, 2);
    const int32_t text = addText();
    const Case cases[] = {
        {"a polyline",
         {poly},
         "COTARAPIDA",
         "Clique o lado e a distancia das cotas (em relacao ao trecho mais proximo)"},
        {"a line and a circle",
         {far, circle},
         "COTARAPIDA",
         "Clique o lado e a distancia das cotas (em relacao ao trecho mais proximo)"},
        {"a circle", {circle}, "COTARAIO", "Posicao da cota [Texto]"},
        {"a text", {text}, "", "<none>"},
        {"an id of nothing", {9999}, "", "<none>"},
    };
    for (const Case& c : cases) {
        ed->selection = std::set<int32_t>(c.selected.begin(), c.selected.end());
        line("COTA");
        EXPECT_EQ(running(), c.command) << c.what;
        EXPECT_EQ(prompt(), c.prompt) << c.what;
        key(kz::Key::Esc);
        ed->selection.clear();
    }
    // The text and the unknown id are refused for different reasons, so both messages must have
    // appeared by now.
    EXPECT_TRUE(printed("Selecione linhas ou polilinhas."));
    EXPECT_TRUE(printed("Nada selecionado."));

    // Enter at the first step asks for the selection; Enter with none is said so.
    answer({"COTA", "", ""});
    EXPECT_EQ(lastLine(), "Nada selecionado.");
    EXPECT_EQ(running(), "");
}

TEST_F(DimCommands, LinearAndAlignedPickAnObject) {
    const int32_t arc = addArc({0, 0}, 5, 0, kz::kPi / 2);
    addCircle({30, 0}, 2);
    addText();
    // An arc gives its two ends, (5,0) and (0,5). A circle gives the diameter through the click:
    // (32,0) on radius 2 round (30,0) leads to (28,0) and (32,0).
    struct Case {
        Vec2 click;
        Vec2 a, b;
    } cases[] = {{{5 * std::cos(0.7), 5 * std::sin(0.7)}, {5, 0}, {0, 5}}, {{32, 0}, {28, 0}, {32, 0}}};
    for (const Case& c : cases) {
        // Enter instead of a first point switches to picking an object.
        answer({"COTAALINHADA", ""});
        EXPECT_EQ(prompt(), "Selecione a linha, arco ou circulo a cotar");
        click(c.click);
        EXPECT_EQ(prompt(), "Posicao da linha de cota [Texto]");
        line("20,20");
        expectPoint(at(lastDim(), 0), c.a);
        expectPoint(at(lastDim(), 1), c.b);
    }
    (void)arc;
    answer({"COTALINEAR", ""});
    // An unsuitable object and an empty place get different messages, and neither leaves the
    // picking step.
    click({40, 40});
    EXPECT_EQ(lastLine(), "Selecione linha, polilinha, arco ou circulo.");
    click({-60, -60});
    EXPECT_EQ(lastLine(), "Nada encontrado.");
    EXPECT_EQ(prompt(), "Selecione a linha, arco ou circulo a cotar");
    // The aligned kind has no direction options.
    key(kz::Key::Esc);
    answer({"COTAALINHADA", "0,0", "4,3", "h"});
    EXPECT_EQ(lastLine(), "Opcao invalida.");
    // The refused option kept the position step open, so this point finishes the dimension; 4 by 3
    // gives a length of 5.
    answer({"9,9"});
    EXPECT_EQ(lastLine(), "Cota alinhada: 5.00");
}

TEST_F(DimCommands, PreviewInGreyAtThePositionStepOnly) {
    answer({"COTALINEAR", "0,0"});
    // With one point there is nothing to measure yet, so nothing is drawn.
    EXPECT_TRUE(preview({5, 5}).ops().empty());
    line("10,0");
    const kz::RecPainter rec = preview({5, 5});
    EXPECT_TRUE(hasPen(rec, 0xFFEBEBEBu));
    EXPECT_FALSE(rec.ops().empty());
    EXPECT_TRUE(dims().empty()); // a preview stores nothing
    // The style's layer comes with a stored dimension, so merely previewing must not create it.
    EXPECT_EQ(ed->doc.findLayer("COTAS"), nullptr);
}

TEST_F(DimCommands, AngularBetweenTwoLines) {
    // The picks choose which of the angles at the crossing is meant. When the far end of a line
    // lies on the clicked side, it becomes the side point. In the second row the crossing cuts the
    // lines and the clicks are on the short parts, so the feet at distance 1 are used.
    struct Case {
        const char* what;
        Vec2 a1, a2, b1, b2, pick1, pick2;
        Vec2 side1, side2;
    } cases[] = {
        {"clicks on the segments' own sides take the whole segments",
         {0, 0},
         {10, 0},
         {0, 0},
         {0, 10},
         {5, 0},
         {0, 5},
         {10, 0},
         {0, 10}},
        {"clicks beyond the crossing take their feet",
         {-10, 0},
         {2, 0},
         {0, -10},
         {0, 2},
         {1, 0},
         {0, 1},
         {1, 0},
         {0, 1}},
    };
    // Lines and dimensions of the previous row stay in the drawing; moving 100 along keeps them
    // away from the clicks.
    Vec2 o{0, 0}; // each case at its own place
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addSegment(o + c.a1, o + c.a2);
        addSegment(o + c.b1, o + c.b2);
        line("COTAANGULAR");
        click(o + c.pick1);
        EXPECT_EQ(prompt(), "Selecione a segunda linha");
        click(o + c.pick2);
        EXPECT_EQ(prompt(), "Posicao do arco de cota [Texto]");
        ed->deliverInput(kz::Input{kz::kInputPoint, o, {}, 0, false}); // on the vertex: ignored without a word
        EXPECT_EQ(prompt(), "Posicao do arco de cota [Texto]");
        ed->deliverInput(kz::Input{kz::kInputPoint, o + Vec2{3, 3}, {}, 0, false});
        const Entity* d = lastDim();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->style, 2);
        expectPoint(at(d, 0), o);
        expectPoint(at(d, 1), o + c.side1);
        expectPoint(at(d, 2), o + c.side2);
        // The two escaped bytes are the degree sign in UTF-8.
        EXPECT_EQ(lastLine(), "Cota angular: 90\xC2\xB0");
        // Advanced after the checks, because the expected points above are relative to the current
        // place.
        o = o + Vec2{100, 0};
    }
}

TEST_F(DimCommands, AngularRefusalsAndOtherWays) {
    addSegment({0, 0}, {10, 0});
    addSegment({0, 5}, {10, 5});
    const int32_t across = addSegment({20, -10}, {20, 10}); // through the first line's extension at (20, 0)
    const int32_t arc = addArc({50, 0}, 5, 0, kz::kPi / 3);
    addCircle({80, 0}, 5);
    addText();
    line("COTAANGULAR");
    click({-60, -60});
    EXPECT_EQ(lastLine(), "Nada encontrado.");
    click({40, 40});
    EXPECT_EQ(lastLine(), "Selecione linha, arco ou circulo.");
    click({5, 0});
    // The first line is kept through this refusal, so just the second has to be picked again.
    click({5, 5});
    EXPECT_EQ(lastLine(), "Linhas paralelas.");
    EXPECT_EQ(prompt(), "Selecione a segunda linha");
    click({40, 40});
    EXPECT_EQ(lastLine(), "Selecione uma linha.");
    // The foot on the second line is the crossing itself.
    ed->deliverInput(kz::Input{kz::kInputPicked, {20, 0}, {}, across, false});
    EXPECT_EQ(lastLine(), "Clique longe da intersecao.");
    EXPECT_EQ(prompt(), "Selecione a segunda linha");
    key(kz::Key::Esc);

    line("COTAANGULAR");
    // A spot at 0.5 radians, inside the arc's sweep of 60 degrees.
    click({50 + 5 * std::cos(0.5), 5 * std::sin(0.5)});
    EXPECT_EQ(prompt(), "Posicao do arco de cota [Texto]"); // an arc measures its own angle
    answer({"t", "<> ok", "58,3"});
    EXPECT_EQ(lastDim()->text, "<> ok");
    EXPECT_EQ(lastLine(), "Cota angular: 60\xC2\xB0 ok");
    (void)arc;

    line("COTAANGULAR");
    click({85, 0});
    EXPECT_EQ(prompt(), "Segundo ponto do angulo");
    EXPECT_TRUE(ed->activeCommand->hasBase);
    // The circle's centre is the vertex and the click at (85,0) the first side, so a point
    // straight above the centre makes 90 degrees.
    answer({"80,5", "90,9"});
    expectPoint(at(lastDim(), 1), {85, 0});
    EXPECT_EQ(lastLine(), "Cota angular: 90\xC2\xB0");

    // Enter at the first step asks for points instead: the vertex, one on either side, then the
    // position. (1,0) and (1,1) seen from the origin are 45 degrees apart.
    answer({"COTAANGULAR", "", "0,0", "1,0", "1,1", "2,0.5"});
    EXPECT_EQ(lastLine(), "Cota angular: 45\xC2\xB0");
    answer({"COTAANGULAR", "", "0,0", "1,0", "1,1", "zz"});
    EXPECT_EQ(lastLine(), "Opcao invalida.");
}

TEST_F(DimCommands, RadiusDiameterAndArcPicks) {
    addCircle({0, 0}, 2);
    addArc({20, 0}, 3, 0, kz::kPi / 2);
    struct Case {
        const char* command;
        Vec2 click;
        const char* message; // "" when the pick is taken
        // The diameter strings in the table are split after the sign's last byte, because a hex
        // escape would otherwise swallow the digit that follows.
        const char* report;
    } cases[] = {
        {"COTARAIO", {2, 0}, "", "Cota de raio: R2.00"},
        {"COTADIAMETRO",
         {2, 0},
         "",
         "Cota de diametro: \xC3\x98"
         "4.00"},
        {"COTAARCO", {2, 0}, "Selecione um arco.", ""},
        {"COTAARCO", {20 + 3 * std::cos(0.5), 3 * std::sin(0.5)}, "", "Cota de arco: L=4.71"},
        {"COTARAIO", {-60, -60}, "Selecione arco ou circulo.", ""},
        {"COTADIAMETRO",
         {20, 3},
         "",
         "Cota de diametro: \xC3\x98"
         "6.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        line(c.command);
        EXPECT_EQ(prompt(), std::string(c.command) == "COTAARCO" ? "Selecione o arco" : "Selecione o arco ou circulo");
        click(c.click);
        // A refused pick leaves the command waiting for another, so it has to be cancelled before
        // the next row types its own.
        if (*c.message) {
            EXPECT_EQ(lastLine(), c.message);
            key(kz::Key::Esc);
            continue;
        }
        EXPECT_EQ(prompt(), "Posicao da cota [Texto]");
        line("9,9");
        // The reports give the size of the object whatever the position: the arc of radius 3 over
        // a quarter turn is 3 * pi / 2 = 4.71 long.
        EXPECT_EQ(lastLine(), c.report);
    }
    answer({"COTARAIO"});
    click({2, 0});
    answer({"x"});
    EXPECT_EQ(lastLine(), "Opcao invalida.");
    // The R is part of the measurement that replaces <>, so it appears after the typed prefix.
    answer({"t", "r = <>", "5,5"});
    EXPECT_EQ(lastLine(), "Cota de raio: r = R2.00");
}

TEST_F(DimCommands, OrdinatesUntilEnter) {
    // The leader's main direction picks the coordinate. 10 across and 4 up gives the northing,
    // 8000; the second leader below goes 1 across and 10 up and gives the easting, 500.
    answer({"COTAORDENADA", "500,8000", "510,8004"});
    EXPECT_EQ(prompt(), "Ponto a cotar (Enter p/ terminar)");
    EXPECT_TRUE(ed->activeCommand->hasBase); // still at the last feature point
    expectPoint(ed->activeCommand->base, {500, 8000});
    answer({"500,8000", "501,8010", ""});
    EXPECT_EQ(running(), "");
    const auto all = dims();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(printed("Cota ordenada: N=8000.00"));
    EXPECT_TRUE(printed("Cota ordenada: E=500.00"));
    for (const Entity* d : all) {
        EXPECT_EQ(d->style, 6);
        // No text is stored, so the value shown comes from the points and not from a copy made
        // when the command ran.
        EXPECT_EQ(d->text, "");
    }
}

TEST_F(DimCommands, ContinuedAndBaselineChains) {
    const int32_t base = linearDimension();
    // The dimension made just before is taken as the start without a pick.
    line("COTACONTINUA");
    EXPECT_EQ(prompt(), "Origem da proxima linha de chamada (Enter p/ terminar)");
    EXPECT_TRUE(hasPen(preview({20, 0}), 0xFFEBEBEBu));
    // The chain measures 10 to 20 and then 20 to 35, which is where the reported 15.00 comes from.
    answer({"20,0", "35,0", ""});
    auto all = dims();
    ASSERT_EQ(all.size(), 3u);
    expectPoint(at(all[1], 0), {10, 0});
    expectPoint(at(all[1], 1), {20, 0});
    expectPoint(at(all[1], 2), {5, 3});  // the same dimension line
    expectPoint(at(all[2], 0), {20, 0}); // on from the one before
    EXPECT_TRUE(printed("Cota linear: 15.00"));

    // Baseline from the first: each line one spacing (of the current style) farther out.
    kz::DimStyle other;
    other.name = "OUTRO";
    // Far from the 2 given to the current style, so a chain that took its spacing from the base's
    // own style would land at y = 53 instead of 5.
    other.baselineSpacing = 50;
    ed->doc.dimStyles.push_back(other);
    ed->doc.findEntity(base)->dimStyle = "OUTRO";
    ed->doc.currentDimStyle().baselineSpacing = 2;
    // The continued chain left its own last dimension as the remembered one, so the first has to
    // be put back.
    kz::rememberDimension(*ed, base);
    answer({"COTABASE", "20,0", "30,0", "40,0", ""});
    all = dims();
    ASSERT_EQ(all.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        expectPoint(at(all[3 + i], 0), {0, 0});
        // The base line is at y = 3, which puts the three new ones at 5, 7 and 9, all measured
        // from the origin.
        EXPECT_NEAR(at(all[3 + i], 2).y, 3 + 2.0 * (i + 1), kEps);
        // The name of the style is inherited from the base even though the spacing is not.
        EXPECT_EQ(all[3 + i]->dimStyle, "OUTRO");
    }
}

TEST_F(DimCommands, ChainsFromAnAlignedBaseAreLinearAlongIt) {
    // The point (-3,4) lies 5 out from the start of the segment, at a right angle to it.
    answer({"COTAALINHADA", "0,0", "8,6", "-3,4"});
    // (16,12) is 10 further along the same direction. The new dimension keeps that direction as
    // its rotation, so it stays on the base's line.
    answer({"COTACONTINUA", "16,12", ""});
    const Entity* d = lastDim();
    EXPECT_EQ(d->style, 0);
    EXPECT_NEAR(d->rotation, std::atan2(6, 8), 1e-12);
    expectPoint(at(d, 0), {8, 6});
    expectPoint(at(d, 2), {-3, 4});
    EXPECT_TRUE(printed("Cota linear: 10.00"));
}

TEST_F(DimCommands, ChainsNeverTakeUpAnUnrelatedDimension) {
    const int32_t base = linearDimension();
    // Erased: the chain asks for its start.
    ed->doc.eraseObject(base);
    line("COTACONTINUA");
    EXPECT_EQ(prompt(), "Selecione a cota linear/alinhada de partida");
    click({40, 40});
    EXPECT_EQ(lastLine(), "Selecione uma cota linear ou alinhada.");
    key(kz::Key::Esc);

    // Another drawing whose dimension has the same id: not the one made last.
    const int32_t again = linearDimension();
    ed->newTab();
    while (ed->doc.nextId < again) addSegment({0, 0}, {1, 1});
    // The loop above used up ids until the next one equals the remembered id, and the assertion
    // makes sure of it. The match must fail on the drawing, not on the number.
    Entity stranger = kz::makeEntity(kz::EntDimension, "0");
    stranger.vertices = {{0, 0, 0}, {3, 0, 0}, {1, 1, 0}};
    ASSERT_EQ(addEntity(stranger), again);
    line("COTACONTINUA");
    EXPECT_EQ(prompt(), "Selecione a cota linear/alinhada de partida");
    key(kz::Key::Esc);
    // Visiting another tab must not forget the dimension; back in its own drawing it is found
    // again.
    ed->switchTab(0);
    line("COTACONTINUA");
    EXPECT_EQ(prompt(), "Origem da proxima linha de chamada (Enter p/ terminar)");

    // Erased while the chain runs: the next click ends it and stores nothing.
    const size_t count = dims().size();
    ed->doc.eraseObject(again);
    line("20,0");
    EXPECT_EQ(running(), "");
    EXPECT_EQ(dims().size(), count - 1);
}

TEST_F(DimCommands, QuickDimensionsOfAClosedPolyline) {
    // Counter-clockwise, a repeated vertex making one segment of no length.
    const int32_t square = addPolyline({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    ed->selection = {square};
    const size_t undo = ed->undoStack.size();
    // The click is 2 above the bottom side and inside the square, and that side and distance are
    // then applied to the other three sides.
    answer({"COTARAPIDA", "5,2"});
    const auto all = dims();
    // Five vertices closed make five segments, less the one of no length.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(lastLine(), "4 cota(s) alinhada(s) criada(s).");
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    EXPECT_TRUE(ed->selection.empty());
    for (const Entity* d : all) {
        EXPECT_EQ(d->style, 1);
        const Vec2 l = at(d, 2);
        EXPECT_GT(l.x, 0); // inside the square, 2 from its own side
        EXPECT_LT(l.x, 10);
        EXPECT_GT(l.y, 0);
        EXPECT_LT(l.y, 10);
    }
    // The midpoint of the bottom side moved 2 inward.
    expectPoint(at(all[0], 2), {5, 2});
    EXPECT_EQ(kz::lastDimensionId(*ed), all.back()->id);

    // Clicked nearer than the text height: at the baseline spacing instead.
    const int32_t edge = addSegment({0, 20}, {10, 20});
    ed->selection = {edge};
    answer({"COTARAPIDA", "5,19.9"});
    // The click was 0.1 below the line. Its side is kept, but the distance becomes the spacing of
    // 3, from y = 20 to 17.
    expectPoint(at(lastDim(), 2), {5, 17});

    ed->selection = {addText()};
    // A selection with nothing to measure ends the command at once instead of asking for another.
    answer({"COTARAPIDA"});
    EXPECT_EQ(lastLine(), "Selecione linhas ou polilinhas.");
    EXPECT_EQ(running(), "");
}

TEST_F(DimCommands, ExplodeTakesADimensionApart) {
    const int32_t id = linearDimension();
    ed->selection = {id};
    const size_t undo = ed->undoStack.size();
    line("EXPLODIR");
    EXPECT_EQ(lastLine(), "1 objeto(s) explodido(s).");
    EXPECT_TRUE(dims().empty());
    EXPECT_EQ(entitiesOfType(kz::EntLine).size(), 3u);
    EXPECT_EQ(entitiesOfType(kz::EntPolyline).size(), 2u);
    ASSERT_EQ(entitiesOfType(kz::EntText).size(), 1u);
    // The piece of text holds the formatted measurement, since once apart there is no dimension
    // left to work it out from.
    EXPECT_EQ(entitiesOfType(kz::EntText)[0]->text, "10.00");
    EXPECT_EQ(entitiesOfType(kz::EntText)[0]->layer, "COTAS");
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    // One step must bring the dimension back whole, although six objects took its place.
    ed->undo();
    EXPECT_EQ(dims().size(), 1u);
}

} // namespace
} // namespace kztest
