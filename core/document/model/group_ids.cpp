/*
 * Gathers the group ids that a document's stored properties name into a sorted list, and steps a
 * candidate id past them, which relies on that order.
 */
#include "core/document/model/group_ids.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/document/model/document.h"

namespace kz {

int32_t groupIdOfText(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
    s.remove_prefix(i);
    // from_chars takes a minus sign but neither blanks nor a plus, so both are removed first: "
    // +12abc" gives 12.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    int32_t id = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), id);
    return r.ec == std::errc() ? id : 0;
}

std::vector<int32_t> reservedGroupIds(const Document& doc) {
    std::vector<int32_t> ids;
    if (const auto it = doc.meta.find(std::string(kDrainageLabelGroupKey)); it != doc.meta.end())
        ids.push_back(groupIdOfText(it->second));
    // The keys are ordered, so those with the prefix stand together and the first one without it
    // ends the walk.
    for (auto it = doc.meta.lower_bound(std::string(kTableKeyPrefix));
         it != doc.meta.end() && it->first.compare(0, kTableKeyPrefix.size(), kTableKeyPrefix) == 0; ++it)
        ids.push_back(groupIdOfText(std::string_view(it->first).substr(kTableKeyPrefix.size())));
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

int32_t skipReservedGroupIds(int32_t id, const std::vector<int32_t>& reserved) {
    auto it = std::lower_bound(reserved.begin(), reserved.end(), id);
    // With 4, 5 and 7 reserved, 4 moves on to 6. The INT32_MAX check keeps the increment from
    // overflowing.
    while (it != reserved.end() && *it == id && id < INT32_MAX) {
        ++id;
        ++it;
    }
    return id;
}

} // namespace kz
