#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace kz {

// Membership of an ascending list of object ids, for one pass over a long list of objects
// instead of a search per id: a bit per id while the ids stay below 2^27, else a binary search.
// The list is referred to, not copied, and must outlive the set.
class IdSet {
public:
    explicit IdSet(const std::vector<int32_t>& ids) : ids_(ids) {
        if (!ids.empty() && ids.back() > 0 && ids.back() < (1 << 27)) {
            bits_.assign(size_t(ids.back()) + 1, false);
            for (int32_t id : ids)
                if (id > 0) bits_[size_t(id)] = true;
        }
    }
    bool has(int32_t id) const {
        if (id <= 0 || ids_.empty()) return false;
        if (!bits_.empty()) return size_t(id) < bits_.size() && bits_[size_t(id)];
        return std::binary_search(ids_.begin(), ids_.end(), id);
    }

private:
    const std::vector<int32_t>& ids_;
    std::vector<bool> bits_;
};

} // namespace kz
