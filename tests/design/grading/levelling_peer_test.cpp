// The plateau and the levelled areas against an independent measure: their design surfaces
// written out and measured against the terrain by Shapely prisms, their sections as Shapely
// polygons and the fitted plane by numpy (tests/data/levelling/make_peer_table.py), through the
// committed table, and again live where Debian's Python has scipy and shapely.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "core/design/grading/levelling/apply_level.h"
#include "core/design/grading/plateau/plateau.h"
#include "core/document/model/document.h"
#include "design/grading/terrain_fixtures.h"
#include "support/editor_session.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

using namespace kz;

namespace {

// Takes the triangles from the file as they stand and derives only the border. Without a "surface"
// header both counts stay 0 and the surface comes back empty.
Surface readTerrain() {
    Surface s;
    std::ifstream in(kztest::dataPath("levelling/terrain.txt"));
    std::string line, word;
    size_t nv = 0, nt = 0;
    while (std::getline(in, line))
        if (line.rfind("surface", 0) == 0) {
            // Parses the header from a separate stream, so the file stream already stands at the
            // first vertex when the loops below begin.
            std::istringstream(line) >> word >> s.name >> nv >> nt;
            break;
        }
    for (size_t i = 0; i < nv; ++i) {
        Vec3 v;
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

// Volumes and plan area for a design; for a section, cut and fill are areas and the area field
// stays 0.
struct Measured {
    double cut = 0, fill = 0, area = 0;
};

// The program's side: what each scenario's volume row says, and the text the peer measures.
struct PeerRun {
    std::map<std::string, Measured> rows, sections;
    std::string designs;
};

// Writes a header with the name and both counts, then one vertex per line, then one triangle of
// three vertex indices per line.
void writeSurface(std::string& out, const std::string& name, const Surface& s) {
    char buf[128];
    for (const std::string& piece :
         {std::string("surface"), name, std::to_string(s.vertices.size()), std::to_string(s.triangles.size() / 3)}) {
        out += piece;
        out += ' ';
    }
    // Turns the trailing space of the last header field into the line end.
    out.back() = '\n';
    for (const Vec3& v : s.vertices) {
        // Nine decimals keep the rounding of the text far below the 1e-6 tolerances used in the
        // comparison.
        std::snprintf(buf, sizeof buf, "%.9f %.9f %.9f\n", v.x, v.y, v.z);
        out += buf;
    }
    for (size_t i = 0; i + 2 < s.triangles.size(); i += 3)
        for (size_t k = 0; k < 3; ++k) {
            out += std::to_string(s.triangles[i + k]);
            out += k == 2 ? '\n' : ' ';
        }
}

void writeLine(std::string& out, const std::vector<Vec2>& line) {
    char buf[96];
    for (Vec2 p : line) {
        std::snprintf(buf, sizeof buf, "%.9f %.9f\n", p.x, p.y);
        out += buf;
    }
}

// Keys each row by kind and name, as in "volume NIV-1". The plane row has no name, so its key is
// "plane " with the trailing space, and the lookup must use the same. A repeated key keeps the
// later row.
std::map<std::string, std::vector<double>> readTable(const std::filesystem::path& path) {
    std::map<std::string, std::vector<double>> t;
    for (const std::string& line : kztest::readPeerTable(path).lines) {
        std::istringstream in(line);
        std::string kind, name;
        in >> kind;
        if (kind != "plane") in >> name;
        std::vector<double> v;
        for (double x = 0; in >> x;) v.push_back(x);
        t[kind + " " + name] = v;
    }
    return t;
}

// The method-6 outline of the peer script.
const std::vector<Vec3> kPlaneVertices{
    {60, 60, 101.2}, {140, 60, 103.9}, {150, 120, 104.4}, {100, 150, 102.1}, {55, 130, 100.8}};

// Runs the scenarios once in levelAll and lets check compare that one run with whichever peer
// table it is given.
class LevellingPeer : public kztest::EditorSession {
protected:
    PeerRun levelAll() {
        ed->doc.surfaces.push_back(readTerrain());
        ed->doc.assignIds();
        PeerRun r;
        // Call this straight after the design it records: both plateaus are named PLATO, so only
        // the key tells them apart. The loop goes on to the end, so of several rows for one
        // surface the last one counts.
        auto capture = [&](const std::string& key, const std::string& surface) {
            for (const VolumeRow& row : ed->doc.volumeRows)
                if (row.comparison == surface) r.rows[key] = {row.cut, row.fill, row.area};
            writeSurface(r.designs, key, *ed->doc.findSurfaceByName(surface));
        };
        EXPECT_TRUE(designPlateau(*ed, kztest::square(60, 60, 60), "101", 1.0, 1.5));
        capture("PLATO_cota", "PLATO");
        EXPECT_TRUE(designPlateau(*ed, {{70, 50}, {150, 70}, {140, 140}, {90, 150}, {50, 110}}, "", 1.0, 1.5));
        capture("PLATO_compensado", "PLATO");

        grading::LevelSettings params;
        params.gridLabels = false;
        params.sectionGraphs = false;
        params.slopesToTerrain = true;
        params.swellFactor = 1.2;
        params.gridSpacing = 4;
        const grading::LevelResult a =
            grading::applyLevel(*ed, params, {{50, 40, 0}, {130, 40, 0}, {130, 110, 0}, {50, 110, 0}}, 1, false);
        EXPECT_EQ(a.search, grading::LevelSearch::Complete);
        capture("NIV-1", "NIV-1");

        // The same settings object is used again, so what is not set here, such as the grid labels
        // being off, carries over from the first area.
        params.slopesToTerrain = false;
        params.swellFactor = 1.25;
        params.method = 2;
        params.fallAzimuth = 45;
        params.gridSpacing = 2;
        params.sectionGraphs = true;
        const grading::LevelResult b =
            grading::applyLevel(*ed, params, {{40, 60, 0}, {160, 50, 0}, {170, 130, 0}, {60, 160, 0}}, 2, false);
        capture("NIV-2", "NIV-2");
        for (const SectionResult& s : b.sections) {
            // Keeps the label up to its first space, because the text for the peer separates
            // fields by spaces. A label without a space is kept whole.
            const std::string name = s.label.substr(0, s.label.find(' '));
            r.sections[name] = {s.cutArea, s.fillArea, 0};
            // The two counts tell the reader how many of the following points belong to the
            // terrain and how many to the design, so the two lines must be written in that order.
            for (const std::string& piece :
                 {std::string("section"), name, std::to_string(s.terrain.size()), std::to_string(s.design.size())}) {
                r.designs += piece;
                r.designs += ' ';
            }
            r.designs.back() = '\n';
            writeLine(r.designs, s.terrain);
            writeLine(r.designs, s.design);
        }
        // Without this, a run that made no sections would pass the section comparison unnoticed.
        EXPECT_GE(b.sections.size(), 3u);
        return r;
    }

    static void check(const PeerRun& r, const std::map<std::string, std::vector<double>>& peer,
                      const std::string& what) {
        // Accepts the larger of a relative and an absolute margin. At 1e-6 each, 2000 m3 may
        // differ by 0.002, while a peer value of 0 still allows 0.000001 where a purely relative
        // margin would allow nothing.
        auto near = [](double a, double b, double rel, double floor) {
            return std::fabs(a - b) <= std::max(rel * std::fabs(b), floor);
        };
        for (const auto& [name, m] : r.rows) {
            const auto it = peer.find("volume " + name);
            // Has to stop here on a missing row, since the next lines read through the iterator.
            ASSERT_NE(it, peer.end()) << what << " " << name;
            ASSERT_EQ(it->second.size(), 3u);
            EXPECT_TRUE(near(m.cut, it->second[0], 1e-6, 1e-6))
                << what << " " << name << " cut " << m.cut << " vs " << it->second[0];
            EXPECT_TRUE(near(m.fill, it->second[1], 1e-6, 1e-6))
                << what << " " << name << " fill " << m.fill << " vs " << it->second[1];
            EXPECT_TRUE(near(m.area, it->second[2], 1e-6, 1e-6)) << what << " " << name << " area";
        }
        // The compensated levels balance the peer's own volumes, with slopes and without (where the
        // level is found on the design surface itself, not on its grid nodes alone).
        const std::vector<double>& pc = peer.at("volume PLATO_compensado");
        EXPECT_NEAR(pc[0], pc[1], 0.001 * pc[1]) << what;
        const std::vector<double>& n1 = peer.at("volume NIV-1");
        // The swell factor multiplies the cut: 1000 m3 of cut must meet 1200 m3 of fill, give or
        // take 1.2 m3.
        EXPECT_NEAR(n1[0] * 1.2, n1[1], 0.001 * n1[1]) << what;
        const std::vector<double>& n2 = peer.at("volume NIV-2");
        EXPECT_NEAR(n2[0] * 1.25, n2[1], 0.001 * n2[1]) << what;
        for (const auto& [name, m] : r.sections) {
            const auto it = peer.find("section " + name);
            ASSERT_NE(it, peer.end()) << what << " " << name;
            // Sections get a wider margin than volumes: half a percent, or 0.001 where the area is
            // very small.
            EXPECT_TRUE(near(m.cut, it->second[0], 0.005, 1e-3))
                << what << " " << name << " cut " << m.cut << " vs " << it->second[0];
            EXPECT_TRUE(near(m.fill, it->second[1], 0.005, 1e-3))
                << what << " " << name << " fill " << m.fill << " vs " << it->second[1];
        }
        const std::vector<double>& plane = peer.at("plane ");
        ASSERT_EQ(plane.size(), 3u);
        grading::LevelSettings params;
        params.method = 6;
        const Surface t = kztest::flatTerrain();
        Vec2 c{0, 0};
        // The mean of the five vertices, which comes to (101, 104). The divisor is written out, so
        // it must change along with the number of vertices.
        for (const Vec3& v : kPlaneVertices) c = {c.x + v.x / 5, c.y + v.y / 5};
        const auto rel = grading::levelRel(params, kPlaneVertices, c, t);
        // Three points that are not in one line fix a plane, so agreement at these covers its
        // height and both slopes. The peer's coefficients are in the order constant, x, y.
        for (Vec2 p : {Vec2{100, 100}, Vec2{60, 60}, Vec2{170, 40}})
            EXPECT_NEAR(rel(p), plane[0] + plane[1] * p.x + plane[2] * p.y, 1e-9) << what;
    }
};

} // namespace

TEST_F(LevellingPeer, DesignsSectionsAndPlaneAgreeWithThePeer) {
    const PeerRun r = levelAll();
    const std::filesystem::path committed = kztest::dataPath("levelling/peer_levelling.tsv");
#ifndef _WIN32
    const std::string py = kztest::debianPython();
    // Where Python or its modules are absent the live part is left out without a skip, and the
    // committed table is still checked.
    if (kztest::runTool(py + " -c 'import scipy, shapely, numpy'").status == 0) {
        kztest::TempFolder scratch;
        const std::filesystem::path designs = scratch.path() / "designs.txt", fresh = scratch.path() / "peer.tsv";
        // The temporary stream closes at the end of this statement, so the text is fully on disk
        // before the script reads it. Binary mode keeps the line ends as written.
        std::ofstream(designs, std::ios::binary) << r.designs;
        // The script is called by its bare name, hence the change of folder first; the two file
        // paths must still be valid from there.
        const kztest::ToolRun tool = kztest::runTool(
            "cd " + kztest::quoted(kztest::dataPath("levelling").string()) + " && " + py + " make_peer_table.py " +
            kztest::quoted(designs.string()) + " " + kztest::quoted(fresh.string()));
        ASSERT_EQ(tool.status, 0) << tool.out;
        check(r, readTable(fresh), "live");
        kztest::keepFreshTable(fresh, "levelling/peer_levelling.tsv");
    }
#endif
    // Stops with the path if the table is missing; otherwise check would fail on the first row it
    // looks up.
    ASSERT_TRUE(kztest::readPeerTable(committed).found) << committed;
    check(r, readTable(committed), "committed");
}
