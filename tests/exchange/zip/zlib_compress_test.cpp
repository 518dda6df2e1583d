/*
 * Checks kz::adler32 against fixed values and a plain loop, then sends buffers through
 * kz::zlibCompress and back through kz::zlibUncompress. A second group compares the compressed
 * stream with a table of what zlib-flate made of it. Both tests of that group take their input
 * from peerData and their checks from inflatedToTheData; one reads the stored table, the other
 * makes a new one by running the script.
 */
#include "core/exchange/zip/adler32.h"
#include "core/exchange/zip/zlib_compress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace {

std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

} // namespace

TEST(Adler32, KnownValues) {
    const auto wiki = bytes("Wikipedia");
    EXPECT_EQ(kz::adler32(wiki.data(), wiki.size()), 0x11E60398u);
    EXPECT_EQ(kz::adler32(nullptr, 0), 1u);
    // Long runs of 0xFF stress the deferred modulo; compare with the plain definition.
    std::vector<uint8_t> ff(200000, 0xFF);
    // The sum starts at s1 = 1 and s2 = 0, which is why empty input gives 1 above.
    uint32_t s1 = 1, s2 = 0;
    for (uint8_t b : ff) {
        s1 = (s1 + b) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    EXPECT_EQ(kz::adler32(ff.data(), ff.size()), (s2 << 16) | s1);
    // Continuing from a previous value equals one pass.
    const uint32_t half = kz::adler32(ff.data(), 70001);
    // The third argument carries the sum of the first 70001 bytes, so the two calls must cover the
    // buffer without gap or overlap.
    EXPECT_EQ(kz::adler32(ff.data() + 70001, ff.size() - 70001, half), (s2 << 16) | s1);
}

TEST(ZlibCompress, DeflatedStreamWithHeaderAndAdler) {
    // The two header bytes read as a big-endian number must divide by 31: 0x7801 is 30721, which
    // is 31 * 991.
    EXPECT_EQ((0x78 * 256 + 0x01) % 31, 0); // header check bits
    for (size_t size : {size_t(1), size_t(65535), size_t(65536), size_t(150001)}) {
        std::vector<uint8_t> data(size);
        for (size_t i = 0; i < size; ++i) data[i] = uint8_t(i * 7 + i / 300);
        const std::vector<uint8_t> z = kz::zlibCompress(data.data(), data.size());
        ASSERT_GE(z.size(), 6u);
        EXPECT_EQ(z[0], 0x78);
        EXPECT_EQ(z[1], 0x01);
        // Bit 0 marks the last block and bits 1 and 2 hold the block type, so 1 + (1 << 1) gives
        // 3.
        EXPECT_EQ(z[2] & 7, 3) << "one final block of fixed codes";
        std::vector<uint8_t> back;
        EXPECT_EQ(kz::zlibUncompress(z.data(), z.size(), back), kz::InflateStatus::Ok) << size;
        EXPECT_EQ(back, data) << size;
        const uint32_t sum = kz::adler32(data.data(), data.size());
        // The checksum trails the stream with its most significant byte first.
        EXPECT_EQ(z[z.size() - 4], uint8_t(sum >> 24));
        EXPECT_EQ(z[z.size() - 1], uint8_t(sum));
    }
}

// An independent inflater (zlib-flate from qpdf) reads the stream back: what it made of it is
// kept in tests/data/zip/compressed.zlib-flate.txt, made by the script beside it with the CRC-32
// of the stream it inflated; where zlib-flate is installed the script runs again on the stream
// written now.
std::vector<uint8_t> peerData() {
    std::vector<uint8_t> data(100000);
    // The bytes depend on the index alone, so the stream changes only when the compressor does and
    // the CRC in the table stays comparable.
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t((i * 2654435761u) >> 13);
    return data;
}

void inflatedToTheData(const kztest::PeerTable& table, const std::vector<uint8_t>& data,
                       const std::vector<uint8_t>& z) {
    ASSERT_TRUE(table.found);
    // The CRC ties the table to one exact stream, so it is checked before the results. A failed
    // ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(table.crc, kztest::hex8(kztest::crc32(std::string(z.begin(), z.end()))))
        << "the compressor's output changed since the table was made: where zlib-flate is installed, "
           "KZ_WRITE_PEER_TABLES=1 test_exchange --gtest_filter='*ZlibCompress*Installed*' remakes it";
    EXPECT_EQ(
        table.lines,
        (std::vector<std::string>{"STATUS 0", "LENGTH " + std::to_string(data.size()),
                                  "OUTCRC32 " + kztest::hex8(kztest::crc32(std::string(data.begin(), data.end())))}));
}

TEST(ZlibCompress, ReadBackByTheCommittedZlibFlateTable) {
    const std::vector<uint8_t> data = peerData();
    inflatedToTheData(kztest::readPeerTable(kztest::dataPath("zip/compressed.zlib-flate.txt")), data,
                      kz::zlibCompress(data.data(), data.size()));
}

TEST(ZlibCompress, ReadBackByTheInstalledZlibFlate) {
#ifdef _WIN32
    GTEST_SKIP() << "zlib-flate is not reachable under Wine; the committed table stands for it";
#else
    if (!kztest::haveTool("zlib-flate") || !kztest::haveTool("python3")) GTEST_SKIP() << "zlib-flate not installed";
    const std::vector<uint8_t> data = peerData();
    const std::vector<uint8_t> z = kz::zlibCompress(data.data(), data.size());
    const kztest::TempFolder folder;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the script reads it.
    std::ofstream(folder.path() / "compressed.z", std::ios::binary)
        .write(reinterpret_cast<const char*>(z.data()), std::streamsize(z.size()));
    const kztest::ToolRun made =
        kztest::runTool("python3 " + kztest::quoted(kztest::dataPath("zip/make_tables.py").string()) + " " +
                        kztest::quoted(folder.text()));
    ASSERT_EQ(made.status, 0) << made.out;
    const std::filesystem::path fresh = folder.path() / "compressed.zlib-flate.txt";
    inflatedToTheData(kztest::readPeerTable(fresh), data, z);
    kztest::keepFreshTable(fresh, "zip/compressed.zlib-flate.txt");
#endif
}
