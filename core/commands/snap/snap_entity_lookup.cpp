/*
 * Finds the entity behind an acquired end, with one hint per end that keeps either its last
 * position or the state in which a search failed. acquiredEntity gets hints already sized by
 * endHints, tries the kept position, then searches. Ends, ids and hints share one index.
 */
#include "core/commands/snap/snap_entity_lookup.h"

#include <algorithm>

#include "core/commands/snap/snap.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

namespace kz {

std::vector<EndHint>& endHints(Editor& editor, SnapState& state) {
    size_t n = std::min(editor.snapEngine.trackedIds.size(), editor.snapEngine.trackedIndices.size());
    // The shell empties the acquired ends without knowing of the hints.
    if (state.endHints.size() != n) state.endHints.assign(n, EndHint{});
    return state.endHints;
}

const Entity* acquiredEntity(Editor& editor, size_t i) {
    std::vector<EndHint>& hints = endHints(editor, snapState(editor));
    if (i >= hints.size()) return nullptr;
    EndHint& hint = hints[i];
    int32_t id = editor.snapEngine.trackedIds[i];
    const std::vector<Entity>& list = editor.doc.entities;
    if (hint.index >= 0 && size_t(hint.index) < list.size() && list[size_t(hint.index)].id == id)
        return &list[size_t(hint.index)];
    // Stamp and list size form the key, so a failed search is not repeated until one of them
    // changes.
    uint64_t key = editor.documentStamp * 1000003u ^ uint64_t(list.size());
    if (hint.missKey == key || id == 0) return nullptr;

    // Ids grow as entities are appended, so the list is usually in id order.
    auto it = std::lower_bound(list.begin(), list.end(), id, [](const Entity& e, int32_t v) { return e.id < v; });
    // In an unordered list the binary search can miss an existing entity, so a full scan decides.
    if (it == list.end() || it->id != id)
        it = std::find_if(list.begin(), list.end(), [id](const Entity& e) { return e.id == id; });
    if (it == list.end()) {
        hint.missKey = key;
        return nullptr;
    }
    hint.index = int32_t(it - list.begin());
    return &*it;
}

} // namespace kz
