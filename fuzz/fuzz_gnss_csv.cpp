// Fuzz target of the GNSS point CSV reader: any bytes either fail with a message and append
// nothing, or append points that each have a name and a finite pair of geographic coordinates
// within range or of plane coordinates; every field of the text also goes through parseLatLon.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/survey/gnss/gnss_csv.h"
#include "core/survey/text/lines_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<kz::GnssPoint> points;
    std::string error;
    const bool ok = kz::readGnssCsv(text, points, error);
    if (ok == points.empty() || (!ok && error.empty())) std::abort();
    for (const kz::GnssPoint& p : points) {
        if (p.name.empty()) std::abort();
        const bool geo = std::isfinite(p.latitude) && std::isfinite(p.longitude) && std::fabs(p.latitude) <= 90 &&
                         std::fabs(p.longitude) <= 180;
        const bool plane = std::isfinite(p.east) && std::isfinite(p.north);
        if (!geo && !plane) std::abort();
        if (!std::isfinite(p.sigmaEast) || !std::isfinite(p.sigmaNorth) || !std::isfinite(p.sigmaHeight) ||
            !std::isfinite(p.antennaHeight) || std::isinf(p.height))
            std::abort();
    }
    size_t pos = 0;
    std::string_view line;
    char separator = 0;
    while (kz::nextLine(text, pos, line)) {
        for (const std::string& field : kz::splitAuto(line, separator)) {
            for (const bool longitude : {false, true}) {
                double v = 0;
                if (kz::parseLatLon(field, longitude, v) && !(std::fabs(v) <= (longitude ? 180 : 90))) std::abort();
            }
        }
    }
    return 0;
}
