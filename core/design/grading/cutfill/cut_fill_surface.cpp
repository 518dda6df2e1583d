#include <algorithm>
#include <cmath>

#include "core/design/grading/cutfill/cut_fill.h"
#include "core/geometry/base/split_ranges.h"
#include "core/design/grading/design_surfaces.h"
#include "core/document/editor/drawn_followers.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/owned_objects.h"
#include "core/document/model/xform.h"
#include "core/document/records/volume_row.h"

namespace kz {

SurfaceStyle cutFillStyle() {
    SurfaceStyle s;
    s.name = kCutFillStyle;
    s.minorInterval = 0.5;
    s.majorInterval = 2.5;
    s.labelMajorContours = false;
    s.colorScheme = 1;
    s.elevationBands = 10;
    return s;
}

void ensureCutFillStyle(Document& doc) {
    if (!doc.findSurfaceStyle(kCutFillStyle)) doc.surfaceStyles.push_back(cutFillStyle());
}

std::vector<std::string> cutFillCandidates(const Document& doc) {
    std::vector<std::string> names;
    for (const Surface& s : doc.surfaces)
        if (s.name.compare(0, 4, "VOL-") != 0) names.push_back(s.name);
    return names;
}

namespace {

// Height queries a thread takes at least.
constexpr size_t kHeightsPerThread = size_t(1) << 15;

// Per vertex: 1 when it is the corner of a triangle and its elevation is finite.
std::vector<uint8_t> cornerVertices(const Surface& s) {
    std::vector<uint8_t> corner(s.vertices.size(), 0);
    for (const int32_t v : s.triangles)
        if (v >= 0 && size_t(v) < corner.size()) corner[size_t(v)] = 1;
    for (size_t i = 0; i < corner.size(); ++i)
        if (!std::isfinite(s.vertices[i].z)) corner[i] = 0;
    return corner;
}

// Heights are asked through the grid index, which a surface read from a file may lack.
void ensureIndex(Surface& s) {
    if (s.gridColumns == 0 && !s.triangles.empty()) s.buildBorder();
}

} // namespace

namespace {

// The map of a definition, built and styled but not in the drawing; false when the base is missing
// or fewer than three points are shared, the drawing then as it was (but for a grid index made).
bool buildCutFillSurface(Document& doc, const VolumeRow& row, Surface& s) {
    Surface* base = doc.findSurfaceByName(row.base);
    if (!base) return false;
    // A comparison that names no surface counts as empty: the level is used.
    Surface* comparison = row.comparison.empty() ? nullptr : doc.findSurfaceByName(row.comparison);
    ensureIndex(*base);
    if (comparison) ensureIndex(*comparison);

    s = Surface();
    s.name = "VOL-" + row.name;
    s.layer = kCutFillLayer;
    // The base's vertices and then the comparison's, each where both surfaces have a height;
    // asked side by side (height queries only read), then kept in that order.
    const size_t fromBase = base->vertices.size(), fromOther = comparison ? comparison->vertices.size() : 0;
    s.vertices.resize(fromBase + fromOther);
    const std::vector<uint8_t> onBase = cornerVertices(*base);
    const std::vector<uint8_t> onOther = comparison ? cornerVertices(*comparison) : std::vector<uint8_t>();
    // A base vertex outside the comparison's box has no comparison height: rejected before any
    // height query, which matters for a small design on a large terrain.
    double minX = -INFINITY, minY = -INFINITY, maxX = INFINITY, maxY = INFINITY;
    if (comparison) {
        minX = minY = INFINITY;
        maxX = maxY = -INFINITY;
        for (const Vec3& v : comparison->vertices) {
            minX = std::min(minX, v.x);
            minY = std::min(minY, v.y);
            maxX = std::max(maxX, v.x);
            maxY = std::max(maxY, v.y);
        }
    }
    splitRanges(s.vertices.size(), kHeightsPerThread, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            const bool own = i < fromBase;
            const Vec3 v = own ? base->vertices[i] : comparison->vertices[i - fromBase];
            if (own && !(v.x >= minX && v.x <= maxX && v.y >= minY && v.y <= maxY)) {
                s.vertices[i] = Vec3{NAN, NAN, NAN};
                continue;
            }
            // A triangle corner's height on its own surface is its elevation.
            double zb = 0, zc = row.level;
            const bool hasBase = own && onBase[i] ? (zb = v.z, true) : base->elevationAt(v.xy(), zb);
            const bool hasOther =
                !comparison || (!own && onOther[i - fromBase] ? (zc = v.z, true) : comparison->elevationAt(v.xy(), zc));
            s.vertices[i] = hasBase && hasOther ? Vec3{v.x, v.y, zc - zb} : Vec3{NAN, NAN, NAN};
        }
    });
    // The base's own vertices kept are read where they stand, as a height query there would be.
    if (partReadsOpen())
        for (size_t i = 0; i < fromBase; ++i)
            if (onBase[i] && !std::isnan(s.vertices[i].x)) base->noteVertexRead(i);
    std::erase_if(s.vertices, [](const Vec3& v) { return std::isnan(v.x); });
    if (s.vertices.size() < 3) return false;

    // Before this point only a missing grid index may have been made (derived data): a failure
    // leaves the drawing as it was.
    doc.ensureLayer(kCutFillLayer, 5);
    ensureCutFillStyle(doc);
    s.styleName = kCutFillStyle;
    doc.applySurfaceStyle(s);
    s.build({}, 0);
    return true;
}

} // namespace

bool Editor::makeCutFillSurface(const VolumeRow& row, std::string& surfaceName) {
    Surface s;
    if (!buildCutFillSurface(doc, row, s)) return false;
    std::vector<Surface>& list = doc.surfaces;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == s.name) {
            s.id = list[i].id;
            // What follows the map sees it change, as for any surface made again.
            continueChangeCount(s, list[i]);
            list.erase(list.begin() + std::ptrdiff_t(i));
            break;
        }
    surfaceName = s.name;
    list.push_back(std::move(s));
    doc.assignIds();
    return true;
}

std::string cutFillMapKey(const std::string& rowName) { return "owner.MAPA." + rowName; }

FollowResult redrawCutFillMap(Editor& ed, const VolumeRow& row, bool afresh, std::string& surfaceName,
                              std::string& why) {
    Document& doc = ed.doc;
    const std::string key = cutFillMapKey(row.name), name = "VOL-" + row.name;
    const SavedSurfaceLook look = lookOf(doc, name);
    if (afresh || !doc.findSurfaceByName(name) || !hasDrawnRecord(doc, key)) {
        if (!ed.makeCutFillSurface(row, surfaceName)) {
            why = kMapSurfacesApart;
            return FollowResult::NotCarried;
        }
        doc.assignIds();
        Surface& made = *doc.findSurfaceByName(surfaceName);
        restoreLook(doc, made, look);
        const int32_t id = made.id;
        setOwnedObjectIds(doc, key, {id});
        recordDrawn(doc, key, std::vector<int32_t>{id}, Vec2{});
        return FollowResult::Drawn;
    }
    return redrawKeepingUserWork(
        ed, key, Vec2{},
        [&](Vec2 at, DrawnObjects& drawn, std::string& reason) {
            Surface s;
            if (!buildCutFillSurface(doc, row, s)) {
                reason = kMapSurfacesApart;
                return false;
            }
            restoreLook(doc, s, look);
            doc.surfaces.push_back(std::move(s));
            doc.assignIds();
            drawn.ids = {doc.surfaces.back().id};
            // Drawn where its surfaces are, then put where the user moved it.
            if (at.x != 0 || at.y != 0) doc.transformObjects(drawn.ids, Xform::move(at));
            surfaceName = name;
            return true;
        },
        why);
}

} // namespace kz
