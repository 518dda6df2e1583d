#include "core/document/model/document.h"

#include <algorithm>
#include <utility>

#include "core/document/model/group_ids.h"
#include "core/geometry/base/split_ranges.h"

namespace kz {

namespace {

// Id 0 means "no object": lookups never match it, even on a record whose id was never given.
template <class V> auto* findById(V& items, int32_t id) {
    using T = std::remove_reference_t<decltype(items[0])>;
    if (id == 0) return static_cast<T*>(nullptr);
    for (auto& x : items)
        if (x.id == id) return &x;
    return static_cast<T*>(nullptr);
}

// Erases from the first match on, found through const access: a list that notes what was
// written (the entities) sees nothing written when the id is not among its items.
template <class V> void eraseId(V& items, int32_t id) {
    const V& view = items;
    auto same = [id](const auto& x) { return x.id == id; };
    const auto first = std::find_if(view.begin(), view.end(), same);
    if (first == view.end()) return;
    const auto from = items.begin() + (first - view.begin());
    items.erase(std::remove_if(from, items.end(), same), items.end());
}

// The points are looked through side by side in pieces of at least this many.
constexpr size_t kPointsPerThread = size_t(1) << 18;

// Index of the first point without an id, or the point count. Looked for side by side: every
// command step asks (through the snap pass) and the points of a large drawing all have theirs.
size_t firstPointWithoutId(const std::vector<CogoPoint>& points) {
    const size_t n = points.size();
    const size_t pieces = std::max<size_t>(1, rangeCount(n, kPointsPerThread));
    std::vector<size_t> first(pieces, n);
    splitRanges(pieces, 1, [&](size_t from, size_t to) {
        for (size_t c = from; c < to; ++c)
            for (size_t i = n * c / pieces, end = n * (c + 1) / pieces; i < end; ++i)
                if (points[i].id == 0) {
                    first[c] = i;
                    break;
                }
    });
    return *std::min_element(first.begin(), first.end());
}

} // namespace

// A new entity takes the next id at the end of the list, so ids mostly ascend with the position:
// a binary search finds an entity at once, and only where that order does not hold (or for an id
// no entity has) is the whole list read.
const Entity* entityById(const std::vector<Entity>& items, int32_t id) {
    if (id == 0) return nullptr;
    size_t lo = 0, hi = items.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (items[mid].id < id) lo = mid + 1;
        else hi = mid;
    }
    if (lo < items.size() && items[lo].id == id) return &items[lo];
    return findById(items, id);
}

// Found through const access, then reached for writing: only the entity's chunk is marked.
Entity* Document::findEntity(int32_t id) {
    const Entity* e = entityById(entities.items(), id);
    return e ? &entities[size_t(e - entities.data())] : nullptr;
}
const Entity* Document::findEntity(int32_t id) const { return entityById(entities.items(), id); }
CogoPoint* Document::findPoint(int32_t id) { return findById(points, id); }
const CogoPoint* Document::findPoint(int32_t id) const { return findById(points, id); }
Surface* Document::findSurface(int32_t id) { return findById(surfaces, id); }
const Surface* Document::findSurface(int32_t id) const { return findById(surfaces, id); }

Surface* Document::findSurfaceByName(const std::string& name) {
    for (Surface& s : surfaces)
        if (s.name == name) return &s;
    return nullptr;
}

const Surface* Document::findSurfaceByName(const std::string& name) const {
    for (const Surface& s : surfaces)
        if (s.name == name) return &s;
    return nullptr;
}
Alignment* Document::findAlignment(int32_t id) { return findById(alignments, id); }
const Alignment* Document::findAlignment(int32_t id) const { return findById(alignments, id); }

int32_t Document::kindOfId(int32_t id) const {
    if (findEntity(id)) return 1;
    if (findPoint(id)) return 2;
    if (findSurface(id)) return 3;
    if (findAlignment(id)) return 4;
    return 0;
}

void Document::assignIds() {
    for (size_t i = firstPointWithoutId(points); i < points.size(); ++i)
        if (points[i].id == 0) points[i].id = nextId++;
    for (Surface& s : surfaces)
        if (s.id == 0) s.id = nextId++;
    for (Alignment& a : alignments)
        if (a.id == 0) a.id = nextId++;
}

Entity& Document::addEntity(Entity e) {
    if (e.lineweight == -1 && currentLineweight != -1) e.lineweight = currentLineweight;
    e.id = nextId++;
    ensureLayer(e.layer, 7);
    pushEntity(std::move(e));
    return entities.back();
}

void Document::pushEntity(Entity e) { entities.push_back(std::move(e)); }

void Document::eraseObject(int32_t id) {
    if (id == 0) return;
    eraseId(entities, id);
    eraseId(points, id);
    eraseId(surfaces, id);
    eraseId(alignments, id);
}

int32_t Document::addGroup(const std::string& name, bool forceNew) {
    if (!forceNew)
        for (const auto& [gid, gname] : groups)
            if (gname == name) return gid;
    const int32_t id = nextGroupNumber();
    groups[id] = name;
    return id;
}

int32_t Document::nextGroupNumber() const {
    int32_t id = groups.empty() ? 1 : groups.rbegin()->first + 1;
    for (const Entity& e : entities) id = std::max(id, e.group + 1);
    return skipReservedGroupIds(std::max(id, 1), reservedGroupIds(*this));
}

} // namespace kz
