#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/imagery/raster/raster.h"

namespace kz {

// Images decoded whole are refused above this many pixels unless the caller allows more: 64
// Mpixel is a 256 MB raster, and the decoder holds about as much again while it works.
constexpr int64_t kDecodePixelCap = 64 * 1024 * 1024;

// The one way core decodes a PNG or JPEG held in memory (tiles, orthophotos, photographs),
// always to four 8-bit channels. The bytes come from outside: the header and what the decoder
// would take on trust are checked first, and an image of more than maxPixels pixels is refused
// before anything is allocated for it. On failure `out` is left as it was and `error`, when
// given, gets "imagem grande demais (W x H)" or "imagem invalida (reason)".
bool decodeImage(const uint8_t* bytes, size_t size, Raster& out, std::string* error,
                 int64_t maxPixels = kDecodePixelCap);

// A JPEG's own samples: 8 bits, interleaved, as many per pixel as the stream has components (1
// to 4), row by row.
struct JpegSamples {
    int32_t width = 0, height = 0, components = 0;
    std::vector<uint8_t> samples;
};

// Decodes a JPEG without a colour conversion of its own: the components come out as they are
// stored, but for YCbCr to RGB on a three-component stream when `fromYCbCr` asks for it. For a
// JPEG inside a TIFF, whose Photometric tag (not the stream) says what the components are: an
// RGBA one keeps its alpha. The same checks, cap and messages as decodeImage.
bool decodeJpegSamples(const uint8_t* bytes, size_t size, JpegSamples& out, std::string* error, int64_t maxPixels,
                       bool fromYCbCr);

} // namespace kz
