// The natural terrain against the hillside (Lei 12.651) and land-subdivision (Lei 6.766) limits;
// steep ground that a design surface already covers is left out, the design replaces it there.
#include <algorithm>
#include <cmath>

#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/norms/norm_presets.h"
#include "core/norms/project_checks.h"
#include "core/norms/slope_zones.h"

namespace kz {

namespace {

// One limit to look for: a slope range in rise over run, lo included and hi excluded, with the
// severity and texts of its findings.
struct Band {
    int severity;
    double lo, hi;
    std::string title, message, norm;
};

constexpr double kDegree = 3.14159265358979323846 / 180;
// Per band and terrain surface. Zones beyond it are not listed one by one but still enter the
// total.
constexpr int kMaxZonesListed = 10;

// Builds the bands the profile switches on; a limit of 0 or less leaves its band out.
std::vector<Band> bandsOf(const NormProfile& p) {
    std::vector<Band> bands;
    const std::string app = formatComma(p.appGraus, 0), restricted = formatComma(p.usoRestritoGraus, 0);
    // Degrees become a gradient: 45 gives 1.0. The 1e9 stands for no upper end.
    if (p.appGraus > 0)
        bands.push_back({1, std::tan(p.appGraus * kDegree), 1e9, "Encosta natural > " + app + " graus",
                         "Encosta natural com declividade acima de " + app +
                             " graus: conferir se e APP (informativo, nao e erro do projeto)",
                         "Lei 12.651/2012 (Codigo Florestal), art. 4, V - vale para encostas naturais, nao para taludes "
                         "de obra"});
    // This band ends where the previous one begins, so a triangle falls in at most one of the two.
    // Limits of 25 and 45 degrees give 0.466 up to 1.0.
    if (p.appGraus > 0 && p.usoRestritoGraus > 0 && p.usoRestritoGraus < p.appGraus)
        bands.push_back({1, std::tan(p.usoRestritoGraus * kDegree), std::tan(p.appGraus * kDegree),
                         "Encosta " + restricted + "-" + app + " graus",
                         "Encosta natural entre " + restricted + " e " + app + " graus: uso restrito (informativo)",
                         "Lei 12.651/2012, art. 11"});
    // The limit is a percentage, so 30 becomes 0.30. This range may overlap the two above, and the
    // same ground can then be reported under both laws.
    if (p.declividadeLoteamento > 0)
        bands.push_back({2, p.declividadeLoteamento / 100, 1e9, "Loteamento",
                         "Terreno com declividade igual ou superior a " + formatComma(p.declividadeLoteamento, 0) +
                             "%: nao loteavel sem exigencias especificas da autoridade",
                         "Lei 6.766/1979, art. 3, paragrafo unico, III"});
    return bands;
}

} // namespace

// For each natural surface, first marks the steep triangles under a design, then runs slopeZones
// once per band over the rest and appends the zones that are large and high enough.
void checkNaturalTerrain(const Document& doc, const NormProfile& profile, std::vector<CheckIssue>& out) {
    struct Cover {
        const Surface* surface;
        Box box;
    };
    // The boxes are computed once here because they are tested for many triangles. The pointers
    // stay valid as the document is not changed.
    std::vector<Cover> designs;
    for (const Surface& s : doc.surfaces)
        if (surfaceKind(s.name) == 1 && !s.triangles.empty()) designs.push_back({&s, pointsBounds(s)});
    const std::vector<Band> bands = bandsOf(profile);
    if (bands.empty()) return;
    for (const Surface& t : doc.surfaces) {
        if (surfaceKind(t.name) != 0 || t.triangles.empty()) continue;
        const size_t count = t.triangles.size() / 3;
        std::vector<uint8_t> covered(count, 0);
        double surfaceArea = 0;
        for (size_t i = 0; i < count; ++i) {
            double g = 0, area = 0;
            Vec2 d, c;
            if (!triangleGradient(t, i, g, d, c, area)) continue;
            // Added before the slope and cover tests, so the percentage in the total refers to the
            // whole terrain surface, covered parts included.
            surfaceArea += area;
            if (g < 0.25) continue;
            for (const Cover& cover : designs) {
                double z = 0;
                // The box comparison is cheap and spares most elevation lookups outside a design.
                // The centroid alone decides for the whole triangle.
                if (c.x >= cover.box.xmin && c.x <= cover.box.xmax && c.y >= cover.box.ymin && c.y <= cover.box.ymax &&
                    cover.surface->elevationAt(c, z)) {
                    covered[i] = 1;
                    break;
                }
            }
        }
        const Box whole = pointsBounds(t);
        const Vec2 centre = whole.valid() ? Vec2{(whole.xmin + whole.xmax) / 2, (whole.ymin + whole.ymax) / 2} : Vec2{};
        for (const Band& band : bands) {
            // Zones are grouped anew for each band, since connection depends on which triangles
            // that band chooses.
            auto zones = slopeZones(
                t, [&](uint64_t i, double g, Vec2) { return !covered[i] && g >= band.lo && g < band.hi; });
            int zoneCount = 0;
            double total = 0;
            for (const SlopeZone& z : zones) {
                // Small patches are dropped before counting, so they enter neither the list nor
                // the total.
                if (z.area < profile.areaMinM2) continue;
                double lo = 1e300, hi = -1e300;
                for (int32_t tri : z.triangles)
                    for (int k = 0; k < 3; ++k) {
                        const double e = t.vertices[size_t(t.triangles[3 * size_t(tri) + k])].z;
                        lo = std::min(lo, e);
                        hi = std::max(hi, e);
                    }
                // Difference between the highest and lowest corner of the zone, wherever they lie
                // in it. A steep but low bank is dropped by the next test.
                const double drop = hi - lo;
                if (drop < profile.desnivelMin) continue;
                // Counted before the listing limit is applied: 12 accepted zones give 10 findings
                // and a total that names 12.
                ++zoneCount;
                total += z.area;
                if (zoneCount > kMaxZonesListed) continue;
                // The finding points at the steepest triangle, which lies on the zone itself, as
                // the centre of its box might not.
                const Vec2 at = triangleCentroid(t, size_t(z.steepest >= 0 ? z.steepest : z.triangles.front()));
                // The measured value is the zone's area, with the minimum area as its limit; the
                // slope appears only in the text, converted back to degrees.
                addCheckIssue(out, band.severity, band.title, t.name,
                              band.message + " | mancha de " + formatComma(z.area, 0) + " m2, desnivel " +
                                  formatComma(drop, 1) + " m, maxima " +
                                  formatComma(std::atan(z.maxSlope) / kDegree, 1) + " graus",
                              band.norm, at, boxViewRadius(z.minX, z.minY, z.maxX, z.maxY), z.area, profile.areaMinM2,
                              "m2");
            }
            // A single zone has already been described in full, so the total is added from two
            // zones on.
            if (zoneCount > 1) {
                // The guard avoids dividing by zero.
                const double share = surfaceArea > 0 ? total / surfaceArea * 100 : 0;
                addCheckIssue(out, band.severity, band.title, t.name,
                              "Total: " + formatComma(total, 0) + " m2 (" + formatComma(share, 1) +
                                  "% da superficie) em " + std::to_string(zoneCount) + " mancha(s)",
                              band.norm, centre, boxViewRadius(whole.xmin, whole.ymin, whole.xmax, whole.ymax), total, 0,
                              "m2");
            }
        }
    }
}

} // namespace kz
