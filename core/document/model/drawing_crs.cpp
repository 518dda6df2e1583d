/*
 * Resolves a drawing's coordinate system from its property map and UTM fields, and writes it back
 * to both. The queries, names and conversions all go through drawingCrs, so they agree on the
 * fallback when no record can be read, and a system set by setDrawingCrs shows in the next call.
 */
#include "core/document/model/drawing_crs.h"

#include <cmath>

namespace kz {

CrsDef drawingCrs(const Document& doc) {
    doc.reading.note(ReadKind::Record, kCrsRecord); // what is drawn from the system read it
    CrsDef crs;
    if (auto it = doc.meta.find(kCrsPropertyKey); it != doc.meta.end() && parseCrsDef(it->second, crs)) {
        if (crs.kind == 0) {
            crs.zone = doc.utmZone;
            crs.south = doc.utmSouth;
        }
        return crs;
    }
    // A record that fails to parse ends up here too, as if none were stored.
    crs.zone = doc.utmZone;
    crs.south = doc.utmSouth;
    if (doc.utmZone >= 1 && doc.utmZone <= 60) {
        // Zone 23 gives 6 * 23 - 183 = -45 degrees.
        crs.centralMeridian = 6.0 * doc.utmZone - 183;
        crs.falseNorthing = doc.utmSouth ? 10000000 : 0;
    } else {
        crs.kind = 9;
    }
    return crs;
}

void setDrawingCrs(Document& doc, const CrsDef& crs) {
    doc.meta[kCrsPropertyKey] = crs.toText();
    if (crs.kind == 0) {
        doc.utmZone = crs.zone;
        doc.utmSouth = crs.south;
    } else if (crs.kind == 9) {
        // Zone 0 is outside 1 to 60; utmSouth keeps its last value.
        doc.utmZone = 0;
    } else {
        // An origin latitude of exactly 0 counts as south.
        doc.utmZone = utmZoneOf(crs.centralMeridian);
        // The hemisphere of the system's origin: one north of the equator stays north.
        doc.utmSouth = !(crs.originLat > 0);
    }
}

bool isGeoreferenced(const Document& doc) { return drawingCrs(doc).isGeoreferenced(); }

bool isUtmSirgas(const Document& doc) {
    const CrsDef crs = drawingCrs(doc);
    // The zone test matters because a stored kind 0 record takes utmZone unchecked, even 0.
    return crs.kind == 0 && (crs.datum == 0 || crs.datum == 3) && crs.zone >= 1;
}

std::string drawingCrsText(const Document& doc) { return crsText(drawingCrs(doc)); }

std::string drawingSystemName(const Document& doc) {
    const CrsDef crs = drawingCrs(doc);
    if (!crs.isGeoreferenced()) return "sistema local";
    return crs.kind == 0 ? datumName(crs.datum) + " / UTM" : crsText(crs);
}

std::string drawingSystemZoneName(const Document& doc) {
    const CrsDef crs = drawingCrs(doc);
    if (crs.kind != 0 || !crs.isGeoreferenced()) return drawingSystemName(doc);
    return datumName(crs.datum) + " / UTM " + std::to_string(crs.zone) + (crs.south ? "S" : "N");
}

bool drawingToGeo(const Document& doc, double e, double n, double& lat, double& lon) {
    return drawingCrs(doc).gridToGeo(e, n, lat, lon);
}

bool geoToDrawing(const Document& doc, double lat, double lon, double& e, double& n) {
    return drawingCrs(doc).geoToGrid(lat, lon, e, n);
}

bool drawingToOwnDatumGeo(const Document& doc, double e, double n, double& lat, double& lon) {
    double la = 0, lo = 0;
    // Locals keep the caller's outputs untouched when the result is not finite.
    if (!drawingCrs(doc).unproject(e, n, la, lo) || !std::isfinite(la) || !std::isfinite(lo)) return false;
    lat = la;
    lon = lo;
    return true;
}

} // namespace kz
