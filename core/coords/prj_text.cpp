/*
 * Writes a coordinate system record as one-line well-known text and reads such text back into a
 * record. Writing picks a projection by kind and appends its parameters; reading checks datum and
 * spherical Mercator, collects the parameters in one pass, looks them up with fallbacks, checks
 * their ranges and then settles the kind. The two halves depend on each other: the reader
 * recognises some kinds by the name the writer gives and turns a local plane's scale back into a
 * height. Refusals carry a Portuguese message, and the caller's record is assigned at the very
 * end.
 */
#include "core/coords/prj_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/coords/coord_number.h"
#include "core/document/text/number_scan.h"

namespace kz {

namespace {

// The text ends with GEOGCS still open: its brackets close SPHEROID and DATUM, and crsToWkt adds
// the prime meridian, the unit and the last bracket. Datum 0 and unknown numbers share the SIRGAS
// 2000 text.
const char* geogcsOf(int32_t datum) {
    switch (datum) {
    case 1:
        return "GEOGCS[\"GCS_South_American_1969\",DATUM[\"D_South_American_1969\",SPHEROID[\"GRS_1967_Truncated\","
               "6378160.0,298.25]]";
    case 2:
        return "GEOGCS[\"GCS_Corrego_Alegre\",DATUM[\"D_Corrego_Alegre\",SPHEROID[\"International_1924\",6378388.0,"
               "297.0]]";
    case 3: return "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,298.257223563]]";
    default:
        return "GEOGCS[\"GCS_SIRGAS_2000\",DATUM[\"D_SIRGAS_2000\",SPHEROID[\"GRS_1980\",6378137.0,298.257222101]]";
    }
}

void parameter(std::string& s, const char* name, double value) {
    s += ",PARAMETER[\"";
    s += name;
    s += "\",";
    s += formatGeneral(value, 10);
    s += ']';
}

bool has(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// Datum of the text; -1 for one that is none of the four.
int32_t datumOf(std::string_view u) {
    // Expects upper-cased text and searches all of it; the first match wins, so a text with both
    // SIRGAS and WGS gives 0.
    if (has(u, "SIRGAS")) return 0;
    if (has(u, "SOUTH_AMERICAN") || has(u, "SAD69") || has(u, "SAD_1969") || has(u, "SAD 69")) return 1;
    if (has(u, "CORREGO")) return 2;
    if (has(u, "WGS")) return 3;
    return -1;
}

// The name given by the PROJCS text, upper-cased (the writer's own names mark its own kinds).
std::string_view projcsName(std::string_view u) {
    // A blank between keyword, bracket and quote gives an empty name, and the kind then rests on
    // the projection and its parameters. The result is a view into u, which must outlive it.
    const size_t at = u.find("PROJCS[\"");
    if (at == std::string_view::npos) return {};
    const size_t start = at + 8, end = u.find('"', start);
    return end == std::string_view::npos ? std::string_view{} : u.substr(start, end - start);
}

} // namespace

std::string crsToWkt(const CrsDef& c) {
    if (c.kind == 9) return {};
    // A UTM record without a valid zone has no meridian to write (zone 0 would give -183).
    if (c.kind == 0 && (c.zone < 1 || c.zone > 60)) return {};
    std::string name = crsText(c);
    // The replacement is one for one and runs are kept: crsFromWkt searches names for marks with
    // three underscores in a row, such as ___LTM_MC_.
    for (char& ch : name)
        if (ch == ' ' || ch == '(' || ch == ')' || ch == ',' || ch == '/' || ch == ';') ch = '_';
    std::string s = "PROJCS[\"" + name + "\"," + geogcsOf(c.datum) +
        ",PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";
    switch (c.kind) {
    case 0:
        s += ",PROJECTION[\"Transverse_Mercator\"]";
        parameter(s, "False_Easting", 500000);
        parameter(s, "False_Northing", c.south ? 10000000 : 0);
        // Zone 23 gives 23 * 6 - 183 = -45.
        parameter(s, "Central_Meridian", c.zone * 6.0 - 183);
        parameter(s, "Scale_Factor", 0.9996);
        parameter(s, "Latitude_Of_Origin", 0);
        break;
    case 4:
        s += ",PROJECTION[\"Transverse_Mercator\"]";
        parameter(s, "False_Easting", c.falseEasting);
        parameter(s, "False_Northing", c.falseNorthing);
        parameter(s, "Central_Meridian", c.centralMeridian);
        // The plane's height becomes a scale on a sphere of 6371000 m: 637.1 m gives 1.0001. The
        // two heights are summed, so reading back cannot tell them apart.
        parameter(s, "Scale_Factor", 1 + (c.originHeight + c.heightOffset) / 6371000);
        parameter(s, "Latitude_Of_Origin", c.originLat);
        break;
    case 5:
        s += ",PROJECTION[\"Polyconic\"]";
        parameter(s, "False_Easting", c.falseEasting);
        parameter(s, "False_Northing", c.falseNorthing);
        parameter(s, "Central_Meridian", c.centralMeridian);
        parameter(s, "Latitude_Of_Origin", c.originLat);
        break;
    case 6:
    case 7:
        // Both Albers kinds write the same parameters; reading separates them by name, or failing
        // that by the central meridian.
        s += ",PROJECTION[\"Albers\"]";
        parameter(s, "False_Easting", c.falseEasting);
        parameter(s, "False_Northing", c.falseNorthing);
        parameter(s, "Central_Meridian", c.centralMeridian);
        parameter(s, "Standard_Parallel_1", c.parallel1);
        parameter(s, "Standard_Parallel_2", c.parallel2);
        parameter(s, "Latitude_Of_Origin", c.originLat);
        break;
    case 8:
        s += ",PROJECTION[\"Mercator\"]";
        parameter(s, "False_Easting", c.falseEasting);
        parameter(s, "False_Northing", c.falseNorthing);
        parameter(s, "Central_Meridian", c.centralMeridian);
        parameter(s, "Standard_Parallel_1", c.parallel1);
        break;
    default: // 1, 2, 3 and any unknown kind
        s += ",PROJECTION[\"Transverse_Mercator\"]";
        parameter(s, "False_Easting", c.falseEasting);
        parameter(s, "False_Northing", c.falseNorthing);
        parameter(s, "Central_Meridian", c.centralMeridian);
        parameter(s, "Scale_Factor", c.scaleFactor);
        parameter(s, "Latitude_Of_Origin", 0);
        break;
    }
    s += ",UNIT[\"Meter\",1.0]]";
    return s;
}

namespace {

constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
constexpr char upperOf(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Ignores case for ASCII letters only; other bytes must match exactly.
bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperOf(a[i]) != upperOf(b[i])) return false;
    return true;
}

size_t skipBlanks(std::string_view t, size_t at) {
    while (at < t.size() && isBlank(t[at])) ++at;
    return at;
}

// One PARAMETER["name",value] of the text: the name and the value as written, and how the value
// ended: ']' or ',' after it, 0 when the text ends first.
struct WktParameter {
    size_t line = 1; // of the text, where its keyword stands
    // Views into the scanned text, which must outlive the list.
    std::string_view name, value;
    char end = 0;
    std::string_view following; // after a comma, what reads as more of the number ("5" of "-54,5")
};

// Finds the keyword anywhere in any case and skips it when no bracket and quoted name follow. An
// entry with a name but a missing or cut value is kept, so that parameterValue can refuse it
// instead of silently using the fallback.
std::vector<WktParameter> wktParameters(std::string_view t) {
    std::vector<WktParameter> found;
    constexpr std::string_view kKeyword = "PARAMETER";
    size_t line = 1, counted = 0; // the line of `at`, from the line ends before `counted`
    for (size_t at = 0; at + kKeyword.size() <= t.size(); ++at) {
        if (!sameWord(t.substr(at, kKeyword.size()), kKeyword)) continue;
        // Counting from the previous keyword visits each line end at most once, however many
        // parameters there are.
        line += size_t(std::count(t.begin() + std::ptrdiff_t(counted), t.begin() + std::ptrdiff_t(at), '\n'));
        counted = at;
        size_t i = skipBlanks(t, at + kKeyword.size());
        if (i >= t.size() || (t[i] != '[' && t[i] != '(')) continue;
        i = skipBlanks(t, i + 1);
        if (i >= t.size() || t[i] != '"') continue;
        const size_t nameEnd = t.find('"', i + 1);
        if (nameEnd == std::string_view::npos) continue;
        WktParameter p;
        p.line = line;
        p.name = t.substr(i + 1, nameEnd - i - 1);
        i = skipBlanks(t, nameEnd + 1);
        if (i < t.size() && t[i] == ',') {
            const size_t from = i + 1;
            size_t to = from;
            while (to < t.size() && t[to] != ',' && t[to] != ']' && t[to] != ')') ++to;
            p.value = t.substr(from, to - from);
            while (!p.value.empty() && isBlank(p.value.front())) p.value.remove_prefix(1);
            while (!p.value.empty() && isBlank(p.value.back())) p.value.remove_suffix(1);
            if (to < t.size()) {
                p.end = t[to] == ')' ? ']' : t[to];
                const size_t next = skipBlanks(t, to + 1);
                // In "-54,5]" the value is -54 and following is 5; in "0.0,UNIT[" the letter
                // leaves following empty.
                if (p.end == ',' && next < t.size() && ((t[next] >= '0' && t[next] <= '9') || t[next] == '.')) {
                    size_t last = next;
                    while (last < t.size() && t[last] != ',' && t[last] != ']' && t[last] != ')' && !isBlank(t[last]))
                        ++last;
                    p.following = t.substr(next, last - next);
                }
            }
        } else if (i < t.size()) {
            p.end = t[i] == ')' ? ']' : t[i]; // a name with no value
        }
        found.push_back(p);
        // Resumes after the name, not the value, so a keyword swallowed by an unclosed value is
        // still found.
        at = nameEnd;
    }
    return found;
}

// Tries the names in order and settles on the first one present; later names are then not
// examined. On failure value is left as it was, and why is written only then.
bool parameterValue(const std::vector<WktParameter>& all, const std::vector<std::string_view>& names, double fallback,
                    double& value, std::string& why) {
    for (std::string_view name : names) {
        const WktParameter* first = nullptr;
        for (const WktParameter& p : all) {
            if (!sameWord(p.name, name)) continue;
            // Repeats are compared as written: 0 and 0 pass, 0 and 0.0 are refused as two values.
            if (!first) {
                first = &p;
            } else if (p.value != first->value) {
                why = "linha " + std::to_string(p.line) + ": parâmetro " + std::string(first->name) +
                    " dado duas vezes, " + std::string(first->value) + " e " + std::string(p.value);
                return false;
            }
        }
        if (!first) continue;
        const std::string shown = "linha " + std::to_string(first->line) + ": parâmetro " + std::string(first->name);
        const std::string_view v = first->value;
        // A number that runs to the end of the text may have lost digits, -4 of -45 for instance,
        // so it is refused even though it reads.
        if (first->end == 0 && !v.empty()) {
            why = shown + " sem fim: o texto acaba no número";
            return false;
        }
        if (v.empty()) {
            why = shown + " sem valor";
            return false;
        }
        if (!first->following.empty()) {
            why = shown + " \"" + std::string(v) + "," + std::string(first->following) + "\": a vírgula parte o número";
            return false;
        }
        // The one rule of decimal numbers, all of the text: never the number it begins with.
        const double d = decimalPrefix(v) == v.size() ? decimalValue(v) : std::numeric_limits<double>::quiet_NaN();
        // One test covers a partly read value, made NaN above, and a value that is not finite: in
        // -45X the prefix is 3 of 4 characters.
        if (!std::isfinite(d)) {
            why = shown + " \"" + std::string(v) + "\" não é um número";
            return false;
        }
        value = d + 0.0; // "-0" is no negative meridian
        return true;
    }
    value = fallback;
    return true;
}

} // namespace

bool wktParameter(std::string_view text, const std::vector<std::string_view>& names, double fallback, double& value,
                  std::string& why) {
    return parameterValue(wktParameters(text), names, fallback, value, why);
}

// Each refusal returns before out is assigned, so a failed read leaves it as it was. Missing
// parameters are no refusal: they take 0, or 1 for the scale factor.
bool crsFromWkt(const std::string& text, CrsDef& out, std::string* why) {
    std::string refused;
    const auto refuse = [&](std::string what) {
        if (why) *why = std::move(what);
        return false;
    };
    // The upper-cased copy serves the keyword searches; parameters are taken from the original
    // text, so messages quote the file's own spelling.
    std::string upper = text;
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    const std::string_view u = upper;
    if (!has(u, "PROJCS")) return refuse("sem sistema projetado (PROJCS)");
    const int32_t datum = datumOf(u);
    // Never taken for SIRGAS 2000 silently.
    if (datum < 0) return refuse("datum que não é SIRGAS 2000, SAD 69, Córrego Alegre nem WGS 84");
    // Web Mercator projects the ellipsoid's positions onto a sphere; read as the ellipsoidal
    // Mercator it would be tens of kilometres off.
    if (has(u, "AUXILIARY_SPHERE") || has(u, "PSEUDO-MERCATOR") || has(u, "PSEUDO_MERCATOR") ||
        has(u, "PSEUDO MERCATOR") || has(u, "POPULAR_VISUALISATION") || has(u, "POPULAR VISUALISATION"))
        return refuse("Mercator sobre a esfera (Web Mercator)");
    const std::vector<WktParameter> parameters = wktParameters(text);
    double cm = 0, lat0 = 0, k0 = 1, fe = 0, fn = 0, p1 = 0, p2 = 0;
    if (!parameterValue(parameters, {"CENTRAL_MERIDIAN", "LONGITUDE_OF_CENTER", "LONGITUDE_OF_ORIGIN"}, 0, cm,
                        refused) ||
        !parameterValue(parameters, {"LATITUDE_OF_ORIGIN", "LATITUDE_OF_CENTER"}, 0, lat0, refused) ||
        !parameterValue(parameters, {"SCALE_FACTOR"}, 1, k0, refused) ||
        !parameterValue(parameters, {"FALSE_EASTING"}, 0, fe, refused) ||
        !parameterValue(parameters, {"FALSE_NORTHING"}, 0, fn, refused) ||
        !parameterValue(parameters, {"STANDARD_PARALLEL_1"}, 0, p1, refused) ||
        !parameterValue(parameters, {"STANDARD_PARALLEL_2"}, 0, p2, refused))
        return refuse(refused);
    // Angles within their range, each said as the file writes it.
    const auto beyond = [&](std::initializer_list<std::string_view> names, double value, double most) {
        if (std::fabs(value) <= most) return false;
        // The names come in the same order as in the lookup, so the message quotes the parameter
        // whose value was used.
        for (std::string_view n : names)
            for (const WktParameter& p : parameters)
                if (sameWord(p.name, n)) {
                    const std::string range = formatGeneral(most, 10);
                    refused = "linha " + std::to_string(p.line) + ": parâmetro " + std::string(p.name) + " " +
                        std::string(p.value) + " fora de -" + range + " a " + range;
                    return true;
                }
        return true;
    };
    if (beyond({"CENTRAL_MERIDIAN", "LONGITUDE_OF_CENTER", "LONGITUDE_OF_ORIGIN"}, cm, 180) ||
        beyond({"LATITUDE_OF_ORIGIN", "LATITUDE_OF_CENTER"}, lat0, 90) || beyond({"STANDARD_PARALLEL_1"}, p1, 90) ||
        beyond({"STANDARD_PARALLEL_2"}, p2, 90))
        return refuse(refused);
    // The fallback of 1 passes, so a factor that fails here stands in the text and the loop finds
    // its line.
    if (!(k0 > 0)) {
        for (const WktParameter& p : parameters)
            if (sameWord(p.name, "SCALE_FACTOR"))
                return refuse("linha " + std::to_string(p.line) + ": parâmetro " + std::string(p.name) + " " +
                              std::string(p.value) + " não é positivo");
    }
    const std::string_view name = projcsName(u);

    CrsDef c;
    c.datum = datum;
    c.zone = 23;
    c.south = true;
    c.centralMeridian = cm;
    c.originLat = lat0;
    c.scaleFactor = k0;
    c.falseEasting = fe;
    c.falseNorthing = fn;
    c.parallel1 = p1;
    c.parallel2 = p2;
    c.originHeight = 0;
    c.heightOffset = 0;
    // Tested before plain Mercator, whose keyword is contained in this one.
    if (has(u, "TRANSVERSE_MERCATOR") || has(u, "TRANSVERSE MERCATOR") || has(u, "GAUSS")) {
        // Inverse of the writer's zone * 6 - 183: -45 gives 138 / 6 = 23, while -46 gives 22.83
        // and is no UTM meridian.
        const double zoneValue = (cm + 183) / 6;
        const double z = std::round(zoneValue);
        const bool utmLike = std::fabs(k0 - 0.9996) < 1e-7 && std::fabs(fe - 500000) < 0.001 &&
            std::fabs(zoneValue - z) < 1e-9 && std::fabs(lat0) < 1e-9;
        // The name is checked before the numbers, so a local plane is not mistaken for UTM or a
        // plain transverse Mercator.
        if (has(name, "PTL") && has(name, "14166")) {
            // The program's own local plane, written as a tangent transverse Mercator with the
            // height folded into its scale.
            c.kind = 4;
            // The height carries the scale: 1.0001 gives 637.1 m, and with heightOffset at 0
            // writing it again yields the same factor within rounding.
            c.scaleFactor = 1;
            // Ten digits of the scale hold the height to a few millimetres; heights are given in
            // centimetres at best, so the nearest centimetre is the height that was written.
            c.originHeight = std::round((k0 - 1) * 6371000 * 100) / 100;
        } else if (utmLike) {
            // UTM knows two false northings; another value with UTM's scale and easting is kept as
            // the general kind 3.
            if (std::fabs(fn) < 0.001 || std::fabs(fn - 10000000) < 0.001) {
                if (!(z >= 1 && z <= 60)) return refuse("fuso UTM fora de 1 a 60"); // checked while still a double
                c.kind = 0;
                c.zone = int32_t(z);
                c.south = fn > 1;
            } else {
                c.kind = 3;
            }
        } else {
            const bool ltmScale = std::fabs(k0 - 0.999995) < 1e-8;
            // The name decides first. Without a mark, scale 0.999995 with easting 200000 gives
            // kind 1, with 400000 kind 2, and the rest is kind 3.
            if (has(name, "___LTM_MC_")) c.kind = 1;
            else if (has(name, "___RTM_MC_")) c.kind = 2;
            else if (ltmScale && std::fabs(fe - 200000) < 0.001) c.kind = 1;
            else if (ltmScale && std::fabs(fe - 400000) < 0.001) c.kind = 2;
            else c.kind = 3;
            // Kinds 1 to 3 are written with origin latitude 0, so another latitude would be lost
            // on the next write.
            if (std::fabs(lat0) > 1e-9) return refuse("transversa de Mercator com latitude de origem fora do equador");
        }
    } else if (has(u, "POLYCONIC")) {
        c.kind = 5;
    } else if (has(u, "ALBERS")) {
        // Name first, then the meridian: -54 means kind 6, another value kind 7. The parallels and
        // offsets stay as read.
        if (has(name, "ALBERS_IBGE")) c.kind = 6;
        else if (has(name, "ALBERS_AMERICA_DO_SUL")) c.kind = 7;
        else c.kind = std::fabs(cm + 54) < 1e-9 ? 6 : 7;
    } else if (has(u, "MERCATOR")) {
        // A Mercator defined by a scale factor other than 1 cannot be held.
        if (std::fabs(p1) < 1e-12 && std::fabs(k0 - 1) > 1e-12)
            return refuse("Mercator dada por um fator de escala diferente de 1");
        c.kind = 8;
    } else {
        return refuse("projeção que não é transversa de Mercator, policônica, Albers nem Mercator");
    }
    out = c;
    return true;
}

} // namespace kz
