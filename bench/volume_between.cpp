// Exact cut and fill between a 1,000,000-triangle terrain and a 1,000,000-triangle design over the
// same 3 km square, on one thread; the peak heap above the two surfaces is reported (one stamp
// per base triangle). The surfaces are built once, outside the timing.
#include <benchmark/benchmark.h>

#include "bench/volume_bench_support.h"
#include "core/geometry/tin/tin_volumes.h"

using namespace kz;

namespace {

void BM_VolumeBetween(benchmark::State& state) {
    const Surface base = volbench::terrain(), other = volbench::design();
    double cut = 0, fill = 0, area = 0;
    int64_t peak = 0;
    for (auto _ : state) {
        tinbench::PeakMeter meter;
        volumeBetween(base, &other, 0, cut, fill, area);
        peak = meter.peakAbove();
        benchmark::DoNotOptimize(cut + fill + area);
    }
    state.counters["base_triangles"] = double(base.triangles.size() / 3);
    state.counters["design_triangles"] = double(other.triangles.size() / 3);
    state.counters["peak_heap_MB"] = double(peak) / 1048576.0;
    state.counters["bytes_per_base_triangle"] = double(peak) / double(base.triangles.size() / 3);
    state.counters["cut_m3"] = cut;
    state.counters["fill_m3"] = fill;
    state.counters["area_m2"] = area;
}

void BM_VolumeAtLevel(benchmark::State& state) {
    const Surface base = volbench::terrain();
    double cut = 0, fill = 0, area = 0;
    for (auto _ : state) {
        volumeBetween(base, nullptr, 805, cut, fill, area);
        benchmark::DoNotOptimize(cut + fill + area);
    }
    state.counters["base_triangles"] = double(base.triangles.size() / 3);
}

} // namespace

BENCHMARK(BM_VolumeBetween)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VolumeAtLevel)->Unit(benchmark::kMillisecond)->Iterations(3);
