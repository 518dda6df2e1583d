#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/design/grading/levelling/apply_level.h"
#include "core/design/grading/levelling/level_sections.h"
#include "core/document/model/document.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/geom2d.h"
#include "design/grading/terrain_fixtures.h"
#include "support/dense_balance.h"
#include "support/label_overlaps.h"
#include "support/editor_session.h"

using namespace kz;
using namespace kz::grading;

namespace {

std::vector<Vec3> rect3(double x0, double y0, double w, double h, double z = 0) {
    return {{x0, y0, z}, {x0 + w, y0, z}, {x0 + w, y0 + h, z}, {x0, y0 + h, z}};
}

class Levelling : public kztest::EditorSession {
protected:
    void withTerrain(Surface t) {
        ed->doc.surfaces.push_back(std::move(t));
        ed->doc.assignIds();
    }
    LevelSettings params() const {
        LevelSettings s;
        s.gridLabels = false;
        s.sectionGraphs = false;
        return s;
    }
};

} // namespace

// Each method's relative level at fixed offsets from the centroid (100, 100).
TEST(LevelRel, MethodsAtFixedOffsets) {
    const Surface t = kztest::inclinedTerrain();
    const std::vector<Vec3> rect = rect3(80, 90, 40, 20); // long sides first
    const Vec2 c{100, 100};
    struct Case {
        int method;
        double slopeX, slopeY, fall, azimuth;
        Vec2 at;
        double rel;
    } cases[] = {
        {0, 0, 0, 2, 0, {110, 100}, 0},      {1, 1, 0, 2, 0, {110, 100}, 0.10},   {1, 1, 0, 2, 0, {100, 110}, 0},
        {1, 0, -2, 2, 0, {100, 110}, -0.20}, {2, 0, 0, 2, 90, {110, 100}, -0.20}, {2, 0, 0, 2, 0, {100, 110}, -0.20},
        {2, 0, 0, 2, 0, {100, 90}, 0.20},    {3, 0, 0, 2, 0, {100, 110}, -0.20}, // long side 10 m from the ridge
        {3, 0, 0, 2, 0, {100, 90}, -0.20},   {3, 0, 0, 2, 0, {120, 100}, 0},     // on the ridge
        {4, 0, 0, 2, 0, {106, 108}, -0.20},  {5, 0, 0, 2, 0, {94, 92}, 0.20},     {7, 0, 0, 2, 0, {100, 50}, 105},
        {7, 0, 0, 2, 0, {500, 50}, 0}, // off the terrain
        {42, 0, 0, 2, 0, {110, 100}, 0},
    };
    for (const Case& k : cases) {
        LevelSettings s;
        s.method = k.method;
        s.slopeX = k.slopeX;
        s.slopeY = k.slopeY;
        s.fallSlope = k.fall;
        s.fallAzimuth = k.azimuth;
        EXPECT_NEAR(levelRel(s, rect, c, t)(k.at), k.rel, 1e-9) << "method " << k.method;
    }
}

TEST(LevelRel, FunctionKeepsItsConstantsWhenTheSpecChanges) {
    const Surface t = kztest::flatTerrain();
    LevelSettings s;
    s.method = 4;
    auto rel = levelRel(s, rect3(80, 90, 40, 20), {100, 100}, t);
    s.fallSlope = 50;
    EXPECT_NEAR(rel({110, 100}), -0.2, 1e-12);
}

// Method 6: the least-squares plane through the elevated vertices, against the normal equations
// solved independently; two elevated vertices or collinear ones give 0.
TEST(LevelRel, FittedPlaneThroughTheVertexElevations) {
    const Surface t = kztest::flatTerrain();
    LevelSettings s;
    s.method = 6;
    const Vec2 c{100, 100};
    // Three vertices: the plane passes through them; the fourth at 0 is ignored.
    std::vector<Vec3> three{{80, 90, 101}, {120, 90, 103}, {120, 110, 104}, {80, 110, 0}};
    auto rel = levelRel(s, three, c, t);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(rel(three[i].xy()), three[i].z, 1e-9);
    // Five vertices off a plane: z = a + b dx + c dy by least squares (3 x 3 normal equations by
    // Cramer's rule).
    std::vector<Vec3> five{{80, 90, 101}, {120, 90, 103.5}, {120, 110, 104}, {80, 110, 102.2}, {100, 80, 100.7}};
    double m[3][3] = {}, r[3] = {};
    for (const Vec3& v : five) {
        const double row[3] = {1, v.x - c.x, v.y - c.y};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) m[i][j] += row[i] * row[j];
            r[i] += row[i] * v.z;
        }
    }
    auto det = [](double a[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
            a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    double x[3];
    for (int k = 0; k < 3; ++k) {
        double a[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) a[i][j] = j == k ? r[i] : m[i][j];
        x[k] = det(a) / det(m);
    }
    auto fit = levelRel(s, five, c, t);
    for (Vec2 p : {Vec2{100, 100}, Vec2{130, 70}, Vec2{85, 115}})
        EXPECT_NEAR(fit(p), x[0] + x[1] * (p.x - c.x) + x[2] * (p.y - c.y), 1e-9);
    EXPECT_EQ(levelRel(s, {{80, 90, 101}, {120, 90, 103}, {120, 110, 0}}, c, t)({90, 95}), 0);
    EXPECT_EQ(levelRel(s, {{80, 80, 101}, {90, 90, 103}, {100, 100, 104}}, c, t)({90, 95}), 0);
}

// A horizontal plane compensated at factor 1 over the inclined terrain sits at the nodes' mean
// terrain; the volume row of "NIV-1" then balances (up to the grid's sampling of the footprint).
TEST_F(Levelling, CompensatedHorizontalPlaneBalances) {
    withTerrain(kztest::inclinedTerrain());
    LevelSettings s = params();
    s.gridSpacing = 5;
    const LevelResult r = applyLevel(*ed, s, rect3(47.5, 47.5, 105, 65), 1, false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.surfaceName, "NIV-1");
    EXPECT_EQ(r.search, LevelSearch::Complete);
    EXPECT_NEAR(r.designLevel, 105, 1e-6); // mean of 100 + 0.05 x over x = 50..150
    EXPECT_NEAR(r.area, 105 * 65, 1e-9);
    EXPECT_EQ(r.nodeCount, 21 * 13);
    EXPECT_NEAR(r.cutVolume, r.fillVolume, 0.02 * r.cutVolume);
    ASSERT_EQ(ed->doc.volumeRows.size(), 1u);
    EXPECT_EQ(ed->doc.volumeRows[0].name, "NIV-1 Plano horizontal");
    EXPECT_EQ(ed->doc.volumeRows[0].comparison, "NIV-1");
    EXPECT_TRUE(ed->undoStack.empty()); // the caller takes the snapshot
    for (const Entity& e : ed->doc.entities) EXPECT_EQ(ed->doc.groups.at(e.group), "Nivelamento NIV-1");
}

TEST_F(Levelling, SwellFactorRaisesTheLevelUntilFillIsFactorTimesCut) {
    withTerrain(kztest::inclinedTerrain());
    LevelSettings s = params();
    s.swellFactor = 1.25;
    const LevelResult r = applyLevel(*ed, s, rect3(47.5, 47.5, 105, 65), 1, false);
    ASSERT_TRUE(r.ok);
    EXPECT_GT(r.designLevel, 105);
    EXPECT_NEAR(r.fillVolume, 1.25 * r.cutVolume, 0.02 * r.fillVolume);
}

// With slopes the trial TINs balance cut x factor against fill including the slopes.
TEST_F(Levelling, CompensatedWithSlopesBalancesTheSlopesToo) {
    withTerrain(kztest::inclinedTerrain());
    LevelSettings s = params();
    s.slopesToTerrain = true;
    s.modifiedTerrain = true;
    const LevelResult r = applyLevel(*ed, s, rect3(60, 60, 80, 80), 2, false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.search, LevelSearch::Complete);
    EXPECT_NEAR(r.cutVolume, r.fillVolume, 0.001 * r.cutVolume);
    ASSERT_NE(ed->doc.findSurfaceByName("TN+NIV-2"), nullptr);
    size_t toes = 0, hachures = 0;
    for (const Entity& e : ed->doc.entities) {
        toes += e.layer == "C-OFFSET";
        hachures += e.layer == "C-TALUDE";
    }
    EXPECT_EQ(toes, 1u);
    EXPECT_GT(hachures, 10u);
}

// The compensated level with slopes against a dense scan of the levels it searches (3 m either
// side of the balance without slopes), each typed with slopes and each sign change halved: as
// close as the scan comes on a dome, a dome whose terrain ends 15 m beyond the area (its slopes
// stop reaching it), a bowl, a saddle, two hills and a ridge.
TEST_F(Levelling, CompensatedWithSlopesComesAsCloseAsADenseScan) {
    struct Case {
        const char* name;
        double extent; // the terrain runs -extent..extent each way
        std::function<double(double, double)> z;
        std::vector<Vec3> outline;
    };
    auto dome = [](double x, double y) { return 110 - (x * x + y * y) / 200; };
    const Case cases[] = {
        {"a dome", 80, dome, rect3(-30, -30, 60, 60)},
        {"a dome ending beside the area", 45, dome, rect3(-30, -30, 60, 60)},
        {"a bowl", 80, [](double x, double y) { return 100 + (x * x + y * y) / 200; }, rect3(-30, -30, 60, 60)},
        {"a saddle", 50, [](double x, double y) { return 105 + (x * x - y * y) / 200; }, rect3(-30, -30, 60, 60)},
        {"two hills", 60,
         [](double x, double y) {
             return 100 + 8 * std::exp(-((x - 25) * (x - 25) + y * y) / 300) +
                 8 * std::exp(-((x + 25) * (x + 25) + y * y) / 300);
         },
         rect3(-40, -20, 80, 40)},
        {"a ridge", 50, [](double x, double y) { return 105 - x * x / 150 + y / 20; }, rect3(-30, -30, 60, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ed->doc.surfaces.clear();
        ed->doc.volumeRows.clear();
        ed->doc.entities.clear();
        withTerrain(kztest::gridTin("TN", -c.extent, -c.extent, c.extent, c.extent, 40, c.z));
        LevelSettings s = params();
        const double flat = applyLevel(*ed, s, c.outline, 1, false).designLevel;
        s.slopesToTerrain = true;
        const LevelResult r = applyLevel(*ed, s, c.outline, 1, false);
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.search, LevelSearch::Complete);
        const double apart = std::fabs(r.cutVolume - r.fillVolume);
        // Typed levels with the same slopes give the balance the search measures.
        s.compensated = false;
        const kztest::DenseBalance dense = kztest::denseBalance(
            [&](double z, double& g) {
                s.baseLevel = z;
                const LevelResult typed = applyLevel(*ed, s, c.outline, 1, false);
                g = typed.cutVolume - typed.fillVolume;
                return typed.ok;
            },
            flat - 3, flat + 3, 60, 6.0 / double(1 << 26));
        const double good = std::max(r.area * 2 * 6.0 / double(1 << 26), 0.01);
        EXPECT_LE(apart, std::max(1.05 * dense.best, good))
            << r.designLevel << "; a scan found " << dense.best << " at " << dense.level;
    }
}

TEST_F(Levelling, GivenLevelsAndMethodSeven) {
    withTerrain(kztest::flatTerrain(100));
    LevelSettings s = params();
    s.compensated = false;
    s.baseLevel = 101;
    EXPECT_EQ(applyLevel(*ed, s, rect3(50, 50, 20, 20), 1, false).designLevel, 101);
    s.method = 6;
    EXPECT_EQ(applyLevel(*ed, s, rect3(50, 50, 20, 20), 2, false).designLevel, 0);
    s.method = 7;
    s.compensated = true; // never compensated
    s.heightOverTerrain = 0.5;
    const LevelResult r = applyLevel(*ed, s, rect3(50, 50, 20, 20), 3, false);
    EXPECT_EQ(r.designLevel, 0.5);
    EXPECT_EQ(r.search, LevelSearch::None);
    EXPECT_NEAR(r.fillVolume, 400 * 0.5, 1e-6);
}

TEST_F(Levelling, OutlinesRefusedAndTheCentroidAlone) {
    withTerrain(kztest::inclinedTerrain());
    LevelSettings s = params();
    // Three vertices whose last repeats the first.
    EXPECT_FALSE(applyLevel(*ed, s, {{10, 10, 0}, {20, 10, 0}, {10, 10, 0}}, 1, false).ok);
    EXPECT_FALSE(applyLevel(*ed, s, rect3(500, 500, 10, 10), 1, false).ok);
    EXPECT_TRUE(ed->doc.entities.empty());
    EXPECT_TRUE(ed->doc.volumeRows.empty());
    // Smaller than one grid cell: the centroid is the one node.
    const LevelResult r = applyLevel(*ed, s, rect3(101, 101, 2, 2), 1, false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.nodeCount, 1);
    EXPECT_NEAR(r.designLevel, 100 + 0.05 * 102, 1e-9);
    // A repeated closing vertex is levelled as if absent.
    std::vector<Vec3> closed = rect3(50, 50, 20, 20);
    closed.push_back(closed.front());
    EXPECT_EQ(applyLevel(*ed, s, closed, 2, false).area, 400);
}

// 1000 x 1000 m at spacing 1: the spacing grows to 5.0625 before the nodes are laid.
TEST_F(Levelling, GridGrowsPastFortyThousandCells) {
    withTerrain(kztest::gridTin("TN", -10, -10, 1010, 1010, 4, [](double, double) { return 50.0; }));
    LevelSettings s = params();
    s.gridSpacing = 1;
    const LevelResult r = applyLevel(*ed, s, rect3(0.5, 0.5, 1000, 1000), 1, false);
    ASSERT_TRUE(r.ok);
    int n = 0;
    for (int k = 0; k * 5.0625 <= 1000.5; ++k) n += k * 5.0625 > 0.5;
    EXPECT_EQ(r.nodeCount, n * n);
}

TEST_F(Levelling, GridLabelsEveryKthNode) {
    withTerrain(kztest::flatTerrain(100));
    LevelSettings s = params();
    s.gridLabels = true;
    s.compensated = false;
    s.baseLevel = 99.5;
    s.gridSpacing = 1;
    // 60 x 60 nodes inside: 3600, every second one labelled.
    const LevelResult r = applyLevel(*ed, s, rect3(0.5, 0.5, 60, 60), 1, false);
    ASSERT_EQ(r.nodeCount, 3600);
    size_t points = 0, cutTexts = 0, groundTexts = 0, designTexts = 0;
    for (const Entity& e : ed->doc.entities) {
        points += e.type == EntPoint;
        // The drawn elevations and cut read with the decimal comma of every other drawn text.
        groundTexts += e.type == EntText && e.text == "100,00";
        designTexts += e.type == EntText && e.text == "99,50";
        if (e.type == EntText && e.text == "C 0,50") {
            ++cutTexts;
            EXPECT_EQ(e.color, 5);
            EXPECT_NEAR(e.height, 0.7 * ed->doc.labelHeight, 1e-12);
        }
    }
    EXPECT_EQ(points, 1800u);
    EXPECT_EQ(cutTexts, 1800u);
    EXPECT_EQ(groundTexts, 1800u);
    EXPECT_EQ(designTexts, 1800u);
}

TEST_F(Levelling, RelevellingReplacesTheSurfaceAndItsRowUnderTheSameId) {
    withTerrain(kztest::flatTerrain(100));
    LevelSettings s = params();
    applyLevel(*ed, s, rect3(50, 50, 20, 20), 3, false);
    const int32_t id = ed->doc.findSurfaceByName("NIV-3")->id;
    s.method = 4;
    applyLevel(*ed, s, rect3(50, 50, 20, 20), 3, false);
    EXPECT_EQ(ed->doc.findSurfaceByName("NIV-3")->id, id);
    ASSERT_EQ(ed->doc.volumeRows.size(), 1u);
    EXPECT_EQ(ed->doc.volumeRows[0].name, "NIV-3 Ponto alto no centro (4 aguas)");
    EXPECT_EQ(ed->doc.surfaces.size(), 2u);
}

TEST(LevelSectionsGeometry, LineCrossingsAndContains) {
    const std::vector<Vec2> sq = kztest::square(0, 0, 10);
    const std::vector<double> t = lineCrossings(sq, {5, 5}, {1, 0});
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[0], -5, 1e-12);
    EXPECT_NEAR(t[1], 5, 1e-12);
    // Along an edge: the parallel edge gives nothing, the adjacent ones their shared vertices.
    EXPECT_EQ(lineCrossings(sq, {5, 0}, {1, 0}).size(), 2u);
    EXPECT_TRUE(lineCrossings({{0, 0}}, {0, 0}, {1, 0}).empty());
    EXPECT_TRUE(polygonContains(sq, {10.00005, 5}, 1e-4));
    EXPECT_FALSE(polygonContains(sq, {10.001, 5}, 1e-4));
}

TEST_F(Levelling, CircleGetsFourRadialSections) {
    withTerrain(kztest::inclinedTerrain());
    LevelSettings s = params();
    s.sectionGraphs = true;
    std::vector<Vec3> circle;
    for (int i = 0; i < 36; ++i)
        circle.push_back({100 + 30 * std::cos(i * kPi / 18), 100 + 30 * std::sin(i * kPi / 18), 0});
    const LevelResult r = applyLevel(*ed, s, circle, 1, true);
    ASSERT_TRUE(r.radialSections);
    ASSERT_EQ(r.sections.size(), 4u);
    EXPECT_EQ(r.sections[1].label, "R2  (az 45,0 graus)");
    EXPECT_EQ(r.sections[1].station, 45);
    // W = V + max(0.15 V, 2) with V the farthest crossing, about the radius.
    EXPECT_NEAR(r.sectionHalfWidth, 30 * 1.15, 0.2);
    // The east-west cut R3 (az 90) across the inclined terrain: cut east of the centre, fill west.
    EXPECT_GT(r.sections[2].cutArea, 10);
    EXPECT_NEAR(r.sections[2].cutArea, r.sections[2].fillArea, 0.05 * r.sections[2].cutArea);
    // R1 runs north-south along the terrain's contour at about the level: next to no area.
    EXPECT_LT(r.sections[0].cutArea + r.sections[0].fillArea, 0.1 * r.sections[2].cutArea);
}

// A 100 m rectangle: U = 10, nine cuts S1..S9 at stations 10..90; section areas against the
// triangles between the lines.
TEST_F(Levelling, RectangleGetsNinePerpendicularSections) {
    withTerrain(kztest::inclinedTerrain());
    LevelSettings s = params();
    s.sectionGraphs = true;
    s.compensated = false;
    s.baseLevel = 104; // terrain 102.5 .. 107.5 along x
    const LevelResult r = applyLevel(*ed, s, rect3(50, 90, 100, 20), 1, false);
    ASSERT_FALSE(r.radialSections);
    ASSERT_EQ(r.sections.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_NEAR(r.sections[i].station, 10.0 * double(i + 1), 1e-9);
        const std::string& label = r.sections[i].label;
        EXPECT_EQ(label,
                  std::string(1, 'S') + std::to_string(i + 1) + "  Est " + kz::stationText(10.0 * double(i + 1)));
        // Across the x axis the terrain is level at 100 + 0.05 x; the design is 104 over 20 m.
        const double x = 50 + 10.0 * double(i + 1), d = 104 - (100 + 0.05 * x);
        EXPECT_NEAR(d > 0 ? r.sections[i].fillArea : r.sections[i].cutArea, std::fabs(d) * 20, 1e-6) << i;
    }
}

TEST_F(Levelling, SectionSheetsDrawGraphsTitleAndTable) {
    withTerrain(kztest::inclinedTerrain());
    LevelSettings s = params();
    s.sectionGraphs = true;
    std::vector<LevelResult> results{applyLevel(*ed, s, rect3(50, 90, 100, 20), 1, false)};
    const SectionStyle before = ed->doc.sectionStyle;
    drawLevelSectionSheets(*ed, results, {50, 90}, 0);
    EXPECT_EQ(ed->doc.sectionStyle.verticalExaggeration, before.verticalExaggeration);
    size_t title = 0, onSheet = 0;
    for (const Entity& e : ed->doc.entities) {
        if (e.layer.rfind("SEC-NIV-1-", 0) == 0) ++onSheet;
        if (e.type == EntText &&
            e.text ==
                "SE\xC3\x87\xC3\x95"
                "ES TRANSVERSAIS - NIV-1 (perpendiculares ao eixo maior)")
            ++title;
    }
    EXPECT_EQ(title, 1u);
    EXPECT_GT(onSheet, 20u);
    EXPECT_EQ(lastLine().substr(0, 4), "  9 ");
    // Drawing again replaces the sheet.
    drawLevelSectionSheets(*ed, results, {50, 90}, 0);
    size_t again = 0;
    for (const Entity& e : ed->doc.entities) again += e.layer.rfind("SEC-NIV-1-", 0) == 0;
    EXPECT_EQ(again, onSheet);
}

// At a large text height the first sections' captions, and the labels on a level design's many
// vertices, keep off the sheet's title and off each other.
TEST_F(Levelling, SectionSheetLabelsKeepOffTheTitle) {
    withTerrain(kztest::inclinedTerrain());
    LevelSettings s = params();
    s.sectionGraphs = true;
    std::vector<LevelResult> results{applyLevel(*ed, s, rect3(50, 90, 100, 20), 1, false)};
    for (double height : {1.5, 3.0}) {
        SCOPED_TRACE(height);
        ed->doc.labelHeight = height;
        drawLevelSectionSheets(*ed, results, {50, 90}, 0);
        std::vector<Entity> texts;
        for (const Entity& e : ed->doc.entities)
            if (e.type == EntText && e.layer == "SEC-NIV-1-TXT") texts.push_back(e);
        ASSERT_GT(texts.size(), 20u);
        const std::vector<std::string> covering = kztest::textsCovering(texts);
        EXPECT_TRUE(covering.empty()) << covering.size() << " pairs, first " << covering.front();
    }
}
