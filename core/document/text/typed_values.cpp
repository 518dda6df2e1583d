/*
 * Reads what a person types as numbers, sizes, scales, angles and stations, and writes distances
 * as station texts. The number readers rest on parseNum, which takes a comma or a point as the
 * decimal mark, and the angle readers on typedDegrees, so a change to either reaches all their
 * callers. The station writers split a distance into a whole count and a remainder, then carry a
 * remainder that would print as a full station. splitStation falls back on the interval in
 * processState() when the one passed is not positive, so the same call can give another text once
 * that state changes.
 */
#include "core/document/text/typed_values.h"

#include "core/document/text/angle_text.h"
#include "core/document/text/number_scan.h"
#include "core/document/text/text.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/geometry/base/geom2d.h"
#include "core/document/text/number_text.h"
#include "core/host/process_state.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace kz {

namespace {

void replaceCommas(std::string& t) {
    for (char& c : t)
        if (c == ',') c = '.';
}

std::string intText(int64_t n) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, r.ptr);
}

// A whole station number within the 32-bit range "%d" prints, clamped while still a double so
// that no distance or interval can make the conversion undefined; not a number gives 0.
int64_t stationNumber(double stations) {
    // NaN must leave first: std::clamp would pass it on, and converting it to an integer is
    // undefined. The 64-bit result also lets the callers add one to the largest clamped number
    // without overflow.
    if (std::isnan(stations)) return 0;
    return int64_t(std::clamp(std::floor(stations), -2147483648.0, 2147483647.0));
}

// The metres past a station, never negative nor a negative zero nor beyond all measure.
double remainderPast(double r) { return r > 0 && std::isfinite(r) ? r : 0.0; }

// Station number and remainder: n = floor(d / L + 1e-9), r = d - n L, never negative.
void splitStation(double distance, double interval, int64_t& n, double& r, double& length) {
    length = interval > 0
        ? interval
        : (processState().stationInterval > 0 ? processState().stationInterval : kDefaultStationInterval);
    // The 1e-9 keeps a quotient a hair below a whole number from falling to the station before.
    // With 20 m stations 45.5 gives 2 and 5.5; floor makes -5 station -1 with 15 left over.
    n = stationNumber(distance / length + 1e-9);
    r = remainderPast(distance - double(n) * length);
}

} // namespace

bool parseNum(const std::string& text, double& out) {
    std::string t = trim(text);
    if (t.empty()) return false;
    replaceCommas(t);
    size_t len = decimalPrefix(t);
    if (len == 0) return false;
    const double v = decimalValue(std::string_view(t).substr(0, len));
    if (!std::isfinite(v)) return false; // an overflow: no value a drawing can hold
    out = v + 0.0;                       // a typed "-0" is zero: it must not come back as "-0.000"
    // A number followed by other text fails, yet out already holds that number: "12abc" returns
    // false with 12 in out. Callers that must keep their old value on failure read into a local
    // first, as parseSize does.
    return len == t.size();
}

bool hasOverflowingNumber(const std::string& text, double limit) {
    std::string t = text;
    replaceCommas(t);
    auto partOfWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_'; };
    for (size_t i = 0; i < t.size();) {
        // A number starts only where no letter, digit, "." or "_" stands before it, so the digits
        // of "P1000" are passed over one by one. In "10-20" the "-" follows a digit and is
        // skipped, and 20 is then read without a sign.
        const size_t len = i > 0 && partOfWord(t[i - 1]) ? 0 : decimalPrefix(std::string_view(t).substr(i));
        if (len == 0) {
            ++i;
            continue;
        }
        const double v = decimalValue(std::string_view(t).substr(i, len));
        if (!std::isfinite(v) || std::fabs(v) >= limit) return true;
        i += len;
    }
    return false;
}

bool parseSize(const std::string& text, double& out) {
    double v = 0;
    if (!parseNum(text, v) || !(v > 0) || !inCoordinateRange(v)) return false;
    out = v;
    return true;
}

// Edits the caller's text: the blanks and one H or V are removed and the letter is reported as a
// capital, 0 when there is none. A marker at the end is taken before one at the front. "2h" leaves
// "2" with marker H; zero and negative terms are refused.
bool parseRatioTerm(std::string& text, double& out, char& marker) {
    text = trim(text);
    marker = 0;
    auto isMarker = [](char c) { return c == 'H' || c == 'V' || c == 'h' || c == 'v'; };
    if (!text.empty() && isMarker(text.back())) {
        marker = char(text.back() & ~0x20);
        text.pop_back();
    } else if (!text.empty() && isMarker(text.front())) {
        marker = char(text.front() & ~0x20);
        text.erase(0, 1);
    }
    return parseNum(text, out) && out > 0;
}

bool parseScale(const std::string& text, double& out) {
    std::string t = trim(text);
    if (t.empty()) return false;
    double v = 0;
    // A plain number is the scale itself and needs no separator. Zero or a negative number is
    // still written to out although the result is false.
    if (parseNum(t, v)) {
        out = v;
        return v > 0;
    }
    size_t sep = t.find_first_of(":/");
    if (sep == std::string::npos) return false;
    std::string left = t.substr(0, sep), right = t.substr(sep + 1);
    double l = 0, r = 0;
    char lm = 0, rm = 0;
    if (!parseRatioTerm(left, l, lm) || !parseRatioTerm(right, r, rm)) return false;
    // Markers decide before position does, giving horizontal over vertical: "2H:1V" and "1V:2H"
    // are both 2. Without markers the term that is not 1 is the scale, so "1:500" gives 500; when
    // neither is 1 the second is divided by the first, "2:3" giving 1.5.
    if (lm == 'H' || rm == 'V') v = l / r;
    else if (rm == 'H' || lm == 'V') v = r / l;
    else if (std::fabs(l - 1) < 1e-12) v = r;
    else if (std::fabs(r - 1) < 1e-12) v = l;
    else v = r / l;
    if (!std::isfinite(v)) return false;
    out = v;
    return v > 0;
}

namespace {

bool typedDegrees(std::string_view text, double& degrees) {
    AngleNotation typed;
    typed.parts = AngleParts::Marks;
    double d = 0;
    if (!angleDegrees(text, typed, d) || beyondAnyReading(d * kPi / 180.0)) return false;
    degrees = d + 0.0; // "-0d00'00" is no turn, not a negative one
    return true;
}

} // namespace

bool parseTypedDegrees(const std::string& text, double& degrees) { return typedDegrees(text, degrees); }

bool parseTypedAngle(const std::string& text, double& radians) {
    double degrees = 0;
    if (!typedDegrees(text, degrees)) return false;
    radians = degrees * kPi / 180.0;
    return true;
}

bool parseAngleList(const std::string& text, std::vector<double>& degrees, std::string& bad) {
    // Values collect in a local list, so degrees receives either the complete list or, on failure,
    // nothing, with the refused piece in bad. Blanks separate as well, so an angle cannot contain
    // one. Runs of separators leave empty pieces, which are skipped; an empty text succeeds with
    // an empty list.
    std::vector<double> read;
    for (size_t i = 0; i <= text.size();) {
        size_t j = text.find_first_of("; \t", i);
        if (j == std::string::npos) j = text.size();
        const std::string_view piece = std::string_view(text).substr(i, j - i);
        double d = 0;
        if (!piece.empty() && !typedDegrees(piece, d)) {
            bad = std::string(piece);
            degrees.clear();
            return false;
        }
        if (!piece.empty()) read.push_back(d);
        i = j + 1;
    }
    degrees = std::move(read);
    return true;
}

std::string stationText(double distance, double interval) {
    int64_t n = 0;
    double r = 0, length = 0;
    splitStation(distance, interval, n, r, length);
    // A remainder within half a centimetre of the full length would print as the length itself. At
    // 39.996 with 20 m stations the text is "2+0.00" instead of "1+20.00".
    if (r >= length - 0.005) {
        ++n;
        r = 0;
    }
    return intText(n) + "+" + formatFixed(r, 2);
}

std::string stationTextShort(double distance, double interval) {
    int64_t n = 0;
    double r = 0, length = 0;
    splitStation(distance, interval, n, r, length);
    if (r > length - 0.005) return intText(n + 1) + "+0";
    // Whole remainders must leave here, because stripping the zeros of "10.00" below would also
    // leave a bare point. With 20 m stations 45.003 reads "2+5" and 45.5 reads "2+5.5".
    if (std::fabs(r - std::round(r)) < 0.005) return intText(n) + "+" + formatFixed(std::round(r), 0);
    std::string s = formatFixed(r, 2);
    while (!s.empty() && s.back() == '0') s.pop_back();
    return intText(n) + "+" + s;
}

bool parseStationValue(const std::string& text, double stationLength, double& out) {
    double v = 0;
    // A text that is a number as a whole is a distance, not a station count. Otherwise the first
    // "+" splits it: "2+5,5" with 20 m stations is 2 x 20 + 5.5 = 45.5. out changes only on
    // success.
    if (parseNum(text, v)) {
        out = v;
        return true;
    }
    const size_t plus = text.find('+');
    if (plus == std::string::npos) return false;
    double n = 0, r = 0;
    if (!parseNum(text.substr(0, plus), n) || !parseNum(text.substr(plus + 1), r)) return false;
    v = n * stationLength + r;
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string kmStationText(double distance) {
    int64_t n = stationNumber(distance / 1000.0 + 1e-9);
    double r = remainderPast(distance - 1000.0 * double(n));
    // From 999.995 the two decimals would round to "1000.00", a fourth integer digit, so the
    // kilometre takes it over. The padding then always starts from a remainder below that: 1005
    // gives "5.00", padded to "1+005.00".
    if (r >= 999.995) {
        ++n;
        r = 0;
    }
    std::string m = formatFixed(r, 2);
    while (m.size() < 6) m.insert(m.begin(), '0'); // %06.2f: three integer digits
    return intText(n) + "+" + m;
}

} // namespace kz
