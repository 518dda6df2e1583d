// The elevation-model reader beside GDAL on small TIFFs in every layout gdal_translate, tiffcp
// and tiffset make (tests/data/tiff/peer: the script, the files and the table it made): each
// file is either read with GDAL's heights at the sampled pixels or refused with its message,
// never read with heights the file does not hold.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/survey/dem/dem_reader.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"
#include "tests/imagery/tiff/tiff_peer_table.h"

namespace kztest {
namespace {

struct Case {
    const char* name;
    const char* error; // "" when the file is read
};

const Case kCases[] = {
    {"dem_u8_none_strips", ""},
    {"dem_i16_lzw_p2_tiles", ""},
    {"dem_u16_big_deflate_p2", ""},
    {"dem_i32_big_lzw_p2_tiles", ""},
    {"dem_u32_none", ""},
    {"dem_i64_deflate_p2", ""},
    {"dem_u64_big_lzw_p2_tiles", ""},
    {"dem_f32_lzw_p3_tiles", ""},
    {"dem_f32_big_deflate_p3", "tipo de pixel nao suportado (preditor 3 em TIFF big-endian)"},
    {"dem_f32_deflate_p2", ""},
    {"dem_f64_deflate_p2", ""},
    {"dem_f64_big_lzw_p2", ""},
    {"dem_f64_big_lzw_p3_tiles", "tipo de pixel nao suportado (preditor 3 em TIFF big-endian)"},
    {"dem_f16_nbits16", ""},
    {"dem_u8_nbits4", ""},
    {"dem_u16_nbits10", ""},
    {"dem_u16_nbits12_lzw", ""},
    {"dem_u16_big_nbits12_tiles", ""},
    {"dem_u32_nbits24", ""},
    {"dem_f32_rows_one_8strips", ""},
    {"dem_f32_lzw_rows_one_8strips", ""},
    {"dem_f32_one_strip_rows_max", ""},
    {"dem_f32_planar2_strips", ""},
    {"dem_i16_planar2_lzw_tiles", ""},
};

void expectTheTable(const std::filesystem::path& folder) {
    const auto table = readTiffPeerTable(folder / "peer_table.txt");
    ASSERT_FALSE(table.empty()) << folder;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto row = table.find(c.name);
        ASSERT_NE(row, table.end());
        const std::string path = TempFolder::utf8(folder / (std::string(c.name) + ".tif"));
        ASSERT_EQ(row->second.crc, hex8(crc32(readWhole(path)))) << "the table speaks of another file";
        std::vector<kz::Vec3> points;
        kz::DemInfo info;
        std::string error;
        const bool ok = kz::loadDem(path, 1, points, info, error);
        if (*c.error) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, path + ": " + c.error);
            continue;
        }
        ASSERT_TRUE(ok) << error;
        // Every pixel gives a point at its centre, row by row from the top.
        ASSERT_EQ(points.size(), size_t(info.width) * size_t(info.height));
        std::map<std::pair<int, int>, double> height;
        for (const kz::Vec3& p : points) {
            const int x = int(std::lround((p.x - info.originX) / info.pixelSizeX - 0.5));
            const int y = int(std::lround((info.originY - p.y) / info.pixelSizeY - 0.5));
            height[{x, y}] = p.z;
        }
        // Heights are kept as 32-bit floats.
        expectAgreesWithGdal(c.name, row->second, [&](int x, int y) {
            const auto h = height.find({x, y});
            return h == height.end() ? std::vector<double>{} : std::vector<double>{h->second};
        }, 1e-4);
    }
}

TEST(DemPeer, TheCommittedFilesReadAsGdalReadsThem) { expectTheTable(dataPath("tiff/peer")); }

// Where the tools are installed, the script makes the files and the table again (the image
// reader's test keeps them when asked to).
TEST(DemPeer, TheInstalledToolsFilesReadAsGdalReadsThem) {
#ifdef _WIN32
    GTEST_SKIP() << "the tools are not reachable under Wine; the committed files and table stand for them";
#else
    for (const char* tool : {"gdal_translate", "gdalbuildvrt", "gdallocationinfo", "tiffcp", "tiffset"})
        if (!haveTool(tool)) GTEST_SKIP() << tool << " not installed";
    const TempFolder scratch;
    const ToolRun run = runTool(std::string(debianPython()) + " " +
                                quoted(dataPath("tiff/peer/make_peer_table.py").string()) + " " + quoted(scratch.text()));
    ASSERT_EQ(run.status, 0) << run.out;
    expectTheTable(scratch.path());
#endif
}

} // namespace
} // namespace kztest
