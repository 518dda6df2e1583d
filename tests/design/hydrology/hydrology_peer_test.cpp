// The water path, the catchment and the slope arrows against GRASS GIS on the same terrains
// (tests/data/hydrology/grass_hydrology.txt, made by make_grass_table.sh beside it): the drop's
// end within two cells of r.drain's, the catchment's area within 5 % of r.water.outlet's, the
// arrows' grade within 0.5 % and direction within 2 degrees of r.slope.aspect's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/design/hydrology/catchment.h"
#include "core/design/hydrology/slope_arrows.h"
#include "core/design/hydrology/water_path.h"
#include "core/geometry/tin/surface.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"
#include "tests/design/hydrology/hydro_fixtures.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCell = 1; // the rasters' cell, m

const kz::Surface& terrain(const std::string& name) {
    static std::map<std::string, kz::Surface> made;
    auto it = made.find(name);
    if (it == made.end()) it = made.emplace(name, hydrotest::peerSurface(name)).first;
    return it->second;
}

// Checks every row, counting the rows of each kind.
void checkTable(const kztest::PeerTable& table, std::map<std::string, int>& kinds) {
    for (const std::string& row : table.lines) {
        std::istringstream in(row);
        std::string kind, name;
        in >> kind >> name;
        if (kind.empty()) continue;
        const kz::Surface& s = terrain(name);
        ++kinds[kind];
        if (kind == "GOTA") {
            kz::Vec2 start, end;
            in >> start.x >> start.y >> end.x >> end.y;
            const std::vector<kz::Vec3> path = kz::traceWaterPath(s, start, 40000);
            ASSERT_GE(path.size(), 2u) << row;
            EXPECT_LE(kz::distance(path.back().xy(), end), 2 * kCell)
                << row << ": ends at " << path.back().x << ", " << path.back().y;
        } else if (kind == "BACIA") {
            kz::Vec2 outlet;
            double radius = 0, area = 0;
            in >> outlet.x >> outlet.y >> radius >> area;
            // As BACIA's click takes it: at least half a cell of the height grid. 1.4142 in the
            // table is the cell itself, the radius the command offers on these surfaces.
            const kz::CatchmentResult r = kz::traceCatchment(s, outlet, std::max(radius, 0.5 * s.gridCell));
            EXPECT_LE(std::fabs(r.area - area), 0.05 * area) << row << ": " << r.area;
        } else if (kind == "SETA") {
            kz::Vec2 at;
            double slope = 0, aspect = 0;
            in >> at.x >> at.y >> slope >> aspect;
            // The arrows of a 20 m spacing stand at 10, 30, ..., 190: on the sample points.
            const std::vector<kz::SlopeArrow> arrows = kz::slopeArrows(s, kz::arrowGridSide(s, 20));
            const kz::SlopeArrow* found = nullptr;
            for (const kz::SlopeArrow& a : arrows)
                if (kz::distance((a.tail + a.tip) / 2, at) < 1e-6) found = &a;
            ASSERT_NE(found, nullptr) << row;
            EXPECT_LE(std::fabs(found->gradePercent - slope), 0.005 * slope) << row << ": " << found->gradePercent;
            const kz::Vec2 v = found->tip - found->tail;
            double diff = std::atan2(v.y, v.x) * 180 / kPi - aspect;
            diff = std::remainder(diff, 360.0);
            EXPECT_LE(std::fabs(diff), 2) << row << ": " << std::atan2(v.y, v.x) * 180 / kPi;
        } else {
            ADD_FAILURE() << "unknown row " << row;
        }
    }
}

TEST(HydrologyPeer, AgreesWithTheCommittedGrassTable) {
    const kztest::PeerTable table = kztest::readPeerTable(kztest::dataPath("hydrology/grass_hydrology.txt"));
    ASSERT_TRUE(table.found);
    std::map<std::string, int> kinds;
    checkTable(table, kinds);
    EXPECT_EQ(kinds.at("GOTA"), 3);
    EXPECT_EQ(kinds.at("BACIA"), 5);
    EXPECT_EQ(kinds.at("SETA"), 10);
}

#ifdef _WIN32
TEST(HydrologyPeer, LiveGrassRun) { GTEST_SKIP() << "GRASS GIS is not reachable under Wine"; }
#else
TEST(HydrologyPeer, LiveGrassRun) {
    if (!kztest::haveTool("grass") || !kztest::haveTool("gdal_grid") ||
        kztest::runTool(std::string(kztest::debianPython()) + " -c 'import numpy, osgeo'").status != 0)
        GTEST_SKIP() << "no GRASS GIS, gdal_grid, python3-numpy or python3-gdal";
    kztest::TempFolder folder;
    const std::filesystem::path fresh = folder.path() / "grass_hydrology.txt";
    const std::string env =
        "HOME=" + kztest::quoted(folder.path().string()) + " TMPDIR=" + kztest::quoted(folder.path().string());
    const kztest::ToolRun run =
        kztest::runTool(env + " sh " + kztest::quoted(kztest::dataPath("hydrology/make_grass_table.sh").string()) +
                        " " + kztest::quoted(fresh.string()));
    ASSERT_EQ(run.status, 0) << run.out;
    const kztest::PeerTable table = kztest::readPeerTable(fresh);
    ASSERT_TRUE(table.found);
    if (!kztest::writePeerTables()) {
        EXPECT_EQ(table.lines, kztest::readPeerTable(kztest::dataPath("hydrology/grass_hydrology.txt")).lines);
    }
    std::map<std::string, int> kinds;
    checkTable(table, kinds);
    kztest::keepFreshTable(fresh, "hydrology/grass_hydrology.txt");
}
#endif

} // namespace
