#include "core/document/text/number_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "core/document/text/fixed_decimal.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

constexpr size_t kMaxFixedLength = 63;
// A double's exact decimal expansion ends within 1074 fraction digits: beyond that the digits are
// zeros and can no longer change the rounding, so a larger precision is formatted at this one.
constexpr int kMaxExactDecimals = 1100;

} // namespace

std::string formatFixed(double value, int decimals) {
    if (decimals < 0) decimals = 6;
    char quick[32];
    if (const char* end = fixedDecimalChars(quick, value, decimals)) return std::string(quick, size_t(end - quick));
    const int exact = decimals < kMaxExactDecimals ? decimals : kMaxExactDecimals;
    // sign + 309 integer digits + "." + fraction digits
    char buf[1 + 309 + 1 + kMaxExactDecimals + 8];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, exact);
    std::string out(buf, res.ec == std::errc() ? res.ptr : buf);
    // The zeros past the exact expansion only as far as the text goes: any count costs the same.
    if (decimals > exact && std::isfinite(value) && out.size() < kMaxFixedLength)
        out.append(std::min(size_t(decimals - exact), kMaxFixedLength - out.size()), '0');
    if (out.size() > kMaxFixedLength) out.resize(kMaxFixedLength);
    return out;
}

void appendFixed(std::string& out, double value, int decimals) {
    if (!std::isfinite(value)) value = 0;
    // Fixed notation of 1e308 with 10 decimals needs about 320 characters.
    char buf[400];
    if (const char* end = fixedDecimalChars(buf, value, decimals)) {
        out.append(buf, size_t(end - buf));
        return;
    }
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    out.append(buf, r.ec == std::errc() ? r.ptr : buf);
}

std::string fmtNumTrim(double value, int decimals) {
    std::string text = formatFixed(value, decimals);
    if (text.find('.') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string scaleRatioText(double n) {
    if (!(n > 0) || !std::isfinite(n)) return "1:?";
    return withDecimalComma(n >= 1 ? "1:" + fmtNumTrim(n, 2) : fmtNumTrim(1 / n, 2) + ":1");
}

std::string significantText(double value, int digits) {
    if (!(value != 0) || !std::isfinite(value)) return fmtNumTrim(value, 0);
    const int d = std::clamp(digits, 1, 12);
    const int decimals = std::clamp(d - 1 - int(std::floor(std::log10(std::fabs(value)))), 0, 15);
    return fmtNumTrim(value, decimals);
}

std::string groupedFigureText(double value, int digits, char separator) {
    std::string text = withDecimalComma(significantText(value, digits));
    if (!std::isfinite(value)) return text;
    const size_t first = text[0] == '-' ? 1 : 0;
    size_t end = text.find(',');
    if (end == std::string::npos) end = text.size();
    for (size_t at = end; at > first + 3; at -= 3) text.insert(at - 3, 1, separator);
    return text;
}

std::string wholeNumberText(double value) { return formatFixed(std::round(value) + 0.0, 0); }

std::string formatDms(double a) {
    const double degrees = a * 180.0 / kPi;
    // No angle text for these, nor for an angle whose degrees pass the range of a double.
    if (!std::isfinite(degrees)) return formatFixed(degrees, 1);
    const double b = std::fabs(degrees);
    double d = std::trunc(b);
    // Clamped while still a double: the conversion to int is defined for every input.
    const double m = std::clamp((b - d) * 60.0, 0.0, 59.999999);
    int minutes = static_cast<int>(m);
    double s = (m - minutes) * 60.0;
    if (s >= 59.95) {
        ++minutes;
        s = 0;
    }
    if (minutes > 59) {
        d += 1;
        minutes = 0;
    }

    std::string out;
    if (a < 0) out += '-';
    out += formatFixed(d, 0); // whole degrees, exact digits even past the int range
    out += 'd';
    out += char('0' + minutes / 10);
    out += char('0' + minutes % 10);
    out += '\'';
    const std::string sec = formatFixed(s, 1); // "%04.1f": at least 4 characters, zero-padded
    if (sec.size() < 4) out.append(4 - sec.size(), '0');
    out += sec;
    out += '"';
    return out;
}

std::string formatAzimuth(double a) {
    std::string t = formatDms(normAngle(a));
    if (t.compare(0, 4, "360d") == 0) t.replace(0, 4, "0d", 2);
    return t;
}

void fmtG6(char (&buffer)[40], double value) {
    // to_chars in the general form with a precision is "%.6g" in the C locale.
    const auto res = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::general, 6);
    *(res.ec == std::errc() ? res.ptr : buffer) = '\0';
}

std::string dmsText(double a, int decimals) {
    const int n = std::clamp(decimals, 0, 9);
    const double degrees = std::fabs(a * 180.0 / kPi);
    if (!std::isfinite(degrees)) return formatFixed(a * 180.0 / kPi, 0);
    const double unitsPerSecond = std::pow(10.0, n);
    const double t = std::round(degrees * 3600.0 * unitsPerSecond);
    std::string d, sec;
    int minutes = 0;
    if (t < 9.0e18) {
        // Whole units: degrees, minutes and seconds split exactly, never 60 seconds.
        const uint64_t units = uint64_t(t), per = uint64_t(unitsPerSecond);
        const uint64_t whole = units / per, frac = units % per;
        d = formatFixed(double(whole / 3600), 0);
        minutes = int(whole % 3600 / 60);
        sec = std::to_string(whole % 60);
        if (sec.size() < 2) sec.insert(0, 1, '0');
        if (n > 0) {
            std::string f = std::to_string(frac);
            sec += '.';
            sec.append(size_t(n) - std::min(f.size(), size_t(n)), '0');
            sec += f;
        }
    } else {
        // Past the exact range the seconds are below a unit's precision anyway. Where even the
        // count of units passes the range of a double (an angle of some 1e300 degrees), the
        // degrees are all there is to write: split, the count would give a minute that is not a
        // number, and no int holds that.
        const bool counted = std::isfinite(t);
        const double whole = counted ? std::floor(t / unitsPerSecond / 3600.0) : std::floor(degrees);
        const double s = counted ? t / unitsPerSecond - whole * 3600.0 : 0.0;
        minutes = int(std::clamp(std::floor(s / 60.0), 0.0, 59.0));
        d = formatFixed(whole, 0);
        sec = formatFixed(std::max(0.0, s - minutes * 60.0), n);
        const size_t width = n > 0 ? size_t(n) + 3 : 2;
        if (sec.size() < width) sec.insert(0, width - sec.size(), '0');
    }
    std::string out;
    if (a < 0) out += '-';
    out += d;
    out += "\xC2\xB0";
    out += char('0' + minutes / 10);
    out += char('0' + minutes % 10);
    out += '\'';
    out += sec;
    out += '"';
    if (out.size() > 63) out.resize(63);
    return out;
}

std::string formatComma(double value, int decimals) { return withDecimalComma(formatFixed(value, decimals)); }

std::string commaNumberText(double value, int decimals) {
    if (std::isfinite(value) && std::fabs(value - std::round(value)) < 1e-9) return wholeNumberText(value);
    std::string text = formatComma(value, decimals < 0 ? 3 : decimals);
    if (text.find(',') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == ',') text.pop_back();
    return text;
}

std::string withDecimalComma(std::string text) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == '.' && digit(text[i - 1]) && digit(text[i + 1])) text[i] = ',';
    // A number that rounds to zero reads as zero: a person reads "-0,000" as a fault. The minus
    // of a number's own (not one between two figures, "1-0") goes when only zeros follow it.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '-' || !digit(text[i + 1]) || (i > 0 && (digit(text[i - 1]) || std::isalpha(uint8_t(text[i - 1])))))
            continue;
        // The number runs on through the marks between its figures: an angle's degree sign and
        // minutes mark ("-0°00'12,0\"" keeps its minus) and a station's plus ("-0+5,00").
        const auto mark = [&](size_t k) -> size_t {
            if (k + 1 < text.size() && (text[k] == ',' || text[k] == '\'' || text[k] == '+') && digit(text[k + 1])) return 1;
            if (k + 2 < text.size() && uint8_t(text[k]) == 0xC2 && uint8_t(text[k + 1]) == 0xB0 && digit(text[k + 2]))
                return 2;
            return 0;
        };
        size_t e = i + 1;
        bool zero = true;
        while (e < text.size()) {
            if (digit(text[e])) {
                zero = zero && text[e] == '0';
                ++e;
            } else if (const size_t m = mark(e)) {
                e += m;
            } else {
                break;
            }
        }
        if (zero) text.erase(i, 1);
    }
    return text;
}

} // namespace kz
