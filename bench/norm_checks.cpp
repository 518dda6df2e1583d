// The stability alert after a step that changed nothing, with 20 design surfaces of 2,000,000
// points in all (target under 0.2 ms: a fingerprint reads 31 points of each); the
// natural-terrain checks of verifyProject on a terrain of 10,000,000 triangles (one zone pass
// per slope band; target under 4 s), and slopeZones alone on 2,000,000 triangles beside
// scipy.sparse.csgraph.connected_components on the triangle-vertex graph of the same mesh
// (target: no slower), both timed in one run by SlopeZonesBesideScipy.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/norms/project_checks.h"
#include "core/norms/slope_zones.h"

using namespace kz;

namespace {

// A hilly grid of n x n cells of 1 m: ridges steep enough to fall in every band.
Surface hills(int n) {
    Surface s;
    s.name = "TN";
    s.vertices.reserve(size_t(n + 1) * size_t(n + 1));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            s.vertices.push_back({double(i), double(j), 40 * std::sin(i / 37.0) * std::cos(j / 53.0)});
    s.triangles.reserve(size_t(n) * size_t(n) * 6);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int32_t a = j * (n + 1) + i, b = a + 1, c = a + n + 2, d = a + n + 1;
            for (int32_t k : {a, b, c, a, c, d}) s.triangles.push_back(k);
        }
    s.buildBorder();
    return s;
}

void VerifyProjectTerrain10M(benchmark::State& state) {
    static Document doc = [] {
        Document d;
        d.surfaces.push_back(hills(2237)); // 10,008,338 triangles
        return d;
    }();
    NormProfile p;
    p.rodovia = false;
    p.taludes = false;
    p.terrenoNatural = true;
    for (auto _ : state) benchmark::DoNotOptimize(verifyProject(doc, p));
}
BENCHMARK(VerifyProjectTerrain10M)->Unit(benchmark::kMillisecond)->Iterations(3);

void SlopeZones2M(benchmark::State& state) {
    static const Surface s = hills(1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(slopeZones(s, [](uint64_t, double g, Vec2) { return g >= 0.25; }));
}
BENCHMARK(SlopeZones2M)->Unit(benchmark::kMillisecond);

// The zones of the triangles with a gradient of at least 0.9 (63 zones of 226,940 triangles),
// timed here; bench/slope_zones_scipy.py builds the same mesh, runs connected_components on it
// and is run once after the timing where /usr/bin/python3 has scipy. Counters: the zones found,
// scipy's zones and its time (ms) from that live run, or from bench/data/slope_zones_scipy.txt
// (made by the same script, with the time of the machine that made it) when it cannot run.
// A zone count that differs from scipy's is an error.
void SlopeZonesBesideScipy(benchmark::State& state) {
    static const Surface s = hills(1000);
    size_t zones = 0, largest = 0;
    for (auto _ : state) {
        const auto z = slopeZones(s, [](uint64_t, double g, Vec2) { return g >= 0.9; });
        zones = z.size();
        largest = z.empty() ? 0 : z.front().triangles.size();
        benchmark::DoNotOptimize(z.data());
    }
    const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
    double peerZones = -1, peerLargest = -1, peerMs = -1;
    {
        std::ifstream in(here / "data" / "slope_zones_scipy.txt");
        for (std::string line; std::getline(in, line);) {
            std::istringstream f(line);
            std::string key;
            f >> key;
            if (key == "zones") f >> peerZones;
            if (key == "largest") f >> peerLargest;
            const size_t took = line.find("took "); // "# connected_components took <ms> ms ..."
            if (key == "#" && took != std::string::npos) std::istringstream(line.substr(took + 5)) >> peerMs;
        }
    }
#ifndef _WIN32
    const std::string command = "/usr/bin/python3 '" + (here / "slope_zones_scipy.py").string() + "' 2>/dev/null";
    if (FILE* p = popen(command.c_str(), "r")) {
        char text[256] = {0};
        double z = 0, l = 0, ms = 0;
        if (std::fgets(text, sizeof text, p) && std::sscanf(text, "scipy %lf %lf %lf", &z, &l, &ms) == 3) {
            peerZones = z;
            peerLargest = l;
            peerMs = ms;
        }
        pclose(p);
    }
#endif
    state.counters["zones"] = double(zones);
    state.counters["scipy_zones"] = peerZones;
    state.counters["scipy_ms"] = peerMs;
    if (peerZones >= 0 && (double(zones) != peerZones || double(largest) != peerLargest))
        state.SkipWithError("slopeZones and scipy's connected_components disagree");
}
BENCHMARK(SlopeZonesBesideScipy)->Unit(benchmark::kMillisecond);

void StabilityAlertUnchanged(benchmark::State& state) {
    static Editor* ed = [] {
        auto* e = new Editor;
        for (int k = 0; k < 20; ++k) {
            Surface s;
            s.name = "COR-" + std::to_string(k + 1);
            s.id = k + 1;
            s.vertices.assign(100000, Vec3{double(k), 1.0, 2.0});
            s.triangles.assign(3 * 199000, 0);
            e->doc.surfaces.push_back(std::move(s));
        }
        e->stabilityAlert(); // the baseline
        return e;
    }();
    for (auto _ : state) ed->stabilityAlert();
}
BENCHMARK(StabilityAlertUnchanged)->Unit(benchmark::kMicrosecond);

} // namespace
