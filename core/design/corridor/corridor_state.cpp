#include "core/design/corridor/corridor_state.h"

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/fnv_hash.h"

namespace kz {

namespace {

// The entity of that id, found by a binary search or the module's index.
const Entity* edgeEntityById(const Editor& editor, int32_t id) {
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

} // namespace

const Entity* corridorEdgeEntity(const Editor& editor, int32_t id) {
    const Entity* e = edgeEntityById(editor, id);
    if (e) editor.doc.reading.note(ReadKind::Entity, id); // found by the index, noted as the accessor notes
    return e;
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

std::string corridorSkipMessage(const Document& doc, const Corridor& c) {
    double interval = 0;
    for (const Alignment& a : doc.alignments)
        if (a.name == c.alignmentName) {
            interval = a.stationInterval;
            break;
        }
    return corridorSkipMessage(c, interval);
}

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

} // namespace kz
