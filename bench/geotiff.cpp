// A 40,000 x 40,000 tiled Deflate GeoTIFF (made once with gdal_translate from a small picture)
// reduced to the pixel budget should take no longer than `gdal_translate -outsize 6144 6144 -r
// nearest` of the same file in the same run (Debian gdal-bin; without it both report that they
// were skipped), reading only the blocks that hold sampled pixels.
#include <benchmark/benchmark.h>

#include "bench/bench_files.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/imagery/geo_image_load.h"

namespace fs = std::filesystem;

namespace {

const std::string& bigTiff() {
    static const std::string path = [] {
        const fs::path dir = kzbench::benchFolder("geotiff");
        const fs::path out = dir / "orto_40k.tif";
        if (fs::exists(out)) return kzbench::utf8(out);
        const fs::path src = dir / "semente.tif";
        const std::string make =
            "gdal_create -q -of GTiff -outsize 400 400 -bands 3 -burn 90 -burn 140 -burn 60 -a_srs EPSG:31983 "
            "-a_ullr 190000 8290000 230000 8250000 '" + kzbench::utf8(src) + "' && "
            "gdal_translate -q -outsize 40000 40000 -r nearest -co TILED=YES -co COMPRESS=DEFLATE -co BIGTIFF=YES '" +
            kzbench::utf8(src) + "' '" + kzbench::utf8(out) + "'";
        if (std::system(make.c_str()) != 0) return std::string();
        return kzbench::utf8(out);
    }();
    return path;
}

void BM_ReduceGeoTiff40k(benchmark::State& state) {
    if (bigTiff().empty()) {
        state.SkipWithError("gdal_create and gdal_translate (gdal-bin) are needed to make the file");
        return;
    }
    for (auto _ : state) {
        kz::GeoImage image;
        std::string error;
        if (!kz::loadGeoImage(bigTiff(), image, error)) state.SkipWithError(error.c_str());
    }
}

void BM_GdalTranslateOutsize(benchmark::State& state) {
    if (bigTiff().empty()) {
        state.SkipWithError("gdal-bin is needed");
        return;
    }
    const std::string out = kzbench::utf8(kzbench::benchFolder("geotiff") / "reduzida.tif");
    const std::string command = "gdal_translate -q -outsize 6144 6144 -r nearest '" + bigTiff() + "' '" + out + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("gdal_translate failed");
}

} // namespace

BENCHMARK(BM_ReduceGeoTiff40k)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_GdalTranslateOutsize)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
