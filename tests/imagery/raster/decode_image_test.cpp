// PNG and JPEG decoding of outside bytes: good images give their pixels, damaged ones a clear
// refusal before the decoder sees them. The fixtures and how they were made: tests/data/images.
#include "core/imagery/raster/decode_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/exchange/zip/crc32.h"
#include "core/exchange/zip/zlib_compress.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace {

// A file that can't be opened gives an empty vector, not an error. The table-driven tests
// therefore assert that the bytes are not empty before decoding: without that, a missing fixture
// would look like a refused image.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string fixture(const std::string& name) { return std::string(KZ_TEST_DATA) + "/images/" + name; }

// Gives the largest difference between any two matching bytes of the packed pixels, alpha
// included. Comparing the whole numbers would not do, since one step of red alone is 65536. The
// casts to int come before the subtraction so that a smaller first value doesn't wrap. For example
// 0xFF3080C0 against 0xFF3182BD differs by 0, 1, 2 and 3, so the result is 3.
int channelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        worst = std::max(worst, d);
    }
    return worst;
}

// The expected list must hold either one entry or exactly width times height entries, row by row
// from the top left, because the test indexes it with the raster's own pixel index.
struct GoodCase {
    const char* file;
    int32_t width, height;
    std::vector<uint32_t> expected; // every pixel, or one colour for all when a single entry
    int tolerance;                  // per channel; JPEG rounds its colour conversion
};

// Adds nothing to the base class; it gives this parameter type a suite of its own, apart from the
// broken images.
class GoodImage : public ::testing::TestWithParam<GoodCase> {};

// Pixels are packed as 0xAARRGGBB, and colour is not multiplied by alpha: 0x40FFFF00 keeps full
// red and green under an alpha of 64. The plain and the interlaced file share this list, so both
// row orders must end in the same raster.
const std::vector<uint32_t> kFourByTwo = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF,
                                          0xFF000000, 0x00000000, 0xFF808080, 0x40FFFF00};

TEST_P(GoodImage, DecodesToItsPixels) {
    const GoodCase& c = GetParam();
    const std::vector<uint8_t> bytes = readBytes(fixture(std::string("good/") + c.file));
    ASSERT_FALSE(bytes.empty()) << c.file;
    kz::Raster raster;
    // A marker text: if it is still there after a successful decode, success wrote nothing to the
    // error string.
    std::string error = "untouched";
    ASSERT_TRUE(kz::decodeImage(bytes.data(), bytes.size(), raster, &error)) << error;
    EXPECT_EQ(error, "untouched");
    ASSERT_EQ(raster.width, c.width);
    ASSERT_EQ(raster.height, c.height);
    // Has to stop the test on a mismatch, since the loop below runs over the raster's pixels and
    // uses the same index in the expected list.
    ASSERT_EQ(raster.pixels.size(), size_t(c.width) * size_t(c.height));
    for (size_t i = 0; i < raster.pixels.size(); ++i) {
        const uint32_t want = c.expected.size() == 1 ? c.expected[0] : c.expected[i];
        EXPECT_LE(channelDistance(raster.pixels[i], want), c.tolerance)
            << c.file << " pixel " << i << std::hex << ": 0x" << raster.pixels[i] << " want 0x" << want;
    }
}

// Black in columns 0 to 7 and white in columns 8 to 15, as i % 16 is the column: pixel 23 is
// column 7 and black, pixel 24 is column 8 and white. The edge falls on the border of JPEG's 8 x 8
// blocks, so each block is flat and a small tolerance is enough.
std::vector<uint32_t> halves() {
    std::vector<uint32_t> p(16 * 8);
    for (size_t i = 0; i < p.size(); ++i) p[i] = (i % 16) < 8 ? 0xFF000000 : 0xFFFFFFFF;
    return p;
}

// PNG is lossless, so its rows allow no difference at all; the JPEG rows allow 1 to 3 per channel.
// The 17 x 9 image is one pixel more than whole 8 x 8 blocks in both directions, so the decoder
// has to drop the padding of its last blocks to give 153 pixels.
INSTANTIATE_TEST_SUITE_P(Images, GoodImage,
                         ::testing::Values(GoodCase{"rgba_4x2.png", 4, 2, kFourByTwo, 0},
                                           GoodCase{"rgba_4x2_interlaced.png", 4, 2, kFourByTwo, 0},
                                           GoodCase{"palette_4x2.png",
                                                    4,
                                                    2,
                                                    {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000,
                                                     0xFF000000, 0xFF808080, 0xFFFFFF00},
                                                    0},
                                           GoodCase{"rgb16_5x3.png", 5, 3, {0xFF336699}, 0},
                                           GoodCase{"gray_17x9.jpg", 17, 9, {0xFF808080}, 1},
                                           GoodCase{"color_20x12.jpg", 20, 12, {0xFF3080C0}, 3},
                                           GoodCase{"progressive_20x12.jpg", 20, 12, {0xFF3080C0}, 3},
                                           GoodCase{"halves_16x8.jpg", 16, 8, halves(), 2}));

// The error is compared as a whole string, so a message reworded in the decoder has to be changed
// here too.
struct BrokenCase {
    const char* file;
    const char* error;
};

class BrokenImage : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenImage, IsRefusedAndLeavesTheRasterAlone) {
    const BrokenCase& c = GetParam();
    const std::vector<uint8_t> bytes = readBytes(fixture(std::string("broken/") + c.file));
    ASSERT_FALSE(bytes.empty()) << c.file;
    kz::Raster raster;
    // The raster starts as a valid 1 x 1 image with a recognisable pixel, so that a refusal which
    // clears or partly fills it shows up in the checks after the call.
    raster.width = 1;
    raster.height = 1;
    raster.pixels = {0x12345678};
    std::string error;
    EXPECT_FALSE(kz::decodeImage(bytes.data(), bytes.size(), raster, &error)) << c.file;
    EXPECT_EQ(error, c.error) << c.file;
    EXPECT_EQ(raster.width, 1);
    EXPECT_EQ(raster.pixels, std::vector<uint32_t>{0x12345678});
    // The error pointer is optional: the same bytes must be refused without a place to write the
    // reason.
    EXPECT_FALSE(kz::decodeImage(bytes.data(), bytes.size(), raster, nullptr)) << "no error text asked";
}

// Two kinds of oversized header are told apart by message. 20000 x 20000, or 400 million pixels,
// is refused for its size; 8000 x 8000, or 64 million, is refused because the file holds too
// little data for the pixels it claims.
INSTANTIATE_TEST_SUITE_P(
    Images, BrokenImage,
    ::testing::Values(
        BrokenCase{"dht_counts_9_bytes.jpg", "imagem invalida (JPEG truncado)"},
        BrokenCase{"dht_counts_full.jpg", "imagem invalida (tabela Huffman com mais de 256 codigos)"},
        BrokenCase{"png_huge_dimensions.png", "imagem grande demais (20000 x 20000)"},
        BrokenCase{"png_dimensions_unbacked.png", "imagem invalida (dados PNG insuficientes para 8000 x 8000)"},
        BrokenCase{"png_chunk_length_huge.png", "imagem invalida (PNG truncado)"},
        BrokenCase{"png_truncated.png", "imagem invalida (PNG truncado)"},
        BrokenCase{"jpeg_undefined_huffman.jpg", "imagem invalida (tabela Huffman ausente)"},
        BrokenCase{"jpeg_no_scan.jpg", "imagem invalida (componente JPEG sem dados)"},
        BrokenCase{"jpeg_dimensions_unbacked.jpg", "imagem invalida (dados JPEG insuficientes para 8000 x 8000)"},
        BrokenCase{"jpeg_huge_dimensions.jpg", "imagem grande demais (65000 x 65000)"},
        BrokenCase{"not_an_image.txt", "imagem invalida (nem PNG nem JPEG)"}));

// Every checksum and length a PNG carries is checked before a pixel is shown (make_checksums.py):
// each chunk's CRC-32 (a byte flipped inside IDAT decoded with 2 of its 4,096 pixels wrong and no word), the
// image data's zlib header and Adler-32, a stream that ends before its end, and rows fewer than
// the header states. Rows beyond them, which the decoders pass over, still read.
const struct {
    // The bare name, without folder or extension. It is matched against the first cell of the peer
    // table, and ".png" is added where the file is opened.
    const char* file;
    // Only the inner part of the message; the comparison adds "imagem invalida (" and ")" around
    // it. The 12352 bytes of the short-rows case are 64 rows of 193: one filter byte and 64 pixels
    // of three bytes.
    const char* error; // empty: decoded
} kChecksumCases[] = {
    {"picture_64x64", ""},
    {"picture_64x64_rows_extra", ""},
    {"picture_64x64_idat_byte", "PNG: o CRC-32 do bloco IDAT não confere"},
    {"picture_64x64_idat_crc", "PNG: o CRC-32 do bloco IDAT não confere"},
    {"picture_64x64_ihdr_crc", "PNG: o CRC-32 do bloco IHDR não confere"},
    {"picture_64x64_iend_crc", "PNG: o CRC-32 do bloco IEND não confere"},
    {"picture_64x64_text_crc", "PNG: o CRC-32 do bloco tEXt não confere"},
    {"picture_64x64_adler", "PNG: dados da imagem (zlib): Adler-32 nao confere"},
    {"picture_64x64_zlib_header", "PNG: dados da imagem (zlib): cabecalho zlib invalido"},
    {"picture_64x64_stream_cut", "PNG: dados da imagem (zlib): fluxo danificado"},
    {"picture_64x64_rows_short", "PNG: dados da imagem curtos (12351 de 12352 bytes)"},
    {"palette_4x2_plte_byte", "PNG: o CRC-32 do bloco PLTE não confere"},
    {"palette_4x2_idat_byte", "PNG: o CRC-32 do bloco IDAT não confere"},
    {"palette_4x2_idat_crc", "PNG: o CRC-32 do bloco IDAT não confere"},
    {"palette_4x2_ihdr_crc", "PNG: o CRC-32 do bloco IHDR não confere"},
    {"palette_4x2_iend_crc", "PNG: o CRC-32 do bloco IEND não confere"},
    {"rgba_4x2_idat_byte", "PNG: o CRC-32 do bloco IDAT não confere"},
    {"rgba_4x2_idat_crc", "PNG: o CRC-32 do bloco IDAT não confere"},
    {"rgba_4x2_ihdr_crc", "PNG: o CRC-32 do bloco IHDR não confere"},
    {"rgba_4x2_iend_crc", "PNG: o CRC-32 do bloco IEND não confere"},
    {"rgba_4x2_interlaced_idat_byte", "PNG: o CRC-32 do bloco IDAT não confere"},
    {"rgba_4x2_interlaced_idat_crc", "PNG: o CRC-32 do bloco IDAT não confere"},
    {"rgba_4x2_interlaced_ihdr_crc", "PNG: o CRC-32 do bloco IHDR não confere"},
    {"rgba_4x2_interlaced_iend_crc", "PNG: o CRC-32 do bloco IEND não confere"},
    {"rgb16_5x3_idat_byte", "PNG: o CRC-32 do bloco IDAT não confere"},
    {"rgb16_5x3_idat_crc", "PNG: o CRC-32 do bloco IDAT não confere"},
    {"rgb16_5x3_ihdr_crc", "PNG: o CRC-32 do bloco IHDR não confere"},
    {"rgb16_5x3_iend_crc", "PNG: o CRC-32 do bloco IEND não confere"},
};

// What pngcheck and an independent inflater say of the same copies: a copy either calls damaged
// is refused, and one both read whole with the rows its header states is decoded.
void checksumsAgreeWithTable(const std::filesystem::path& table, const std::filesystem::path& copies) {
    // The table and the folder of copies are separate arguments so that the same checks serve the
    // committed set and one freshly made by the script.
    const kztest::PeerTable peers = kztest::readPeerTable(table);
    ASSERT_TRUE(peers.found) << table;
    // An equal count catches a copy added to one list and not to the other; the lookup in the loop
    // catches a name that has no case here.
    EXPECT_EQ(peers.lines.size(), std::size(kChecksumCases));
    for (const std::string& line : peers.lines) {
        std::vector<std::string> cells;
        std::istringstream in(line);
        // Splits at tabs only, because a cell may hold spaces itself, as "ok " followed by a
        // number does. The count check after it must stop the function, since the cells are then
        // read by index.
        for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
        ASSERT_EQ(cells.size(), 4u) << line;
        // Adds the copy's name to each failure reported in this round of the loop, so the checks
        // below needn't repeat it.
        SCOPED_TRACE(cells[0]);
        const auto it = std::find_if(std::begin(kChecksumCases), std::end(kChecksumCases),
                                     [&](const auto& c) { return cells[0] == c.file; });
        ASSERT_NE(it, std::end(kChecksumCases));
        const std::vector<uint8_t> bytes = readBytes((copies / (cells[0] + ".png")).string());
        ASSERT_FALSE(bytes.empty());
        kz::Raster raster;
        std::string error;
        const bool decoded = kz::decodeImage(bytes.data(), bytes.size(), raster, &error);
        EXPECT_EQ(decoded, *it->error == 0) << error;
        if (!decoded) {
            EXPECT_EQ(error, "imagem invalida (" + std::string(it->error) + ")");
        }
        // The peers: pngcheck's verdict, and the rows python3's zlib inflates against those the
        // header states.
        const bool checkSays = cells[1] == "OK";
        // Only a cell that starts with "ok " has a number after it. The && in the next statement
        // keeps std::stoull from running on other text, where it would throw.
        const bool inflated = cells[2].rfind("ok ", 0) == 0;
        // The comparison is "at least", so surplus rows still count as whole. With "ok 12351"
        // against a stated 12352 the stream inflated but the rows are short, and the decoder is
        // expected to refuse.
        const bool rowsWhole = inflated && std::stoull(cells[2].substr(3)) >= std::stoull(cells[3]);
        // Must hold in both directions: decoding what a peer calls damaged fails, and so does
        // refusing what both accept.
        EXPECT_EQ(decoded, checkSays && rowsWhole) << cells[1] << " | " << cells[2];
    }
}

TEST(DecodeImage, EveryChecksumAPngCarriesIsChecked) {
    checksumsAgreeWithTable(kztest::dataPath("images/checksums/peers.txt"), kztest::dataPath("images/checksums"));
    // The flipped byte inside IDAT decoded before the CRC-32 was checked: with wrong pixels, no word.
    const std::vector<uint8_t> whole = readBytes(fixture("checksums/picture_64x64.png"));
    kz::Raster raster;
    std::string error;
    ASSERT_TRUE(kz::decodeImage(whole.data(), whole.size(), raster, &error)) << error;
    EXPECT_EQ(raster.width, 64);
}

TEST(DecodeImage, EveryChecksumAPngCarriesIsCheckedWherePngcheckIsInstalled) {
#ifdef _WIN32
    GTEST_SKIP() << "pngcheck is not reachable under Wine; the committed table stands for it";
#else
    // GTEST_SKIP returns from the test, so nothing below runs unless both tools are there.
    if (!kztest::haveTool("pngcheck") || !kztest::haveTool("python3")) GTEST_SKIP() << "pngcheck not installed";
    const kztest::TempFolder folder;
    const kztest::ToolRun made =
        kztest::runTool("python3 " + kztest::quoted(kztest::dataPath("images/make_checksums.py").string()) + " " +
                        kztest::quoted(folder.path().string()));
    // Stops here if the script failed, with its output as the message, rather than reporting a
    // missing or half-written table as a decoder failure.
    ASSERT_EQ(made.status, 0) << made.out;
    checksumsAgreeWithTable(folder.path() / "peers.txt", folder.path());
    // Compares the copies byte for byte, so the committed files stay reproducible from the script:
    // changing one without the other fails here.
    for (const auto& c : kChecksumCases) {
        const std::string name = std::string(c.file) + ".png";
        EXPECT_EQ(kztest::readWhole(folder.path() / name),
                  kztest::readWhole(kztest::dataPath("images/checksums/" + name)))
            << name << ": the script makes other copies than the committed ones";
    }
    kztest::keepFreshTable(folder.path() / "peers.txt", "images/checksums/peers.txt");
#endif
}

TEST(DecodeImage, PixelCapIsTheCallersToRaise) {
    const std::vector<uint8_t> bytes = readBytes(fixture("good/color_20x12.jpg"));
    kz::Raster raster;
    std::string error;
    // The last argument is the largest pixel count allowed, and the limit itself is included. The
    // image has 20 x 12 = 240 pixels, so 239 refuses it and 240 lets it through.
    EXPECT_FALSE(kz::decodeImage(bytes.data(), bytes.size(), raster, &error, 239));
    EXPECT_EQ(error, "imagem grande demais (20 x 12)");
    EXPECT_TRUE(kz::decodeImage(bytes.data(), bytes.size(), raster, &error, 240));
    EXPECT_EQ(raster.width, 20);
}

TEST(DecodeImage, EmptyAndNullInputAreRefused) {
    kz::Raster raster;
    std::string error;
    // The length claims 100 bytes behind a null pointer, so the pointer has to be tested itself; a
    // check of the length alone would go on to read from it.
    EXPECT_FALSE(kz::decodeImage(nullptr, 100, raster, &error));
    EXPECT_EQ(error, "imagem invalida (nem PNG nem JPEG)");
    // The byte that starts a JPEG signature, but alone: the decoder must not look for a second
    // one.
    const uint8_t one = 0xFF;
    EXPECT_FALSE(kz::decodeImage(&one, 1, raster, &error));
}

// Every cut of a good file is refused or decoded, never read past its end (the sanitizer
// build of the fuzz targets watches the reads).
TEST(DecodeImage, EveryPrefixOfAGoodFileIsSafe) {
    for (const char* name : {"good/rgba_4x2.png", "good/progressive_20x12.jpg"}) {
        const std::vector<uint8_t> bytes = readBytes(fixture(name));
        // Starts at the empty cut and stops one byte short of the whole file, which would decode.
        for (size_t n = 0; n < bytes.size(); ++n) {
            // Each cut gets a vector of its own length. Passing the full buffer with a smaller
            // size would leave the good bytes behind the cut, and a read past the end would go
            // unseen.
            const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
            kz::Raster raster;
            std::string error;
            // The demand here is the stricter one: every cut of these two files must be refused,
            // even when only the last byte is gone.
            EXPECT_FALSE(kz::decodeImage(cut.data(), cut.size(), raster, &error)) << name << " cut at " << n;
        }
    }
}

// ImageMagick decodes the same files independently; both must agree. Its decoding is kept in
// tests/data/images/imagemagick.txt, made by the script beside it; where convert is installed
// the script runs again and the fresh table is checked too.
void agreesWithTable(const std::filesystem::path& path) {
    // The table holds, for each image, a line "IMAGE name width height" followed by one line per
    // pixel row, each pixel a hexadecimal RRGGBBAA word.
    const kztest::PeerTable table = kztest::readPeerTable(path);
    ASSERT_TRUE(table.found) << path;
    size_t images = 0;
    for (size_t at = 0; at < table.lines.size(); ++at) {
        std::istringstream head(table.lines[at]);
        std::string word, name;
        size_t w = 0, h = 0;
        // The loop doesn't jump over the pixel rows after an image is compared; they come by here
        // as well and are passed over, as they don't parse as an IMAGE line.
        if (!(head >> word >> name >> w >> h) || word != "IMAGE") continue;
        ++images;
        const std::vector<uint8_t> bytes = readBytes(fixture("good/" + name));
        kz::Raster raster;
        std::string error;
        ASSERT_TRUE(kz::decodeImage(bytes.data(), bytes.size(), raster, &error)) << name << ": " << error;
        ASSERT_EQ(raster.pixels.size(), w * h) << name;
        // The rows sit at at + 1 to at + h, so at + h must be a valid index. With 10 lines and a
        // header at index 5, four rows end at index 9 and just fit. The subtraction can't wrap,
        // because inside the loop there is at least one line.
        ASSERT_LE(at + h, table.lines.size() - 1) << name;
        // The length test comes first so that the subtraction in substr can't wrap on a short
        // name.
        const bool jpeg = name.size() > 4 && name.substr(name.size() - 4) == ".jpg";
        for (size_t y = 0; y < h; ++y) {
            std::istringstream row(table.lines[at + 1 + y]);
            for (size_t x = 0; x < w; ++x) {
                std::string rgba;
                ASSERT_TRUE(row >> rgba) << name << " row " << y;
                const uint32_t v = uint32_t(std::stoul(rgba, nullptr, 16));
                // Alpha moves from the lowest byte to the highest and the colours shift down by
                // one byte: 336699FF becomes 0xFF336699.
                const uint32_t theirs = (v & 0xFFu) << 24 | v >> 8; // RRGGBBAA as 0xAARRGGBB
                // PNG pixels must match exactly, while two JPEG decoders may round differently,
                // hence up to 3 per channel.
                EXPECT_LE(channelDistance(raster.pixels[y * w + x], theirs), jpeg ? 3 : 0)
                    << name << " pixel " << x << "," << y;
            }
        }
    }
    // Counts the entries of the folder, with {} as the end iterator. A good fixture added without
    // making the table again fails here instead of going uncompared.
    EXPECT_EQ(images, size_t(std::distance(std::filesystem::directory_iterator(fixture("good")), {})))
        << "every good fixture has its row in the table";
}

TEST(DecodeImage, AgreesWithTheCommittedImageMagickTable) {
    agreesWithTable(kztest::dataPath("images/imagemagick.txt"));
}

TEST(DecodeImage, AgreesWithTheInstalledImageMagick) {
#ifdef _WIN32
    GTEST_SKIP() << "ImageMagick is not reachable under Wine; the committed table stands for it";
#else
    if (!kztest::haveTool("convert") || !kztest::haveTool("identify") || !kztest::haveTool("python3"))
        GTEST_SKIP() << "ImageMagick convert not installed";
    const kztest::TempFolder folder;
    const std::string table = folder / "imagemagick.txt";
    const kztest::ToolRun made =
        kztest::runTool("python3 " + kztest::quoted(kztest::dataPath("images/make_imagemagick_table.py").string()) +
                        " " + kztest::quoted(fixture("good")) + " " + kztest::quoted(table));
    ASSERT_EQ(made.status, 0) << made.out;
    agreesWithTable(table);
    kztest::keepFreshTable(table, "images/imagemagick.txt");
#endif
}

} // namespace

// The decoder takes a PNG's rows as the check inflated them, where the library's own loader
// inflates them again: every colour type, depth, interlace and transparency gives the pixels the
// library's loader gives.
// The library's own loader, compiled into the core (its header is the core's alone).
extern "C" {
// Declared by hand, so the signature has to be kept equal to the library's: C linkage puts no
// parameter types in the symbol, and the linker would not notice a difference.
unsigned char* stbi_load_from_memory(const unsigned char* buffer, int len, int* x, int* y, int* channels_in_file,
                                     int desired_channels);
// Takes back the buffer that the loader returned; the caller owns it until then.
void stbi_image_free(void* retval_from_stbi_load);
const char* stbi_failure_reason();
}

namespace {

// PNG stores its numbers with the highest byte first: 13 is written as 00 00 00 0D. The shift is a
// signed int because the loop ends when it drops below zero.
void putBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// Writes length, type, data and CRC. The length counts the data alone, while the CRC covers type
// and data but not the length; an empty IEND has length 0 and a CRC over its four type letters.
// The type must have at least four characters.
void putChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    putBe32(png, uint32_t(data.size()));
    // Kept as an index, not a pointer, because the inserts that follow may move the vector's
    // storage.
    const size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    putBe32(png, kz::crc32(png.data() + typeAt, data.size() + 4));
}

// Uses PNG's own numbers: colour type 0 is gray, 2 RGB, 3 palette, 4 gray with alpha, 6 RGB with
// alpha. Transparency asks for a tRNS chunk, which PNG doesn't allow for types 4 and 6. Nothing in
// makePng checks the combination, so the caller must pass only valid ones.
struct PngKind {
    uint8_t colorType, depth, interlace;
    bool transparency;
};

// A w x h image of that kind, its samples a fixed pattern, every row with another filter.
std::vector<uint8_t> makePng(const PngKind& kind, uint32_t w, uint32_t h) {
    // Samples per pixel; a palette pixel is a single index, so type 3 falls to 1 together with
    // gray.
    const int samples = kind.colorType == 2 ? 3 : kind.colorType == 4 ? 2 : kind.colorType == 6 ? 4 : 1;
    const uint64_t bits = uint64_t(samples) * kind.depth;
    const auto passRows = [&](uint32_t pw, uint32_t ph, uint32_t seed, std::vector<uint8_t>& raw) {
        // An empty interlace pass puts nothing in the stream, not even filter bytes. In a 1 x 1
        // image only the first of the seven passes has a pixel.
        if (pw == 0 || ph == 0) return;
        // Rows are padded to whole bytes: 13 pixels of 1 bit are 13 bits, and (13 + 7) / 8 gives 2
        // bytes.
        const size_t rowBytes = size_t((pw * bits + 7) / 8);
        for (uint32_t y = 0; y < ph; ++y) {
            // The filter byte runs through PNG's five filters, 0 to 4. The bytes after it are
            // taken as already filtered, so any pattern is valid data, but the resulting pixels
            // aren't known here; the test gets them from the library's loader.
            raw.push_back(uint8_t((y + seed) % 5));
            for (size_t b = 0; b < rowBytes; ++b) raw.push_back(uint8_t((b * 37 + y * 11 + seed * 7) % 251));
        }
    };
    std::vector<uint8_t> raw;
    if (kind.interlace == 0) {
        passRows(w, h, 0, raw);
    } else {
        // Adam7's seven passes as {x, y} pairs: the first pixel of each pass and the distance to
        // the next one.
        static constexpr uint32_t start[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
        static constexpr uint32_t step[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
        for (uint32_t p = 0; p < 7; ++p) {
            // Rounds up the number of columns the pass touches; the test before it keeps the
            // unsigned subtraction from wrapping. With w = 13 in the second pass, start 4 and step
            // 8 give (13 - 4 + 7) / 8 = 2, columns 4 and 12.
            const uint32_t pw = w > start[p][0] ? (w - start[p][0] + step[p][0] - 1) / step[p][0] : 0;
            const uint32_t ph = h > start[p][1] ? (h - start[p][1] + step[p][1] - 1) / step[p][1] : 0;
            passRows(pw, ph, p, raw);
        }
    }
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    putBe32(ihdr, w);
    putBe32(ihdr, h);
    // The two zeros are the compression and filter methods, for which PNG defines only 0. With
    // width and height this makes the 13 bytes of an IHDR.
    ihdr.insert(ihdr.end(), {kind.depth, kind.colorType, 0, 0, kind.interlace});
    putChunk(png, "IHDR", ihdr);
    if (kind.colorType == 3) {
        std::vector<uint8_t> palette;
        // Fills all 2^depth entries, so whatever index comes out of unfiltering has a colour. The
        // casts let the larger products wrap into a byte.
        for (int i = 0; i < (1 << kind.depth); ++i) palette.insert(palette.end(), {uint8_t(i * 3), uint8_t(255 - i), uint8_t(i * 5)});
        putChunk(png, "PLTE", palette);
        if (kind.transparency) {
            std::vector<uint8_t> alpha;
            // Above depth 1 the alpha list is shorter than the palette, 3 of 4 entries at depth 2
            // and 129 of 256 at depth 8. PNG takes the entries left out as opaque, so both cases
            // get exercised.
            for (int i = 0; i < (1 << kind.depth) / 2 + 1 && i < 256; ++i) alpha.push_back(uint8_t(i * 9));
            putChunk(png, "tRNS", alpha);
        }
    } else if (kind.transparency) {
        // The colour of the pattern's first sample taken as transparent.
        std::vector<uint8_t> key;
        // PNG stores each key sample in two bytes whatever the depth. In a gray image this matches
        // the first pixel: row 0 has filter 0, so its bytes 0 and 37 stand as they are, a 16-bit
        // sample of 37, or 0 at the smaller depths.
        for (int k = 0; k < samples; ++k) key.insert(key.end(), {0, uint8_t(kind.depth == 16 ? 37 : 0)});
        putChunk(png, "tRNS", key);
    }
    const std::vector<uint8_t> z = kz::zlibCompress(raw.data(), raw.size());
    // The data in two chunks, as writers split it.
    const size_t half = z.size() / 2;
    // One zlib stream runs across both chunks and is cut at an arbitrary byte, so a reader has to
    // join the data before inflating it.
    putChunk(png, "IDAT", std::vector<uint8_t>(z.begin(), z.begin() + std::ptrdiff_t(half)));
    putChunk(png, "IDAT", std::vector<uint8_t>(z.begin() + std::ptrdiff_t(half), z.end()));
    putChunk(png, "IEND", {});
    return png;
}

} // namespace

TEST(DecodeImage, EveryPngKindGivesThePixelsOfTheLibrarysOwnLoader) {
    std::vector<PngKind> kinds;
    // Builds only the combinations PNG allows: gray at every depth, palette up to 8 bits, the
    // others at 8 and 16, and tRNS never with an alpha channel. That makes 52 kinds, and 156
    // images with the three sizes.
    for (uint8_t depth : {1, 2, 4, 8, 16}) {
        for (uint8_t interlace : {0, 1}) {
            for (bool transparency : {false, true}) {
                kinds.push_back({0, depth, interlace, transparency});
                if (depth <= 8) kinds.push_back({3, depth, interlace, transparency});
                if (depth >= 8) {
                    kinds.push_back({2, depth, interlace, transparency});
                    if (!transparency) {
                        kinds.push_back({4, depth, interlace, false});
                        kinds.push_back({6, depth, interlace, false});
                    }
                }
            }
        }
    }
    for (const PngKind& kind : kinds) {
        // The single pixel leaves most interlace passes empty; the odd widths leave padding bits
        // at the end of rows with small depths.
        for (const auto& [w, h] : {std::pair<uint32_t, uint32_t>{1, 1}, {13, 7}, {33, 19}}) {
            const std::vector<uint8_t> png = makePng(kind, w, h);
            const std::string what = "type " + std::to_string(kind.colorType) + " depth " +
                std::to_string(kind.depth) + " interlace " + std::to_string(kind.interlace) +
                (kind.transparency ? " tRNS " : " ") + std::to_string(w) + "x" + std::to_string(h);
            int lw = 0, lh = 0, channels = 0;
            // The final 4 asks for RGBA with 8 bits per channel whatever the file holds, which is
            // why the loop below can step by four bytes.
            unsigned char* theirs = stbi_load_from_memory(png.data(), int(png.size()), &lw, &lh, &channels, 4);
            ASSERT_NE(theirs, nullptr) << what << ": " << stbi_failure_reason();
            kz::Raster raster;
            std::string error;
            const bool decoded = kz::decodeImage(png.data(), png.size(), raster, &error);
            std::vector<uint32_t> expected;
            for (int i = 0; i < lw * lh; ++i) {
                const unsigned char* p = theirs + 4 * i;
                // Packs the bytes R, G, B, A as 0xAARRGGBB: 33 66 99 FF becomes 0xFF336699. The
                // casts come before the shifts because an alpha of 128 or more shifted by 24
                // doesn't fit a signed int.
                expected.push_back(uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]));
            }
            // Released before the assertions, since a failing ASSERT returns from the test and
            // would leak the buffer. For the same reason the decoder's result was kept in a
            // variable and not asserted at once.
            stbi_image_free(theirs);
            ASSERT_TRUE(decoded) << what << ": " << error;
            ASSERT_EQ(raster.width, lw) << what;
            ASSERT_EQ(raster.height, lh) << what;
            EXPECT_EQ(raster.pixels, expected) << what;
        }
    }
}

// Every chunk's bytes are under its CRC-32: any one bit of a PNG flipped (the signature's aside),
// in a length, a type, the data or the CRC itself, is refused, never decoded to other pixels.
TEST(DecodeImage, EveryBitFlippedInAPngIsRefused) {
    for (const char* name : {"checksums/picture_64x64.png", "good/palette_4x2.png", "good/rgb16_5x3.png",
                             "good/rgba_4x2_interlaced.png"}) {
        const std::vector<uint8_t> good = readBytes(fixture(name));
        ASSERT_GT(good.size(), 8u) << name;
        size_t decoded = 0;
        // Starts behind the 8 signature bytes, which no CRC covers.
        for (size_t i = 8; i < good.size(); ++i) {
            for (int bit = 0; bit < 8; ++bit) {
                // A fresh copy for each flip, so exactly one bit differs from the good file. A
                // CRC-32 detects every single-bit error in what it covers.
                std::vector<uint8_t> b = good;
                b[i] ^= uint8_t(1 << bit);
                kz::Raster raster;
                std::string error;
                if (kz::decodeImage(b.data(), b.size(), raster, &error)) {
                    ++decoded;
                    // Records the failure and goes on, so one run lists every byte and bit that
                    // got through.
                    ADD_FAILURE() << name << ": byte " << i << " bit " << bit << " decoded";
                }
            }
        }
        EXPECT_EQ(decoded, 0u) << name;
    }
}
