#include "core/document/text/angle_text.h"

#include "core/document/text/number_scan.h"
#include "core/document/text/text.h"
#include "core/geometry/base/geom2d.h"

#include <cmath>
#include <string>

namespace kz {

namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
constexpr bool isQuote(char c) { return c == '"' || c == '\''; }
constexpr bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// Blanks around the text, and its quotes when it begins with one: a spreadsheet's '90' is 90,
// while the seconds' mark closing 12°30'45" stays.
std::string_view outerTrim(std::string_view t) {
    while (!t.empty() && isBlank(t.front())) t.remove_prefix(1);
    while (!t.empty() && isBlank(t.back())) t.remove_suffix(1);
    if (t.empty() || !isQuote(t.front())) return t;
    while (!t.empty() && (isQuote(t.front()) || isBlank(t.front()))) t.remove_prefix(1);
    while (!t.empty() && (isQuote(t.back()) || isBlank(t.back()))) t.remove_suffix(1);
    return t;
}

enum Place { kDegrees = 0, kMinutes = 1, kSeconds = 2, kUnmarked = 3 };

struct Mark {
    std::string_view text;
    Place place;
    bool word; // letters: not followed by another letter, in either case
};
// Longer marks first, so that "''" is not read as two minute marks nor "graus" as "grau".
constexpr Mark kMarks[] = {
    {"\xC2\xB0", kDegrees, false},
    {"\xC2\xBA", kDegrees, false},
    {"\xB0", kDegrees, false},
    {"\xBA", kDegrees, false},
    {"graus", kDegrees, true},
    {"grau", kDegrees, true},
    {"d", kDegrees, true},
    {"''", kSeconds, false},
    {"'", kMinutes, false},
    {"\xE2\x80\xB2", kMinutes, false},
    {"\xE2\x80\x99", kMinutes, false},
    {"\xC2\xB4", kMinutes, false},
    {"minutos", kMinutes, true},
    {"min", kMinutes, true},
    {"\"", kSeconds, false},
    {"\xE2\x80\xB3", kSeconds, false},
    {"\xE2\x80\x9D", kSeconds, false},
    {"segundos", kSeconds, true},
    {"seg", kSeconds, true},
};

// The mark at t[i], its length in `length`; kUnmarked when there is none.
Place markAt(std::string_view t, size_t i, size_t& length) {
    for (const Mark& m : kMarks) {
        if (t.size() - i < m.text.size()) continue;
        bool same = true;
        for (size_t k = 0; same && k < m.text.size(); ++k) same = (m.word ? lower(t[i + k]) : t[i + k]) == m.text[k];
        if (!same) continue;
        if (m.word && i + m.text.size() < t.size() && isLetter(t[i + m.text.size()])) continue;
        length = m.text.size();
        return m.place;
    }
    length = 0;
    return kUnmarked;
}

// The value of a run of digits holding at most one decimal point ("," as one with comma).
bool runValue(std::string_view run, bool comma, double& value) {
    std::string digits(run);
    size_t points = 0, count = 0;
    for (char& c : digits) {
        if (c == '.' || (comma && c == ',')) {
            c = '.';
            ++points;
        } else if (isDigit(c)) {
            ++count;
        } else {
            return false;
        }
    }
    if (count == 0 || points > 1) return false;
    value = decimalValue(digits);
    return std::isfinite(value);
}

// DDD.MMSS...: whole degrees before the point, then two digits of minutes, two of seconds and
// any more as decimals of the seconds, the digits after the point padded with zeros to four.
bool packedDegrees(std::string_view run, bool comma, double& degrees) {
    size_t point = 0;
    while (point < run.size() && run[point] != '.' && !(comma && run[point] == ',')) ++point;
    if (point == run.size()) return runValue(run, comma, degrees);
    double d = 0;
    if (point > 0 && !runValue(run.substr(0, point), comma, d)) return false;
    std::string frac(run.substr(point + 1));
    for (const char c : frac)
        if (!isDigit(c)) return false; // a second point, an exponent
    if (point == 0 && frac.empty()) return false;
    if (frac.size() < 4) frac.append(4 - frac.size(), '0');
    const double m = double((frac[0] - '0') * 10 + (frac[1] - '0'));
    double s = double((frac[2] - '0') * 10 + (frac[3] - '0'));
    if (frac.size() > 4) s += decimalValue("0." + frac.substr(4));
    if (m >= 60 || s >= 60) return false;
    degrees = d + m / 60.0 + s / 3600.0;
    return true;
}

// The lone number that is all of t (no sign of its own), in the unit of the text.
bool loneNumber(std::string_view t, const AngleNotation& n, double& value) {
    if (t.empty() || t[0] == '+' || t[0] == '-') return false;
    if (n.packed) return packedDegrees(t, n.decimalComma, value);
    std::string points(t);
    if (n.decimalComma)
        for (char& c : points)
            if (c == ',') c = '.';
    if (decimalPrefix(points) != points.size()) return false;
    const double v = decimalValue(points);
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

// Degrees, minutes and seconds: t after its sign.
bool partedDegrees(std::string_view t, const AngleNotation& n, double& degrees) {
    double parts[3] = {0, 0, 0};
    bool given[3] = {false, false, false};
    int next = kDegrees, count = 0;
    bool fraction = false, singleMark = true;
    std::string_view firstRun;
    size_t i = 0;
    while (true) {
        const size_t start = i;
        while (i < t.size() && (isDigit(t[i]) || t[i] == '.' || (n.decimalComma && t[i] == ','))) ++i;
        const std::string_view run = t.substr(start, i - start);
        double v = 0;
        // Only the last number may have decimals: "12.5 30" is no angle.
        if (run.empty() || fraction || !runValue(run, n.decimalComma, v)) return false;
        fraction = run.find_first_of(".,") != std::string_view::npos;
        const size_t afterNumber = i;
        while (i < t.size() && isBlank(t[i])) ++i;
        size_t length = 0;
        const Place mark = markAt(t, i, length);
        const int place = mark == kUnmarked ? next : int(mark);
        if (place < next || place > kSeconds) return false;
        parts[place] = v;
        given[place] = true;
        next = place + 1;
        if (count++ == 0) firstRun = run;
        singleMark = singleMark && (mark == kUnmarked || mark == kDegrees);
        i += length;
        while (i < t.size() && isBlank(t[i])) ++i;
        if (i == t.size()) break;
        if (mark != kUnmarked) continue; // the mark parts it from the next number
        // An unmarked number is parted from the next as the notation allows.
        if (n.parts != AngleParts::Any) return false;
        if (t[i] == ':' || t[i] == '-') {
            // Between two numbers, touching both: "12-30", never "12 -30" (a minus of its own)
            // nor "12:30:".
            if (i != afterNumber || i + 1 == t.size() || !(isDigit(t[i + 1]) || t[i + 1] == '.')) return false;
            ++i;
        } else if (i == afterNumber) {
            return false; // a letter or any other byte right after the number
        }
    }
    if (count == 1 && singleMark) return loneNumber(firstRun, n, degrees);
    if ((given[kMinutes] && parts[kMinutes] >= 60) || (given[kSeconds] && parts[kSeconds] >= 60)) return false;
    const double d = parts[kDegrees] + parts[kMinutes] / 60.0 + parts[kSeconds] / 3600.0;
    if (!std::isfinite(d)) return false;
    degrees = d;
    return true;
}

struct Hemisphere {
    std::string_view word;
    int sign;
    bool longitude;
};
// Longest first, so that "NORTE" is not read as its "E".
constexpr Hemisphere kHemispheres[] = {
    {"NORTE", 1, false}, {"NORTH", 1, false}, {"SOUTH", -1, false}, {"LESTE", 1, true}, {"OESTE", -1, true},
    {"EAST", 1, true},   {"WEST", -1, true},  {"SUL", -1, false},   {"N", 1, false},    {"S", -1, false},
    {"E", 1, true},      {"W", -1, true},     {"L", 1, true},       {"O", -1, true},
};

} // namespace

bool angleDegrees(std::string_view text, const AngleNotation& notation, double& degrees) {
    std::string_view t = outerTrim(text);
    if (t.empty()) return false;
    const bool negative = t[0] == '-';
    if (t[0] == '-' || t[0] == '+') t.remove_prefix(1);
    double v = 0;
    if (!loneNumber(t, notation, v) && (notation.parts == AngleParts::None || !partedDegrees(t, notation, v)))
        return false;
    degrees = negative ? -v : v;
    return true;
}

bool beyondAnyReading(double radians) { return !(std::fabs(radians) <= kMostAngleTurns * 2 * kPi); }

bool parseLatLon(std::string_view text, bool longitude, double& degrees) {
    // Trimmed as every angle text is: a quote at the end is the seconds' mark unless one opens the
    // text ("30\"" is 30 seconds, "\"-23.5\"" a quoted field).
    std::string s = upperAscii(std::string(outerTrim(text)));
    if (s.empty()) return false;
    int sign = 1;
    bool hemisphere = false;
    // A hemisphere word at the end, then one at the start; each must stand apart from any letter
    // next to it ("2.35E+01" has none: its E is inside the number; "23 GRAUS" ends in no S).
    for (const Hemisphere& h : kHemispheres) {
        if (s.size() >= h.word.size() && s.compare(s.size() - h.word.size(), h.word.size(), h.word) == 0 &&
            (s.size() == h.word.size() || !isLetter(s[s.size() - h.word.size() - 1]))) {
            if (h.longitude != longitude) return false;
            sign = h.sign;
            hemisphere = true;
            s.resize(s.size() - h.word.size());
            break;
        }
    }
    for (const Hemisphere& h : kHemispheres) {
        if (s.size() >= h.word.size() && s.compare(0, h.word.size(), h.word) == 0 &&
            (s.size() == h.word.size() || !isLetter(s[h.word.size()]))) {
            if (h.longitude != longitude || hemisphere) return false;
            sign = h.sign;
            hemisphere = true;
            s.erase(0, h.word.size());
            break;
        }
    }
    const std::string_view rest = outerTrim(s);
    double value = 0;
    if (!angleDegrees(rest, AngleNotation{}, value)) return false;
    // A written sign and a hemisphere say the same or the text is refused: "-23.5 N" is -23,5 or
    // 23,5, and which was meant cannot be known.
    if (hemisphere && ((rest[0] == '-' && sign > 0) || (rest[0] == '+' && sign < 0))) return false;
    if (rest[0] != '-') value *= sign;
    if (!std::isfinite(value) || std::fabs(value) > (longitude ? 180 : 90)) return false;
    degrees = value;
    return true;
}

} // namespace kz
