/*
 * Turns numbers and angles into the memorial's texts by rounding first and then splitting the
 * result into digit groups or degrees, minutes and seconds. The functions share no state. Both
 * angle functions carry rounding upwards, so neither minutes nor seconds print as 60.
 */
#include "core/survey/memorial/memorial_numbers.h"

#include <cmath>
#include <numbers>

#include "core/document/text/number_text.h"

namespace kz {

namespace {

constexpr const char* kDegree = "\xC2\xB0";

// At least two digits; appended so that GCC sees no string inserted before another.
void appendTwoDigits(std::string& out, long long v) {
    if (v < 10) out += '0';
    out += std::to_string(v);
}

} // namespace

std::string memorialNumberText(double value, int decimals) {
    const int d = decimals < 0 ? 0 : decimals > 6 ? 6 : decimals;
    const std::string fixed = formatFixed(std::fabs(value), d);
    const size_t point = fixed.find('.');
    const std::string whole = fixed.substr(0, point);
    std::string out;
    if (value < 0) out += '-';
    for (size_t i = 0; i < whole.size(); ++i) {
        // A dot goes in where the digits left are a multiple of three: in 1234567 before index 1
        // (six left) and index 4 (three left).
        if (i > 0 && (whole.size() - i) % 3 == 0) out += '.';
        out += whole[i];
    }
    if (point != std::string::npos) {
        out += ',';
        out.append(fixed, point + 1);
    }
    return out;
}

std::string memorialDmsText(double degrees) {
    // Whole ten-thousandths of a second, counted in integers so that no minute reads 60.
    if (!std::isfinite(degrees) || std::fabs(degrees) > 1e9) return formatFixed(degrees, 0);
    // 12.9999999999 rounds to 468000000 units, exactly 13°00'00,0000".
    const long long a = std::llround(std::fabs(degrees) * 3600.0 * 10000.0);
    const long long wholeDegrees = a / 36000000;
    const long long rest = a % 36000000;
    const long long minutes = rest / 600000;
    const long long tenThousandths = rest % 600000;
    const std::string fraction = std::to_string(tenThousandths % 10000);
    std::string out;
    if (degrees < 0) out += '-';
    out += std::to_string(wholeDegrees);
    out += kDegree;
    appendTwoDigits(out, minutes);
    out += '\'';
    appendTwoDigits(out, tenThousandths / 10000);
    out += ',';
    // The remainder has one to four digits, so 5 is padded to 0005 and the count can't go
    // negative.
    out.append(4 - fraction.size(), '0');
    out += fraction;
    out += '"';
    return out;
}

std::string memorialAzimuthText(double radians) {
    const double turn = 2 * std::numbers::pi;
    if (!std::isfinite(radians)) return formatFixed(radians, 0);
    double a = std::fmod(radians, turn);
    if (a < 0) a += turn;
    const double g = a * 180.0 / std::numbers::pi;
    long long d = (long long)std::floor(g);
    const double m = (g - double(d)) * 60.0;
    long long s = (long long)std::round((m - std::floor(m)) * 60.0);
    long long minutes = (long long)std::floor(m);
    // Seconds carry before minutes, and the final modulo closes the turn: 359°59'59.7" becomes
    // 0°00'00".
    if (s >= 60) {
        s = 0;
        minutes += 1;
    }
    if (minutes >= 60) {
        minutes = 0;
        d += 1;
    }
    d %= 360;
    std::string out = std::to_string(d);
    out += kDegree;
    appendTwoDigits(out, minutes);
    out += '\'';
    appendTwoDigits(out, s);
    out += '"';
    return out;
}

} // namespace kz
