#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/imagery/raster/raster.h"

namespace kz {

// The pixels level 0 of a georeferenced image may hold: 36 Mpixel.
inline constexpr int64_t kGeoImagePixelBudget = 36 * 1048576;

// A picture placed in a coordinate system: a pyramid of rasters (level 0 as loaded, already
// reduced to the pixel budget; each further level the previous one halved) and the affine
// transform of the source image. Filled by one load while only its creator holds it, then shared
// read-only.
struct GeoImage {
    std::vector<Raster> levels;
    int32_t width = 0, height = 0; // the source image before any reduction, in pixels
    // GDAL geotransform: pixel-edge (c, r) lies at X = t0 + t1 c + t2 r, Y = t3 + t4 c + t5 r.
    double transform[6] = {0, 1, 0, 0, 0, -1};
    int32_t crsKind = 0; // 0 none, 1 geographic (degrees), 2 UTM (metres)
    int32_t zone = 0;    // UTM zone 1..60 when crsKind is 2
    bool south = true;
    int32_t datum = 0; // of the coordinates: 0 SIRGAS 2000, 1 SAD69, 2 Corrego Alegre, 3 WGS84
    std::string info;  // size, reduction, EPSG code and source of the georeference, for the user
    // What the image's files said of each other that did not agree (a world file other than the
    // one written with the picture); empty when nothing.
    std::string setNote;
    // A .prj beside the image that gave it no system, the image left in the drawing's: what it
    // held ("orto.prj não pôde ser lido (...): ..."); empty when none was there or it read.
    std::string prjNote;

    // The extent in the image's own coordinates (the transform's): the four corners through the
    // transform. False, outputs untouched, without a size.
    bool bounds(double& minX, double& minY, double& maxX, double& maxY) const;
};

} // namespace kz
