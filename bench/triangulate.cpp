// Delaunay triangulation and breakline enforcement on a million points: time, and the
// peak heap above the input as bytes per point.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/tin_bench_support.h"
#include "core/geometry/tin/delaunay.h"

using namespace kz;
using namespace kz::tinbench;

namespace {

void report(benchmark::State& state, size_t n, int64_t peak) {
    state.counters["points"] = static_cast<double>(n);
    state.counters["peak_bytes_per_point"] = static_cast<double>(peak) / static_cast<double>(n);
    state.counters["points_per_s"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}

// Triangulates pts at each iteration, with its time and peak heap.
void measureTriangulation(benchmark::State& state, const std::vector<Vec2>& pts) {
    int64_t peak = 0;
    for (auto _ : state) {
        PeakMeter meter;
        auto tris = triangulate(pts);
        benchmark::DoNotOptimize(tris.data());
        peak = std::max(peak, meter.peakAbove());
    }
    report(state, pts.size(), peak);
}

void BM_TriangulateUniform(benchmark::State& state) {
    measureTriangulation(state, uniformPoints(static_cast<size_t>(state.range(0)), 1000, 42));
}

void BM_TriangulateJitteredLattice(benchmark::State& state) {
    measureTriangulation(state, jitteredLattice(static_cast<size_t>(state.range(0)), 43));
}

// FNV-1a over the triangle list, in order.
uint64_t triangleHash(const std::vector<int32_t>& tris) {
    uint64_t h = 1469598103934665603ull;
    for (int32_t v : tris) {
        h ^= static_cast<uint32_t>(v);
        h *= 1099511628211ull;
    }
    return h;
}

// 100,000 breakline edges on a TIN of a million points plus the breakline vertices, the
// breaklines wavy and never crossing: (lines, edges per line) = (500, 200) gives edges
// about 5 m long, 2 m apart, most far from being Delaunay edges (about 11 flips each);
// (250, 400) edges 2.5 m long, 4 m apart; (50, 200) 10,000 edges 5 m long, 20 m apart, the
// sparser breaklines of most surveys.
std::vector<Vec2> pointsWithBreaklines(size_t n, int lines, int perLine,
                                       std::vector<std::pair<int32_t, int32_t>>* edges) {
    auto pts = uniformPoints(n, 1000, 44);
    for (const auto& line : wavyBreaklines(lines, perLine, 1000)) {
        for (size_t j = 0; j < line.size(); ++j) {
            pts.push_back(line[j].xy());
            if (j > 0 && edges)
                edges->push_back({static_cast<int32_t>(pts.size() - 2), static_cast<int32_t>(pts.size() - 1)});
        }
    }
    return pts;
}

void BM_EnforceEdges(benchmark::State& state) {
    std::vector<std::pair<int32_t, int32_t>> edges;
    const auto pts = pointsWithBreaklines(static_cast<size_t>(state.range(0)), static_cast<int>(state.range(1)),
                                          static_cast<int>(state.range(2)), &edges);
    const auto base = triangulate(pts);
    int32_t failed = 0;
    int64_t peak = 0;
    uint64_t hash = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tris = base;
        auto list = edges;
        state.ResumeTiming();
        PeakMeter meter;
        failed = enforceEdges(pts, tris, std::move(list));
        peak = std::max(peak, meter.peakAbove());
        benchmark::DoNotOptimize(tris.data());
        state.PauseTiming();
        hash = triangleHash(tris);
        state.ResumeTiming();
    }
    state.counters["edges"] = static_cast<double>(edges.size());
    // The low 48 bits, exact in a double: a change of the resulting triangles shows here.
    state.counters["hash48"] = static_cast<double>(hash & ((uint64_t{1} << 48) - 1));
    state.counters["not_made"] = failed;
    report(state, pts.size(), peak);
}

// The triangulation of the same points, to read the enforcement time against.
void BM_TriangulateWithBreaklineVertices(benchmark::State& state) {
    const auto pts = pointsWithBreaklines(static_cast<size_t>(state.range(0)), static_cast<int>(state.range(1)),
                                          static_cast<int>(state.range(2)), nullptr);
    for (auto _ : state) {
        auto tris = triangulate(pts);
        benchmark::DoNotOptimize(tris.data());
    }
    report(state, pts.size(), 0);
}

} // namespace

BENCHMARK(BM_TriangulateUniform)->Arg(1000000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangulateJitteredLattice)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnforceEdges)
    ->Args({1000000, 500, 200})
    ->Args({1000000, 250, 400})
    ->Args({1000000, 50, 200})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangulateWithBreaklineVertices)
    ->Args({1000000, 500, 200})
    ->Args({1000000, 250, 400})
    ->Args({1000000, 50, 200})
    ->Unit(benchmark::kMillisecond);
