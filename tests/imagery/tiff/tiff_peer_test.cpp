// The image reader beside GDAL on small TIFFs in every layout gdal_translate, tiffcp and tiffset
// make (tests/data/tiff/peer: the script, the files and the table it made): each file is either
// read with GDAL's values at the sampled pixels or refused with its message, never read with
// values the file does not hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/imagery/tiff/tiff_directory.h"
#include "core/imagery/tiff/tiff_reader.h"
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
    {"img_rgb_none_strips", ""},
    {"img_rgb_lzw_p2_tiles", ""},
    {"img_rgba_deflate", ""},
    {"img_grey16_big_lzw_p2", ""},
    {"img_rgb16_big_deflate_tiles", ""},
    {"img_rgb_jpeg_strips", ""},
    {"img_rgb_jpeg_tiles", ""},
    {"img_ycbcr_jpeg_tiles", ""},
    {"img_rgba_jpeg", ""},
    {"img_rgba_jpeg_tiles", ""},
    {"img_grey_jpeg", ""},
    {"img_rgb_rows_one_8strips", ""},
    {"img_rgb_tiffcp_r6", ""},
    {"img_rgb_tiffcp_lzw_r6", ""},
    {"img_rgb_tiffcp_r6_rows_one", ""},
    {"img_rgb_tiffcp_lzw_r6_rows_one", ""},
    {"img_ycbcr_jpeg_height37", ""},
    {"img_rgb_jpeg_height37", ""},
    {"img_grey12", "TIFF com 12 bits por amostra (suportado: 8 ou 16)"},
    {"img_grey32", "TIFF com 32 bits por amostra (suportado: 8 ou 16)"},
    {"img_cmyk_none_strips", ""},
    {"img_cmyk_lzw_tiles", ""},
    {"img_cielab_deflate", ""},
};

void expectTheTable(const std::filesystem::path& folder) {
    const auto table = readTiffPeerTable(folder / "peer_table.txt");
    ASSERT_FALSE(table.empty()) << folder;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto row = table.find(c.name);
        ASSERT_NE(row, table.end());
        const std::string bytes = readWhole(folder / (std::string(c.name) + ".tif"));
        ASSERT_EQ(row->second.crc, hex8(crc32(bytes))) << "the table speaks of another file";
        kz::GeoImage image;
        std::string error;
        const bool ok = kz::readTiff(bytes, image, error);
        if (*c.error) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, c.error);
            continue;
        }
        ASSERT_TRUE(ok) << error;
        ASSERT_EQ(image.levels.size(), 1u);
        const kz::Raster& level = image.levels[0];
        ASSERT_EQ(level.width, image.width) << "read whole, not reduced";
        // GDAL gives each sample whole; the picture keeps the high byte of a 16-bit one.
        kz::MemoryTiffSource source(bytes);
        kz::TiffDirectory dir;
        ASSERT_TRUE(kz::readTiffDirectory(source, dir, error));
        const int bits = int(kz::tiffTagNumber(dir, 258, 8));
        const size_t bands = size_t(kz::tiffTagNumber(dir, 277, 1));
        TiffPeerFile scaled = row->second;
        for (auto* list : {&scaled.gdal, &scaled.source})
            for (TiffPeerPixel& p : *list)
                for (double& v : p.values) v = double(int64_t(v) >> (bits - 8));
        expectAgreesWithGdal(c.name, scaled, [&](int x, int y) {
            const uint32_t p = level.pixels[size_t(y * level.width + x)];
            const double r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF, a = p >> 24;
            if (bands == 1) {
                EXPECT_EQ(a, 255) << x << " " << y;
                EXPECT_TRUE(r == g && g == b) << x << " " << y;
                return std::vector<double>{r};
            }
            if (bands == 3) {
                EXPECT_EQ(a, 255) << x << " " << y;
                return std::vector<double>{r, g, b};
            }
            return std::vector<double>{r, g, b, a};
        });
    }
}

TEST(TiffPeer, TheCommittedFilesReadAsGdalReadsThem) { expectTheTable(dataPath("tiff/peer")); }

// Where the tools are installed, the script makes the files and the table again: what today's
// gdal_translate, tiffcp and tiffset write reads as today's gdallocationinfo reads it.
TEST(TiffPeer, TheInstalledToolsFilesReadAsGdalReadsThem) {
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
    if (writePeerTables())
        for (const auto& f : std::filesystem::directory_iterator(scratch.path()))
            std::filesystem::copy_file(f.path(), dataPath("tiff/peer") / f.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
#endif
}

} // namespace
} // namespace kztest
