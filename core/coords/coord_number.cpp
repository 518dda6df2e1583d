/*
 * Converts numbers to and from text independently of the locale, and narrows doubles to int within
 * bounds. Failures yield ordinary values, not errors.
 */
#include "core/coords/coord_number.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace kz {

// The digits are significant ones, not decimals: 1234.5678 with 6 gives 1234.57.
std::string formatGeneral(double value, int digits) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    if (r.ec != std::errc()) return "0";
    return std::string(buf, r.ptr);
}

// Reads the number at the start and ignores what follows, so "12.5abc" gives 12.5. Text without a
// number, or with two signs such as "+-5", gives 0.
double leadingDouble(std::string_view text) {
    size_t i = 0;
    while (
        i < text.size() &&
        (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' || text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars takes no sign of its own beyond '-' and no '+'; the sign is applied here.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) return 0;
    double value = 0;
    const auto r = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // As strtod: overflow gives infinity, underflow zero.
        const std::string_view digits = text.substr(i, size_t(r.ptr - (text.data() + i)));
        const size_t e = digits.find_first_of("eE");
        // An out-of-range result leaves value unset, so the exponent's sign decides: "1e-400"
        // becomes 0 and "-1e400" minus infinity.
        const bool tiny = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
        value = tiny ? 0.0 : HUGE_VAL;
    } else if (r.ec != std::errc()) {
        return 0;
    }
    return negative ? -value : value;
}

// The bounds are tested before the cast because converting a double outside int's range is
// undefined. Inside them the fraction is dropped: 7.9 within 0 to 10 gives 7.
int clampToInt(double value, int lo, int hi) {
    if (!(value >= double(lo))) return lo; // NaN lands here too
    if (value >= double(hi)) return hi;
    return int(value);
}

} // namespace kz
