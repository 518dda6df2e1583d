/*
 * Tests deflate compression, inflation, the zlib wrapper and the CRC-32 and Adler-32 checksums.
 * Data made from fixed seeds goes through compression and back, while golden bytes, streams stored
 * as test data and a live Python run check each side without relying on the other. Hand-built
 * streams cover the edges of the format. inflateRaw appends to its output vector, so a test that
 * reuses one clears it between streams.
 */
#include "core/exchange/zip/adler32.h"
#include "core/exchange/zip/crc32.h"
#include "core/exchange/zip/deflate.h"
#include "core/exchange/zip/inflate.h"
#include "core/exchange/zip/zlib_compress.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace {

std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> fileBytes(const std::string& name) {
    const std::string s = kztest::readWhole(kztest::dataPath("zip/streams/" + name));
    return bytes(s);
}

// Returns whatever was inflated even after a failure, so a caller that needs to tell the two apart
// passes ok.
std::vector<uint8_t> roundTrip(const std::vector<uint8_t>& data, bool* ok = nullptr) {
    const std::vector<uint8_t> z = kz::deflateRaw(data.data(), data.size());
    std::vector<uint8_t> back;
    const bool good = kz::inflateRaw(z.data(), z.size(), back);
    if (ok) *ok = good;
    return back;
}

// Text-like data with long and short repeats, then noise.
std::vector<uint8_t> mixedData(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> d;
    d.reserve(size);
    const char* words[] = {"ponto ", "cota ", "estaca 0+020,00 ", "<Placemark>", "</coordinates>", "-47.123456789,"};
    while (d.size() < size) {
        // About one step in seven adds a random byte and the others add a whole phrase, cut off if
        // the size is reached. The same size and seed give the same data on each run, because the
        // generator's sequence is fixed by the C++ standard.
        if (rng() % 7 == 0) d.push_back(uint8_t(rng()));
        else
            for (const char* c = words[rng() % 6]; *c && d.size() < size; ++c) d.push_back(uint8_t(*c));
    }
    return d;
}

} // namespace

TEST(Crc32, CheckValueAndContinuation) {
    const auto check = bytes("123456789");
    EXPECT_EQ(kz::crc32(check.data(), check.size()), 0xCBF43926u); // the ZIP/PNG check value
    EXPECT_EQ(kz::crc32(nullptr, 0), 0u);
    const std::vector<uint8_t> data = mixedData(100001, 3);
    const uint32_t whole = kz::crc32(data.data(), data.size());
    EXPECT_EQ(whole, kztest::crc32(std::string(data.begin(), data.end())));
    const uint32_t half = kz::crc32(data.data(), 50003);
    // The third argument is the checksum of the bytes before, so a long input can be summed in
    // pieces. The split at 50003 is odd, so the second piece starts off any word boundary.
    EXPECT_EQ(kz::crc32(data.data() + 50003, data.size() - 50003, half), whole);
}

TEST(Deflate, GoldenBytes) {
    // One final block with fixed codes: 3 header bits and the 7 zero bits of the end-of-block code
    // make 10 bits, padded to two bytes.
    EXPECT_EQ(kz::deflateRaw(nullptr, 0), (std::vector<uint8_t>{0x03, 0x00}));
    // The zlib form puts the header 78 01 in front and the Adler-32 behind, high byte first. The
    // Adler-32 of no data is 1.
    EXPECT_EQ(kz::zlibCompress(nullptr, 0), (std::vector<uint8_t>{0x78, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));
    // "a": literal 0x61 as the 8-bit code 0x91, end of block.
    EXPECT_EQ(kz::deflateRaw(reinterpret_cast<const uint8_t*>("a"), 1), (std::vector<uint8_t>{0x4B, 0x04, 0x00}));
}

TEST(Deflate, RunOfEqualBytesIsOneLiteralAndFourMatches) {
    const std::vector<uint8_t> run(1000, 'x');
    const std::vector<uint8_t> z = kz::deflateRaw(run.data(), run.size());
    // 3 header bits, literal (8), three matches of 258 (8-bit code 0xC5, distance code 0: 5 bits),
    // one of 225 (symbol 284: 8 bits and 5 extra, distance 5 bits), end of block (7).
    const size_t bits = 3 + 8 + 3 * (8 + 5) + (8 + 5 + 5) + 7;
    // The sum is 75 bits, so 10 bytes, and the pieces cover the run: 1 + 3 * 258 + 225 = 1000. A
    // change in how matches are split shows up here even if the data still round-trips.
    EXPECT_EQ(z.size(), (bits + 7) / 8);
    bool ok = false;
    EXPECT_EQ(roundTrip(run, &ok), run);
    EXPECT_TRUE(ok);
}

TEST(Deflate, WindowReachesExactly32KiB) {
    std::mt19937 rng(9);
    // The format can point back at most 32768 bytes, so the first gap is the farthest repeat that
    // can be coded and the second is one too far.
    for (const size_t gap : {size_t(32768), size_t(32769)}) {
        std::vector<uint8_t> d(gap + 64);
        for (auto& b : d) b = uint8_t(rng());
        for (size_t k = 0; k < 64; ++k) d[gap + k] = d[k]; // the same 64 bytes `gap` back
        const std::vector<uint8_t> z = kz::deflateRaw(d.data(), d.size());
        const std::vector<uint8_t> noRepeat = [&] {
            std::vector<uint8_t> e = d;
            // Flipping bits in each of the 64 bytes destroys the repeat but keeps the length and
            // everything before it, so the difference in compressed size comes from the match
            // alone.
            for (size_t k = 0; k < 64; ++k) e[gap + k] = uint8_t(e[gap + k] ^ 0x5A);
            return kz::deflateRaw(e.data(), e.size());
        }();
        // The margins allow for small differences in coding: a found repeat must save more than 40
        // of the 64 bytes, and one out of reach must save less than 16.
        if (gap == 32768) EXPECT_LT(z.size() + 40, noRepeat.size()) << "the repeat 32,768 back is found";
        else EXPECT_GT(z.size() + 16, noRepeat.size()) << "one 32,769 back is not";
        EXPECT_EQ(roundTrip(d), d);
    }
}

TEST(Deflate, RoundTripsOfManySizes) {
    // The sizes lie around the shortest match of 3 and the longest of 258. The last two exceed
    // both the 32768-byte window and the 65535 bytes that one stored block can hold.
    for (const size_t size : {size_t(1), size_t(2), size_t(3), size_t(4), size_t(258), size_t(259), size_t(70000),
                              size_t(300000)}) {
        const std::vector<uint8_t> d = mixedData(size, unsigned(size));
        bool ok = false;
        EXPECT_EQ(roundTrip(d, &ok), d) << size;
        EXPECT_TRUE(ok) << size;
    }
}

TEST(Checksums, AgreeWithPythonZlib) {
    const std::vector<uint8_t> sample = fileBytes("sample.bin");
    const kztest::PeerTable table = kztest::readPeerTable(kztest::dataPath("zip/streams/sample.checksums.txt"));
    ASSERT_TRUE(table.found);
    EXPECT_EQ(table.crc, kztest::hex8(kz::crc32(sample.data(), sample.size())));
    ASSERT_EQ(table.lines.size(), 1u);
    EXPECT_EQ(table.lines[0], "ADLER32 " + kztest::hex8(kz::adler32(sample.data(), sample.size())));
}

// Streams made by python3's zlib at every level and strategy (tests/data/zip/streams).
TEST(Inflate, StreamsOfAnIndependentEncoder) {
    const std::vector<uint8_t> sample = fileBytes("sample.bin");
    ASSERT_EQ(sample.size(), 32000u);
    std::vector<std::string> names = {"fixed", "huffman", "rle"};
    // With the three strategies this makes 13 streams, which must all inflate to the same sample.
    for (int level = 0; level <= 9; ++level) names.push_back("level" + std::to_string(level));
    for (const std::string& name : names) {
        const std::vector<uint8_t> z = fileBytes(name + ".deflate");
        std::vector<uint8_t> out;
        uint64_t used = 0;
        // UINT64_MAX leaves the output practically uncapped. The count of used bytes must equal
        // the stream's length, which shows that the decoder stops exactly at the end of the final
        // block.
        EXPECT_EQ(kz::inflateRawCapped(z.data(), z.size(), out, UINT64_MAX, &used), kz::InflateStatus::Ok) << name;
        EXPECT_EQ(out, sample) << name;
        EXPECT_EQ(used, z.size()) << name;
        // Cut anywhere before the end of the final block: a fault, never a crash.
        for (size_t cut : {size_t(0), size_t(1), z.size() / 3, z.size() - 1}) {
            std::vector<uint8_t> part;
            EXPECT_FALSE(kz::inflateRaw(z.data(), cut, part)) << name << " cut at " << cut;
        }
        // Capped one byte short of the output.
        std::vector<uint8_t> capped;
        // The sample has 32000 bytes, so a cap of 31999 must be reported as TooLarge and not as
        // damage.
        EXPECT_EQ(kz::inflateRawCapped(z.data(), z.size(), capped, sample.size() - 1), kz::InflateStatus::TooLarge)
            << name;
    }
    const std::vector<uint8_t> empty = fileBytes("empty.deflate");
    std::vector<uint8_t> out;
    // A valid stream may hold no data. That is success with empty output, unlike an input of zero
    // bytes, which fails in the loop above.
    EXPECT_TRUE(kz::inflateRaw(empty.data(), empty.size(), out));
    EXPECT_TRUE(out.empty());
}

TEST(Inflate, EdgeCasesOfTheFormat) {
    std::vector<uint8_t> out;
    // A stored block whose NLEN is not the complement of LEN is accepted.
    const std::vector<uint8_t> stored = {0x01, 0x03, 0x00, 0x12, 0x34, 'a', 'b', 'c'};
    // The first byte marks a final stored block, 03 00 is its length of 3 with the low byte first,
    // and 12 34 stands where FC FF would be the complement.
    EXPECT_TRUE(kz::inflateRaw(stored.data(), stored.size(), out));
    EXPECT_EQ(out, bytes("abc"));
    // A stored block shorter than its LEN fails.
    out.clear();
    EXPECT_FALSE(kz::inflateRaw(stored.data(), stored.size() - 1, out));
    // A non-final block followed by the end of the input fails.
    const std::vector<uint8_t> notFinal = {0x00, 0x01, 0x00, 0xFE, 0xFF, 'a'};
    out.clear();
    // The block itself is complete and its length check is right (0001 and FFFE). Only the final
    // flag is missing, so the decoder must look for another block and fail.
    EXPECT_FALSE(kz::inflateRaw(notFinal.data(), notFinal.size(), out));
    // Block type 3 fails.
    const std::vector<uint8_t> type3 = {0x07, 0x00};
    out.clear();
    EXPECT_FALSE(kz::inflateRaw(type3.data(), type3.size(), out));
    // A distance beyond the output: fixed block, length 3 (code 0000001), distance 1 (00000), with
    // nothing written before it.
    const std::vector<uint8_t> farBack = {0x03, 0x02, 0x00, 0x00};
    out.clear();
    EXPECT_FALSE(kz::inflateRaw(farBack.data(), farBack.size(), out));
    // The same reaching into bytes the vector held before the call is allowed.
    out = bytes("x");
    // Distance 1 with length 3 reads bytes that the same match has just written, so the copy must
    // run one byte at a time from the front: one x grows to four.
    EXPECT_TRUE(kz::inflateRaw(farBack.data(), farBack.size(), out));
    EXPECT_EQ(out, bytes("xxxx"));
    // A zlib body followed by its Adler-32 and more bytes is fine.
    const std::vector<uint8_t> data = mixedData(5000, 1);
    std::vector<uint8_t> z = kz::zlibCompress(data.data(), data.size());
    z.insert(z.end(), {1, 2, 3});
    out.clear();
    // Skips the two header bytes. Inflation ends with the final block, so the four checksum bytes
    // and the three extra ones are not read as data.
    EXPECT_TRUE(kz::inflateRaw(z.data() + 2, z.size() - 2, out));
    EXPECT_EQ(out, data);
}

TEST(ZlibStream, UncompressChecksHeaderAndAdler) {
    const std::vector<uint8_t> data = mixedData(20000, 2);
    std::vector<uint8_t> z = kz::zlibCompress(data.data(), data.size());
    std::vector<uint8_t> out;
    EXPECT_EQ(kz::zlibUncompress(z.data(), z.size(), out), kz::InflateStatus::Ok);
    EXPECT_EQ(out, data);
    // The last byte belongs to the stored Adler-32, so the compressed data stays intact and only
    // the checksum comparison can fail.
    z.back() ^= 1;
    out.clear();
    EXPECT_EQ(kz::zlibUncompress(z.data(), z.size(), out), kz::InflateStatus::Damaged);
    // Restores the checksum first, so that the next failure comes from the header alone.
    z.back() ^= 1;
    z[0] = 0x79; // method 9
    out.clear();
    EXPECT_EQ(kz::zlibUncompress(z.data(), z.size(), out), kz::InflateStatus::Damaged);
}

// python3's zlib inflates what deflateRaw and zlibCompress make (a live run; the committed
// zlib-flate table of zlib_compress_test.cpp stands for it everywhere else).
TEST(Deflate, InflatedByPythonZlibWhereInstalled) {
#ifdef _WIN32
    GTEST_SKIP() << "python3 is not reachable under Wine";
#else
    if (!kztest::haveTool("python3")) GTEST_SKIP() << "python3 not installed";
    const kztest::TempFolder folder;
    int files = 0;
    for (const size_t size : {size_t(0), size_t(1), size_t(1000), size_t(250000)}) {
        // The run of equal bytes makes the peer decode overlapping matches, and size 0 gives it
        // streams without data.
        const std::vector<uint8_t> d = size == 1000 ? std::vector<uint8_t>(1000, 'x') : mixedData(size, 5);
        const std::vector<uint8_t> raw = kz::deflateRaw(d.data(), d.size());
        const std::vector<uint8_t> z = kz::zlibCompress(d.data(), d.size());
        const std::string base = (folder.path() / std::to_string(files++)).string();
        // The temporary stream is closed at the end of its statement, so the file is complete on
        // disk before Python opens it.
        std::ofstream(base + ".in", std::ios::binary).write(reinterpret_cast<const char*>(d.data()), long(d.size()));
        std::ofstream(base + ".raw", std::ios::binary).write(reinterpret_cast<const char*>(raw.data()), long(raw.size()));
        std::ofstream(base + ".z", std::ios::binary).write(reinterpret_cast<const char*>(z.data()), long(z.size()));
    }
    // A window argument of -15 makes Python read bare deflate data. The second call uses the
    // default and so checks the zlib header and Adler-32 as well. A failed assert ends the script
    // with a nonzero status and the name of the case, before "ok" is printed.
    const std::string script =
        "import glob,sys,zlib\n"
        "for b in sorted(glob.glob(sys.argv[1]+'/*.in')):\n"
        "  b=b[:-3]; d=open(b+'.in','rb').read()\n"
        "  assert zlib.decompress(open(b+'.raw','rb').read(), -15)==d, b\n"
        "  assert zlib.decompress(open(b+'.z','rb').read())==d, b\n"
        "print('ok')\n";
    std::ofstream(folder.path() / "check.py") << script;
    const kztest::ToolRun run =
        kztest::runTool("python3 " + kztest::quoted((folder.path() / "check.py").string()) + " " +
                        kztest::quoted(folder.text()));
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("ok"), std::string::npos) << run.out;
#endif
}
