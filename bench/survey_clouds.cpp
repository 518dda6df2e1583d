// A 1.5 GB LAS 1.4 cloud of 50,000,000 format-6 points thinned at 1 m (target: under 10 s, with
// memory following the cells: the records are read from the file in blocks), the same cloud
// refused at 1 m under IMPLAS's limit of 3,000,000 grid points (the reading stops once the grid
// passes it), and a GNSS point CSV of 1,000,000 lines (target: under 1 s). Each LAS case prints
// its wall and processor seconds beside its target and the load average. The same count along a
// diagonal corridor (30 km x 30 m, so that its cells fill a sliver of the header's rectangle) is
// thinned at 1 m beside the rectangle cloud in one run: it should take at most 1.5 x as long.
#include "core/survey/gnss/gnss_csv.h"
#include "core/survey/pointcloud/las_reader.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "bench/bench_files.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kCloudPoints = 50000000;
constexpr int kGnssLines = 1000000;

using kzbench::utf8;

const fs::path& benchDir() {
    static const fs::path dir = kzbench::benchFolder("survey_clouds");
    return dir;
}

template <class T> void putLe(char* at, T v) { std::memcpy(at, &v, sizeof v); }

// 50 million points at 1 cm, a fifth of them ground: over 2.5 km x 2 km (about ten a square
// metre), or along the diagonal of a 21.2 km square within 15 m of it (a corridor 30 km long, as
// a road or power line survey flies it). Written once and kept between runs.
const std::string& cloudFile(bool corridor = false) {
    static const auto make = [](bool along) {
        const fs::path p = benchDir() / (along ? "nuvem_50m_f6_corredor.las" : "nuvem_50m_f6.las");
        const uint64_t size = 375 + kCloudPoints * 30;
        std::error_code ec;
        if (fs::exists(p, ec) && fs::file_size(p, ec) == size) return utf8(p);
        std::ofstream out(p, std::ios::binary);
        char h[375] = {};
        std::memcpy(h, "LASF", 4);
        h[24] = 1;
        h[25] = 4;
        putLe<uint16_t>(h + 94, 375);
        putLe<uint32_t>(h + 96, 375);
        h[104] = 6;
        putLe<uint16_t>(h + 105, 30);
        const double scale[3] = {0.01, 0.01, 0.01}, offset[3] = {300000, 7400000, 0};
        for (int a = 0; a < 3; ++a) {
            putLe<double>(h + 131 + 8 * a, scale[a]);
            putLe<double>(h + 155 + 8 * a, offset[a]);
        }
        const double side = 30000 / std::sqrt(2.0);
        const double bounds[6] = {along ? 300000 + side : 302500, 300000, along ? 7400000 + side : 7402000,
                                  7400000, 900, 700};
        for (int k = 0; k < 6; ++k) putLe<double>(h + 179 + 8 * k, bounds[k]);
        putLe<uint64_t>(h + 247, kCloudPoints);
        out.write(h, sizeof h);
        std::vector<char> block(30 * 100000);
        uint64_t state = 88172645463325252ull;
        for (uint64_t done = 0; done < kCloudPoints;) {
            const uint64_t n = std::min<uint64_t>(100000, kCloudPoints - done);
            std::memset(block.data(), 0, block.size());
            for (uint64_t i = 0; i < n; ++i) {
                state ^= state << 13;
                state ^= state >> 7;
                state ^= state << 17;
                char* r = block.data() + i * 30;
                int32_t x = int32_t(state % 250000), y = int32_t((state >> 20) % 200000);
                if (along) {
                    // t along the diagonal, u across it, in centimetres.
                    const double t = double(state % 3000000), u = double((state >> 24) % 3000) - 1500;
                    x = int32_t(std::clamp((t - u) / std::sqrt(2.0), 0.0, side * 100));
                    y = int32_t(std::clamp((t + u) / std::sqrt(2.0), 0.0, side * 100));
                }
                putLe<int32_t>(r, x);
                putLe<int32_t>(r + 4, y);
                putLe<int32_t>(r + 8, int32_t(70000 + (state >> 40) % 20000));
                r[14] = 0x11;
                r[16] = char((state >> 60) % 5 == 0 ? 2 : 1);
            }
            out.write(block.data(), std::streamsize(n * 30));
            done += n;
        }
        return utf8(p);
    };
    static const std::string paths[2] = {make(false), make(true)};
    return paths[corridor ? 1 : 0];
}

const std::string& gnssText() {
    static const std::string text = [] {
        std::string t = "Nome;Codigo;Latitude;Longitude;Altura Elipsoidal;Solucao;HRMS;VRMS\n";
        for (int i = 0; i < kGnssLines; ++i) {
            t += 'P';
            t += std::to_string(i);
            t += ";TN;-23,";
            t += std::to_string(100000 + i % 900000);
            t += ";46 30 ";
            t += std::to_string(i % 60);
            t += ",5 W;";
            t += std::to_string(700 + i % 100);
            t += ",123;FIXED;0,012;0,021\n";
        }
        return t;
    }();
    return text;
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}


// One thinning of the cloud at 1 m, timed, with its figures beside the target (0: none).
void thinCloud(benchmark::State& state, bool ground, bool average, uint64_t limit, bool refused, double target) {
    const std::string& path = cloudFile();
    double wall = 0, cpu = 0;
    size_t cells = 0;
    for (auto _ : state) {
        std::vector<kz::Vec3> points;
        kz::LasInfo info;
        std::string error;
        const double cpu0 = cpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = kz::loadLas(path, 1.0, ground, average, points, info, error, limit);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += cpuSeconds() - cpu0;
        if (ok == refused || (refused && !info.overCellLimit)) state.SkipWithError(ok ? "the grid was not refused" : error.c_str());
        benchmark::DoNotOptimize(points.data());
        cells = points.size();
    }
    const double runs = double(state.iterations());
    state.counters["kz_s"] = wall / runs;
    state.counters["kz_cpu_s"] = cpu / runs;
    if (target > 0) state.counters["target_s"] = target;
    state.counters["celulas"] = double(cells);
    state.counters["load1"] = kzbench::loadAverage();
}

void BM_LasThinGround1m(benchmark::State& state) { thinCloud(state, true, false, UINT64_MAX, false, 10); }
BENCHMARK(BM_LasThinGround1m)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_LasThinMean1m(benchmark::State& state) { thinCloud(state, false, true, UINT64_MAX, false, 10); }
BENCHMARK(BM_LasThinMean1m)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// IMPLAS's limit: about 5,000,000 cells at 1 m, refused once 3,000,000 are filled.
void BM_LasGridPastTheLimitMean1m(benchmark::State& state) { thinCloud(state, false, true, 3000000, true, 0); }
BENCHMARK(BM_LasGridPastTheLimitMean1m)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_LasGridPastTheLimitGround1m(benchmark::State& state) { thinCloud(state, true, false, 3000000, true, 0); }
BENCHMARK(BM_LasGridPastTheLimitGround1m)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The corridor and the rectangle cloud of the same count, thinned at 1 m by the mean one after the
// other in each pass; the best of the passes.
void BM_LasCorridorBesideRectangle(benchmark::State& state) {
    const std::string &rectangle = cloudFile(false), &corridor = cloudFile(true);
    double along = 1e9, filled = 1e9;
    size_t cells = 0;
    auto seconds = [&](const std::string& path) {
        std::vector<kz::Vec3> points;
        kz::LasInfo info;
        std::string error;
        const auto t0 = std::chrono::steady_clock::now();
        if (!kz::loadLas(path, 1.0, false, true, points, info, error, UINT64_MAX)) state.SkipWithError(error.c_str());
        cells = points.size();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    for (auto _ : state) {
        along = std::min(along, seconds(corridor));
        filled = std::min(filled, seconds(rectangle));
    }
    seconds(corridor);
    state.counters["corridor_s"] = along;
    state.counters["rectangle_s"] = filled;
    state.counters["corridor_over_rectangle"] = along / filled;
    state.counters["target_ratio"] = 1.5;
    state.counters["corridor_cells"] = double(cells);
    state.counters["load1"] = kzbench::loadAverage();
}
BENCHMARK(BM_LasCorridorBesideRectangle)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_GnssCsvMillionLines(benchmark::State& state) {
    const std::string& text = gnssText();
    for (auto _ : state) {
        std::vector<kz::GnssPoint> points;
        std::string error;
        if (!kz::readGnssCsv(text, points, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_GnssCsvMillionLines)->Unit(benchmark::kMillisecond);

} // namespace
