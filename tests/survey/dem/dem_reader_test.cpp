#include "core/survey/dem/dem_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/geometry/base/split_ranges.h"
#include "core/imagery/tiff/tiff_blocks.h"
#include "core/imagery/tiff/tiff_directory.h"
#include "core/imagery/tiff/tiff_source.h"
#include "support/peer_table.h"
#include "support/work_threads.h"
#include "tests/imagery/tiff/damaged_copies.h"

namespace {

struct Xyz {
    double x, y, z;
};

std::vector<Xyz> readXyz(const std::string& path) {
    std::ifstream in(path);
    std::vector<Xyz> out;
    Xyz p;
    while (in >> p.x >> p.y >> p.z) out.push_back(p);
    return out;
}

} // namespace

// Elevation models made by gdal_translate in every sample type, compression, predictor, layout
// and byte order: at step 1 the points are gdal_translate -of XYZ's without the no-data cells.
TEST(DemReader, AgreesWithGdal) {
    for (const std::string name :
         {"f32_lzw_p3_tiled", "f64_deflate_p3", "f32_big_lzw", "i16_big_deflate_p2", "i16_lzw_p2", "u16_big_none",
          "i32_deflate_p2_tiled", "byte_deflate", "geographic"}) {
        const std::string base = kztest::dataPath("dem/good/" + name).string();
        const kztest::PeerTable t = kztest::readPeerTable(base + ".gdal.txt");
        ASSERT_TRUE(t.found) << name;
        ASSERT_EQ(t.crc, kztest::hex8(kztest::crc32(kztest::readWhole(base + ".tif")))) << name;
        std::vector<kz::Vec3> points;
        kz::DemInfo info;
        std::string error;
        ASSERT_TRUE(kz::loadDem(base + ".tif", 1, points, info, error)) << name << ": " << error;
        ASSERT_EQ(t.lines.size(), 5u);
        EXPECT_EQ(t.lines[0], "SIZE " + std::to_string(info.width) + " " + std::to_string(info.height)) << name;
        double ox, oy, sx, sy;
        ASSERT_EQ(std::sscanf(t.lines[1].c_str(), "ORIGIN %lf %lf", &ox, &oy), 2);
        ASSERT_EQ(std::sscanf(t.lines[2].c_str(), "PIXEL %lf %lf", &sx, &sy), 2);
        EXPECT_NEAR(info.originX, ox, 1e-6) << name;
        EXPECT_NEAR(info.originY, oy, 1e-6) << name;
        EXPECT_NEAR(info.pixelSizeX, sx, 1e-9) << name;
        EXPECT_NEAR(info.pixelSizeY, sy, 1e-9) << name;
        double nodata = 0;
        const bool hasNodata = std::sscanf(t.lines[3].c_str(), "NODATA %lf", &nodata) == 1;
        EXPECT_EQ(info.hasNoData, hasNodata) << name;
        if (hasNodata) {
            EXPECT_EQ(info.noData, nodata) << name;
        }
        EXPECT_EQ(t.lines[4], "EPSG " + std::to_string(info.epsg)) << name;
        std::vector<Xyz> want;
        for (const Xyz& p : readXyz(base + ".xyz"))
            if (!(hasNodata && std::fabs(p.z - nodata) < 1e-6) && p.z >= -1000 && p.z <= 10000) want.push_back(p);
        ASSERT_EQ(points.size(), want.size()) << name;
        for (size_t k = 0; k < points.size(); ++k) {
            EXPECT_NEAR(points[k].x, want[k].x, 1e-6 * std::max(1.0, std::fabs(want[k].x))) << name << " " << k;
            EXPECT_NEAR(points[k].y, want[k].y, 1e-6 * std::max(1.0, std::fabs(want[k].y))) << name << " " << k;
            EXPECT_NEAR(points[k].z, want[k].z, 1e-4) << name << " " << k;
        }
    }
}

TEST(DemReader, StepsAndTheSizeQuery) {
    const std::string path = kztest::dataPath("dem/good/f32_lzw_p3_tiled.tif").string();
    std::vector<kz::Vec3> all, every4, one;
    kz::DemInfo info;
    std::string error;
    ASSERT_TRUE(kz::loadDem(path, 0, all, info, error));
    ASSERT_TRUE(kz::loadDem(path, 4, every4, info, error));
    // Rows 0, 4, 8, 12, 16 and columns 0, 4, ... 20: 5 x 6 cells, one of them no-data (row 0, col 0).
    EXPECT_EQ(every4.size(), 5u * 6 - 1);
    ASSERT_TRUE(kz::loadDem(path, 1000, one, info, error) || error.find("valores validos") != std::string::npos);
    // The size query reads the directory only.
    kz::FileTiffSource source;
    ASSERT_TRUE(source.open(path));
    kz::DemInfo sized;
    ASSERT_TRUE(kz::readDemInfo(source, path, sized, error));
    EXPECT_EQ(sized.width, 23);
    EXPECT_EQ(sized.height, 17);
}

TEST(DemReader, DamagedFilesNameTheFile) {
    struct Case {
        std::string bytes, error;
    };
    const std::string name = "mdt.tif";
    const Case cases[] = {
        {"II*\0", "mdt.tif: arquivo TIFF invalido"},
        {std::string("XX*\0", 4) + std::string(12, '\0'), "mdt.tif: nao e um arquivo TIFF"},
        {std::string("II+\0", 4) + std::string(12, '\0'), "mdt.tif: BigTIFF nao suportado: grave como GeoTIFF comum"},
        {std::string("II*\0\x08\0\0\0\0\0", 10) + std::string(10, '\0'), "mdt.tif: TIFF sem dimensoes"},
    };
    for (const Case& c : cases) {
        std::vector<kz::Vec3> points = {{1, 2, 3}};
        kz::DemInfo info;
        std::string error;
        EXPECT_FALSE(kz::parseGeoTiffDem(c.bytes, name, 1, points, info, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(points.size(), 1u) << "nothing half-returned";
    }
    // A file cut before any of its blocks: the first block's own failure, naming the file.
    const std::string whole = kztest::readWhole(kztest::dataPath("dem/good/i16_lzw_p2.tif"));
    kz::MemoryTiffSource source(whole);
    kz::TiffDirectory dir;
    std::string why;
    ASSERT_TRUE(kz::readTiffDirectory(source, dir, why)) << why;
    const std::vector<double> offsets = kz::tiffTagValues(dir, 273);
    ASSERT_FALSE(offsets.empty());
    const double firstBlock = *std::min_element(offsets.begin(), offsets.end());
    std::vector<kz::Vec3> points = {{1, 2, 3}};
    kz::DemInfo info;
    std::string error;
    EXPECT_FALSE(
        kz::parseGeoTiffDem(std::string_view(whole).substr(0, size_t(firstBlock)), name, 1, points, info, error));
    EXPECT_EQ(error, "mdt.tif: TIFF truncado (bloco 0)");
    EXPECT_EQ(points.size(), 1u) << "nothing half-returned";
    EXPECT_FALSE(kz::loadDem("/nao/existe.tif", 1, points, info, error));
    EXPECT_EQ(error, "nao foi possivel ler /nao/existe.tif");
}

// A pass decoded side by side holds blocks for every thread however tall the blocks are against
// the step: strips of one row at the automatic step of 32 give 16 sampled strips to a pass on 8
// threads (a pass of 16 strips would hold one), tiles a row of them.
TEST(DemReader, PassesHoldSampledBlocksForEveryThread) {
    const struct {
        uint64_t first, down, blockHeight, height, step, across, wanted, end;
    } cases[] = {
        {0, 20000, 1, 20000, 32, 1, 16, 481},       // strips of one row: rows 0, 32, ..., 480
        {481, 20000, 1, 20000, 32, 1, 16, 993},     // the next pass: rows 512 .. 992
        {19969, 20000, 1, 20000, 32, 1, 16, 20000}, // the last: what is left
        {0, 313, 64, 20000, 32, 1, 16, 16},         // strips of 64 rows all hold sampled rows
        {0, 79, 256, 20000, 32, 79, 16, 1},         // a row of tiles fills a pass
        {0, 5, 4, 20, 5, 1, 2, 2},                  // strips of 4 rows at step 5: rows 0 and 5
        {2, 5, 4, 20, 5, 1, 2, 4},                  // rows 10 and 15; strip 4 holds none
        {4, 5, 4, 20, 5, 1, 2, 5},
        {0, 3, 1, 3, 1, 1, 0, 1}, // nothing wanted still moves on
    };
    for (const auto& c : cases)
        EXPECT_EQ(kz::tiffPassEnd(c.first, c.down, c.blockHeight, c.height, c.step, c.across, c.wanted), c.end)
            << c.first << " of " << c.down << ", blocks of " << c.blockHeight << " rows, step " << c.step;
}

// Tiles, and strips (several at a time), decoded side by side give what one thread gives, a
// damaged block included: one that does not decode and one outside the file each leave their
// cells out and are counted, and a file none of whose blocks gives a height reports its first
// failing block in file order, as when read in turn.
TEST(DemReader, TilesSideBySideAsInTurn) {
    const struct {
        const char* file;
        uint16_t offsetsTag, countsTag;
    } files[] = {{"dem/good/f32_lzw_p3_tiled.tif", 324, 325}, {"dem/good/f32_big_lzw.tif", 273, 279}};
    for (const auto& [file, offsetsTag, countsTag] : files) {
        const std::string whole = kztest::readWhole(kztest::dataPath(file));
        kz::MemoryTiffSource source(whole);
        kz::TiffDirectory dir;
        std::string why;
        ASSERT_TRUE(kz::readTiffDirectory(source, dir, why)) << why;
        const std::vector<double> offsets = kz::tiffTagValues(dir, offsetsTag);
        ASSERT_GE(offsets.size(), 4u) << file; // two rows of two tiles, or five strips
        ASSERT_EQ(kz::tiffTagValues(dir, countsTag).size(), offsets.size()) << file;
        const kz::TiffEntry at = dir.entries.at(offsetsTag);
        ASSERT_EQ(at.type, 4) << file; // LONG offsets
        // Block 0 made an invalid LZW stream (a first code past the table), block 1 pointed past the end.
        std::string damaged = whole;
        damaged[size_t(offsets[0])] = char(0x80);
        damaged[size_t(offsets[0]) + 1] = char(0x7F);
        damaged[size_t(offsets[0]) + 2] = char(0xFF);
        const uint32_t size = uint32_t(whole.size());
        const uint32_t beyond = dir.bigEndian ? __builtin_bswap32(size) : size;
        std::string pastEnd = whole;
        std::memcpy(&pastEnd[size_t(at.offset) + 4], &beyond, 4);
        std::string both = damaged;
        std::memcpy(&both[size_t(at.offset) + 4], &beyond, 4);
        std::string allPast = both;
        for (size_t k = 0; k < offsets.size(); ++k) std::memcpy(&allPast[size_t(at.offset) + 4 * k], &beyond, 4);
        const struct {
            const std::string& bytes;
            int64_t lost, undecoded;
            const char* error; // empty: read
        } cases[] = {
            {whole, 0, 0, ""},
            {damaged, 0, 1, ""},
            {pastEnd, 1, 0, ""},
            {both, 1, 1, ""},
            {allPast, 0, 0, "mdt.tif: TIFF truncado (bloco 0)"},
        };
        // At step 5 some strips hold no sampled row: what is read must still be what one thread reads.
        for (const int32_t step : {1, 5}) {
            std::vector<std::vector<kz::Vec3>> reference(std::size(cases));
            std::vector<std::pair<int64_t, int64_t>> counted(std::size(cases));
            std::vector<std::string> errors(std::size(cases));
            for (const unsigned threads : {1u, 2u, 7u}) {
                for (size_t c = 0; c < std::size(cases); ++c) {
                    SCOPED_TRACE(std::string(file) + " case " + std::to_string(c) + ", threads " +
                                 std::to_string(threads) + ", step " + std::to_string(step));
                    std::vector<kz::Vec3> points = {{1, 2, 3}};
                    kz::DemInfo info;
                    std::string error;
                    const bool ok = kztest::atWorkThreads(threads, [&] {
                        return kz::parseGeoTiffDem(cases[c].bytes, "mdt.tif", step, points, info, error);
                    });
                    // At step 5 the damaged blocks may be all that is sampled: whatever is said, it is
                    // what one thread says.
                    if (threads == 1) errors[c] = error;
                    EXPECT_EQ(error, step == 1 ? std::string(cases[c].error) : errors[c]);
                    if (!ok) {
                        EXPECT_EQ(points.size(), 1u);
                        continue;
                    }
                    if (step == 1) {
                        EXPECT_EQ(info.lostBlocks, cases[c].lost);
                        EXPECT_EQ(info.undecodedBlocks, cases[c].undecoded);
                    }
                    if (reference[c].empty()) {
                        reference[c] = points;
                        counted[c] = {info.lostBlocks, info.undecodedBlocks};
                    }
                    EXPECT_EQ(points, reference[c]);
                    EXPECT_EQ(std::make_pair(info.lostBlocks, info.undecodedBlocks), counted[c]);
                    // Each block left out takes its cells with it, and only those.
                    if (step == 1 && c > 0) {
                        EXPECT_LT(points.size(), reference[0].size());
                    }
                }
            }
            if (step == 1) {
                EXPECT_EQ(reference[3].size() + reference[0].size(), reference[1].size() + reference[2].size());
            }
        }
    }
}

// Bands stored apart (PlanarConfiguration 2): the heights are the first band's blocks, and a
// layout that does not fit says it is such a file. A byte count past the end of the file reads
// the bytes there are when they hold the block (GDAL's excessive-memory-TIFFFillTile.tif); when
// they do not, the rows they hold are kept and the block is counted.
TEST(DemReader, PlanarBandsAndOverDeclaredCounts) {
    const std::string planar = kztest::readWhole(kztest::dataPath("tiff/peer/dem_f32_planar2_strips.tif"));
    kz::MemoryTiffSource source(planar);
    kz::TiffDirectory dir;
    std::string why;
    ASSERT_TRUE(kz::readTiffDirectory(source, dir, why)) << why;
    ASSERT_EQ(kz::tiffTagNumber(dir, 284, 1), 2);
    ASSERT_EQ(dir.entries.at(277).type, 3); // SamplesPerPixel, a SHORT in its entry
    ASSERT_EQ(dir.entries.at(284).type, 3);
    const auto withShort = [](std::string b, uint64_t at, uint16_t v) {
        b[size_t(at)] = char(v & 0xFF);
        b[size_t(at) + 1] = char(v >> 8);
        return b;
    };
    const std::vector<double> offsets = kz::tiffTagValues(dir, 273), counts = kz::tiffTagValues(dir, 279);
    ASSERT_EQ(offsets.size(), 10u); // two bands of five strips
    const std::string note = " (PlanarConfiguration=2: bandas separadas)";
    // Value i of a SHORT or LONG list, little-endian.
    const auto withValue = [&dir](std::string b, uint16_t tag, size_t i, uint32_t v) {
        const kz::TiffEntry e = dir.entries.at(tag);
        const size_t size = e.type == 3 ? 2 : 4;
        for (size_t k = 0; k < size; ++k) b[size_t(e.offset) + i * size + k] = char((v >> (8 * k)) & 0xFF);
        return b;
    };
    const uint32_t fewer = uint32_t(counts[4]) - 4;
    const std::string strip4Short = withValue(planar, 279, 4, fewer);
    const std::string strip4Beyond = withValue(planar, 273, 4, uint32_t(planar.size()));
    const struct {
        const char* what;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"three bands listed, two stored", withShort(planar, dir.entries.at(277).offset, 3),
         "mdt.tif: TIFF incompleto (faltam blocos)" + note},
        {"no such planar configuration", withShort(planar, dir.entries.at(284).offset, 3),
         "mdt.tif: TIFF com PlanarConfiguration 3 invalido"},
    };
    for (const auto& k : cases) {
        std::vector<kz::Vec3> none;
        kz::DemInfo info;
        std::string error;
        EXPECT_FALSE(kz::parseGeoTiffDem(k.bytes, "mdt.tif", 1, none, info, error)) << k.what;
        EXPECT_EQ(error, k.error) << k.what;
    }
    // The last strip of the first band four bytes short, or outside the file: its cells left
    // out (its whole rows kept when short), the rest read.
    std::vector<kz::Vec3> all;
    kz::DemInfo allInfo;
    ASSERT_TRUE(kz::parseGeoTiffDem(planar, "mdt.tif", 1, all, allInfo, why)) << why;
    const struct {
        const char* what;
        std::string bytes;
        size_t rowsLost;
    } lossy[] = {{"a strip four bytes short", strip4Short, 1}, {"a strip past the end", strip4Beyond, 0}};
    for (const auto& k : lossy) {
        std::vector<kz::Vec3> points;
        kz::DemInfo info;
        std::string error;
        ASSERT_TRUE(kz::parseGeoTiffDem(k.bytes, "mdt.tif", 1, points, info, error)) << k.what << ": " << error;
        EXPECT_EQ(info.lostBlocks, 1) << k.what;
        EXPECT_EQ(info.undecodedBlocks, 0) << k.what;
        EXPECT_LT(points.size(), all.size()) << k.what;
        // Every point kept is one of the whole file's.
        for (const kz::Vec3& p : points) EXPECT_NE(std::find(all.begin(), all.end(), p), all.end()) << k.what;
        if (k.rowsLost > 0) {
            EXPECT_EQ(all.size() - points.size(), size_t(allInfo.width) * k.rowsLost) << k.what;
        }
    }

    // Four 16 x 16 tiles each said to be 256 MiB long, each with its 256 bytes in the file.
    const std::string excessive = kztest::readWhole(kztest::dataPath("tiff/gdal/excessive-memory-TIFFFillTile.tif"));
    std::vector<kz::Vec3> points;
    kz::DemInfo info;
    std::string error;
    ASSERT_TRUE(kz::parseGeoTiffDem(excessive, "mdt.tif", 1, points, info, error)) << error;
    ASSERT_EQ(points.size(), 400u);
    EXPECT_EQ(points[0].z, 107);       // GDAL's value of pixel (0, 0)
    EXPECT_EQ(points[19].z, 148);      // and of (19, 0), in the second tile
    EXPECT_EQ(points[16 * 20].z, 189); // (0, 16): the byte the third tile holds, which GDAL refuses
    // Cut inside its last tile (columns and rows 16..31, of which 16..19 lie in the image): its
    // whole rows are kept, and the tile is counted when a row of the image is among those lost.
    const struct {
        size_t cut;
        int64_t lost;
        size_t points;
    } cuts[] = {{10, 0, 400}, {200, 1, 396}}; // 15 whole rows left of 16; 3
    for (const auto& c : cuts) {
        ASSERT_TRUE(
            kz::parseGeoTiffDem(excessive.substr(0, excessive.size() - c.cut), "mdt.tif", 1, points, info, error))
            << error;
        EXPECT_EQ(info.lostBlocks, c.lost) << c.cut;
        EXPECT_EQ(points.size(), c.points) << c.cut;
    }
}

// Elevation models in strips made by tests/data/tiff/broken/make_broken.sh: cut at 95 % inside
// the last strip (Deflate, LZW) or with the second Deflate strip damaged inside the file. The
// strips that decode, and the whole rows a cut one holds, give the whole model's points; the
// cells of the rest have none, and the block is counted.
TEST(DemReader, BlocksCutShortOrNotDecodingLeaveTheirCellsOut) {
    const auto readDem = [](const std::string& name, std::vector<kz::Vec3>& points, kz::DemInfo& info) {
        std::string error;
        const bool ok = kz::loadDem(kztest::dataPath("tiff/broken/" + name + ".tif").string(), 1, points, info, error);
        EXPECT_TRUE(ok) << name << ": " << error;
    };
    const struct {
        const char* file;
        const char* whole;
        int64_t lost, undecoded;
        double lowestLostRow; // the first image row whose cells may be missing
        bool partRowsKept;
    } cases[] = {
        // The 95 % cut leaves less than one whole row of the last strip's two (the rows a cut
        // block holds are kept: see the planar and excessive-count cases above).
        {"mdt_deflate_cortado", "mdt_deflate_faixas", 1, 0, 15, false},
        {"mdt_lzw_cortado", "mdt_lzw_faixas", 1, 0, 15, false},
        {"mdt_deflate_danificado", "mdt_deflate_faixas", 0, 1, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<kz::Vec3> whole, points;
        kz::DemInfo wholeInfo, info;
        readDem(c.whole, whole, wholeInfo);
        readDem(c.file, points, info);
        EXPECT_EQ(wholeInfo.lostBlocks + wholeInfo.undecodedBlocks, 0);
        EXPECT_EQ(info.lostBlocks, c.lost);
        EXPECT_EQ(info.undecodedBlocks, c.undecoded);
        ASSERT_LT(points.size(), whole.size());
        // Each point is the whole model's; the missing ones are all of the lost strip's rows.
        size_t keptInLost = 0;
        for (const kz::Vec3& p : points) {
            ASSERT_NE(std::find(whole.begin(), whole.end(), p), whole.end()) << p.x << " " << p.y;
            const double row = (info.originY - p.y) / info.pixelSizeY - 0.5;
            if (row >= c.lowestLostRow && row < c.lowestLostRow + 3) ++keptInLost;
        }
        for (const kz::Vec3& p : whole) {
            const double row = (info.originY - p.y) / info.pixelSizeY - 0.5;
            if (row < c.lowestLostRow || row >= c.lowestLostRow + 3) {
                EXPECT_NE(std::find(points.begin(), points.end(), p), points.end()) << "row " << row;
            }
        }
        EXPECT_EQ(keptInLost > 0, c.partRowsKept);
    }
}

// Copies made by tests/data/tiff/broken/make_damaged.py of a Float64 model in LZW and Deflate, in
// strips of 8 rows and 16 x 16 tiles, with their second block zero-filled inside the file or with
// four bytes of it inverted (GDAL refuses every one of these blocks: gdal_damaged.txt). A block
// gives heights only when its decoder reached the format's end of it: the damaged block's cells
// have no points (never a height of 0 m or one the damage made), it is counted as not decoding
// with what its decoder met, and every other point is the whole model's.
TEST(DemReader, DamagedBlocksLeaveTheirCellsOut) {
    const struct {
        const char* file;
        const char* why;
    } cases[] = {
        {"dem_lzw_faixas_zerado", "LZW interrompido antes do fim do bloco (569 de 1472 bytes)"},
        {"dem_lzw_faixas_invertido", "falha no LZW"},
        {"dem_lzw_blocos_zerado", "LZW interrompido antes do fim do bloco (422 de 2048 bytes)"},
        {"dem_lzw_blocos_invertido", "falha no LZW"},
        {"dem_deflate_faixas_zerado", "falha no Deflate (cabecalho zlib invalido)"},
        {"dem_deflate_faixas_invertido", "falha no Deflate (Adler-32 nao confere)"},
        {"dem_deflate_blocos_zerado", "falha no Deflate (cabecalho zlib invalido)"},
        {"dem_deflate_blocos_invertido", "falha no Deflate (fluxo danificado)"},
    };
    const kztest::PeerTable gdal = kztest::readPeerTable(kztest::dataPath("tiff/broken/gdal_damaged.txt"));
    ASSERT_TRUE(gdal.found);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const kztest::DamagedCopy copy = kztest::damagedCopy(c.file);
        const std::string& name = copy.name;
        const std::string& original = copy.original;
        const bool tiled = copy.tiled;
        EXPECT_TRUE(kztest::gdalRefuses(gdal, name));
        std::vector<kz::Vec3> whole, points;
        kz::DemInfo wholeInfo, info;
        std::string error;
        ASSERT_TRUE(kz::loadDem(kztest::dataPath("tiff/broken/" + original + ".tif").string(), 1, whole, wholeInfo,
                                error))
            << error;
        ASSERT_EQ(wholeInfo.lostBlocks + wholeInfo.undecodedBlocks, 0);
        ASSERT_TRUE(kz::loadDem(kztest::dataPath("tiff/broken/" + name + ".tif").string(), 1, points, info, error))
            << error;
        EXPECT_EQ(info.lostBlocks, 0);
        EXPECT_EQ(info.undecodedBlocks, 1);
        EXPECT_EQ(info.undecodedWhy, c.why);
        // The 23 x 17 model: its second strip holds rows 8 to 15, its second tile columns 16 to 22
        // of rows 0 to 15.
        const auto inDamaged = [&](const kz::Vec3& p) {
            const double row = (info.originY - p.y) / info.pixelSizeY - 0.5;
            const double col = (p.x - info.originX) / info.pixelSizeX - 0.5;
            return tiled ? col >= 16 && row < 16 : row >= 8 && row < 16;
        };
        size_t kept = 0;
        for (const kz::Vec3& p : whole) {
            const bool found = std::find(points.begin(), points.end(), p) != points.end();
            EXPECT_EQ(found, !inDamaged(p)) << p.x << " " << p.y;
            kept += found;
        }
        EXPECT_EQ(points.size(), kept); // and nothing else
    }
}

// A model whose GeoKeyDirectory lies past the end of the file (make_broken.sh) reads without it,
// as GDAL reads it, and says the tag was ignored.
TEST(DemReader, TagsWhoseValuesLiePastTheEndAreSaid) {
    std::vector<kz::Vec3> points;
    kz::DemInfo info;
    std::string error;
    ASSERT_TRUE(kz::loadDem(kztest::dataPath("tiff/broken/mdt_geochaves_fora.tif").string(), 1, points, info, error))
        << error;
    EXPECT_EQ(info.tagsOutside, "1 tag(s) com valores fora do arquivo ignorada(s) (34735)");
    EXPECT_FALSE(points.empty());
    kz::DemInfo whole;
    ASSERT_TRUE(kz::loadDem(kztest::dataPath("tiff/broken/mdt_deflate_faixas.tif").string(), 1, points, whole, error))
        << error;
    EXPECT_EQ(whole.tagsOutside, "");
}
