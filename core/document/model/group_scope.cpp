/*
 * Puts the entities appended during an object's lifetime into one group, working from the entity
 * count at its start. Removing earlier entities meanwhile would shift that position.
 */
#include "core/document/model/group_scope.h"

#include <algorithm>

#include "core/document/model/document.h"

namespace kz {

GroupScope::GroupScope(Document& d, int32_t groupId) : document(d), firstEntity(d.entities.size()), group(groupId) {}

GroupScope::~GroupScope() {
    EntityList& ents = document.entities;
    const EntityList& seen = ents; // looking marks nothing; only the entities given the group are marked
    bool joined = false;
    for (size_t i = firstEntity; i < ents.size(); ++i) {
        if (seen[i].group == 0) {
            ents[i].group = group;
            joined = true;
        }
    }
    if (joined) return;
    // Older entities, or appended ones that already had this number, may still use the group.
    if (std::any_of(seen.begin(), seen.end(), [this](const Entity& e) { return e.group == group; })) return;
    document.groups.erase(group);
}

} // namespace kz
