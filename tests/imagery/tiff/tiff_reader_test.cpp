#include "core/imagery/tiff/tiff_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/imagery/tiff/tiff_blocks.h"
#include "core/imagery/tiff/tiff_directory.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"
#include "tests/imagery/tiff/damaged_copies.h"

namespace {

// A classic little-endian TIFF built in memory: tags with their values, the image data after
// the directory.
struct TiffBuilder {
    struct Tag {
        uint16_t type;
        std::vector<uint64_t> values;
    };
    std::map<uint16_t, Tag> tags;
    std::string data; // appended after the directory; offsets into it are given with kData

    static constexpr uint64_t kData = 1u << 30; // marks a value as an offset into data

    void set(uint16_t tag, std::vector<uint64_t> v, uint16_t type = 4) { tags[tag] = {type, std::move(v)}; }

    std::string bytes() const {
        std::string out = std::string("II\x2A\0", 4);
        auto put = [&](std::string& s, uint64_t v, int n) {
            for (int i = 0; i < n; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
        };
        put(out, 8, 4);
        const size_t dirSize = 2 + tags.size() * 12 + 4;
        std::string extra;
        const size_t extraAt = 8 + dirSize;
        std::string dir;
        put(dir, tags.size(), 2);
        // Values too long for the field go after the directory, then the image data.
        size_t extraSize = 0;
        for (const auto& [tag, t] : tags) {
            const size_t n = t.values.size() * (t.type == 3 ? 2 : 4);
            if (n > 4) extraSize += n;
        }
        const size_t dataAt = extraAt + extraSize;
        auto value = [&](uint64_t v) { return v >= kData ? v - kData + dataAt : v; };
        for (const auto& [tag, t] : tags) {
            put(dir, tag, 2);
            put(dir, t.type, 2);
            put(dir, t.values.size(), 4);
            const int size = t.type == 3 ? 2 : 4;
            std::string field;
            for (uint64_t v : t.values) put(field, value(v), size);
            if (field.size() <= 4) {
                field.resize(4, '\0');
                dir += field;
            } else {
                put(dir, extraAt + extra.size(), 4);
                extra += field;
            }
        }
        put(dir, 0, 4);
        return out + dir + extra + data;
    }
};

TiffBuilder rgb3x2() {
    TiffBuilder b;
    b.data = std::string("\xFF\0\0\0\xFF\0\0\0\xFF\x10\x20\x30\0\0\0\xFF\xFF\xFF", 18);
    b.set(256, {3});
    b.set(257, {2});
    b.set(258, {8, 8, 8}, 3);
    b.set(277, {3}, 3);
    b.set(262, {2}, 3);
    b.set(273, {TiffBuilder::kData});
    b.set(279, {18});
    return b;
}

struct Read {
    bool ok = false;
    std::string error;
    kz::GeoImage image;
};

Read read(const std::string& bytes, int64_t budget = kz::kGeoImagePixelBudget) {
    Read r;
    r.ok = kz::readTiff(bytes, r.image, r.error, budget);
    return r;
}

uint32_t pixel(const kz::GeoImage& g, int x, int y) { return g.levels[0].pixels[size_t(y * g.levels[0].width + x)]; }

} // namespace

TEST(TiffReader, HeaderFailures) {
    EXPECT_EQ(read(std::string("II*\0", 4) + std::string(11, '\0')).error, "arquivo TIFF curto");
    EXPECT_EQ(read(std::string("II\x2C\0", 4) + std::string(12, '\0')).error, "versao de TIFF desconhecida");
    EXPECT_EQ(read(std::string(16, 'x')).error, "nao e TIFF");
    EXPECT_EQ(read(std::string("II*\0\0\0\0\0", 8) + std::string(8, '\0')).error, "TIFF sem imagem");
    std::string many = std::string("II*\0\x08\0\0\0", 8) + std::string("\xFF\x7F", 2) + std::string(20, '\0');
    EXPECT_EQ(read(many).error, "TIFF corrompido");
}

TEST(TiffReader, SmallRgbStripAndMissingCounts) {
    TiffBuilder b = rgb3x2();
    Read r = read(b.bytes());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.image.info, "3 x 2 px | sem tags GeoTIFF");
    EXPECT_EQ(pixel(r.image, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel(r.image, 0, 1), 0xFF102030u);
    EXPECT_EQ(pixel(r.image, 2, 1), 0xFFFFFFFFu);
    b.set(279, {0});
    r = read(b.bytes());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(pixel(r.image, 0, 0), 0u) << "an empty strip stays transparent";
    b.tags.erase(279);
    r = read(b.bytes());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(pixel(r.image, 2, 1), 0u);
}

TEST(TiffReader, SixteenBitGreyAndNodata) {
    TiffBuilder b;
    b.data = std::string("\x12\x34\xAB\xCD", 4); // written big-endian below
    b.set(256, {2});
    b.set(257, {1});
    b.set(258, {16}, 3);
    b.set(262, {1}, 3);
    b.set(273, {TiffBuilder::kData});
    b.set(279, {4});
    std::string bytes = b.bytes();
    // The same directory in big-endian order is long to build; instead read the little-endian
    // file, where the high byte is the second one.
    Read r = read(bytes);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(pixel(r.image, 0, 0), 0xFF343434u);
    EXPECT_EQ(pixel(r.image, 1, 0), 0xFFCDCDCDu);
    b.set(262, {0}, 3); // white is zero
    r = read(b.bytes());
    EXPECT_EQ(pixel(r.image, 0, 0), 0xFFCBCBCBu);
    TiffBuilder n = rgb3x2();
    n.data[9] = n.data[10] = n.data[11] = 0;
    n.set(42113, {'0', 0}, 2);
    n.tags[42113] = {2, {'0', 0}};
    r = read(n.bytes());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(pixel(r.image, 0, 1), 0u) << "pure black is nodata";
    EXPECT_EQ(pixel(r.image, 1, 1), 0u);
}

TEST(TiffReader, LzwCodes) {
    // Clear, A, B, 258 (AB), 260 = the next free code (ABA... the KwKwK case), end: A B AB ABA.
    auto pack = [](std::vector<int> codes) {
        std::vector<uint8_t> out;
        uint32_t acc = 0;
        int bits = 0;
        for (int c : codes) {
            acc = acc << 9 | uint32_t(c);
            bits += 9;
            while (bits >= 8) {
                out.push_back(uint8_t(acc >> (bits - 8)));
                bits -= 8;
            }
        }
        if (bits) out.push_back(uint8_t(acc << (8 - bits)));
        return out;
    };
    // A block is whole when the end code comes right after its last byte (a Clear may come
    // between); short, running on, zero-filled or invalid streams are not.
    using kz::BlockEnd;
    const struct {
        const char* what;
        std::vector<int> codes;
        uint64_t expected;
        BlockEnd end;
        std::string out;
    } cases[] = {
        {"whole", {256, 'A', 'B', 258, 260, 257}, 7, BlockEnd::Whole, "ABABABA"},
        {"a Clear before the end code", {256, 'A', 'B', 258, 260, 256, 257}, 7, BlockEnd::Whole, "ABABABA"},
        {"the end code before the block's end", {256, 'A', 'B', 258, 260, 257}, 100, BlockEnd::EndsEarly, "ABABABA"},
        {"no end code, the data ends", {256, 'A', 'B', 258, 260}, 7, BlockEnd::NoEnd, "ABABABA"},
        {"the data ends inside the block", {256, 'A', 'B'}, 7, BlockEnd::Runs, "AB"},
        {"more data than the block", {256, 'A', 'B', 258, 260, 'C', 257}, 7, BlockEnd::NoEnd, "ABABABA"},
        {"a string past the block's end", {256, 'A', 'B', 258, 260, 257}, 6, BlockEnd::NoEnd, "ABABAB"},
        {"zeros", {0, 0, 0, 0, 0, 0}, 4, BlockEnd::NoEnd, std::string(4, '\0')},
        {"a code past the table", {256, 'A', 'B', 262, 257}, 100, BlockEnd::Invalid, "AB"},
        {"a first code past the literals", {256, 300, 257}, 100, BlockEnd::Invalid, ""},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> out;
        const std::vector<uint8_t> bytes = pack(c.codes);
        EXPECT_EQ(kz::lzwDecode(bytes.data(), bytes.size(), c.expected, out), c.end) << c.what;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.out) << c.what;
    }
    // Through the reader, the failure has its message.
    const std::vector<uint8_t> bad = pack({256, 'A', 'B', 262, 257});
    TiffBuilder b = rgb3x2();
    b.data.assign(bad.begin(), bad.end());
    b.set(259, {5}, 3);
    b.set(279, {uint64_t(bad.size())});
    EXPECT_EQ(read(b.bytes()).error, "falha no LZW");
}

TEST(TiffReader, LayoutFailures) {
    struct Case {
        const char* what;
        void (*change)(TiffBuilder&);
        std::string error;
    };
    const Case cases[] = {
        {"no width", [](TiffBuilder& b) { b.tags.erase(256); }, "TIFF sem dimensoes"},
        {"4 bits",
         [](TiffBuilder& b) {
             b.set(258, {4, 4, 4}, 3);
         },
         "TIFF com 4 bits por amostra (suportado: 8 ou 16)"},
        {"float", [](TiffBuilder& b) { b.set(339, {3}, 3); },
         "TIFF de ponto flutuante (modelo de elevacao?) nao e imagem"},
        {"planar", [](TiffBuilder& b) { b.set(284, {2}, 3); },
         "TIFF com bandas separadas (PlanarConfiguration=2) nao suportado: regrave como pixel intercalado"},
        {"ccitt", [](TiffBuilder& b) { b.set(259, {3}, 3); },
         "compressao TIFF 3 nao suportada (use sem compressao, LZW, Deflate ou JPEG)"},
        {"ycbcr lzw",
         [](TiffBuilder& b) {
             b.set(259, {5}, 3);
             b.set(262, {6}, 3);
         },
         "TIFF YCbCr sem JPEG nao suportado"},
        {"rows per strip 0", [](TiffBuilder& b) { b.set(278, {0}); }, "TIFF com blocos invalidos"},
        {"huge tiles",
         [](TiffBuilder& b) {
             b.set(322, {1u << 20});
             b.set(323, {1u << 20});
             b.set(324, {8});
         },
         "TIFF com blocos invalidos"},
        {"15 of 16 tiles",
         [](TiffBuilder& b) {
             b.set(256, {1000});
             b.set(257, {1000});
             b.set(322, {256});
             b.set(323, {256});
             b.set(324, std::vector<uint64_t>(15, 8));
             b.set(325, std::vector<uint64_t>(15, 1));
         },
         "TIFF incompleto (faltam blocos)"},
    };
    for (const Case& c : cases) {
        TiffBuilder b = rgb3x2();
        c.change(b);
        EXPECT_EQ(read(b.bytes()).error, c.error) << c.what;
    }
}

TEST(TiffReader, ReductionSkipsStripsWithoutSampledRows) {
    // 12 rows of 1 grey pixel, 3 rows per strip; a budget of 1 pixel per 16 gives step 4: rows
    // 0, 4 and 8. The strip of rows 9-11 is never read: its offset points outside the file.
    TiffBuilder b;
    b.data = "abcdefghi";
    b.set(256, {1});
    b.set(257, {12});
    b.set(258, {8}, 3);
    b.set(278, {3});
    b.set(273, {TiffBuilder::kData, TiffBuilder::kData + 3, TiffBuilder::kData + 6, 1u << 28});
    b.set(279, {3, 3, 3, 3});
    Read r = read(b.bytes(), 1);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.image.info, "1 x 12 px (exibida 1:4) | sem tags GeoTIFF");
    ASSERT_EQ(r.image.levels[0].height, 3);
    EXPECT_EQ(pixel(r.image, 0, 0) & 0xFF, uint32_t('a'));
    EXPECT_EQ(pixel(r.image, 0, 1) & 0xFF, uint32_t('e'));
    EXPECT_EQ(pixel(r.image, 0, 2) & 0xFF, uint32_t('i'));
}

TEST(TiffReader, GeoKeysAndCodes) {
    struct Case {
        uint64_t code;
        int32_t kind, zone;
        bool south;
        int32_t datum;
    };
    const Case cases[] = {{31983, 2, 23, true, 0},  {32723, 2, 23, true, 3}, {29193, 2, 23, true, 1},
                          {31975, 2, 21, false, 0}, {22523, 2, 23, true, 2}, {3857, 0, 0, true, 0},
                          {4674, 1, 0, true, 0}};
    for (const Case& c : cases) {
        TiffBuilder b = rgb3x2();
        b.tags[33922] = {12, {}};
        b.tags.erase(33922);
        // Tie point and scale as doubles are long to write by hand: a model transformation of
        // longs does the same (whole metres).
        std::vector<uint64_t> m(16, 0);
        m[0] = 1;
        m[3] = 500000;
        m[7] = 7500000;
        m[15] = 1;
        b.set(34264, m);
        b.set(34735, {1, 1, 0, 2, 1024, 0, 1, 1, 3072, 0, 1, c.code}, 3);
        Read r = read(b.bytes());
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.image.crsKind, c.kind) << c.code;
        EXPECT_EQ(r.image.zone, c.zone) << c.code;
        EXPECT_EQ(r.image.south, c.south) << c.code;
        EXPECT_EQ(r.image.datum, c.datum) << c.code;
        EXPECT_EQ(r.image.info, "3 x 2 px, EPSG " + std::to_string(c.code)) << c.code;
        EXPECT_EQ(r.image.transform[0], 500000);
        EXPECT_EQ(r.image.transform[3], 7500000);
    }
}

// Files made by gdal_translate, compared with what gdalinfo and gdal_translate read of them.
TEST(TiffReader, AgreesWithGdal) {
    for (const std::string name :
         {"rgb_none", "rgb_lzw", "rgb_deflate_tiled", "rgb_packbits", "rgb_bigtiff", "rgb_jpeg", "rgb_nodata", "sad69",
          "grey16_lzw", "geographic_point", "palette_lzw"}) {
        const std::string file = kztest::readWhole(kztest::dataPath("tiff/good/" + name + ".tif"));
        const kztest::PeerTable t = kztest::readPeerTable(kztest::dataPath("tiff/good/" + name + ".gdal.txt"));
        ASSERT_TRUE(t.found) << name;
        ASSERT_EQ(t.crc, kztest::hex8(kztest::crc32(file))) << name;
        Read r = read(file);
        ASSERT_TRUE(r.ok) << name << ": " << r.error;
        ASSERT_GE(t.lines.size(), 5u);
        EXPECT_EQ(t.lines[0], "SIZE " + std::to_string(r.image.width) + " " + std::to_string(r.image.height)) << name;
        double g[6];
        ASSERT_EQ(std::sscanf(t.lines[1].c_str(), "GEOTRANSFORM %lf %lf %lf %lf %lf %lf", g, g + 1, g + 2, g + 3, g + 4,
                              g + 5),
                  6);
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(r.image.transform[k], g[k], 1e-6) << name << " t" << k;
        const std::string epsg = t.lines[2].substr(5);
        if (name == "geographic_point") {
            // A geographic system comes from its own key, which the info never shows.
            EXPECT_EQ(r.image.crsKind, 1);
            EXPECT_EQ(r.image.info, "37 x 23 px");
        } else {
            EXPECT_NE(r.image.info.find(", EPSG " + epsg), std::string::npos) << name << ": " << r.image.info;
        }
        std::string rgb;
        for (uint32_t p : r.image.levels[0].pixels) {
            rgb += char(p >> 16);
            rgb += char(p >> 8);
            rgb += char(p);
        }
        // The keys listgeo reads and the tags tiffdump lists are the ones the directory gives.
        kz::MemoryTiffSource source(file);
        kz::TiffDirectory dir;
        std::string why;
        ASSERT_TRUE(kz::readTiffDirectory(source, dir, why)) << why;
        const size_t pcs = r.image.info.find(", EPSG ");
        const std::string ours =
            pcs == std::string::npos ? "0" : r.image.info.substr(pcs + 7, r.image.info.find(' ', pcs + 7) - pcs - 7);
        EXPECT_EQ(t.lines[4], "LISTGEO-PCS " + ours) << name;
        for (size_t k = 5; k < t.lines.size(); ++k) {
            unsigned tag = 0;
            double value = 0;
            ASSERT_EQ(std::sscanf(t.lines[k].c_str(), "TIFFDUMP %u %lf", &tag, &value), 2);
            EXPECT_EQ(kz::tiffTagNumber(dir, tag, -1), value) << name << " tag " << tag;
        }
        if (name == "rgb_jpeg") continue; // lossy: two JPEG decoders differ in their last bits
        EXPECT_EQ(t.lines[3], "PIXELS " + kztest::hex8(kztest::crc32(rgb))) << name;
    }
    // The lossy tile decodes near the lossless picture.
    Read none = read(kztest::readWhole(kztest::dataPath("tiff/good/rgb_none.tif")));
    Read jpeg = read(kztest::readWhole(kztest::dataPath("tiff/good/rgb_jpeg.tif")));
    ASSERT_TRUE(jpeg.ok) << jpeg.error;
    double diff = 0;
    for (size_t i = 0; i < none.image.levels[0].pixels.size(); ++i)
        for (int s = 0; s < 24; s += 8)
            diff += std::abs(int((none.image.levels[0].pixels[i] >> s) & 0xFF) -
                             int((jpeg.image.levels[0].pixels[i] >> s) & 0xFF));
    EXPECT_LT(diff / double(none.image.levels[0].pixels.size() * 3), 12.0);
    Read sad = read(kztest::readWhole(kztest::dataPath("tiff/good/sad69.tif")));
    EXPECT_EQ(sad.image.datum, 1);
    EXPECT_EQ(sad.image.zone, 23);
}

// Where gdal-bin, geotiff-bin and libtiff-tools are installed, they say today what the committed
// tables say.
TEST(TiffReader, InstalledGdalListgeoAndTiffdumpGiveTheCommittedTables) {
#ifdef _WIN32
    GTEST_SKIP() << "the tools are not reachable under Wine; the committed tables stand for them";
#else
    for (const char* tool : {"gdalinfo", "gdal_translate", "listgeo", "tiffdump", "python3"})
        if (!kztest::haveTool(tool)) GTEST_SKIP() << tool << " not installed";
    const kztest::TempFolder scratch;
    const std::string folder = scratch.text();
    for (const auto& f : std::filesystem::directory_iterator(kztest::dataPath("tiff/good")))
        if (f.path().extension() == ".tif")
            std::filesystem::copy_file(f.path(), folder + "/" + f.path().filename().string());
    const kztest::ToolRun run =
        kztest::runTool("python3 " + kztest::quoted(kztest::dataPath("tiff/describe_fixtures.py").string()) + " " +
                        kztest::quoted(folder));
    ASSERT_EQ(run.status, 0) << run.out;
    for (const auto& f : std::filesystem::directory_iterator(folder)) {
        if (f.path().extension() != ".txt") continue;
        const kztest::PeerTable now = kztest::readPeerTable(f.path());
        const kztest::PeerTable committed =
            kztest::readPeerTable(kztest::dataPath("tiff/good/" + f.path().filename().string()));
        EXPECT_EQ(now.crc, committed.crc) << f.path();
        EXPECT_EQ(now.lines, committed.lines) << f.path();
    }
#endif
}

// Every photometric interpretation is shown as the colours it stands for or refused by name:
// CMYK and CIE L*a*b* are converted to RGB as libtiff's RGBA interface (and so GDAL) converts
// them, never shown as the raw numbers of another colour space.
TEST(TiffReader, PhotometricInterpretationsConvertedOrRefused) {
    // Two pixels of four inks: C 184, M 113, Y 255, K 11 (GDAL: 67 135 0) and all inks off.
    TiffBuilder cmyk = rgb3x2();
    cmyk.data = std::string("\xB8\x71\xFF\x0B\0\0\0\0", 8);
    cmyk.set(256, {2});
    cmyk.set(257, {1});
    cmyk.set(258, {8, 8, 8, 8}, 3);
    cmyk.set(277, {4}, 3);
    cmyk.set(262, {5}, 3);
    cmyk.set(279, {8});
    Read r = read(cmyk.bytes());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(pixel(r.image, 0, 0), 0xFF438700u);
    EXPECT_EQ(pixel(r.image, 1, 0), 0xFFFFFFFFu) << "no ink is white, and the fourth sample is no alpha";
    cmyk.set(332, {1}, 3); // InkSet CMYK said outright
    EXPECT_TRUE(read(cmyk.bytes()).ok);

    // One L*a*b* pixel of GDAL's cielab.tif: L 248, a -62, b 122 (GDAL: 188 255 0).
    TiffBuilder lab = rgb3x2();
    lab.data = std::string("\xF8\xC2\x7A", 3);
    lab.set(256, {1});
    lab.set(257, {1});
    lab.set(262, {8}, 3);
    lab.set(279, {3});
    r = read(lab.bytes());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(pixel(r.image, 0, 0), 0xFFBCFF00u);

    struct Case {
        const char* what;
        void (*change)(TiffBuilder&);
        std::string error;
    };
    const Case refused[] = {
        {"mask", [](TiffBuilder& b) { b.set(262, {4}, 3); },
         "TIFF de mascara de transparencia (PhotometricInterpretation=4) nao suportado"},
        {"ICC Lab", [](TiffBuilder& b) { b.set(262, {9}, 3); },
         "TIFF ICC L*a*b* (PhotometricInterpretation=9) nao suportado"},
        {"ITU Lab", [](TiffBuilder& b) { b.set(262, {10}, 3); },
         "TIFF ITU L*a*b* (PhotometricInterpretation=10) nao suportado"},
        {"CFA", [](TiffBuilder& b) { b.set(262, {32803}, 3); },
         "TIFF CFA (matriz de filtros de cor) (PhotometricInterpretation=32803) nao suportado"},
        {"LogL", [](TiffBuilder& b) { b.set(262, {32844}, 3); },
         "TIFF LogL (PhotometricInterpretation=32844) nao suportado"},
        {"LogLuv", [](TiffBuilder& b) { b.set(262, {32845}, 3); },
         "TIFF LogLuv (PhotometricInterpretation=32845) nao suportado"},
        {"LinearRaw", [](TiffBuilder& b) { b.set(262, {34892}, 3); },
         "TIFF LinearRaw (PhotometricInterpretation=34892) nao suportado"},
        {"unknown", [](TiffBuilder& b) { b.set(262, {7}, 3); },
         "TIFF com interpretacao fotometrica desconhecida (PhotometricInterpretation=7) nao suportado"},
        {"palette without its map", [](TiffBuilder& b) { b.set(262, {3}, 3); },
         "TIFF de paleta sem mapa de cores (PhotometricInterpretation=3) nao suportado"},
        {"inks not CMYK",
         [](TiffBuilder& b) {
             b.set(262, {5}, 3);
             b.set(332, {2}, 3);
         },
         "TIFF de tintas separadas que nao sao CMYK (InkSet=2) (PhotometricInterpretation=5) nao suportado"},
        {"CMYK of three samples", [](TiffBuilder& b) { b.set(262, {5}, 3); },
         "TIFF CMYK com menos de 4 amostras (PhotometricInterpretation=5) nao suportado"},
        {"CMYK in JPEG",
         [](TiffBuilder& b) {
             b.set(262, {5}, 3);
             b.set(277, {4}, 3);
             b.set(259, {7}, 3);
         },
         "TIFF CMYK em JPEG (PhotometricInterpretation=5) nao suportado"},
        {"Lab of 16 bits",
         [](TiffBuilder& b) {
             b.set(262, {8}, 3);
             b.set(258, {16, 16, 16}, 3);
         },
         "TIFF CIE L*a*b* que nao e de 3 amostras de 8 bits (PhotometricInterpretation=8) nao suportado"},
    };
    for (const Case& c : refused) {
        TiffBuilder b = rgb3x2();
        c.change(b);
        const Read got = read(b.bytes());
        EXPECT_FALSE(got.ok) << c.what;
        EXPECT_EQ(got.error, c.error) << c.what;
    }
}

// A block whose byte count runs past the end of the file is read from the bytes there are when
// they hold it, as GDAL's excessive-memory-TIFFFillTile.tif needs; blocks left transparent
// (no bytes, bytes outside the file, fewer rows than the block covers) are counted and said.
TEST(TiffReader, OverDeclaredCountsAndLostBlocksAreSaid) {
    struct Case {
        const char* what;
        void (*change)(TiffBuilder&);
        bool firstRowShown, secondRowShown;
        std::string note;
    };
    const std::string lost = " | 1 bloco(s) sem dados ou incompleto(s) no arquivo ficaram transparentes";
    const Case cases[] = {
        {"whole", [](TiffBuilder&) {}, true, true, ""},
        {"count past the end, bytes all there", [](TiffBuilder& b) { b.set(279, {268435456}); }, true, true, ""},
        {"count past the end, one row there",
         [](TiffBuilder& b) {
             b.set(279, {268435456});
             b.data.resize(9);
         },
         true, false, lost},
        {"one row only", [](TiffBuilder& b) { b.set(279, {9}); }, true, false, lost},
        {"no bytes", [](TiffBuilder& b) { b.set(279, {0}); }, false, false, lost},
        {"offset past the end", [](TiffBuilder& b) { b.set(273, {1u << 20}); }, false, false, lost},
        {"no counts", [](TiffBuilder& b) { b.tags.erase(279); }, false, false, lost},
    };
    for (const Case& c : cases) {
        TiffBuilder b = rgb3x2();
        c.change(b);
        const Read r = read(b.bytes());
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_EQ(r.image.info, "3 x 2 px | sem tags GeoTIFF" + c.note) << c.what;
        EXPECT_EQ(pixel(r.image, 0, 0), c.firstRowShown ? 0xFFFF0000u : 0u) << c.what;
        EXPECT_EQ(pixel(r.image, 2, 1), c.secondRowShown ? 0xFFFFFFFFu : 0u) << c.what;
    }
}

// Copies of images in strips made by tests/data/tiff/broken/make_broken.sh, against the whole
// image they were cut or damaged from: cut at 95 % inside the last strip (LZW, Deflate, JPEG) or
// with the second Deflate strip damaged inside the file. Each strip that decodes shows what the
// whole image shows; a compressed strip the end of the file cut is not whole (its decoder never
// reached its end), so it stays transparent with the damaged one, and each is counted. GDAL's
// gdal_translate reads the same strips and fails on the cut or damaged one.
TEST(TiffReader, BlocksCutShortOrNotDecodingAreLostBlocks) {
    const std::string lost = " | 1 bloco(s) sem dados ou incompleto(s) no arquivo ficaram transparentes";
    const struct {
        const char* file;
        const char* whole;
        std::string note;
        int firstLostRow, lastLostRow; // the rows that may differ (transparent): at least the last
        bool partRowsKept;             // a cut strip keeps the whole rows it holds
    } cases[] = {
        {"rgb_lzw_cortado", "rgb_lzw_faixas", lost, 20, 22, false},
        {"rgb_deflate_cortado", "rgb_deflate_faixas", lost, 20, 22, false},
        {"rgb_jpeg_cortado", "rgb_jpeg_faixas", lost, 16, 22, false},
        {"rgb_deflate_danificado", "rgb_deflate_faixas",
         " | 1 bloco(s) que nao decodificam inteiros (falha no Deflate (fluxo danificado)) ficaram transparentes", 4, 7,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Read whole = read(kztest::readWhole(kztest::dataPath("tiff/broken/" + std::string(c.whole) + ".tif")));
        ASSERT_TRUE(whole.ok) << whole.error;
        const Read r = read(kztest::readWhole(kztest::dataPath("tiff/broken/" + std::string(c.file) + ".tif")));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.image.info, "37 x 23 px, EPSG 31983" + c.note);
        int keptInLost = 0;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x) {
                const uint32_t p = pixel(r.image, x, y);
                if (y < c.firstLostRow || y > c.lastLostRow) {
                    ASSERT_EQ(p, pixel(whole.image, x, y)) << x << " " << y;
                } else if (p != 0) {
                    ASSERT_EQ(p, pixel(whole.image, x, y)) << x << " " << y; // a row it still holds
                    ++keptInLost;
                }
            }
        EXPECT_EQ(keptInLost > 0, c.partRowsKept);
        EXPECT_EQ(pixel(r.image, 0, c.lastLostRow), 0u); // the cut or damaged rows themselves
    }
    // The cut strip alone (the first two given no bytes): nothing decodes, and the decoder says so.
    const std::string jpeg = kztest::readWhole(kztest::dataPath("tiff/broken/rgb_jpeg_cortado.tif"));
    kz::MemoryTiffSource source(jpeg);
    kz::TiffDirectory dir;
    std::string why;
    ASSERT_TRUE(kz::readTiffDirectory(source, dir, why));
    const kz::TiffEntry counts = dir.entries.at(279);
    ASSERT_EQ(counts.count, 3u);
    const size_t size = counts.type == 3 ? 2 : 4; // SHORT or LONG
    std::string onlyLast = jpeg;
    for (size_t b = 0; b < 2 * size; ++b) onlyLast[size_t(counts.offset) + b] = 0;
    const Read refused = read(onlyLast);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "bloco JPEG invalido no TIFF (JPEG truncado)");
}

// Copies made by tests/data/tiff/broken/make_damaged.py of a picture in LZW, Deflate, PackBits and
// JPEG, in strips of 8 rows and in 16 x 16 tiles, with their second block zero-filled inside the
// file (a download hole) or with four bytes of it inverted. A block is shown only when its decoder
// reached the format's end of it: the damaged one stays wholly transparent, is counted with what
// its decoder met, and every other pixel is the original's. GDAL (gdal_damaged.txt) refuses most
// of these blocks, and reads some of the inverted ones as whatever they decode to.
TEST(TiffReader, DamagedBlocksAreLostWhateverTheirCompression) {
    const struct {
        const char* file;
        const char* why;
    } cases[] = {
        {"img_lzw_faixas_zerado", "LZW interrompido antes do fim do bloco (883 de 888 bytes)"},
        {"img_lzw_faixas_invertido", "falha no LZW"},
        {"img_lzw_blocos_zerado", "LZW interrompido antes do fim do bloco (764 de 768 bytes)"},
        {"img_lzw_blocos_invertido", "falha no LZW"},
        {"img_deflate_faixas_zerado", "falha no Deflate (cabecalho zlib invalido)"},
        {"img_deflate_faixas_invertido", "falha no Deflate (Adler-32 nao confere)"},
        {"img_deflate_blocos_zerado", "falha no Deflate (cabecalho zlib invalido)"},
        {"img_deflate_blocos_invertido", "Deflate com dados alem do bloco"},
        {"img_packbits_faixas_zerado", "PackBits interrompido antes do fim do bloco (448 de 888 bytes)"},
        {"img_packbits_faixas_invertido", "PackBits com sequencia que passa do fim da linha"},
        {"img_packbits_blocos_zerado", "PackBits interrompido antes do fim do bloco (392 de 768 bytes)"},
        {"img_packbits_blocos_invertido", "PackBits com sequencia que passa do fim da linha"},
        {"img_jpeg_faixas_zerado", "bloco JPEG invalido no TIFF (segmento JPEG invalido)"},
        {"img_jpeg_faixas_invertido", "bloco JPEG invalido no TIFF (JPEG truncado)"},
        {"img_jpeg_blocos_zerado", "bloco JPEG invalido no TIFF (segmento JPEG invalido)"},
        {"img_jpeg_blocos_invertido", "bloco JPEG invalido no TIFF (bad huffman code)"},
    };
    const kztest::PeerTable gdal = kztest::readPeerTable(kztest::dataPath("tiff/broken/gdal_damaged.txt"));
    ASSERT_TRUE(gdal.found);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const kztest::DamagedCopy copy = kztest::damagedCopy(c.file);
        const std::string& name = copy.name;
        const std::string& original = copy.original;
        const bool tiled = copy.tiled;
        // The original reads whole, here and in GDAL.
        EXPECT_TRUE(kztest::gdalReads(gdal, original));
        const Read whole = read(kztest::readWhole(kztest::dataPath("tiff/broken/" + original + ".tif")));
        ASSERT_TRUE(whole.ok) << whole.error;
        ASSERT_EQ(whole.image.info, "37 x 23 px, EPSG 31983");
        const Read r = read(kztest::readWhole(kztest::dataPath("tiff/broken/" + name + ".tif")));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.image.info,
                  "37 x 23 px, EPSG 31983 | 1 bloco(s) que nao decodificam inteiros (" + std::string(c.why) +
                      ") ficaram transparentes");
        int transparent = 0;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x) {
                // The second block: rows 8 to 15 of a strip picture, columns 16 to 31 of the first
                // row of tiles.
                const bool damaged = tiled ? x >= 16 && x < 32 && y < 16 : y >= 8 && y < 16;
                const uint32_t p = pixel(r.image, x, y);
                if (damaged) {
                    EXPECT_EQ(p, 0u) << x << " " << y;
                    ++transparent;
                } else {
                    ASSERT_EQ(p, pixel(whole.image, x, y)) << x << " " << y;
                }
            }
        EXPECT_EQ(transparent, tiled ? 256 : 296);
    }
    // The zero-filled copies GDAL refuses too, and so every such block in LZW, Deflate and PackBits.
    for (const char* zeroed : {"img_lzw_faixas_zerado", "img_lzw_blocos_zerado", "img_deflate_faixas_zerado",
                               "img_packbits_faixas_zerado", "img_packbits_blocos_zerado"}) {
        EXPECT_TRUE(kztest::gdalRefuses(gdal, zeroed)) << zeroed;
    }
}

// PackBits rows are packed one by one: a block is whole when each run ends inside its row and the
// rows fill the block; it is lost when it ends short.
TEST(TiffReader, PackBitsRowsExactly) {
    using kz::BlockEnd;
    const struct {
        const char* what;
        std::vector<uint8_t> in;
        uint64_t expected, rowBytes;
        BlockEnd end;
    } cases[] = {
        {"two rows of two", {0x01, 'a', 'b', 0xFF, 'c'}, 4, 2, BlockEnd::Whole},
        {"a skip after the rows", {0x01, 'a', 'b', 0xFF, 'c', 0x80}, 4, 2, BlockEnd::Whole},
        {"a run across the rows", {0x02, 'a', 'b', 'c', 0x00, 'd'}, 4, 2, BlockEnd::RowCrossed},
        {"a repeat across the rows", {0xFD, 'a'}, 4, 2, BlockEnd::RowCrossed},
        {"short", {0x01, 'a', 'b'}, 4, 2, BlockEnd::Runs},
        {"a literal cut", {0x01, 'a', 'b', 0x01, 'c'}, 4, 2, BlockEnd::Runs},
        // Bytes after the runs that fill the block are not the block's: a byte count larger than
        // the runs, padding, whatever the next block holds.
        {"a padding byte", {0x01, 'a', 'b', 0xFF, 'c', 0x00}, 4, 2, BlockEnd::Whole},
        {"seven bytes more", {0x01, 'a', 'b', 0xFF, 'c', 0x02, 'x', 'y', 'z', 0xFE, 'w', 0x7F}, 4, 2, BlockEnd::Whole},
        {"a run cut after the block", {0x01, 'a', 'b', 0xFF, 'c', 0x05, 'x'}, 4, 2, BlockEnd::Whole},
        {"zeros", std::vector<uint8_t>(8, 0), 4, 2, BlockEnd::Whole},
        {"zeros, fewer than the block", std::vector<uint8_t>(6, 0), 4, 2, BlockEnd::Runs},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> out;
        EXPECT_EQ(kz::packBitsDecode(c.in.data(), c.in.size(), c.expected, c.rowBytes, out), c.end) << c.what;
    }
}

// PackBits blocks with bytes after their runs (make_padded.py: every byte count 7 too large, every
// block padded with a 0x00), in strips and in tiles, read equal to their originals as GDAL reads
// them (gdal_padded.txt: the CRC-32 of the pixels); they were refused whole, every block said not
// to decode ("PackBits com dados alem do bloco").
std::string rgbBytes(const kz::GeoImage& g) {
    std::string rgb;
    for (const uint32_t p : g.levels[0].pixels) {
        rgb.push_back(char((p >> 16) & 0xFF));
        rgb.push_back(char((p >> 8) & 0xFF));
        rgb.push_back(char(p & 0xFF));
    }
    return rgb;
}

void padsAgreeWithTable(const std::filesystem::path& table, const std::filesystem::path& copies) {
    const kztest::PeerTable gdal = kztest::readPeerTable(table);
    ASSERT_TRUE(gdal.found) << table;
    ASSERT_EQ(gdal.lines.size(), 6u);
    for (const char* original : {"img_packbits_faixas", "img_packbits_blocos"}) {
        const Read whole = read(kztest::readWhole(kztest::dataPath("tiff/broken/" + std::string(original) + ".tif")));
        ASSERT_TRUE(whole.ok) << whole.error;
        const std::string crc = "le CRC32 " + kztest::hex8(kztest::crc32(rgbBytes(whole.image)));
        EXPECT_NE(std::find(gdal.lines.begin(), gdal.lines.end(), std::string(original) + "\t" + crc), gdal.lines.end())
            << original;
        for (const char* suffix : {"_contagem_mais7", "_preenchido"}) {
            const std::string name = std::string(original) + suffix;
            SCOPED_TRACE(name);
            EXPECT_NE(std::find(gdal.lines.begin(), gdal.lines.end(), name + "\t" + crc), gdal.lines.end());
            const Read r = read(kztest::readWhole(copies / (name + ".tif")));
            ASSERT_TRUE(r.ok) << r.error;
            EXPECT_EQ(r.image.info, whole.image.info);
            EXPECT_EQ(r.image.levels[0].pixels, whole.image.levels[0].pixels);
        }
    }
}

TEST(TiffReader, BytesAfterAPackBitsBlocksRunsAreNotDamage) {
    padsAgreeWithTable(kztest::dataPath("tiff/broken/gdal_padded.txt"), kztest::dataPath("tiff/broken"));
}

TEST(TiffReader, BytesAfterAPackBitsBlocksRunsAreNotDamageWhereGdalIsInstalled) {
#ifdef _WIN32
    GTEST_SKIP() << "GDAL is not reachable under Wine; the committed table stands for it";
#else
    if (!kztest::haveTool("gdal_translate") || !kztest::haveTool("python3"))
        GTEST_SKIP() << "gdal_translate not installed";
    const kztest::TempFolder folder;
    const kztest::ToolRun made =
        kztest::runTool("python3 " + kztest::quoted(kztest::dataPath("tiff/broken/make_padded.py").string()) + " " +
                        kztest::quoted(folder.path().string()));
    ASSERT_EQ(made.status, 0) << made.out;
    padsAgreeWithTable(folder.path() / "gdal_padded.txt", folder.path());
    // The copies the script makes today are the committed ones.
    for (const char* name : {"img_packbits_faixas_contagem_mais7", "img_packbits_faixas_preenchido",
                             "img_packbits_blocos_contagem_mais7", "img_packbits_blocos_preenchido"})
        EXPECT_EQ(kztest::readWhole(folder.path() / (std::string(name) + ".tif")),
                  kztest::readWhole(kztest::dataPath("tiff/broken/" + std::string(name) + ".tif")))
            << name;
    kztest::keepFreshTable(folder.path() / "gdal_padded.txt", "tiff/broken/gdal_padded.txt");
#endif
}

// A palette whose ColorMap holds fewer colours than its 8 bits index is refused by name (libtiff,
// and so GDAL, ignores such a map and shows the indices as grey): an index past the map would
// otherwise take a colour the file never gave it.
TEST(TiffReader, PaletteShorterThanItsIndicesIsRefused) {
    const Read r = read(kztest::readWhole(kztest::dataPath("tiff/broken/paleta_curta.tif")));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "TIFF de paleta com 16 de 256 cores no mapa (PhotometricInterpretation=3) nao suportado");
    // The whole map of GDAL's own palette image still reads.
    EXPECT_TRUE(read(kztest::readWhole(kztest::dataPath("tiff/good/palette_lzw.tif"))).ok);
}

// A tag whose values the directory places past the end of the file (make_broken.sh) is ignored,
// as libtiff ignores it, and said: a picture without its GeoKeyDirectory loses its EPSG with a
// word, and one refused for a tag it needs says the tag was outside the file.
TEST(TiffReader, TagsWhoseValuesLiePastTheEndAreSaid) {
    const Read geoKeys = read(kztest::readWhole(kztest::dataPath("tiff/broken/rgb_geochaves_fora.tif")));
    ASSERT_TRUE(geoKeys.ok) << geoKeys.error;
    EXPECT_EQ(geoKeys.image.info, "37 x 23 px | 1 tag(s) com valores fora do arquivo ignorada(s) (34735)");
    const Read bits = read(kztest::readWhole(kztest::dataPath("tiff/broken/rgb_bits_fora.tif")));
    EXPECT_FALSE(bits.ok);
    EXPECT_NE(bits.error.find("; 1 tag(s) com valores fora do arquivo ignorada(s) (258)"), std::string::npos)
        << bits.error;
    // JPEG strips without the tables they share: none decodes, and the refusal says why.
    const Read tables = read(kztest::readWhole(kztest::dataPath("tiff/broken/rgb_jpeg_tabelas_fora.tif")));
    EXPECT_FALSE(tables.ok);
    EXPECT_NE(tables.error.find("; 1 tag(s) com valores fora do arquivo ignorada(s) (347)"), std::string::npos)
        << tables.error;
    // The whole file says nothing of the kind.
    const Read whole = read(kztest::readWhole(kztest::dataPath("tiff/broken/rgb_lzw_faixas.tif")));
    ASSERT_TRUE(whole.ok) << whole.error;
    EXPECT_EQ(whole.image.info, "37 x 23 px, EPSG 31983");
}

// A directory whose every entry lies past the end (4,096 of them, the most one may hold, one tag
// given twice) is said in one short line: each tag once, the first few by number, the rest counted.
TEST(TiffReader, ManyTagsPastTheEndAreSaidInOneShortLine) {
    std::string file = std::string("II\x2A\0\x08\0\0\0", 8);
    const auto put = [&file](uint64_t v, int n) {
        for (int i = 0; i < n; ++i) file.push_back(char((v >> (8 * i)) & 0xFF));
    };
    constexpr int kEntries = 4096;
    put(kEntries, 2);
    for (int k = 0; k < kEntries; ++k) {
        put(k == 1 ? 40000 : 40000 + k, 2); // 40000 twice, 40001 never
        put(4, 2);                          // LONG
        put(2, 4);                          // 8 bytes: placed by offset
        put(0xFFFFFF00u, 4);                // past the end
    }
    put(0, 4);
    kz::MemoryTiffSource source(file);
    kz::TiffDirectory dir;
    std::string why;
    ASSERT_TRUE(kz::readTiffDirectory(source, dir, why)) << why;
    EXPECT_EQ(kz::tiffTagsOutsideNote(dir),
              "4095 tag(s) com valores fora do arquivo ignorada(s) (40000, 40002, 40003, "
              "40004, 40005, 40006, 40007, 40008 e mais 4087)");
}
