#pragma once

// What stb_image.cpp adds to the library, for decode_image.cpp alone: a JPEG decoded to its own
// components (w x h x components bytes, freed with stbi_image_free), YCbCr turned into RGB only
// when asked and only for three components; null with stbi_failure_reason set.
namespace kz {

unsigned char* stbJpegSamples(const unsigned char* bytes, int size, int* width, int* height, int* components,
                              bool fromYCbCr);

} // namespace kz
