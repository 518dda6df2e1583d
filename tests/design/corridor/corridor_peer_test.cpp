// Section areas against Shapely's polygons between the terrain and design lines
// (tests/data/corridor/sections_shapely.py made the table beside it), on analytic terrains.
#include <cmath>
#include <sstream>

#include "tests/design/corridor/corridor_fixture.h"
#include "tests/support/peer_table.h"
#include "tests/support/temp_folder.h"

namespace kztest {
namespace {

struct Row {
    std::string terrain;
    double grade = 0, cut = 0, fill = 0;
};

std::vector<Row> rows(const PeerTable& t) {
    std::vector<Row> out;
    for (const std::string& line : t.lines) {
        std::istringstream f(line);
        Row r;
        if (f >> r.terrain >> r.grade >> r.cut >> r.fill) out.push_back(r);
    }
    return out;
}

class CorridorPeer : public CorridorSession {
protected:
    // Elevation at offset o (positive to the right), as the script's break points give it.
    static double terrainAt(const std::string& name, double o) {
        if (name == "plane") return 100 + 0.1 * o;
        if (name == "valley") return 100 + 0.25 * std::fabs(o);
        return o <= 2 ? 101 : (o >= 4 ? 99 : 101 - (o - 2));
    }
    void check(const std::vector<Row>& table) {
        ASSERT_EQ(table.size(), 6u);
        for (const Row& r : table) {
            SCOPED_TRACE(r.terrain + " " + std::to_string(r.grade));
            ed = std::make_unique<kz::Editor>();
            // The alignment runs along +x, so the offset is -y; the creases are grid lines.
            const std::string name = r.terrain;
            addGrid("TN", -20, -300, 120, 300, 10, [&](double, double y) { return terrainAt(name, -y); }, {},
                    {0, -2, -4});
            addAlignment("EIXO-1", {{0, 0}, {100, 0}}, {{0, r.grade}, {100, r.grade}});
            kz::Corridor c;
            kz::CorridorSection s;
            ASSERT_TRUE(c.sectionAt(ed->doc.alignments[0], ed->doc.surfaces[0], 50, ed->doc.norm, {}, {}, s));
            const double total = r.cut + r.fill;
            EXPECT_NEAR(s.cutArea, r.cut, 0.005 * total);
            EXPECT_NEAR(s.fillArea, r.fill, 0.005 * total);
        }
    }
};

TEST_F(CorridorPeer, SectionAreasAgreeWithShapely) {
    const PeerTable committed = readPeerTable(dataPath("corridor/sections_shapely.tsv"));
    ASSERT_TRUE(committed.found);
    check(rows(committed));
#ifndef _WIN32
    if (runTool(std::string(debianPython()) + " -c 'import shapely'").status != 0) return;
    TempFolder folder;
    const std::filesystem::path fresh = folder.path() / "sections_shapely.tsv";
    const ToolRun run =
        runTool(std::string(debianPython()) + " " + quoted(dataPath("corridor/sections_shapely.py").string()) + " " +
                quoted(fresh.string()));
    ASSERT_EQ(run.status, 0) << run.out;
    check(rows(readPeerTable(fresh)));
    keepFreshTable(fresh, "corridor/sections_shapely.tsv");
#endif
}

} // namespace
} // namespace kztest
