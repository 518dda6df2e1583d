// Writing and reading a native drawing of 500,000 entities and a 2,000,000-point surface
// (a 1415 x 1415 grid, about 4,000,000 triangles). The rate is that of the text itself: reading
// here leaves the surface's border and contours alone; their rebuild is timed apart.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_files.h"
#include "core/io/files/utf8_path.h"
#include "core/io/native/kzd_disk.h"
#include "core/io/native/kzd_file.h"

using namespace kz;

namespace {

constexpr int kEntities = 500000;
constexpr int kGrid = 1415;

const Document& bigDrawing() {
    static const Document doc = [] {
        Document d;
        const double E = 712000.0, N = 7412000.0;
        for (int i = 0; i < kEntities; ++i) {
            const double x = E + (i % 1000) * 1.25, y = N + (i / 1000) * 1.75;
            Entity e = makeEntity(i % 3 == 0 ? EntLine : i % 3 == 1 ? EntPolyline : EntText, i % 2 ? "Vias" : "Lotes");
            if (e.type == EntLine) e.vertices = {{x, y, 812.25}, {x + 1.1, y + 0.7, 812.5}};
            if (e.type == EntPolyline)
                e.vertices = {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}, {x + 0.5, y + 1.5, 0}};
            if (e.type == EntText) {
                e.vertices = {{x, y, 0}};
                e.text = "Lote " + std::to_string(i);
            }
            d.addEntity(std::move(e));
        }
        Surface s;
        s.vertices.reserve(size_t(kGrid) * kGrid);
        for (int r = 0; r < kGrid; ++r)
            for (int c = 0; c < kGrid; ++c)
                s.vertices.push_back({E + c * 2.0, N + r * 2.0, 800 + 30 * std::sin(c / 90.0) * std::cos(r / 70.0)});
        for (int r = 0; r + 1 < kGrid; ++r)
            for (int c = 0; c + 1 < kGrid; ++c) {
                const int32_t a = r * kGrid + c, b = a + 1, up = a + kGrid, upb = up + 1;
                s.triangles.insert(s.triangles.end(), {a, b, upb, a, upb, up});
            }
        d.surfaces.push_back(std::move(s));
        return d;
    }();
    return doc;
}

const std::string& bigText() {
    static const std::string text = [] {
        std::string t;
        writeKZD(bigDrawing(), t);
        return t;
    }();
    return text;
}

void BM_WriteNative(benchmark::State& state) {
    const Document& d = bigDrawing();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        writeKZD(d, out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(bytes) * int64_t(state.iterations()));
}
BENCHMARK(BM_WriteNative)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadNative(benchmark::State& state) {
    const std::string& text = bigText();
    KzdReadOptions options;
    options.rebuildSurfaces = false;
    for (auto _ : state) {
        Document d;
        std::string error;
        if (!readKZD(d, text, error, options)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(d.entities.size());
    }
    state.SetBytesProcessed(int64_t(text.size()) * int64_t(state.iterations()));
}
BENCHMARK(BM_ReadNative)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::string& savedPath() {
    static const std::string path = [] {
        const std::string p = kzbench::utf8(kzbench::benchFolder("native_file") / "grande.kzd");
        std::ofstream(std::filesystem::path(std::u8string(p.begin(), p.end())), std::ios::binary) << bigText();
        return p;
    }();
    return path;
}

// The same bytes read from the file on disk (warm in the system's cache after the first
// iteration): compare with BM_ReadNative of the same run.
void BM_ReadNativeFromDisk(benchmark::State& state) {
    const std::string& path = savedPath();
    KzdReadOptions options;
    options.rebuildSurfaces = false;
    for (auto _ : state) {
        std::ifstream in;
        if (!openForReading(path, in)) state.SkipWithError("cannot open");
        Document d;
        std::string error;
        if (!readKZD(d, in, error, options)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(d.entities.size());
    }
    state.SetBytesProcessed(int64_t(bigText().size()) * int64_t(state.iterations()));
}
BENCHMARK(BM_ReadNativeFromDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Saving as the program does: text made, written beside the target, forced to disk, renamed.
void BM_SaveNative(benchmark::State& state) {
    const Document& d = bigDrawing();
    const std::string path = kzbench::utf8(kzbench::benchFolder("native_file") / "gravado.kzd");
    for (auto _ : state) {
        std::string error;
        if (!saveKZD(d, path, error)) state.SkipWithError(error.c_str());
    }
    state.SetBytesProcessed(int64_t(bigText().size()) * int64_t(state.iterations()));
}
BENCHMARK(BM_SaveNative)->Unit(benchmark::kMillisecond)->UseRealTime();

// What reading adds for a surface: its border and its contours (1 m over 60 m of relief).
void BM_RebuildSurfaceAfterReading(benchmark::State& state) {
    const Surface& source = bigDrawing().surfaces[0];
    for (auto _ : state) {
        state.PauseTiming();
        Surface s = source;
        state.ResumeTiming();
        s.buildBorder();
        s.buildContours();
        benchmark::DoNotOptimize(s.contours.size());
    }
}
BENCHMARK(BM_RebuildSurfaceAfterReading)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
