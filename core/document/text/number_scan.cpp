/*
 * Finds and converts decimal numbers in two steps: decimalPrefix measures how much of the text is
 * a number, and decimalValue converts exactly that stretch. leadingNumber chains them after
 * skipping blanks, so from_chars never meets "inf" or "nan" there.
 */
#include "core/document/text/number_scan.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace kz {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

} // namespace

size_t decimalPrefix(std::string_view s) {
    size_t i = 0, n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    // Digits on either side of the point are enough: "5." and ".5" both give 2, while "+." gives
    // 0.
    if (digits == 0) return 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < n && isDigit(s[j])) {
            while (j < n && isDigit(s[j])) ++j;
            // The exponent counts only once a digit is seen, so "2e+" gives 1 and "2e+3" gives 4.
            i = j;
        }
    }
    return i;
}

double decimalValue(std::string_view s) {
    // from_chars takes no leading "+".
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars reports overflow and underflow with this same code and leaves v as it was, so the
    // result has to be chosen here: "-1e400" gives -HUGE_VAL.
    if (r.ec == std::errc::result_out_of_range) {
        bool neg = !s.empty() && s[0] == '-';
        size_t e = s.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
        v = tiny ? (neg ? -0.0 : 0.0) : (neg ? -HUGE_VAL : HUGE_VAL);
    }
    return v;
}

double leadingNumber(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    s.remove_prefix(i);
    size_t len = decimalPrefix(s);
    return len ? decimalValue(s.substr(0, len)) : 0.0;
}

} // namespace kz
