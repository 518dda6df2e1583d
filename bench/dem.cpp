// IMPMDT's automatic step on a 20,000 x 20,000 Float32 LZW tiled elevation model of real-looking
// terrain (smooth hills with centimetre noise, so that LZW compresses it as it does a survey's
// model), without a predictor and with predictor 3, the same model in Deflate strips of 64
// rows with predictor 3 and in LZW strips of one row (GDAL's layout for a strip model; at the
// automatic step of 32 only one strip in 32 holds a sampled row), each timed in the same run beside
// `gdal_translate -outsize 625 625 -r nearest` of the same file (Debian gdal-bin; without it
// the models cannot be made and the cases report that they were skipped); the one-row strips again
// as the first heavy work of a process (each run in a fresh process of this benchmark, whose
// first side-by-side pass it is, beside the same read later in a process and gdal_translate;
// aim: half of gdal_translate's time either way); and a geoid list of 10,000,000 values (about
// 3.3 million lines) parsed in under 2 s.
#include <benchmark/benchmark.h>

#include "bench/bench_files.h"
#include "bench/load_average.h"

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/survey/commands/survey_builders.h"
#include "core/imagery/tiff/tiff_source.h"
#include "core/survey/dem/dem_reader.h"
#include "core/survey/geoid/geoid_reader.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSide = 20000;

// Heights over 40 km x 40 km at 2 m: four crossing waves of hills (tens to hundreds of metres
// over kilometres) and a deterministic noise of a few centimetres per pixel, written as raw
// Float32 rows; the same bytes on every machine.
bool writeTerrain(const fs::path& raw) {
    std::ofstream out(raw, std::ios::binary);
    if (!out) return false;
    const double kPi = 3.14159265358979323846;
    const double amp[4] = {120, 60, 25, 8}, lx[4] = {9000, 3700, 1300, 410}, ly[4] = {7000, 4100, 1100, 530};
    std::vector<double> sx(size_t(4) * kSide), cy(size_t(4) * kSide);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < kSide; ++i) {
            sx[size_t(k) * kSide + size_t(i)] = std::sin(2 * kPi * i * 2.0 / lx[k] + k);
            cy[size_t(k) * kSide + size_t(i)] = std::cos(2 * kPi * i * 2.0 / ly[k] + 2 * k);
        }
    std::vector<float> row(kSide);
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            double z = 760 + 0.004 * c - 0.003 * r;
            for (int k = 0; k < 4; ++k) z += amp[k] * sx[size_t(k) * kSide + size_t(c)] * cy[size_t(k) * kSide + size_t(r)];
            uint64_t h = (uint64_t(r) << 32 | uint32_t(c)) * 0x9E3779B97F4A7C15ull;
            h ^= h >> 31;
            h *= 0xBF58476D1CE4E5B9ull;
            h ^= h >> 29;
            z += (double(h >> 40) / double(1 << 24) - 0.5) * 0.06;
            row[size_t(c)] = float(z);
        }
        out.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size() * sizeof(float)));
    }
    return bool(out);
}

// The model of the given kind: 1 LZW tiles without a predictor, 3 LZW tiles with the
// floating-point predictor, 5 Deflate strips of 64 rows with it, 7 LZW strips of one row without
// a predictor. All are made once, from one ENVI raw file removed afterwards, and kept in the
// benchmark's folder; empty when gdal-bin is missing.
const std::string& demFile(int kind) {
    static const std::vector<std::string> paths = [] {
        const fs::path dir = kzbench::benchFolder("dem");
        std::vector<std::string> made(8);
        const fs::path raw = dir / "terreno.bin", hdr = dir / "terreno.hdr";
        for (const int p : {1, 3, 5, 7}) {
            const fs::path out = dir / (p == 5   ? std::string("mdt_20k_terreno_faixas_deflate_p3.tif")
                                        : p == 7 ? std::string("mdt_20k_terreno_faixas_lzw_1linha.tif")
                                                 : "mdt_20k_terreno_p" + std::to_string(p) + ".tif");
            if (fs::exists(out)) {
                made[size_t(p)] = kzbench::utf8(out);
                continue;
            }
            std::error_code ec;
            if (!fs::exists(raw, ec) || fs::file_size(raw, ec) != uint64_t(kSide) * kSide * 4) {
                if (!writeTerrain(raw)) break;
                std::ofstream(hdr) << "ENVI\nsamples = " << kSide << "\nlines = " << kSide
                                   << "\nbands = 1\nheader offset = 0\nfile type = ENVI Standard\ndata type = 4\n"
                                      "interleave = bsq\nbyte order = 0\n";
            }
            const fs::path part = dir / "parcial.tif";
            const std::string make = "gdal_translate -q -of GTiff -a_srs EPSG:31983 -a_ullr 190000 8290000 230000 8250000 "
                                     + (p == 5   ? std::string("-co COMPRESS=DEFLATE -co PREDICTOR=3 -co BLOCKYSIZE=64")
                                        : p == 7 ? std::string("-co COMPRESS=LZW -co BLOCKYSIZE=1")
                                                 : "-co TILED=YES -co COMPRESS=LZW -co PREDICTOR=" + std::to_string(p)) +
                                     " '" +
                                     kzbench::utf8(raw) + "' '" + kzbench::utf8(part) + "'";
            if (std::system(make.c_str()) != 0) break;
            fs::rename(part, out, ec);
            if (!ec) made[size_t(p)] = kzbench::utf8(out);
        }
        std::error_code ec;
        fs::remove(raw, ec);
        fs::remove(hdr, ec);
        return made;
    }();
    return paths[size_t(kind)];
}

double cpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// IMPMDT's read at its automatic step (the size from the directory, then one decode): the points
// read, or 0 with the error.
size_t readAtAutomaticStep(const std::string& file, std::string& error) {
    kz::FileTiffSource source;
    kz::DemInfo probe;
    if (!source.open(file) || !kz::readDemInfo(source, file, probe, error)) return 0;
    const int32_t step = kz::survey::demAutomaticStep(probe.width, probe.height);
    std::vector<kz::Vec3> points;
    kz::DemInfo info;
    if (!kz::loadDem(file, step, points, info, error)) return 0;
    return points.size();
}

double secondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The automatic step and gdal_translate of the same file, one after the other in each iteration:
// seconds of each, wall and processor.
void BM_DemAutomaticStepBesideGdal(benchmark::State& state) {
    const std::string& file = demFile(int(state.range(0)));
    if (file.empty()) {
        state.SkipWithError("gdal_translate (gdal-bin) is needed to make the model");
        return;
    }
    const std::string out = kzbench::utf8(kzbench::benchFolder("dem") / "reduzido.tif");
    const std::string gdal = "gdal_translate -q -outsize 625 625 -r nearest '" + file + "' '" + out + "'";
    double ours = 0, oursCpu = 0, peer = 0, peerCpu = 0;
    size_t n = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const double cpu0 = cpuSeconds(RUSAGE_SELF);
        const auto t0 = Clock::now();
        std::string error;
        n = readAtAutomaticStep(file, error);
        if (n == 0) {
            state.SkipWithError(error.c_str());
            return;
        }
        const auto t1 = Clock::now();
        const double cpu1 = cpuSeconds(RUSAGE_SELF), child0 = cpuSeconds(RUSAGE_CHILDREN);
        if (std::system(gdal.c_str()) != 0) {
            state.SkipWithError("gdal_translate failed");
            return;
        }
        const auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        peer += std::chrono::duration<double>(t2 - t1).count();
        oursCpu += cpu1 - cpu0;
        peerCpu += cpuSeconds(RUSAGE_CHILDREN) - child0;
    }
    const double runs = double(state.iterations());
    state.counters["kz_s"] = ours / runs;
    state.counters["kz_cpu_s"] = oursCpu / runs;
    state.counters["gdal_s"] = peer / runs;
    state.counters["gdal_cpu_s"] = peerCpu / runs;
    state.counters["kz_per_gdal"] = ours / peer;
    // Strips of every height: half of gdal_translate's time.
    state.counters["aim_per_gdal"] = state.range(0) >= 5 ? 0.5 : 1.0;
    state.counters["points"] = double(n);
    state.counters["mb"] = double(fs::file_size(file)) / 1e6;
    state.counters["load1"] = kzbench::loadAverage();
    const int kind = int(state.range(0));
    state.SetLabel(kind == 1   ? "LZW tiles"
                   : kind == 3 ? "LZW tiles, predictor 3"
                   : kind == 5 ? "Deflate strips of 64 rows, predictor 3"
                               : "LZW strips of one row");
}

// The model in one-row strips read as the first heavy work of a process: each iteration starts
// this benchmark afresh (KZ_DEM_FIRST_READ names the file its one read writes its seconds to),
// whose read is then its process's first side-by-side pass; then the same read here, later in
// this process, and gdal_translate of the file.
void BM_DemOneRowStripsAsAProcessFirstRead(benchmark::State& state) {
    const std::string& file = demFile(7);
    if (const char* to = std::getenv("KZ_DEM_FIRST_READ")) {
        bool first = true; // only that read is its process's first
        for (auto _ : state) {
            if (!first) continue;
            first = false;
            const auto t0 = std::chrono::steady_clock::now();
            std::string error;
            const size_t n = readAtAutomaticStep(file, error);
            std::ofstream(to) << (n ? secondsSince(t0) : -1.0) << "\n";
        }
        return;
    }
    if (file.empty()) {
        state.SkipWithError("gdal_translate (gdal-bin) is needed to make the model");
        return;
    }
    const fs::path dir = kzbench::benchFolder("dem");
    const std::string seconds = kzbench::utf8(dir / "primeira_leitura.txt");
    const std::string self = kzbench::utf8(fs::read_symlink("/proc/self/exe"));
    const std::string fresh = "KZ_DEM_FIRST_READ='" + seconds + "' '" + self +
                              "' --benchmark_filter='^BM_DemOneRowStripsAsAProcessFirstRead' >/dev/null 2>&1";
    const std::string gdal = "gdal_translate -q -outsize 625 625 -r nearest '" + file + "' '" +
                             kzbench::utf8(dir / "reduzido.tif") + "'";
    double first = 0, later = 0, peer = 0;
    for (auto _ : state) {
        double once = -1;
        if (std::system(fresh.c_str()) == 0) std::ifstream(seconds) >> once;
        std::string error;
        const auto t0 = std::chrono::steady_clock::now();
        const bool read = readAtAutomaticStep(file, error) > 0;
        const double here = secondsSince(t0);
        const auto t1 = std::chrono::steady_clock::now();
        if (once < 0 || !read || std::system(gdal.c_str()) != 0) {
            state.SkipWithError(once < 0 ? "the read in a fresh process failed" : read ? "gdal_translate failed" : error.c_str());
            return;
        }
        peer += secondsSince(t1);
        first += once;
        later += here;
    }
    const double runs = double(state.iterations());
    state.counters["first_s"] = first / runs;
    state.counters["later_s"] = later / runs;
    state.counters["gdal_s"] = peer / runs;
    state.counters["first_per_gdal"] = first / peer;
    state.counters["later_per_gdal"] = later / peer;
    state.counters["aim_per_gdal"] = 0.5;
    state.counters["load1"] = kzbench::loadAverage();
    state.SetLabel("LZW strips of one row, the first read of a process");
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

BENCHMARK(BM_DemAutomaticStepBesideGdal)->Arg(1)->Arg(3)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_DemOneRowStripsAsAProcessFirstRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_GeoidList10M)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
