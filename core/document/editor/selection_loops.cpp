/*
 * Gathers the loops of the selected objects into one flat list, which no longer tells which object
 * a loop came from.
 */
#include "core/document/editor/selection_loops.h"

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/edit/entity_loops.h"

namespace kz {

std::vector<std::vector<Vec2>> selectionLoops(const Editor& ed, int& count) {
    std::vector<std::vector<Vec2>> out;
    count = 0;
    for (int32_t id : ed.selection) {
        const Entity* e = ed.doc.findEntity(id);
        if (!e) continue;
        std::vector<std::vector<Vec2>> loops = entityLoops(*e);
        if (loops.empty()) continue;
        // Counted once per object: one that gives three loops adds 1 here and 3 to the result.
        ++count;
        for (std::vector<Vec2>& l : loops) out.push_back(std::move(l));
    }
    return out;
}

} // namespace kz
