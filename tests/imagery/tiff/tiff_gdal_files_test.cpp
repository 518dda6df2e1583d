// The image reader on three of GDAL's own test TIFFs (tests/data/tiff/gdal: the files, the
// script and the table it made with gdallocationinfo): CMYK and CIE L*a*b* shown as the colours
// GDAL shows, and tiles whose byte counts run far past the end of the file read from the bytes
// there are (GDAL refuses two of the four; the table gives the bytes the file holds for them).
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

const char* const kFiles[] = {"rgbsmall_cmyk", "cielab", "excessive-memory-TIFFFillTile"};

void expectTheTable(const std::filesystem::path& table, const std::filesystem::path& files) {
    const auto rows = readTiffPeerTable(table);
    ASSERT_FALSE(rows.empty()) << table;
    for (const char* name : kFiles) {
        SCOPED_TRACE(name);
        const auto row = rows.find(name);
        ASSERT_NE(row, rows.end());
        const std::string bytes = readWhole(files / (std::string(name) + ".tif"));
        ASSERT_EQ(row->second.crc, hex8(crc32(bytes))) << "the table speaks of another file";
        kz::GeoImage image;
        std::string error;
        ASSERT_TRUE(kz::readTiff(bytes, image, error)) << error;
        EXPECT_EQ(image.info.find("bloco"), std::string::npos) << image.info << ": every block was there";
        const kz::Raster& level = image.levels[0];
        kz::MemoryTiffSource source(bytes);
        kz::TiffDirectory dir;
        ASSERT_TRUE(kz::readTiffDirectory(source, dir, error));
        const size_t bands = size_t(kz::tiffTagNumber(dir, 277, 1));
        expectAgreesWithGdal(name, row->second, [&](int x, int y) {
            const uint32_t p = level.pixels[size_t(y * level.width + x)];
            const double r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF, a = p >> 24;
            if (bands == 1) return std::vector<double>{r};
            if (bands == 3) return std::vector<double>{r, g, b};
            return std::vector<double>{r, g, b, a};
        });
    }
}

TEST(TiffGdalFiles, ReadAsGdalReadsThem) { expectTheTable(dataPath("tiff/gdal/gdal_table.txt"), dataPath("tiff/gdal")); }

TEST(TiffGdalFiles, ReadAsTheInstalledGdalReadsThem) {
#ifdef _WIN32
    GTEST_SKIP() << "the tools are not reachable under Wine; the committed table stands for them";
#else
    if (!haveTool("gdallocationinfo")) GTEST_SKIP() << "gdallocationinfo not installed";
    const TempFolder scratch;
    for (const char* name : kFiles)
        std::filesystem::copy_file(dataPath("tiff/gdal") / (std::string(name) + ".tif"),
                                   scratch.path() / (std::string(name) + ".tif"));
    const ToolRun run = runTool(std::string(debianPython()) + " " +
                                quoted(dataPath("tiff/gdal/make_table.py").string()) + " " + quoted(scratch.text()));
    ASSERT_EQ(run.status, 0) << run.out;
    expectTheTable(scratch.path() / "gdal_table.txt", dataPath("tiff/gdal"));
#endif
}

} // namespace
} // namespace kztest
