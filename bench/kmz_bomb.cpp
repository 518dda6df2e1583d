// KMZ archives whose doc.kml inflates far beyond the archive: 1.5 GiB of blanks behind one
// placemark, declared truly or as 1 MB, and documents within the limit of a KML document (512
// MiB, 1000 MiB). Each is made streaming (a fixed-Huffman deflate stream written by hand: a
// blank and runs of 258, so making it holds no more than a small buffer) and then imported as
// the program imports a KMZ. A bomb must be refused before it is inflated; an accepted document
// must peak within about twice its inflated size. Run one at a time to read its peak:
//
//   /usr/bin/time -v build/<dir>/bench_kmz_bomb --benchmark_filter='ImportKmz/0$'
//
// (0: 1.5 GiB declared, 1: 1.5 GiB declared as 1 MB, 2: 512 MiB, 3: 1000 MiB). The counter
// peakMB is the process's own peak resident size after the import.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "core/document/model/document.h"
#include "core/exchange/kml/kml_import.h"
#include "core/exchange/zip/crc32.h"

namespace {

namespace fs = std::filesystem;

struct Bomb {
    const char* file;
    uint64_t blanks;   // bytes of blanks inside the document
    uint64_t declared; // the size its entry declares; 0: the true one
};

constexpr uint64_t kMiB = uint64_t(1) << 20;
const Bomb kBombs[] = {
    {"bomba_1536MiB.kmz", 1536 * kMiB, 0},
    {"bomba_mentirosa.kmz", 1536 * kMiB, kMiB},
    {"aceito_512MiB.kmz", 512 * kMiB, 0},
    {"aceito_1000MiB.kmz", 1000 * kMiB, 0},
};

const std::string kHead = "<?xml version=\"1.0\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n"
                          "<Placemark><name>P1</name><Point><coordinates>-47.9,-15.8</coordinates></Point>"
                          "</Placemark>\n";
const std::string kTail = "\n</Document></kml>\n";

// Deflate bits, least significant first; Huffman codes go in most significant bit first.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) put((value >> i) & 1);
    }
    void code(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) put((value >> i) & 1);
    }
    void finish() {
        if (used_) out_.push_back(byte_);
        byte_ = 0;
        used_ = 0;
    }

private:
    void put(uint32_t bit) {
        byte_ |= uint8_t(bit << used_);
        if (++used_ == 8) finish();
    }
    std::vector<uint8_t>& out_;
    uint8_t byte_ = 0;
    int used_ = 0;
};

void literal(BitWriter& w, uint8_t c) {
    if (c < 144) w.code(0x30 + c, 8);
    else w.code(0x190 + (c - 144), 9);
}

// The document's deflate stream (one fixed-Huffman block) and its CRC-32, counted as it goes.
std::vector<uint8_t> documentStream(uint64_t blanks, uint64_t& size, uint32_t& crc) {
    std::vector<uint8_t> out;
    BitWriter w(out);
    w.bits(1, 1); // the final block
    w.bits(1, 2); // fixed codes
    crc = 0;
    for (char c : kHead) literal(w, uint8_t(c));
    crc = kz::crc32(reinterpret_cast<const uint8_t*>(kHead.data()), kHead.size(), crc);
    literal(w, ' ');
    uint64_t written = 1;
    while (blanks - written >= 258) { // length 258 (symbol 285), distance 1 (code 0)
        w.code(0xC5, 8);
        w.code(0, 5);
        written += 258;
    }
    for (; written < blanks; ++written) literal(w, ' ');
    const std::vector<uint8_t> chunk(kMiB, ' ');
    for (uint64_t done = 0; done < blanks; done += kMiB)
        crc = kz::crc32(chunk.data(), std::min<uint64_t>(kMiB, blanks - done), crc);
    for (char c : kTail) literal(w, uint8_t(c));
    crc = kz::crc32(reinterpret_cast<const uint8_t*>(kTail.data()), kTail.size(), crc);
    w.code(0, 7); // end of block
    w.finish();
    size = kHead.size() + blanks + kTail.size();
    return out;
}

void le16(std::string& s, uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
void le32(std::string& s, uint32_t v) {
    le16(s, v & 0xFFFF);
    le16(s, v >> 16);
}

fs::path makeBomb(const Bomb& bomb) {
    const fs::path path = kzbench::benchFolder("kmz_bomb") / bomb.file;
    if (fs::exists(path)) return path;
    uint64_t size = 0;
    uint32_t crc = 0;
    const std::vector<uint8_t> stream = documentStream(bomb.blanks, size, crc);
    const uint32_t declared = uint32_t(bomb.declared ? bomb.declared : size);
    const std::string name = "doc.kml";
    std::string local, central, end;
    auto header = [&](std::string& s, bool isCentral) {
        le32(s, isCentral ? 0x02014b50 : 0x04034b50);
        if (isCentral) le16(s, 20);
        le16(s, 20);
        le16(s, 0); // flags
        le16(s, 8); // deflated
        le16(s, 0);
        le16(s, 0x21);
        le32(s, crc);
        le32(s, uint32_t(stream.size()));
        le32(s, declared);
        le16(s, uint32_t(name.size()));
        le16(s, 0);
        if (isCentral) {
            le16(s, 0);
            le16(s, 0);
            le16(s, 0);
            le32(s, 0);
            le32(s, 0); // the local header's offset
        }
        s += name;
    };
    header(local, false);
    header(central, true);
    le32(end, 0x06054b50);
    le16(end, 0);
    le16(end, 0);
    le16(end, 1);
    le16(end, 1);
    le32(end, uint32_t(central.size()));
    le32(end, uint32_t(local.size() + stream.size()));
    le16(end, 0);
    std::ofstream out(path, std::ios::binary);
    out << local;
    out.write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
    out << central << end;
    return path;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void ImportKmz(benchmark::State& state) {
    const Bomb& bomb = kBombs[state.range(0)];
    const fs::path path = makeBomb(bomb);
    const double before = peakMegabytes();
    bool ok = false;
    std::string error;
    for (auto _ : state) {
        kz::Document doc;
        doc.utmZone = 23;
        kz::KmlImport in;
        ok = kz::parseKmlFile(doc, kzbench::utf8(path), in, error);
    }
    state.counters["archiveMB"] = double(fs::file_size(path)) / double(kMiB);
    state.counters["documentMB"] = double(bomb.blanks) / double(kMiB);
    state.counters["imported"] = ok;
    state.counters["peakBeforeMB"] = before;
    state.counters["peakMB"] = peakMegabytes();
    state.SetLabel(ok ? "importado" : error);
}
BENCHMARK(ImportKmz)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
