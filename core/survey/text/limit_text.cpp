#include "core/survey/text/limit_text.h"

#include <algorithm>
#include <cmath>

#include "core/document/text/number_text.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

std::string limitText(double value) { return fmtNumTrim(value, 6); }

std::string toleranceText(double value, int decimals) {
    // Below half a unit of the last decimal the fixed text reads 0.
    if (!std::isfinite(value) || value == 0 || std::fabs(value) >= 0.5 * std::pow(10.0, -decimals))
        return formatFixed(value, decimals);
    return significantText(value, 2);
}

std::string angleToleranceText(double radians) {
    const double seconds = std::fabs(radians) * 180.0 / kPi * 3600.0;
    int decimals = 1;
    // Below 0,05" a tenth of a second reads 0: the seconds get two significant digits instead.
    if (std::isfinite(seconds) && seconds > 0 && seconds < 0.05)
        decimals = std::clamp(1 - int(std::floor(std::log10(seconds))), 1, 9);
    return dmsText(radians, decimals);
}

} // namespace kz
