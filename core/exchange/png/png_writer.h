#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// PNG images written with the program's own zlib code: the situation map of the survey reports
// (opaque RGB) and the point-marker icons of KMZ files (RGBA with transparency).
namespace kz {

// Appends one chunk: big-endian data length, the four type bytes, the data, and the CRC-32 of
// type and data, big-endian.
void putPngChunk(std::vector<uint8_t>& png, std::string_view type, const std::vector<uint8_t>& data);

// A PNG of width x height pixels 0xAARRGGBB, rows from the top: colour type 6 (R, G, B, A) with
// alpha, else 2 (R, G, B, alpha ignored); every row filtered Up; one IDAT of zlibCompress.
std::vector<uint8_t> encodePng(const uint32_t* pixels, int32_t width, int32_t height, bool withAlpha);

// The 32 x 32 RGBA icon of a point marker (0 disc, 1 x cross, 2 + cross, 3 ring, 4 ring with x,
// 5 square, 6 triangle, 7 and any other ring with +): white inside a grey outline, 4 x 4 samples
// per pixel for its alpha, the zlib stream of stored blocks.
std::vector<uint8_t> kmlMarkerPng(int32_t marker);

} // namespace kz
