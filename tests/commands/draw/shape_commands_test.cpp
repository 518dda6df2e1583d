/*
 * Checks the circle, rectangle and polygon commands by feeding them typed answers, the command's
 * name first, and comparing the entities left in the drawing with geometry worked out in the test.
 * Several tests clear the entities before a run, because only() expects a single entity of its
 * type. Circles are also solved at large map coordinates, directly and through the command, where
 * rounding decides the tolerances. Other checks cover default values, refused answers, steps that
 * keep waiting, and one undo step per shape.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/commands/draw/shape_commands.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/geometry/base/geom2d.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

using kz::Vec2;
constexpr double kPi = 3.14159265358979323846;

// Writes a point as it would be typed, with six decimals and a semicolon between the coordinates,
// so x and y are each rounded by up to 0.0000005.
std::string pointText(Vec2 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.6f;%.6f", p.x, p.y);
    return buf;
}

class Shapes : public CommandSession {
protected:
    // Records a failure unless there is exactly one match, but returns an entity in either case:
    // the empty static one stands in when nothing was found, so the caller's reference is valid. A
    // real result refers into the drawing and must not be used once the entities are cleared.
    const kz::Entity& only(int32_t type) {
        auto found = entitiesOfType(type);
        EXPECT_EQ(found.size(), 1u);
        static kz::Entity none;
        return found.empty() ? none : *found.front();
    }
};

// Circles typed at the command line: the answers, then the centre and radius expected (radius 0:
// no circle at all).
struct CircleCase {
    std::vector<std::string> answers;
    Vec2 centre;
    double radius;
};

TEST_F(Shapes, CircleFormsFromTypedAnswers) {
    // "2" and "3" work like "2p" and "3p". In the row with "3" the points (1, 0), (0, 1) and (-1,
    // 0) give the unit circle about the origin.
    const std::vector<CircleCase> cases = {
        {{"CIRCULO", "10;20", "2,5"}, {10, 20}, 2.5},  // the comma is the decimal point
        {{"CIRCULO", "0;0", "d", "10"}, {0, 0}, 5},    // diameter mode
        {{"CIRCULO", "0;0", "3;4"}, {0, 0}, 5},        // a point gives the radius
        {{"CIRCULO", "2p", "0;0", "10;0"}, {5, 0}, 5}, // two ends of a diameter
        {{"CIRCULO", "3", "1;0", "0;1", "-1;0"}, {0, 0}, 1},
        {{"CIRCULO", "0;0", "0"}, {0, 0}, 0},        // nothing drawn, command ends
        {{"CIRCULO", "2", "4;4", "4;4"}, {0, 0}, 0}, // equal diameter ends
    };
    for (const CircleCase& c : cases) {
        // Entities and undo steps both start from nothing in each row, so the counts below belong
        // to that row alone.
        ed->doc.entities.clear();
        ed->undoStack.clear();
        answer(c.answers);
        SCOPED_TRACE(c.answers.back());
        EXPECT_EQ(running(), "");
        auto circles = entitiesOfType(kz::EntCircle);
        // Radius 0 marks rows that must leave neither a circle nor an undo step, though the
        // command has still ended.
        if (c.radius == 0) {
            EXPECT_TRUE(circles.empty());
            EXPECT_TRUE(ed->undoStack.empty()) << "no empty undo step";
            continue;
        }
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_NEAR(circles[0]->vertices[0].x, c.centre.x, 1e-12);
        EXPECT_NEAR(circles[0]->vertices[0].y, c.centre.y, 1e-12);
        EXPECT_NEAR(circles[0]->radius, c.radius, 1e-12);
        EXPECT_EQ(circles[0]->color, 256);
        EXPECT_EQ(ed->undoStack.size(), 1u);
    }
}

TEST_F(Shapes, CircleOptionsPromptsAndRefusals) {
    line("CIRCULO");
    EXPECT_EQ(prompt(), "Centro [3P/2P]");
    line("4");
    EXPECT_EQ(lastLine(), "Opcao invalida.");
    line("0;0");
    EXPECT_EQ(prompt(), "Raio [Diametro]");
    // The word is not taken as the option here; the letter "D" below is. RETANGULO differs: it
    // takes "dimensoes" written out.
    line("diametro");
    line("");
    EXPECT_EQ(prompt(), "Raio [Diametro]") << "a word and Enter leave the radius step waiting";
    line("D");
    EXPECT_EQ(prompt(), "Diametro");
    key(kz::Key::Esc);
    line("CIRCULO");
    line("3P");
    line("0;0");
    // The repeated point is accepted for now. The refusal comes with the third point, when the
    // circle is solved, and the third step keeps waiting.
    line("0;0");
    line("5;5");
    EXPECT_EQ(lastLine(), "Pontos colineares.") << "two equal points";
    EXPECT_EQ(prompt(), "Terceiro ponto");
    line("");
    EXPECT_TRUE(entitiesOfType(kz::EntCircle).empty()) << "Enter ends 3P without a circle";
    EXPECT_EQ(running(), "");
}

// Three points on a circle of known centre and radius at projected-grid magnitudes: the solved
// circle must match the one they were taken from, and every point must lie on it.
TEST_F(Shapes, ThreePointCircleIsExactAtGridMagnitudes) {
    struct Case {
        Vec2 centre;
        double radius, a1, a2, a3;
    };
    const Case cases[] = {
        {{712345.678, 7456789.123}, 12.5, 0.1, 2.0, 4.0},
        {{500000.0, 10000000.0 - 0.25}, 0.35, 0.0, 0.7, 1.9}, // small circle, tight arc
        {{289123.4, 8123456.7}, 2500.0, 1.0, 1.05, 1.1},
    };
    for (const Case& c : cases) {
        // The point of the known circle at angle a, in radians.
        auto on = [&](double a) {
            return Vec2{c.centre.x + c.radius * std::cos(a), c.centre.y + c.radius * std::sin(a)};
        };
        Vec2 p1 = on(c.a1), p2 = on(c.a2), p3 = on(c.a3), centre;
        double r = 0;
        ASSERT_TRUE(kz::circleThroughPoints(p1, p2, p3, centre, r));
        // The limit follows the radius. For 0.35 it is 3.5e-10, finer than the spacing of doubles
        // near 1e7 (about 1.9e-9), so the centre's y must come out as the very same double.
        EXPECT_LE(kz::distance(centre, c.centre), 1e-9 * c.radius);
        EXPECT_LE(std::fabs(r - c.radius), 1e-9 * c.radius);
        for (Vec2 p : {p1, p2, p3}) EXPECT_LE(std::fabs(kz::distance(p, centre) - r), 1e-9 * c.radius);
    }
    // The same through the command, points typed with six decimals (they then define the circle).
    const Case& c = cases[0];
    auto on = [&](double a) { return Vec2{c.centre.x + c.radius * std::cos(a), c.centre.y + c.radius * std::sin(a)}; };
    answer({"CIRCULO", "3p", pointText(on(c.a1)), pointText(on(c.a2)), pointText(on(c.a3))});
    const kz::Entity& circle = only(kz::EntCircle);
    // Looser than the direct solve above, since the typed points were rounded to six decimals
    // before the circle was computed.
    EXPECT_LE(kz::distance(circle.vertices[0].xy(), c.centre), 1e-5);
    EXPECT_NEAR(circle.radius, c.radius, 1e-5);
}

// Every circle form typed at the command line at projected-grid magnitudes, checked against the
// geometry of the typed points themselves: the centre-radius circle keeps them as typed, the
// diameter's centre is the midpoint, and the three points lie on the solved circle.
TEST_F(Shapes, CircleFormsThroughTheCommandAreExactAtGridMagnitudes) {
    // Reads the typed text back into doubles, so the result is compared with the points the
    // command was given and not with the unrounded ones.
    auto typed = [](const std::string& text) {
        size_t semi = text.find(';');
        return Vec2{std::strtod(text.substr(0, semi).c_str(), nullptr),
                    std::strtod(text.substr(semi + 1).c_str(), nullptr)};
    };
    ed->doc.entities.clear();
    answer({"CIRCULO", "712345.678901;7456789.123456", "12,5"});
    {
        const kz::Entity& c = only(kz::EntCircle);
        // Exact equality: a typed centre goes into the drawing without any arithmetic on it. The
        // radius 12.5 is exact in binary as well.
        EXPECT_EQ(c.vertices[0].x, 712345.678901);
        EXPECT_EQ(c.vertices[0].y, 7456789.123456);
        EXPECT_EQ(c.radius, 12.5);
    }
    const std::string a = "289123.400017;8123456.700093", b = "289124.100029;8123456.050011";
    ed->doc.entities.clear();
    answer({"CIRCULO", "2p", a, b});
    {
        const kz::Entity& c = only(kz::EntCircle);
        const Vec2 pa = typed(a), pb = typed(b);
        // The ends differ by about 0.700 and 0.650, so r is near 0.478 and the limits below are
        // about 4.8e-10.
        const double r = kz::distance(pa, pb) / 2;
        EXPECT_LE(kz::distance(c.vertices[0].xy(), {(pa.x + pb.x) / 2, (pa.y + pb.y) / 2}), 1e-9 * r);
        EXPECT_LE(std::fabs(c.radius - r), 1e-9 * r);
    }
    struct Case {
        Vec2 centre;
        double radius, a1, a2, a3;
    };
    const Case cases[] = {
        {{712345.678, 7456789.123}, 12.5, 0.1, 2.0, 4.0},
        {{500000.0, 9999999.75}, 0.35, 0.0, 0.7, 1.9},
        {{289123.4, 8123456.7}, 2500.0, 1.0, 1.05, 1.1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.radius);
        std::vector<std::string> points;
        for (double t : {k.a1, k.a2, k.a3})
            points.push_back(pointText({k.centre.x + k.radius * std::cos(t), k.centre.y + k.radius * std::sin(t)}));
        ed->doc.entities.clear();
        answer({"CIRCULO", "3p", points[0], points[1], points[2]});
        const kz::Entity& c = only(kz::EntCircle);
        // The stored centre is itself rounded to the doubles' spacing at these coordinates,
        // which for a small circle far north is coarser than 1e-9 of its radius.
        const kz::Vec2 o = c.vertices[0].xy();
        // Adds the gap to the next double at x and at y. For the radius 0.35 that is about 1.9e-9
        // against 3.5e-10, so the spacing sets the limit; for 2500 the radius does, with 2.5e-6.
        const double spacing = std::nextafter(std::fabs(o.x), INFINITY) - std::fabs(o.x) +
            std::nextafter(std::fabs(o.y), INFINITY) - std::fabs(o.y);
        for (const std::string& t : points)
            EXPECT_LE(std::fabs(kz::distance(typed(t), o) - c.radius), std::max(1e-9 * c.radius, spacing)) << t;
        // Rounding shifts the solved radius more when the points sit on a short arc, as in the
        // last case with 0.1 radian between the outer points, so this limit is wider and grows
        // with the radius.
        EXPECT_NEAR(c.radius, k.radius, 1e-4 * k.radius) << "the typed points are rounded to a micrometre";
    }
}

TEST_F(Shapes, RectangleCornersRotationAndDimensions) {
    // "@4,3" counts from the first corner (1, 2), so the opposite corner, vertex 2, is (5, 5).
    answer({"RETANGULO", "1;2", "@4,3"});
    const kz::Entity& r = only(kz::EntPolyline);
    ASSERT_EQ(r.vertices.size(), 4u);
    EXPECT_TRUE(r.closed);
    EXPECT_TRUE(kz::distance(r.vertices[2].xy(), {5, 5}) < 1e-12);
    EXPECT_EQ(lastLine(), "Retangulo 4,000 x 3,000");

    ed->doc.entities.clear();
    // The diagonal from (0, 0) to (10, 0) is split along the turned axes: 10 cos 30 = 8.660 for
    // the first side and 10 sin 30 = 5.000 for the second.
    answer({"RETANGULO", "0;0", "r", "30", "10;0"});
    const kz::Entity& t = only(kz::EntPolyline);
    double a = 30 * kPi / 180;
    EXPECT_NEAR(std::atan2(t.vertices[1].y, t.vertices[1].x), a, 1e-12) << "first side at 30 degrees";
    EXPECT_TRUE(kz::distance(t.vertices[2].xy(), {10, 0}) < 1e-12) << "the click is the opposite corner";
    EXPECT_EQ(lastLine(),
              "Retangulo " + kz::formatComma(10 * std::cos(a), 3) + " x " + kz::formatComma(10 * std::sin(a), 3));

    struct Case {
        std::vector<std::string> answers;
        Vec2 opposite;
    };
    // Empty answers accept the offered 10 and 5. The last point just picks the quadrant by its
    // signs: "-1;-1" turns 10 x 5 into the corner (-10, -5), and a zero counts as positive.
    const std::vector<Case> cases = {
        {{"RETANGULO", "0;0", "dimensoes", "", "", "-1;-1"}, {-10, -5}},
        {{"RETANGULO", "0;0", "d", "", "", "0;0"}, {10, 5}},    // on the axes: the positive side
        {{"RETANGULO", "0;0", "D", "-3", "2", "1;1"}, {-3, 2}}, // negative width mirrors
    };
    for (const Case& c : cases) {
        ed->doc.entities.clear();
        size_t from = mark();
        answer(c.answers);
        const kz::Entity& d = only(kz::EntPolyline);
        EXPECT_TRUE(kz::distance(d.vertices[2].xy(), c.opposite) < 1e-12) << c.answers[2];
        EXPECT_FALSE(printedSince(from, "Retangulo 10.000 x 5.000")) << "no message after a quadrant click";
    }
    line("RETANGULO");
    line("0;0");
    line("x");
    EXPECT_EQ(prompt(), "Canto oposto (ou @dx,dy) [Dimensoes/Rotacao]");
    line("d");
    // Still 10, although the run before answered -3.
    EXPECT_EQ(prompt(), "Largura <10>");
    click({3, 3});
    EXPECT_EQ(prompt(), "Largura <10>") << "clicks do not answer a number step";
}

TEST_F(Shapes, PolygonSidesInscribedAndCircumscribed) {
    struct Case {
        std::vector<std::string> answers;
        size_t vertices;
        double vertexDistance;
    };
    const double s2 = std::sqrt(2.0);
    // An empty answer gives 6 sides. Fractions are rounded, so 6,5 makes 7; 2 is raised to 3, and
    // 1e9 is cut to kMaxPolygonSides. For "c" the radius reaches the middle of a side, so a
    // square's corners lie at the square root of 2.
    const std::vector<Case> cases = {
        {{"POLIGONO", "", "0;0", "", "1"}, 6, 1},
        {{"POLIGONO", "2,5", "0;0", "", "1"}, 3, 1},
        {{"POLIGONO", "2", "0;0", "", "1"}, 3, 1},
        {{"POLIGONO", "6,5", "0;0", "i", "1"}, 7, 1},
        {{"POLIGONO", "4", "0;0", "c", "1"}, 4, s2}, // square of side 2
        {{"POLIGONO", "1e9", "0;0", "", "1"}, size_t(kz::kMaxPolygonSides), 1},
    };
    for (const Case& c : cases) {
        ed->doc.entities.clear();
        answer(c.answers);
        SCOPED_TRACE(c.answers[1]);
        const kz::Entity& p = only(kz::EntPolyline);
        ASSERT_EQ(p.vertices.size(), c.vertices);
        for (const kz::Vec3& v : p.vertices) EXPECT_NEAR(std::hypot(v.x, v.y), c.vertexDistance, 1e-12);
    }
    // Typed radius: the first vertex (inscribed) or the closing side's midpoint lies due north.
    ed->doc.entities.clear();
    answer({"POLIGONO", "4", "0;0", "", "2"});
    EXPECT_TRUE(kz::distance(only(kz::EntPolyline).vertices[0].xy(), {0, 2}) < 1e-12);
    ed->doc.entities.clear();
    answer({"POLIGONO", "4", "0;0", "c", "2"});
    const kz::Entity& sq = only(kz::EntPolyline);
    // The closing side joins vertex 3 to vertex 0.
    Vec2 mid{(sq.vertices[3].x + sq.vertices[0].x) / 2, (sq.vertices[3].y + sq.vertices[0].y) / 2};
    EXPECT_TRUE(kz::distance(mid, {0, 2}) < 1e-12);

    line("POLIGONO");
    line("");
    line("0;0");
    line("");
    // Neither this nor the empty line after it is a usable radius. The empty answers above took
    // the default sides and mode.
    line("-1");
    line("");
    EXPECT_EQ(prompt(), "Raio (clique define tambem a rotacao)") << "Enter and a negative radius wait";
}

TEST_F(Shapes, EachShapeIsOneUndoStep) {
    answer({"CIRCULO", "0;0", "1"});
    answer({"RETANGULO", "0;0", "2;2"});
    answer({"POLIGONO", "5", "0;0", "", "1"});
    ASSERT_EQ(ed->doc.entities.size(), 3u);
    EXPECT_EQ(ed->undoStack.size(), 3u);
    // Takes back the polygon, the last shape made; the circle and the rectangle stay, and REDO
    // brings the polygon back.
    line("U");
    EXPECT_EQ(ed->doc.entities.size(), 2u);
    EXPECT_EQ(entitiesOfType(kz::EntCircle).size(), 1u);
    line("REDO");
    EXPECT_EQ(ed->doc.entities.size(), 3u);
}

} // namespace
} // namespace kztest
