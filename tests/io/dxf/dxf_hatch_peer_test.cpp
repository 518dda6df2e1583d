// Every HATCH of a DXF is drawn with the pattern lines it carries, as ezdxf draws it: two
// hatches of one name with different lines, a library name with other lines, one pattern at two
// scales and angles (tests/data/dxf/hatches/README.md).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/hatch/hatch_segments.h"
#include "core/document/model/hatch/pattern_library.h"
#include "core/io/dxf/dxf_read.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

struct PeerHatch {
    std::string name;
    std::vector<kz::HatchSeg> segments;
};

std::vector<PeerHatch> peerHatches(const PeerTable& t) {
    std::vector<PeerHatch> out;
    for (const std::string& line : t.lines) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "HATCH") {
            int n = 0;
            out.emplace_back();
            in >> n >> out.back().name;
        } else if (word == "SEG" && !out.empty()) {
            kz::HatchSeg s;
            in >> s.a.x >> s.a.y >> s.b.x >> s.b.y;
            out.back().segments.push_back(s);
        }
    }
    return out;
}

// Our strokes and ezdxf's as sets, each end within a micrometre (the file's numbers have ten
// digits, the drawing keeps the pattern at its own size).
void checkFile(const std::filesystem::path& dxf, const std::filesystem::path& table) {
    const PeerTable t = readPeerTable(table);
    ASSERT_TRUE(t.found) << table;
    ASSERT_EQ(t.crc, hex8(crc32(readWhole(dxf)))) << "the table speaks of another file";
    kz::Document doc;
    std::string error;
    ASSERT_TRUE(kz::readDXF(doc, dxf.string(), error, nullptr, 0, nullptr)) << error;
    const std::vector<PeerHatch> peer = peerHatches(t);
    ASSERT_EQ(peer.size(), 6u);
    std::vector<const kz::Entity*> hatches;
    for (const kz::Entity& e : doc.entities.items())
        if (e.type == kz::EntHatch) hatches.push_back(&e);
    ASSERT_EQ(hatches.size(), peer.size());
    for (size_t i = 0; i < peer.size(); ++i) {
        SCOPED_TRACE("hatch " + std::to_string(i) + " " + peer[i].name + " read as " + hatches[i]->text);
        std::vector<kz::HatchSeg> got;
        kz::hatchSegments(*hatches[i], got, 1000000, &doc);
        ASSERT_EQ(got.size(), peer[i].segments.size());
        std::vector<bool> used(got.size());
        auto near = [](kz::Vec2 a, kz::Vec2 b) { return std::fabs(a.x - b.x) <= 1e-6 && std::fabs(a.y - b.y) <= 1e-6; };
        size_t missing = 0;
        for (const kz::HatchSeg& e : peer[i].segments) {
            bool found = false;
            for (size_t k = 0; k < got.size() && !found; ++k) {
                if (used[k]) continue;
                const kz::HatchSeg& g = got[k];
                if ((near(g.a, e.a) && near(g.b, e.b)) || (near(g.a, e.b) && near(g.b, e.a))) found = used[k] = true;
            }
            missing += !found;
        }
        EXPECT_EQ(missing, 0u);
    }
    // Each distinct definition is a pattern of the drawing under the file's name where that
    // changes no hatch drawn before, else name_2. Neither ANSI31 carries the library's lines as
    // ezdxf writes them (it turns the line direction but not the step between lines), so both
    // are drawing patterns: the metric one first, as ANSI31; so the fifth hatch's turned XPTO
    // lines are a third XPTO.
    const std::vector<std::string> names = {"XPTO", "XPTO_2", "ANSI31", "ANSI31_2", "XPTO_3", "MEU"};
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(hatches[i]->text, names[i]) << i;
    EXPECT_DOUBLE_EQ(hatches[4]->height, 2);
    EXPECT_EQ(kz::drawingPatterns(doc).size(), 6u); // ANSI31, ANSI31_2, MEU, XPTO, XPTO_2, XPTO_3
}

TEST(DxfHatchPeer, EachHatchIsDrawnWithItsOwnLinesAsEzdxfDrawsIt) {
    checkFile(dataPath("dxf/hatches/hatch_patterns.dxf"), dataPath("dxf/hatches/hatch_patterns.ezdxf.txt"));
}

TEST(DxfHatchPeer, TheInstalledEzdxf) {
#ifdef _WIN32
    GTEST_SKIP() << "ezdxf is not reachable under Wine; the committed table stands for it";
#else
    if (runTool(std::string(debianPython()) + " -c 'import ezdxf'").status != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const TempFolder folder;
    const ToolRun made = runTool(std::string(debianPython()) + " " +
                                 quoted(dataPath("dxf/hatches/make_hatch_patterns.py").string()) + " " +
                                 quoted(folder.text()));
    ASSERT_EQ(made.status, 0) << made.out;
    checkFile(folder.path() / "hatch_patterns.dxf", folder.path() / "hatch_patterns.ezdxf.txt");
#endif
}

} // namespace
} // namespace kztest
