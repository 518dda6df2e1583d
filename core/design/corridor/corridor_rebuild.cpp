#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "core/design/corridor/corridor_commands.h"
#include "core/design/corridor/corridor_state.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/group_scope.h"
#include "core/document/model/owned_objects.h"

namespace kz {

namespace {

// Most sections one rebuild computes; a tiny interval on a huge alignment (a damaged file) would
// otherwise ask for them by the billion.
constexpr double kMaxCorridorStations = 100000;

// The suffixes of the layers a rebuild draws on.
constexpr std::string_view kLayerSuffixes[] = {"EIXO",   "BORDO", "ACOST", "LATERAL", "OFFSET",
                                               "VALETA", "BERMA", "SECAO", "SUP"};

// One longitudinal line: its point in the 15-point numbering, layer suffix, colour, condition.
struct LineRow {
    int32_t point;
    const char* suffix;
    int32_t color;
    int32_t when; // 0 always, 1 shoulders, 2 strip on the left, 3 strip on the right, 4 ditches
};

constexpr LineRow kLines[] = {
    {7, "EIXO", 1, 0},    {6, "BORDO", 7, 0},   {8, "BORDO", 7, 0},    {5, "ACOST", 8, 1},
    {9, "ACOST", 8, 1},   {3, "LATERAL", 4, 2}, {11, "LATERAL", 4, 3}, {0, "OFFSET", 3, 0},
    {14, "OFFSET", 3, 0}, {1, "VALETA", 5, 4},  {13, "VALETA", 5, 4},
};

bool lineDrawn(const Corridor& c, int32_t when) {
    auto any = [&](auto test) {
        if (test(c.shoulderWidth, c.stripWidth, c.stripSides, c.ditchDepth)) return true;
        for (const CorridorRegion& r : c.regions)
            if (test(r.shoulderWidth, r.stripWidth, r.stripSides, r.ditchDepth)) return true;
        return false;
    };
    switch (when) {
    case 1: return any([](double sw, double, int32_t, double) { return sw > 0; });
    case 2:
        // The corridor's own sides count whatever its strip width, as long as some strip exists.
        return any([](double, double st, int32_t, double) { return st > 0; }) &&
            (c.stripSides != 2 || std::any_of(c.regions.begin(), c.regions.end(), [](const CorridorRegion& r) {
                   return r.stripWidth > 0 && r.stripSides != 2;
               }));
    case 3:
        return any([](double, double st, int32_t, double) { return st > 0; }) &&
            (c.stripSides != 1 || std::any_of(c.regions.begin(), c.regions.end(), [](const CorridorRegion& r) {
                   return r.stripWidth > 0 && r.stripSides != 1;
               }));
    case 4: return any([](double, double, int32_t, double dd) { return dd > 0; });
    default: return true;
    }
}

// The stations of a rebuild between X and Z, sorted, without near repeats; false when they would
// be too many.
bool corridorStations(const Corridor& c, const Alignment& a, double from, double to, std::vector<double>& out) {
    out.clear();
    double interval = c.sectionInterval;
    if (!(interval >= 0.5)) interval = 0.5; // also a value that is no number
    if (!std::isfinite(from) || !std::isfinite(to)) return false;
    if (to >= from && (to - from) / interval > kMaxCorridorStations) return false;
    // Counted, not summed: far from zero a sum of small steps would stand still.
    const double firstIndex = std::ceil(from / interval - 1e-9);
    for (double k = 0; to >= from && k <= kMaxCorridorStations + 1; ++k) {
        const double s = interval * (firstIndex + k);
        if (!(s <= to + 1e-9)) break;
        out.push_back(s);
    }
    for (const Pvi& v : a.pvis) out.push_back(v.station);
    for (const AlignElement& e : a.elements) {
        out.push_back(e.station);
        out.push_back(e.station + e.length);
    }
    out.push_back(from);
    out.push_back(to);
    for (const CorridorRegion& r : c.regions)
        for (double s : {r.startStation - 0.01, r.startStation, r.endStation - 0.01, r.endStation}) out.push_back(s);
    std::erase_if(out, [](double s) { return !std::isfinite(s); });
    std::sort(out.begin(), out.end());
    std::vector<double> kept;
    kept.reserve(out.size());
    for (double s : out) {
        if (!kept.empty() && std::fabs(s - kept.back()) <= 1e-6) continue;
        kept.push_back(s);
    }
    std::erase_if(kept, [&](double s) { return s < from - 1e-9 || s > to + 1e-9; });
    out.swap(kept);
    return true;
}

Entity polyline(const std::string& layer, std::vector<Vec3> vertices) {
    Entity e;
    e.type = EntPolyline;
    e.layer = layer;
    e.color = 256;
    e.vertices = std::move(vertices);
    return e;
}

bool samePlan(Vec3 a, Vec3 b, double tolerance) { return std::hypot(a.x - b.x, a.y - b.y) <= tolerance; }

} // namespace

void eraseCorridorObjects(Document& doc, const Corridor& corridor) {
    const std::string ownerKey = corridorOwnerKey(corridor);
    if (hasOwnedObjects(doc, ownerKey)) {
        eraseOwnedObjectIds(doc, ownerKey);
        return;
    }
    const std::string prefix = corridorLayerPrefix(corridor);
    std::vector<int32_t> old;
    for (const Entity& e : doc.entities.items()) {
        if (e.layer.rfind(prefix, 0) != 0) continue;
        const std::string_view rest = std::string_view(e.layer).substr(prefix.size());
        if (std::find(std::begin(kLayerSuffixes), std::end(kLayerSuffixes), rest) != std::end(kLayerSuffixes))
            old.push_back(e.id);
    }
    std::sort(old.begin(), old.end());
    doc.eraseObjects(old);
}

namespace {

std::string corridorWhat(const Corridor& c) { return "corredor " + c.name; }

} // namespace

bool Editor::rebuildCorridor(Corridor& corridor, std::string* error) { return buildCorridor(corridor, error, true); }

void Editor::recordCorridorReads(const Corridor& corridor) {
    Corridor scratch = corridor;
    buildCorridor(scratch, nullptr, false);
}

// What a rebuild reads is read inside its reading and recorded with the corridor: built without
// `commit`, nothing is drawn and the record alone is written.
bool Editor::buildCorridor(Corridor& corridor, std::string* error, bool commit) {
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    const int32_t firstId = doc.nextId;
    std::optional<SourceReading> reading(std::in_place, doc); // what the corridor is built from
    const Alignment* alignment = doc.findAlignmentByName(corridor.alignmentName);
    const Surface* terrain = doc.findSurfaceByName(corridor.surfaceName);
    // A corridor that names no terrain yet takes the first one; one whose terrain is gone is never
    // built on another surface.
    if (!terrain && corridor.surfaceName.empty())
        for (const Surface& s : doc.surfaces)
            if (s.name.rfind("COR-", 0) != 0) {
                terrain = doc.findSurface(s.id);
                break;
            }
    if (!terrain && !corridor.surfaceName.empty())
        return fail("a superfície " + corridor.surfaceName + " do corredor não existe mais");
    if (!alignment) return fail("alinhamento \"" + corridor.alignmentName + "\" nao encontrado");
    if (!terrain) return fail("superficie de terreno nao encontrada");
    if (alignment->pvis.size() < 2)
        return fail("o alinhamento " + alignment->name +
                    " nao tem greide (use GREIDE, LRELEV ou NIVELAMENTO com cota)");
    const std::string notMet = "o corredor nao encontrou o terreno (eixo fora da superficie?)";

    // Everything is computed into a copy; the record and the drawing change only on success.
    Corridor work = corridor;
    work.surfaceName = terrain->name;

    const double s0 = alignment->startStation;
    const double lh = alignment->elements.empty() ? 0 : alignment->endStation() - s0;
    const double first = std::max(alignment->pvis.front().station, s0);
    const double last = std::min(alignment->pvis.back().station, s0 + lh);
    std::vector<double> stations;
    if (!corridorStations(work, *alignment, first, last, stations))
        return fail("o corredor teria secoes demais (aumente o intervalo entre secoes)");
    const std::vector<Vec2> leftEdge = corridorEdgePoints(*this, work.leftEdgeId);
    const std::vector<Vec2> rightEdge = corridorEdgePoints(*this, work.rightEdgeId);

    work.stations.clear();
    work.skippedStations.clear();
    work.cutVolume = work.fillVolume = work.pavementArea = 0;
    work.surfacingVolume = work.baseVolume = work.subbaseVolume = 0;
    if (stations.empty()) return fail(notMet);

    std::vector<std::vector<Vec3>> sections;
    sections.reserve(stations.size());
    CorridorSection section;
    double previousStation = 0, previousPavement = 0;
    // The norm's speed and superelevation are read where the corridor superelevates its curves.
    const NormProfile& norm = work.superelevation ? doc.normSettings() : doc.norm;
    for (double s : stations) {
        if (!work.sectionAt(*alignment, *terrain, s, norm, leftEdge, rightEdge, section)) {
            work.skippedStations.push_back(s);
            continue;
        }
        if (!sections.empty()) {
            const double delta = s - previousStation;
            const double mean = (previousPavement + section.pavementWidth) / 2;
            work.pavementArea += delta * mean;
            work.surfacingVolume += delta * mean * work.surfacingThickness;
            work.baseVolume += delta * mean * work.baseThickness;
            work.subbaseVolume += delta * mean * work.subbaseThickness;
        }
        CorridorStation row{s, section.cutArea, section.fillArea, 0, 0};
        if (!work.stations.empty()) {
            const CorridorStation& before = work.stations.back();
            const double delta = s - before.station;
            row.cutVolume = (row.cutArea + before.cutArea) / 2 * delta;
            row.fillVolume = (row.fillArea + before.fillArea) / 2 * delta;
            work.cutVolume += row.cutVolume;
            work.fillVolume += row.fillVolume;
        }
        work.stations.push_back(row);
        sections.push_back(std::move(section.points));
        section.points = {};
        previousStation = s;
        previousPavement = section.pavementWidth;
    }
    if (sections.size() < 2) return fail(notMet);
    work.sectionCount = int32_t(sections.size());
    work.length = work.stations.back().station - work.stations.front().station;
    if (!commit) {
        recordSources(doc, corridorOwnerKey(work), {corridorWhat(work), "EDITARCORREDOR", {}}, *reading);
        return true;
    }

    // ---- what the corridor draws, made before the drawing is touched ----
    const std::string surfaceName = corridorSurfaceName(work);
    const std::string prefix = corridorLayerPrefix(work);
    const bool benches = work.benchHeight > 0;
    const size_t n = sections.front().size();
    auto index = [&](int32_t p) { return !benches ? p : (p == 14 ? 46 : (p >= 1 && p <= 13 ? p + 16 : p)); };

    struct Layered {
        std::string layer;
        int32_t color;
    };
    std::vector<Layered> layers;
    std::vector<Entity> drawn;
    for (const LineRow& row : kLines) {
        if (!lineDrawn(work, row.when)) continue;
        layers.push_back({prefix + row.suffix, row.color});
        std::vector<Vec3> points;
        points.reserve(sections.size());
        const size_t at = size_t(index(row.point));
        for (const auto& sec : sections) points.push_back(sec[at]);
        drawn.push_back(polyline(prefix + row.suffix, std::move(points)));
    }
    if (benches) {
        layers.push_back({prefix + "BERMA", 6});
        for (int side = 0; side < 2; ++side) {
            const size_t daylight = side == 0 ? 0 : 46;
            for (int j = 1; j <= 16; ++j) {
                const size_t at = side == 0 ? size_t(17 - j) : size_t(29 + j);
                std::vector<Vec3> current;
                for (const auto& sec : sections) {
                    if (samePlan(sec[at], sec[daylight], 1e-6)) {
                        if (current.size() >= 2) drawn.push_back(polyline(prefix + "BERMA", std::move(current)));
                        current.clear();
                        continue;
                    }
                    current.push_back(sec[at]);
                }
                if (current.size() >= 2) drawn.push_back(polyline(prefix + "BERMA", std::move(current)));
            }
        }
    }
    layers.push_back({prefix + "SECAO", 8});
    for (const auto& sec : sections) {
        std::vector<Vec3> points;
        points.reserve(sec.size());
        for (const Vec3& p : sec)
            if (points.empty() || !samePlan(p, points.back(), 1e-9) || std::fabs(p.z - points.back().z) > 1e-9)
                points.push_back(p);
        drawn.push_back(polyline(prefix + "SECAO", std::move(points)));
    }

    Surface woven;
    woven.name = surfaceName;
    woven.layer = prefix + "SUP";
    layers.push_back({woven.layer, 30});
    woven.vertices.reserve(sections.size() * n);
    for (const auto& sec : sections) woven.vertices.insert(woven.vertices.end(), sec.begin(), sec.end());
    woven.triangles.reserve((sections.size() - 1) * (n - 1) * 6);
    auto addTriangle = [&](int32_t i, int32_t j, int32_t k) {
        const Vec3 &p = woven.vertices[size_t(i)], &q = woven.vertices[size_t(j)], &r = woven.vertices[size_t(k)];
        const double doubled = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        if (!(std::fabs(doubled) >= 1e-9)) return;
        if (doubled < 0) std::swap(j, k);
        woven.triangles.insert(woven.triangles.end(), {i, j, k});
    };
    for (size_t k = 0; k + 1 < sections.size(); ++k)
        for (size_t j = 0; j + 1 < n; ++j) {
            const int32_t a = int32_t(k * n + j), c = a + 1, b = int32_t((k + 1) * n + j), d = b + 1;
            addTriangle(a, b, c);
            addTriangle(c, b, d);
        }
    woven.styleName = doc.surfaceStyles.empty() ? std::string("Padrao") : doc.surfaceStyles.front().name;
    doc.applySurfaceStyle(woven);
    woven.showTriangles = false;
    woven.showContours = false;
    woven.showBorder = true;
    woven.showElevationColours = true;
    woven.buildBorder();

    // ---- commit ----
    // Only what this corridor drew goes, never the objects of another corridor whose layers
    // share the prefix nor a user's objects on these layers. A drawing from before the record
    // is cleaned once: the objects on this corridor's own layers (prefix + one of its suffixes).
    const std::string ownerKey = corridorOwnerKey(work);
    eraseCorridorObjects(doc, work);
    for (const Layered& l : layers) doc.ensureLayer(l.layer, l.color);
    std::vector<int32_t> ids;
    ids.reserve(drawn.size());
    {
        GroupScope scope(doc, doc.addGroup(corridorGroupName(work), false));
        for (Entity& e : drawn) ids.push_back(doc.addEntity(std::move(e)).id);
    }
    setOwnedObjectIds(doc, ownerKey, ids);
    clearOutOfDate(doc, ownerKey);

    const auto old =
        std::find_if(doc.surfaces.begin(), doc.surfaces.end(), [&](const Surface& s) { return s.name == surfaceName; });
    if (old != doc.surfaces.end()) {
        woven.id = old->id;
        woven.showTriangles = old->showTriangles;
        woven.showElevationColours = old->showElevationColours;
        continueChangeCount(woven, *old);
        doc.surfaces.erase(old);
    }
    // The terrain pointer is not used past here: the surface list changes.
    doc.surfaces.push_back(std::move(woven));
    doc.assignIds();

    // Its sources are what this rebuild read, its own lines and surface none of them.
    recordSources(doc, ownerKey, {corridorWhat(work), "EDITARCORREDOR", {}}, *reading, firstId);
    reading.reset();
    corridor = std::move(work);
    refreshCorridorTables(*this, corridor);
    return true;
}

} // namespace kz
