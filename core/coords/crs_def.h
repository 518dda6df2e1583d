#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kz {

// A drawing's coordinate reference system: the projection of its easting/northing (metres) on one
// of four datums. A plain value; a fresh record is UTM zone 23 south on SIRGAS 2000.
struct CrsDef {
    int32_t kind = 0;             // 0 UTM, 1 LTM, 2 RTM, 3 TM, 4 PTL, 5 polyconic, 6/7 Albers, 8 Mercator, 9 local
    int32_t datum = 0;            // 0 SIRGAS 2000, 1 SAD69, 2 Corrego Alegre, 3 WGS84
    int32_t zone = 23;            // UTM zone, kind 0 only, valid 1..60
    bool south = true;            // kind 0 only
    double centralMeridian = -45; // degrees; for kind 4 the longitude of the origin
    double originLat = 0;         // kinds 4..7
    double scaleFactor = 0.9996;
    double falseEasting = 500000;
    double falseNorthing = 10000000;
    double parallel1 = 0; // kinds 6, 7; latitude of true scale for kind 8
    double parallel2 = 0;
    double originHeight = 0; // kind 4: orthometric height of the plane's origin
    double heightOffset = 0; // kind 4: added to originHeight

    // Parameters of the current kind for a place (degrees).
    void setDefaults(double lon, double lat);
    // Kind and datum equal, zone and south too for UTM, every double within 1e-9.
    bool sameAs(const CrsDef& other) const;
    bool isGeoreferenced() const;
    // 0 when the record has no code.
    int32_t epsgCode() const;
    // "kind;datum;zone;south;cm;lat0;k0;fe;fn;p1;p2;h0;dh" with %.12g numbers, or %.17g for a
    // number that twelve digits would not give back exactly.
    std::string toText() const;

    // Grid <-> geographic on the record's own datum; false for a record without projection.
    bool project(double lat, double lon, double& e, double& n) const;
    bool unproject(double e, double n, double& lat, double& lon) const;
    // Grid <-> geographic on SIRGAS 2000 (WGS84 taken as equal); false also for results that are
    // not finite.
    bool gridToGeo(double e, double n, double& lat, double& lon) const;
    bool geoToGrid(double lat, double lon, double& e, double& n) const;
    // Point scale factor and grid convergence (degrees) by finite differences.
    bool scaleConvergence(double e, double n, double& k, double& convergenceDeg) const;
};

// floor((lon + 180) / 6) + 1 clamped to 1..60 (NaN gives 1).
int32_t utmZoneOf(double lon);

std::string crsKindName(int32_t kind);
std::string datumName(int32_t datum);
std::vector<std::string> crsKindNames();
std::vector<std::string> datumNames();

// False and `out` untouched for a code outside the table.
bool crsFromEpsg(int32_t code, CrsDef& out);
// The stored text; false and `out` untouched with fewer than nine values.
bool parseCrsDef(const std::string& text, CrsDef& out);
// The one-line description shown to the user.
std::string crsText(const CrsDef& crs);
// "%.*f", trailing zeros and point removed, "," as the decimal point.
std::string fmtNumComma(double value, int decimals);

} // namespace kz
