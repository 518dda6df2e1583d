#include "core/document/model/document.h"

#include <algorithm>
#include <utility>

#include "core/document/model/group_ids.h"
#include "core/document/text/typed_values.h"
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
    const Entity* e = std::as_const(*this).findEntity(id);
    return e ? &entities[size_t(e - entities.data())] : nullptr;
}
const Entity* Document::findEntity(int32_t id) const {
    const Entity* e = entityById(entities.items(), id);
    if (e) reading.note(ReadKind::Entity, id);
    return e;
}
CogoPoint* Document::findPoint(int32_t id) { return const_cast<CogoPoint*>(std::as_const(*this).findPoint(id)); }
const CogoPoint* Document::findPoint(int32_t id) const {
    const CogoPoint* p = findById(points, id);
    if (p) reading.note(ReadKind::Point, id);
    return p;
}
Surface* Document::findSurface(int32_t id) { return const_cast<Surface*>(std::as_const(*this).findSurface(id)); }
const Surface* Document::findSurface(int32_t id) const {
    const Surface* s = findById(surfaces, id);
    if (s) reading.note(ReadKind::Surface, id);
    return s;
}

Surface* Document::findSurfaceByName(const std::string& name) {
    return const_cast<Surface*>(std::as_const(*this).findSurfaceByName(name));
}

const Surface* Document::findSurfaceByName(const std::string& name) const {
    for (const Surface& s : surfaces)
        if (s.name == name) {
            reading.note(ReadKind::Surface, s.id); // its name is read where it is drawn (drawnName)
            return &s;
        }
    return nullptr;
}

const std::string& Document::drawnName(const Surface& s) const {
    reading.note(ReadKind::SurfaceName, s.id);
    return s.name;
}
Alignment* Document::findAlignment(int32_t id) {
    return const_cast<Alignment*>(std::as_const(*this).findAlignment(id));
}
const Alignment* Document::findAlignment(int32_t id) const {
    const Alignment* a = findById(alignments, id);
    if (a) reading.note(ReadKind::Alignment, id);
    return a;
}

const Alignment* Document::findAlignmentByName(const std::string& name) const {
    for (const Alignment& a : alignments)
        if (a.name == name) {
            reading.note(ReadKind::Alignment, a.id); // its name is read where it is drawn (drawnName)
            return &a;
        }
    return nullptr;
}

// A corridor's results are made from its alignment, its terrain and the lines its edges follow:
// what reads them reads its results (stamped with whether the corridor is out of date), and the
// names it finds its alignment and terrain by, so that either gone or renamed marks it; what the
// corridor itself read of them its own record follows (corridor_update.cpp).
const Corridor* Document::findCorridor(const std::string& name) const {
    for (const Corridor& c : corridors)
        if (c.name == name) {
            if (reading.open) {
                reading.note(ReadKind::Corridor, name);
                for (const Alignment& a : alignments)
                    if (a.name == c.alignmentName) {
                        reading.note(ReadKind::AlignmentName, a.id);
                        break;
                    }
                for (const Surface& s : surfaces)
                    if (s.name == c.surfaceName) {
                        reading.note(ReadKind::SurfaceName, s.id);
                        break;
                    }
                for (int32_t id : {c.leftEdgeId, c.rightEdgeId}) findEntity(id);
            }
            return &c;
        }
    return nullptr;
}

const std::string* Document::property(const std::string& key) const {
    reading.note(ReadKind::Property, key);
    const auto it = meta.find(key);
    return it == meta.end() ? nullptr : &it->second;
}

const std::vector<VolumeRow>& Document::volumeDefinitions() const {
    if (reading.open) {
        reading.note(ReadKind::Record, kVolumesRecord);
        for (const VolumeRow& r : volumeRows)
            for (const std::string* name : {&r.base, &r.comparison})
                if (!name->empty()) findSurfaceByName(*name);
    }
    return volumeRows;
}

double Document::numberSetting(const std::string& key, double fallback) const {
    if (reading.open) reading.note(ReadKind::Record, numberSettingRecord(key, fallback));
    const auto it = meta.find(key);
    double value = 0;
    return it != meta.end() && parseNum(it->second, value) ? value : fallback;
}

const std::vector<StructMember>& Document::structDefinitions() const {
    reading.note(ReadKind::Record, kStructRecord);
    return structMembers;
}

const MemorialSettings& Document::memorialSettings() const {
    reading.note(ReadKind::Record, kMemorialRecord);
    return memorial;
}

const ProfileStyle& Document::profileStyleSettings() const {
    reading.note(ReadKind::Record, kProfileStyleRecord);
    return profileStyle;
}

const SectionStyle& Document::sectionStyleSettings() const {
    reading.note(ReadKind::Record, kSectionStyleRecord);
    return sectionStyle;
}

const NormProfile& Document::normSettings() const {
    reading.note(ReadKind::Record, kNormRecord);
    return norm;
}

int32_t Document::annotationScaleSetting() const {
    reading.note(ReadKind::Record, kAnnotationScaleRecord);
    return annotationScale;
}

double Document::linetypeScaleSetting() const {
    reading.note(ReadKind::Record, kLinetypeScaleRecord);
    return linetypeScale;
}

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
