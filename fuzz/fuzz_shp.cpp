// A .shp from anywhere, read as its own index, with a small .dbf and with a geographic .prj, for
// a drawing without a coordinate system and for one in UTM 22S: a refused file says why and
// brings nothing; an accepted one brings only coordinates in range, and goes into the drawing
// whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/document/model/document.h"
#include "core/exchange/shp/shp_read.h"
#include "core/coords/utm_range.h"
#include "core/geometry/base/coordinate_range.h"

namespace {

// One record of two fields, NOME and COTA.
const std::string kDbf = std::string("\x03\x7e\x0c\x13\x01\x00\x00\x00\x61\x00\x0f\x00", 12) + std::string(20, '\0') +
    std::string("NOME\0\0\0\0\0\0\0C\0\0\0\0\x08\0", 18) + std::string(14, '\0') +
    std::string("COTA\0\0\0\0\0\0\0N\0\0\0\0\x06\x02", 18) + std::string(14, '\0') + "\x0d" + " M1       12.50" +
    "\x1a";

} // namespace

// Geographic SIRGAS 2000 coordinates: projected into the drawing's zone, within its usable range.
const std::string kGeographic = "GEOGCS[\"GCS_SIRGAS_2000\",DATUM[\"D_SIRGAS_2000\",SPHEROID[\"GRS_1980\",6378137.0,"
                                "298.257222101]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const int32_t zone : {0, 22})
        for (const int kind : {0, 1, 2}) { // no .dbf; the small .dbf; no .dbf and a geographic .prj
            const bool withTable = kind == 1, geographic = kind == 2;
            kz::Document doc;
            doc.utmZone = zone;
            kz::ShpImport read;
            std::string error;
            // Without companions the bytes are their own index too: whatever it says of the records
            // and of the set's write, the reading stands or falls as before.
            if (!kz::parseShp(doc, "fuzz.shp", bytes, withTable ? std::string_view(kDbf) : std::string_view(),
                              geographic ? std::string_view(kGeographic) : std::string_view(), "", read, error,
                              kind == 0 ? bytes : std::string_view())) {
                if (error.empty()) __builtin_trap();
                continue;
            }
            if (read.pointCount + read.lineCount + read.polygonCount == 0) __builtin_trap();
            for (const kz::Entity& e : read.polylines)
                for (const kz::Vec3& v : e.vertices) {
                    if (!kz::inCoordinateRange(v)) __builtin_trap();
                    // A shape with a vertex beyond the zone's range never comes in, whole or cut.
                    if (geographic && !kz::withinUtmRange(v.x, v.y, read.south)) __builtin_trap();
                }
            for (const kz::CogoPoint& p : read.points) {
                if (!kz::inCoordinateRange(kz::Vec3{p.easting, p.northing, p.elevation})) __builtin_trap();
                if (geographic && !kz::withinUtmRange(p.easting, p.northing, read.south)) __builtin_trap();
            }
            const size_t points = read.points.size(), lines = read.polylines.size();
            kz::applyShp(doc, std::move(read));
            if (doc.points.size() != points || doc.entities.size() != lines) __builtin_trap();
        }
    return 0;
}
