// A .shp from anywhere, read with no companions and with a small .dbf, for a drawing without a
// coordinate system and for one in UTM 22S: a refused file says why and brings nothing; an
// accepted one brings only coordinates in range, and goes into the drawing whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/document/model/document.h"
#include "core/exchange/shp/shp_read.h"
#include "core/geometry/base/coordinate_range.h"

namespace {

// One record of two fields, NOME and COTA.
const std::string kDbf = std::string("\x03\x7e\x0c\x13\x01\x00\x00\x00\x61\x00\x0f\x00", 12) + std::string(20, '\0') +
    std::string("NOME\0\0\0\0\0\0\0C\0\0\0\0\x08\0", 18) + std::string(14, '\0') +
    std::string("COTA\0\0\0\0\0\0\0N\0\0\0\0\x06\x02", 18) + std::string(14, '\0') + "\x0d" + " M1       12.50" +
    "\x1a";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const int32_t zone : {0, 22})
        for (const bool withTable : {false, true}) {
            kz::Document doc;
            doc.utmZone = zone;
            kz::ShpImport read;
            std::string error;
            if (!kz::parseShp(doc, "fuzz.shp", bytes, withTable ? std::string_view(kDbf) : std::string_view(), "",
                              "", read, error)) {
                if (error.empty()) __builtin_trap();
                continue;
            }
            if (read.pointCount + read.lineCount + read.polygonCount == 0) __builtin_trap();
            for (const kz::Entity& e : read.polylines)
                for (const kz::Vec3& v : e.vertices)
                    if (!kz::inCoordinateRange(v)) __builtin_trap();
            for (const kz::CogoPoint& p : read.points)
                if (!kz::inCoordinateRange(kz::Vec3{p.easting, p.northing, p.elevation})) __builtin_trap();
            const size_t points = read.points.size(), lines = read.polylines.size();
            kz::applyShp(doc, std::move(read));
            if (doc.points.size() != points || doc.entities.size() != lines) __builtin_trap();
        }
    return 0;
}
