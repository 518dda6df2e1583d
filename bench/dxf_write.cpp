// Exporting a 1,000,000-point surface with its triangles shown (about 2,000,000 triangles, each a
// closed polyline) as R12 and as R2000 DXF, through the temporary file and rename of a real save.
// Reports the written MB/s and the heap peak above the drawing, which stays small: the file is
// streamed, never assembled in memory.
#include "core/io/dxf/dxf_write.h"

#include <benchmark/benchmark.h>

#include "bench/bench_files.h"

#include <filesystem>
#include <string>

#include "bench/tin_bench_support.h"
#include "core/document/model/document.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSide = 1000; // kSide x kSide points

// A surveyed-looking lattice in UTM coordinates, two triangles per cell; no contours, so that the
// triangles are what is measured.
const kz::Document& surfaceDrawing() {
    static const kz::Document doc = [] {
        kz::Document d;
        kz::Surface s;
        const std::vector<kz::Vec2> plan = kz::tinbench::jitteredLattice(size_t(kSide) * kSide, 7);
        s.vertices.reserve(plan.size());
        for (const kz::Vec2& p : plan)
            s.vertices.push_back({312000 + p.x, 7412000 + p.y, 750 + 30 * std::sin(p.x / 90) * std::cos(p.y / 70)});
        for (int r = 0; r + 1 < kSide; ++r)
            for (int c = 0; c + 1 < kSide; ++c) {
                const int32_t a = r * kSide + c, b = a + 1, e = a + kSide, f = e + 1;
                s.triangles.insert(s.triangles.end(), {a, b, f, a, f, e});
            }
        s.showTriangles = true;
        s.showContours = false;
        d.surfaces.push_back(std::move(s));
        return d;
    }();
    return doc;
}

void exportSurface(benchmark::State& state) {
    const kz::Document& d = surfaceDrawing();
    const fs::path dir = kzbench::benchFolder("dxf_write");
    const fs::path p = dir / "superficie.dxf";
    const std::string path = kzbench::utf8(p);
    int64_t bytes = 0, peak = 0;
    for (auto _ : state) {
        kz::tinbench::PeakMeter meter;
        std::string error;
        if (!kz::writeDXF(d, path, error, int(state.range(0)))) state.SkipWithError(error.c_str());
        peak = std::max(peak, meter.peakAbove());
        bytes += int64_t(fs::file_size(p));
    }
    state.SetBytesProcessed(bytes);
    state.counters["heap_peak_MB"] = double(peak) / 1e6;
    state.counters["file_MB"] = double(fs::file_size(p)) / 1e6;
    fs::remove_all(dir);
}

} // namespace

BENCHMARK(exportSurface)->Arg(0)->Arg(1)->ArgNames({"r2000"})->Unit(benchmark::kMillisecond)->Iterations(2);
