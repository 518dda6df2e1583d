#pragma once
#include <cstdint>
#include <vector>

namespace kz {

// A plain block of pixels: width x height words 0xAARRGGBB, row by row from the top, each row
// from the left. Alpha 0 is transparent.
struct Raster {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

} // namespace kz
