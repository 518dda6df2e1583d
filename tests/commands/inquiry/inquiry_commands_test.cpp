/*
 * Runs DIST, ID, AREA and LISTAR through the session and compares the printed lines character by
 * character, decimal commas included. Answers are typed as a user would type them, with a comma
 * between coordinates and a point for decimals. Where the number of lines matters, mark() is taken
 * just before the last input, and the echo of that input counts as one line. The AREA preview is
 * checked through a recording painter, and the text for each entity type through listLine
 * directly.
 */
#include <cmath>
#include <string>
#include <vector>

#include "core/commands/inquiry/inquiry_commands.h"
#include "core/document/model/document.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

using Inquiry = CommandSession;

// Expected lines from an independent computation (tests/data/inquiry/expected.py).
struct DistCase {
    const char* from;
    const char* to;
    const char* expected;
};

// The angle runs counterclockwise from east, the azimuth clockwise from north. For 3,4 the angle
// is 53.1301 and the azimuth 90 - 53.1301 = 36.8699 degrees, or 36d52'11,6". For a line due west,
// 90 - 180 is negative and wraps to 270. Two equal points give zeros throughout.
TEST_F(Inquiry, DistPrintsDistanceComponentsAngleAndAzimuth) {
    const DistCase cases[] = {
        {"0,0", "3,4",
         "Distancia = 5,0000   dE = 3,0000   dN = 4,0000   Angulo = 53,1301 graus   Azimute = 36d52'11,6\""},
        {"10,10", "0,10",
         "Distancia = 10,0000   dE = -10,0000   dN = 0,0000   Angulo = 180,0000 graus   Azimute = 270d00'00,0\""},
        {"1,1", "1,1",
         "Distancia = 0,0000   dE = 0,0000   dN = 0,0000   Angulo = 0,0000 graus   Azimute = 0d00'00,0\""},
        {"500000.5,7400000.25", "500123.75,7399876.5",
         "Distancia = 174,6557   dE = 123,2500   dN = -123,7500   Angulo = 314,8840 graus   Azimute = 135d06'57,5\""},
    };
    for (const DistCase& c : cases) {
        SCOPED_TRACE(c.to);
        answer({"DIST", c.from, c.to});
        EXPECT_EQ(lastLine(), c.expected);
        EXPECT_EQ(running(), "");
    }
}

TEST_F(Inquiry, DistAndIdOnTheSurface) {
    addPlanePoints(5, 10, 100, 0.1, 0.05); // z = 100 + 0.1 x + 0.05 y
    answer({"SUPERFICIE", "", "", ""});
    ASSERT_EQ(ed->doc.surfaces.size(), 1u);
    // On the plane, z is 101.5 at 10,10 and 103.5 at 30,10: dZ = 2 over 20 is 10%, and the slope
    // distance is sqrt(400 + 4) = 20.0998.
    answer({"DIST", "10,10", "30,10"});
    EXPECT_EQ(lastLine(), "Na superficie: dZ = 2,000   rampa = 10,00%   dist. inclinada = 20,0998");
    answer({"ID", "20,20"});
    EXPECT_EQ(lastLine(), "E = 20,000   N = 20,000   Z(TN) = 103,000");
    answer({"ID", "200,20"}); // outside the triangles
    EXPECT_EQ(lastLine(), "E = 200,000   N = 20,000");
    const size_t from = mark();
    // One end lies off the surface, so the plain distance is the last line and no surface line
    // follows.
    answer({"DIST", "10,10", "300,10"});
    EXPECT_EQ(since(from).back().rfind("Distancia = 290,0000", 0), 0u);
    const size_t undoSteps = ed->undoStack.size();
    answer({"DIST", "0,0", "1,1"});
    EXPECT_EQ(ed->undoStack.size(), undoSteps); // asking changes nothing
}

struct AreaCase {
    std::vector<const char*> vertices;
    const char* expected; // "" prints nothing
};

TEST_F(Inquiry, AreaOfClickedVertices) {
    // Two vertices enclose nothing and print nothing. The last shape is a 100 by 50 rectangle
    // (5000) under a triangle 30 high (1500), hence 6500; its perimeter is 100 + 50 + 50 and two
    // sides of 58.3095.
    const AreaCase cases[] = {
        {{"0,0", "10,0", "10,10", "0,10"}, "Area = 100,000 m2  (0,0100 ha)   Perimetro = 40,000"},
        {{"0,0", "10,0"}, ""},
        {{"0,0", "4,0", "4,3"}, "Area = 6,000 m2  (0,0006 ha)   Perimetro = 12,000"},
        {{"500000,7400000", "500100,7400000", "500100,7400050", "500050,7400080", "500000,7400050"},
         "Area = 6500,000 m2  (0,6500 ha)   Perimetro = 316,619"},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.expected);
        line("AREA");
        for (const char* v : c.vertices) line(v);
        // Taken after the vertices, so only what the closing Enter prints is counted.
        const size_t from = mark();
        line("");
        const std::vector<std::string> out = since(from);
        if (*c.expected) EXPECT_EQ(out.back(), c.expected);
        else EXPECT_EQ(out.size(), 1u); // the echo alone
        EXPECT_EQ(running(), "");
    }
}

TEST_F(Inquiry, AreaOfAPickedObject) {
    // An open polyline is measured as if closed: the triangle has area 50, and the length 10 + 10
    // + 14.142 includes the closing side.
    const int32_t open = addPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
    const int32_t circle = addCircle({50, 50}, 2);
    const int32_t segment = addSegment({0, 20}, {3, 24});
    // A quarter circle of radius 10: length 15.708 and no area, as for a segment.
    const int32_t arc = addArc({80, 0}, 10, 0, 3.14159265358979323846 / 2);
    struct Pick {
        int32_t id;
        const char* expected;
    } picks[] = {
        {open, "Area = 50,000 m2  (0,0050 ha)   Perimetro/Compr. = 34,142"},
        {circle, "Area = 12,566 m2  (0,0013 ha)   Perimetro/Compr. = 12,566"},
        {segment, "Area = 0,000 m2  (0,0000 ha)   Perimetro/Compr. = 5,000"},
        {arc, "Area = 0,000 m2  (0,0000 ha)   Perimetro/Compr. = 15,708"},
    };
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.expected);
        line("AREA");
        // Switches from clicking vertices to picking an object.
        line("o");
        ASSERT_EQ(ed->activeCommand->kind, kz::kStepPick);
        pick(p.id);
        EXPECT_EQ(lastLine(), p.expected);
        EXPECT_EQ(running(), "");
    }
}

TEST_F(Inquiry, AreaPreviewFillsThePolygon) {
    // Leaves the command waiting for a third vertex. The cursor at 10,10 supplies it in the
    // preview, so the filled polygon has three points.
    answer({"AREA", "0,0", "10,0"});
    kz::RecPainter rec(measure);
    ed->activeCommand->preview(*ed, rec, {10, 10});
    bool filled = false;
    for (const kz::RecPainter::Op& op : rec.ops())
        if (op.kind == kz::RecPainter::kFillPolygon && op.color == 0x3278AA00 && op.points.size() == 3) filled = true;
    EXPECT_TRUE(filled);
    EXPECT_TRUE(hasPen(rec, 0xFF8CC800));
}

TEST_F(Inquiry, ListShowsTwentyEntitiesByIdAndSkipsOtherObjects) {
    std::vector<int32_t> ids;
    // Each segment runs 3 east and 4 north, so its length is 5 and its azimuth 36d52'11,6".
    for (int i = 0; i < 25; ++i) ids.push_back(addSegment({0, double(i)}, {3, double(i) + 4}));
    ed->selection.insert(ids.begin(), ids.end());
    addCogo(1, 0, 0, 0);
    ed->selection.insert(ed->doc.points.back().id);
    const size_t from = mark();
    line("LISTAR");
    const std::vector<std::string> out = since(from);
    // The echo plus the limit. The remaining segments and the COGO point add no line.
    ASSERT_EQ(out.size(), 1 + kz::kListLimit);
    EXPECT_EQ(out[1], "LINHA  camada 0  cor CAMADA  comprimento 5,000  vertices 2  azimute 36d52'11,6\"");
    EXPECT_EQ(ed->selection.size(), 26u); // left as it was

    // With only a COGO point selected, nothing but the echo is printed.
    ed->selection = {ed->doc.points.back().id};
    const size_t again = mark();
    line("LISTAR");
    EXPECT_EQ(since(again).size(), 1u);
}

// These entities are not added to the document; listLine works from the entity alone. The hatch
// has no figures of its own to show, so its line stops after the colour.
TEST_F(Inquiry, ListLineByType) {
    kz::Entity text = kz::makeEntity(kz::EntText, "TX");
    text.vertices = {{1, 2, 0}};
    text.text = "Casa";
    text.height = 1.5;
    text.color = 3;
    kz::Entity point = kz::makeEntity(kz::EntPoint, "0");
    point.vertices = {{1.25, 2.5, 3.125}};
    kz::Entity circle = kz::makeEntity(kz::EntCircle, "0");
    circle.vertices = {{5, 6, 0}};
    circle.radius = 2;
    kz::Entity hatch = kz::makeEntity(kz::EntHatch, "H");
    EXPECT_EQ(kz::listLine(text), "TEXTO  camada TX  cor 3  \"Casa\"  altura 1,500");
    EXPECT_EQ(kz::listLine(point), "PONTO  camada 0  cor CAMADA  1,250; 2,500; 3,125");
    EXPECT_EQ(kz::listLine(circle), "CIRCULO  camada 0  cor CAMADA  centro 5,000; 6,000  raio 2,000");
    EXPECT_EQ(kz::listLine(hatch), "HACHURA  camada H  cor CAMADA");
}

} // namespace
} // namespace kztest
