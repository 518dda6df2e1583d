#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/imagery/raster/geo_image.h"

// Loading a georeferenced image: a GeoTIFF (read block by block) or a PNG/JPEG, reduced to the
// pixel budget, placed by a world file beside it or its GeoTIFF tags, its system from the GeoTIFF
// keys or a .prj beside it, and a pyramid of halved levels.
namespace kz {

// True with the image complete; false with the error text (the image is then discarded):
// "nao foi possivel ler " + path, "formato de imagem nao reconhecido (use GeoTIFF, JPG, PNG ou
// TIF)", "imagem grande demais (W x H): converta para GeoTIFF com blocos (gdal_translate -co
// TILED=YES)", "imagem invalida (...)", the TIFF reader's texts (after the path), and "a imagem
// nao tem georreferencia: falta o arquivo " + stem + ".jgw/.pgw/.tfw (ou tags GeoTIFF)". A PNG
// that holds the world file written with it (kz::kWorldFileChunkKeyword) beside another one is
// said in the image's setNote; a .prj beside it that gives it no system (readPrj), in its prjNote.
bool loadGeoImage(const std::string& path, GeoImage& image, std::string& error,
                  int64_t pixelBudget = kGeoImagePixelBudget);

// The world file of an image (stem + "." + the first and last letter of the extension + "w",
// the extension + "w", "wld"; each lower then upper case) as a geotransform; decimal commas read
// as points, lines without a number skipped. `found` gets the extension that was found.
bool readWorldFile(const std::string& imagePath, double transform[6], std::string* found = nullptr);
// The same from a world file's text.
bool parseWorldFile(const std::string& text, double transform[6]);

// The system a .prj beside the image names: 2 UTM (zone, south: from the parameters of a text
// that defines the system, kz::crsFromWkt, else from the name of a short text that names only its
// UTM zone), 1 geographic, 0 unknown (no .prj, or one that gives no system the image can be
// placed in: then `unread`, when given, says what the text held: the parameter that does not
// read, the system the image cannot use); the datum from its GEOGCS when it names one of the
// four (else left as it was).
int32_t readPrj(const std::string& imagePath, int32_t& zone, bool& south, int32_t* datum = nullptr,
                std::string* unread = nullptr);
int32_t parsePrj(const std::string& text, int32_t& zone, bool& south, int32_t* datum = nullptr,
                 std::string* unread = nullptr);

// The text before the last "." after the last "/" or "\"; the whole path without one.
std::string pathWithoutExtension(const std::string& path);
// The text after that ".", lower-cased; empty without one.
std::string lowerExtension(const std::string& path);

// Appends halved levels until the last is 256 pixels or less both ways; each pixel the
// alpha-weighted mean of its four sources, alpha their mean.
void buildPyramid(GeoImage& image);

} // namespace kz
