#include "core/survey/text/survey_angles.h"

#include "core/document/text/angle_text.h"
#include "core/document/text/number_scan.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/geometry/base/geom2d.h"
#include "core/survey/text/field_numbers.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace kz {

namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An angle read in a unit of which halfTurn make half a turn, in radians, refused beyond any
// reading.
bool surveyRadians(double value, double halfTurn, double& radians) {
    const double r = value * kPi / halfTurn;
    if (beyondAnyReading(r)) return false;
    radians = r;
    return true;
}

} // namespace

bool parseAngle(std::string_view text, bool packedDms, double& radians) {
    double degrees = 0;
    AngleNotation notation;
    notation.packed = packedDms;
    return angleDegrees(text, notation, degrees) && surveyRadians(degrees, 180.0, radians);
}

double packedDmsToRadians(double x) {
    const double a = std::fabs(x);
    const double d = std::trunc(a);
    const double f = (a - d) * 100.0;
    const double m = std::trunc(f + 1e-9);
    const double s = (f - m) * 100.0;
    const double degrees = d + m / 60.0 + s / 3600.0;
    return (x < 0 ? -degrees : degrees) * kPi / 180.0;
}

bool packedDmsAngle(double value, double& radians) {
    if (!std::isfinite(value)) return false;
    const double a = std::fabs(value);
    const double f = (a - std::trunc(a)) * 100.0;
    const double m = std::trunc(f + 1e-9);
    if (m >= 60 || (f - m) * 100.0 >= 60) return false;
    const double r = packedDmsToRadians(value);
    if (!std::isfinite(r)) return false;
    radians = r;
    return true;
}

namespace {

// A lone number as instruments write it: all of the text, "." its only point.
bool loneAngle(std::string_view text, bool packed, double& value) {
    AngleNotation notation;
    notation.packed = packed;
    notation.parts = AngleParts::None;
    notation.decimalComma = false;
    return angleDegrees(text, notation, value);
}

} // namespace

bool angleByDmsFlag(bool dmsFlag, std::string_view text, double& radians) {
    double v = 0;
    return loneAngle(text, dmsFlag, v) && surveyRadians(v, 180.0, radians);
}

bool angleByUnitCode(int unitCode, std::string_view text, double& radians) {
    double v = 0;
    return loneAngle(text, unitCode == 1, v) && surveyRadians(v, unitCode == 2 ? 200.0 : 180.0, radians);
}

namespace {

// A unit-4 word: v / 100000 written with "%.5f" and read as DDD.MMSSs. Plain digits (what
// instruments write, leading zeros and all) are that text already, the point five digits from
// the right, so they are split at once with parseAngle's arithmetic; anything else goes through
// the text.
bool sexagesimalWord(std::string_view t, double v, double& radians) {
    const bool negative = !t.empty() && t[0] == '-';
    const std::string_view digits = t.substr(!t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0);
    // Below 1e15 the double v is n exactly and "%.5f" of v / 100000 is its digits.
    bool plain = !digits.empty();
    uint64_t n = 0;
    for (size_t i = 0; plain && i < digits.size(); ++i) {
        plain = isDigit(digits[i]) && n < 100000000000000u;
        n = n * 10 + uint64_t(digits[i] - '0');
    }
    if (!plain) {
        double degrees = 0;
        if (!loneAngle(formatFixed(v / 100000.0, 5), true, degrees)) return false;
        radians = degrees * kPi / 180.0;
        return true;
    }
    const uint64_t frac = n % 100000;
    const double m = double(frac / 1000), s = double(frac / 10 % 100) + double(frac % 10) / 10.0;
    if (m >= 60 || s >= 60) return false;
    const double degrees = double(n / 100000) + m / 60.0 + s / 3600.0;
    radians = (negative ? -degrees : degrees) * kPi / 180.0;
    return true;
}

} // namespace

double gsiAngle(std::string_view digits, char unitCode, bool& ok) {
    ok = false;
    const std::string_view t = trimQuotedView(digits);
    const size_t len = decimalPrefix(t);
    if (len == 0 || len != t.size()) return 0;
    const double v = decimalValue(t);
    if (!std::isfinite(v)) return 0;
    double r = 0;
    switch (unitCode) {
    case '3': r = v / 100000.0 * kPi / 180.0; break;
    case '4':
        if (!sexagesimalWord(t, v, r)) return 0;
        break;
    case '5': r = v / 10000.0 * 2.0 * kPi / 6400.0; break;
    default: r = v / 100000.0 * kPi / 200.0; break;
    }
    if (beyondAnyReading(r)) return 0;
    ok = true;
    return r;
}

} // namespace kz
