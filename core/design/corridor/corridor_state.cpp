#include "core/design/corridor/corridor_state.h"

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/alignment/alignment_hash.h"
#include "core/geometry/base/fnv_hash.h"

namespace kz {

const Entity* corridorEdgeEntity(const Editor& editor, int32_t id) {
    if (id == 0) return nullptr;
    const std::vector<Entity>& items = editor.doc.entities.items();
    // A drawing's entities are in id order almost always: a binary search finds the id at once.
    size_t lo = 0, hi = items.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (items[mid].id < id) lo = mid + 1;
        else hi = mid;
    }
    if (lo < items.size() && items[lo].id == id) return &items[lo];
    // Otherwise the map, made again only when the list may have changed: a pan or a paint
    // leaves it as it is.
    const CorridorState& st = *editor.corridorModule;
    Fnv64 key;
    key.u64(items.size());
    key.i64(editor.doc.nextId);
    key.u64(editor.revision);
    key.u64(uint64_t(reinterpret_cast<uintptr_t>(items.data())));
    if (!st.edgeIndexMade || st.edgeIndexKey != key.value) {
        st.edgeIndex.clear();
        for (size_t i = 0; i < items.size(); ++i) st.edgeIndex.emplace(items[i].id, i); // keeps the first
        st.edgeIndexKey = key.value;
        st.edgeIndexMade = true;
    }
    auto it = st.edgeIndex.find(id);
    if (it == st.edgeIndex.end() || it->second >= items.size() || items[it->second].id != id) return nullptr;
    return &items[it->second];
}

std::vector<Vec2> corridorEdgePoints(const Editor& editor, int32_t id) {
    std::vector<Vec2> points;
    const Entity* e = corridorEdgeEntity(editor, id);
    if (!e || (e->type != EntLine && e->type != EntPolyline)) return points;
    points.reserve(e->vertices.size() + 1);
    for (const Vec3& v : e->vertices) points.push_back(v.xy());
    if (e->closed && !points.empty()) points.push_back(points.front());
    return points;
}

std::string corridorSurfaceName(const Corridor& c) {
    if (c.name.rfind("COR-", 0) == 0) return c.name;
    std::string name = "COR-";
    name += c.name;
    return name;
}

std::string corridorLayerPrefix(const Corridor& c) { return corridorSurfaceName(c) + "-"; }

std::string corridorGroupName(const Corridor& c) { return "Corredor " + c.name; }

std::string corridorOwnerKey(const Corridor& c) { return "owner.COR." + c.name; }

std::string corridorSkipMessage(const Corridor& c, double interval) {
    if (c.skippedStations.empty()) return {};
    std::string text = c.name;
    text += ": ";
    text += std::to_string(c.skippedStations.size());
    text += " secao(oes) sem encontro com o terreno, pulada(s):";
    for (size_t i = 0; i < c.skippedStations.size() && i < 10; ++i) {
        text += ' ';
        text += stationText(c.skippedStations[i], interval);
    }
    if (c.skippedStations.size() > 10) text += " ...";
    text += ". O volume dessas faixas vem das secoes vizinhas.";
    return text;
}

uint64_t Editor::corridorStamp(const Corridor& c, const Alignment& a, const Surface& s) const {
    Fnv64 h;
    hashAlignmentGeometry(h, a);
    h.u64(s.vertices.size());
    h.u64(s.triangles.size());
    const size_t n = s.vertices.size();
    const size_t step = n <= 127 ? 1 : n / 64;
    for (size_t i = 0; i < n; i += step) h.f64(s.vertices[i].z);
    // Every rebuild and edit of the mesh advances it, so an edit away from the sampled points
    // still shows.
    h.u64(s.changeCount);
    for (double v : {c.laneWidth, c.laneCrossfall, c.shoulderWidth, c.shoulderCrossfall, c.ditchDepth,
                     c.ditchBottomWidth, c.cutSlope, c.fillSlope, c.sectionInterval, c.stripWidth, c.stripCrossfall,
                     c.curbHeight})
        h.f64(v);
    h.i64(c.stripSides);
    h.str(c.name);
    h.u64(c.superelevation ? 1 : 0);
    h.f64(c.designSpeed);
    h.f64(c.maxSuperelevation);
    if (c.superelevation) {
        h.f64(doc.norm.velocidade);
        h.f64(doc.norm.superelevacaoMax);
        for (double l : a.spiralLengths) h.f64(l);
    }
    for (double v : {c.benchHeight, c.benchWidth}) h.f64(v);
    h.i64(c.benchSides);
    for (double v : {c.surfacingThickness, c.baseThickness, c.subbaseThickness}) h.f64(v);
    h.u64(c.cutToSubgrade ? 1 : 0);
    for (const CorridorRegion& r : c.regions) {
        h.f64(r.startStation);
        h.f64(r.endStation);
        h.str(r.presetName);
        for (double v : {r.laneWidth, r.laneCrossfall, r.shoulderWidth, r.shoulderCrossfall, r.stripWidth,
                         r.stripCrossfall, r.curbHeight})
            h.f64(v);
        h.i64(r.stripSides);
        for (double v : {r.cutSlope, r.fillSlope, r.ditchDepth, r.ditchBottomWidth}) h.f64(v);
    }
    for (int32_t id : {c.leftEdgeId, c.rightEdgeId}) {
        h.i64(id);
        if (id == 0) continue;
        if (const Entity* e = corridorEdgeEntity(*this, id))
            for (const Vec3& v : e->vertices) {
                h.f64(v.x);
                h.f64(v.y);
            }
    }
    return h.value;
}

} // namespace kz
