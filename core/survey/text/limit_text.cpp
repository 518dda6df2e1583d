#include "core/survey/text/limit_text.h"

#include <algorithm>
#include <cmath>

#include "core/document/text/number_text.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

std::string limitText(double value) { return fmtNumTrim(value, 6); }

namespace {

// The decimals a value is said with: `decimals`, or the two significant digits it takes where
// those would read 0 (1 - floor(log10)), at most `most`.
int readableDecimals(double value, int decimals, int most) {
    const double v = std::fabs(value);
    if (!std::isfinite(v) || v == 0 || v >= 0.5 * std::pow(10.0, -decimals)) return decimals;
    return std::clamp(1 - int(std::floor(std::log10(v))), decimals, most);
}

double rounded(double value, int decimals) {
    const double unit = std::pow(10.0, decimals);
    return std::round(value * unit) / unit;
}

// The decimals of the closure and of the tolerance: each readable, and more for the coarser of
// the two until the figures as said stand as the verdict does (the closure above the tolerance
// exactly when it is outside).
void sharedDecimals(double closure, double tolerance, bool within, int decimals, int most, int& forClosure,
                    int& forTolerance) {
    const double c = std::fabs(closure);
    forClosure = readableDecimals(c, decimals, most);
    forTolerance = readableDecimals(tolerance, decimals, most);
    if (!std::isfinite(c) || !std::isfinite(tolerance)) return;
    for (;;) {
        const double saidC = rounded(c, forClosure), saidT = rounded(tolerance, forTolerance);
        if (within ? saidC <= saidT : saidC > saidT) return;
        if (forClosure <= forTolerance && forClosure < most) ++forClosure;
        else if (forTolerance < most) ++forTolerance;
        else return;
    }
}

// The text without the zeros that end its number past `keep` of its `decimals` decimals.
std::string dropEndingZeros(std::string text, int decimals, int keep) {
    for (int k = decimals; k > keep && !text.empty() && text.back() == '0'; --k) text.pop_back();
    return text;
}

} // namespace

ClosureTexts closureTexts(double closure, double tolerance, bool within, int decimals) {
    int dc = decimals, dt = decimals;
    sharedDecimals(closure, tolerance, within, decimals, 12, dc, dt);
    return {dropEndingZeros(formatFixed(closure, dc), dc, decimals),
            dropEndingZeros(formatFixed(tolerance, dt), dt, decimals)};
}

ClosureTexts angleClosureTexts(double closure, double tolerance, bool within) {
    const double toSeconds = 180.0 / kPi * 3600.0;
    int dc = 1, dt = 1;
    sharedDecimals(closure * toSeconds, tolerance * toSeconds, within, 1, 9, dc, dt);
    return {dmsText(closure, dc), dmsText(tolerance, dt)};
}

} // namespace kz
