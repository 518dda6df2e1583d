#include "core/commands/basemap/image_address.h"

#include <cmath>

#include "core/coords/utm_grs80.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"

namespace kz {

namespace {

// SIRGAS 2000 and WGS 84 are taken as one.
bool sirgasLike(int32_t datum) { return datum == 0 || datum == 3; }

} // namespace

ImageAddress imageAddress(const Document& doc, const GeoImage& image) {
    ImageAddress a;
    for (int i = 0; i < 6; ++i) a.t[i] = image.transform[i];
    a.det = a.t[1] * a.t[5] - a.t[2] * a.t[4];
    a.valid = std::isfinite(a.det) && std::fabs(a.det) >= 1e-30;
    a.kind = image.crsKind;
    a.zone = image.zone;
    a.south = image.south;
    const bool drawingZoned = doc.utmZone >= 1 && doc.utmZone <= 60;
    a.direct = image.crsKind == 0 || !drawingZoned ||
        (image.crsKind == 2 && sirgasLike(image.datum) && isUtmSirgas(doc) && image.zone == doc.utmZone &&
         image.south == doc.utmSouth);
    if (!a.direct && image.crsKind == 2 && !sirgasLike(image.datum)) {
        a.ownDatum = true;
        a.own.kind = 0;
        a.own.datum = image.datum;
        a.own.setDefaults(6.0 * image.zone - 183, image.south ? -1 : 1);
        a.own.zone = image.zone;
        a.own.south = image.south;
    }
    return a;
}

bool drawingToImageXY(const Document& doc, const ImageAddress& a, double e, double n, double& x, double& y) {
    if (a.direct) {
        x = e;
        y = n;
        return true;
    }
    double lat = 0, lon = 0;
    if (!drawingToGeo(doc, e, n, lat, lon)) return false;
    if (a.kind == 1) {
        x = lon;
        y = lat;
    } else if (a.ownDatum) {
        if (!a.own.geoToGrid(lat, lon, x, y)) return false;
    } else {
        geoToUtm(lat, lon, a.zone, a.south, x, y);
    }
    return std::isfinite(x) && std::isfinite(y);
}

} // namespace kz
