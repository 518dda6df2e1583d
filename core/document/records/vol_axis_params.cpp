/*
 * Turns a platform's parameters into key=value text and back, both directions driven by one table
 * that ties each key to a member of VolAxisParams. Writing walks the table in order; reading cuts
 * the text into pieces, finds each key in the table and converts the value by the field's kind.
 * Numbers go through to_chars and from_chars, so the program's locale cannot change the text. A
 * new parameter therefore needs its member, a table row and the larger array size, and is then
 * both written and read.
 */
#include "core/document/records/vol_axis_params.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace kz {

namespace {

enum class Kind { Int, Bool, Double, Text };

// Only the member pointer that matches `kind` is set; the others stay null, so `kind` must be
// tested before one is followed.
struct Field {
    const char* key;
    Kind kind;
    int32_t VolAxisParams::*i = nullptr;
    bool VolAxisParams::*b = nullptr;
    double VolAxisParams::*d = nullptr;
    std::string VolAxisParams::*t = nullptr;
};

// The member's type is checked against the kind here: a double member passed to I() does not
// compile.
constexpr Field I(const char* k, int32_t VolAxisParams::*m) { return {k, Kind::Int, m, nullptr, nullptr, nullptr}; }
constexpr Field B(const char* k, bool VolAxisParams::*m) { return {k, Kind::Bool, nullptr, m, nullptr, nullptr}; }
constexpr Field D(const char* k, double VolAxisParams::*m) { return {k, Kind::Double, nullptr, nullptr, m, nullptr}; }
constexpr Field T(const char* k, std::string VolAxisParams::*m) {
    return {k, Kind::Text, nullptr, nullptr, nullptr, m};
}

using P = VolAxisParams;
// In the order the writer emits them.
const std::array<Field, 49> kFields = {
    I("axis", &P::axis),
    I("left", &P::left),
    I("right", &P::right),
    B("rev", &P::rev),
    B("lines", &P::lines),
    D("z0", &P::z0),
    D("slope", &P::slope),
    D("wl", &P::wl),
    D("wr", &P::wr),
    D("step", &P::step),
    D("secInt", &P::secInt),
    D("exag", &P::exag),
    D("secExag", &P::secExag),
    D("stInt", &P::stInt),
    I("table", &P::table),
    B("profile", &P::profile),
    B("sections", &P::sections),
    B("plan", &P::plan),
    B("tSum", &P::tSum),
    B("tVol", &P::tVol),
    B("tCot", &P::tCot),
    B("sheet", &P::sheet),
    B("talude", &P::talude),
    B("tEnds", &P::tEnds),
    B("bal", &P::bal),
    D("secExt", &P::secExt),
    B("secFit", &P::secFit),
    B("loc", &P::loc),
    B("secBands", &P::secBands),
    D("secBandInt", &P::secBandInt),
    D("tCut", &P::tCut),
    D("tFill", &P::tFill),
    I("style", &P::style),
    B("cmp", &P::cmp),
    I("idx", &P::idx),
    B("hasPt", &P::hasPt),
    D("px", &P::px),
    D("py", &P::py),
    T("sheetName", &P::sheetName),
    T("an0", &P::an0),
    T("an1", &P::an1),
    T("an2", &P::an2),
    T("secDel", &P::secDel),
    T("secList", &P::secList),
    B("contour", &P::contour),
    I("cross", &P::cross),
    D("xs", &P::xs),
    I("side", &P::side),
    D("txtH", &P::txtH),
};

// A value with more than 12 significant digits comes back rounded: 1234567.891234 is stored as
// 1234567.89123. The longest result has 19 characters, so `buf` cannot run out.
std::string doubleText(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 12);
    return std::string(buf, r.ptr);
}

// atof in the "C" locale: blanks skipped, an optional sign, the longest number prefix, else 0.
double atofC(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // from_chars takes no sign of its own; a second sign reads as no number.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) return 0;
    double v = 0;
    // Stops at the first character that does not fit the number, so "12,5" reads as 12.
    const auto r = std::from_chars(s.data() + i, s.data() + s.size(), v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // The C library gives the overflowed magnitude; keep its sign.
        const double big = HUGE_VAL;
        return negative ? -big : big;
    }
    if (r.ec != std::errc()) return 0;
    return negative ? -v : v;
}

// Converting a double outside the int32_t range is undefined, so NaN and both limits are dealt
// with before the cast; -2.9 gives -2.
int32_t truncated(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return int32_t(v);
}

std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\' || c == ';') out += '\\';
        out += c;
    }
    return out;
}

std::string unescaped(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Only the two escapes the writer makes; any other backslash is an older text's own.
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == ';')) ++i;
        out += s[i];
    }
    return out;
}

} // namespace

std::string writeVolAxisParams(const VolAxisParams& p) {
    std::string out;
    for (const Field& f : kFields) {
        if (!out.empty()) out += ';';
        out += f.key;
        out += '=';
        switch (f.kind) {
        case Kind::Int: out += std::to_string(p.*f.i); break;
        case Kind::Bool: out += p.*f.b ? '1' : '0'; break;
        case Kind::Double: out += doubleText(p.*f.d); break;
        case Kind::Text: out += escaped(p.*f.t); break;
        }
    }
    return out;
}

VolAxisParams readVolAxisParams(const std::string& text) {
    VolAxisParams p;
    // Set before the loop so that a secFit key in the text can still overrule it.
    p.secFit = false;
    size_t pos = 0;
    while (pos < text.size()) {
        // The piece ends at the next ";" not escaped by a backslash.
        size_t end = pos;
        while (end < text.size() && text[end] != ';') end += text[end] == '\\' && end + 1 < text.size() ? 2 : 1;
        const std::string piece = text.substr(pos, end - pos);
        // Steps over the ";"; after the last piece this lies one beyond the text, which ends the
        // loop.
        pos = end + 1;
        // Later "=" signs belong to the value, which is why the writer leaves them unescaped.
        const size_t eq = piece.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = piece.substr(0, eq), value = piece.substr(eq + 1);
        for (const Field& f : kFields) {
            if (key != f.key) continue;
            if (f.kind == Kind::Text) {
                p.*f.t = unescaped(value);
                break;
            }
            // Ints and bools are read as doubles first: "1e3" gives the int 1000, and "0.5"
            // truncates to 0, a false bool.
            const double v = atofC(value);
            if (f.kind == Kind::Double) p.*f.d = v;
            else if (f.kind == Kind::Int) p.*f.i = truncated(v);
            else p.*f.b = truncated(v) != 0;
            break;
        }
    }
    return p;
}

} // namespace kz
