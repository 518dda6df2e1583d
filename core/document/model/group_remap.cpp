/*
 * Gives each source group one target group, opened on first use and remembered in the caller's
 * map.
 */
#include "core/document/model/group_remap.h"

#include "core/document/model/document.h"
#include "core/document/model/group_ids.h"

namespace kz {

int32_t GroupRemap::operator()(int32_t sourceGroup) {
    if (sourceGroup == 0) return 0;
    auto mapped = map_.find(sourceGroup);
    if (mapped != map_.end()) return mapped->second;
    if (next_ == 0) {
        reserved_ = reservedGroupIds(into_);
        next_ = into_.nextGroupNumber();
    }
    const int32_t g = next_;
    // The drawing is not asked for a free number again, so no other code may add groups while this
    // object is in use.
    next_ = skipReservedGroupIds(next_ + 1, reserved_);
    std::string name = name_(sourceGroup); // before the new group enters the map it may read
    into_.groups[g] = std::move(name);
    map_[sourceGroup] = g;
    return g;
}

} // namespace kz
