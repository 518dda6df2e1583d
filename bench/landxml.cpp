// A LandXML terrain of 1,000,000 points and about 2,000,000 faces (some 140 MB) imported whole
// (text made ready, points and faces, border, grid index and contours) and exported again, side
// by side with libxml2's streaming parser over the same file (`xmllint --stream --noout`, Debian
// libxml2-utils; without it its run reports that it was skipped). The import should take under
// 4 s and no longer than xmllint, with a heap peak under twice the file plus the surface it
// makes; the export under 2 s.
#include <benchmark/benchmark.h>

#include "bench/bench_files.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// A 1 km x 1 km survey grid with centimetre jitter over rolling ground, two faces per cell; point
// ids as the usual numbers 1..n, or as texts ("pt-0000017", as some programs write them).
std::string makeTerrainFile(bool textIds) {
    const fs::path p = benchDir() / (textIds ? "terreno_1m_ids_texto.xml" : "terreno_1m.xml");
    std::ofstream out(p, std::ios::binary);
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> jitter(-0.01, 0.01);
    std::string block = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LandXML xmlns=\"http://www.landxml.org/"
                        "schema/LandXML-1.2\" version=\"1.2\" date=\"2024-01-01\" time=\"00:00:00\">\n"
                        "  <Units><Metric areaUnit=\"squareMeter\" linearUnit=\"meter\" volumeUnit=\"cubicMeter\" "
                        "temperatureUnit=\"celsius\" pressureUnit=\"milliBars\"/></Units>\n  <Surfaces>\n"
                        "    <Surface name=\"TERRENO\">\n      <Definition surfType=\"TIN\">\n        <Pnts>\n";
    char line[160];
    char a[16], b[16], c[16], d[16];
    const auto idText = [&](char* to, int id) {
        std::snprintf(to, 16, textIds ? "pt-%07d" : "%d", id);
        return to;
    };
    const auto flush = [&] {
        if (block.size() > (1u << 20)) {
            out << block;
            block.clear();
        }
    };
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            const double e = 312000 + j + jitter(rng), n = 7412000 + i + jitter(rng);
            const double z = 800 + 30 * std::sin(j / 157.0) * std::cos(i / 131.0) + 0.01 * j;
            std::snprintf(line, sizeof line, "          <P id=\"%s\">%.4f %.4f %.4f</P>\n",
                          idText(a, i * kSide + j + 1), n, e, z);
            block += line;
            flush();
        }
    block += "        </Pnts>\n        <Faces>\n";
    for (int i = 0; i + 1 < kSide; ++i)
        for (int j = 0; j + 1 < kSide; ++j) {
            const int ia = i * kSide + j + 1, ib = ia + 1, ic = ia + kSide, id = ic + 1;
            idText(a, ia), idText(b, ib), idText(c, ic), idText(d, id);
            std::snprintf(line, sizeof line, "          <F>%s %s %s</F>\n          <F>%s %s %s</F>\n", a, b, d, a, d,
                          c);
            block += line;
            flush();
        }
    block += "        </Faces>\n      </Definition>\n    </Surface>\n  </Surfaces>\n</LandXML>\n";
    out << block;
    return utf8(p);
}

const std::string& terrainFile(bool textIds = false) {
    static const std::string numbers = makeTerrainFile(false), texts = makeTerrainFile(true);
    return textIds ? texts : numbers;
}

int64_t fileBytes(bool textIds = false) {
    const std::string& path = terrainFile(textIds);
    return int64_t(fs::file_size(fs::path(std::u8string(path.begin(), path.end()))));
}

// Argument 0: numeric point ids; 1: text ids, which should cost no more.
void BM_ImportLandXml(benchmark::State& state) {
    const bool textIds = state.range(0) != 0;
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
    const bool textIds = state.range(0) != 0;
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

BENCHMARK(BM_ImportLandXml)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_XmllintStream)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ExportLandXml)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
