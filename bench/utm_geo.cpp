// UTM to geographic and back for a million points through the drawing's coordinate system.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/coords/crs_def.h"

static void BM_UtmGeoRoundTrip(benchmark::State& state) {
    const kz::CrsDef crs; // SIRGAS 2000 / UTM 23S
    std::vector<double> e(1000000), n(1000000);
    for (size_t i = 0; i < e.size(); ++i) {
        e[i] = 300000 + double(i % 1000) * 400;
        n[i] = 7000000 + double(i / 1000) * 900;
    }
    for (auto _ : state) {
        double sum = 0;
        for (size_t i = 0; i < e.size(); ++i) {
            double lat = 0, lon = 0, x = 0, y = 0;
            crs.gridToGeo(e[i], n[i], lat, lon);
            crs.geoToGrid(lat, lon, x, y);
            sum += x + y;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_UtmGeoRoundTrip)->Unit(benchmark::kMillisecond);
