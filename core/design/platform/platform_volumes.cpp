#include "core/design/platform/platform_volumes.h"

#include <algorithm>
#include <cmath>

#include "core/design/grading/cutfill/cut_fill.h"
#include "core/document/editor/drawn_followers.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/owned_objects.h"
#include "core/document/model/extents.h"
#include "core/document/text/number_text.h"
#include "core/geometry/base/balance_search.h"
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
    Surface work;
    work.name = "tmp";
    for (const PlatformSection& s : sections) {
        work.vertices.push_back(
            {s.axisPoint.x + s.leftWidth * s.dir.x, s.axisPoint.y + s.leftWidth * s.dir.y, s.platformZ(s.leftWidth)});
        work.vertices.push_back({s.axisPoint.x - s.rightWidth * s.dir.x, s.axisPoint.y - s.rightWidth * s.dir.y,
                                 s.platformZ(-s.rightWidth)});
        if (s.leftWidth > 1e-6 && s.rightWidth > 1e-6) work.vertices.push_back({s.axisPoint.x, s.axisPoint.y, s.axisZ});
    }
    std::vector<Vec2> plan;
    for (const Vec3& v : in.toeRing) plan.push_back(v.xy());
    work.boundaries = {plan};
    work.boundaryKinds = {0};
    std::vector<Vec3> toe = in.toeRing, top;
    toe.push_back(toe.front());
    for (const Vec3& v : in.topRing)
        if (top.empty() || std::hypot(v.x - top.back().x, v.y - top.back().y) >= 1e-6) top.push_back(v);
    if (!top.empty()) top.push_back(top.front());
    work.build({toe, top}, 0);
    work.buildBorder();
    double cut = 0, fill = 0, area = 0;
    volumeBetween(*in.terrain, &work, 0, cut, fill, area);
    return cut - fill;
}

// Cut and fill that print alike to the cent, m3: the balance searches stop there.
constexpr double kBalanceGood = 0.01;

bool compensateStartElevation(PlatformSectionInputs& in, bool ringSlopes, double& z0, std::string& message) {
    if (!in.terrain || !in.axis) return false;
    const Surface& terrain = *in.terrain;
    const VolAxisParams& p = in.params;
    double lo = 1e300, hi = -1e300;
    auto candidate = [&](double v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    for (double s : in.stations) {
        Vec2 c;
        double z = 0;
        if (in.axis->pointAtStation(in.axis->startStation + s, 0, c) && terrain.elevationAt(c, z))
            candidate(z + p.slope / 100 * s);
    }
    if (ringSlopes)
        for (Vec2 v : in.outlineRing) {
            double z = 0, s = 0, u = 0;
            if (!terrain.elevationAt(v, z)) continue;
            axisStationOffset(*in.axis, in.axisLength, v, s, u);
            candidate(z + p.slope / 100 * s - crossTerm(p.cross, p.xs, u));
        }
    if (!(hi >= lo)) return false;
    // The axis and ring elevations bound the balance only roughly: where they are all equal (a
    // valley symmetric about a level axis) or the platform reaches far beyond them, the bracket
    // is widened until the cut and fill change sides across it.
    auto difference = [&](double z, bool& ok) {
        double d = 0;
        ok = sectionBalanceDifference(in, z, d);
        return d;
    };
    double margin = 0.5;
    for (int i = 0; i < 10; ++i) {
        bool okLow = false, okHigh = false;
        const bool straddles = difference(lo - margin, okLow) > 0 && difference(hi + margin, okHigh) < 0;
        if (straddles || !okLow || !okHigh) break;
        margin *= 4;
    }
    hi += margin;
    lo -= margin;
    // Cut minus fill need not fall steadily as the platform rises (a slope that stops reaching
    // the terrain drops out of its section), so the range is searched whole, not bisected.
    BalanceSearch sections;
    sections.lo = lo;
    sections.hi = hi;
    sections.scan = 16;
    sections.resolution = 5e-4;
    sections.good = kBalanceGood;
    double result =
        searchBalance(sections, [&](double z, double& gap) { return sectionBalanceDifference(in, z, gap); }).level;
    if (ringSlopes) {
        // Over the same range: where the slopes stop reaching the terrain the sections' balance
        // can stand metres from the exact one.
        BalanceSearch exact = sections;
        const BalanceFound found = searchBalance(exact, [&](double z, double& gap) {
            gap = exactBalanceDifference(in, z);
            return in.toeRing.size() >= 3;
        });
        if (found.measured) result = found.level;
    }
    z0 = std::round(1000 * result) / 1000;
    message = std::string("Cota inicial compensada (corte = aterro") +
        (ringSlopes ? ", volume exato com os taludes" : " pelas secoes") + "): " + formatComma(z0, 3) + ".";
    return true;
}

void placePlatformTable(Editor& editor, TablePlacement& place, const std::string& title,
                        const std::vector<std::string>& headers, const std::vector<std::vector<std::string>>& rows,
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
