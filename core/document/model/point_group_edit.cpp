/*
 * Edits the drawing's ordered list of point groups: a new named group goes in ahead of the first
 * catch-all one, and point numbers are merged into a group's range text. The points themselves are
 * only read for their numbers.
 */
#include "core/document/model/point_group_edit.h"

#include <algorithm>

#include "core/document/model/document.h"
#include "core/document/text/number_ranges.h"

namespace kz {

void ensureAllPointsGroup(Document& d) {
    auto& groups = d.pointGroups;
    if (std::any_of(groups.begin(), groups.end(), [](const PointGroup& g) { return g.allPoints; })) return;
    PointGroup all;
    all.name = "Todos os pontos";
    all.allPoints = true;
    groups.push_back(std::move(all));
}

std::string addPointsToGroup(Document& d, const std::string& groupName, size_t first, size_t end) {
    auto& groups = d.pointGroups;
    size_t target = groups.size();
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].name == groupName) target = i;
    if (target == groups.size()) {
        // A new group goes before the catch-all one, which must stay behind the specific groups.
        auto catchAll = std::find_if(groups.begin(), groups.end(), [](const PointGroup& g) { return g.allPoints; });
        PointGroup g;
        g.name = groupName;
        // Taken before the insert, which invalidates the iterator; the new group lands at this
        // very index. Without a catch-all group it equals groups.size(), so the group is appended.
        target = size_t(catchAll - groups.begin());
        groups.insert(catchAll, std::move(g));
    }

    std::vector<int32_t> numbers;
    for (size_t i = first; i < end && i < d.points.size(); ++i) numbers.push_back(d.points[i].number);
    if (groups[target].allPoints) return {};
    groups[target].numberRanges = editNumberRanges(groups[target].numberRanges, numbers, {});
    ensureAllPointsGroup(d);
    return std::to_string(numbers.size()) + " ponto(s) no grupo " + groupName + ".";
}

} // namespace kz
