/*
 * Turns typed text and clicks into the numbers that the line commands work with, and formats
 * coordinates for their messages. Readers return false on bad input, and those for coordinates,
 * directions and stations parse into locals first, so a failed entry does not replace an earlier
 * value. Angles are in radians, and azimuths run clockwise from north. readDistance differs in
 * returning a step result, so a command can pass on anything but kNext unchanged.
 */
#include "core/commands/cogo/line_input.h"

#include <charconv>
#include <cmath>
#include <cctype>

#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {
std::string upper(std::string s) {
    // toupper is undefined for negative values, which a plain char may hold for accented letters,
    // hence the cast.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

// Passing dx first measures from north instead of from the x axis: (1, 0) gives pi/2, and (-1, 0)
// gives -pi/2, which becomes 3pi/2.
double azimuthOf(double dx, double dy) { return normAngle(std::atan2(dx, dy)); }

bool isUndoWord(const std::string& text) {
    const std::string t = upper(text);
    return t == "D" || t == "U" || t == "DESFAZER";
}

// Reads an optional sign and digits and ignores what follows: "12abc" gives 12, and text without
// digits gives 0.
int32_t leadingInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap is one above INT32_MAX so that INT32_MIN can still be reached with a minus sign;
        // the positive case is trimmed below.
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1; // saturate, never overflow
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return int32_t(value);
}

bool readPointNumberList(const std::string& text, std::vector<int32_t>& out, std::string& error) {
    out.clear();
    std::string t = text;
    for (char& c : t)
        if (c == ';' || c == ' ' || c == '\t') c = ',';
    size_t from = 0;
    while (from <= t.size()) {
        size_t comma = t.find(',', from);
        if (comma == std::string::npos) comma = t.size();
        const std::string piece = t.substr(from, comma - from);
        from = comma + 1;
        if (piece.empty()) continue;
        // Searching from the second character leaves a leading minus as a sign, so "-5-3" is the
        // range from -5 to 3.
        const size_t dash = piece.find('-', 1);
        int64_t a = leadingInteger(piece), b = a;
        if (dash != std::string::npos) {
            a = leadingInteger(piece.substr(0, dash));
            b = leadingInteger(piece.substr(dash + 1));
        }
        // Both ends count and 64 bits hold the widest span. "7-4" counts 4 and yields 7, 6, 5, 4.
        // The limit is checked before anything is appended, so a huge range costs no memory.
        const uint64_t count = uint64_t(a <= b ? b - a : a - b) + 1;
        if (count > kMaxPointNumbers - out.size()) {
            error = "Lista grande demais: no maximo " + std::to_string(kMaxPointNumbers) + " numeros.";
            out.clear();
            return false;
        }
        const int64_t step = a <= b ? 1 : -1;
        for (int64_t n = a;; n += step) {
            out.push_back(int32_t(n));
            if (n == b) break;
        }
    }
    return true;
}

bool readNorthEast(const std::string& text, double& north, double& east) {
    char sep = ' ';
    // A semicolon wins over a comma, and a comma over a space, so in "10,5;20,5" the commas stay
    // inside the numbers.
    if (text.find(';') != std::string::npos) sep = ';';
    else if (text.find(',') != std::string::npos) sep = ',';
    const size_t at = text.find(sep);
    if (at == std::string::npos) return false;
    double n = 0, e = 0;
    if (!parseNum(text.substr(0, at), n) || !parseNum(text.substr(at + 1), e)) return false;
    north = n;
    east = e;
    return true;
}

bool readAzimuth(const std::string& text, double& azimuth) {
    double a = 0;
    if (!parseTypedAngle(text, a)) return false;
    azimuth = normAngle(a);
    return true;
}

bool readBearing(const std::string& text, double& azimuth) {
    std::string t;
    for (char c : upper(text))
        if (!std::isspace(static_cast<unsigned char>(c))) t += c;
    if (t.size() < 3) return false;
    const char ns = t.front(), ew = t.back();
    if (ns != 'N' && ns != 'S') return false;
    const bool east = ew == 'E' || ew == 'L';
    if (!east && ew != 'W' && ew != 'O') return false;
    // The negated range test below also rejects NaN, which would pass a plain check for being too
    // small or too large.
    double theta = 0;
    // A quarter turn at most, either side of north or south: "N100E" is no bearing.
    if (!parseTypedAngle(t.substr(1, t.size() - 2), theta) || !(theta >= 0 && theta <= kPi / 2)) return false;
    double az = 0;
    // For 30 degrees, N..E gives 30, N..W 330, S..E 150 and S..W 210.
    if (ns == 'N') az = east ? theta : kTwoPi - theta;
    else az = east ? kPi - theta : kPi + theta;
    azimuth = normAngle(az);
    return true;
}

bool readAngle(const std::string& text, double& angle) { return parseTypedAngle(text, angle); }

bool readStation(const std::string& text, const Alignment& alignment, double& station) {
    const size_t plus = text.find('+');
    double n = 0, r = 0;
    if (plus == std::string::npos) {
        if (!parseNum(text, n)) return false;
        station = n;
        return true;
    }
    if (!parseNum(text.substr(0, plus), n) || !parseNum(text.substr(plus + 1), r)) return false;
    // With an interval of 20, "12+5.5" gives 245.5, while text without a plus is taken as the
    // station itself. Whether it lies on the axis is not checked here.
    const double s = n * alignment.stationInterval + r;
    if (!std::isfinite(s)) return false;
    station = s;
    return true;
}

int32_t readDistance(const Command& command, Editor& editor, const Input& in, double& distance) {
    if (in.kind == kInputPoint) {
        if (!command.hasBase) {
            editor.print("Informe uma distancia (valor ou clique).");
            return kStay;
        }
        // Measured in plan from the base, so a click on the base gives 0, for which addCogoLeg
        // draws nothing.
        distance = std::hypot(in.point.x - command.base.x, in.point.y - command.base.y);
        return kNext;
    }
    if (in.kind == kInputEnter || (in.kind == kInputText && in.text.empty())) return kFinish;
    double d = 0;
    if (in.kind == kInputText && parseNum(in.text, d)) {
        distance = d;
        return kNext;
    }
    editor.print("Informe uma distancia (valor ou clique).");
    return kStay;
}

std::string coordText(double value) {
    // From 1e15 up, three decimals would exceed the precision of a double, so such values and
    // non-finite ones take the scientific form, which fits easily in the buffer.
    if (std::isfinite(value) && std::fabs(value) < 1e15) return formatComma(value, 3);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
    return withDecimalComma(std::string(buffer, result.ptr));
}

} // namespace kz
