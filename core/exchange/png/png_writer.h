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

// The keyword of the text chunk in which a PNG written with its world file holds that file's
// bytes: the two are one georeferenced image, and a reader that finds another world file beside
// the picture knows the pair was mixed (kz::pngText).
inline constexpr std::string_view kWorldFileChunkKeyword = "kz:world-file";

// Puts a tEXt chunk of keyword and text (Latin-1, as the format wants) into a whole PNG, before its
// IEND chunk.
void addPngText(std::vector<uint8_t>& png, std::string_view keyword, std::string_view text);

// A PNG of width x height pixels 0xAARRGGBB, rows from the top: colour type 6 (R, G, B, A) with
// alpha, else 2 (R, G, B, alpha ignored); every row filtered Up; one IDAT of zlibCompress.
std::vector<uint8_t> encodePng(const uint32_t* pixels, int32_t width, int32_t height, bool withAlpha);

// The 32 x 32 RGBA icon of a point marker (0 disc, 1 x cross, 2 + cross, 3 ring, 4 ring with x,
// 5 square, 6 triangle, 7 and any other ring with +): white inside a grey outline, 4 x 4 samples
// per pixel for its alpha, the zlib stream of stored blocks.
std::vector<uint8_t> kmlMarkerPng(int32_t marker);

} // namespace kz
