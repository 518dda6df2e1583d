// UTM to geographic and back through the drawing's coordinate system: 1,000,000 round trips, the
// 10,000 committed points of bench/data/utm23s_points.txt (SIRGAS 2000 / UTM 23S across the
// zone) 100 times. The target is PROJ's time for the same round trips at the same 1 mm accuracy;
// bench/utm_geo_vs_proj.sh runs this and PROJ (bench/utm_geo_proj.py) side by side. The counters
// give the worst round trip and the worst distance from PROJ's geographic position, in mm.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/coords/crs_def.h"

namespace {

struct Point {
    double e, n, lat, lon; // grid, and PROJ's geographic position
};

const std::vector<Point>& points() {
    static const std::vector<Point> pts = [] {
        std::vector<Point> out;
        std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "data" / "utm23s_points.txt");
        Point p;
        while (in >> p.e >> p.n >> p.lat >> p.lon) out.push_back(p);
        return out;
    }();
    return pts;
}

constexpr int kPasses = 100;
// Metres per degree of latitude, near enough to turn angle differences into mm.
constexpr double kMetresPerDegree = 111320;

void BM_UtmGeoRoundTrip(benchmark::State& state) {
    const kz::CrsDef crs; // SIRGAS 2000 / UTM 23S
    const std::vector<Point>& pts = points();
    if (pts.empty()) {
        state.SkipWithError("bench/data/utm23s_points.txt not found");
        return;
    }
    for (auto _ : state) {
        double sum = 0;
        for (int pass = 0; pass < kPasses; ++pass)
            for (const Point& p : pts) {
                double lat = 0, lon = 0, x = 0, y = 0;
                crs.gridToGeo(p.e, p.n, lat, lon);
                crs.geoToGrid(lat, lon, x, y);
                sum += x + y;
            }
        benchmark::DoNotOptimize(sum);
    }
    double worstTrip = 0, worstProj = 0;
    for (const Point& p : pts) {
        double lat = 0, lon = 0, x = 0, y = 0;
        crs.gridToGeo(p.e, p.n, lat, lon);
        crs.geoToGrid(lat, lon, x, y);
        worstTrip = std::fmax(worstTrip, std::hypot(x - p.e, y - p.n));
        const double dn = (lat - p.lat) * kMetresPerDegree;
        const double de = (lon - p.lon) * kMetresPerDegree * std::cos(p.lat * 0.017453292519943295);
        worstProj = std::fmax(worstProj, std::hypot(de, dn));
    }
    state.counters["round_trips"] = double(pts.size()) * kPasses;
    state.counters["worst_trip_mm"] = worstTrip * 1000;
    state.counters["worst_vs_proj_mm"] = worstProj * 1000;
}
BENCHMARK(BM_UtmGeoRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace
