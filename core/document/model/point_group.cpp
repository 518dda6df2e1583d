/*
 * Tests a point against a group's rule: exclusion wins even over allPoints, then a number range or
 * a description pattern suffices, and without any of these nothing is taken.
 */
#include "core/document/model/point_group.h"

#include "core/document/text/number_ranges.h"
#include "core/document/text/text.h"

namespace kz {

bool PointGroup::contains(const CogoPoint& p) const {
    if (!excludedRanges.empty() && numberInRanges(excludedRanges, p.number)) return false;
    if (allPoints) return true;
    if (!numberRanges.empty() && numberInRanges(numberRanges, p.number)) return true;
    if (!descriptionPatterns.empty()) return matchPatterns(descriptionPatterns, p.description);
    return false;
}

} // namespace kz
