#include "core/document/model/id_places.h"

#include <algorithm>

#include "core/document/model/document.h"
#include "core/document/model/id_set.h"

namespace kz {

namespace {

// Ids looked for one by one up to this many; more are found by one pass over each list.
constexpr size_t kSearchedIds = 64;

// The position of the object with this id found by binary search, or -1.
template <class T> std::ptrdiff_t searched(const std::vector<T>& items, int32_t id) {
    const auto at = std::lower_bound(items.begin(), items.end(), id, [](const T& x, int32_t v) { return x.id < v; });
    return at != items.end() && at->id == id ? at - items.begin() : -1;
}

template <class T> void allWith(const std::vector<T>& items, const IdSet& set, std::vector<size_t>& out) {
    for (size_t i = 0; i < items.size(); ++i)
        if (set.has(items[i].id)) out.push_back(i);
}

// The positions around a found one that hold the same id too (a list out of order may repeat
// one): the binary search lands on the first of a run of equal ids.
template <class T> void runFrom(const std::vector<T>& items, size_t at, std::vector<size_t>& out) {
    for (size_t i = at; i < items.size() && items[i].id == items[at].id; ++i) out.push_back(i);
}

} // namespace

IdPlaces idPlaces(const Document& doc, const std::vector<int32_t>& ids) {
    IdPlaces out;
    const std::vector<Entity>& entities = doc.entities.items();
    const std::vector<CogoPoint>& points = doc.points;
    std::vector<int32_t> wanted;
    for (int32_t id : ids)
        if (id != 0) wanted.push_back(id);
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    if (wanted.empty()) return out;
    const IdSet set(wanted);
    bool whole = wanted.size() > kSearchedIds;
    if (!whole) {
        for (int32_t id : wanted) {
            const std::ptrdiff_t e = searched(entities, id), p = searched(points, id);
            if (e >= 0) runFrom(entities, size_t(e), out.entities);
            if (p >= 0) runFrom(points, size_t(p), out.points);
            if (e >= 0 || p >= 0) continue;
            const auto same = [id](const auto& x) { return x.id == id; };
            if (std::any_of(doc.surfaces.begin(), doc.surfaces.end(), same) ||
                std::any_of(doc.alignments.begin(), doc.alignments.end(), same))
                continue;
            whole = true;
            break;
        }
    }
    if (whole) {
        out.entities.clear();
        out.points.clear();
        allWith(entities, set, out.entities);
        allWith(points, set, out.points);
        return out;
    }
    // Ascending however the lists are ordered.
    std::sort(out.entities.begin(), out.entities.end());
    std::sort(out.points.begin(), out.points.end());
    return out;
}

} // namespace kz
