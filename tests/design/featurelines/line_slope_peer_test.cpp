// TALUDELR on an inclined plane triangulated by SciPy (tests/data/featurelines): the daylight
// lines lie where the closed form of a slope meeting a plane puts them, and every "TALUDE-"
// surface measured against the terrain with Shapely prisms (make_line_slope_peer.py) matches its
// volume row, through the committed table and again live where Debian's Python has the tools.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/design/featurelines/line_slope.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "support/editor_session.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace {

// The plane the peer script triangulated.
double planeZ(kz::Vec2 p) { return 100 + 0.05 * p.x + 0.1 * p.y; }
constexpr kz::Vec2 kGradient{0.05, 0.1};

kz::Surface readTerrain() {
    kz::Surface s;
    std::ifstream in(kztest::dataPath("featurelines/plane_terrain.txt"));
    std::string line, word;
    size_t nv = 0, nt = 0;
    while (std::getline(in, line))
        if (line.rfind("surface", 0) == 0) {
            std::istringstream(line) >> word >> s.name >> nv >> nt;
            break;
        }
    for (size_t i = 0; i < nv; ++i) {
        kz::Vec3 v;
        in >> v.x >> v.y >> v.z;
        s.vertices.push_back(v);
    }
    for (size_t i = 0; i < 3 * nt; ++i) {
        int32_t k = 0;
        in >> k;
        s.triangles.push_back(k);
    }
    s.buildBorder();
    return s;
}

void writeSurface(std::string& out, const kz::Surface& s) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "surface %s %zu %zu\n", s.name.c_str(), s.vertices.size(), s.triangles.size() / 3);
    out += buf;
    for (const kz::Vec3& v : s.vertices) {
        std::snprintf(buf, sizeof buf, "%.9f %.9f %.9f\n", v.x, v.y, v.z);
        out += buf;
    }
    for (size_t i = 0; i + 2 < s.triangles.size(); i += 3) {
        std::snprintf(buf, sizeof buf, "%d %d %d\n", s.triangles[i], s.triangles[i + 1], s.triangles[i + 2]);
        out += buf;
    }
}

// One straight slope edge: the line a -> b with its top elevations, the unit direction the slope
// runs along, and the ratios.
struct Edge {
    kz::Vec3 a, b;
    kz::Vec2 dir;
    double cutRatio, fillRatio;
};

// The daylight of every point of the polyline lies at the closed-form distance from the foot of
// its perpendicular on the edge: where top + d / r (cut) or top - d / r (fill) meets the plane
// z0 + (g . dir) d.
void expectClosedForm(const kz::Entity& daylight, const Edge& e, const std::string& what) {
    const double dx = e.b.x - e.a.x, dy = e.b.y - e.a.y, len = std::hypot(dx, dy);
    const kz::Vec2 t{dx / len, dy / len};
    const double rise = kGradient.x * e.dir.x + kGradient.y * e.dir.y;
    ASSERT_GE(daylight.vertices.size(), 2u) << what;
    for (const kz::Vec3& d : daylight.vertices) {
        const double along = (d.x - e.a.x) * t.x + (d.y - e.a.y) * t.y;
        const kz::Vec2 foot{e.a.x + along * t.x, e.a.y + along * t.y};
        const double top = e.a.z + (e.b.z - e.a.z) * along / len;
        const double z0 = planeZ(foot);
        const double want = z0 > top ? (z0 - top) / (1 / e.cutRatio - rise) : (top - z0) / (1 / e.fillRatio + rise);
        const double got = (d.x - foot.x) * e.dir.x + (d.y - foot.y) * e.dir.y;
        EXPECT_NEAR(got, want, 1e-3) << what << " at " << along;
        EXPECT_NEAR(std::hypot(d.x - foot.x, d.y - foot.y), std::fabs(got), 1e-9) << what << ": along the direction";
        EXPECT_NEAR(d.z, planeZ(d.xy()), 1e-6) << what;
    }
}

class LineSlopePeer : public kztest::EditorSession {
protected:
    int32_t addPolyline(const std::vector<kz::Vec3>& points, bool closed = false) {
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
        e.vertices = points;
        e.closed = closed;
        return ed->doc.addEntity(e).id;
    }
    // The entities of the newest slope on a layer, in the order they were made.
    std::vector<const kz::Entity*> newest(const std::string& layer) const {
        std::vector<const kz::Entity*> out;
        const int32_t group = ed->doc.entities.back().group;
        for (const kz::Entity& e : ed->doc.entities)
            if (e.group == group && e.layer == layer && e.type == kz::EntPolyline) out.push_back(&e);
        return out;
    }
    void slope(int32_t id, kz::Vec2 side) {
        std::string message;
        ASSERT_NE(kz::buildLineSlope(*ed, id, side, message), 0) << message;
    }
};

} // namespace

TEST_F(LineSlopePeer, DaylightAtTheClosedFormAndVolumesAgreeWithThePeer) {
    ed->doc.surfaces.push_back(readTerrain());
    ed->doc.assignIds();
    kz::LineSlopeParams& p = kz::lineSlopeParams();

    // A cut to the north from a constant top below the plane.
    p.topMode = 1;
    p.topElevation = 95;
    p.cutRatio = 1;
    p.fillRatio = 1.5;
    slope(addPolyline({{0, 0, 0}, {100, 0, 0}}), {50, 10});
    expectClosedForm(*newest("C-OFFSET").at(0), {{0, 0, 95}, {100, 0, 95}, {0, 1}, 1, 1.5}, "cut north");

    // A fill to the south with a 6 m platform to the north and its own fill slope beyond.
    p.topElevation = 110;
    p.platformWidth = 6;
    slope(addPolyline({{0, -20, 0}, {100, -20, 0}}), {50, -30});
    const std::vector<const kz::Entity*> toes = newest("C-OFFSET");
    ASSERT_EQ(toes.size(), 2u);
    expectClosedForm(*toes[0], {{0, -20, 110}, {100, -20, 110}, {0, -1}, 1, 1.5}, "fill south");
    expectClosedForm(*toes[1], {{0, -14, 110}, {100, -14, 110}, {0, 1}, 1, 1.5}, "platform edge");
    p.platformWidth = 0;

    // A slanted line with its own vertex elevations, sloped to its right, partly cut partly fill.
    p.topMode = 0;
    p.cutRatio = 2;
    const double len = std::hypot(100.0, 80.0);
    slope(addPolyline({{150, 0, 104}, {250, 80, 123}}), {250, 0});
    expectClosedForm(*newest("C-OFFSET").at(0), {{150, 0, 104}, {250, 80, 123}, {80 / len, -100 / len}, 2, 1.5},
                     "slanted");

    // A closed line clicked outside (interior as platform) and one clicked inside (slope inward).
    p.topMode = 1;
    p.topElevation = 112;
    p.cutRatio = 1;
    slope(addPolyline({{-50, 100, 0}, {50, 100, 0}, {50, 180, 0}, {-50, 180, 0}}, true), {-100, 140});
    slope(addPolyline({{100, 150, 0}, {180, 150, 0}, {180, 230, 0}, {100, 230, 0}}, true), {140, 190});
    ASSERT_EQ(ed->doc.volumeRows.size(), 5u);

    std::map<std::string, std::vector<double>> rows;
    std::string designs;
    for (const kz::VolumeRow& row : ed->doc.volumeRows) {
        EXPECT_TRUE(row.valid) << row.name;
        rows[row.name] = {row.cut, row.fill, row.area};
        writeSurface(designs, *ed->doc.findSurfaceByName(row.name));
    }
    auto check = [&](const std::filesystem::path& table, const std::string& what) {
        std::map<std::string, std::vector<double>> peer;
        for (const std::string& line : kztest::readPeerTable(table).lines) {
            std::istringstream in(line);
            std::string kind, name;
            in >> kind >> name;
            std::vector<double> v;
            for (double x = 0; in >> x;) v.push_back(x);
            peer[name] = v;
        }
        for (const auto& [name, m] : rows) {
            const auto it = peer.find(name);
            ASSERT_NE(it, peer.end()) << what << " " << name;
            ASSERT_EQ(it->second.size(), 3u);
            for (size_t k = 0; k < 3; ++k)
                EXPECT_NEAR(m[k], it->second[k], std::max(1e-6 * std::fabs(it->second[k]), 1e-6))
                    << what << " " << name << " value " << k;
        }
        EXPECT_GT(peer["TALUDE-1"][0], 0) << "the cut was measured";
        EXPECT_GT(peer["TALUDE-4"][1], 0) << "the platform's fill was measured";
    };
    const std::filesystem::path committed = kztest::dataPath("featurelines/peer_line_slope.tsv");
#ifndef _WIN32
    const std::string py = kztest::debianPython();
    if (kztest::runTool(py + " -c 'import scipy, shapely, numpy'").status == 0) {
        kztest::TempFolder scratch;
        const std::filesystem::path file = scratch.path() / "designs.txt", fresh = scratch.path() / "peer.tsv";
        std::ofstream(file, std::ios::binary) << designs;
        const kztest::ToolRun tool = kztest::runTool(
            "cd " + kztest::quoted(kztest::dataPath("featurelines").string()) + " && " + py +
            " make_line_slope_peer.py " + kztest::quoted(file.string()) + " " + kztest::quoted(fresh.string()));
        ASSERT_EQ(tool.status, 0) << tool.out;
        check(fresh, "live");
        kztest::keepFreshTable(fresh, "featurelines/peer_line_slope.tsv");
    }
#endif
    ASSERT_TRUE(kztest::readPeerTable(committed).found) << committed;
    check(committed, "committed");
}
