// Entities drawn in tilted object coordinate systems at UTM magnitudes, read and compared with
// the world coordinates an independent DXF library gives for them (good/ocs_tilted.expect, made
// by tests/data/dxf/make_ocs_fixtures.py). When the library is installed the script also runs
// again into a folder of this test, and the fresh file is checked against the fresh table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/document/model/block_insert.h"
#include "core/geometry/base/geom2d.h"
#include "io/dxf/dxf_test_support.h"
#include "tests/support/temp_folder.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace kz {
namespace {

constexpr double kPlanTolerance = 1e-6;

std::vector<std::vector<std::string>> rowsOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::vector<std::string>> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::vector<std::string> w;
        std::string t;
        while (s >> t) w.push_back(t);
        if (!w.empty()) out.push_back(w);
    }
    return out;
}

// Every row of the table holds in the drawing read from the file.
void expectTable(const std::string& dxf, const std::string& table) {
    Document doc;
    std::string error;
    ASSERT_TRUE(readDXF(doc, dxf, error, nullptr, 0, nullptr)) << error;
    const auto rows = rowsOf(table);
    ASSERT_GT(rows.size(), 100u);
    // A block kept as an insert is looked at through the program's own explosion.
    std::vector<Entity> exploded;
    for (const Entity& e : doc.entities.items())
        if (e.type == EntInsert)
            if (const BlockDef* b = findBlock(doc, e.text)) {
                const size_t from = exploded.size();
                appendInsertEntities(e, *b, 0, exploded, nullptr, nullptr, false);
                for (size_t k = from; k < exploded.size(); ++k) exploded[k].layer = e.layer;
            }
    std::map<std::string, std::vector<const Entity*>> byLayer;
    for (const Entity& e : doc.entities.items())
        if (e.type != EntInsert) byLayer[e.layer].push_back(&e);
    // The plan is what an insert entity places; its elevation is not checked.
    std::set<const Entity*> planOnly;
    for (const Entity& e : exploded) byLayer[e.layer].push_back(&e), planOnly.insert(&e);
    for (const auto& r : rows) {
        const auto& ents = byLayer[r[1]];
        ASSERT_FALSE(ents.empty()) << r[1];
        if (r[0] == "point") {
            const Vec3 want{std::stod(r[2]), std::stod(r[3]), std::stod(r[4])};
            // The nearest vertex or loop point in space; a circle or arc offers its nearest point.
            double best = 1e300, plan = 0, dz = 0;
            bool zCounts = true;
            const auto offer = [&](Vec2 q, double z) {
                if (!zCounts) z = want.z;
                const double p = std::hypot(q.x - want.x, q.y - want.y), d = std::hypot(p, z - want.z);
                if (d < best) best = d, plan = p, dz = std::fabs(z - want.z);
            };
            for (const Entity* e : ents) {
                zCounts = !planOnly.count(e);
                if (e->type == EntCircle || e->type == EntArc) {
                    const Vec3 c = e->vertices[0];
                    const double a = std::atan2(want.y - c.y, want.x - c.x);
                    offer(c.xy() + Vec2{std::cos(a), std::sin(a)} * e->radius, c.z);
                    continue;
                }
                for (const Vec3& v : e->vertices) offer(v.xy(), v.z);
                for (const auto& loop : e->loops)
                    for (const Vec2& q : loop) offer(q, want.z);
            }
            EXPECT_LT(plan, kPlanTolerance) << r[1] << " " << r[2] << " " << r[3];
            EXPECT_LT(dz, kPlanTolerance) << r[1] << " z " << r[4];
        } else if (r[0] == "onarc") {
            // The inner points of a bulge lie on the library's arc, in space.
            ASSERT_EQ(ents.size(), 1u) << r[1];
            const Vec3 c{std::stod(r[2]), std::stod(r[3]), std::stod(r[4])};
            const double radius = std::stod(r[5]);
            size_t on = 0;
            for (const Vec3& v : ents[0]->vertices)
                on += std::fabs(std::hypot(v.x - c.x, v.y - c.y, v.z - c.z) - radius) < kPlanTolerance;
            EXPECT_GE(on, 10u) << r[1];
        } else if (r[0] == "text") {
            ASSERT_EQ(ents.size(), 1u) << r[1];
            const Entity& t = *ents[0];
            ASSERT_EQ(t.type, EntText);
            EXPECT_LT(std::hypot(t.vertices[0].x - std::stod(r[2]), t.vertices[0].y - std::stod(r[3])), kPlanTolerance)
                << r[1];
            EXPECT_NEAR(normAngle(t.rotation - std::stod(r[4]) + kPi), kPi, 1e-9) << r[1];
        } else {
            ADD_FAILURE() << "row " << r[0];
        }
    }
}

std::string fixture(const std::string& name) { return std::string(KZ_TEST_DATA) + "/dxf/good/" + name; }

TEST(DxfOcsPeer, TiltedSystemsLandWhereTheLibraryPutsThem) {
    expectTable(fixture("ocs_tilted.dxf"), fixture("ocs_tilted.expect"));
}

TEST(DxfOcsPeer, TiltedCirclesAndInsertsBecomePlanGeometry) {
    Document doc;
    std::string error;
    ASSERT_TRUE(readDXF(doc, fixture("ocs_tilted.dxf"), error, nullptr, 0, nullptr)) << error;
    std::map<std::string, std::vector<const Entity*>> byLayer;
    for (const Entity& e : doc.entities.items()) byLayer[e.layer].push_back(&e);
    // Tilted: polylines of the projected ellipse; straight down: still a circle and an arc.
    for (const char* k : {"A", "B", "C", "D", "E"}) {
        const auto& c = byLayer[std::string("CIRCLE_") + k];
        const auto& a = byLayer[std::string("ARC_") + k];
        ASSERT_EQ(c.size(), 1u);
        ASSERT_EQ(a.size(), 1u);
        EXPECT_EQ(c[0]->type, EntPolyline);
        EXPECT_TRUE(c[0]->closed);
        EXPECT_EQ(c[0]->vertices.size(), 72u);
        EXPECT_EQ(a[0]->type, EntPolyline);
        EXPECT_FALSE(a[0]->closed);
        EXPECT_EQ(a[0]->vertices.size(), 73u);
        // The block is exploded: a line, the square and the circle's polyline.
        EXPECT_EQ(byLayer[std::string("INSERT_") + k].size(), 3u) << k;
    }
    EXPECT_EQ(byLayer["CIRCLE_F"][0]->type, EntCircle);
    EXPECT_EQ(byLayer["ARC_F"][0]->type, EntArc);
    EXPECT_EQ(byLayer["INSERT_F"][0]->type, EntInsert);
}

#ifndef _WIN32
TEST(DxfOcsPeer, LiveLibraryRunAgrees) {
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const kztest::TempFolder scratch;
    const std::filesystem::path& dir = scratch.path();
    const std::string script = std::string(KZ_TEST_DATA) + "/dxf/make_ocs_fixtures.py";
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' '" + dir.string() + "'").c_str()), 0);
    expectTable((dir / "ocs_tilted.dxf").string(), (dir / "ocs_tilted.expect").string());
}
#endif

} // namespace
} // namespace kz
