#include "core/survey/text/limit_text.h"

#include <cmath>

#include "core/document/text/number_text.h"

namespace kz {

std::string limitText(double value) { return fmtNumTrim(value, 6); }

std::string toleranceText(double value, int decimals) {
    // Below half a unit of the last decimal the fixed text reads 0.
    if (!std::isfinite(value) || value == 0 || std::fabs(value) >= 0.5 * std::pow(10.0, -decimals))
        return formatFixed(value, decimals);
    return significantText(value, 2);
}

} // namespace kz
