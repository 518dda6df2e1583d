#include "core/design/platform/platform_volumes.h"

#include <algorithm>
#include <cmath>

#include "core/design/grading/balance_verdict.h"
#include "core/design/platform/platform_surface.h"
#include "core/design/grading/cutfill/cut_fill.h"
#include "core/document/editor/drawn_followers.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/owned_objects.h"
#include "core/document/model/extents.h"
#include "core/document/text/number_text.h"
#include "core/geometry/base/balance_search.h"
#include "core/geometry/edit/polygon_split.h"
#include "core/geometry/tin/surface.h"
#include "core/geometry/tin/tin_volumes.h"
#include "core/tables/insert_table.h"

namespace kz {

SectionVolumes sectionVolumes(const std::vector<PlatformSection>& s) {
    SectionVolumes v;
    if (s.size() < 2) return v;
    v.cut.assign(s.size(), 0);
    v.fill.assign(s.size(), 0);
    for (size_t i = 1; i < s.size(); ++i) {
        const double d = s[i].station - s[i - 1].station;
        v.cut[i] = v.cut[i - 1] + (s[i - 1].cutArea + s[i].cutArea) / 2 * d;
        v.fill[i] = v.fill[i - 1] + (s[i - 1].fillArea + s[i].fillArea) / 2 * d;
    }
    return v;
}

VolumeRow platformVolumeRow(Editor& editor, const std::string& platformName, const std::string& terrainName,
                            double calculationStep) {
    VolumeRow row;
    row.name = "Plato " + platformName;
    row.base = terrainName;
    row.comparison = platformName;
    row.level = 0;
    row.cutFactor = row.fillFactor = 1;
    row.gridSpacing = std::clamp(calculationStep / 2, 0.25, 1.0);
    editor.computeVolume(row);
    return row;
}

bool sectionBalanceDifference(PlatformSectionInputs& in, double z0, double& difference) {
    const std::vector<PlatformSection> s = buildPlatformSections(in, z0);
    const SectionVolumes v = sectionVolumes(s);
    difference = v.totalCut() - v.totalFill();
    return s.size() >= 2;
}

double exactBalanceDifference(PlatformSectionInputs& in, double z0) {
    const std::vector<PlatformSection> sections = buildPlatformSections(in, z0);
    if (in.toeRing.size() < 3 || !in.terrain) return 0;
    PlatformSlopeSet slopes;
    slopes.ringSlopes = true;
    slopes.topRing = &in.topRing;
    slopes.toeRing = &in.toeRing;
    const Surface work = platformDesignMesh(in.params, sections, slopes, "tmp");
    double cut = 0, fill = 0, area = 0;
    volumeBetween(*in.terrain, &work, 0, cut, fill, area);
    return cut - fill;
}

namespace {

// The start elevation is searched to this, m: the bracket of the halving the sections were
// balanced to.
constexpr double kStartResolution = 5e-4;

// The plan area of the platform by its sections (average end widths), m2.
double sectionsPlanArea(const std::vector<PlatformSection>& s) {
    double area = 0;
    for (size_t i = 1; i < s.size(); ++i)
        area += (s[i - 1].leftWidth + s[i - 1].rightWidth + s[i].leftWidth + s[i].rightWidth) / 2 *
            (s[i].station - s[i - 1].station);
    return std::fabs(area);
}

} // namespace

bool compensateStartElevation(PlatformSectionInputs& in, bool ringSlopes, StartElevationBalance& found) {
    if (!in.terrain || !in.axis) return false;
    const Surface& terrain = *in.terrain;
    const VolAxisParams& p = in.params;
    // z0 minus the platform's elevation at a point: its fall along the axis and across it.
    auto offsetAt = [&](double s, double u) { return p.slope / 100 * s - crossTerm(p.cross, p.xs, u); };
    double lo = 1e300, hi = -1e300, offLo = 1e300, offHi = -1e300;
    auto candidate = [&](double v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    auto offset = [&](double v) {
        offLo = std::min(offLo, v);
        offHi = std::max(offHi, v);
    };
    for (double s : in.stations) {
        Vec2 c;
        double z = 0;
        for (double u : {0.0, p.wl, -p.wr}) offset(offsetAt(s, u));
        if (in.axis->pointAtStation(in.axis->startStation + s, 0, c) && terrain.elevationAt(c, z))
            candidate(z + offsetAt(s, 0));
    }
    for (Vec2 v : in.outlineRing) {
        double z = 0, s = 0, u = 0;
        axisStationOffset(*in.axis, in.axisLength, v, s, u);
        offset(offsetAt(s, u));
        if (ringSlopes && terrain.elevationAt(v, z)) candidate(z + offsetAt(s, u));
    }
    if (!(hi >= lo)) return false;
    // The axis and ring elevations bound the balance only roughly (a valley symmetric about a
    // level axis puts them all at one height; a platform reaches beyond them): they are the
    // search's first stage. Below every terrain point the whole platform is cut and above them
    // all it is fill, so the balance lies between.
    double terrainLo = 1e300, terrainHi = -1e300;
    terrain.heightRange(terrainLo, terrainHi);
    const std::vector<PlatformSection> middle = buildPlatformSections(in, (lo + hi) / 2);
    const double planArea =
        ringSlopes ? std::fabs(ringSignedArea(in.outlineRing)) : sectionsPlanArea(middle);

    // Cut minus fill need not fall steadily as the platform rises (a slope that stops reaching
    // the terrain drops out of its section), so the range is searched whole, not bisected.
    BalanceSearch search;
    search.lo = lo - 0.5;
    search.hi = hi + 0.5;
    search.outerLo = std::min(terrainLo + offLo, search.lo) - 1;
    search.outerHi = std::max(terrainHi + offHi, search.hi) + 1;
    search.scan = 16;
    search.resolution = kStartResolution;
    found.tolerance = std::max(planArea * kStartResolution, kBalanceFloor);
    // Found a little closer than the verdict asks, so that the rounding to the millimetre keeps it.
    search.good = std::max(found.tolerance / 8, kBalanceFloor);
    search.roundDecimals = 3;
    found.exact = ringSlopes;
    BalanceFound result;
    if (ringSlopes) {
        // Measured on the design surface itself: where the slopes stop reaching the terrain the
        // sections' balance can stand metres from the exact one.
        result = searchBalance(search, [&](double z, double& gap) {
            gap = exactBalanceDifference(in, z);
            return in.toeRing.size() >= 3;
        });
    }
    if (!result.measured) {
        found.exact = false;
        result = searchBalance(search, [&](double z, double& gap) { return sectionBalanceDifference(in, z, gap); });
    }
    found.z0 = result.level;
    found.rounded = result.rounded;
    return true;
}

std::vector<std::string> startElevationLines(const StartElevationBalance& b, double cut, double fill) {
    const BalanceVerdict verdict = balanceVerdict(cut, fill, b.tolerance);
    const std::string z0 = formatComma(b.z0, b.rounded ? 3 : 4);
    if (verdict.balanced)
        return {std::string("Cota inicial compensada (corte = aterro") +
                (b.exact ? ", volume exato com os taludes" : " pelas secoes") + "): " + z0 + "."};
    return {std::string("Cota inicial de menor diferença entre corte e aterro") +
                (b.exact ? " (volume exato com os taludes)" : " (pelas seções)") + ": " + z0 + ".",
            "; " + unbalancedText(verdict, "Corte e aterro", b.exact ? "nesta superfície" : "nas seções")};
}

void placePlatformTable(Editor& editor, TablePlacement& place, const OwnText& title,
                        const TableHeaders& headers, const std::vector<std::vector<std::string>>& rows,
                        const std::vector<double>& widths) {
    Document& doc = editor.doc;
    const size_t before = doc.entities.size();
    insertTable(editor, place.corner, title, headers, rows, widths, place.h, "VE-TABELA", place.parts);
    if (doc.entities.size() == before) return;
    Box box;
    for (size_t i = before; i < doc.entities.size(); ++i) {
        const Box b = entityExtents(doc.entities[i]);
        if (b.valid()) box.add(b);
    }
    if (!box.valid()) return;
    place.corner.y = box.ymin - place.gap;
    place.minX = std::min(place.minX, box.xmin);
    place.minY = std::min(place.minY, box.ymin);
    place.maxX = std::max(place.maxX, box.xmax);
    place.maxY = std::max(place.maxY, box.ymax);
}

void makePlatformComparisonMap(Editor& editor, bool cmp, const VolumeRow& row) {
    Document& doc = editor.doc;
    const std::string key = cutFillMapKey(row.name);
    if (!cmp) {
        setOwnedObjectIds(doc, key, {});
        return;
    }
    std::string name, why;
    const bool stale = isOutOfDate(doc, key);
    const FollowResult made = stale ? FollowResult::NotCarried : redrawCutFillMap(editor, row, false, name, why);
    if (made == FollowResult::Forgotten) {
        if (redrawCutFillMap(editor, row, true, name, why) != FollowResult::Drawn) return;
    } else if (made != FollowResult::Drawn) {
        if (!stale && why != kMapSurfacesApart)
            sayOutOfDate(editor, key, "mapa de corte e aterro VOL-" + row.name, why, "EDITARPLATAFORMA");
        return;
    }
    editor.print("  Superficie de comparacao " + name +
                 " (cota = projeto - TN: positivo aterro, negativo corte; cores por faixa, LEGENDA mostra).");
}

} // namespace kz
