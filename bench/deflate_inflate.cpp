// Inflating a zlib level-6 stream of 200 MB of output, side by side with qpdf's zlib-flate on the
// same stream (Debian qpdf; without it its run reports that it was skipped): ours should have at
// least half its throughput. Deflating 100 MB with deflateRaw should run at 80 MB/s or more.
// The data are text-like: survey lines with numbers, some runs and some noise.
#include <benchmark/benchmark.h>

#include "bench/bench_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/exchange/zip/deflate.h"
#include "core/exchange/zip/inflate.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> textLike(size_t size) {
    std::vector<uint8_t> d;
    d.reserve(size);
    std::mt19937 rng(76);
    char line[96];
    while (d.size() < size) {
        const int n = std::snprintf(line, sizeof line, "%u,%.3f,%.3f,%.3f,%s\n", unsigned(rng() % 100000),
                                    300000 + (rng() % 100000) / 7.0, 7400000 + (rng() % 100000) / 3.0,
                                    800 + (rng() % 10000) / 100.0, rng() % 3 ? "TN" : "MC");
        d.insert(d.end(), line, line + n);
        if (rng() % 50 == 0) d.insert(d.end(), 200, uint8_t(rng()));
    }
    d.resize(size);
    return d;
}

// The zlib level-6 stream, made once by python3's zlib and kept in the bench folder.
const std::string& level6Stream() {
    static const std::string path = [] {
        const fs::path dir = kzbench::benchFolder("inflate");
        const fs::path raw = dir / "dados.bin", z = dir / "dados.z";
        if (!fs::exists(z)) {
            const std::vector<uint8_t> d = textLike(size_t(200) << 20);
            std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(d.data()), long(d.size()));
            const std::string cmd = "python3 -c \"import zlib,sys; open(sys.argv[2],'wb').write(zlib.compress("
                                    "open(sys.argv[1],'rb').read(), 6))\" '" +
                kzbench::utf8(raw) + "' '" + kzbench::utf8(z) + "'";
            if (std::system(cmd.c_str()) != 0) return std::string();
        }
        return kzbench::utf8(z);
    }();
    return path;
}

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void BM_InflateLevel6(benchmark::State& state) {
    if (level6Stream().empty()) {
        state.SkipWithError("python3 is needed to make the level-6 stream");
        return;
    }
    const std::vector<uint8_t> z = fileBytes(level6Stream());
    size_t out = 0;
    for (auto _ : state) {
        std::vector<uint8_t> d;
        if (!kz::inflateRaw(z.data() + 2, z.size() - 2, d)) state.SkipWithError("inflate failed");
        out = d.size();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out));
}

void BM_ZlibFlateUncompress(benchmark::State& state) {
    if (std::system("command -v zlib-flate >/dev/null 2>&1") != 0) {
        state.SkipWithError("zlib-flate is not installed (Debian package qpdf)");
        return;
    }
    if (level6Stream().empty()) {
        state.SkipWithError("python3 is needed to make the level-6 stream");
        return;
    }
    const std::string command = "zlib-flate -uncompress <'" + level6Stream() + "' >/dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("zlib-flate failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * (int64_t(200) << 20));
}

void BM_DeflateRaw100MB(benchmark::State& state) {
    const std::vector<uint8_t> d = textLike(size_t(100) << 20);
    for (auto _ : state) benchmark::DoNotOptimize(kz::deflateRaw(d.data(), d.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.size()));
}

} // namespace

BENCHMARK(BM_InflateLevel6)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ZlibFlateUncompress)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DeflateRaw100MB)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
