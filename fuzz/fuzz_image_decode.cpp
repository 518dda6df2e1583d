// PNG and JPEG bytes from a tile server or an orthophoto file, through the one decode entry point,
// and the world file a PNG written with one holds in a text chunk: found only inside the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/exchange/png/png_writer.h"
#include "core/imagery/raster/decode_image.h"
#include "core/imagery/raster/image_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kz::Raster raster;
    std::string error;
    if (kz::decodeImage(data, size, raster, &error)) {
        // A decoded raster is exactly as large as it says.
        if (raster.width < 1 || raster.height < 1 ||
            raster.pixels.size() != size_t(raster.width) * size_t(raster.height))
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    std::string world;
    if (kz::pngText(data, size, kz::kWorldFileChunkKeyword, world) && world.size() >= size) __builtin_trap();
    return 0;
}
