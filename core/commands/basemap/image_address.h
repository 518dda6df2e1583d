#pragma once
#include "core/coords/crs_def.h"
#include "core/imagery/raster/geo_image.h"

namespace kz {

struct Document;

// How points of the drawing reach the pixels of a georeferenced image: directly when both share
// one system (or either has none), else through latitude and longitude into the image's own
// system; then through the inverse of the image's affine transform.
struct ImageAddress {
    bool valid = false;  // false: a degenerate transform (|t1 t5 - t2 t4| below 1e-30)
    bool direct = true;  // the drawing's coordinates are the image's
    int32_t kind = 0;    // the image's: 1 geographic, 2 UTM
    int32_t zone = 0;
    bool south = true;
    bool ownDatum = false; // a UTM image on SAD69 or Corrego Alegre: `own` carries its datum
    CrsDef own;
    double t[6] = {0, 1, 0, 0, 0, -1};
    double det = 1;
};

ImageAddress imageAddress(const Document& doc, const GeoImage& image);
// The image's own (X, Y) of a drawing point; false when a projection fails.
bool drawingToImageXY(const Document& doc, const ImageAddress& a, double e, double n, double& x, double& y);
// Image column and row (source pixels) of the image's own (X, Y).
inline void imageXYToPixel(const ImageAddress& a, double x, double y, double& c, double& r) {
    c = (a.t[5] * (x - a.t[0]) - a.t[2] * (y - a.t[3])) / a.det;
    r = ((y - a.t[3]) * a.t[1] - (x - a.t[0]) * a.t[4]) / a.det;
}

} // namespace kz
