/*
 * Exercises the commands that make new geometry from existing objects: OFFSET, EXPLODIR, JUNTAR,
 * DIVIDIR and MEDIR. The tests put entities straight into the document, type the command and its
 * values, pick by clicking at drawing points or by setting the selection, and then look at the
 * entities, the last history line, the selection and the undo stack. The table tests run several
 * cases on one editor, so they clear the document before each case. Expected positions come from
 * separate arithmetic, such as sampled distances or angles along an arc.
 */
#include <cstdio>

#include "core/document/model/block_def.h"
#include "core/geometry/base/geom2d.h"
#include "core/document/model/document.h"
#include "core/document/editor/doc_tab.h"
#include "tests/commands/edit/edit_fixture.h"

namespace kztest {
namespace {

using kz::Vec2;

class Construct : public EditSession {
protected:
    void pick(Vec2 p) { click(p); }
};

TEST_F(Construct, OffsetOfCirclesByTable) {
    struct Case {
        const char* distance;
        Vec2 side;
        double radius; // 0: refused
    };
    // Outside the circle a distance of 1 gives 5 + 1 = 6, inside it 5 - 1 = 4. An inside offset of
    // 5 would leave radius 0 and is refused. A negative distance swaps the sides, so -1 with an
    // outside click gives 4.
    const Case cases[] = {{"1", {20, 0}, 6}, {"1", {1, 0}, 4}, {"5", {1, 0}, 0}, {"-1", {20, 0}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.distance) + (c.radius == 0 ? " refused" : ""));
        ed->doc.entities.clear();
        const int32_t circle = addCircle({0, 0}, 5);
        line("O");
        line(c.distance);
        pick({5, 0});
        EXPECT_EQ(ed->selection.count(circle), 1u) << "the picked object is highlighted";
        click(c.side);
        if (c.radius == 0) {
            EXPECT_EQ(lastLine(), "Nao e possivel fazer offset deste objeto.");
            EXPECT_EQ(ed->doc.entities.size(), 1u);
        } else {
            ASSERT_EQ(ed->doc.entities.size(), 2u);
            EXPECT_NEAR(ed->doc.entities.back().radius, c.radius, 1e-12);
        }
        // A refusal does not end the command: the highlight goes and the next object is asked for,
        // just as after a success.
        EXPECT_TRUE(ed->selection.empty());
        EXPECT_EQ(prompt(), "Selecione o objeto (Enter p/ terminar)");
        line("");
        EXPECT_FALSE(ed->activeCommand);
    }
    line("OFFSET");
    EXPECT_EQ(prompt(), "Distancia de offset <-1>") << "the distance is remembered";
    key(kz::Key::Esc);
}

// Every sample of each moved segment lies at the distance from the line of its source segment,
// on the side clicked, and the sweep of an offset arc is its source's.
TEST_F(Construct, OffsetOfArcsAndPolylinesAgreesWithSampling) {
    const int32_t arc = addArc({0, 0}, 10, 0.3, 2.5);
    const int32_t pl = addPolyline({{30, 0, 1}, {40, 0, 2}, {45, 8, 3}, {55, 9, 4}}, false);
    const int32_t nothing = addSegment({0, -50}, {1, -50});
    (void)nothing;
    line("O");
    line("2,5");
    // The first click, at angle 1.0 on the arc, picks it; the second, one unit from the centre,
    // puts the copy inside, at 10 - 2.5 = 7.5.
    click(kz::polarPoint({0, 0}, 1.0, 10));
    click({0, 1});
    const kz::Entity inner = ed->doc.entities.back();
    EXPECT_NEAR(inner.radius, 7.5, 1e-12);
    EXPECT_EQ(inner.angle1, 0.3);
    EXPECT_EQ(inner.angle2, 2.5);
    for (int k = 0; k <= 100; ++k) {
        const double a = 0.3 + 2.2 * k / 100.0;
        const Vec2 p = kz::polarPoint(inner.vertices[0].xy(), a, inner.radius);
        EXPECT_NEAR(std::fabs(kz::distance(p, {0, 0}) - 10), 2.5, 1e-9);
    }
    (void)arc;

    click({35, 0});
    click({38, 5}); // left of the first segment, above it
    const kz::Entity moved = ed->doc.entities.back();
    ASSERT_EQ(moved.vertices.size(), 4u);
    const kz::Entity& src = *entity(pl);
    for (size_t i = 0; i + 1 < moved.vertices.size(); ++i) {
        const Vec2 a = src.vertices[i].xy(), b = src.vertices[i + 1].xy();
        for (int k = 0; k <= 50; ++k) {
            const Vec2 p = moved.vertices[i].xy() + (moved.vertices[i + 1].xy() - moved.vertices[i].xy()) * (k / 50.0);
            // The cross product divided by the segment's length is the distance from its line,
            // positive on the left. The first segment runs along y = 0 towards +x, so its copy
            // lies at y = 2.5.
            const double signedDistance = kz::cross(b - a, p - a) / kz::distance(a, b);
            EXPECT_NEAR(signedDistance, 2.5, 1e-9) << "segment " << i << " sample " << k;
        }
        EXPECT_EQ(moved.vertices[i].z, src.vertices[i].z);
    }
    // Beyond the last end the side is the end segment's.
    click({35, 0});
    // Seen from (45, 8), the click is at (15, -1) and the end segment runs along (10, 1). The
    // cross product is 10 * -1 - 1 * 15 = -25, the right side, so the expected distance is
    // negative.
    click({60, 7});
    const kz::Entity beyond = ed->doc.entities.back();
    const Vec2 a = src.vertices[2].xy(), b = src.vertices[3].xy();
    EXPECT_NEAR(kz::cross(b - a, beyond.vertices[3].xy() - a) / kz::distance(a, b), -2.5, 1e-9);
    key(kz::Key::Esc);
}

TEST_F(Construct, ExplodeGroupsFirstThenPolylinesAndInserts) {
    const int32_t ga = ed->doc.addGroup("A", true);
    const int32_t a1 = addSegment({0, 0}, {1, 0});
    const int32_t a2 = addSegment({0, 1}, {1, 1});
    const int32_t gb = ed->doc.addGroup("B", true);
    const int32_t b1 = addSegment({0, 2}, {1, 2});
    ed->doc.findEntity(a1)->group = ga;
    ed->doc.findEntity(a2)->group = ga;
    ed->doc.findEntity(b1)->group = gb;
    kz::Entity p = kz::makeEntity(kz::EntPolyline, "LOTE");
    p.vertices = {{0, 10, 1}, {10, 10, 2}, {10, 20, 3}};
    p.color = 3;
    p.lineweight = 35;
    p.linetype = "TRACEJADA";
    const int32_t pl = addEntity(p);
    // One member of each group is selected together with an ungrouped polyline. Groups take
    // precedence: this run only dissolves them, and a second run is needed to split the polyline.
    ed->selection = {a1, b1, pl};
    line("X");
    EXPECT_EQ(lastLine(),
              "Grupo(s) explodido(s): A, B - 3 objeto(s) agora independentes (EXPLODIR de novo separa as polilinhas).");
    EXPECT_TRUE(ed->doc.groups.empty());
    EXPECT_EQ(entity(a2)->group, 0) << "unselected members are freed too";
    EXPECT_TRUE(entity(pl)) << "the polyline stays whole in this run";
    ed->selection = {pl};
    line("EXPLODIR");
    EXPECT_EQ(lastLine(), "1 objeto(s) explodido(s).");
    EXPECT_FALSE(entity(pl));
    const auto lines = entitiesOfType(kz::EntLine);
    // Three segments from before plus two from the open polyline with three vertices make five.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines.back()->layer, "LOTE");
    EXPECT_EQ(lines.back()->color, 3);
    EXPECT_EQ(lines.back()->lineweight, 35);
    EXPECT_EQ(lines.back()->linetype, "TRACEJADA");
    EXPECT_EQ(ed->undoStack.size(), 2u);
    ed->undo();
    EXPECT_TRUE(entity(pl)) << "one undo brings the polyline back";

    kz::BlockDef def;
    def.name = "PORTA";
    kz::Entity inner = kz::makeEntity(kz::EntLine, "0");
    inner.vertices = {{0, 0, 0}, {1, 0, 0}};
    def.entities = {inner, inner};
    ed->doc.blocks.push_back(def);
    kz::Entity ins = kz::makeEntity(kz::EntInsert, "0");
    ins.vertices = {{100, 100, 0}};
    ins.text = "PORTA";
    ins.height = 1;
    const int32_t insert = addEntity(ins);
    ed->selection = {insert};
    line("X");
    EXPECT_FALSE(entity(insert));
    // The insert point (100, 100) is added to the block's own coordinates, so the end at (1, 0)
    // arrives at (101, 100).
    EXPECT_TRUE(near(ed->doc.entities.back().vertices[1].xy(), {101, 100}));
    EXPECT_GT(ed->doc.entities.back().id, insert) << "new ids";

    const int32_t plain = addSegment({0, 50}, {1, 50});
    ed->selection = {plain};
    const size_t undo = ed->undoStack.size();
    line("X");
    // A plain line cannot be split further, yet the run still pushes its undo step.
    EXPECT_EQ(lastLine(), "0 objeto(s) explodido(s).");
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
}

TEST_F(Construct, JoinTable) {
    struct Case {
        const char* name;
        double scale; // pixels per drawing unit
        double gap;   // between the ends, drawing units
        size_t joined;
        const char* message;
    };
    // The tolerance is half a pixel in drawing units: 0.5 / 100 = 0.005 accepts 0.004 and refuses
    // 0.006. At scale 0.1 it would be 5, so the cap decides, and the last two rows place it
    // between 0.008 and 0.4.
    const Case cases[] = {
        {"0.4 pixel apart", 100, 0.004, 2, "2 objetos unidos em 1 polilinha."},
        {"0.6 pixel apart", 100, 0.006, 1, "1 objetos unidos em 1 polilinha."},
        // Far out the half pixel is 5 metres; the cap keeps ends 0.4 m apart unjoined.
        {"zoomed far out", 0.1, 0.4, 1, "1 objetos unidos em 1 polilinha."},
        {"zoomed far out, within the cap", 0.1, 0.008, 2, "2 objetos unidos em 1 polilinha."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ed->doc.entities.clear();
        ed->undoStack.clear();
        ed->viewScale = c.scale;
        // The polyline has to take its properties from this line; the second segment sits on layer
        // "0", so taking them from there would show.
        kz::Entity first = kz::makeEntity(kz::EntLine, "DIVISA");
        first.vertices = {{0, 0, 5}, {10, 0, 6}};
        first.color = 4;
        first.lineweight = 50;
        first.linetype = "TRACEJADA";
        first.group = 0;
        const int32_t a = addEntity(first);
        const int32_t b = addSegment({10 + c.gap, 0}, {20, 5});
        ed->selection = {a, b};
        line("J");
        EXPECT_EQ(lastLine(), c.message);
        const auto pls = entitiesOfType(kz::EntPolyline);
        ASSERT_EQ(pls.size(), 1u);
        // A chain of n segments has n + 1 vertices. With nothing joined, the first line still
        // becomes a polyline of two vertices.
        EXPECT_EQ(pls[0]->vertices.size(), c.joined + 1);
        EXPECT_EQ(pls[0]->layer, "DIVISA");
        EXPECT_EQ(pls[0]->color, 4);
        EXPECT_EQ(pls[0]->lineweight, 50);
        EXPECT_EQ(pls[0]->linetype, "TRACEJADA");
        EXPECT_EQ(pls[0]->vertices[0].z, 5) << "z kept";
        EXPECT_EQ(entity(b) != nullptr, c.joined == 1) << "an unjoined line stays";
        EXPECT_EQ(ed->undoStack.size(), 1u);
    }
    // The last row left the scale at 0.1, where the cap applies; the margin of 0 asks for the
    // exact value.
    EXPECT_NEAR(kz::joinTolerance(*ed), kz::kJoinToleranceCap, 0);
}

TEST_F(Construct, JoinTriangleInAnyOrderAndTooFew) {
    const int32_t orders[][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
    for (const auto& order : orders) {
        ed->doc.entities.clear();
        const Vec2 corner[] = {{0, 0}, {10, 0}, {0, 10}};
        std::vector<int32_t> ids;
        // Side k runs from corner order[k] to the next one round the triangle, so the same three
        // sides are added in different sequences.
        for (int k = 0; k < 3; ++k) ids.push_back(addSegment(corner[order[k]], corner[(order[k] + 1) % 3]));
        ed->selection = {ids.begin(), ids.end()};
        line("JUNTAR");
        EXPECT_EQ(lastLine(), "3 objetos unidos em 1 polilinha fechada.");
        const auto pls = entitiesOfType(kz::EntPolyline);
        ASSERT_EQ(pls.size(), 1u);
        EXPECT_TRUE(pls[0]->closed);
        // The start corner is not repeated at the end; the closed flag stands for the third side.
        EXPECT_EQ(pls[0]->vertices.size(), 3u);
    }
    const int32_t lone = addSegment({50, 50}, {60, 50});
    ed->selection = {lone};
    line("J");
    EXPECT_EQ(lastLine(), "Selecione 2 ou mais linhas/polilinhas abertas.");
    // Even a refused join clears the selection.
    EXPECT_TRUE(ed->selection.empty());
}

TEST_F(Construct, DivideAndMeasureTable) {
    struct Case {
        const char* name;
        const char* command;
        int shape; // 0 line of 100, 1 circle of radius 10, 2 closed square of side 10, 3 3D polyline
        const char* value;
        std::vector<Vec2> expected;
        const char* message;
    };
    // DIVIDIR by n gives n - 1 points, with n first rounded to a whole number: 1,4 becomes 1 and
    // yields none, 2.5 becomes 3 and yields thirds. MEDIR steps from the start and puts no point
    // on the far end, so 20 along 100 stops at 80.
    const Case cases[] = {
        {"divide by 10",
         "DIV",
         0,
         "10",
         {{10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}, {70, 0}, {80, 0}, {90, 0}},
         "9 pontos criados (comprimento total 100,000)."},
        {"divide by 1", "DIVIDIR", 0, "1", {}, "0 pontos criados (comprimento total 100,000)."},
        {"divide by 1.4", "DIVIDIR", 0, "1,4", {}, "0 pontos criados (comprimento total 100,000)."},
        {"divide by 2.5",
         "DIVIDIR",
         0,
         "2.5",
         {{100.0 / 3, 0}, {200.0 / 3, 0}},
         "2 pontos criados (comprimento total 100,000)."},
        {"measure 20",
         "ME",
         0,
         "20",
         {{20, 0}, {40, 0}, {60, 0}, {80, 0}},
         "4 pontos criados (comprimento total 100,000)."},
        {"measure a circle",
         "MEDIR",
         1,
         "30",
         {kz::polarPoint({0, 0}, 3, 10), kz::polarPoint({0, 0}, 6, 10)},
         "2 pontos criados (comprimento total 62,832)."},
        {"closing segment", "MEDIR", 2, "15", {{10, 5}, {0, 10}}, "2 pontos criados (comprimento total 40,000)."},
        {"too many points", "MEDIR", 0, "0,0001", {}, "Pontos demais (mais de 100000): use um valor maior."},
        {"too many parts", "DIVIDIR", 0, "1e9", {}, "Pontos demais (mais de 100000): use um valor menor."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ed->doc.entities.clear();
        ed->undoStack.clear();
        Vec2 pickAt;
        if (c.shape == 0) {
            addSegment({0, 0}, {100, 0});
            pickAt = {50, 0};
        } else if (c.shape == 1) {
            // A distance of 30 along radius 10 is 3 radians, counted from angle 0; a third step,
            // to 90, would pass the length of 62.832.
            addCircle({0, 0}, 10);
            pickAt = {10, 0};
        } else {
            // Around the perimeter of 40, 15 falls at (10, 5) and 30 at (0, 10), the corner where
            // the closing segment begins.
            addPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
            pickAt = {5, 0};
        }
        line(c.command);
        click(pickAt);
        line(c.value);
        EXPECT_FALSE(ed->activeCommand);
        EXPECT_EQ(lastLine(), c.message);
        const auto points = entitiesOfType(kz::EntPoint);
        ASSERT_EQ(points.size(), c.expected.size());
        for (size_t i = 0; i < points.size(); ++i) EXPECT_TRUE(near(points[i]->vertices[0].xy(), c.expected[i], 1e-9));
        EXPECT_TRUE(ed->selection.empty());
    }
}

TEST_F(Construct, MeasureInterpolatesZAndStartsArcsAtTheirStart) {
    addPolyline({{0, 0, 10}, {10, 0, 20}}, false);
    answer({"ME"});
    click({5, 0});
    line("2,5");
    const auto points = entitiesOfType(kz::EntPoint);
    // The length is measured in plan: 10 units give points at 2.5, 5 and 7.5, and the first has
    // climbed a quarter of the way from 10 to 20.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[0]->vertices[0].z, 12.5, 1e-12);
    ed->doc.entities.clear();
    addArc({0, 0}, 10, kz::kPi / 2, kz::kPi);
    line("ME");
    click(kz::polarPoint({0, 0}, 2, 10));
    line("5");
    ASSERT_FALSE(entitiesOfType(kz::EntPoint).empty());
    // A distance of 5 on radius 10 is 0.5 radian past the arc's start at a quarter turn.
    EXPECT_TRUE(near(entitiesOfType(kz::EntPoint)[0]->vertices[0].xy(), kz::polarPoint({0, 0}, kz::kPi / 2 + 0.5, 10)));
    line("DIV");
    click({-40, -40});
    EXPECT_EQ(lastLine(), "Selecione linha, polilinha, arco ou circulo.");
    key(kz::Key::Esc);
}

} // namespace
} // namespace kztest
