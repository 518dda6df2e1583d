#include "core/survey/gnss/gnss_csv.h"

#include "core/document/text/number_scan.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/host/allocation_guard.h"
#include "core/document/text/text.h"
#include "core/survey/text/field_numbers.h"
#include "core/survey/text/lines_fields.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kz {

namespace {

enum Kind {
    kName, kCode, kLatitude, kLongitude, kEast, kNorth, kEllipsoidal, kHeight, kSolution, kAntenna,
    kSigmaH, kSigmaHeight, kSigmaEast, kSigmaNorth, kKinds
};

bool contains(std::string_view s, std::string_view w) { return s.find(w) != std::string_view::npos; }
bool startsWith(std::string_view s, std::string_view w) { return s.substr(0, w.size()) == w; }
bool endsWith(std::string_view s, char c) { return !s.empty() && s.back() == c; }
bool isOneOf(std::string_view s, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
        if (s == w) return true;
    return false;
}
std::string_view lastWord(std::string_view s) {
    const size_t space = s.rfind(' ');
    return space == std::string_view::npos ? s : s.substr(space + 1);
}

bool isPrecisionKey(std::string_view k) {
    return contains(k, "rms") || contains(k, "sigma") || contains(k, "desvio") || contains(k, "prec") ||
           startsWith(k, "sd") || startsWith(k, "std") || contains(k, " sd") || contains(k, " std");
}

int precisionKind(std::string_view k) {
    if (contains(k, "hrms")) return kSigmaH;
    if (contains(k, "horiz") && !contains(k, "vert")) return kSigmaH;
    // A direction written out in full as the last word is the northing's: the ending tests below
    // would take "sigma north" for the height and "sigma norte" for the easting.
    if (isOneOf(lastWord(k), {"north", "norte", "latitude", "lat"})) return kSigmaNorth;
    if (contains(k, "vrms") || contains(k, "vert") || contains(k, "elev") || contains(k, "alt") ||
        contains(k, "height") || contains(k, " h") || contains(k, " z") || contains(k, " u") || endsWith(k, 'h') ||
        endsWith(k, 'u') || endsWith(k, 'z') || contains(k, "cota"))
        return kSigmaHeight;
    if (contains(k, "east") || contains(k, "este") || contains(k, "lon") || endsWith(k, 'e') || endsWith(k, 'x') ||
        contains(k, " e ") || contains(k, " x "))
        return kSigmaEast;
    if (contains(k, "north") || contains(k, "norte") || contains(k, "lat") || endsWith(k, 'n') || endsWith(k, 'y'))
        return kSigmaNorth;
    return -1;
}

bool matches(int kind, std::string_view k) {
    switch (kind) {
    case kName: return isOneOf(k, {"name", "nome", "ponto", "pt", "point", "id", "point id", "pto", "numero", "num"});
    case kCode: return isOneOf(k, {"code", "codigo", "desc", "descricao", "description", "feature", "obs"});
    case kLatitude: return k == "lat" || startsWith(k, "latitude");
    case kLongitude: return k == "lon" || k == "long" || startsWith(k, "longitude");
    case kEast: return isOneOf(k, {"e", "este", "easting", "x", "leste", "coord e", "e m", "x m"});
    case kNorth: return isOneOf(k, {"n", "norte", "northing", "y", "coord n", "n m", "y m"});
    case kEllipsoidal:
        return contains(k, "ellipsoid") || contains(k, "elipsoid") || contains(k, "geometrica") || k == "h elip" ||
               k == "hel";
    case kHeight:
        return isOneOf(k, {"h", "alt", "altitude", "elevation", "elev", "cota", "z", "height", "altura", "z m", "h m",
                           "ortometrica"});
    case kSolution: return contains(k, "solution") || contains(k, "solucao") || contains(k, "status") || contains(k, "fix");
    case kAntenna: return contains(k, "ant") && (contains(k, "height") || contains(k, "altura"));
    default: return false;
    }
}

std::string_view trimView(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The fields of a line as views, cut at every separator.
void cutFields(std::string_view line, char separator, std::vector<std::string_view>& fields) {
    fields.clear();
    size_t start = 0;
    for (;;) {
        const size_t at = line.find(separator, start);
        if (at == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return;
        }
        fields.push_back(line.substr(start, at - start));
        start = at + 1;
    }
}

std::string_view valueAt(const std::vector<std::string_view>& fields, int column) {
    if (column < 0 || size_t(column) >= fields.size()) return {};
    return trimView(fields[size_t(column)]);
}

bool readValue(const std::vector<std::string_view>& fields, int column, bool decimalComma, double& value) {
    const std::string_view v = valueAt(fields, column);
    if (v.empty()) return false;
    std::string text(v);
    return parseFieldNumber(text, value, decimalComma);
}

constexpr bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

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

bool parseLatLon(std::string_view text, bool longitude, double& degrees) {
    std::string s = trimField(text);
    if (s.empty()) return false;
    s = upperAscii(std::move(s));
    int sign = 1;
    bool hemisphere = false;
    // A hemisphere word at the end, then one at the start; each must stand apart from any letter
    // next to it ("2.35E+01" has none: its E is inside the number).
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
    for (char& c : s)
        if (c == ',') c = '.';
    double value = 0;
    const std::string_view rest = trimQuotedView(s);
    if (rest.empty()) return false;
    if (numberInText(rest, value, false)) {
        if (value >= 0) value *= sign;
    } else {
        // Degrees, minutes and seconds: every run of digits, points and minus signs is a number.
        double parts[3] = {0, 0, 0};
        int count = 0;
        size_t i = 0;
        while (i < rest.size()) {
            const char c = rest[i];
            // Anything else (signs, spaces, words such as "graus") only separates the numbers.
            if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < rest.size() && ((rest[end] >= '0' && rest[end] <= '9') || rest[end] == '.' || rest[end] == '-'))
                ++end;
            const std::string_view run = rest.substr(i, end - i);
            const size_t n = decimalPrefix(run);
            if (count < 3) parts[count] = n ? decimalValue(run.substr(0, n)) : 0;
            ++count;
            i = end;
        }
        if (count == 0) return false;
        double d = parts[0];
        if (d < 0) {
            sign = -1;
            d = -d;
        }
        if (parts[1] < 0 || parts[2] < 0 || parts[1] >= 60 || parts[2] >= 60) return false;
        value = sign * (d + parts[1] / 60 + parts[2] / 3600);
    }
    if (!std::isfinite(value) || std::fabs(value) > (longitude ? 180 : 90)) return false;
    degrees = value;
    return true;
}

namespace {

// Why a point holds numbers no receiver gives: a plane coordinate outside the program's range,
// a height, a precision or an antenna height beyond the Earth's size; empty for a sound one.
std::string impossibleGnssPoint(const GnssPoint& p) {
    if (!std::isnan(p.east) && !inCoordinateRange(p.east))
        return outOfReachText("coordenada E fora do alcance do programa", p.east, "");
    if (!std::isnan(p.north) && !inCoordinateRange(p.north))
        return outOfReachText("coordenada N fora do alcance do programa", p.north, "");
    if (!std::isnan(p.height) && beyondTheEarth(p.height))
        return outOfReachText("cota alem do tamanho da Terra", p.height, " m");
    for (const double sigma : {p.sigmaEast, p.sigmaNorth, p.sigmaHeight})
        if (beyondTheEarth(sigma)) return outOfReachText("precisao alem do tamanho da Terra", sigma, " m");
    if (beyondTheEarth(p.antennaHeight))
        return outOfReachText("altura da antena alem do tamanho da Terra", p.antennaHeight, " m");
    return {};
}

bool readPoints(std::string_view text, std::vector<GnssPoint>& points, std::string& error, size_t& unread) {
    size_t pos = 0, lineNumber = 0;
    std::string_view line;
    bool header = false;
    while (nextLine(text, pos, line)) {
        ++lineNumber;
        if (!trimView(line).empty()) {
            header = true;
            break;
        }
    }
    if (!header) {
        error = "arquivo vazio";
        return false;
    }
    const char separator = line.find(';') != std::string_view::npos    ? ';'
                           : line.find('\t') != std::string_view::npos ? '\t'
                                                                       : ',';
    const bool decimalComma = separator != ',';
    int column[kKinds];
    for (int& c : column) c = -1;
    std::vector<std::string_view> fields;
    cutFields(line, separator, fields);
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string key = foldKey(fields[i]);
        if (isPrecisionKey(key)) {
            const int kind = precisionKind(key);
            if (kind >= 0 && column[kind] < 0) column[kind] = int(i);
            continue;
        }
        for (int kind = kName; kind <= kAntenna; ++kind) {
            if (column[kind] < 0 && matches(kind, key)) {
                column[kind] = int(i);
                break;
            }
        }
    }
    if (column[kName] < 0) {
        error = "cabecalho sem a coluna do nome do ponto (Nome/Name/Ponto)";
        return false;
    }
    const bool geographic = column[kLatitude] >= 0 && column[kLongitude] >= 0;
    const bool plane = column[kEast] >= 0 && column[kNorth] >= 0;
    if (!geographic && !plane) {
        error = "cabecalho sem coordenadas (Latitude/Longitude ou E/N)";
        return false;
    }
    const size_t before = points.size();
    size_t fieldsBefore = fields.size(); // of the header, then of the line before
    constexpr double kRoot2 = 1.4142135623730951;
    while (nextLine(text, pos, line)) {
        ++lineNumber;
        if (trimView(line).empty()) continue;
        cutFields(line, separator, fields);
        // The last line, with no line feed after it and fewer fields than the header and the
        // line before it, was cut by the end of the file: its last field is a number cut short,
        // the rest are missing.
        const bool cut = pos >= text.size() && text.back() != '\n' && fields.size() < fieldsBefore;
        fieldsBefore = std::min(fieldsBefore, fields.size());
        if (cut) {
            ++unread;
            continue;
        }
        const std::string_view name = valueAt(fields, column[kName]);
        if (name.empty()) {
            ++unread;
            continue;
        }
        GnssPoint p;
        if (geographic) {
            double lat = 0, lon = 0;
            if (parseLatLon(valueAt(fields, column[kLatitude]), false, lat) &&
                parseLatLon(valueAt(fields, column[kLongitude]), true, lon)) {
                p.latitude = lat;
                p.longitude = lon;
            }
        }
        double v = 0;
        if (readValue(fields, column[kEast], decimalComma, v)) p.east = v;
        if (readValue(fields, column[kNorth], decimalComma, v)) p.north = v;
        const bool hasGeo = !std::isnan(p.latitude) && !std::isnan(p.longitude);
        const bool hasPlane = !std::isnan(p.east) && !std::isnan(p.north);
        if (!hasGeo && !hasPlane) {
            ++unread;
            continue;
        }
        p.name = std::string(name);
        p.code = std::string(valueAt(fields, column[kCode]));
        p.solution = std::string(valueAt(fields, column[kSolution]));
        if (readValue(fields, column[kEllipsoidal], decimalComma, v) || readValue(fields, column[kHeight], decimalComma, v))
            p.height = v;
        if (readValue(fields, column[kSigmaEast], decimalComma, v)) p.sigmaEast = v;
        if (readValue(fields, column[kSigmaNorth], decimalComma, v)) p.sigmaNorth = v;
        if (readValue(fields, column[kSigmaH], decimalComma, v)) {
            if (column[kSigmaEast] < 0) p.sigmaEast = v / kRoot2;
            if (column[kSigmaNorth] < 0) p.sigmaNorth = v / kRoot2;
        }
        if (readValue(fields, column[kSigmaHeight], decimalComma, v)) p.sigmaHeight = v;
        if (readValue(fields, column[kAntenna], decimalComma, v)) p.antennaHeight = v;
        if (const std::string why = impossibleGnssPoint(p); !why.empty()) {
            error = "linha " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
        points.push_back(std::move(p));
    }
    if (points.size() == before) {
        error = "nenhum ponto com coordenadas";
        return false;
    }
    return true;
}

} // namespace

bool readGnssCsv(std::string_view text, std::vector<GnssPoint>& points, std::string& error, size_t* unread) {
    // Read into a list of its own, so that a failure (memory included) appends nothing.
    std::vector<GnssPoint> read;
    size_t passedOver = 0;
    if (!readWithinMemory(error, [] { return std::string(); },
                          [&] { return readPoints(text, read, error, passedOver); }))
        return false;
    if (unread) *unread = passedOver;
    if (points.empty()) {
        points.swap(read);
        return true;
    }
    return readWithinMemory(error, [] { return std::string(); }, [&] {
        points.reserve(points.size() + read.size());
        points.insert(points.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
        return true;
    });
}

} // namespace kz
