/*
 * Looks up many ids in one walk over the entities: the non-zero ids are sorted and stripped of
 * repeats, the walk notes the first position of each, and a last loop spreads these back over the
 * caller's order. With id 7 at position 1 and id 3 at position 4, the ids 7, 0, 3, 7 give 1, -1,
 * 4, 1.
 */
#include "core/document/model/entity_positions.h"

#include <algorithm>

#include "core/document/model/document.h"
#include "core/document/model/id_set.h"

namespace kz {

std::vector<int32_t> entityPositions(const Document& doc, const std::vector<int32_t>& ids) {
    std::vector<int32_t> out(ids.size(), -1);
    std::vector<int32_t> wanted;
    wanted.reserve(ids.size());
    for (int32_t id : ids)
        if (id != 0) wanted.push_back(id);
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    if (wanted.empty()) return out;

    std::vector<int32_t> place(wanted.size(), -1); // by position in wanted
    const IdSet set(wanted);
    size_t left = wanted.size();
    const std::vector<Entity>& entities = doc.entities.items();
    for (size_t i = 0; i < entities.size() && left > 0; ++i) {
        const int32_t id = entities[i].id;
        if (!set.has(id)) continue;
        const size_t k = size_t(std::lower_bound(wanted.begin(), wanted.end(), id) - wanted.begin());
        // A later entity with the same id must not lower left a second time, or the walk would end
        // before the other ids are found.
        if (place[k] >= 0) continue;
        place[k] = int32_t(i);
        --left;
    }
    for (size_t j = 0; j < ids.size(); ++j) {
        if (ids[j] == 0) continue;
        const size_t k = size_t(std::lower_bound(wanted.begin(), wanted.end(), ids[j]) - wanted.begin());
        out[j] = place[k];
    }
    return out;
}

} // namespace kz
