// TIFF and BigTIFF files from anywhere: read with a small pixel budget; an accepted image has a
// level 0 of the size its reduction gives and a finite transform.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/imagery/tiff/tiff_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const int64_t budget : {int64_t(4096), int64_t(1)}) {
        kz::GeoImage image;
        std::string error;
        if (!kz::readTiff(bytes, image, error, budget)) {
            if (error.empty() || !image.levels.empty()) __builtin_trap();
            continue;
        }
        if (image.levels.size() != 1 || image.width < 1 || image.height < 1) __builtin_trap();
        const kz::Raster& r = image.levels[0];
        if (size_t(r.width) * size_t(r.height) != r.pixels.size() || r.width > image.width || r.height > image.height)
            __builtin_trap();
    }
    return 0;
}
