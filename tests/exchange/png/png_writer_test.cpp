/*
 * Checks the PNG encoder and the marker icons by taking their output apart: chunks are split and
 * CRC-checked, the IDAT data is inflated, and the scanlines are compared byte by byte. The same
 * kinds of image are then held against what pngcheck and PIL report, through tables tied to the
 * encoded bytes by CRC. Those tables are either committed or made afresh by the installed tools,
 * and one comparison serves both.
 */
#include "core/exchange/png/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/exchange/zip/crc32.h"
#include "core/exchange/zip/zlib_compress.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// PNG stores its integers with the high byte first. The caller must make sure four bytes remain
// from this position.
uint32_t be32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

struct Chunk {
    std::string type;
    Bytes data;
};

// The chunks of a PNG, each CRC checked.
std::vector<Chunk> chunks(const Bytes& png) {
    // A chunk is its length, type, data and CRC; the 12 bytes besides the data are also the size
    // of the smallest chunk, one with no data.
    std::vector<Chunk> out;
    EXPECT_EQ(Bytes(png.begin(), png.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
    size_t pos = 8;
    while (pos + 12 <= png.size()) {
        const uint32_t n = be32(png, pos);
        Chunk c{std::string(png.begin() + long(pos + 4), png.begin() + long(pos + 8)),
                Bytes(png.begin() + long(pos + 8), png.begin() + long(pos + 8 + n))};
        // The CRC covers the type and the data but not the length, hence the start at pos + 4 and
        // the 4 + n bytes.
        EXPECT_EQ(be32(png, pos + 8 + n), kz::crc32(png.data() + pos + 4, 4 + n)) << c.type;
        out.push_back(std::move(c));
        pos += 12 + n;
    }
    // The chunks must fill the file exactly; a tail too short to be a chunk ends the loop and is
    // caught here.
    EXPECT_EQ(pos, png.size());
    return out;
}

// Gives the scanlines as stored, a filter byte before the bytes of a row, with no filter undone.
// Anything but three chunks gives an empty result, which callers see as a wrong size.
Bytes idatInflated(const Bytes& png) {
    const std::vector<Chunk> c = chunks(png);
    EXPECT_EQ(c.size(), 3u);
    Bytes out;
    if (c.size() != 3) return out;
    EXPECT_EQ(c[0].type, "IHDR");
    EXPECT_EQ(c[1].type, "IDAT");
    EXPECT_EQ(c[2].type, "IEND");
    EXPECT_EQ(kz::zlibUncompress(c[1].data.data(), c[1].data.size(), out), kz::InflateStatus::Ok);
    return out;
}

// A marker icon's pixel (R, G, B, A).
std::vector<int> pixel(const Bytes& raw, int row, int col) {
    // A row is 129 bytes: one filter byte and 32 pixels of 4. Pixel (15, 15) starts at 15 * 129 +
    // 1 + 60 = 1996. The bytes are taken as colours directly, which holds for rows stored
    // unfiltered.
    const size_t at = size_t(row) * 129 + 1 + size_t(col) * 4;
    return {raw[at], raw[at + 1], raw[at + 2], raw[at + 3]};
}

// Three columns by two equal rows, as 0xAARRGGBB: opaque red, half-transparent green and fully
// transparent blue.
const uint32_t kPicture[6] = {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFFFF0000, 0x8000FF00, 0x000000FF};

} // namespace

TEST(PngWriter, OnePixelGoldenRows) {
    const uint32_t red = 0xFFFF0000;
    const Bytes rgb = kz::encodePng(&red, 1, 1, false);
    // The leading 2 is the Up filter, which subtracts the row above. Over the first row that
    // counts as zero, so the colour bytes appear unchanged.
    EXPECT_EQ(idatInflated(rgb), (Bytes{2, 255, 0, 0}));
    // Width and height of 1, then 8 bits per sample and colour type 2, RGB; with alpha the type at
    // byte 9 is 6.
    EXPECT_EQ(chunks(rgb)[0].data, (Bytes{0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0}));
    const uint32_t translucent = 0x80102030;
    const Bytes rgba = kz::encodePng(&translucent, 1, 1, true);
    EXPECT_EQ(chunks(rgba)[0].data[9], 6);
    // Alpha moves from the top byte of the input to the end of the pixel.
    EXPECT_EQ(idatInflated(rgba), (Bytes{2, 0x10, 0x20, 0x30, 0x80}));
}

TEST(PngWriter, IdenticalRowsFilterToZero) {
    const Bytes raw = idatInflated(kz::encodePng(kPicture, 3, 2, true));
    ASSERT_EQ(raw.size(), 2u * 13);
    // The transparent blue pixel keeps its 255: colours are not multiplied by alpha.
    EXPECT_EQ(Bytes(raw.begin() + 1, raw.begin() + 13),
              (Bytes{255, 0, 0, 255, 0, 255, 0, 0x80, 0, 0, 255, 0}));
    // The second row equals the first, so the Up filter leaves only zeros after its own type byte.
    EXPECT_EQ(Bytes(raw.begin() + 13, raw.end()), (Bytes{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(PngWriter, MarkerIcons) {
    std::vector<Bytes> images;
    for (int kind = 0; kind <= 7; ++kind) {
        const Bytes png = kz::kmlMarkerPng(kind);
        const std::vector<Chunk> c = chunks(png);
        ASSERT_EQ(c.size(), 3u);
        // The zlib header (2), the stored block's header (5), 32 rows of 129 bytes (4128) and the
        // Adler-32 sum (4): the icon data is not compressed.
        EXPECT_EQ(c[1].data.size(), 2u + 5 + 4128 + 4) << kind;
        EXPECT_EQ(c[1].data[2], 1) << "one final stored block";
        const Bytes raw = idatInflated(png);
        ASSERT_EQ(raw.size(), 4128u);
        // The corners are fully transparent but still carry the dark grey.
        for (const auto& [r, col] : {std::pair{0, 0}, std::pair{0, 31}, std::pair{31, 0}, std::pair{31, 31}})
            EXPECT_EQ(pixel(raw, r, col), (std::vector<int>{40, 40, 40, 0})) << kind;
        for (const Bytes& earlier : images) EXPECT_NE(earlier, png) << kind;
        images.push_back(png);
    }
    const Bytes disc = idatInflated(images[0]);
    // With 32 pixels a side the centre falls between 15 and 16, so a pixel on either side of it is
    // checked.
    EXPECT_EQ(pixel(disc, 15, 15), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(pixel(disc, 16, 16), (std::vector<int>{255, 255, 255, 255}));
    // A kind outside 0 to 7, negative ones included, gets the last icon.
    for (const int other : {-1, 8, 100}) EXPECT_EQ(kz::kmlMarkerPng(other), images[7]) << other;
}

namespace {

// The names do work: they form the file names of the tables, and the "picture" prefix and the
// "_rgb" or "_rgba" ending choose the expected size and pixels. A renamed image needs its table
// renamed too.
std::vector<std::pair<std::string, Bytes>> peerImages() {
    return {{"picture_rgb", kz::encodePng(kPicture, 3, 2, false)},
            {"picture_rgba", kz::encodePng(kPicture, 3, 2, true)},
            {"marker0", kz::kmlMarkerPng(0)},
            {"marker6", kz::kmlMarkerPng(6)}};
}

// The pixel bytes a decoder must give, in PIL's order.
std::string expectedPixels(const std::string& name, const Bytes& png) {
    std::string px;
    // For the pictures the expected bytes come from the source pixels and not from the encoder's
    // output, whose rows are filtered. The char casts keep the low 8 bits: 0x8000FF00 gives 00 FF
    // 00, then 80 with alpha.
    if (name.rfind("picture", 0) == 0) {
        const bool alpha = name == "picture_rgba";
        for (uint32_t p : kPicture) {
            px += char(p >> 16);
            px += char(p >> 8);
            px += char(p);
            if (alpha) px += char(p >> 24);
        }
        return px;
    }
    const Bytes raw = idatInflated(png);
    // Skips the filter byte of a row and takes the 128 bytes of pixels after it.
    for (int r = 0; r < 32; ++r) px.append(raw.begin() + r * 129 + 1, raw.begin() + (r + 1) * 129);
    return px;
}

// As the recorded facts hold for one exact encoding, the CRC is compared first. The line count is
// then asserted because the lines are read by index.
void matchesTable(const kztest::PeerTable& t, const std::string& name, const Bytes& png) {
    ASSERT_TRUE(t.found) << name;
    ASSERT_EQ(t.crc, kztest::hex8(kz::crc32(png.data(), png.size())))
        << name << ": the writer's output changed; where pngcheck and python3-pil are installed, "
        << "KZ_WRITE_PEER_TABLES=1 test_exchange --gtest_filter='*Png*Installed*' remakes the table";
    ASSERT_EQ(t.lines.size(), 3u) << name;
    EXPECT_EQ(t.lines[0], "PNGCHECK 0") << name;
    const bool rgb = name == "picture_rgb";
    const std::string size = name.rfind("picture", 0) == 0 ? "3 2" : "32 32";
    EXPECT_EQ(t.lines[1], "SIZE " + size + (rgb ? " RGB" : " RGBA")) << name;
    EXPECT_EQ(t.lines[2], "PIXELS " + kztest::hex8(kztest::crc32(expectedPixels(name, png)))) << name;
}

} // namespace

TEST(PngWriter, PassesPngcheckAndPilByTheCommittedTables) {
    for (const auto& [name, png] : peerImages())
        matchesTable(kztest::readPeerTable(kztest::dataPath("png/" + name + ".peer.txt")), name, png);
}

TEST(PngWriter, PassesTheInstalledPngcheckAndPil) {
#ifdef _WIN32
    GTEST_SKIP() << "pngcheck is not reachable under Wine; the committed tables stand for it";
#else
    // PIL is tried in the same interpreter that runs the script below, since another Python may
    // not have it.
    if (!kztest::haveTool("pngcheck") ||
        kztest::runTool(std::string(kztest::debianPython()) + " -c 'import PIL'").status != 0)
        GTEST_SKIP() << "pngcheck or python3-pil not installed";
    const kztest::TempFolder folder;
    // The files are closed as their temporaries end, so the single script run below finds all the
    // images complete.
    for (const auto& [name, png] : peerImages())
        std::ofstream(folder.path() / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), long(png.size()));
    const kztest::ToolRun made =
        kztest::runTool(std::string(kztest::debianPython()) + " " +
                        kztest::quoted(kztest::dataPath("png/check_pngs.py").string()) + " " + kztest::quoted(folder.text()));
    ASSERT_EQ(made.status, 0) << made.out;
    // The images are encoded a second time here, so the CRC check also needs the encoder to give
    // the same bytes for the same input.
    for (const auto& [name, png] : peerImages()) {
        const auto fresh = folder.path() / (name + ".peer.txt");
        matchesTable(kztest::readPeerTable(fresh), name, png);
        kztest::keepFreshTable(fresh, "png/" + name + ".peer.txt");
    }
#endif
}
