/*
 * Checks what verifyProject reports for alignments, corridors and natural terrain, with most road
 * cases using the default profile and its 70 km/h. The documents hold just what a case needs, so
 * the asserted list sizes also show that the other checks stay silent. Findings are then read by
 * position, with the graver ones in front. The terrain tests start from terrainProfile, which
 * turns the road and slope checks off.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "core/document/model/document.h"
#include "core/norms/norm_formulas.h"
#include "core/norms/project_checks.h"
#include "tests/norms/norm_mesh.h"

namespace {

// An axis with two legs of 1000 m meeting at a right angle. Radii and spiral lengths run parallel
// to the PIs, and only the middle PI can carry a curve, so the end entries stay 0.
kz::Alignment threePis(double radius, double spiral) {
    kz::Alignment a;
    a.name = "EIXO-1";
    a.pis = {{0, 0}, {1000, 0}, {1000, 1000}};
    a.radii = {0, radius, 0};
    a.spiralLengths = {0, spiral, 0};
    return a;
}

TEST(ProjectChecks, RadiusOf150mAt70kmh) {
    kz::Document doc;
    doc.alignments.push_back(threePis(150, 0));
    const auto list = kz::verifyProject(doc, kz::NormProfile{});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].severity, 3);
    EXPECT_EQ(list[0].category, "Curva horizontal");
    EXPECT_EQ(list[0].object, "EIXO-1 PI1");
    // The limit follows from V² / (127 (e + f)): with e = 0.08 and a side friction of 0.15, 4900 /
    // (127 x 0.23) gives 167.8 m.
    EXPECT_EQ(list[0].problem, "Raio 150,0 m menor que o m\xC3\xADnimo 167,8 m para V = 70 km/h (e = 8%)");
    EXPECT_EQ(list[1].severity, 1);
    EXPECT_EQ(list[1].problem, "Curva circular sem espiral com R = 150,0 m < 2450 m: exige supereleva\xC3\xA7\xC3\xA3o e transi\xC3\xA7\xC3\xA3o");
    // The view radius of a curve finding is the curve's own radius.
    EXPECT_DOUBLE_EQ(list[1].viewRadius, 150);
    // A short spiral is an alert instead of the attention finding.
    doc.alignments[0] = threePis(500, 10);
    const auto spiral = kz::verifyProject(doc, kz::NormProfile{});
    ASSERT_EQ(spiral.size(), 1u);
    EXPECT_EQ(spiral[0].category, "Espiral de transi\xC3\xA7\xC3\xA3o");
    // A platform's alignment is no road.
    doc.meta["VOLEIXO:1"] = "an0=EIXO-1;slope=1;";
    for (const kz::CheckIssue& c : kz::verifyProject(doc, kz::NormProfile{})) EXPECT_NE(c.object, "EIXO-1 PI1");
}

TEST(ProjectChecks, GradeLimits) {
    struct Case {
        double rise, run;
        int severity; // -1: no finding
        const char* category;
    };
    // The default limit is 5 %. A grade above it is severity 2 up to 1.5 times the limit, so 7.5 %
    // is still 2 and 7.6 % is 3. A level stretch passes at 50 m and draws a severity 1 finding at
    // 60 m.
    const Case cases[] = {
        {5, 100, -1, ""},        {7.5, 100, 2, "Rampa"}, {7.6, 100, 3, "Rampa"},
        {0, 50, -1, ""},         {0, 60, 1, "Rampa"},
    };
    for (const Case& c : cases) {
        kz::Document doc;
        kz::Alignment a;
        a.pvis = {{0, 100, 0}, {c.run, 100 + c.rise, 0}};
        doc.alignments.push_back(a);
        const auto list = kz::verifyProject(doc, kz::NormProfile{});
        // The loop goes on here because there is no element to index in an empty list.
        if (c.severity < 0) {
            EXPECT_TRUE(list.empty()) << c.rise;
            continue;
        }
        ASSERT_EQ(list.size(), 1u) << c.rise;
        EXPECT_EQ(list[0].severity, c.severity) << c.rise;
        EXPECT_EQ(list[0].category, c.category);
        EXPECT_FALSE(list[0].placed); // no PI, no point: listed, never marked
    }
    // Accessibility: 9 % against 8.33 cites NBR 9050; with 12 the road limit of 10 holds.
    kz::NormProfile p;
    p.acessibilidade = true;
    p.rampaMax = 10;
    kz::Document doc;
    kz::Alignment a;
    a.pvis = {{0, 100, 0}, {100, 109, 0}};
    doc.alignments.push_back(a);
    auto list = kz::verifyProject(doc, p);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].category, "Rampa acess\xC3\xADvel");
    EXPECT_EQ(list[0].norm, "ABNT NBR 9050 (rampa at\xC3\xA9 8,33%)");
    p.rampaAcessivelMax = 12;
    EXPECT_TRUE(kz::verifyProject(doc, p).empty());
}

TEST(ProjectChecks, VerticalCurveLimits) {
    const double kMin = kz::kCrestFor(70);
    struct Case {
        double length;
        int severity;
    };
    // The grades are +4 % and -4 %, so A = 8 and the least length is K x A = 8 kMin. That length
    // itself passes, 70 % of it is severity 2 and 50 % is severity 3. No curve at all gives 2, not
    // 3.
    const Case cases[] = {{0, 2}, {8 * kMin, -1}, {8 * kMin * 0.7, 2}, {8 * kMin * 0.5, 3}};
    for (const Case& c : cases) {
        kz::Document doc;
        kz::Alignment a;
        a.pvis = {{0, 100, 0}, {100, 104, c.length}, {200, 100, 0}};
        doc.alignments.push_back(a);
        const auto list = kz::verifyProject(doc, kz::NormProfile{});
        if (c.severity < 0) {
            EXPECT_TRUE(list.empty());
            continue;
        }
        ASSERT_EQ(list.size(), 1u) << c.length;
        EXPECT_EQ(list[0].severity, c.severity) << c.length;
        EXPECT_EQ(list[0].category, "Curva vertical");
        if (c.length == 0) {
            // For a missing curve the finding carries the length 0 as its value and the required
            // length as its limit.
            EXPECT_DOUBLE_EQ(list[0].value, 0);
            EXPECT_DOUBLE_EQ(list[0].limit, 8 * kMin);
            EXPECT_EQ(list[0].problem.rfind("PVI convexo sem curva vertical (A = 8,00%)", 0), 0u);
        }
    }
}

TEST(ProjectChecks, CorridorSections) {
    kz::Document doc;
    kz::Corridor c;
    c.name = "COR-A";
    // No alignment of this name exists yet, so the three findings have no position. Once it is
    // added they take the first PI of the axis.
    c.alignmentName = "EIXO-1";
    c.laneWidth = 3;
    c.cutSlope = 0; // a vertical face: no division by zero
    c.fillSlope = 1;
    doc.corridors.push_back(c);
    const auto list = kz::verifyProject(doc, kz::NormProfile{});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].problem, "Faixa de 3,00 m menor que 3,50 m");
    EXPECT_EQ(list[1].problem, "Talude de corte 1V:0,00H mais \xC3\xADngreme que 1V:1,00H");
    EXPECT_EQ(list[2].problem, "Talude de aterro 1V:1,00H mais \xC3\xADngreme que 1V:1,50H");
    for (const kz::CheckIssue& i : list) EXPECT_FALSE(i.placed);
    // Radius 0 means no curve, so the axis adds no finding of its own; one at its middle PI would
    // have x = 1000 and fail the loop below.
    doc.alignments.push_back(threePis(0, 0));
    // A first PI away from the origin tells a real position from a default of zero.
    doc.alignments[0].pis[0] = {7, 8};
    for (const kz::CheckIssue& i : kz::verifyProject(doc, kz::NormProfile{})) {
        EXPECT_TRUE(i.placed);
        EXPECT_DOUBLE_EQ(i.position.x, 7);
    }
    // Road and accessibility off: corridors are not looked at.
    kz::NormProfile p;
    p.rodovia = false;
    EXPECT_TRUE(kz::verifyProject(doc, p).empty());
}

TEST(ProjectChecks, EqualSeveritiesKeepProductionOrder) {
    kz::Document doc;
    kz::Alignment a;
    a.name = "B";
    // A rise of 7 m over 100 m lies between 5 % and 7.5 %, hence severity 2. It comes before the
    // narrow lane because alignments are checked before corridors.
    a.pvis = {{0, 100, 0}, {100, 107, 0}};
    doc.alignments.push_back(a);
    kz::Corridor c;
    c.laneWidth = 3;
    doc.corridors.push_back(c);
    const auto list = kz::verifyProject(doc, kz::NormProfile{});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].severity, 2);
    EXPECT_EQ(list[1].category, "Se\xC3\xA7\xC3\xA3o-tipo");
}

// A profile with only the natural terrain left to judge. Setting declividadeLoteamento to 0 drops
// the subdivision limit, so findings come from the angle appGraus alone.
kz::NormProfile terrainProfile() {
    kz::NormProfile p;
    p.rodovia = false;
    p.taludes = false;
    p.terrenoNatural = true;
    p.declividadeLoteamento = 0;
    return p;
}

TEST(TerrainChecks, SmallZonesAndTheExactLimit) {
    kz::NormProfile p = terrainProfile();
    p.appGraus = 30;
    // The square rises exactly at the limit of 30 degrees, and a face at the limit still counts.
    // Its side of 32 m gives 1024 m2 and a height of 32 x 0.577 = 18.5 m, the numbers in the
    // message.
    const double limit = std::tan(30 * 3.14159265358979323846 / 180);
    std::vector<kz::Vec3> points;
    std::vector<int32_t> triangles;
    kztest::addSquare(points, triangles, 0, 0, 32, limit);
    kz::Document doc;
    doc.surfaces.push_back(kztest::meshOf("TN", points, triangles));
    auto list = kz::verifyProject(doc, p);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].category, "Encosta natural > 30 graus");
    EXPECT_NE(list[0].problem.find(" | mancha de 1024 m2, desn\xC3\xADvel 18,5 m, m\xC3\xA1xima 30,0 graus"), std::string::npos);
    // 999 m2 is below the least area and counts nowhere.
    p.areaMinM2 = 1025;
    EXPECT_TRUE(kz::verifyProject(doc, p).empty());
}

TEST(TerrainChecks, TwelveZonesGiveTenFindingsAndASummary) {
    kz::NormProfile p = terrainProfile();
    std::vector<kz::Vec3> points;
    std::vector<int32_t> triangles;
    // The squares are 32 m wide, start 100 m apart and share no points, so they form twelve
    // separate zones. A gradient of 2 is about 63 degrees.
    for (int k = 0; k < 12; ++k) kztest::addSquare(points, triangles, 100.0 * k, 0, 32, 2);
    kz::Document doc;
    doc.surfaces.push_back(kztest::meshOf("TN", points, triangles));
    const auto list = kz::verifyProject(doc, p);
    // Ten zones are listed singly, and the summary still counts all twelve: 12 x 1024 = 12288 m2.
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list.back().problem, "Total: 12288 m2 (100,0% da superf\xC3\xAD" "cie) em 12 mancha(s)");
    EXPECT_EQ(list.back().unit, "m2");
    // Covered by a design surface: nothing to report.
    doc.surfaces.push_back(kztest::gridOf("COR-1", 12, 100, [](double, double) { return 0.0; }));
    EXPECT_TRUE(kz::verifyProject(doc, p).empty());
}

} // namespace
