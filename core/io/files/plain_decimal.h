#pragma once
#include <cstdint>

// The common shape of a number in a text file, [-]digits[.digits] with no exponent, read without
// the full conversion: when the digits and the power of ten are both exact doubles, one division
// rounds exactly as the full conversion does, so readers take this path first and the full
// conversion only for anything else.
namespace kz {

// Reads such a number at p (before end) and returns the position after it, or null when the text
// there is not of that shape or has too many digits (the caller then converts it in full). The
// decimal point is "." or, with decimalComma, "," too. A following "e" or "E" (an exponent) gives
// null.
inline const char* plainDecimalPrefix(const char* p, const char* end, bool decimalComma, double& out) {
    // Exact powers of ten a double holds.
    static constexpr double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    bool negative = false;
    if (p != end && *p == '-') {
        negative = true;
        ++p;
    }
    uint64_t m = 0;
    int digits = 0, fraction = 0;
    while (p != end && unsigned(*p - '0') < 10) {
        m = m * 10 + uint64_t(*p - '0');
        ++p;
        if (++digits > 19) return nullptr;
    }
    if (p != end && (*p == '.' || (decimalComma && *p == ','))) {
        ++p;
        while (p != end && unsigned(*p - '0') < 10) {
            m = m * 10 + uint64_t(*p - '0');
            ++p;
            ++fraction;
            if (++digits > 19) return nullptr;
        }
    }
    if (digits == 0 || fraction > 22 || m > (uint64_t(1) << 53)) return nullptr;
    if (p != end && (*p == 'e' || *p == 'E')) return nullptr;
    // A whole number needs no division (the one by 1 changes nothing).
    const double v = fraction == 0 ? double(m) : double(m) / kPow10[fraction];
    out = negative ? -v : v;
    return p;
}

} // namespace kz
