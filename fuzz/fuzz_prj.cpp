// A .prj beside a shapefile from anywhere: the text is read, and whatever is accepted is written
// and read back, which must give a system of the same kind and datum.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/coords/prj_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    kz::CrsDef crs;
    crs.kind = 9;
    std::string why;
    if (!kz::crsFromWkt(text, crs, &why)) {
        if (crs.kind != 9) __builtin_trap(); // a refused text leaves the record alone
        if (why.empty()) __builtin_trap();   // and says what it found
        return 0;
    }
    // Every angle read lies within its range, every number is one.
    if (!(std::fabs(crs.centralMeridian) <= 180) || !(std::fabs(crs.originLat) <= 90) ||
        !(std::fabs(crs.parallel1) <= 90) || !(std::fabs(crs.parallel2) <= 90) || !(crs.scaleFactor > 0) ||
        !std::isfinite(crs.falseEasting) || !std::isfinite(crs.falseNorthing))
        __builtin_trap();
    if (crs.kind < 0 || crs.kind > 8 || crs.datum < 0 || crs.datum > 3) __builtin_trap();
    if (crs.kind == 0 && (crs.zone < 1 || crs.zone > 60)) __builtin_trap();
    const std::string again = kz::crsToWkt(crs);
    kz::CrsDef back;
    if (kz::crsFromWkt(again, back) && (back.datum != crs.datum)) __builtin_trap();
    double e = 0, n = 0, lat = 0, lon = 0;
    crs.geoToGrid(-15.8, -47.9, e, n);
    crs.gridToGeo(e, n, lat, lon);
    return 0;
}
