// The block division and the overlap check against Shapely (GEOS): tests/data/lots/lots_shapely.py
// made the table beside it from the lots this test writes and from the hand-made overlap lots.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/geometry/edit/polygon_split.h"
#include "core/lots/lot_check.h"
#include "core/lots/lot_plan.h"
#include "core/lots/lot_records.h"
#include "lots/lot_fixture.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

using kz::Vec2;

// One block to divide and how. The name is written between blanks in the table and read back with
// >>, so it must not contain spaces. The meaning of size depends on mode: an area, a frontage or a
// number of lots.
struct Division {
    const char* name;
    std::vector<Vec2> block;
    Vec2 first, second;
    int32_t mode;
    double size, angle;
    int32_t rule;
};

// The set covers both drawing directions, concave blocks whose strips can fall into pieces,
// slanted cuts and large map coordinates, where rounding weighs more. Any change here alters
// lotsText and so calls for a new table.
std::vector<Division> divisions() {
    const std::vector<Vec2> u{{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    return {
        {"square", {{0, 0}, {60, 0}, {60, 60}, {0, 60}}, {0, 0}, {60, 0}, kz::kLotByArea, 360, 90, 0},
        {"square-cw", {{0, 0}, {0, 60}, {60, 60}, {60, 0}}, {0, 0}, {60, 0}, kz::kLotByFrontage, 13, 90, 0},
        {"u", u, {0, 0}, {0, 30}, kz::kLotByFrontage, 10, 90, 0},
        {"u-area", u, {0, 0}, {0, 30}, kz::kLotByArea, 90, 90, 1},
        {"pentagon", {{500100, 7400000}, {500190, 7400012}, {500215, 7400080}, {500140, 7400125}, {500085, 7400060}},
         {500100, 7400000}, {500190, 7400012}, kz::kLotByArea, 450, 75, 0},
        {"ell", {{0, 0}, {80, 0}, {80, 25}, {30, 25}, {30, 70}, {0, 70}}, {0, 0}, {80, 0}, kz::kLotByCount, 7, 110, 2},
    };
}

kz::LotPlan planOf(const Division& d) {
    kz::LotParams p;
    p.mode = d.mode;
    // The one size goes into all three fields; the mode decides which of them counts.
    p.area = d.size;
    p.frontage = d.size;
    p.count = int32_t(d.size);
    p.angle = d.angle;
    p.remainder = d.rule;
    return kz::planLots(d.block, d.first, d.second, p);
}

// to_chars without a precision writes the shortest text that reads back as the same double, and
// ignores the locale. The other program therefore works on exactly these coordinates, and 40
// characters are ample.
std::string number(double v) {
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

std::string wktOf(const std::vector<Vec2>& ring) {
    std::string s = "POLYGON ((";
    // WKT repeats the first point at the end, so the loop runs one step past the last index and
    // wraps round: a square is written with five points. The ring needs at least one point.
    for (size_t i = 0; i <= ring.size(); ++i) {
        const Vec2 p = ring[i % ring.size()];
        s += (i ? ", " : "") + number(p.x) + " " + number(p.y);
    }
    return s + "))";
}

// This text is the input for the Shapely script and also what the table's checksum is taken over.
// A coordinate that changes in its last digit is enough to make the committed table stale.
std::string lotsText() {
    std::string text;
    for (const Division& d : divisions()) {
        text += std::string("BLOCK ") + d.name + " " + wktOf(d.block) + "\n";
        const kz::LotPlan plan = planOf(d);
        for (size_t k = 0; k < plan.lots.size(); ++k)
            text += std::string("LOT ") + d.name + " " + std::to_string(k) + " " + wktOf(plan.lots[k]) + "\n";
    }
    return text;
}

// Undoes wktOf. Whatever stands before the double bracket is skipped, so a whole line with its
// leading name can be passed in. The repeated closing point is dropped again, as addLot closes the
// polyline by its flag.
std::vector<Vec2> ringOfWkt(const std::string& wkt) {
    std::vector<Vec2> ring;
    std::string inner = wkt.substr(wkt.find("((") + 2);
    inner = inner.substr(0, inner.find("))"));
    std::stringstream in(inner);
    std::string pair;
    while (std::getline(in, pair, ',')) {
        std::istringstream xy(pair);
        Vec2 p;
        xy >> p.x >> p.y;
        ring.push_back(p);
    }
    if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
    return ring;
}

class LotPeer : public LotSession {
protected:
    // This member hides the library function of the same name, hence the kz:: in checkPairs. A
    // failed ASSERT here leaves only this helper; the test itself goes on.
    void checkLots(const PeerTable& table) {
        ASSERT_TRUE(table.found);
        // The checksum is compared first, because figures made from other lots would give a long
        // list of misleading differences.
        ASSERT_EQ(table.crc, hex8(crc32(lotsText()))) << "the table speaks of other lots: make it again";
        std::map<std::string, kz::LotPlan> plans;
        for (const Division& d : divisions()) plans[d.name] = planOf(d);
        size_t lots = 0, blocks = 0;
        for (const std::string& line : table.lines) {
            std::istringstream f(line);
            std::string kind, name;
            f >> kind >> name;
            if (kind == "LOT") {
                size_t k = 0;
                double area = 0, perimeter = 0;
                int valid = 0;
                f >> k >> area >> perimeter >> valid;
                const kz::LotPlan& plan = plans[name];
                // An unknown name makes the map insert an empty plan, so this check fails before
                // the areas are indexed.
                ASSERT_LT(k, plan.lots.size()) << name;
                EXPECT_NEAR(plan.areas[k], area, 1e-6) << name << " " << k;
                EXPECT_NEAR(kz::ringPerimeter(plan.lots[k]), perimeter, 1e-6) << name << " " << k;
                EXPECT_EQ(valid, 1) << name << " " << k;
                ++lots;
            } else if (kind == "BLOCK") {
                double symmetricDifference = 0, area = 0;
                f >> symmetricDifference >> area;
                // The limit is relative to the area on the same line: for 3600 the difference must
                // stay under 0.0036.
                EXPECT_LT(symmetricDifference, 1e-6 * area) << name;
                ++blocks;
            }
        }
        // Without these totals a table with lines left out would still pass, since the loop only
        // checks what it finds.
        size_t planned = 0;
        for (const auto& [name, plan] : plans) planned += plan.lots.size();
        EXPECT_EQ(lots, planned);
        EXPECT_EQ(blocks, plans.size());
    }
    // The pairs VERIFICARLOTES reports as overlapping or repeated are those Shapely finds.
    void checkPairs(const PeerTable& table) {
        std::set<std::string> expected;
        for (const std::string& line : table.lines) {
            std::istringstream f(line);
            std::string kind, a, b;
            f >> kind >> a >> b;
            // The key is spelled as the check's messages spell a pair, "A e B", so the two sets
            // can be compared directly. The order of the names matters.
            if (kind == "PAIR") expected.insert(a + " e " + b);
        }
        // An empty set would match a check that finds nothing and prove nothing.
        ASSERT_FALSE(expected.empty());
        ed->setNumSetting("LOT:AMIN", 0);
        std::vector<int32_t> ids;
        std::ifstream in(dataPath("lots/overlaps.wkt"));
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            // The name is the text up to the first blank. It goes into the record so that the
            // messages name lots as the table does.
            const std::string name = line.substr(0, line.find(' '));
            const int32_t id = addLot(ringOfWkt(line));
            ed->doc.meta[kz::lotRecordKey(id)] = ";" + name;
            ids.push_back(id);
        }
        std::set<std::string> found;
        for (const std::string& p : kz::checkLots(*ed, ids, nullptr)) {
            // A problem of a single lot starts with "Lote " and fails here, so each hand-made lot
            // must be sound by itself.
            ASSERT_EQ(p.rfind("Lotes ", 0), 0u) << p;
            // Skips the six characters of "Lotes " and stops at the colon, dropping the kind of
            // problem: overlapping and repeated lots both count as a pair.
            found.insert(p.substr(6, p.find(':') - 6));
        }
        EXPECT_EQ(found, expected);
    }
};

// The committed table is checked on every platform. Where Python with Shapely can be run, the
// table is also made afresh and put through the same checks, which shows that the committed
// figures can still be reproduced.
TEST_F(LotPeer, DivisionsAndOverlapsAgreeWithShapely) {
    const PeerTable committed = readPeerTable(dataPath("lots/lots_shapely.txt"));
    checkLots(committed);
    checkPairs(committed);
#ifndef _WIN32
    // A machine without Shapely ends the test here, with the result of the committed table alone.
    if (runTool(std::string(debianPython()) + " -c 'import shapely'").status != 0) return;
    TempFolder folder;
    const std::filesystem::path wkt = folder.path() / "lots.wkt", fresh = folder.path() / "lots_shapely.txt";
    // The stream is a temporary, closed and flushed at the end of this statement, so the script
    // started next finds the complete file.
    std::ofstream(wkt, std::ios::binary) << lotsText();
    const ToolRun run = runTool(std::string(debianPython()) + " " + quoted(dataPath("lots/lots_shapely.py").string()) +
                                " " + quoted(wkt.string()) + " " + quoted(dataPath("lots/overlaps.wkt").string()) +
                                " " + quoted(fresh.string()));
    ASSERT_EQ(run.status, 0) << run.out;
    const PeerTable table = readPeerTable(fresh);
    checkLots(table);
    checkPairs(table);
    // The input text is copied into the data folder only on request, so an ordinary run leaves
    // that copy as it was.
    if (writePeerTables())
        std::filesystem::copy_file(wkt, dataPath("lots/lots.wkt"), std::filesystem::copy_options::overwrite_existing);
    keepFreshTable(fresh, "lots/lots_shapely.txt");
#endif
}

} // namespace
} // namespace kztest
