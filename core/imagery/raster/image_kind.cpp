/*
 * Tells PNG from JPEG by their leading bytes alone.
 */
#include "core/imagery/raster/image_check.h"

namespace kz {

ImageKind imageKindOf(const uint8_t* bytes, size_t size) {
    // Testing size first keeps short or empty input from being read past its end.
    if (size >= 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G') return ImageKind::Png;
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return ImageKind::Jpeg;
    return ImageKind::Unknown;
}

} // namespace kz
