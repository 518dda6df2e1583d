#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/imagery/raster/geo_image.h"
#include "core/imagery/tiff/tiff_source.h"

namespace kz {

// Reads the first image of a TIFF or BigTIFF into level 0 of `image`, reduced to the pixel
// budget while it decodes (every step-th pixel of every step-th row; blocks with no sampled pixel
// are not even read), with its GeoTIFF placement, coordinate system, datum and info text
// ("6000 x 4000 px, EPSG 31983", "800 x 600 px | sem tags GeoTIFF"). Strips or tiles; none, LZW,
// Deflate, PackBits or JPEG; 8 or 16 bits; grey, RGB(A), palette; predictor 2; GDAL nodata.
// Blocks are read from the source by offset. A missing, empty or out-of-file block stays
// transparent, and so does a compressed block that does not decode whole (kz::decodeTiffBlock;
// a JPEG one that does not reach its end marker) or that the end of the file cut short, and the
// rest of an uncompressed one so cut; the info text counts them. False with the message (see tiff_reader.cpp) and
// `image` untouched; an image none of whose blocks decodes is refused with its decoder's message
// ("falha no LZW", "falha no Deflate", "bloco JPEG invalido no TIFF (...)"), and a palette image
// whose colour map holds fewer than 2^bits colours by its name (as libtiff, and so GDAL, will not
// take such a map).
bool readTiff(TiffSource& source, GeoImage& image, std::string& error, int64_t pixelBudget = kGeoImagePixelBudget);
bool readTiff(std::string_view bytes, GeoImage& image, std::string& error, int64_t pixelBudget = kGeoImagePixelBudget);

} // namespace kz
