#include "core/survey/text/survey_angles.h"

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
constexpr bool isPoint(char c) { return c == '.' || c == ','; }

// A run of digits and points as a decimal number: at least one digit and at most one point.
bool runValue(std::string_view run, double& value) {
    char small[64];
    std::string large;
    char* t = small;
    if (run.size() > sizeof small) {
        large.assign(run);
        t = large.data();
    }
    size_t points = 0;
    for (size_t i = 0; i < run.size(); ++i) {
        t[i] = isPoint(run[i]) ? '.' : run[i];
        points += isPoint(run[i]) ? 1 : 0;
    }
    if (points == run.size() || points > 1) return false;
    value = decimalValue(std::string_view(t, run.size()));
    return std::isfinite(value);
}

// The two-digit value at position at of the padded fraction digits.
double twoDigits(std::string_view d, size_t at) { return double((d[at] - '0') * 10 + (d[at + 1] - '0')); }

// DDD.MMSS...: whole degrees before the point, then minutes, seconds and decimals of seconds.
bool packedDegrees(std::string_view run, double& degrees) {
    size_t point = 0;
    while (point < run.size() && !isPoint(run[point])) ++point;
    double d = 0;
    if (point == run.size()) return runValue(run, degrees);
    if (point > 0 && !runValue(run.substr(0, point), d)) return false;
    std::string frac(run.substr(point + 1));
    for (const char c : frac)
        if (!isDigit(c)) return false; // a second point
    if (frac.size() < 4) frac.append(4 - frac.size(), '0');
    const double m = twoDigits(frac, 0);
    double s = twoDigits(frac, 2);
    if (frac.size() > 4) s += decimalValue("0." + frac.substr(4));
    if (m >= 60 || s >= 60) return false;
    degrees = d + m / 60.0 + s / 3600.0;
    return true;
}

} // namespace

bool parseAngle(std::string_view text, bool packedDms, double& radians) {
    std::string_view t = trimQuotedView(text);
    if (t.empty()) return false;
    const bool negative = t[0] == '-';
    if (t[0] == '-' || t[0] == '+') t.remove_prefix(1);
    if (t.empty()) return false;

    std::string_view runs[3];
    size_t count = 0;
    bool separated = false;
    for (size_t i = 0; i < t.size();) {
        if (isDigit(t[i]) || isPoint(t[i])) {
            const size_t start = i;
            while (i < t.size() && (isDigit(t[i]) || isPoint(t[i]))) ++i;
            if (count < 3) runs[count] = t.substr(start, i - start);
            ++count;
        } else {
            separated = true;
            ++i;
        }
    }
    if (count == 0) return false;

    double degrees = 0;
    if (separated && count >= 2) {
        double d = 0, m = 0, s = 0;
        if (!runValue(runs[0], d) || !runValue(runs[1], m) || (count >= 3 && !runValue(runs[2], s))) return false;
        if (m >= 60 || s >= 60) return false;
        degrees = d + m / 60.0 + s / 3600.0;
    } else if (packedDms) {
        if (!packedDegrees(runs[0], degrees)) return false;
    } else if (!runValue(runs[0], degrees)) {
        return false;
    }
    const double r = (negative ? -degrees : degrees) * kPi / 180.0;
    if (!std::isfinite(r)) return false;
    radians = r;
    return true;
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

bool angleByDmsFlag(bool dmsFlag, std::string_view text, double& radians) {
    double v = 0;
    if (!fieldNumber(text, v)) return false;
    if (dmsFlag) return packedDmsAngle(v, radians);
    const double r = v * kPi / 180.0;
    if (!std::isfinite(r)) return false;
    radians = r;
    return true;
}

bool angleByUnitCode(int unitCode, std::string_view text, double& radians) {
    double v = 0;
    if (!fieldNumber(text, v)) return false;
    if (unitCode == 1) return packedDmsAngle(v, radians);
    const double r = unitCode == 2 ? v * kPi / 200.0 : v * kPi / 180.0;
    if (!std::isfinite(r)) return false;
    radians = r;
    return true;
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
    if (!plain) return parseAngle(formatFixed(v / 100000.0, 5), true, radians);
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
    ok = true;
    return r;
}

} // namespace kz
