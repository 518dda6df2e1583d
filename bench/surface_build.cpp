// A whole surface build from a million points (merge, triangulation, breaklines, trimming,
// boundary filter, border, grid index, contours every 1 m over 100 m of relief, labels)
// against the triangulation alone; and height queries on the built surface.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/breakline_terrain.h"
#include "bench/tin_bench_support.h"
#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/delaunay.h"
#include "core/geometry/tin/surface.h"

using namespace kz;
using namespace kz::tinbench;

namespace {

// Arguments: points, breaklines of 200 edges, thread limit.
void BM_SurfaceBuild(benchmark::State& state) {
    const unsigned savedThreads = maxWorkThreads();
    maxWorkThreads() = static_cast<unsigned>(state.range(2));
    const Surface source = terrain(static_cast<size_t>(state.range(0)));
    const auto lines = breaklines(static_cast<int>(state.range(1)));
    // The triangulation alone of the same points (with the breakline vertices), once.
    double triangulation = 0;
    {
        std::vector<Vec2> plan;
        for (const Vec3& v : source.vertices) plan.push_back(v.xy());
        for (const auto& line : lines)
            for (const Vec3& v : line) plan.push_back(v.xy());
        const auto t0 = std::chrono::steady_clock::now();
        auto tris = triangulate(plan);
        triangulation = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(tris.data());
    }
    Surface s;
    int64_t peak = 0;
    double built = 1e300;
    for (auto _ : state) {
        state.PauseTiming();
        s = source;
        state.ResumeTiming();
        PeakMeter meter;
        const auto t0 = std::chrono::steady_clock::now();
        s.build(lines, 0);
        built = std::min(built, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        peak = std::max(peak, meter.peakAbove());
    }
    const double n = static_cast<double>(source.vertices.size());
    state.counters["points"] = n;
    state.counters["breakline_edges"] = static_cast<double>(lines.size() * 200);
    state.counters["not_inserted"] = s.breaklinesNotInserted;
    state.counters["triangles"] = static_cast<double>(s.triangles.size() / 3);
    state.counters["removed"] = s.trianglesRemoved;
    state.counters["contours"] = static_cast<double>(s.contours.size());
    state.counters["labels"] = static_cast<double>(s.contourLabels.size());
    state.counters["triangulate_s"] = triangulation;
    state.counters["build_s"] = built;
    state.counters["build_over_triangulate"] = built / triangulation;
    // Ten million points with 100,000 breakline edges on 8 threads: the aim is 3 s.
    if (state.range(0) == 10000000 && state.range(1) == 500 && state.range(2) == 8) {
        state.counters["aim_s"] = 3.0;
        state.counters["build_over_aim"] = built / 3.0;
    }
    state.counters["peak_bytes_per_point"] = static_cast<double>(peak) / n;
    state.counters["threads"] = static_cast<double>(state.range(2));
    maxWorkThreads() = savedThreads;
}

const Surface& builtSurface() {
    static const Surface s = [] {
        Surface t = terrain(1000000);
        t.build(breaklines(100), 0);
        return t;
    }();
    return s;
}

// The height query is the hot path of the program: it must not allocate and may run on
// several threads at once. Random points (every query a cache miss) and a profile-like
// sweep of points 0.5 m apart along rows (neighbouring queries share cells).
void BM_ElevationAtRandom(benchmark::State& state) {
    const Surface& s = builtSurface();
    const auto queries = uniformPoints(1 << 16, 1000, 46 + static_cast<uint64_t>(state.thread_index()));
    int64_t found = 0, allocated = 0;
    for (auto _ : state) {
        const int64_t before = threadAllocations;
        for (const Vec2& q : queries) {
            double z;
            found += s.elevationAt(q, z);
            benchmark::DoNotOptimize(z);
        }
        allocated += threadAllocations - before;
    }
    const double queried = static_cast<double>(state.iterations()) * static_cast<double>(queries.size());
    state.SetItemsProcessed(static_cast<int64_t>(queried));
    state.counters["found_share"] =
        benchmark::Counter(static_cast<double>(found) / queried, benchmark::Counter::kAvgThreads);
    state.counters["allocations"] = static_cast<double>(allocated); // by the queries themselves
}

void BM_ElevationAtProfile(benchmark::State& state) {
    const Surface& s = builtSurface();
    const double y0 = 100 + 200 * state.thread_index();
    int64_t found = 0, queried = 0, allocated = 0;
    for (auto _ : state) {
        const int64_t before = threadAllocations;
        for (double x = 0; x < 1000; x += 0.5) {
            double z;
            found += s.elevationAt({x, y0 + 0.01 * x}, z);
            benchmark::DoNotOptimize(z);
            ++queried;
        }
        allocated += threadAllocations - before;
    }
    state.SetItemsProcessed(queried);
    state.counters["found_share"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(queried), benchmark::Counter::kAvgThreads);
    state.counters["allocations"] = static_cast<double>(allocated); // by the queries themselves
}

} // namespace

BENCHMARK(BM_SurfaceBuild)
    ->Args({1000000, 100, 1})
    ->Args({1000000, 100, 4})
    ->Args({1000000, 100, 8})
    ->Args({1000000, 500, 8})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
// Ten million points, with 100,000 breakline edges: --benchmark_filter=/10000000/.
BENCHMARK(BM_SurfaceBuild)
    ->Args({10000000, 500, 1})
    ->Args({10000000, 500, 4})
    ->Args({10000000, 500, 8})
    ->Args({10000000, 0, 8})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ElevationAtRandom)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_ElevationAtProfile)->Threads(1)->Threads(4)->UseRealTime();
