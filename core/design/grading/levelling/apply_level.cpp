#include "core/design/grading/levelling/apply_level.h"

#include <algorithm>
#include <cmath>

#include "core/design/grading/balance_verdict.h"
#include "core/design/grading/design_surfaces.h"
#include "core/design/grading/levelling/level_sections.h"
#include "core/design/grading/slopes/slope_projection.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/group_scope.h"
#include "core/document/text/number_text.h"
#include "core/geometry/base/balance_search.h"
#include "core/geometry/tin/surface.h"
#include "core/geometry/tin/tin_volumes.h"

namespace kz::grading {

namespace {

// Grid cells of the outline's box at most; the spacing grows by half until they fit.
constexpr double kMaxGridCells = 40000;

struct Area {
    std::vector<Vec2> plan;
    Vec2 centroid;
    double area = 0;
};

Area areaOf(const std::vector<Vec3>& outline) {
    Area a;
    for (const Vec3& v : outline) a.plan.push_back(v.xy());
    const size_t n = a.plan.size();
    double S = 0, cx = 0, cy = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = a.plan[i], q = a.plan[(i + 1) % n];
        const double w = p.x * q.y - q.x * p.y;
        S += w;
        cx += (p.x + q.x) * w;
        cy += (p.y + q.y) * w;
    }
    const double A = S / 2;
    a.area = std::fabs(A);
    a.centroid = std::fabs(A) > 1e-12 ? Vec2{cx / (6 * A), cy / (6 * A)} : a.plan.front();
    return a;
}

Entity textAt(Vec2 at, const std::string& text, double height, int32_t color) {
    Entity e = makeEntity(EntText, "NIVELAMENTO");
    e.vertices = {{at.x, at.y, 0}};
    e.text = text;
    e.height = height;
    e.color = color;
    return e;
}

} // namespace

LevelResult applyLevel(Editor& editor, const LevelSettings& params, std::vector<Vec3> outline, int32_t number,
                       bool isCircle, bool deferModifiedBuild) {
    Document& doc = editor.doc;
    LevelResult out;
    if (outline.size() > 2 &&
        std::hypot(outline.back().x - outline.front().x, outline.back().y - outline.front().y) < 1e-9)
        outline.pop_back();
    const int terrainIndex = terrainSurfaceIndex(doc);
    if (outline.size() < 3 || terrainIndex < 0) return out;
    Surface* terrain = &doc.surfaces[size_t(terrainIndex)];
    if (terrain->gridColumns == 0 && !terrain->triangles.empty()) terrain->buildBorder();
    const std::string terrainName = terrain->name;
    const Area area = areaOf(outline);
    const std::vector<Vec2>& plan = area.plan;
    const Vec2 c = area.centroid;

    // The relative level reads the terrain by reference (method 7); the reference holds until the
    // design surfaces are put into the drawing, and nothing asks the terrain after that.
    const Surface& ground = *terrain;
    const std::function<double(Vec2)> rel = levelRel(params, outline, c, ground);

    double G = std::max(params.gridSpacing, 0.25);
    Box box;
    for (Vec2 p : plan) box.add(p);
    const double W = box.xmax - box.xmin, H = box.ymax - box.ymin;
    while ((W / G) * (H / G) > kMaxGridCells) G *= 1.5;
    std::vector<Vec3> nodes;
    for (double y = std::ceil(box.ymin / G) * G; y <= box.ymax; y += G)
        for (double x = std::ceil(box.xmin / G) * G; x <= box.xmax; x += G) {
            double z = 0;
            if (pointInPolygon(plan, {x, y}) && ground.elevationAt({x, y}, z)) nodes.push_back({x, y, z});
        }
    if (nodes.empty()) {
        double z = 0;
        if (!ground.elevationAt(c, z)) return out;
        nodes.push_back({c.x, c.y, z});
    }
    out.nodeCount = int32_t(nodes.size());
    out.area = area.area;
    out.surfaceName = "NIV-" + std::to_string(number);

    const double cutSlope = std::max(params.cutSlope, 0.05), fillSlope = std::max(params.fillSlope, 0.05);
    const double rayStep = std::max(G / 2, 0.5);
    auto project = [&](double x) {
        return projectSlopeOutline(
            ground, plan, [x, &rel](Vec2 p) { return x + rel(p); }, cutSlope, fillSlope, rayStep, false);
    };

    // The design surface's points and lines at level x: with its slopes, their crest, the nodes and
    // their toes, the crest ring kept; without, the outline and the nodes, bounded by the outline.
    // Inside the outline it is the design, and it reaches no further than the outline or the toes.
    auto setDesign = [&](Surface& s, double x, const PlatformOutline* slopes) {
        std::vector<Vec3> inside;
        for (const Vec3& n : nodes) inside.push_back({n.x, n.y, x + rel(n.xy())});
        if (slopes) return setSlopeDesign(s, *slopes, inside);
        std::vector<Vec3> ring;
        for (Vec2 p : plan) ring.push_back({p.x, p.y, x + rel(p)});
        s.vertices = ring;
        s.vertices.insert(s.vertices.end(), inside.begin(), inside.end());
        ring.push_back(ring.front());
        s.breaklines = {std::move(ring)};
        s.boundaries = {plan};
        s.boundaryKinds = {0};
    };

    double level = params.method == 6 ? 0 : params.method == 7 ? params.heightOverTerrain : params.baseLevel;
    const double t = std::max(params.swellFactor, 0.1);
    double tolerance = 0; // m3: what one step of the search moves cut x factor - fill by
    if (params.compensated && params.method != 7) {
        const double w = out.area / double(nodes.size());
        std::vector<double> relNode(nodes.size());
        double lo = 1e300, hi = -1e300;
        for (size_t i = 0; i < nodes.size(); ++i) {
            relNode[i] = rel(nodes[i].xy());
            const double d = nodes[i].z - relNode[i];
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        lo -= 1;
        hi += 1;
        // The balance of the nodes alone: a first estimate of the level.
        for (int i = 0; i < 60; ++i) {
            const double m = (lo + hi) / 2;
            double cut = 0, fill = 0;
            for (size_t k = 0; k < nodes.size(); ++k) {
                const double h = relNode[k] + m - nodes[k].z;
                if (h < 0) cut -= w * h;
                else fill += w * h;
            }
            if (cut * t > fill) lo = m;
            else hi = m;
        }
        level = (lo + hi) / 2;
        out.search = LevelSearch::Complete;

        // The design surface without slopes at level x is this one raised by x: its plan, and so
        // its triangles, stay as they are.
        Surface flat;
        setDesign(flat, 0, nullptr);
        flat.build(flat.breaklines, 0);
        const std::vector<Vec3> flatBase = flat.vertices;
        // Cut and fill between the terrain and the design surface at level x, its slopes with it
        // when asked and projected: what the area's volume row measures once the level is chosen.
        auto trial = [&](double x, double& cut, double& fill) {
            double a = 0;
            const PlatformOutline r = params.slopesToTerrain ? project(x) : PlatformOutline{};
            if (!r.ok) {
                for (size_t k = 0; k < flatBase.size(); ++k) flat.vertices[k].z = flatBase[k].z + x;
                volumeBetween(ground, &flat, 0, cut, fill, a);
                return true;
            }
            Surface tin;
            setDesign(tin, x, &r);
            tin.build(tin.breaklines, 0);
            volumeBetween(ground, &tin, 0, cut, fill, a);
            return true;
        };
        // First within 3 m of the estimate, then, where no balance lies there, beyond it as far as
        // the levels that put the area below or above the whole terrain: slopes make cut minus
        // fill jump and move the balance metres from the nodes' one (a slope reaching far out
        // beside near ones counts terrain that no level under the outline reaches), and a
        // bisection would settle on a jump.
        double terrainLo = lo + 1, terrainHi = hi - 1, relLo = 1e300, relHi = -1e300;
        terrainElevationRange(ground, terrainLo, terrainHi);
        for (Vec2 p : plan) relLo = std::min(relLo, rel(p)), relHi = std::max(relHi, rel(p));
        for (double r : relNode) relLo = std::min(relLo, r), relHi = std::max(relHi, r);
        BalanceSearch search;
        search.lo = level - 3;
        search.hi = level + 3;
        search.outerLo = std::min(terrainLo - relHi, lo) - 1;
        search.outerHi = std::max(terrainHi - relLo, hi) + 1;
        search.scan = 6;
        search.resolution = 6.0 / double(1 << 26);
        search.good = std::max(out.area * (1 + t) * search.resolution, kBalanceFloor); // m3, as printed
        tolerance = search.good;
        const BalanceFound found = searchBalance(search, [&](double x, double& gap) {
            double cut = 0, fill = 0;
            if (!trial(x, cut, fill)) return false;
            gap = cut * t - fill;
            return true;
        });
        if (found.measured) level = found.level;
        else out.search = LevelSearch::BracketFailed;
    }
    out.designLevel = level;
    auto design = [&](Vec2 p) { return level + rel(p); };

    PlatformOutline slopes;
    if (params.slopesToTerrain) slopes = project(level);
    const bool withSlopes = params.slopesToTerrain && slopes.ok;
    out.slopes = slopes.census;
    if (params.slopesToTerrain && !slopes.ok)
        out.notes.push_back("os taludes não foram projetados (menos de 3 raios sobre a superfície): a área ficou "
                            "sem taludes");
    else if (const std::string census = slopeCensusText(slopes.census); !census.empty())
        out.notes.push_back(census);
    if (const std::string off = outlineOffTerrainText(ground, plan); !off.empty()) out.notes.push_back(off);

    GroupScope scope(doc, doc.addGroup("Nivelamento " + out.surfaceName, true));
    doc.ensureLayer("NIV-PLATAFORMA", 4);
    doc.ensureLayer("NIVELAMENTO", 7);
    Entity platform = makeEntity(EntPolyline, "NIV-PLATAFORMA");
    platform.closed = true;
    platform.lineweight = 35;
    for (Vec2 p : plan) platform.vertices.push_back({p.x, p.y, design(p)});
    doc.addEntity(std::move(platform));

    Surface surface;
    surface.name = out.surfaceName;
    surface.layer = "C-NIVEL";
    setDesign(surface, level, withSlopes ? &slopes : nullptr);
    std::vector<Vec2> clip = plan;
    if (withSlopes) {
        doc.ensureLayer("C-OFFSET", 1);
        doc.ensureLayer("C-TALUDE", 30);
        Entity toe = makeEntity(EntPolyline, "C-OFFSET");
        toe.closed = true;
        toe.vertices = slopes.toe;
        doc.addEntity(std::move(toe));
        for (size_t k = 0; k < slopes.toe.size(); ++k) {
            const Vec3 a = slopes.crest[k], b = slopes.toe[k];
            const double d = std::hypot(b.x - a.x, b.y - a.y);
            if (d < 1e-6) continue;
            const double u = k % 2 == 0 ? 1.0 : 0.5; // alternate long and short hachures
            Entity line = makeEntity(EntLine, "C-TALUDE");
            line.color = slopes.cutFlags[k] ? 5 : 1;
            line.vertices = {a, {a.x + u * (b.x - a.x), a.y + u * (b.y - a.y), a.z + u * (b.z - a.z)}};
            doc.addEntity(std::move(line));
        }
        if (slopes.toe.size() >= 3) {
            clip.clear();
            for (const Vec3& p : slopes.toe) clip.push_back(p.xy());
        }
    }
    // Styled first: the build draws the contours with the style's settings.
    surface.styleName = doc.findSurfaceStyle("Curvas 0.25 / 1") ? "Curvas 0.25 / 1" : "Padrao";
    doc.applySurfaceStyle(surface);
    surface.showElevationColours = false;
    surface.build(surface.breaklines, 0);

    Surface modified;
    if (params.modifiedTerrain) {
        // A surface of its own, beside the levelling's drawing: what it reads of the terrain (all
        // of it outside the area) is no source of the drawing.
        const ReadingPaused own(doc);
        modified.name = terrainName + "+" + out.surfaceName;
        modified.layer = ground.layer;
        modified.styleName = ground.styleName;
        modified.vertices = pointsOutside(ground, clip);
        modified.vertices.insert(modified.vertices.end(), surface.vertices.begin(), surface.vertices.end());
        doc.applySurfaceStyle(modified);
        if (deferModifiedBuild) out.pendingSurface = modified.name;
        else modified.build({}, 0);
    }
    std::vector<double> nodeDesign(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) nodeDesign[i] = design(nodes[i].xy());
    replaceSurfaceByName(doc, std::move(surface));
    if (params.modifiedTerrain) replaceSurfaceByName(doc, std::move(modified));

    VolumeRow row;
    row.name = out.surfaceName + " " + levelMethodName(params.method);
    row.base = terrainName;
    row.comparison = out.surfaceName;
    row.level = 0;
    row.cutFactor = row.fillFactor = 1;
    row.cut = row.fill = 0;
    row.valid = false;
    row.gridSpacing = out.area > 1 ? std::max(0.25, std::min(std::sqrt(out.area) / 100, G / 2)) : 0.25;
    for (size_t i = 0; i < doc.volumeRows.size(); ++i)
        if (doc.volumeRows[i].comparison == out.surfaceName) {
            doc.volumeRows.erase(doc.volumeRows.begin() + std::ptrdiff_t(i));
            break;
        }
    if (!editor.computeVolume(row, &out.volumeError) && out.volumeError.empty())
        out.volumeError = "volume nao calculado";
    doc.volumeRows.push_back(row);
    out.cutVolume = row.valid ? row.cut : 0;
    out.fillVolume = row.valid ? row.fill : 0;
    // Compensated where the volumes of the surface built balance, whatever the search found.
    if (params.compensated && params.method != 7 && row.valid) {
        out.compensated = true;
        out.balance = balanceVerdict(t * row.cut, row.fill, tolerance);
        if (!out.balance.balanced)
            out.notes.insert(out.notes.begin(),
                             unbalancedText(out.balance, t == 1 ? "Corte e aterro" : "Corte x fator e aterro"));
    }

    if (params.gridLabels) {
        const size_t k = std::max<size_t>(1, size_t(std::sqrt(double(nodes.size()) / 900)));
        const double h = 0.7 * doc.labelTextHeight();
        for (size_t i = 0; i < nodes.size(); i += k) {
            const Vec3 n = nodes[i];
            const double zd = nodeDesign[i];
            Entity mark = makeEntity(EntPoint, "NIVELAMENTO");
            mark.vertices = {n};
            doc.addEntity(std::move(mark));
            doc.addEntity(textAt({n.x + 0.4 * h, n.y + 0.4 * h}, formatComma(n.z, 2), h, 8));
            doc.addEntity(textAt({n.x + 0.4 * h, n.y - 1.1 * h}, formatComma(zd, 2), h, 3));
            const bool cut = zd < n.z;
            doc.addEntity(textAt({n.x + 0.4 * h, n.y - 2.6 * h},
                                 (cut ? "C " : "A ") + formatComma(std::fabs(zd - n.z), 2), h, cut ? 5 : 1));
        }
    }

    if (params.sectionGraphs)
        buildLevelSections(editor, params, terrainName, out.surfaceName, plan, clip, c, isCircle, out);
    editor.markChanged();
    out.ok = true;
    return out;
}

} // namespace kz::grading
