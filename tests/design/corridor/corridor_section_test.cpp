#include <cmath>

#include "core/design/corridor/section_presets.h"
#include "tests/design/corridor/corridor_fixture.h"

namespace kztest {
namespace {

using kz::CorridorSection;
using kz::Vec3;

class CorridorSection_ : public CorridorSession {
protected:
    // Flat terrain at 100 over a box around a straight alignment along +x, 300 m long, at a
    // constant grade.
    void straight(double grade) {
        addGrid("TN", -20, -120, 320, 120, 10, [](double, double) { return 100.0; });
        addAlignment("EIXO-1", {{0, 0}, {300, 0}}, {{0, grade}, {300, grade}});
    }
    bool section(const kz::Corridor& c, double station, CorridorSection& out, std::vector<kz::Vec2> left = {},
                 std::vector<kz::Vec2> right = {}) {
        return c.sectionAt(ed->doc.alignments[0], ed->doc.surfaces[0], station, ed->doc.norm, left, right, out);
    }
    // Offset of a section point: the alignment runs along +x, so the right is -y.
    static double offset(const Vec3& p) { return -p.y; }
};

TEST_F(CorridorSection_, PresetsAreTheTenInOrder) {
    const auto& p = kz::sectionPresets();
    ASSERT_EQ(p.size(), 10u);
    EXPECT_EQ(p[0].name, "Rodovia pista simples");
    EXPECT_EQ(p[9].name, "Dique / aterro com crista");
    EXPECT_DOUBLE_EQ(p[1].curbHeight, 0.15);
    EXPECT_DOUBLE_EQ(p[1].stripWidth, 2);
    EXPECT_DOUBLE_EQ(p[5].stripCrossfall, -1);
    EXPECT_EQ(p[8].description, "Fundo de 1,00 m, taludes 1,5:1 (greide = fundo da vala)");
    EXPECT_EQ(&p, &kz::sectionPresets()); // made once
}

// Fill and cut on flat ground, with and without a ditch: the 15 points and the areas, which the
// polygons between the lines give exactly.
TEST_F(CorridorSection_, FillCutAndDitchOnFlatGround) {
    struct Case {
        const char* name;
        double grade, ditch;
        double daylight, shoulderZ, fill, cut;
    };
    const Case cases[] = {
        {"fill 1 m", 101, 0, 4.5 + 0.88 * 1.5, 100.88, 2 * ((1 + 0.93) / 2 * 3.5 + 0.905 + 0.5808), 0},
        {"cut 1 m", 99, 0, 4.5 + 1.12, 98.88, 0, 2 * ((1 + 1.07) / 2 * 3.5 + 1.095 + 0.6272)},
        {"cut with ditch", 99, 0.5, 5.5 + 1.62, 98.88, 0,
         2 * ((1 + 1.07) / 2 * 3.5 + 1.095 + (1.12 + 1.62) / 2 * 0.5 + 1.62 * 0.5 + 1.62 * 1.62 / 2)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ed = std::make_unique<kz::Editor>();
        straight(k.grade);
        kz::Corridor c;
        c.ditchDepth = k.ditch;
        CorridorSection s;
        ASSERT_TRUE(section(c, 50, s));
        ASSERT_EQ(s.points.size(), 15u);
        EXPECT_NEAR(offset(s.points[7]), 0, 1e-12);
        EXPECT_NEAR(s.points[7].z, k.grade, 1e-12);
        EXPECT_NEAR(offset(s.points[8]), 3.5, 1e-12);
        EXPECT_NEAR(s.points[8].z, k.grade - 0.07, 1e-12);
        EXPECT_NEAR(offset(s.points[9]), 4.5, 1e-12);
        EXPECT_NEAR(s.points[9].z, k.shoulderZ, 1e-12);
        // No strip: the curb top and strip edge repeat the shoulder edge.
        EXPECT_EQ(s.points[10], s.points[9]);
        EXPECT_EQ(s.points[11], s.points[9]);
        EXPECT_NEAR(offset(s.points[14]), k.daylight, 1e-6);
        EXPECT_NEAR(-offset(s.points[0]), k.daylight, 1e-6);
        EXPECT_NEAR(s.points[14].z, 100, 1e-9);
        EXPECT_DOUBLE_EQ(s.pavementWidth, 9);
        EXPECT_NEAR(s.fillArea, k.fill, 0.005 * (k.fill + k.cut));
        EXPECT_NEAR(s.cutArea, k.cut, 0.005 * (k.fill + k.cut));
    }
}

TEST_F(CorridorSection_, RegionEndsBeforeItsEndStation) {
    straight(101);
    kz::Corridor c;
    kz::CorridorRegion r;
    r.startStation = 100;
    r.endStation = 200;
    r.laneWidth = 5;
    c.regions.push_back(r);
    struct Case {
        double station, lane;
    };
    for (Case k : {Case{99.99, 3.5}, Case{100, 5}, Case{199.99, 5}, Case{200, 3.5}}) {
        SCOPED_TRACE(k.station);
        CorridorSection s;
        ASSERT_TRUE(section(c, k.station, s));
        EXPECT_NEAR(offset(s.points[8]), k.lane, 1e-9);
        EXPECT_NEAR(-offset(s.points[6]), k.lane, 1e-9);
    }
}

TEST_F(CorridorSection_, BenchesUpToEightAndDaylightFillers) {
    struct Case {
        const char* name;
        double grade;
        size_t benchPoints; // before the daylight copies
    };
    for (Case k : {Case{"five benches", 90, 10}, Case{"at most eight", 60, 16}, Case{"lower than one", 99.5, 0}}) {
        SCOPED_TRACE(k.name);
        ed = std::make_unique<kz::Editor>();
        straight(k.grade);
        kz::Corridor c;
        c.benchHeight = 2;
        c.benchWidth = 2;
        CorridorSection s;
        ASSERT_TRUE(section(c, 50, s));
        ASSERT_EQ(s.points.size(), 47u);
        const Vec3 daylight = s.points[46];
        // Right bench points 30..45 from the slope foot (offset 4.5, z grade - 0.12) outward:
        // a run of 2 m rising 2 m, then a level bench of 2 m.
        const double foot = k.grade - 0.12;
        for (size_t j = 0; j < 16; ++j) {
            const Vec3& p = s.points[30 + j];
            if (j < k.benchPoints) {
                const double along = j % 2 == 0 ? double(j / 2) * 4 + 2 : double(j / 2 + 1) * 4;
                EXPECT_NEAR(offset(p), 4.5 + along, 1e-9) << j;
                EXPECT_NEAR(p.z, foot + double(j / 2 + 1) * 2, 1e-9) << j;
            } else {
                EXPECT_EQ(p, daylight) << j;
            }
            // The left side mirrors it, outermost first.
            EXPECT_NEAR(-offset(s.points[16 - j]), offset(p), 1e-9) << j;
        }
        EXPECT_NEAR(daylight.z, 100, 1e-9);
    }
}

TEST_F(CorridorSection_, SuperelevationAlongTheRunoff) {
    addGrid("TN", -100, -100, 700, 600, 20, [](double, double) { return 100.0; });
    // A left-hand curve of 200 m: its outer side is the right one.
    kz::Alignment& a = addAlignment("EIXO-1", {{0, 0}, {300, 0}, {300 + 300 / std::sqrt(2.0), 300 / std::sqrt(2.0)}},
                                    {{0, 101}, {600, 101}}, {0, 200, 0});
    size_t arc = 0;
    while (arc < a.elements.size() && !a.elements[arc].isArc) ++arc;
    ASSERT_LT(arc, a.elements.size());
    ASSERT_EQ(a.elements[arc].turn, 1);
    const double arcStart = a.elements[arc].station, arcEnd = arcStart + a.elements[arc].length;
    kz::Corridor c;
    c.superelevation = true;
    c.designSpeed = 60;
    c.maxSuperelevation = 8;
    const double e = 8 * (2 * 3600 / (127 * 0.23) / 200 - std::pow(3600 / (127 * 0.23) / 200, 2));
    const double runoff = 3.5 * (e + 2) / 0.65;
    struct Case {
        const char* name;
        double station, outer, inner;
    };
    const double g0 = (e + 2) * 2.0 / 3 - 2;
    const Case cases[] = {
        {"tangent before", arcStart - runoff, -2, -2},
        {"arc start", arcStart, g0, -std::max(g0, 2.0)},
        {"middle", (arcStart + arcEnd) / 2, e, -e},
        {"runoff start, inner still normal", arcStart - 2 * runoff / 3 + runoff * 0.1, (e + 2) * 0.1 - 2, -2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CorridorSection s;
        ASSERT_TRUE(section(c, k.station, s));
        const double grade = s.points[7].z;
        EXPECT_NEAR((s.points[8].z - grade) / 3.5 * 100, k.outer, 1e-9);
        EXPECT_NEAR((s.points[6].z - grade) / 3.5 * 100, k.inner, 1e-9);
    }
    // A curve whose superelevation is not above the normal crossfall keeps its crown.
    c.laneCrossfall = -7;
    CorridorSection s;
    ASSERT_TRUE(section(c, (arcStart + arcEnd) / 2, s));
    EXPECT_NEAR((s.points[8].z - s.points[7].z) / 3.5 * 100, -7, 1e-9);
}

TEST_F(CorridorSection_, EdgePolylinesSetTheLaneWidth) {
    straight(101);
    kz::Corridor c;
    struct Case {
        const char* name;
        double leftAt, expected;
    };
    for (Case k : {Case{"at 6 m", 6, 6}, Case{"too near", 0.2, 3.5}, Case{"too far", 90, 3.5}}) {
        SCOPED_TRACE(k.name);
        CorridorSection s;
        ASSERT_TRUE(section(c, 50, s, {{-10, k.leftAt}, {400, k.leftAt}}));
        EXPECT_NEAR(-offset(s.points[6]), k.expected, 1e-9);
        EXPECT_NEAR(offset(s.points[8]), 3.5, 1e-9);
        EXPECT_NEAR(s.pavementWidth, k.expected + 3.5 + 2, 1e-9);
    }
}

TEST_F(CorridorSection_, FailsOffTheGradeOrTheTerrain) {
    addGrid("TN", -20, -10, 320, 10, 5, [](double, double) { return 100.0; });
    addAlignment("EIXO-1", {{0, 0}, {300, 0}}, {{20, 108}, {300, 108}});
    kz::Corridor c;
    CorridorSection s;
    EXPECT_FALSE(section(c, 10, s)); // before the first PVI
    EXPECT_FALSE(section(c, 50, s)); // the 8 m fill runs off the 10 m half-width terrain
    c.fillSlope = 0.05;              // steep enough to meet it
    EXPECT_TRUE(section(c, 50, s));
}

} // namespace
} // namespace kztest
