/*
 * Judges from measured volumes whether cut and fill agree, and words the message for when they do
 * not.
 */
#include "core/design/grading/balance_verdict.h"

#include <algorithm>
#include <cmath>

#include "core/document/text/number_text.h"

namespace kz {

BalanceVerdict balanceVerdict(double cut, double fill, double tolerance) {
    BalanceVerdict v;
    v.apart = std::fabs(cut - fill);
    v.tolerance = std::isfinite(tolerance) ? std::max(tolerance, kBalanceFloor) : kBalanceFloor;
    // With tolerance 0 the floor applies: 100.004 against 100 is 0.004 apart, within 0.01, so
    // balanced.
    v.balanced = std::isfinite(v.apart) && v.apart <= v.tolerance;
    return v;
}

std::string unbalancedText(const BalanceVerdict& v, const std::string& what, const std::string& where) {
    return what + " não se compensaram " + where + ": ficaram " + formatComma(v.apart, 2) +
        " m3 distantes (tolerância " + formatComma(v.tolerance, 2) + " m3).";
}

} // namespace kz
