#include "core/exchange/zip/zip_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/exchange/zip/crc32.h"
#include "core/exchange/zip/zip_entry_order.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

kz::ZipEntry entry(const std::string& name, const std::string& data) { return {name, Bytes(data.begin(), data.end())}; }

std::string view(const Bytes& b) { return std::string(b.begin(), b.end()); }

uint32_t rd16(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t rd32(const Bytes& b, size_t at) { return rd16(b, at) | rd16(b, at + 2) << 16; }
void wr16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void wr32(Bytes& b, size_t at, uint32_t v) {
    wr16(b, at, v & 0xFFFF);
    wr16(b, at + 2, v >> 16);
}
size_t endRecord(const Bytes& b) { return b.size() - 22; }
size_t centralEntry(const Bytes& b, int k) {
    size_t pos = rd32(b, endRecord(b) + 16);
    for (int i = 0; i < k; ++i) pos += 46 + rd16(b, pos + 28) + rd16(b, pos + 30) + rd16(b, pos + 32);
    return pos;
}

std::vector<kz::ZipEntry> threeEntries() {
    std::string big(5000, 'a');
    for (size_t i = 0; i < big.size(); i += 7) big[i] = char('a' + i % 13);
    return {entry("a.txt", "alfa"), entry("pasta/b.xml", big), entry("c.bin", std::string("\0\1\2", 3))};
}

struct ReadOutcome {
    bool ok = false;
    std::string error;
    std::vector<std::string> names;
};

ReadOutcome readBack(const Bytes& archive, uint64_t maxTotal = kz::kZipMaxTotalBytes) {
    ReadOutcome r;
    std::vector<kz::ZipEntry> entries;
    r.ok = kz::readZip(view(archive), entries, r.error, maxTotal);
    for (const kz::ZipEntry& e : entries) r.names.push_back(e.name);
    return r;
}

} // namespace

TEST(ZipArchive, BothWritersReadBackInOrder) {
    const std::vector<kz::ZipEntry> in = threeEntries();
    for (const bool deflated : {false, true}) {
        const Bytes z = deflated ? kz::writeZipDeflated(in) : kz::writeZipStored(in);
        std::vector<kz::ZipEntry> out;
        std::string error;
        ASSERT_TRUE(kz::readZip(view(z), out, error)) << error;
        ASSERT_EQ(out.size(), in.size());
        for (size_t k = 0; k < in.size(); ++k) {
            EXPECT_EQ(out[k].name, in[k].name);
            EXPECT_EQ(out[k].data, in[k].data);
        }
        // The big entry is deflated only by the deflating writer.
        EXPECT_EQ(rd16(z, centralEntry(z, 1) + 10), deflated ? 8u : 0u);
    }
    // A last name that ends in the ZIP64 locator's signature and 16 more bytes puts that
    // signature 20 bytes before the end record: it is still an entry's name.
    const std::vector<kz::ZipEntry> tricky = {entry("a.txt", "abc"),
                                              entry(std::string("PK\x06\x07", 4) + std::string(16, 'x'), "d")};
    for (const bool deflated : {false, true}) {
        const Bytes z = deflated ? kz::writeZipDeflated(tricky) : kz::writeZipStored(tricky);
        std::vector<kz::ZipEntry> out;
        std::string error;
        ASSERT_TRUE(kz::readZip(view(z), out, error)) << error;
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[1].name, tricky[1].name);
    }
    const Bytes empty = kz::writeZipStored({});
    EXPECT_EQ(empty.size(), 22u);
    EXPECT_EQ(rd32(empty, 0), 0x06054B50u);
    EXPECT_TRUE(readBack(empty).ok);
}

TEST(ZipArchive, DeflatingWriterChoosesPerEntry) {
    std::mt19937 rng(65);
    std::string noise(65, ' ');
    for (char& c : noise) c = char(rng());
    const std::vector<kz::ZipEntry> in = {entry("mimetype", std::string(100, 'm')), entry("e64", std::string(64, 'e')),
                                          entry("noise", noise), entry("equal", std::string(65, 'q')),
                                          entry("a\xC3\xA7"
                                                "ude",
                                                "x")};
    const Bytes z = kz::writeZipDeflated(in);
    const uint32_t methods[] = {0, 0, 0, 8, 0};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(rd16(z, centralEntry(z, k) + 10), methods[k]) << in[size_t(k)].name;
        EXPECT_EQ(rd16(z, centralEntry(z, k) + 8), k == 4 ? 0x0800u : 0u) << in[size_t(k)].name;
    }
    const Bytes s = kz::writeZipStored(in);
    EXPECT_EQ(rd16(s, centralEntry(s, 4) + 8), 0u) << "the storing writer never sets the UTF-8 flag";
}

TEST(ZipArchive, MimetypeFirstKeepsTheOthersInOrder) {
    std::vector<kz::ZipEntry> e = {entry("content.xml", ""), entry("styles.xml", ""), entry("mimetype", ""),
                                   entry("meta.xml", "")};
    std::stable_sort(e.begin(), e.end(), [](auto& a, auto& b) { return kz::mimetypeFirst(a.name, b.name); });
    std::vector<std::string> names;
    for (auto& x : e) names.push_back(x.name);
    EXPECT_EQ(names, (std::vector<std::string>{"mimetype", "content.xml", "styles.xml", "meta.xml"}));
}

// Writes a 32-bit field of entry k in its directory entry (at `central`) and in its local header,
// where it stands two bytes earlier: the archive then lies the same in both.
void inBoth(Bytes& b, int k, size_t central, uint32_t value) {
    wr32(b, centralEntry(b, k) + central, value);
    wr32(b, rd32(b, centralEntry(b, k) + 42) + central - 2, value);
}

// Damaged and unusual archives, each made from a good one by one change.
TEST(ZipArchive, EdgeCases) {
    const Bytes good = kz::writeZipStored(threeEntries());
    const Bytes deflated = kz::writeZipDeflated(threeEntries());
    Bytes zeros(10 << 20, 0);
    const Bytes bomb = kz::writeZipDeflated({kz::ZipEntry{"bomba.kml", zeros}});
    struct Case {
        const char* what;
        const Bytes& base;
        std::function<void(Bytes&)> change;
        uint64_t maxTotal;
        bool ok;
        std::string error;
        std::vector<std::string> names;
    };
    const std::vector<std::string> all = {"a.txt", "pasta/b.xml", "c.bin"};
    const uint64_t big = kz::kZipMaxTotalBytes;
    const std::vector<Case> cases = {
        {"65,535-byte comment", good,
         [](Bytes& b) {
             wr16(b, endRecord(b) + 20, 65535);
             b.insert(b.end(), 65535, 'c');
         },
         big, true, "", all},
        {"end record more than 69,999 bytes before the end",
         good,
         [](Bytes& b) { b.insert(b.end(), 70000, 0); },
         big,
         false,
         "zip sem diretorio central",
         {}},
        // A method the reader does not unpack, in both headers: the entry is left out (and said).
        {"method 12 is left out",
         good,
         [](Bytes& b) {
             wr16(b, centralEntry(b, 1) + 10, 12);
             wr16(b, rd32(b, centralEntry(b, 1) + 42) + 8, 12);
         },
         big,
         true,
         "",
         {"a.txt", "c.bin"}},
        // The directory's method alone changed is damage: the entry was left out without a word.
        {"method 12 in the directory alone",
         good,
         [](Bytes& b) { wr16(b, centralEntry(b, 1) + 10, 12); },
         big,
         false,
         "zip: entrada pasta/b.xml corrompida (o cabeçalho local diz o método 0 e o diretório central 12)",
         {"a.txt"}},
        // The directory points at bytes that are no entry's: said with the offset, never left out.
        {"wrong local signature",
         good,
         [](Bytes& b) { b[rd32(b, centralEntry(b, 0) + 42)] = 'X'; },
         big,
         false,
         "zip: entrada a.txt sem cabeçalho local no byte 0 que o diretório central indica",
         {}},
        // A local signature in the archive's last four bytes (its comment), the header's fields
        // cut off: never read past the end.
        {"a local header cut after its signature",
         good,
         [](Bytes& b) {
             const size_t entry = centralEntry(b, 0);
             wr16(b, b.size() - 2, 4); // the end record's comment length
             const uint8_t sig[] = {'P', 'K', 3, 4};
             b.insert(b.end(), sig, sig + 4);
             wr32(b, entry + 42, uint32_t(b.size() - 4));
         },
         big,
         false,
         "zip truncado",
         {}},
        {"truncated deflated entry",
         deflated,
         [](Bytes& b) { inBoth(b, 1, 20, 20); },
         big,
         false,
         "zip: entrada pasta/b.xml corrompida (o fluxo deflate não decodifica: falha após 50 de 5000 bytes)",
         {"a.txt"}},
        // Bytes that are not those the writer counted: refused, never read silently different.
        {"a changed byte in a stored entry",
         good,
         [](Bytes& b) {
             const size_t local = rd32(b, centralEntry(b, 1) + 42);
             b[local + 30 + rd16(b, local + 26) + rd16(b, local + 28) + 100] ^= 1;
         },
         big,
         false,
         "zip: entrada pasta/b.xml corrompida (o CRC-32 não confere)",
         {"a.txt"}},
        {"a stored entry declaring another size than it holds",
         good,
         [](Bytes& b) { inBoth(b, 0, 24, 3); },
         big,
         false,
         "zip: entrada a.txt corrompida (4 de 3 bytes)",
         {}},
        {"a deflated entry that decodes to fewer bytes than declared",
         deflated,
         [](Bytes& b) { inBoth(b, 1, 24, 6000); },
         big,
         false,
         "zip: entrada pasta/b.xml corrompida (5000 de 6000 bytes)",
         {"a.txt"}},
        {"truncated stored entry",
         good,
         [](Bytes& b) { wr32(b, centralEntry(b, 2) + 20, 1 << 20); },
         big,
         false,
         "zip truncado",
         {"a.txt", "pasta/b.xml"}},
        {"name past the end",
         good,
         [](Bytes& b) { wr16(b, centralEntry(b, 2) + 28, 60000); },
         big,
         false,
         "zip truncado",
         {"a.txt", "pasta/b.xml"}},
        // More than it declares: damage (a changed bit makes other codes), measured by its CRC-32.
        {"bomb: inflates past its declared size",
         bomb,
         [](Bytes& b) { inBoth(b, 0, 24, 1000); },
         big,
         false,
         "zip: entrada bomba.kml corrompida (o CRC-32 não confere: os dados descompactados passam dos 1000 bytes "
         "declarados)",
         {}},
        // The local header repeats the method, the CRC-32 and the sizes: each must be the directory's.
        {"a local CRC-32 of its own",
         deflated,
         [](Bytes& b) { b[rd32(b, centralEntry(b, 1) + 42) + 14] ^= 1; },
         big,
         false,
         "zip: entrada pasta/b.xml corrompida (o cabeçalho local diz CRC-32 888cf7af e o diretório central 888cf7ae)",
         {"a.txt"}},
        {"a local compressed size of its own",
         deflated,
         [](Bytes& b) { wr32(b, rd32(b, centralEntry(b, 1) + 42) + 18, 20); },
         big,
         false,
         "zip: entrada pasta/b.xml corrompida (o cabeçalho local diz 20 bytes compactados e o diretório central 91)",
         {"a.txt"}},
        {"a local size of its own",
         good,
         [](Bytes& b) { wr32(b, rd32(b, centralEntry(b, 2) + 42) + 22, 7); },
         big,
         false,
         "zip: entrada c.bin corrompida (o cabeçalho local diz 7 bytes e o diretório central 3)",
         {"a.txt", "pasta/b.xml"}},
        {"a local method of its own",
         good,
         [](Bytes& b) { wr16(b, rd32(b, centralEntry(b, 0) + 42) + 8, 8); },
         big,
         false,
         "zip: entrada a.txt corrompida (o cabeçalho local diz o método 8 e o diretório central 0)",
         {}},
        {"bomb: declares more than the overall cap",
         bomb,
         [](Bytes&) {},
         1 << 20,
         false,
         "zip: entrada bomba.kml grande demais",
         {}},
        {"encrypted entry",
         good,
         [](Bytes& b) { wr16(b, centralEntry(b, 1) + 8, 1); },
         big,
         false,
         "zip: entrada pasta/b.xml criptografada nao suportada",
         {"a.txt"}},
        {"ZIP64 count",
         good,
         [](Bytes& b) { wr16(b, endRecord(b) + 10, 0xFFFF); },
         big,
         false,
         "zip: arquivo ZIP64 nao suportado",
         {}},
        {"central directory signature",
         good,
         [](Bytes& b) { b[centralEntry(b, 1)] = 'Q'; },
         big,
         false,
         "diretorio central corrompido",
         {"a.txt"}},
        {"central directory offset outside",
         good,
         [](Bytes& b) { wr32(b, endRecord(b) + 16, 0x7FFFFFF0); },
         big,
         false,
         "diretorio central corrompido",
         {}},
        {"21 bytes", good, [](Bytes& b) { b.resize(21); }, big, false, "zip invalido", {}},
    };
    for (const Case& c : cases) {
        Bytes b = c.base;
        c.change(b);
        const ReadOutcome r = readBack(b, c.maxTotal);
        EXPECT_EQ(r.ok, c.ok) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
        EXPECT_EQ(r.names, c.names) << c.what;
    }
    // The bomb itself, read whole within the caps.
    const ReadOutcome whole = readBack(bomb);
    EXPECT_TRUE(whole.ok) << whole.error;
}

// An end record that counts fewer or more entries than the central directory holds (a writer
// that did not update it): every entry is read, as python3's zipfile reads the directory by its
// extent, and the wrong count is said. A directory that ends before the extent its end record
// gives, or whose entries run past it, is damage.
TEST(ZipArchive, EntriesPastTheEndRecordsCountAreReadAndSaid) {
    const Bytes good = kz::writeZipStored(threeEntries());
    const std::vector<std::string> all = {"a.txt", "pasta/b.xml", "c.bin"};
    const struct {
        uint32_t counted;
        int64_t sizeChange; // added to the directory's size in the end record
        bool ok;
        std::string note, error;
    } cases[] = {
        {3, 0, true, "", ""},
        {1, 0, true, "zip: o registro final conta 1 entrada(s) e o diretorio central tem 3: todas lidas", ""},
        {0, 0, true, "zip: o registro final conta 0 entrada(s) e o diretorio central tem 3: todas lidas", ""},
        {4, 0, true, "zip: o registro final conta 4 entrada(s) e o diretorio central tem 3: todas lidas", ""},
        {65534, 0, true, "zip: o registro final conta 65534 entrada(s) e o diretorio central tem 3: todas lidas", ""},
        {4, 46, false, "", "diretorio central corrompido"},
        {4, -1, false, "", "diretorio central corrompido"},
    };
    for (const auto& c : cases) {
        Bytes b = good;
        wr16(b, endRecord(b) + 8, c.counted);
        wr16(b, endRecord(b) + 10, c.counted);
        wr32(b, endRecord(b) + 12, uint32_t(int64_t(rd32(b, endRecord(b) + 12)) + c.sizeChange));
        std::vector<kz::ZipEntry> entries;
        std::string error, note;
        EXPECT_EQ(kz::readZip(view(b), entries, error, kz::ZipReadLimits{}, &note), c.ok) << c.counted;
        EXPECT_EQ(error, c.error) << c.counted;
        EXPECT_EQ(note, c.note) << c.counted;
        if (!c.ok) continue;
        std::vector<std::string> names;
        for (const kz::ZipEntry& e : entries) names.push_back(e.name);
        EXPECT_EQ(names, all) << c.counted;
    }
}

// What a local header repeats of its directory entry is held to it: a method that differs is
// damage (a changed bit in the directory's method dropped the entry without a word), a name that
// differs is said and read by the directory's name (as unzip reads it), and a method this reader
// does not unpack, in both headers, leaves its entry out and says so.
TEST(ZipArchive, WhatALocalHeaderRepeatsIsHeldToTheDirectory) {
    const Bytes good = kz::writeZipDeflated(threeEntries());
    const struct {
        const char* what;
        void (*change)(Bytes&);
        bool ok;
        std::string error, note;
        std::vector<std::string> names;
    } cases[] = {
        {"as written", [](Bytes&) {}, true, "", "", {"a.txt", "pasta/b.xml", "c.bin"}},
        {"a bit of the directory's method",
         [](Bytes& b) { b[centralEntry(b, 1) + 10] ^= 1; },
         false,
         "zip: entrada pasta/b.xml corrompida (o cabeçalho local diz o método 8 e o diretório central 9)",
         "",
         {"a.txt"}},
        {"the directory's method high byte",
         [](Bytes& b) { b[centralEntry(b, 1) + 11] ^= 1; },
         false,
         "zip: entrada pasta/b.xml corrompida (o cabeçalho local diz o método 8 e o diretório central 264)",
         "",
         {"a.txt"}},
        {"both methods 12",
         [](Bytes& b) {
             wr16(b, centralEntry(b, 1) + 10, 12);
             wr16(b, rd32(b, centralEntry(b, 1) + 42) + 8, 12);
         },
         true,
         "",
         "zip: entrada pasta/b.xml não lida (método de compressão 12 não suportado)",
         {"a.txt", "c.bin"}},
        {"a bit of the directory's name",
         [](Bytes& b) { b[centralEntry(b, 1) + 46] ^= 1; },
         true,
         "",
         "zip: entrada qasta/b.xml: o cabeçalho local diz o nome pasta/b.xml (lida pelo nome do diretório central)",
         {"a.txt", "qasta/b.xml", "c.bin"}},
        {"a bit of the local header's name",
         [](Bytes& b) { b[rd32(b, centralEntry(b, 2) + 42) + 30] ^= 2; },
         true,
         "",
         "zip: entrada c.bin: o cabeçalho local diz o nome a.bin (lida pelo nome do diretório central)",
         {"a.txt", "pasta/b.xml", "c.bin"}},
    };
    for (const auto& c : cases) {
        Bytes b = good;
        c.change(b);
        std::vector<kz::ZipEntry> entries;
        std::string error, note;
        EXPECT_EQ(kz::readZip(view(b), entries, error, kz::ZipReadLimits{}, &note), c.ok) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(note, c.note) << c.what;
        std::vector<std::string> names;
        for (const kz::ZipEntry& e : entries) names.push_back(e.name);
        EXPECT_EQ(names, c.names) << c.what;
    }
}

// Any one bit of an archive flipped is refused, said in the note, or reads the very entries
// written (a field no reader uses: a time, an attribute, a version).
TEST(ZipArchive, EveryBitFlippedIsRefusedSaidOrHarmless) {
    const std::vector<kz::ZipEntry> written = threeEntries();
    const Bytes good = kz::writeZipDeflated(written);
    size_t refused = 0, said = 0;
    for (size_t i = 0; i < good.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            Bytes b = good;
            b[i] ^= uint8_t(1 << bit);
            std::vector<kz::ZipEntry> entries;
            std::string error, note;
            if (!kz::readZip(view(b), entries, error, kz::ZipReadLimits{}, &note)) {
                ++refused;
                continue;
            }
            if (!note.empty()) {
                ++said;
                continue;
            }
            bool whole = entries.size() == written.size();
            for (size_t k = 0; whole && k < entries.size(); ++k)
                whole = entries[k].name == written[k].name && entries[k].data == written[k].data;
            EXPECT_TRUE(whole) << "byte " << i << " bit " << bit << " read other entries without a word";
        }
    }
    EXPECT_GT(refused, 0u);
    EXPECT_GT(said, 0u);
}

// Each reader bounds the entries it reads by name: one declaring more than its limit is refused
// by what it declares, before it is inflated (a damaged stream behind it is never reached), and
// entries it does not want are passed over, damaged or not.
TEST(ZipArchive, EachReaderBoundsItsEntries) {
    const Bytes deflated = kz::writeZipDeflated(threeEntries());
    Bytes damaged = deflated;
    wr32(damaged, centralEntry(damaged, 1) + 20, 20); // pasta/b.xml's stream cut short
    const Bytes bomb = kz::writeZipDeflated({kz::ZipEntry{"doc.kml", Bytes(size_t(4) << 20, ' ')}});
    auto only = [](std::string name) { return [name](std::string_view n) { return n == name; }; };
    auto atMost = [](uint64_t most) { return [most](std::string_view) { return most; }; };
    struct Case {
        const char* what;
        const Bytes& archive;
        kz::ZipReadLimits limits;
        bool ok;
        std::string error;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"every entry within the limit",
         deflated,
         {kz::kZipMaxTotalBytes, atMost(1 << 20), nullptr},
         true,
         "",
         {"a.txt", "pasta/b.xml", "c.bin"}},
        {"only the wanted entry", deflated, {kz::kZipMaxTotalBytes, nullptr, only("c.bin")}, true, "", {"c.bin"}},
        {"a damaged entry not wanted is never inflated",
         damaged,
         {kz::kZipMaxTotalBytes, nullptr, only("a.txt")},
         true,
         "",
         {"a.txt"}},
        {"a damaged entry over its limit is refused by its size",
         damaged,
         {kz::kZipMaxTotalBytes, [](std::string_view n) { return n == "pasta/b.xml" ? 100u : 1u << 20; }, nullptr},
         false,
         "zip: entrada pasta/b.xml grande demais (limite de 100 bytes)",
         {"a.txt"}},
        {"the bomb over a 1 MB limit",
         bomb,
         {kz::kZipMaxTotalBytes, atMost(1 << 20), nullptr},
         false,
         "zip: entrada doc.kml grande demais (limite de 1 MB)",
         {}},
        {"the bomb within a 4 MB limit",
         bomb,
         {kz::kZipMaxTotalBytes, atMost(4 << 20), nullptr},
         true,
         "",
         {"doc.kml"}},
    };
    for (const Case& c : cases) {
        std::vector<kz::ZipEntry> entries;
        std::string error;
        EXPECT_EQ(kz::readZip(view(c.archive), entries, error, c.limits), c.ok) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        std::vector<std::string> names;
        for (const kz::ZipEntry& e : entries) {
            names.push_back(e.name);
            // the room made once for what the entry declared, never grown by doubling
            EXPECT_LE(e.data.capacity(), e.data.size() + 8) << c.what << " " << e.name;
        }
        EXPECT_EQ(names, c.names) << c.what;
    }
}

// Every CRC-32 and size an archive carries is checked where it is read (make_damaged.py): a KMZ
// with a bit flipped in its deflated doc.kml at a quarter, a half and three quarters, and where it
// makes the stream longer than declared (refused as "grande demais" where its CRC-32 fails), a
// changed stored byte, the local header and the directory disagreeing on each field, sizes both
// say wrongly, a data descriptor of its own, a stream that ends before its compressed size,
// LibreOffice's ODS with a flipped bit; a descriptor giving its sizes in 8 bytes reads as it is.
// What both unzip and 7z refuse is refused, what both read is read; where they disagree the
// reader sides with 7z's checks of the headers, and reads a stream that ends before its declared
// compressed size (whole, its CRC-32 holding), as unzip does, saying so.
const struct {
    const char* file;
    const char* error; // empty: read
    const char* note;
} kDamagedArchives[] = {
    {"kmz.kmz", "", ""},
    {"kmz_bit_deflate_1_4.kmz",
     "zip: entrada doc.kml corrompida (o fluxo deflate não decodifica: falha após 3642 de 20363 bytes)", ""},
    {"kmz_bit_deflate_1_2.kmz", "zip: entrada doc.kml corrompida (o CRC-32 não confere)", ""},
    {"kmz_bit_deflate_3_4.kmz", "zip: entrada doc.kml corrompida (o CRC-32 não confere)", ""},
    {"kmz_bit_deflate_mais_longo.kmz",
     "zip: entrada doc.kml corrompida (o CRC-32 não confere: os dados descompactados passam dos 20363 bytes "
     "declarados)",
     ""},
    {"kmz_bit_guardado.kmz", "zip: entrada files/marca.png corrompida (o CRC-32 não confere)", ""},
    {"kmz_cabecalho_local_fora.kmz",
     "zip: entrada doc.kml sem cabeçalho local no byte 5 que o diretório central indica", ""},
    {"kmz_compactado_local.kmz",
     "zip: entrada doc.kml corrompida (o cabeçalho local diz 1984 bytes compactados e o diretório central 1985)", ""},
    {"kmz_crc_central.kmz",
     "zip: entrada doc.kml corrompida (o cabeçalho local diz CRC-32 4fd1557b e o diretório central 4fd1557a)", ""},
    {"kmz_crc_local.kmz",
     "zip: entrada doc.kml corrompida (o cabeçalho local diz CRC-32 4fd1557a e o diretório central 4fd1557b)", ""},
    {"kmz_tamanho_local.kmz",
     "zip: entrada doc.kml corrompida (o cabeçalho local diz 20364 bytes e o diretório central 20363)", ""},
    {"kmz_tamanho_mais_1.kmz", "zip: entrada doc.kml corrompida (20363 de 20364 bytes)", ""},
    {"kmz_tamanho_menos_1.kmz",
     "zip: entrada doc.kml corrompida (o CRC-32 não confere: os dados descompactados passam dos 20362 bytes "
     "declarados)",
     ""},
    {"kmz_fluxo_antes_do_fim.kmz", "",
     "zip: entrada doc.kml: o fluxo deflate termina 3 byte(s) antes do tamanho compactado declarado (dados lidos, "
     "conferem com o CRC-32)"},
    {"kmz_descritor.kmz", "", ""},
    {"kmz_descritor_largo.kmz", "", ""},
    {"kmz_descritor_bit_deflate.kmz", "zip: entrada doc.kml corrompida (o CRC-32 não confere)", ""},
    {"kmz_descritor_crc.kmz", "",
     "zip: entrada doc.kml: o descritor de dados diz CRC-32 4fd1557a e o diretório central 4fd1557b (dados lidos, "
     "conferem com o CRC-32 do diretório central)"},
    {"kmz_descritor_tamanho.kmz", "",
     "zip: entrada doc.kml: o descritor de dados diz 1985 bytes compactados e 20364 bytes, o diretório central 1985 "
     "e 20363 (dados lidos, conferem com o CRC-32 do diretório central)"},
    // Sizes of 0xFFFFFFFF in a local header are those of its ZIP64 extra field (zip reading a pipe
    // writes them so for any entry): read where the field gives the directory's sizes.
    {"kmz_zip64_local.kmz", "", ""},
    {"kmz_zip64_local_compactado.kmz",
     "zip: entrada doc.kml corrompida (o cabeçalho local diz 1984 bytes compactados e o diretório central 1985)", ""},
    {"kmz_zip64_local_sem_campo.kmz",
     "zip: entrada doc.kml corrompida (o cabeçalho local remete os tamanhos a um campo ZIP64 que não traz)", ""},
    {"kmz_vazias.kmz", "", ""},
    {"ods.ods", "", ""},
    {"ods_bit_content.ods",
     "zip: entrada content.xml corrompida (o CRC-32 não confere: os dados descompactados passam dos 4433 bytes "
     "declarados)",
     ""},
};

void damagedArchivesAgreeWithTable(const std::filesystem::path& table, const std::filesystem::path& archives) {
    const kztest::PeerTable peers = kztest::readPeerTable(table);
    ASSERT_TRUE(peers.found) << table;
    EXPECT_EQ(peers.lines.size(), std::size(kDamagedArchives));
    for (const std::string& line : peers.lines) {
        std::vector<std::string> cells;
        std::istringstream in(line);
        for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
        ASSERT_EQ(cells.size(), 3u) << line;
        SCOPED_TRACE(cells[0]);
        const auto it = std::find_if(std::begin(kDamagedArchives), std::end(kDamagedArchives),
                                     [&](const auto& c) { return cells[0] == c.file; });
        ASSERT_NE(it, std::end(kDamagedArchives));
        const std::string bytes = kztest::readWhole(archives / cells[0]);
        ASSERT_FALSE(bytes.empty());
        std::vector<kz::ZipEntry> entries;
        std::string error, note;
        const bool read = kz::readZip(bytes, entries, error, kz::ZipReadLimits{}, &note);
        EXPECT_EQ(read, *it->error == 0) << error;
        EXPECT_EQ(error, it->error);
        EXPECT_EQ(note, it->note);
        const bool unzipReads = cells[1].rfind("OK ", 0) == 0, sevenReads = cells[2].rfind("OK ", 0) == 0;
        if (unzipReads == sevenReads) {
            EXPECT_EQ(read, unzipReads) << cells[1] << " | " << cells[2];
        }
    }
}

TEST(ZipArchive, EveryChecksumAnArchiveCarriesIsChecked) {
    damagedArchivesAgreeWithTable(kztest::dataPath("zip/damaged/peers.txt"), kztest::dataPath("zip/damaged"));
}

TEST(ZipArchive, EveryChecksumAnArchiveCarriesIsCheckedWhereUnzipIsInstalled) {
#ifdef _WIN32
    GTEST_SKIP() << "unzip and 7z are not reachable under Wine; the committed table stands for them";
#else
    if (!kztest::haveTool("unzip") || !kztest::haveTool("7z") || !kztest::haveTool("python3"))
        GTEST_SKIP() << "unzip or 7z not installed";
    const kztest::TempFolder folder;
    const kztest::ToolRun made =
        kztest::runTool("python3 " + kztest::quoted(kztest::dataPath("zip/make_damaged.py").string()) + " " +
                        kztest::quoted(folder.path().string()));
    ASSERT_EQ(made.status, 0) << made.out;
    damagedArchivesAgreeWithTable(folder.path() / "peers.txt", folder.path());
    for (const auto& c : kDamagedArchives)
        EXPECT_EQ(kztest::readWhole(folder.path() / c.file),
                  kztest::readWhole(kztest::dataPath("zip/damaged/") / c.file))
            << c.file << ": the script makes other archives than the committed ones";
    kztest::keepFreshTable(folder.path() / "peers.txt", "zip/damaged/peers.txt");
#endif
}

// Archives made by Info-ZIP's zip -9 and by LibreOffice (data descriptors, folders), listed by
// python3's zipfile in tests/data/zip/archives/contents.txt.
TEST(ZipArchive, ReadsArchivesOfOtherTools) {
    std::ifstream list(kztest::dataPath("zip/archives/contents.txt"));
    ASSERT_TRUE(list);
    std::string archive, name;
    size_t size = 0;
    std::string crc;
    std::vector<std::string> expected, got;
    std::string last;
    while (list >> archive >> name >> size >> crc) {
        expected.push_back(archive + " " + name + " " + std::to_string(size) + " " + crc);
        if (archive == last) continue;
        last = archive;
        std::vector<kz::ZipEntry> entries;
        std::string error;
        ASSERT_TRUE(kz::readZip(kztest::readWhole(kztest::dataPath("zip/archives/" + archive)), entries, error))
            << archive << ": " << error;
        for (const kz::ZipEntry& e : entries)
            got.push_back(archive + " " + e.name + " " + std::to_string(e.data.size()) + " " +
                          kztest::hex8(kz::crc32(e.data.data(), e.data.size())));
    }
    EXPECT_EQ(got, expected);
}

namespace {

std::vector<std::pair<std::string, Bytes>> peerArchives() {
    return {{"stored", kz::writeZipStored(threeEntries())}, {"deflated", kz::writeZipDeflated(threeEntries())}};
}

void matchesTable(const kztest::PeerTable& t, const Bytes& z, const std::string& name) {
    ASSERT_TRUE(t.found) << name;
    ASSERT_EQ(t.crc, kztest::hex8(kztest::crc32(view(z))))
        << name << ": the writer's output changed; where unzip is installed, KZ_WRITE_PEER_TABLES=1 "
        << "test_exchange --gtest_filter='*ZipArchive*Installed*' remakes the table";
    ASSERT_GE(t.lines.size(), 2u);
    EXPECT_EQ(t.lines[0], "UNZIP-T 0") << name;
    EXPECT_EQ(t.lines[1], "ZIPINFO-V 0") << name;
    std::vector<std::string> entries(t.lines.begin() + 2, t.lines.end());
    std::vector<std::string> want;
    for (const kz::ZipEntry& e : threeEntries()) {
        const bool packed = name == "deflated" && e.name == "pasta/b.xml";
        want.push_back(e.name + (packed ? " deflated " : " none ") + std::to_string(e.data.size()) + " " +
                       kztest::hex8(kz::crc32(e.data.data(), e.data.size())));
    }
    EXPECT_EQ(entries, want) << name;
}

} // namespace

TEST(ZipArchive, PassesUnzipAndZipinfoByTheCommittedTables) {
    for (const auto& [name, z] : peerArchives())
        matchesTable(kztest::readPeerTable(kztest::dataPath("zip/written/" + name + ".peer.txt")), z, name);
}

TEST(ZipArchive, PassesTheInstalledUnzipZipinfoAnd7z) {
#ifdef _WIN32
    GTEST_SKIP() << "unzip is not reachable under Wine; the committed tables stand for it";
#else
    if (!kztest::haveTool("unzip") || !kztest::haveTool("zipinfo") || !kztest::haveTool("python3"))
        GTEST_SKIP() << "unzip not installed";
    const kztest::TempFolder folder;
    for (const auto& [name, z] : peerArchives())
        std::ofstream(folder.path() / (name + ".zip"), std::ios::binary)
            .write(reinterpret_cast<const char*>(z.data()), long(z.size()));
    const kztest::ToolRun made =
        kztest::runTool("python3 " + kztest::quoted(kztest::dataPath("zip/check_archives.py").string()) + " " +
                        kztest::quoted(folder.text()));
    ASSERT_EQ(made.status, 0) << made.out;
    for (const auto& [name, z] : peerArchives()) {
        const auto fresh = folder.path() / (name + ".peer.txt");
        matchesTable(kztest::readPeerTable(fresh), z, name);
        if (kztest::haveTool("7z")) {
            const kztest::ToolRun t =
                kztest::runTool("7z t " + kztest::quoted((folder.path() / (name + ".zip")).string()));
            EXPECT_EQ(t.status, 0) << t.out;
        }
        if (kztest::writePeerTables()) {
            std::filesystem::create_directories(kztest::dataPath("zip/written"));
            std::filesystem::copy_file(fresh, kztest::dataPath("zip/written/" + name + ".peer.txt"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
#endif
}

// zip reading a pipe cannot know the sizes ahead and writes ZIP64 records before the end record
// of however small an archive: where they give the end record's own figures the archive is read
// (as unzip and python's zipfile read it); where they give others, its figures are ZIP64's.
TEST(ZipArchive, Zip64RecordsThatRepeatTheEndRecordAreRead) {
    const Bytes plain = kz::writeZipStored(threeEntries());
    const auto withZip64Records = [&plain](uint64_t count, uint64_t offsetShift) {
        Bytes b = plain;
        const size_t end = endRecord(b);
        Bytes records(76, 0);
        const auto put64 = [&records](size_t at, uint64_t v) {
            wr32(records, at, uint32_t(v));
            wr32(records, at + 4, uint32_t(v >> 32));
        };
        wr32(records, 0, 0x06064B50);
        put64(4, 44);
        wr16(records, 12, 45);
        wr16(records, 14, 45);
        put64(24, count);
        put64(32, count);
        put64(40, rd32(b, end + 12));
        put64(48, rd32(b, end + 16) + offsetShift);
        wr32(records, 56, 0x07064B50);
        put64(64, end); // where the ZIP64 end record starts
        wr32(records, 72, 1);
        b.insert(b.begin() + std::ptrdiff_t(end), records.begin(), records.end());
        return b;
    };
    const struct {
        const char* what;
        Bytes zip;
        bool ok;
    } cases[] = {
        {"the end record's figures", withZip64Records(3, 0), true},
        {"another count", withZip64Records(70000, 0), false},
        {"another directory offset", withZip64Records(3, uint64_t(1) << 32), false},
    };
    for (const auto& c : cases) {
        const ReadOutcome r = readBack(c.zip);
        EXPECT_EQ(r.ok, c.ok) << c.what << ": " << r.error;
        if (c.ok) EXPECT_EQ(r.names, (std::vector<std::string>{"a.txt", "pasta/b.xml", "c.bin"})) << c.what;
        else EXPECT_EQ(r.error, "zip: arquivo ZIP64 nao suportado") << c.what;
    }
}
