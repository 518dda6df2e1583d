#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/design/platform/platform_axis.h"
#include "core/design/platform/platform_volumes.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "design/grading/terrain_fixtures.h"
#include "support/dense_balance.h"
#include "support/editor_session.h"

using namespace kz;

TEST(PlatformVolumes, AverageEndAreas) {
    std::vector<PlatformSection> s(2);
    s[1].station = 20;
    s[0].cutArea = 10;
    s[1].cutArea = 14;
    const SectionVolumes v = sectionVolumes(s);
    EXPECT_EQ(v.totalCut(), 240);
    EXPECT_EQ(v.totalFill(), 0);
    EXPECT_EQ(sectionVolumes({s[0]}).totalCut(), 0);
}

namespace {

class PlatformBalance : public kztest::EditorSession {
protected:
    PlatformAxis axis;
    PlatformSectionInputs in;
    Entity contour;

    void make(Surface terrain, VolAxisParams p, bool withContour) {
        ed->doc.surfaces.push_back(std::move(terrain));
        ed->doc.assignIds();
        Entity e = makeEntity(EntPolyline, "0");
        e.vertices = {{50, 100, 0}, {150, 100, 0}};
        p.axis = ed->doc.addEntity(e).id;
        if (withContour) {
            contour = makeEntity(EntPolyline, "0");
            contour.vertices = {{50, 90, 0}, {150, 90, 0}, {150, 110, 0}, {50, 110, 0}};
            contour.closed = true;
            p.left = p.right = ed->doc.addEntity(contour).id;
            p.contour = true;
        }
        std::string error;
        ASSERT_TRUE(buildPlatformAxis(ed->doc, p, axis, error)) << error;
        in.terrain = &ed->doc.surfaces.front();
        in.params = p;
        in.axis = &axis.alignment;
        in.axisLength = axis.length;
        in.stations = axis.stations;
        if (withContour) {
            in.outline = ed->doc.findEntity(p.left);
            for (const Vec3& v : in.outline->vertices) in.outlineRing.push_back(v.xy());
            in.contourSlopes = p.talude;
        }
    }
};

} // namespace

// A symmetric valley z = 100 + 0.1 |y - 100| under a flat 20 m platform: cut equals fill at
// 100 + 0.1 x 5.
TEST_F(PlatformBalance, SymmetricValleyBalancesAtItsClosedForm) {
    VolAxisParams p;
    p.slope = 0;
    make(kztest::gridTin("TN", 0, 0, 200, 200, 40, [](double, double y) { return 100 + 0.1 * std::fabs(y - 100); }), p,
         false);
    StartElevationBalance found;
    ASSERT_TRUE(compensateStartElevation(in, false, found));
    const double z0 = found.z0;
    EXPECT_NEAR(z0, 100.5, 1.5e-3);
    EXPECT_TRUE(found.rounded);
    const SectionVolumes v = sectionVolumes(buildPlatformSections(in, z0));
    EXPECT_EQ(startElevationLines(found, v.totalCut(), v.totalFill()),
              std::vector<std::string>{"Cota inicial compensada (corte = aterro pelas secoes): " + formatComma(z0, 3) +
                                       "."});
}

TEST_F(PlatformBalance, OffTheTerrainKeepsTheTypedElevation) {
    VolAxisParams p;
    make(kztest::gridTin("TN", 500, 500, 600, 600, 4, [](double, double) { return 100.0; }), p, false);
    StartElevationBalance found;
    found.z0 = 7;
    EXPECT_FALSE(compensateStartElevation(in, false, found));
    EXPECT_EQ(found.z0, 7);
}

// Ring slopes: the exact refinement balances the platform with its slopes TIN against TIN.
TEST_F(PlatformBalance, RingSlopesBalanceExactly) {
    VolAxisParams p;
    p.slope = 0;
    p.talude = true;
    make(kztest::inclinedTerrain(), p, true);
    StartElevationBalance found;
    ASSERT_TRUE(compensateStartElevation(in, true, found));
    EXPECT_TRUE(found.exact);
    const double z0 = found.z0;
    const double d = exactBalanceDifference(in, z0);
    // One millimetre of start elevation moves about the platform's area (2000 m2) x 0.001.
    EXPECT_LT(std::fabs(d), 3.0) << z0;
    EXPECT_NEAR(z0, 105, 0.3);
}

// The start elevation against a dense scan of cut minus fill (by sections, and with the ring
// slopes exactly), each sign change halved: as close as the scan comes, give or take what the
// rounding to the millimetre moves, on a dome, a bowl, a saddle, two hills and terrains that end
// a few metres beyond the platform. There the slopes stop reaching the terrain, the sections'
// balance stands metres from the exact one, and the exact search, kept within 1.5 m of it,
// stopped at its edge: 775 m3 apart on the dome, 4,484 m3 on the saddle.
TEST_F(PlatformBalance, ComesAsCloseAsADenseScan) {
    struct Case {
        const char* name;
        double x0, y0, x1, y1; // the terrain's extent
        std::function<double(double, double)> z;
        bool ring;
    };
    auto dome = [](double x, double y) { return 110 - ((x - 100) * (x - 100) + (y - 100) * (y - 100)) / 200; };
    auto bowl = [](double x, double y) { return 100 + ((x - 100) * (x - 100) + (y - 100) * (y - 100)) / 200; };
    auto saddle = [](double x, double y) { return 105 + ((x - 100) * (x - 100) - (y - 100) * (y - 100)) / 100; };
    auto hills = [](double x, double y) {
        return 100 + 6 * std::exp(-((x - 70) * (x - 70) + (y - 100) * (y - 100)) / 300) +
            6 * std::exp(-((x - 130) * (x - 130) + (y - 100) * (y - 100)) / 300);
    };
    const Case cases[] = {
        {"a dome", 0, 0, 200, 200, dome, false},
        {"a dome, ring slopes", 0, 0, 200, 200, dome, true},
        {"a dome ending beside the platform, ring slopes", 40, 80, 160, 120, dome, true},
        {"a bowl", 0, 0, 200, 200, bowl, false},
        {"a saddle", 0, 0, 200, 200, saddle, false},
        {"a saddle ending beside the platform, ring slopes", 45, 85, 155, 115, saddle, true},
        {"two hills, ring slopes", 0, 0, 200, 200, hills, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ed->doc.surfaces.clear();
        ed->doc.entities.clear();
        in = PlatformSectionInputs{};
        VolAxisParams p;
        p.slope = 0;
        p.talude = c.ring;
        make(kztest::gridTin("TN", c.x0, c.y0, c.x1, c.y1, 40, c.z), p, c.ring);
        StartElevationBalance found;
        ASSERT_TRUE(compensateStartElevation(in, c.ring, found));
        const double z0 = found.z0;
        auto net = [&](double z, double& g) {
            if (!c.ring) return sectionBalanceDifference(in, z, g);
            g = exactBalanceDifference(in, z);
            return in.toeRing.size() >= 3;
        };
        double lo = 1e300, hi = -1e300;
        for (const Vec3& v : in.terrain->vertices)
            if (v.x >= 50 && v.x <= 150 && v.y >= 90 && v.y <= 110) lo = std::min(lo, v.z), hi = std::max(hi, v.z);
        const kztest::DenseBalance dense = kztest::denseBalance(net, lo - 1, hi + 1, 60, 5e-4);
        double at = 0, below = 0, above = 0;
        ASSERT_TRUE(net(z0, at));
        net(z0 - 5e-4, below);
        net(z0 + 5e-4, above);
        const double rounding = std::max(std::fabs(above - at), std::fabs(below - at));
        EXPECT_LE(std::fabs(at), 1.05 * dense.best + rounding + 0.01)
            << z0 << "; a scan found " << dense.best << " at " << dense.level;
    }
}

TEST_F(PlatformBalance, VolumeRowGridAndTables) {
    VolAxisParams p;
    make(kztest::flatTerrain(100), p, false);
    for (const auto& [step, grid] : {std::pair{5.0, 1.0}, {0.3, 0.25}, {1.2, 0.6}})
        EXPECT_DOUBLE_EQ(platformVolumeRow(*ed, "NIV-EIXO-1", "TN", step).gridSpacing, grid);
    TablePlacement place;
    place.corner = {0, 0};
    place.h = 1;
    place.gap = 6;
    placePlatformTable(*ed, place, "A", {"x"}, {{"1"}}, {5});
    const double first = place.corner.y;
    placePlatformTable(*ed, place, "B", {"x"}, {{"1"}}, {5});
    EXPECT_LT(place.corner.y, first - 6);
    EXPECT_LT(first, -6);
}
