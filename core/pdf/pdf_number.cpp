#include "core/pdf/pdf_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace kz::pdfw {

namespace {

// Exact decimal rounding of the binary value, the digits "%.3f" would give.
void appendExact(std::string& out, double v) {
    char buf[400]; // the longest finite double in fixed notation with 3 decimals fits
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    const char* end = res.ptr;
    while (end > buf && end[-1] == '0') --end;
    if (end > buf && end[-1] == '.') --end;
    if (end - buf == 2 && buf[0] == '-' && buf[1] == '0') {
        out += '0';
        return;
    }
    out.append(buf, size_t(end - buf));
}

// Thousandths n written as an integer part and up to 3 decimals.
void appendThousandths(std::string& out, int64_t n) {
    if (n == 0) {
        out += '0';
        return;
    }
    char buf[32];
    char* p = buf + sizeof buf;
    uint64_t u = n < 0 ? uint64_t(-n) : uint64_t(n);
    uint32_t frac = uint32_t(u % 1000);
    u /= 1000;
    int digits = 3;
    while (digits > 0 && frac % 10 == 0) {
        frac /= 10;
        --digits;
    }
    for (int i = 0; i < digits; ++i) {
        *--p = char('0' + frac % 10);
        frac /= 10;
    }
    if (digits > 0) *--p = '.';
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u > 0);
    if (n < 0) *--p = '-';
    out.append(p, size_t(buf + sizeof buf - p));
}

} // namespace

void appendNum(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += '0';
        return;
    }
    // Fast path: below 1e12 thousandths the product v * 1000 is off by less than 2e-4 from the
    // exact value, so unless it lies close to a half the nearest integer is the exact rounding.
    const double s = v * 1000.0;
    if (std::fabs(s) < 1e12) {
        const double fl = std::floor(s);
        const double frac = s - fl;
        if (std::fabs(frac - 0.5) > 1e-3) {
            appendThousandths(out, int64_t(frac > 0.5 ? fl + 1 : fl));
            return;
        }
    }
    appendExact(out, v);
}

std::string fmtNum(double v) {
    std::string s;
    appendNum(s, v);
    return s;
}

} // namespace kz::pdfw
