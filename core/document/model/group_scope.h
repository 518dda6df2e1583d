#pragma once
#include <cstddef>
#include <cstdint>

namespace kz {

struct Document;

// Groups what a command adds: when the scope ends, entities appended since it began
// that have no group join `group`; a group that no entity then carries is removed.
struct GroupScope {
    Document& document;
    size_t firstEntity;
    int32_t group;

    GroupScope(Document& d, int32_t groupId);
    ~GroupScope();
    GroupScope(const GroupScope&) = delete;
    GroupScope& operator=(const GroupScope&) = delete;
};

} // namespace kz
