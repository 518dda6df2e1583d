// A 20,000 x 20,000 Float32 LZW tiled elevation model sampled to about 400,000 points (step 32),
// decoded once, side by side with `gdal_translate -outsize 625 625` of the same file (Debian
// gdal-bin; without it both are skipped); and a geoid list of 10,000,000 values (about 3.3
// million lines) parsed in under 2 s.
#include <benchmark/benchmark.h>

#include "bench/bench_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/survey/dem/dem_reader.h"
#include "core/survey/geoid/geoid_reader.h"

namespace fs = std::filesystem;

namespace {

const std::string& demFile() {
    static const std::string path = [] {
        const fs::path dir = kzbench::benchFolder("dem");
        const fs::path out = dir / "mdt_20k.tif", src = dir / "semente.tif";
        if (fs::exists(out)) return kzbench::utf8(out);
        const std::string make = "gdal_create -q -of GTiff -outsize 2000 2000 -bands 1 -ot Float32 -burn 812.5 "
                                 "-a_srs EPSG:31983 -a_ullr 190000 8290000 230000 8250000 '" + kzbench::utf8(src) +
            "' && gdal_translate -q -outsize 20000 20000 -r bilinear -co TILED=YES -co COMPRESS=LZW -co PREDICTOR=3 '" +
            kzbench::utf8(src) + "' '" + kzbench::utf8(out) + "'";
        if (std::system(make.c_str()) != 0) return std::string();
        return kzbench::utf8(out);
    }();
    return path;
}

void BM_DemSampled400k(benchmark::State& state) {
    if (demFile().empty()) {
        state.SkipWithError("gdal_create and gdal_translate (gdal-bin) are needed to make the file");
        return;
    }
    size_t n = 0;
    for (auto _ : state) {
        std::vector<kz::Vec3> points;
        kz::DemInfo info;
        std::string error;
        if (!kz::loadDem(demFile(), 32, points, info, error)) state.SkipWithError(error.c_str());
        n = points.size();
    }
    state.counters["points"] = double(n);
}

void BM_GdalTranslateOutsize(benchmark::State& state) {
    if (demFile().empty()) {
        state.SkipWithError("gdal-bin is needed");
        return;
    }
    const std::string out = kzbench::utf8(kzbench::benchFolder("dem") / "reduzido.tif");
    const std::string command = "gdal_translate -q -outsize 625 625 -r nearest '" + demFile() + "' '" + out + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("gdal_translate failed");
}

void BM_GeoidList10M(benchmark::State& state) {
    std::string text = "lat lon N\n";
    char line[64];
    for (int i = 0; i < 1826; ++i)
        for (int j = 0; j < 1826; ++j) {
            const int n = std::snprintf(line, sizeof line, "%.4f %.4f %.3f\n", -34.0 + i * 0.02, -74.0 + j * 0.025,
                                        -10.0 + (i * 7 + j * 3) % 2000 * 0.01);
            text.append(line, size_t(n));
        }
    for (auto _ : state) {
        kz::GeoidGrid g;
        std::string error;
        if (!kz::parseGeoidGrid(text, g, error)) state.SkipWithError(error.c_str());
    }
}

} // namespace

BENCHMARK(BM_DemSampled400k)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_GdalTranslateOutsize)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GeoidList10M)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
