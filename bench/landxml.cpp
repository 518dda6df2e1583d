// A LandXML terrain of 1,000,000 points and about 2,000,000 faces (some 140 MB) imported whole
// (text made ready, points and faces, border, grid index and contours) and exported again, side
// by side with libxml2's streaming parser over the same file (`xmllint --stream --noout`, Debian
// libxml2-utils; without it its run reports that it was skipped). The import should take under
// 4 s and no longer than xmllint, with a heap peak under twice the file plus the surface it
// makes; the export under 2 s. Other files name the same points otherwise: "pt-" and a
// scattered 8-digit number with the faces in shuffled order; and, with both the points and the
// faces in shuffled order, "pt-" and six scattered letters, UUIDs, long names of no fixed shape
// ("pt04839201-terreno") and the plain numbers 1..n. Each import should take at most 1.2 x the
// first file's and no longer than xmllint over it (BM_ImportLayouts prints both in one run, with
// the load average).
#include <benchmark/benchmark.h>

#include "bench/bench_files.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>
#include <algorithm>
#include <fstream>
#include <random>
#include <string>

#include "bench/tin_bench_support.h"
#include "core/document/model/document.h"
#include "core/exchange/exchange_readers.h"
#include "core/exchange/exchange_writers.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSide = 1000; // points per row and column

using kzbench::utf8;

const fs::path& benchDir() {
    static const fs::path dir = kzbench::benchFolder("landxml");
    return dir;
}

// How a file names its points and orders its faces.
enum Layout { Numbers = 0, TextIds = 1, Scattered = 2, Letters = 3, Uuids = 4, Named = 5, NumbersShuffled = 6, kLayouts };

const char* layoutName(int layout) {
    switch (layout) {
    case TextIds: return "ids pt-0000017, in order";
    case Scattered: return "ids pt- and 8 scattered digits, faces shuffled";
    case Letters: return "ids pt- and 6 scattered letters, points and faces shuffled";
    case Uuids: return "UUID ids, points and faces shuffled";
    case Named: return "ids pt04839201-terreno, points and faces shuffled";
    case NumbersShuffled: return "ids 1..n, points and faces shuffled";
    default: return "ids 1..n, in order";
    }
}

bool pointsShuffled(int layout) { return layout >= Letters; }
bool facesShuffled(int layout) { return layout >= Scattered; }

// A UUID of version 4's form made from a number: the same text on every machine, and no two
// numbers give one.
void uuidText(char* to, uint64_t k) {
    auto mix = [](uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    const uint64_t hi = mix(k * 0x9E3779B97F4A7C15ull), lo = k; // lo keeps them apart
    std::snprintf(to, 40, "%08x-%04x-4%03x-%04x-%012llx", unsigned(hi >> 32), unsigned(hi >> 16) & 0xFFFFu,
                  unsigned(hi) & 0xFFFu, 0x8000u | (unsigned(hi >> 48) & 0x3FFFu),
                  (unsigned long long)(lo * 0x9E3779B97F4A7C15ull) & 0xFFFFFFFFFFFFull);
}

// A 1 km x 1 km survey grid with centimetre jitter over rolling ground, two faces per cell; point
// ids as the usual numbers 1..n, as texts ("pt-0000017", as some programs write them), as
// unrelated texts ("pt-" and a scattered 8-digit number) with the faces in shuffled order, or as
// texts of no number at all ("pt-" and six scattered letters, "pt-kqzfab") with the points and the
// faces in shuffled order.
std::string makeTerrainFile(Layout layout) {
    static const char* const names[] = {"terreno_1m.xml",          "terreno_1m_ids_texto.xml",
                                        "terreno_1m_ids_espalhados.xml", "terreno_1m_ids_letras.xml",
                                        "terreno_1m_ids_uuid.xml",  "terreno_1m_ids_nomes.xml",
                                        "terreno_1m_numeros_embaralhados.xml"};
    const fs::path p = benchDir() / names[layout];
    std::ofstream out(p, std::ios::binary);
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> jitter(-0.01, 0.01);
    std::string block = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LandXML xmlns=\"http://www.landxml.org/"
                        "schema/LandXML-1.2\" version=\"1.2\" date=\"2024-01-01\" time=\"00:00:00\">\n"
                        "  <Units><Metric areaUnit=\"squareMeter\" linearUnit=\"meter\" volumeUnit=\"cubicMeter\" "
                        "temperatureUnit=\"celsius\" pressureUnit=\"milliBars\"/></Units>\n  <Surfaces>\n"
                        "    <Surface name=\"TERRENO\">\n      <Definition surfType=\"TIN\">\n        <Pnts>\n";
    char line[256];
    char a[48], b[48], c[48], d[48];
    const auto idText = [&](char* to, int id) {
        // 7919 is prime to 10^8 and to 26^6, so the scattered numbers and letters are all different.
        if (layout == Scattered) {
            std::snprintf(to, 48, "pt-%08lld", (id * 7919LL + 4321) % 100000000);
        } else if (layout == Letters) {
            long long v = (id * 7919LL + 4321) % 308915776LL;
            std::snprintf(to, 48, "pt-");
            for (int k = 0; k < 6; ++k, v /= 26) to[3 + k] = char('a' + v % 26);
            to[9] = 0;
        } else if (layout == Uuids) {
            uuidText(to, uint64_t(id));
        } else if (layout == Named) {
            std::snprintf(to, 48, "pt%08lld-terreno", (id * 7919LL + 4321) % 100000000);
        } else {
            std::snprintf(to, 48, layout == TextIds ? "pt-%07d" : "%d", id);
        }
        return to;
    };
    const auto flush = [&] {
        if (block.size() > (1u << 20)) {
            out << block;
            block.clear();
        }
    };
    std::vector<int> order(size_t(kSide) * kSide);
    for (size_t k = 0; k < order.size(); ++k) order[k] = int(k);
    std::vector<double> jitters(2 * order.size());
    for (double& j : jitters) j = jitter(rng);
    if (pointsShuffled(layout)) std::shuffle(order.begin(), order.end(), rng);
    for (const int k : order) {
        const int i = k / kSide, j = k % kSide;
        const double e = 312000 + j + jitters[2 * size_t(k)], n = 7412000 + i + jitters[2 * size_t(k) + 1];
        const double z = 800 + 30 * std::sin(j / 157.0) * std::cos(i / 131.0) + 0.01 * j;
        std::snprintf(line, sizeof line, "          <P id=\"%s\">%.4f %.4f %.4f</P>\n", idText(a, k + 1), n, e, z);
        block += line;
        flush();
    }
    block += "        </Pnts>\n        <Faces>\n";
    std::vector<int> cells;
    for (int i = 0; i + 1 < kSide; ++i)
        for (int j = 0; j + 1 < kSide; ++j) {
            cells.push_back(2 * (i * kSide + j));
            cells.push_back(2 * (i * kSide + j) + 1);
        }
    if (facesShuffled(layout)) std::shuffle(cells.begin(), cells.end(), rng);
    for (const int f : cells) {
        const int ia = f / 2 + 1, ib = ia + 1, ic = ia + kSide, id = ic + 1;
        idText(a, ia), idText(b, ib), idText(c, ic), idText(d, id);
        if (f % 2 == 0) std::snprintf(line, sizeof line, "          <F>%s %s %s</F>\n", a, b, d);
        else std::snprintf(line, sizeof line, "          <F>%s %s %s</F>\n", a, d, c);
        block += line;
        flush();
    }
    block += "        </Faces>\n      </Definition>\n    </Surface>\n  </Surfaces>\n</LandXML>\n";
    out << block;
    return utf8(p);
}

// The file of a layout, made on first use.
const std::string& terrainFile(int layout = Numbers) {
    static std::string files[kLayouts];
    if (files[layout].empty()) files[layout] = makeTerrainFile(Layout(layout));
    return files[layout];
}

int64_t fileBytes(int layout = Numbers) {
    const std::string& path = terrainFile(layout);
    return int64_t(fs::file_size(fs::path(std::u8string(path.begin(), path.end()))));
}

double secondsOf(const std::function<bool()>& run) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!run()) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

bool importOnce(int layout) {
    kz::Document doc;
    int32_t surfaces = 0, points = 0;
    std::string error;
    return kz::readLandXML(doc, terrainFile(layout), surfaces, points, error) && surfaces == 1 &&
        doc.surfaces[0].vertices.size() == size_t(kSide) * kSide && doc.surfaces[0].triangles.size() > 0;
}

// Argument: the layout. Each pass imports that file, the file of numbered ids in order (the
// sequential case) and runs xmllint over the file, one after the other; the counters are the
// best of the passes.
void BM_ImportLayouts(benchmark::State& state) {
    const int layout = int(state.range(0));
    const bool xmllint = std::system("xmllint --version >/dev/null 2>&1") == 0;
    const std::string command = "xmllint --stream --noout '" + terrainFile(layout) + "'";
    double mine = 1e9, sequential = 1e9, peer = 1e9;
    for (auto _ : state) {
        mine = std::min(mine, secondsOf([&] { return importOnce(layout); }));
        sequential = std::min(sequential, secondsOf([&] { return importOnce(Numbers); }));
        if (xmllint) peer = std::min(peer, secondsOf([&] { return std::system(command.c_str()) == 0; }));
    }
    if (mine < 0 || sequential < 0) state.SkipWithError("import");
    state.counters["load1"] = kzbench::loadAverage();
    state.counters["import_s"] = mine;
    state.counters["sequential_s"] = sequential;
    state.counters["over_sequential"] = mine / sequential;
    state.counters["over_sequential_aim"] = 1.2;
    if (xmllint) {
        state.counters["xmllint_s"] = peer;
        state.counters["over_xmllint"] = mine / peer;
        state.counters["over_xmllint_aim"] = 1;
    }
    state.SetLabel(layoutName(layout));
}

// Argument: the layout (0: numeric point ids; 1: text ids, which should cost no more; the others
// as layoutName says).
void BM_ImportLandXml(benchmark::State& state) {
    const int textIds = int(state.range(0));
    const std::string& path = terrainFile(textIds);
    double peakRatio = 0, peakMb = 0, keptMb = 0;
    for (auto _ : state) {
        kz::tinbench::PeakMeter meter;
        const int64_t before = kz::tinbench::liveBytes.load();
        kz::Document doc;
        int32_t surfaces = 0, points = 0;
        std::string error;
        if (!kz::readLandXML(doc, path, surfaces, points, error) || surfaces != 1 ||
            doc.surfaces[0].vertices.size() != size_t(kSide) * kSide)
            state.SkipWithError(("import: " + error).c_str());
        const int64_t kept = kz::tinbench::liveBytes.load() - before;
        peakMb = double(meter.peakAbove()) / 1e6;
        keptMb = double(kept) / 1e6;
        peakRatio = double(meter.peakAbove()) / double(2 * fileBytes(textIds) + kept);
        benchmark::DoNotOptimize(doc.surfaces.data());
    }
    state.counters["file_MB"] = double(fileBytes(textIds)) / 1e6;
    state.counters["surface_MB"] = keptMb;
    state.counters["peak_MB"] = peakMb;
    state.counters["peak/(2file+surface)"] = peakRatio; // under 1 is the target
    state.SetBytesProcessed(int64_t(state.iterations()) * fileBytes(textIds));
}

void BM_XmllintStream(benchmark::State& state) {
    const int textIds = int(state.range(0));
    const std::string& path = terrainFile(textIds);
    if (std::system("xmllint --version >/dev/null 2>&1") != 0) {
        state.SkipWithError("xmllint is not installed (Debian package libxml2-utils)");
        for (auto _ : state) {}
        return;
    }
    const std::string command = "xmllint --stream --noout '" + path + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("xmllint failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * fileBytes(textIds));
}

void BM_ExportLandXml(benchmark::State& state) {
    static const kz::Document doc = [] {
        kz::Document d;
        int32_t surfaces = 0, points = 0;
        std::string error;
        kz::readLandXML(d, terrainFile(), surfaces, points, error);
        return d;
    }();
    const std::string out = utf8(benchDir() / "exportado.xml");
    for (auto _ : state) {
        std::string error;
        if (!kz::writeLandXML(doc, out, -1, error)) state.SkipWithError(error.c_str());
    }
    state.counters["written_MB"] = double(fs::file_size(fs::path(std::u8string(out.begin(), out.end())))) / 1e6;
}

BENCHMARK(BM_ImportLayouts)->DenseRange(1, kLayouts - 1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ImportLandXml)->DenseRange(0, kLayouts - 1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_XmllintStream)->DenseRange(0, kLayouts - 1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ExportLandXml)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
