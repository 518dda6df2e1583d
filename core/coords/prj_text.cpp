#include "core/coords/prj_text.h"

#include <cmath>

#include "core/coords/coord_number.h"

namespace kz {

namespace {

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
    if (has(u, "SIRGAS")) return 0;
    if (has(u, "SOUTH_AMERICAN") || has(u, "SAD69") || has(u, "SAD_1969") || has(u, "SAD 69")) return 1;
    if (has(u, "CORREGO")) return 2;
    if (has(u, "WGS")) return 3;
    return -1;
}

// The name given by the PROJCS text, upper-cased (the writer's own names mark its own kinds).
std::string_view projcsName(std::string_view u) {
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
    for (char& ch : name)
        if (ch == ' ' || ch == '(' || ch == ')' || ch == ',' || ch == '/' || ch == ';') ch = '_';
    std::string s = "PROJCS[\"" + name + "\"," + geogcsOf(c.datum) +
        ",PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";
    switch (c.kind) {
    case 0:
        s += ",PROJECTION[\"Transverse_Mercator\"]";
        parameter(s, "False_Easting", 500000);
        parameter(s, "False_Northing", c.south ? 10000000 : 0);
        parameter(s, "Central_Meridian", c.zone * 6.0 - 183);
        parameter(s, "Scale_Factor", 0.9996);
        parameter(s, "Latitude_Of_Origin", 0);
        break;
    case 4:
        s += ",PROJECTION[\"Transverse_Mercator\"]";
        parameter(s, "False_Easting", c.falseEasting);
        parameter(s, "False_Northing", c.falseNorthing);
        parameter(s, "Central_Meridian", c.centralMeridian);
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

double wktParameter(std::string_view u, const std::vector<std::string_view>& names, double fallback) {
    for (std::string_view name : names) {
        const std::string key = "PARAMETER[\"" + std::string(name) + "\"";
        const size_t at = u.find(key);
        if (at == std::string_view::npos) continue;
        const size_t comma = u.find(',', at);
        if (comma == std::string_view::npos) continue;
        return leadingDouble(u.substr(comma + 1));
    }
    return fallback;
}

bool crsFromWkt(const std::string& text, CrsDef& out) {
    std::string upper = text;
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    const std::string_view u = upper;
    if (!has(u, "PROJCS")) return false;
    const int32_t datum = datumOf(u);
    if (datum < 0) return false; // never taken for SIRGAS 2000 silently
    // Web Mercator projects the ellipsoid's positions onto a sphere; read as the ellipsoidal
    // Mercator it would be tens of kilometres off.
    if (has(u, "AUXILIARY_SPHERE") || has(u, "PSEUDO-MERCATOR") || has(u, "PSEUDO_MERCATOR") ||
        has(u, "PSEUDO MERCATOR") || has(u, "POPULAR_VISUALISATION") || has(u, "POPULAR VISUALISATION"))
        return false;
    const double cm = wktParameter(u, {"CENTRAL_MERIDIAN", "LONGITUDE_OF_CENTER", "LONGITUDE_OF_ORIGIN"}, 0);
    const double lat0 = wktParameter(u, {"LATITUDE_OF_ORIGIN", "LATITUDE_OF_CENTER"}, 0);
    const double k0 = wktParameter(u, {"SCALE_FACTOR"}, 1);
    const double fe = wktParameter(u, {"FALSE_EASTING"}, 0);
    const double fn = wktParameter(u, {"FALSE_NORTHING"}, 0);
    const double p1 = wktParameter(u, {"STANDARD_PARALLEL_1"}, 0);
    const double p2 = wktParameter(u, {"STANDARD_PARALLEL_2"}, 0);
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
    if (has(u, "TRANSVERSE_MERCATOR") || has(u, "TRANSVERSE MERCATOR") || has(u, "GAUSS")) {
        const double zoneValue = (cm + 183) / 6;
        const double z = std::round(zoneValue);
        const bool utmLike = std::fabs(k0 - 0.9996) < 1e-7 && std::fabs(fe - 500000) < 0.001 &&
            std::fabs(zoneValue - z) < 1e-9 && std::fabs(lat0) < 1e-9;
        if (has(name, "PTL") && has(name, "14166")) {
            // The program's own local plane, written as a tangent transverse Mercator with the
            // height folded into its scale.
            c.kind = 4;
            c.scaleFactor = 1;
            // Ten digits of the scale hold the height to a few millimetres; heights are given in
            // centimetres at best, so the nearest centimetre is the height that was written.
            c.originHeight = std::round((k0 - 1) * 6371000 * 100) / 100;
        } else if (utmLike) {
            if (std::fabs(fn) < 0.001 || std::fabs(fn - 10000000) < 0.001) {
                if (!(z >= 1 && z <= 60)) return false; // checked while still a double
                c.kind = 0;
                c.zone = int32_t(z);
                c.south = fn > 1;
            } else {
                c.kind = 3;
            }
        } else {
            const bool ltmScale = std::fabs(k0 - 0.999995) < 1e-8;
            if (has(name, "___LTM_MC_")) c.kind = 1;
            else if (has(name, "___RTM_MC_")) c.kind = 2;
            else if (ltmScale && std::fabs(fe - 200000) < 0.001) c.kind = 1;
            else if (ltmScale && std::fabs(fe - 400000) < 0.001) c.kind = 2;
            else c.kind = 3;
            if (std::fabs(lat0) > 1e-9) return false;
        }
    } else if (has(u, "POLYCONIC")) {
        c.kind = 5;
    } else if (has(u, "ALBERS")) {
        if (has(name, "ALBERS_IBGE")) c.kind = 6;
        else if (has(name, "ALBERS_AMERICA_DO_SUL")) c.kind = 7;
        else c.kind = std::fabs(cm + 54) < 1e-9 ? 6 : 7;
    } else if (has(u, "MERCATOR")) {
        // A Mercator defined by a scale factor other than 1 cannot be held.
        if (std::fabs(p1) < 1e-12 && std::fabs(k0 - 1) > 1e-12) return false;
        c.kind = 8;
    } else {
        return false;
    }
    out = c;
    return true;
}

} // namespace kz
