/*
 * Converts numbers to and from text with no dependence on the locale. The append functions format
 * into a stack buffer and add the result to the caller's string. The field functions read one
 * leading number and answer 0 or a limit instead of reporting failure, while the scan functions
 * walk a data line and do report text that is no number.
 */
#include "core/io/native/kzd_number.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kz {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

const char* skipBlanks(const char* p, const char* end) {
    while (p != end && blank(*p)) ++p;
    return p;
}

} // namespace

void appendInt(std::string& out, int64_t v) {
    char buf[24];
    // The longest int64 takes 20 characters, so the result always fits and r.ec needs no check.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void appendGeneral(std::string& out, double v, int digits) {
    if (!std::isfinite(v)) v = 0;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    out.append(buf, r.ptr);
}

void appendShortest(std::string& out, double v) {
    if (!std::isfinite(v)) v = 0;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

int32_t fieldInt(std::string_view s) {
    const char* p = skipBlanks(s.data(), s.data() + s.size());
    const char* end = s.data() + s.size();
    if (p != end && *p == '+') ++p;
    int64_t v = 0;
    const auto r = std::from_chars(p, end, v);
    // On overflow from_chars leaves v at 0, so the sign is taken from the text:
    // "-99999999999999999999" gives INT32_MIN.
    if (r.ec == std::errc::result_out_of_range) return (p != end && *p == '-') ? INT32_MIN : INT32_MAX;
    if (r.ec != std::errc()) return 0;
    if (v < INT32_MIN) return INT32_MIN;
    if (v > INT32_MAX) return INT32_MAX;
    return int32_t(v);
}

double fieldReal(std::string_view s) {
    const char* end = s.data() + s.size();
    const char* p = skipBlanks(s.data(), end);
    if (p != end && *p == '+') {
        ++p;
        // With the plus skipped, from_chars would read "+-2" as -2; it counts as no number here.
        if (p != end && *p == '-') return 0;
    }
    double v = 0;
    const auto r = std::from_chars(p, end, v, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(v)) return 0;
    return v;
}

uint64_t fieldCount(std::string_view s) {
    const char* end = s.data() + s.size();
    const char* p = skipBlanks(s.data(), end);
    if (p != end && *p == '+') ++p;
    uint64_t v = 0;
    const auto r = std::from_chars(p, end, v);
    if (r.ec == std::errc::result_out_of_range) return std::numeric_limits<uint64_t>::max();
    return r.ec == std::errc() ? v : 0;
}

int scanReals(std::string_view line, double* out, int n, bool& clean) {
    const char* p = line.data();
    const char* end = p + line.size();
    int got = 0;
    while (got < n) {
        p = skipBlanks(p, end);
        if (p == end) break;
        if (*p == '+' && p + 1 != end && p[1] != '-') ++p;
        double v = 0;
        const auto r = std::from_chars(p, end, v, std::chars_format::general);
        // A number must end at a blank or at the end of the line, so "1.5x" is refused, not read
        // as 1.5. For "1 2 x" with n = 3 the result is 2 and clean is false; a line that merely
        // runs out leaves clean as the caller set it.
        if (r.ec != std::errc() || !std::isfinite(v) || (r.ptr != end && !blank(*r.ptr))) {
            clean = false;
            break;
        }
        out[got++] = v;
        p = r.ptr;
    }
    return got;
}

bool scanInts(std::string_view line, int64_t* out, int n) {
    const char* p = line.data();
    const char* end = p + line.size();
    for (int i = 0; i < n; ++i) {
        p = skipBlanks(p, end);
        const auto r = std::from_chars(p, end, out[i]);
        if (r.ec != std::errc() || (r.ptr != end && !blank(*r.ptr))) return false;
        p = r.ptr;
    }
    // A fourth integer on a line read with n = 3 makes the result false, though out is already
    // filled.
    return skipBlanks(p, end) == end;
}

} // namespace kz
