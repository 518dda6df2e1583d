/*
 * Checks the parsers for typed angles, coordinates, stations and point lists, and the commands
 * that draw lines from such input. The parser tests call the functions directly with tables of
 * text and expected values. The command tests feed a session the command name and its answers in
 * prompt order, then read back the lines drawn, the printed messages and the prompt. An empty
 * answer usually ends a chain, but at some prompts it is refused or keeps an earlier value, so the
 * position of each "" in an answer list matters. Several tests clear the entities between runs so
 * that line counts and indexes start again from zero.
 */
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/commands/cogo/line_input.h"
#include "core/document/text/angle_text.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

using kz::Vec2;
using kz::Vec3;

// One degree in radians: multiply to get radians, divide to get degrees.
constexpr double kDeg = 3.14159265358979323846 / 180;

// Decimal degrees with enough digits that typing them loses nothing measurable.
std::string degreesText(double radians) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.12f", radians / kDeg);
    return buffer;
}
// Writes a decimal point, with enough digits for the 1e-9 comparisons below to hold after the
// value has been typed and parsed again.
std::string numberText(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.12f", v);
    return buffer;
}

class LineCommands : public CommandSession {
protected:
    // Collected afresh on every call, so a test that has drawn more must call it again to see the
    // new lines.
    std::vector<const kz::Entity*> lines() const { return entitiesOfType(kz::EntLine); }
    // The current point of a chain command, read from the last line drawn.
    Vec3 lastEnd() const { return lines().empty() ? Vec3{} : lines().back()->vertices[1]; }
};

TEST(LineInput, UndoWordsAndNumberLists) {
    for (const char* w : {"u", "U", "d", "Desfazer", "DESFAZER"}) EXPECT_TRUE(kz::isUndoWord(w)) << w;
    EXPECT_FALSE(kz::isUndoWord("Des"));
    struct Case {
        const char* text;
        std::vector<int32_t> numbers;
    };
    // A range may run downwards and includes both ends, and 5-5 gives its number once. A minus
    // with no number before it is a sign, as in -3. Spaces separate items, so in "1 - 3" the lone
    // minus is an item of its own and reads as 0, as "x" does. Empty items add nothing.
    const Case cases[] = {
        {"1-10,15,20-18", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 19, 18}},
        {"1;2 3", {1, 2, 3}},
        {"-3", {-3}},
        {"1 - 3", {1, 0, 3}},
        {"5-5", {5}},
        {",,", {}},
        {"x", {0}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> out;
        std::string error;
        EXPECT_TRUE(kz::readPointNumberList(c.text, out, error)) << c.text;
        EXPECT_EQ(out, c.numbers) << c.text;
    }
    std::vector<int32_t> out;
    std::string error;
    // An oversized range is refused with an error and leaves the output list empty, not partly
    // filled.
    EXPECT_FALSE(kz::readPointNumberList("1-1000000000", out, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(out.empty());
    // The ends lie 4294967295 apart, more than a 32-bit int holds, so the size check must not wrap
    // round and let the range through.
    EXPECT_FALSE(kz::readPointNumberList("-2147483648-2147483647", out, error));
    // A number too large for the type stops at its maximum instead of wrapping.
    EXPECT_EQ(kz::leadingInteger("99999999999"), INT32_MAX);
}

TEST(LineInput, DirectionsPositionsAndStations) {
    struct Angle {
        const char* text;
        bool bearing;
        bool ok;
        double degrees;
    };
    // Expected values are azimuths in degrees, clockwise from north: S12.5W is 180 + 12.5 = 192.5
    // and S10E is 180 - 10 = 170. O is accepted for west beside W. Exponents are refused in
    // bearings, and so is a tenth of a second beyond 90 degrees. Plain azimuths are brought into
    // one turn: -45 becomes 315 and 405 becomes 45.
    const Angle angles[] = {
        {"N45d30'15E", true, true, 45 + 30 / 60.0 + 15 / 3600.0},
        {"s12.5w", true, true, 192.5},
        {"S12.5O", true, true, 192.5},
        {"N 0 E", true, true, 0},
        {"S10E", true, true, 170},
        {"N10W", true, true, 350},
        {"NE", true, false, 0},
        {"X10E", true, false, 0},
        // A bearing is a quarter turn at most from north or south: "N100E" and "N-45E" were read as
        // the azimuths 100 and 315, "N360W" as north.
        {"N90E", true, true, 90},
        {"S90W", true, true, 270},
        {"N-0E", true, true, 0},
        {"N100E", true, false, 0},
        {"N-45E", true, false, 0},
        {"N360W", true, false, 0},
        {"N1e2E", true, false, 0},
        {"N90d0'0.1\"E", true, false, 0},
        {"N1e300E", true, false, 0},
        {"135d20'10", false, true, 135 + 20 / 60.0 + 10 / 3600.0},
        {"-45", false, true, 315},
        {"405", false, true, 45},
        {"abc", false, false, 0},
    };
    for (const Angle& a : angles) {
        double az = -1;
        // Both readers return radians; the value is compared only when the text was accepted.
        const bool ok = a.bearing ? kz::readBearing(a.text, az) : kz::readAzimuth(a.text, az);
        EXPECT_EQ(ok, a.ok) << a.text;
        if (ok) {
            EXPECT_NEAR(az / kDeg, a.degrees, 1e-9) << a.text;
        }
    }
    // A typed latitude or longitude is read as every file's is (kz::parseLatLon): a written minus
    // must agree with the hemisphere, and a hemisphere of the other axis refuses.
    struct Geo {
        const char* text;
        bool longitude;
        bool ok;
        double degrees;
    };
    // South is negative: 1d45'00S is -(1 + 45/60) = -1.75. "-1.75S" gives the same value, since
    // the minus agrees with the hemisphere and does not flip it again.
    const Geo geos[] = {{"1d45'00S", false, true, -1.75}, {"1d45'00s", false, true, -1.75},
                        {"-1.75S", false, true, -1.75},   {"10E", true, true, 10},
                        {"10E", false, false, 0},         {"1d45'00xS", false, false, 0},
                        {"S", false, false, 0},           {"", false, false, 0},
                        {"-1.75N", false, false, 0}};
    for (const Geo& g : geos) {
        double d = 0;
        EXPECT_EQ(kz::parseLatLon(g.text, g.longitude, d), g.ok) << g.text;
        if (g.ok) {
            EXPECT_NEAR(d, g.degrees, 1e-12) << g.text;
        }
    }
    double n = 0, e = 0;
    EXPECT_TRUE(kz::readNorthEast("700,5", n, e));
    // North comes first. A lone comma separates the two values, but once a semicolon does that, as
    // in the next case, commas are decimal marks. A single number is refused here; the LINHANE
    // chain then asks for the east on its own.
    EXPECT_EQ(n, 700);
    EXPECT_EQ(e, 5);
    EXPECT_TRUE(kz::readNorthEast("700,5;300,25", n, e));
    EXPECT_EQ(n, 700.5);
    EXPECT_EQ(e, 300.25);
    EXPECT_FALSE(kz::readNorthEast("700.5", n, e));

    kz::Alignment al;
    al.stationInterval = 20;
    double s = 0;
    // The number before the plus counts whole intervals: 12 * 20 + 5.5 = 245.5. Without a plus the
    // text is plain metres, with a decimal comma allowed. Both sides of the plus must be present.
    EXPECT_TRUE(kz::readStation("12+5.5", al, s));
    EXPECT_EQ(s, 245.5);
    EXPECT_TRUE(kz::readStation("12,5", al, s));
    EXPECT_EQ(s, 12.5);
    EXPECT_FALSE(kz::readStation("+5", al, s));
    EXPECT_FALSE(kz::readStation("12+", al, s));

    EXPECT_EQ(kz::coordText(1234.5), "1234,500");
    // A huge value switches to exponent form so the text stays short, and it still must not
    // contain a decimal point.
    const std::string huge = kz::coordText(1e300);
    EXPECT_LT(huge.size(), 20u);
    EXPECT_NE(huge.find("e+300"), std::string::npos);
    EXPECT_EQ(huge.find('.'), std::string::npos) << huge;
}

// A closed, irregular polygon walked by azimuth and distance, the legs computed here from the
// vertices, returns to its start.
TEST_F(LineCommands, AzimuthAndBearingTraversesClose) {
    const std::vector<Vec2> polygon = {
        {1000, 2000}, {1137.25, 2041.5}, {1210.8, 1905.3}, {1088.4, 1822.6}, {970.1, 1899.9}};
    for (bool bearing : {false, true}) {
        ed->doc.entities.clear();
        line(bearing ? "LINHARUMO" : "LINHAAZ");
        line("1000,2000");
        for (size_t i = 0; i < polygon.size(); ++i) {
            // The modulo makes the last leg run from the last vertex back to the first.
            const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            // East is passed before north, which makes atan2 measure clockwise from north. It
            // returns negative values for westward legs, so the next line adds a full turn.
            const double az = std::atan2(b.x - a.x, b.y - a.y);
            const double azPos = az < 0 ? az + 2 * 3.14159265358979323846 : az;
            std::string dir = degreesText(azPos);
            if (bearing) { // quadrant bearing from the azimuth
                const double d = azPos / kDeg;
                const char* ns = (d < 90 || d > 270) ? "N" : "S";
                const char* ew = d < 180 ? "E" : "W";
                // Angle from the nearer of north and south: azimuth 200 becomes S, 200 - 180 = 20,
                // W.
                const double theta = d < 90 ? d : d < 180 ? 180 - d : d < 270 ? d - 180 : 360 - d;
                dir = std::string(ns) + numberText(theta) + ew;
            }
            line(dir);
            line(numberText(std::hypot(b.x - a.x, b.y - a.y)));
        }
        line("");
        // The count comes first, because the closing check reads the last line only.
        ASSERT_EQ(lines().size(), polygon.size()) << bearing;
        const Vec3 end = lastEnd();
        EXPECT_NEAR(end.x, 1000, 1e-9) << bearing;
        EXPECT_NEAR(end.y, 2000, 1e-9) << bearing;
        for (const kz::Entity* l : lines()) EXPECT_EQ(l->vertices[1].z, 0);
    }
}

TEST_F(LineCommands, AzimuthLegIsPrintedAndBearingGoesSouthWest) {
    answer({"LINHAAZ", "1000,2000", "90", "100", ""});
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_TRUE(printed("Linha: Az 90d00'00,0\"  D=100,000  -> E=1100,000  N=2000,000"));
    // S45W moves the same distance south and west, 10 / sqrt(2) each. The two bad bearings that
    // follow are refused without drawing a leg or leaving the command, and the empty answer then
    // ends it.
    answer({"LINHARUMO", "1000,2000", "S45W", "10", "N100E", "N10", ""});
    EXPECT_NEAR(lastEnd().x, 1000 - 10 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(lastEnd().y, 2000 - 10 / std::sqrt(2.0), 1e-9);
    EXPECT_TRUE(printed("Rumo invalido: use N/S + angulo de 0 a 90 graus + E/W (L/O)."));
    // A negative distance runs backwards along the azimuth: north by -50 ends at y = -50.
    answer({"LINHAAZ", "0,0", "0", "-50", ""});
    EXPECT_NEAR(lastEnd().y, -50, 1e-12);
}

// A closed traverse by clockwise angles from the backsight: the angles are computed here from
// the polygon, and the last leg ends on the station.
TEST_F(LineCommands, AngleTraverseClosesAndMovesTheBacksight) {
    // The first backsight is due north, so 90 goes east to (100, 0). From there the backsight is
    // the station just left, at azimuth 270, and 270 + 90 = 360 sends the next leg north to (100,
    // 100).
    answer({"LINHAANG", "0,0", "0,100", "90", "100", "90", "100", "90", "100", "90", "100", ""});
    ASSERT_EQ(lines().size(), 4u);
    const Vec2 expected[] = {{100, 0}, {100, 100}, {0, 100}, {0, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(lines()[i]->vertices[1].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(lines()[i]->vertices[1].y, expected[i].y, 1e-9) << i;
    }

    ed->doc.entities.clear();
    const std::vector<Vec2> polygon = {{0, 0}, {80, 30}, {120, -40}, {50, -90}, {-20, -45}};
    const Vec2 back{-50, 60};
    line("LINHAANG");
    line("0,0");
    line("-50,60");
    Vec2 previous = back;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 s = polygon[i], t = polygon[(i + 1) % polygon.size()];
        // Azimuth to the next vertex minus azimuth to the backsight, brought into one turn, is the
        // clockwise angle the command expects.
        double angle = std::atan2(t.x - s.x, t.y - s.y) - std::atan2(previous.x - s.x, previous.y - s.y);
        if (angle < 0) angle += 2 * 3.14159265358979323846;
        line(degreesText(angle));
        line(numberText(std::hypot(t.x - s.x, t.y - s.y)));
        // The station just left becomes the next backsight, matching what the command does by
        // itself.
        previous = s;
    }
    line("");
    ASSERT_EQ(lines().size(), polygon.size());
    EXPECT_NEAR(lastEnd().x, 0, 1e-9);
    EXPECT_NEAR(lastEnd().y, 0, 1e-9);
}

TEST_F(LineCommands, UndoWordWalksTheChainBackLegByLeg) {
    answer({"LINHANE", "u"});
    EXPECT_TRUE(printed("Nada para desfazer."));
    // The repeated point is a leg too short for a line: it must not pair the next undo with the
    // wrong line.
    answer({"0,0", "0,10", "0,10", "10,10", "u"});
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0]->vertices[1].x, 10); // east 10, north 0: the first leg stays
    // North and east given as separate answers; the pair makes one leg from the point the undo
    // went back to.
    answer({"700.5", "300"});
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lastEnd().x, 300);
    EXPECT_EQ(lastEnd().y, 700.5);
    // The 5 is taken as north. The empty answer to the east prompt is refused and the same prompt
    // stays, so the chain does not end with half a point.
    answer({"5", ""});
    EXPECT_TRUE(printed("Valor invalido."));
    EXPECT_EQ(prompt(), "Leste (E)");
    // The 1 completes the third line, and three undo words then remove three lines: the repeated
    // point used up no undo of its own.
    answer({"1", "u", "u", "u"});
    EXPECT_TRUE(lines().empty());
    line("");
    EXPECT_EQ(running(), "");
}

TEST_F(LineCommands, PointNumberChains) {
    line("LINHAPTINT");
    EXPECT_TRUE(printed("Nao ha pontos COGO."));
    addCogo(1, 0, 0, 10);
    addCogo(2, 10, 0, 11);
    addCogo(3, 10, 10, 12);
    addCogo(7, 0, 10, 13, "p12");
    struct Case {
        const char* list;
        const char* message;
        size_t lines;
    };
    // Lines join consecutive points that exist: four points give three lines, and with 9 absent
    // the line runs from 1 to 2. Missing numbers are counted per entry, so 5,5 counts two.
    const Case cases[] = {
        {"1-3,7", "3 linha(s) criada(s).", 3},
        {"1,9,2", "1 linha(s) criada(s), 1 numero(s) inexistente(s).", 1},
        {"5,5", "0 linha(s) criada(s), 2 numero(s) inexistente(s).", 0},
        {",,", "0 linha(s) criada(s).", 0},
    };
    for (const Case& c : cases) {
        ed->doc.entities.clear();
        answer({"LINHAPTINT", c.list, ""});
        EXPECT_TRUE(printed(c.message)) << c.list;
        EXPECT_EQ(lines().size(), c.lines) << c.list;
    }
    ed->doc.entities.clear();
    answer({"LINHAPTINT", "1-1000000000"});
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(lastLine(), "Lista grande demais: no maximo 100000 numeros.");
    line("");

    // "3a" is read by its leading digits as point 3. P12 matches a description regardless of case.
    // The missing 44 is reported and adds no line, which leaves two: 1 to 3 and 3 to 7.
    answer({"LINHAPTNUM", "1", "3a", "P12", "44"});
    EXPECT_TRUE(printed("Ponto 44 nao encontrado."));
    line("");
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines()[0]->vertices[0].z, 10);
    EXPECT_EQ(lines()[0]->vertices[1].z, 12);
    EXPECT_EQ(lastEnd().y, 10); // P12 is the description of point 7
    EXPECT_EQ(lastEnd().x, 0);

    ed->doc.entities.clear();
    ed->viewScale = 2; // 20 pixels are 10 m
    // The first two clicks are 1 m from points 2 and 3 and snap to them. The undo removes the one
    // line between them. The last click is about 14.1 m from the nearest point, beyond reach.
    answer({"LINHAPTOBJ", "9,0", "10,11", "u", "20,20"});
    EXPECT_TRUE(printed("Ponto 2"));
    EXPECT_TRUE(printed("Ponto 3"));
    EXPECT_TRUE(printed("Nenhum ponto COGO aqui."));
    EXPECT_TRUE(lines().empty());
    line("");
}

TEST_F(LineCommands, LatitudeLongitudeSetsTheZoneAsAnUndoStep) {
    ASSERT_EQ(ed->doc.utmZone, 0);
    // 91 is outside the latitude range and the empty longitude is refused; both are asked again.
    // Longitude -46.6 lies in zone 23, between -48 and -42.
    answer({"LINHALATLON", "91", "-23.5", "", "-46.6"});
    EXPECT_TRUE(printed("Latitude invalida."));
    EXPECT_TRUE(printed("Longitude invalida."));
    EXPECT_TRUE(printed("Fuso UTM definido: 23S"));
    EXPECT_EQ(ed->doc.utmZone, 23);
    // Only messages after this mark are searched: the zone is set by the first point and must not
    // be announced again by the second.
    const size_t before = ed->history.size();
    answer({"-23.4", "-46.5", ""});
    for (size_t i = before; i < ed->history.size(); ++i) EXPECT_EQ(ed->history[i].find("Fuso"), std::string::npos);
    ASSERT_EQ(lines().size(), 1u);
    double e = 0, n = 0;
    ASSERT_TRUE(kz::geoToDrawing(ed->doc, -23.4, -46.5, e, n));
    EXPECT_NEAR(lastEnd().x, e, 1e-6);
    EXPECT_NEAR(lastEnd().y, n, 1e-6);
    ed->undo(); // the line
    ed->undo(); // the zone
    EXPECT_EQ(ed->doc.utmZone, 0);

    // A drawing whose system takes no geographic coordinates makes no point.
    kz::CrsDef local;
    local.kind = 9;
    kz::setDrawingCrs(ed->doc, local);
    ed->doc.utmZone = 23;
    ed->doc.entities.clear();
    answer({"LINHALATLON", "-23.5", "-46.6", "-23.4", "-46.5", ""});
    EXPECT_TRUE(printed("O sistema de coordenadas do desenho nao aceita latitude/longitude."));
    EXPECT_TRUE(lines().empty());
}

TEST_F(LineCommands, SideShotsRadiateFromOneSetUp) {
    // The early undo finds no shot to remove, the second removes the shot at 180, and "x" is
    // refused as a distance before 7 is taken. Two lines remain.
    answer({"LINHABALIZA", "0,0", "0,100", "u", "90", "10", "180", "5", "u", "270", "x", "7", ""});
    EXPECT_TRUE(printed("Irradiacao: Az 90d00'00,0\"  D=10,000  -> E=10,000  N=0,000"));
    EXPECT_TRUE(printed("Informe uma distancia (valor ou clique)."));
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_NEAR(lines()[1]->vertices[1].x, -7, 1e-12);
    EXPECT_NEAR(lines()[1]->vertices[1].y, 0, 1e-12);
    // Shots start at the station, not at the end of the previous shot.
    EXPECT_EQ(lines()[1]->vertices[0].x, 0);
}

TEST_F(LineCommands, ExtendTangentAndPerpendicular) {
    const int32_t id = addSegment({0, 0}, {10, 0});
    line("LINHAEXT");
    // The click is nearer to (10, 0), so that end moves: 10 + 5 = 15.
    click({9, 0});
    line("5");
    EXPECT_TRUE(printed("Novo comprimento: 15,000"));
    click({14, 0});
    // Shortening by more than the length carries the end past the start: 15 - 17 = -2, reported as
    // a length of 2.
    line("-17");
    EXPECT_TRUE(printed("Novo comprimento: 2,000"));
    EXPECT_NEAR(ed->doc.findEntity(id)->vertices[1].x, -2, 1e-12);
    // A distance of zero ("-0") reports the length and takes no undo step.
    const size_t undo = ed->undoStack.size();
    click({-2, 0});
    line("-0");
    EXPECT_EQ(lastLine(), "Novo comprimento: 2,000");
    EXPECT_EQ(ed->undoStack.size(), undo);
    line("");
    EXPECT_EQ(running(), "");
    ed->doc.entities.clear();

    addCircle({0, 0}, 6);
    // The tangent from 10 away to a circle of radius 6 is sqrt(100 - 36) = 8 long. Two tangents
    // exist, and the side clicked chooses between them.
    answer({"LINHATAN", "10,0"});
    click({0, 6});
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_NEAR(lines()[0]->length(), 8, 1e-9);
    EXPECT_GT(lastEnd().y, 0);
    answer({"10,0"});
    click({0, -6});
    EXPECT_LT(lastEnd().y, 0);
    answer({"1,1"});
    click({0, -6});
    EXPECT_EQ(lastLine(), "O ponto esta dentro do circulo.");
    line("");
    ed->doc.entities.clear();

    addSegment({0, 0}, {10, 0});
    answer({"LINHAPERP", "5,5"});
    click({2, 0});
    EXPECT_NEAR(lastEnd().x, 5, 1e-12);
    EXPECT_NEAR(lastEnd().y, 0, 1e-12);
    EXPECT_TRUE(printed("Linha perpendicular: D=5,000  Az 180d00'00,0\""));
    // The foot at x = 15 lies beyond the segment, which ends at 10: the perpendicular meets the
    // line as extended.
    answer({"15,5"});
    click({8, 0});
    EXPECT_NEAR(lastEnd().x, 15, 1e-12);
    line("");
}

TEST_F(LineCommands, DeflectionAndObjectEnds) {
    kz::Entity raised = kz::makeEntity(kz::EntLine, "0");
    raised.vertices = {{0, 0, 12}, {10, 0, 12}};
    addEntity(raised);
    line("LINHADEF");
    click({9, 0});
    // The picked line arrives heading 90 at (10, 0), and a negative deflection turns left: 90 -
    // 8.5 = 81.5.
    answer({"-8.5", "20", "0", "10", ""});
    ASSERT_EQ(lines().size(), 3u);
    // Index 0 is the picked line itself, so the legs begin at 1. The first leg starts at the
    // height of the picked end but ends at height 0.
    const kz::Entity* leg = lines()[1];
    EXPECT_NEAR(std::atan2(leg->vertices[1].x - leg->vertices[0].x, leg->vertices[1].y - leg->vertices[0].y) / kDeg,
                81.5, 1e-9);
    EXPECT_EQ(leg->vertices[0].z, 12);
    EXPECT_EQ(leg->vertices[1].z, 0);
    EXPECT_NEAR(lines()[2]->length(), 10, 1e-9); // deflection 0 continues straight
    EXPECT_NEAR(std::atan2(lines()[2]->vertices[1].x - lines()[2]->vertices[0].x,
                           lines()[2]->vertices[1].y - lines()[2]->vertices[0].y) /
                    kDeg,
                81.5, 1e-9);

    line("LINHADOFIM");
    // The near end is now (0, 0), so the new line continues west, away from the picked one, and
    // keeps its height of 12 at both ends.
    click({1, 0});
    line("5");
    EXPECT_NEAR(lastEnd().x, -5, 1e-12);
    EXPECT_EQ(lines().back()->vertices[0].z, 12);
    EXPECT_EQ(lastEnd().z, 12);
    line("");
    ed->doc.entities.clear();

    addArc({0, 0}, 10, 0, 90 * kDeg);
    answer({"LINHADOFIM"});
    click({0.5, 10});
    line("4");
    EXPECT_NEAR(lastEnd().x, -4, 1e-9); // on counter-clockwise from the top
    EXPECT_NEAR(lastEnd().y, 10, 1e-9);
    click({10, 0.5});
    line("4");
    EXPECT_NEAR(lastEnd().x, 10, 1e-9); // on clockwise from the east end
    EXPECT_NEAR(lastEnd().y, -4, 1e-9);
    line("");
    addCircle({50, 50}, 3);
    line("LINHADOFIM");
    // A circle has no end to continue from, so the pick is refused.
    click({53, 50});
    EXPECT_EQ(lastLine(), "Selecione linha, polilinha aberta ou arco.");
    line("");
}

TEST_F(LineCommands, StationAndOffset) {
    line("LINHAEST");
    EXPECT_TRUE(printed("Nenhum alinhamento."));
    kz::Alignment a;
    // The axis runs due north for 200 m and its first station is 1000, so it covers stations 1000
    // to 1200.
    a.pis = {{0, 0}, {0, 200}};
    a.startStation = 1000;
    a.stationInterval = 20;
    a.rebuildElements();
    ed->doc.alignments.push_back(a);
    line("LINHAEST");
    EXPECT_EQ(prompt(), "Estaca (m ou n+resto)");
    // Station 0 is off the axis, yet the command stays open: the answers that follow reach it
    // without its name being typed again.
    answer({"0", ""});
    EXPECT_TRUE(printed("Estaca fora do eixo."));
    // 50+0 is 50 * 20 = 1000, the start of the axis, and the offset of 5 goes to the right, which
    // is east here. The empty answer after 1100 belongs to the offset prompt and does not end the
    // chain.
    answer({"50+0", "5", "1100", ""});
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_NEAR(lines()[0]->vertices[0].x, 5, 1e-9);
    EXPECT_NEAR(lines()[0]->vertices[0].y, 0, 1e-9);
    EXPECT_NEAR(lastEnd().x, 5, 1e-9); // the offset is kept
    EXPECT_NEAR(lastEnd().y, 100, 1e-9);
    // The undo option appears in the prompt once the chain has something to take back.
    EXPECT_EQ(prompt(), "Estaca (m ou n+resto) [Desfazer]");
    line("");
}

} // namespace
} // namespace kztest
