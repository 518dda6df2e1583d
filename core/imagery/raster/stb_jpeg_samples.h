#pragma once

// What stb_image.cpp adds to the library, for decode_image.cpp alone: a JPEG decoded to its own
// components (w x h x components bytes, freed with stbi_image_free), YCbCr turned into RGB only
// when asked and only for three components; null with stbi_failure_reason set.
namespace kz {

unsigned char* stbJpegSamples(const unsigned char* bytes, int size, int* width, int* height, int* components,
                              bool fromYCbCr);

// A PNG whose chunks checkPngBytes passed, decoded from `rows`, its image data inflated whole by
// checkPngData (rowBytes of them, its Adler-32 checked), which the library reads and never frees:
// w x h x 4 bytes of 8-bit RGBA, freed with stbi_image_free; null with stbi_failure_reason set.
unsigned char* stbPngFromRows(const unsigned char* bytes, int size, unsigned char* rows, unsigned int rowBytes,
                              int* width, int* height);

} // namespace kz
