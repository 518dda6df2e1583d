// The exported files read back by independent readers: ezdxf (Debian python3-ezdxf) audits them
// and reports entity counts per type and layer, coordinates, texts and layer names; GDAL's
// ogrinfo (gdal-bin) lists their layers. Skipped when the tools are absent, and under Wine.
#include <gtest/gtest.h>

#ifdef _WIN32

TEST(DxfWritePeer, CheckedInTheNativeBuild) { GTEST_SKIP() << "ezdxf and ogrinfo are not reachable under Wine"; }

#else

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/io/dxf/dxf_write.h"
#include "io/dxf/dxf_write_support.h"

using namespace kz::dxftest;

namespace {

struct ToolRun {
    int status = -1;
    std::string out;
};

ToolRun run(const std::string& cmd) {
    ToolRun r;
    FILE* f = popen((cmd + " 2>&1").c_str(), "r");
    if (!f) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) r.out.append(buf, n);
    const int st = pclose(f);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Debian's own interpreter, where python3-ezdxf installs.
const char* kPython = "/usr/bin/python3";

bool haveEzdxf() { return run(std::string(kPython) + " -c 'import ezdxf'").status == 0; }
bool haveOgrinfo() { return run("command -v ogrinfo").status == 0; }

std::string script() { return std::string(KZ_TEST_DATA) + "/../io/dxf/dxf_peer_read.py"; }

std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}

bool has(const std::vector<std::string>& ls, const std::string& l) {
    return std::find(ls.begin(), ls.end(), l) != ls.end();
}

// Counts per type and layer of the top-level records of the written ENTITIES section, as the
// writer meant them (vertices and ends belong to their polyline).
std::map<std::string, int> writtenCounts(const std::string& text) {
    std::map<std::string, int> out;
    for (const auto& r : records(section(pairsOf(text), "ENTITIES")))
        if (r[0].value != "VERTEX" && r[0].value != "SEQEND") ++out[r[0].value + " " + valueOf(r, 8)];
    return out;
}

class DxfWritePeer : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // One folder per test and process: ctest runs the tests side by side.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string safe;
        for (char c : test) safe += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        dir = std::filesystem::temp_directory_path() / ("kz_dxf_peer_" + safe + "_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        path = (dir / "rico.dxf").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string path;
};

} // namespace

TEST_P(DxfWritePeer, EzdxfAuditsAndReadsBackTheSameDrawing) {
    if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
    const kz::Document d = richDrawing();
    std::string error;
    ASSERT_TRUE(kz::writeDXF(d, path, error, GetParam())) << error;
    const std::string text = GetParam() == 1 ? r2000Text(d) : r12Text(d);
    const ToolRun r = run(std::string(kPython) + " '" + script() + "' '" + path + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> got = lines(r.out);
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "ERRORS 0") << r.out;
    EXPECT_EQ(got[1], "FIXES 0") << r.out;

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
    EXPECT_TRUE(has(got, "TEXT 35.123"));
    EXPECT_TRUE(has(got, "LAYER A\xC3\xA7\xC3\xA3o"));
    EXPECT_TRUE(has(got, "LAYER Pre\xC3\xA7o \xE2\x82\xAC"));
    EXPECT_TRUE(has(got, "LAYER Sem Tabela"));
}

// Names DXF cannot hold as they are: forbidden characters become "_", characters beyond the code
// page \U+XXXX codes that a recovering reader turns back into them.
TEST_P(DxfWritePeer, NamesBeyondTheCodePageAndForbiddenCharacters) {
    if (!haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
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
    std::string error;
    ASSERT_TRUE(kz::writeDXF(d, path, error, GetParam())) << error;
    const ToolRun r = run(std::string(kPython) + " '" + script() + "' --recover '" + path + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> got = lines(r.out);
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "ERRORS 0") << r.out;
    EXPECT_EQ(got[1], "FIXES 0") << r.out;
    EXPECT_TRUE(has(got,
                    "LAYER \xC5\x81\xC3\xB3"
                    "d\xC5\xBA"))
        << r.out;
    EXPECT_TRUE(has(got, "LAYER A_B_"));
    EXPECT_TRUE(has(got, "LAYER x_y__z"));
    EXPECT_TRUE(has(got, "COUNT LINE A_B_ 2")); // "A/B*" and "A_B_" are one layer in the file
    EXPECT_TRUE(has(got, "COUNT LINE 0 1"));    // the nameless layer is layer 0
    EXPECT_TRUE(has(got, "INSERT Bloco_1 0.000000 0.000000 0.000000"));
}

TEST_P(DxfWritePeer, OgrinfoListsTheLayers) {
    if (!haveOgrinfo()) GTEST_SKIP() << "gdal-bin is not installed";
    std::string error;
    ASSERT_TRUE(kz::writeDXF(richDrawing(), path, error, GetParam())) << error;
    const ToolRun r = run("ogrinfo -ro -q '" + path + "' -sql 'SELECT DISTINCT Layer FROM entities'");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* layer : {"C-PONTOS", "C-PONTOS-NUM", "C-TOPO-TIN", "C-TOPO-MESTRA", "C-EIXO", "C-EIXO-ESTACA",
                              "C-PERFIL-GREIDE", "COTAS", "Travada", "Desligada"})
        EXPECT_NE(r.out.find(std::string("Layer (String) = ") + layer + "\n"), std::string::npos) << layer << "\n"
                                                                                                  << r.out;
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfWritePeer, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == 1 ? "R2000" : "R12"; });

#endif
