// The exported files read back by independent readers: ezdxf (Debian python3-ezdxf) audits them
// and reports entity counts per type and layer, coordinates, texts and layer names; GDAL's
// ogrinfo (gdal-bin) lists their layers. What they said is kept in tables made by the script in
// tests/data/dxf/peer/, each with the CRC-32 of the file it speaks of; the tests check that the
// writer still writes that file and that the readers' answers are the right ones. Where the
// readers are installed, the files are written and read again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/io/dxf/dxf_write.h"
#include "io/dxf/dxf_write_support.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

using namespace kz::dxftest;

namespace kztest {
namespace {

bool has(const std::vector<std::string>& ls, const std::string& l) {
    return std::find(ls.begin(), ls.end(), l) != ls.end();
}

std::string all(const std::vector<std::string>& ls) {
    std::string out;
    for (const std::string& l : ls) out += l + "\n";
    return out;
}

// Counts per type and layer of the top-level records of the written ENTITIES section, as the
// writer meant them (vertices and ends belong to their polyline).
std::map<std::string, int> writtenCounts(const std::string& text) {
    std::map<std::string, int> out;
    for (const auto& r : records(section(pairsOf(text), "ENTITIES")))
        if (r[0].value != "VERTEX" && r[0].value != "SEQEND") ++out[r[0].value + " " + valueOf(r, 8)];
    return out;
}

// Names DXF cannot hold as they are: forbidden characters become "_", characters beyond the code
// page \U+XXXX codes that a recovering reader turns back into them.
kz::Document namesDrawing() {
    kz::Document d;
    for (const char* name : {"\xC5\x81\xC3\xB3"
                             "d\xC5\xBA",
                             "A/B*", "A_B_", "", "x<y>;z"}) {
        kz::Entity e = kz::makeEntity(kz::EntLine, name);
        e.vertices = {{0, 0, 0}, {1, 1, 0}};
        d.addEntity(e);
    }
    kz::BlockDef b{"Bloco:1", {0, 0}, {}};
    d.blocks.push_back(b);
    kz::Entity i = kz::makeEntity(kz::EntInsert, "0");
    i.vertices = {{0, 0, 0}};
    i.text = "Bloco:1";
    d.addEntity(i);
    return d;
}

void checkRich(const std::vector<std::string>& got, const kz::Document& d, const std::string& text) {
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "ERRORS 0") << all(got);
    EXPECT_EQ(got[1], "FIXES 0") << all(got);
    std::map<std::string, int> peer;
    for (const std::string& l : got)
        if (l.rfind("COUNT ", 0) == 0) {
            const size_t last = l.rfind(' ');
            peer[l.substr(6, last - 6)] = std::atoi(l.c_str() + last + 1);
        }
    EXPECT_EQ(peer, writtenCounts(text));
    EXPECT_GT(peer["POINT C-PONTOS"], 0);

    // Coordinates and texts as the drawing holds them.
    for (const kz::CogoPoint& p : d.points)
        EXPECT_TRUE(has(got,
                        "POINT " + kz::formatFixed(p.easting, 6) + " " + kz::formatFixed(p.northing, 6) + " " +
                            kz::formatFixed(p.elevation, 6)))
            << p.number;
    EXPECT_TRUE(has(got, "LINE 0.000000 0.000000 0.000000 10.000000 5.000000 0.000000"));
    EXPECT_TRUE(has(got, "POINT 7.000000 8.000000 9.000000"));
    EXPECT_TRUE(has(got, "INSERT POSTE 100.000000 100.000000 0.000000"));
    EXPECT_TRUE(has(got,
                    "TEXT Cota \xE2\x80\x9C"
                    "alta\xE2\x80\x9D \xE2\x80\x93 \xC5\x81\xC3\xB3"
                    "d\xC5\xBA"));
    EXPECT_TRUE(has(got, "TEXT MURO"));
    EXPECT_TRUE(has(got, "TEXT 35,123")); // the label as the screen shows it; its number is the POINT's
    EXPECT_TRUE(has(got, "LAYER A\xC3\xA7\xC3\xA3o"));
    EXPECT_TRUE(has(got, "LAYER Pre\xC3\xA7o \xE2\x82\xAC"));
    EXPECT_TRUE(has(got, "LAYER Sem Tabela"));
}

void checkNames(const std::vector<std::string>& got, const kz::Document&, const std::string&) {
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "ERRORS 0") << all(got);
    EXPECT_EQ(got[1], "FIXES 0") << all(got);
    EXPECT_TRUE(has(got,
                    "LAYER \xC5\x81\xC3\xB3"
                    "d\xC5\xBA"))
        << all(got);
    EXPECT_TRUE(has(got, "LAYER A_B_"));
    EXPECT_TRUE(has(got, "LAYER x_y__z"));
    EXPECT_TRUE(has(got, "COUNT LINE A_B_ 2")); // "A/B*" and "A_B_" are one layer in the file
    EXPECT_TRUE(has(got, "COUNT LINE 0 1"));    // the nameless layer is layer 0
    EXPECT_TRUE(has(got, "INSERT Bloco_1 0.000000 0.000000 0.000000"));
}

void checkLayers(const std::vector<std::string>& got, const kz::Document&, const std::string&) {
    for (const char* layer : {"C-PONTOS", "C-PONTOS-NUM", "C-TOPO-TIN", "C-TOPO-MESTRA", "C-EIXO", "C-EIXO-ESTACA",
                              "C-PERFIL-GREIDE", "COTAS", "Travada", "Desligada"})
        EXPECT_TRUE(has(got, std::string("  Layer (String) = ") + layer)) << layer << "\n" << all(got);
}

// One table of one reader about one written file.
struct PeerCase {
    const char* stem;  // of the file and its tables: "rich_r12", ...
    const char* table; // "ezdxf" or "ogrinfo"
    kz::Document (*drawing)();
    void (*check)(const std::vector<std::string>&, const kz::Document&, const std::string&);
};

const PeerCase kCases[] = {
    {"rich", "ezdxf", richDrawing, checkRich},
    {"rich", "ogrinfo", richDrawing, checkLayers},
    {"names", "ezdxf", namesDrawing, checkNames},
};

std::string versionName(int version) { return version == 1 ? "r2000" : "r12"; }

class DxfWritePeer : public ::testing::TestWithParam<int> {};

TEST_P(DxfWritePeer, TheCommittedTablesOfEzdxfAndOgrinfo) {
    for (const PeerCase& c : kCases) {
        const std::string name = std::string(c.stem) + "_" + versionName(GetParam());
        SCOPED_TRACE(name + "." + c.table);
        const kz::Document d = c.drawing();
        const std::string text = GetParam() == 1 ? r2000Text(d) : r12Text(d);
        const PeerTable table = readPeerTable(dataPath("dxf/peer/" + name + "." + c.table + ".txt"));
        ASSERT_TRUE(table.found);
        // A writer that writes otherwise now needs the readers' word on the new file.
        ASSERT_EQ(table.crc, hex8(crc32(text)))
            << "the writer's output changed since the table was made: where ezdxf and ogrinfo are "
               "installed, KZ_WRITE_PEER_TABLES=1 test_io --gtest_filter='*DxfWritePeer.TheInstalled*' remakes it";
        c.check(table.lines, d, text);
    }
}

TEST_P(DxfWritePeer, TheInstalledEzdxfAndOgrinfo) {
#ifdef _WIN32
    GTEST_SKIP() << "ezdxf and ogrinfo are not reachable under Wine; the committed tables stand for them";
#else
    if (runTool(std::string(debianPython()) + " -c 'import ezdxf'").status != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    if (!haveTool("ogrinfo")) GTEST_SKIP() << "gdal-bin is not installed";
    const TempFolder folder;
    for (const char* stem : {"rich", "names"}) {
        const kz::Document d = std::string(stem) == "rich" ? richDrawing() : namesDrawing();
        std::string error;
        ASSERT_TRUE(kz::writeDXF(d, folder / (std::string(stem) + "_" + versionName(GetParam()) + ".dxf"), error,
                                 GetParam()))
            << error;
    }
    const ToolRun made = runTool(std::string(debianPython()) + " " +
                                 quoted(dataPath("dxf/peer/make_tables.py").string()) + " " + quoted(folder.text()));
    ASSERT_EQ(made.status, 0) << made.out;
    for (const PeerCase& c : kCases) {
        const std::string name = std::string(c.stem) + "_" + versionName(GetParam());
        SCOPED_TRACE(name + "." + c.table);
        const kz::Document d = c.drawing();
        const std::string text = readWhole(folder.path() / (name + ".dxf"));
        EXPECT_EQ(text, GetParam() == 1 ? r2000Text(d) : r12Text(d));
        const std::filesystem::path fresh = folder.path() / (name + "." + c.table + ".txt");
        const PeerTable table = readPeerTable(fresh);
        ASSERT_TRUE(table.found);
        EXPECT_EQ(table.crc, hex8(crc32(text)));
        c.check(table.lines, d, text);
        keepFreshTable(fresh, "dxf/peer/" + name + "." + c.table + ".txt");
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfWritePeer, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == 1 ? "R2000" : "R12"; });

} // namespace
} // namespace kztest
