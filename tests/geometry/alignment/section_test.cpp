#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/geometry/alignment/profile.h"
#include "core/geometry/alignment/section.h"
#include "core/geometry/alignment/towers.h"

namespace {

constexpr double kPi = 3.141592653589793;

// A planar TIN z = f(x, y) over the rectangle [x0, x1] x [y0, y1], two triangles: heights
// inside are exact for a linear f.
void addRectangle(kz::Surface& s, double x0, double y0, double x1, double y1,
                  const std::function<double(double, double)>& f) {
    const int32_t base = static_cast<int32_t>(s.vertices.size());
    for (kz::Vec2 p : {kz::Vec2{x0, y0}, kz::Vec2{x1, y0}, kz::Vec2{x1, y1}, kz::Vec2{x0, y1}})
        s.vertices.push_back({p.x, p.y, f(p.x, p.y)});
    s.triangles.insert(s.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

kz::Surface planeSurface(double x0, double y0, double x1, double y1, const std::function<double(double, double)>& f) {
    kz::Surface s;
    addRectangle(s, x0, y0, x1, y1, f);
    s.buildBorder();
    return s;
}

// Eastward axis from (0, 0) to (100, 0): offsets to the right are to the south.
kz::Alignment eastAxis(double gradeFrom = 0, double gradeTo = 100, double grade = 100) {
    kz::Alignment a;
    a.pis = {{0, 0}, {100, 0}};
    a.rebuildElements();
    a.pvis = {{gradeFrom, grade, 0}, {gradeTo, grade, 0}};
    return a;
}

kz::SectionTemplate flatPlatform() {
    kz::SectionTemplate t;
    t.width = 7;
    t.crossSlope = 0;
    return t;
}

TEST(PolylineYAt, InterpolatesInsideItsEnds) {
    const std::vector<kz::Vec2> p = {{0, 0}, {1, 1}, {1, 5}, {2, 5}};
    double y = -1;
    EXPECT_FALSE(kz::polylineYAt({}, 0, y));
    EXPECT_FALSE(kz::polylineYAt(p, -2e-9, y));
    EXPECT_FALSE(kz::polylineYAt(p, 2 + 2e-9, y));
    ASSERT_TRUE(kz::polylineYAt(p, 0.25, y));
    EXPECT_DOUBLE_EQ(y, 0.25);
    ASSERT_TRUE(kz::polylineYAt(p, 1, y)); // the vertical step belongs to the first segment
    EXPECT_DOUBLE_EQ(y, 1);
    ASSERT_TRUE(kz::polylineYAt(p, 1.5, y));
    EXPECT_DOUBLE_EQ(y, 5);
    ASSERT_TRUE(kz::polylineYAt({{3, 7}}, 3, y));
    EXPECT_DOUBLE_EQ(y, 7);
}

TEST(TerrainProfile, SamplesStepsElementStartsAndTheEnd) {
    kz::Alignment a;
    a.pis = {{0, 0}, {30, 0}, {30, 70}};
    a.rebuildElements();
    const kz::Surface s = planeSurface(-10, -10, 50, 50, [](double x, double y) { return x + 2 * y; });
    const std::vector<kz::ProfileSample> p = kz::terrainProfile(s, a, 40);
    const double want[][2] = {{0, 0}, {30, 30}, {40, 50}, {80, 130}, {100, -1}};
    ASSERT_EQ(p.size(), 5u);
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_DOUBLE_EQ(p[i].station, want[i][0]);
        EXPECT_EQ(p[i].found, want[i][1] >= 0) << i; // (30, 70) lies off the surface
        if (p[i].found) {
            EXPECT_NEAR(p[i].elevation, want[i][1], 1e-9);
        }
    }
    // A step landing within 1e-6 of an element start merges with it.
    const std::vector<kz::ProfileSample> q = kz::terrainProfile(s, a, 30.0000005);
    ASSERT_EQ(q.size(), 5u);
    EXPECT_DOUBLE_EQ(q[1].station, 30);
    EXPECT_DOUBLE_EQ(q[4].station, 100);
    // A step of 0 or less means 1 m.
    EXPECT_EQ(kz::terrainProfile(s, a, 0).size(), 101u);
    EXPECT_EQ(kz::terrainProfile(s, a, -5).size(), 101u);

    kz::Alignment empty;
    empty.startStation = 7;
    const std::vector<kz::ProfileSample> e = kz::terrainProfile(s, empty, 1);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].station, 7);
    EXPECT_FALSE(e[0].found);
}

TEST(TerrainSection, OffsetsClampedAndBadStepsRefused) {
    const kz::Surface s = planeSurface(-10, -50, 110, 50, [](double, double y) { return 50 + y; });
    const kz::Alignment a = eastAxis();
    std::string err;
    const std::vector<kz::Vec2> t = kz::terrainSection(s, a, 20, 10, 3, &err);
    EXPECT_TRUE(err.empty());
    const double offsets[] = {-10, -9, -6, -3, 0, 3, 6, 9, 10};
    ASSERT_EQ(t.size(), 9u);
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_DOUBLE_EQ(t[i].x, offsets[i]);
        EXPECT_NEAR(t[i].y, 50 - offsets[i], 1e-9); // right of an eastward axis is south
    }
    // Beyond the surface: only the covered offsets come back.
    EXPECT_EQ(kz::terrainSection(s, a, 20, 60, 10).size(), 11u);
    EXPECT_TRUE(kz::terrainSection(s, a, 150, 10, 1).empty());

    for (double bad : {0.0, -0.5, std::nan("")}) {
        err.clear();
        EXPECT_TRUE(kz::terrainSection(s, a, 20, 10, bad, &err).empty());
        EXPECT_FALSE(err.empty()) << bad;
    }
    err.clear();
    EXPECT_TRUE(kz::terrainSection(s, a, 20, 1e9, 1e-6, &err).empty());
    EXPECT_FALSE(err.empty());
}

TEST(CrossSection, CutFillAndOneSidedTerrain) {
    const kz::Alignment a = eastAxis();
    struct Case {
        const char* what;
        kz::Surface surface;
        std::vector<kz::Vec2> design;
        double cut, fill;
    };
    const auto flat = [](double z) { return [z](double, double) { return z; }; };
    const Case cases[] = {
        // 2 m above the platform: 1:1 cut slopes catch at ±5.5; 7·2 + 2·(2·2/2).
        {"cut",
         planeSurface(-10, -40, 110, 40, flat(102)),
         {{-5.5, 102}, {-3.5, 100}, {0, 100}, {3.5, 100}, {5.5, 102}},
         18,
         0},
        // 3 m below: 1.5:1 fill slopes catch at ±8; 7·3 + 2·(4.5·3/2).
        {"fill",
         planeSurface(-10, -40, 110, 40, flat(97)),
         {{-8, 97}, {-3.5, 100}, {0, 100}, {3.5, 100}, {8, 97}},
         0,
         34.5},
        // Terrain on the left (north) only: a catch point and areas on that side alone.
        {"one side", planeSurface(-10, 0, 110, 40, flat(102)), {{-5.5, 102}, {-3.5, 100}, {0, 100}, {3.5, 100}}, 9, 0},
        // Terrain level with the edges counts as fill; the catch point is the edge itself.
        {"level",
         planeSurface(-10, -40, 110, 40, flat(100)),
         {{-3.5, 100}, {-3.5, 100}, {0, 100}, {3.5, 100}, {3.5, 100}},
         0,
         0},
    };
    for (const Case& c : cases) {
        const kz::SectionResult r = kz::computeSection(c.surface, a, 50, flatPlatform(), 30);
        ASSERT_TRUE(r.valid) << c.what;
        EXPECT_EQ(r.station, 50);
        EXPECT_EQ(r.gradeElevation, 100);
        EXPECT_TRUE(r.label.empty());
        ASSERT_EQ(r.design.size(), c.design.size()) << c.what;
        for (size_t i = 0; i < c.design.size(); ++i) {
            EXPECT_NEAR(r.design[i].x, c.design[i].x, 1e-9) << c.what << " " << i;
            EXPECT_NEAR(r.design[i].y, c.design[i].y, 1e-9) << c.what << " " << i;
        }
        EXPECT_NEAR(r.cutArea, c.cut, 2e-3) << c.what;
        EXPECT_NEAR(r.fillArea, c.fill, 2e-3) << c.what;
    }
}

TEST(CrossSection, SideHillAndCrossSlope) {
    // Terrain rising 10 % to the north (left); platform falling 2 % to both edges.
    const kz::Surface s = planeSurface(-10, -40, 110, 40, [](double, double y) { return 100 + 0.1 * y; });
    kz::SectionTemplate t; // width 7, cross slope -2 %, cut 1:1, fill 1.5:1
    const kz::SectionResult r = kz::computeSection(s, eastAxis(), 50, t, 30);
    ASSERT_TRUE(r.valid);
    ASSERT_EQ(r.design.size(), 5u);
    const double d = 100 - 0.02 * 3.5;
    // Left (offset -m, terrain 100 + 0.1 m) in cut: d + (m - 3.5) = 100 + 0.1 m.
    const double mLeft = (100 - d + 3.5) / 0.9;
    // Right (terrain 100 - 0.1 m) in fill: d - (m - 3.5)/1.5 = 100 - 0.1 m.
    const double mRight = (d - 100 + 3.5 / 1.5) / (1 / 1.5 - 0.1);
    EXPECT_NEAR(r.design[0].x, -mLeft, 1e-4);
    EXPECT_NEAR(r.design[4].x, mRight, 1e-4);
    EXPECT_GT(r.cutArea, 0);
    EXPECT_GT(r.fillArea, 0);
}

TEST(CrossSection, VerticalSlopeMeetsTheTerrainAboveTheEdge) {
    const kz::Surface s = planeSurface(-10, -40, 110, 40, [](double, double) { return 102; });
    kz::SectionTemplate t = flatPlatform();
    t.cutSlope = 0;
    const kz::SectionResult r = kz::computeSection(s, eastAxis(), 50, t, 30);
    ASSERT_TRUE(r.valid);
    ASSERT_EQ(r.design.size(), 5u);
    EXPECT_EQ(r.design[0].x, -3.5);
    EXPECT_NEAR(r.design[0].y, 102, 1e-9);
    EXPECT_NEAR(r.design[4].y, 102, 1e-9);
    EXPECT_NEAR(r.cutArea, 14, 2e-3);
}

// A slope that meets the terrain neither within the half width nor before the terrain ends
// leaves the section short of its true areas, and the section says so.
TEST(CrossSection, SlopesThatMissTheTerrainCutTheSectionShort) {
    const auto flat = [](double z) { return [z](double, double) { return z; }; };
    struct Case {
        const char* what;
        kz::Surface surface;
        double halfWidth;
        double cutSlope;
        bool cutShort;
    };
    const Case cases[] = {
        // Cut 2 m: the 1:1 slopes meet the terrain 5.5 m from the axis.
        {"met within the half width", planeSurface(-10, -40, 110, 40, flat(102)), 30, 1, false},
        // Cut 10 m: the slopes would meet it 13.5 m out, past a half width of 10.
        {"half width too narrow", planeSurface(-10, -40, 110, 40, flat(110)), 10, 1, true},
        {"terrain ends first", planeSurface(-10, -8, 110, 8, flat(110)), 30, 1, true},
        // Terrain on the left only: the right edge is off the terrain, no slope leaves it.
        {"one side of terrain", planeSurface(-10, 0, 110, 40, flat(102)), 30, 1, false},
        {"vertical face", planeSurface(-10, -40, 110, 40, flat(110)), 10, 0, false},
    };
    for (const Case& c : cases) {
        kz::SectionTemplate t = flatPlatform();
        t.cutSlope = c.cutSlope;
        const kz::SectionResult r = kz::computeSection(c.surface, eastAxis(), 50, t, c.halfWidth);
        ASSERT_TRUE(r.valid) << c.what;
        EXPECT_EQ(r.cutShort, c.cutShort) << c.what;
        const std::vector<kz::SectionVolumeRow> rows = kz::computeSections(c.surface, eastAxis(), t, 50, c.halfWidth);
        ASSERT_EQ(rows.size(), 3u) << c.what;
        for (const kz::SectionVolumeRow& row : rows) EXPECT_EQ(row.cutShort, c.cutShort) << c.what;
    }
}

TEST(CrossSection, NoGradeOrNoTerrainIsNotValid) {
    const kz::Surface s = planeSurface(-10, -40, 110, 40, [](double, double) { return 101; });
    kz::Alignment noGrade = eastAxis();
    noGrade.pvis.clear();
    EXPECT_FALSE(kz::computeSection(s, noGrade, 50, flatPlatform(), 30).valid);
    EXPECT_FALSE(kz::computeSection(s, eastAxis(60, 100), 50, flatPlatform(), 30).valid);
    const kz::Surface far = planeSurface(500, 500, 600, 600, [](double, double) { return 101; });
    const kz::SectionResult r = kz::computeSection(far, eastAxis(), 50, flatPlatform(), 30);
    EXPECT_FALSE(r.valid);
    EXPECT_TRUE(r.terrain.empty());
}

TEST(SectionVolumes, AverageEndAreasAndBrokenChains) {
    // Cut 2 m everywhere except a gap in the terrain from x = 35 to 45, around station 40.
    kz::Surface s;
    addRectangle(s, -10, -40, 35, 40, [](double, double) { return 102; });
    addRectangle(s, 45, -40, 110, 40, [](double, double) { return 102; });
    s.buildBorder();
    std::vector<kz::SectionResult> sections;
    std::string err;
    const std::vector<kz::SectionVolumeRow> rows =
        kz::computeSections(s, eastAxis(), flatPlatform(), 20, 30, &sections, &err);
    EXPECT_TRUE(err.empty());
    struct Row {
        double station, cutVolume, cumulativeCut;
    };
    // Station 40 has no terrain: no row, and 60 starts its volumes again at 0.
    const Row want[] = {{0, 0, 0}, {20, 360, 360}, {60, 0, 360}, {80, 360, 720}, {100, 360, 1080}};
    ASSERT_EQ(rows.size(), 5u);
    ASSERT_EQ(sections.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].station, want[i].station);
        EXPECT_EQ(sections[i].station, rows[i].station);
        EXPECT_TRUE(sections[i].valid);
        EXPECT_NEAR(rows[i].cutArea, 18, 2e-3);
        EXPECT_NEAR(rows[i].cutVolume, want[i].cutVolume, 0.05) << i;
        EXPECT_NEAR(rows[i].cumulativeCut, want[i].cumulativeCut, 0.2) << i;
        EXPECT_EQ(rows[i].fillVolume, 0);
    }
}

TEST(SectionVolumes, StationsOutsideTheGradeGiveNoRows) {
    const kz::Surface s = planeSurface(-10, -40, 110, 40, [](double, double) { return 102; });
    std::vector<kz::SectionResult> sections;
    // Grade from station 50 on: 0, 20 and 40 are not valid.
    const std::vector<kz::SectionVolumeRow> rows =
        kz::computeSections(s, eastAxis(50, 100), flatPlatform(), 20, 30, &sections);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].station, 60);
    EXPECT_EQ(rows[0].cutVolume, 0);
    EXPECT_NEAR(rows[2].cumulativeCut, 720, 0.1);

    kz::Alignment none;
    EXPECT_LE(kz::computeSections(s, none, flatPlatform(), 20, 30).size(), 1u);
}

TEST(SectionVolumes, BadIntervalsAreRefusedNotRun) {
    const kz::Surface s = planeSurface(-10, -40, 110, 40, [](double, double) { return 102; });
    for (double bad : {0.0, -20.0, std::nan(""), 1e-9}) {
        std::string err;
        std::vector<kz::SectionResult> sections;
        EXPECT_TRUE(kz::computeSections(s, eastAxis(), flatPlatform(), bad, 30, &sections, &err).empty());
        EXPECT_TRUE(sections.empty());
        EXPECT_FALSE(err.empty()) << bad;
    }
}

TEST(Towers, AzimuthsDeflectionsAndElevations) {
    kz::Alignment line;
    const double turn = kPi / 6;
    line.pis = {{0, 0}, {100, 0}, {100 + 100 * std::cos(-turn), 100 * std::sin(-turn)}, {200, 200}};
    line.rebuildElements(); // radii 0: a transmission-line axis
    const kz::Surface s = planeSurface(-10, -100, 300, 300, [](double x, double) { return 10 + x; });
    const std::vector<kz::TowerStation> req = {{"T1", 0}, {"T2", 100}, {"T3", 150}, {"T9", 1e6}, {"T4", 200}};
    const std::vector<kz::TowerRow> rows = kz::towerRows(line, &s, req);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].number, "T1");
    EXPECT_NEAR(rows[0].azimuth, kPi / 2, 1e-12);
    EXPECT_EQ(rows[0].deflection, 0); // the first PI is no interior PI
    EXPECT_TRUE(rows[0].hasElevation);
    EXPECT_NEAR(rows[0].elevation, 10, 1e-9);
    // At the PI the station belongs to the incoming leg; a right turn is positive.
    EXPECT_EQ(rows[1].number, "T2");
    EXPECT_NEAR(rows[1].azimuth, kPi / 2, 1e-12);
    EXPECT_NEAR(rows[1].deflection, kPi / 6, 1e-12);
    EXPECT_NEAR(rows[2].azimuth, kPi / 2 + kPi / 6, 1e-12);
    EXPECT_EQ(rows[2].deflection, 0);
    // The third PI turns left (azimuth 120 degrees to about 3): a negative deflection.
    const kz::Vec2 pi2 = line.pis[2];
    EXPECT_EQ(rows[3].number, "T4");
    EXPECT_NEAR(rows[3].station, 200, 1e-12);
    EXPECT_NEAR(kz::distance(rows[3].point, pi2), 0, 1e-9);
    const double azOut = std::fmod(kPi / 2 - std::atan2(200 - pi2.y, 200 - pi2.x) + 2 * kPi, 2 * kPi);
    EXPECT_NEAR(rows[3].deflection, azOut - (kPi / 2 + kPi / 6), 1e-12);
    EXPECT_LT(rows[3].deflection, 0);

    const std::vector<kz::TowerRow> bare = kz::towerRows(line, nullptr, req);
    ASSERT_EQ(bare.size(), 4u);
    EXPECT_FALSE(bare[0].hasElevation);
    // Azimuths stay in [0, 2 pi) for a westward leg.
    kz::Alignment west;
    west.pis = {{0, 0}, {-10, 0}};
    west.rebuildElements();
    const std::vector<kz::TowerRow> w = kz::towerRows(west, nullptr, {{"A", 5}});
    ASSERT_EQ(w.size(), 1u);
    EXPECT_NEAR(w[0].azimuth, 3 * kPi / 2, 1e-12);
}

} // namespace
