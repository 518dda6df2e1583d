/*
 * Turns delimited text with a header line into GNSS points. The header settles three things before
 * any point is read: the separator, whether a comma can be a decimal mark, and which column holds
 * each kind of value. Each later line is cut into views and read through that column map, ending
 * as an appended point, as a line counted as unread, or as a refusal that fails the whole text
 * with its line number. The public function runs this into a list of its own under a memory guard
 * and hands the points over once all of them are read.
 */
#include "core/survey/gnss/gnss_csv.h"

#include "core/document/text/angle_text.h"
#include "core/host/allocation_guard.h"
#include "core/document/text/text.h"
#include "core/survey/text/field_numbers.h"
#include "core/survey/text/lines_fields.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kz {

namespace {

// The values index the column array in readPoints, with kKinds as its size. The header loop tries
// kName to kAntenna in this order through matches(), while the kinds after kAntenna are chosen by
// precisionKind(), so a new kind must go on the right side of kAntenna.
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
// Without a space the whole key is the last word, so "north" and "sigma north" both give "north".
std::string_view lastWord(std::string_view s) {
    const size_t space = s.rfind(' ');
    return space == std::string_view::npos ? s : s.substr(space + 1);
}

// Asked before matches(), because a key such as "latitude sd" also begins with "latitude" and
// would otherwise take the latitude column.
bool isPrecisionKey(std::string_view k) {
    return contains(k, "rms") || contains(k, "sigma") || contains(k, "desvio") || contains(k, "prec") ||
           startsWith(k, "sd") || startsWith(k, "std") || contains(k, " sd") || contains(k, " std");
}

// The tests are loose, so their order decides. "sigma e" passes the height tests and is the
// easting by its last letter; "rms" alone meets none and gives -1, which makes the header loop
// pass the column over.
int precisionKind(std::string_view k) {
    if (contains(k, "hrms")) return kSigmaH;
    // A key naming both directions is left to the height test below, which looks for "vert".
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

// Short names must equal the whole key, since "h", "e" or "n" occur inside many other words. That
// also keeps "antenna height" out of kHeight, leaving it for kAntenna.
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

// Double quotes go with the blanks at both ends, so a cell holding "P1" in quotes gives P1.
std::string_view trimView(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The fields of a line as views, cut at every separator.
void cutFields(std::string_view line, char separator, std::vector<std::string_view>& fields) {
    // The caller reuses one vector for all lines. The views point into the text, which must
    // outlive them; "a;;b" gives three fields, the middle one empty, so columns keep their
    // positions.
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

// A column the header lacks (-1) and a line too short to reach it both read as an empty cell, so
// callers need no test of their own.
std::string_view valueAt(const std::vector<std::string_view>& fields, int column) {
    if (column < 0 || size_t(column) >= fields.size()) return {};
    return trimView(fields[size_t(column)]);
}

// Why a point holds numbers no receiver gives: a plane coordinate, a height, a precision or an
// antenna height beyond the Earth's size; empty for a sound one.
std::string impossibleGnssPoint(const GnssPoint& p) {
    // NaN marks a coordinate or height the line did not give, so it is ruled out before the size
    // is judged.
    if (!std::isnan(p.east) && beyondTheEarth(p.east))
        return outOfReachText("coordenada E além do tamanho da Terra", p.east, " m");
    if (!std::isnan(p.north) && beyondTheEarth(p.north))
        return outOfReachText("coordenada N além do tamanho da Terra", p.north, " m");
    if (!std::isnan(p.height) && beyondTheEarth(p.height))
        return outOfReachText("cota além do tamanho da Terra", p.height, " m");
    for (const double sigma : {p.sigmaEast, p.sigmaNorth, p.sigmaHeight})
        if (beyondTheEarth(sigma)) return outOfReachText("precisao além do tamanho da Terra", sigma, " m");
    if (beyondTheEarth(p.antennaHeight))
        return outOfReachText("altura da antena além do tamanho da Terra", p.antennaHeight, " m");
    return {};
}

// number() takes its message for an unreadable cell from these. Both height columns share one
// entry and the four precision columns another.
constexpr ReadingNames kEastNames{"coordenada E", "coordenada E invalida", " m"};
constexpr ReadingNames kNorthNames{"coordenada N", "coordenada N invalida", " m"};
constexpr ReadingNames kHeightNames{"cota", "cota invalida", " m"};
constexpr ReadingNames kSigmaNames{"precisao", "precisao invalida", " m"};
constexpr ReadingNames kAntennaNames{"altura da antena", "altura da antena invalida", " m"};

// On failure the points read so far stay in the list, so the caller passes one it can discard. The
// two counters are not reset here: unread is added to, and cutLine is written only when a cut line
// is met.
bool readPoints(std::string_view text, std::vector<GnssPoint>& points, std::string& error, size_t& unread,
                size_t& cutLine) {
    size_t pos = 0, lineNumber = 0;
    std::string_view line;
    bool header = false;
    while (nextLine(text, pos, line)) {
        // Blank lines count too, so the numbers in the messages match the lines of the file.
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
    // The semicolon is looked for first and the comma is the fallback, so a header such as
    // "Nome;E;N,m" is cut at the semicolons.
    const char separator = line.find(';') != std::string_view::npos    ? ';'
                           : line.find('\t') != std::string_view::npos ? '\t'
                                                                       : ',';
    // In a comma-separated file "1,5" has already been cut into two fields, so a comma can be a
    // decimal mark only with the other separators.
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
            // The first column of a kind keeps it. A later heading that fits the same kind is
            // offered to the kinds after it, and left out when none takes it.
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
    // One complete pair is enough; when the header has both, a point can carry both.
    const bool geographic = column[kLatitude] >= 0 && column[kLongitude] >= 0;
    const bool plane = column[kEast] >= 0 && column[kNorth] >= 0;
    if (!geographic && !plane) {
        error = "cabecalho sem coordenadas (Latitude/Longitude ou E/N)";
        return false;
    }
    // Success is judged by the points added here, whatever the list held on entry.
    const size_t before = points.size();
    // The header names every column a whole line holds.
    WholeLines whole(FieldLayout::Delimited, FieldKeys::Positional);
    whole.countFields("", fields.size());
    constexpr double kRoot2 = 1.4142135623730951;
    while (nextLine(text, pos, line)) {
        ++lineNumber;
        if (trimView(line).empty()) continue;
        cutFields(line, separator, fields);
        // Asked before anything is read from the line, so a truncated last line is reported
        // through cutLine instead of being refused or counted as unread.
        if (whole.cutByTheEnd(text, pos, "", fields)) {
            cutLine = lineNumber;
            break;
        }
        const std::string_view name = valueAt(fields, column[kName]);
        if (name.empty()) {
            ++unread;
            continue;
        }
        const auto refuse = [&](std::string_view why) {
            error = "linha " + std::to_string(lineNumber) + ": ";
            error.append(why);
            return false;
        };
        // Every number by the one rule of survey text: an empty column holds none, anything else
        // that is no number refuses the line (how far a number reaches is said below).
        std::string why;
        // True means the cell held something, even something unreadable. The first complaint stays
        // in why and refuses the line once all the cells are read. A finite number out of reach is
        // still stored, so that impossibleGnssPoint() can name its value.
        const auto number = [&](int kind, const ReadingNames& names, double& out) {
            double v = 0;
            const Reading r = surveyReading(valueAt(fields, column[kind]), v, decimalComma);
            if (r == Reading::Number || (r == Reading::OutOfReach && std::isfinite(v))) out = v;
            else if (r != Reading::Absent && why.empty()) why = names.invalid;
            return r != Reading::Absent;
        };
        GnssPoint p;
        if (geographic) {
            const std::string_view latText = valueAt(fields, column[kLatitude]);
            const std::string_view lonText = valueAt(fields, column[kLongitude]);
            double lat = 0, lon = 0;
            if (!latText.empty() && !parseLatLon(latText, false, lat)) return refuse("latitude invalida");
            if (!lonText.empty() && !parseLatLon(lonText, true, lon)) return refuse("longitude invalida");
            // One angle without the other is still checked, but neither is stored.
            if (!latText.empty() && !lonText.empty()) {
                p.latitude = lat;
                p.longitude = lon;
            }
        }
        number(kEast, kEastNames, p.east);
        number(kNorth, kNorthNames, p.north);
        // The choice is made for each line: the ellipsoidal height wins, and the other column
        // serves only where that cell is empty. An unreadable ellipsoidal height refuses the line
        // and does not fall back.
        if (!number(kEllipsoidal, kHeightNames, p.height)) number(kHeight, kHeightNames, p.height);
        number(kSigmaEast, kSigmaNames, p.sigmaEast);
        number(kSigmaNorth, kSigmaNames, p.sigmaNorth);
        double horizontal = 0;
        // A single horizontal precision is shared equally, so that the squares of both parts add
        // up to its square: 0.020 gives about 0.0141 for each. A direction with a column of its
        // own is left alone, even when its cell is empty.
        if (number(kSigmaH, kSigmaNames, horizontal) && why.empty()) {
            if (column[kSigmaEast] < 0) p.sigmaEast = horizontal / kRoot2;
            if (column[kSigmaNorth] < 0) p.sigmaNorth = horizontal / kRoot2;
        }
        number(kSigmaHeight, kSigmaNames, p.sigmaHeight);
        number(kAntenna, kAntennaNames, p.antennaHeight);
        if (!why.empty()) return refuse(why);
        const bool hasGeo = !std::isnan(p.latitude) && !std::isnan(p.longitude);
        const bool hasPlane = !std::isnan(p.east) && !std::isnan(p.north);
        // This comes after the refusal above, so an unreadable number fails the text even on a
        // line without coordinates.
        if (!hasGeo && !hasPlane) {
            ++unread;
            continue;
        }
        p.name = std::string(name);
        p.code = std::string(valueAt(fields, column[kCode]));
        p.solution = std::string(valueAt(fields, column[kSolution]));
        if (const std::string impossible = impossibleGnssPoint(p); !impossible.empty()) return refuse(impossible);
        points.push_back(std::move(p));
    }
    if (points.size() == before) {
        error = "nenhum ponto com coordenadas";
        return false;
    }
    return true;
}

} // namespace

// Both counters may be null. They are written once the reading succeeds, before the points are
// appended, and left untouched when it fails.
bool readGnssCsv(std::string_view text, std::vector<GnssPoint>& points, std::string& error, size_t* unread,
                 size_t* cutLine) {
    // Read into a list of its own, so that a failure (memory included) appends nothing.
    std::vector<GnssPoint> read;
    size_t passedOver = 0, cut = 0;
    if (!readWithinMemory(error, [] { return std::string(); },
                          [&] { return readPoints(text, read, error, passedOver, cut); }))
        return false;
    if (unread) *unread = passedOver;
    if (cutLine) *cutLine = cut;
    // An empty list takes the new one by swapping, which needs no second block of memory.
    if (points.empty()) {
        points.swap(read);
        return true;
    }
    return readWithinMemory(error, [] { return std::string(); }, [&] {
        // Making room first means that running out of memory here happens before any point is
        // moved.
        points.reserve(points.size() + read.size());
        points.insert(points.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
        return true;
    });
}

} // namespace kz
