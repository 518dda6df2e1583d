#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kz {

struct Document;

// The groups copies of grouped objects take, for one copy (or paste) operation: the first copy
// from a source group opens a new group of the drawing, named by `name` from the source group,
// and every later copy from that group joins it. Group 0 stays 0. The next free group number
// (Document::nextGroupNumber, as Document::addGroup gives) is found once and then advanced past
// the reserved ids, so that a copy of many objects does not scan the drawing per group.
class GroupRemap {
public:
    GroupRemap(Document& into, std::map<int32_t, int32_t>& map, std::function<std::string(int32_t)> name)
        : into_(into), map_(map), name_(std::move(name)) {}
    int32_t operator()(int32_t sourceGroup);

private:
    Document& into_;
    std::map<int32_t, int32_t>& map_; // source group -> group of its copies
    std::function<std::string(int32_t)> name_;
    int32_t next_ = 0;              // 0 until the first new group is needed
    std::vector<int32_t> reserved_; // ids stored properties name, never handed out
};

} // namespace kz
