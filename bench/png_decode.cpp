// Decoding a PNG of 4096 x 4096 and of 8192 x 8192 pixels (an orthophoto's size; 8192 x 8192 is
// the decoder's cap) with every check the program makes (each chunk's CRC-32, the image data
// inflated whole and held to its Adler-32, the rows counted), side by side with the library's own
// loader on the same bytes, which checks none of them, and with the check followed by that loader
// (the data inflated twice); each of them ends with the program's pixels. The checked decode should take at most 1,25 times the loader's time.
// The image is photo-like: smooth shades with noise, RGB, every row filtered Up, written by the
// program's own PNG writer.
#include <benchmark/benchmark.h>

#include "bench/load_average.h"

#include <random>
#include <string>
#include <vector>

#include "core/exchange/png/png_writer.h"
#include "core/imagery/raster/decode_image.h"
#include "core/imagery/raster/image_check.h"

// The library's own loader, compiled into the core (its header is the core's alone).
extern "C" {
unsigned char* stbi_load_from_memory(const unsigned char* buffer, int len, int* x, int* y, int* channels_in_file,
                                     int desired_channels);
void stbi_image_free(void* retval_from_stbi_load);
}

namespace {

const std::vector<uint8_t>& photoLike(int32_t side) {
    static std::vector<uint8_t> made[2];
    std::vector<uint8_t>& png = made[side > 4096 ? 1 : 0];
    if (png.empty()) {
        std::vector<uint32_t> px(size_t(side) * size_t(side));
        std::mt19937 rng(141);
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x) {
                const uint32_t noise = rng() % 9;
                const uint32_t r = (uint32_t(x) * 255 / uint32_t(side) + noise) & 0xFF;
                const uint32_t g = (uint32_t(y) * 255 / uint32_t(side) + noise) & 0xFF;
                const uint32_t b = (uint32_t(x + y) * 127 / uint32_t(side) + 2 * noise) & 0xFF;
                px[size_t(y) * size_t(side) + size_t(x)] = 0xFF000000u | r << 16 | g << 8 | b;
            }
        png = kz::encodePng(px.data(), side, side, false);
    }
    return png;
}

// The library's RGBA bytes as the program's pixels, as decodeImage gives them.
void toRaster(const unsigned char* rgba, int w, int h) {
    kz::Raster raster;
    raster.pixels.resize(size_t(w) * size_t(h));
    const unsigned char* p = rgba;
    for (uint32_t& pixel : raster.pixels) {
        pixel = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
        p += 4;
    }
    benchmark::DoNotOptimize(raster.pixels.data());
}

void report(benchmark::State& state, const std::vector<uint8_t>& png) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(png.size()));
    state.counters["file_MB"] = double(png.size()) / 1e6;
    state.counters["load"] = kzbench::loadAverage();
}

// What the program does: decodeImage, every check first.
void BM_PngDecodeChecked(benchmark::State& state) {
    const std::vector<uint8_t>& png = photoLike(int32_t(state.range(0)));
    for (auto _ : state) {
        kz::Raster raster;
        std::string error;
        if (!kz::decodeImage(png.data(), png.size(), raster, &error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(raster.pixels.data());
    }
    report(state, png);
}

// The library's loader alone, no check of any checksum (decodeImage before the checks).
void BM_PngDecodeLibraryLoader(benchmark::State& state) {
    const std::vector<uint8_t>& png = photoLike(int32_t(state.range(0)));
    for (auto _ : state) {
        int w = 0, h = 0, n = 0;
        unsigned char* rgba = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &n, 4);
        if (!rgba) state.SkipWithError("the library refused the image");
        else toRaster(rgba, w, h);
        stbi_image_free(rgba);
    }
    report(state, png);
}

// The checks and then the library's loader, which inflates the data again.
void BM_PngDecodeCheckThenLibraryLoader(benchmark::State& state) {
    const std::vector<uint8_t>& png = photoLike(int32_t(state.range(0)));
    for (auto _ : state) {
        kz::ImageHeader header;
        std::string reason;
        std::vector<uint8_t> rows;
        if (!kz::checkPngBytes(png.data(), png.size(), header, reason) ||
            !kz::checkPngData(png.data(), png.size(), reason, rows))
            state.SkipWithError(reason.c_str());
        rows = std::vector<uint8_t>();
        int w = 0, h = 0, n = 0;
        unsigned char* rgba = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &n, 4);
        if (!rgba) state.SkipWithError("the library refused the image");
        else toRaster(rgba, w, h);
        stbi_image_free(rgba);
    }
    report(state, png);
}

} // namespace

BENCHMARK(BM_PngDecodeChecked)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PngDecodeLibraryLoader)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PngDecodeCheckThenLibraryLoader)
    ->Arg(4096)
    ->Arg(8192)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
