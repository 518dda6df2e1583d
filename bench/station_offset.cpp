// Station and offset of the cursor, as every mouse move over a road alignment asks it:
// 200 PIs, each with a circular curve between two clothoid spirals, in UTM-sized coordinates.
// Target: under 50 microseconds per query.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/geometry/alignment/alignment.h"

namespace {

// Builds one repeatable road alignment of 200 PIs and times station and offset queries, the
// reverse lookup of a point, and the rebuild of the elements. Query points are made from stations
// and offsets before timing starts and then taken in turn, so a timed query holds just the lookup.
// Each helper starts its own generator from the same fixed seed, so repeated runs measure the same
// road and points.
struct Lcg {
    uint64_t s = 0x9E3779B97F4A7C15ull;
    double next() // uniform in [0, 1)
    {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // The shift keeps the top 53 bits, which a double holds exactly; the largest value, 2^53 -
        // 1, scales to just under 1, so 1 itself is never returned.
        return double(s >> 11) * (1.0 / 9007199254740992.0);
    }
    double range(double a, double b) { return a + (b - a) * next(); }
};

kz::Alignment roadAlignment(int piCount) {
    Lcg rng;
    kz::Alignment a;
    kz::Vec2 p{500000.0, 7400000.0};
    double heading = 0.3;
    for (int i = 0; i < piCount; ++i) {
        a.pis.push_back(p);
        a.radii.push_back(rng.range(300, 700));
        a.spiralLengths.push_back(rng.range(40, 80));
        const double turn = rng.range(10, 40) * (rng.next() < 0.5 ? -1 : 1) * 3.141592653589793 / 180;
        // The turn is added after this PI is stored, so it bends the leg that leaves it: 30
        // degrees to the left takes 0.3 to about 0.824 rad.
        heading += turn;
        const double leg = rng.range(300, 500);
        p = {p.x + leg * std::cos(heading), p.y + leg * std::sin(heading)};
    }
    a.rebuildElements();
    return a;
}

std::vector<kz::Vec2> cursorPoints(const kz::Alignment& a, double maxOffset, int count) {
    Lcg rng;
    std::vector<kz::Vec2> pts;
    const double s0 = a.startStation, s1 = a.endStation();
    while (static_cast<int>(pts.size()) < count) {
        kz::Vec2 q;
        // A station and offset that give no point are dropped and drawn again, so the list reaches
        // its full count; runQueries divides by that size to wrap its index.
        if (a.pointAtStation(rng.range(s0, s1), rng.range(-maxOffset, maxOffset), q)) pts.push_back(q);
    }
    return pts;
}

void runQueries(benchmark::State& state, double maxOffset) {
    const kz::Alignment a = roadAlignment(200);
    const std::vector<kz::Vec2> pts = cursorPoints(a, maxOffset, 4096);
    size_t k = 0;
    int spirals = 0;
    for (const kz::AlignElement& e : a.elements) spirals += e.isSpiral ? 1 : 0;
    for (auto _ : state) {
        double st = 0, off = 0;
        const bool ok = a.stationOffsetOf(pts[k], st, off);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(st);
        benchmark::DoNotOptimize(off);
        k = (k + 1) % pts.size();
    }
    state.counters["elements"] = double(a.elements.size());
    state.counters["spirals"] = spirals;
}

// The cursor near the road (within 40 m of the centre line).
void BM_StationOffsetNear(benchmark::State& state) { runQueries(state, 40); }
// The cursor anywhere over the strip of the drawing (within 400 m).
void BM_StationOffsetWide(benchmark::State& state) { runQueries(state, 400); }

void BM_PointAtStation(benchmark::State& state) {
    const kz::Alignment a = roadAlignment(200);
    Lcg rng;
    for (auto _ : state) {
        kz::Vec2 q;
        // The random station is drawn inside the timed loop, so its small cost is part of the
        // figure.
        benchmark::DoNotOptimize(a.pointAtStation(rng.range(a.startStation, a.endStation()), 5.0, q));
        benchmark::DoNotOptimize(q);
    }
}

void BM_RebuildElements(benchmark::State& state) {
    kz::Alignment a = roadAlignment(200);
    for (auto _ : state) {
        a.rebuildElements();
        benchmark::DoNotOptimize(a.elements.data());
    }
}

} // namespace

BENCHMARK(BM_StationOffsetNear)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StationOffsetWide)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointAtStation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildElements)->Unit(benchmark::kMicrosecond);
