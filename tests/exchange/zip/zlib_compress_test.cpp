#include "core/exchange/zip/adler32.h"
#include "core/exchange/zip/zlib_compress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Reads the stored blocks back, checking every header; the zlib header and trailer are left to
// the caller.
std::vector<uint8_t> unstore(const std::vector<uint8_t>& z, int& blocks) {
    std::vector<uint8_t> out;
    size_t pos = 2;
    blocks = 0;
    for (;;) {
        EXPECT_LE(pos + 5, z.size());
        if (pos + 5 > z.size()) return out;
        const uint8_t head = z[pos];
        const unsigned len = z[pos + 1] | (z[pos + 2] << 8), nlen = z[pos + 3] | (z[pos + 4] << 8);
        EXPECT_EQ(head & 6, 0); // block type 0: stored
        EXPECT_EQ(len ^ 0xFFFFu, nlen);
        pos += 5;
        out.insert(out.end(), z.begin() + long(pos), z.begin() + long(pos + len));
        pos += len;
        ++blocks;
        if (head & 1) break;
    }
    EXPECT_EQ(pos + 4, z.size());
    return out;
}

} // namespace

TEST(Adler32, KnownValues) {
    const auto wiki = bytes("Wikipedia");
    EXPECT_EQ(kz::adler32(wiki.data(), wiki.size()), 0x11E60398u);
    EXPECT_EQ(kz::adler32(nullptr, 0), 1u);
    // Long runs of 0xFF stress the deferred modulo; compare with the plain definition.
    std::vector<uint8_t> ff(200000, 0xFF);
    uint32_t s1 = 1, s2 = 0;
    for (uint8_t b : ff) {
        s1 = (s1 + b) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    EXPECT_EQ(kz::adler32(ff.data(), ff.size()), (s2 << 16) | s1);
    // Continuing from a previous value equals one pass.
    const uint32_t half = kz::adler32(ff.data(), 70001);
    EXPECT_EQ(kz::adler32(ff.data() + 70001, ff.size() - 70001, half), (s2 << 16) | s1);
}

TEST(ZlibCompress, StoredBlocksFormAValidStream) {
    const std::vector<uint8_t> empty = kz::zlibCompress(nullptr, 0);
    EXPECT_EQ(empty, (std::vector<uint8_t>{0x78, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0, 0, 0, 1}));
    EXPECT_EQ((0x78 * 256 + 0x01) % 31, 0); // header check bits

    for (size_t size : {size_t(1), size_t(65535), size_t(65536), size_t(150001)}) {
        std::vector<uint8_t> data(size);
        for (size_t i = 0; i < size; ++i) data[i] = uint8_t(i * 7 + i / 300);
        const std::vector<uint8_t> z = kz::zlibCompress(data.data(), data.size());
        ASSERT_GE(z.size(), 6u);
        EXPECT_EQ(z[0], 0x78);
        EXPECT_EQ(z[1], 0x01);
        int blocks = 0;
        EXPECT_EQ(unstore(z, blocks), data) << size;
        EXPECT_EQ(blocks, int((size + 65534) / 65535)) << size;
        const uint32_t sum = kz::adler32(data.data(), data.size());
        EXPECT_EQ(z[z.size() - 4], uint8_t(sum >> 24));
        EXPECT_EQ(z[z.size() - 1], uint8_t(sum));
    }
}

// An independent inflater (zlib-flate from qpdf) reads the stream back.
TEST(ZlibCompress, ReadBackByZlibFlate) {
#ifdef _WIN32
    GTEST_SKIP() << "zlib-flate is checked in the native build";
#else
    if (std::system("command -v zlib-flate >/dev/null 2>&1") != 0) GTEST_SKIP() << "zlib-flate not installed";
    std::vector<uint8_t> data(100000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t((i * 2654435761u) >> 13);
    const std::vector<uint8_t> z = kz::zlibCompress(data.data(), data.size());
    const auto dir = std::filesystem::temp_directory_path();
    const auto in = dir / "kz_zlib_flate_in.z", out = dir / "kz_zlib_flate_out.bin";
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(z.data()), std::streamsize(z.size()));
    const std::string cmd = "zlib-flate -uncompress < '" + in.string() + "' > '" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream f(out, std::ios::binary);
    const std::vector<uint8_t> back((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(back, data);
    std::filesystem::remove(in);
    std::filesystem::remove(out);
#endif
}
