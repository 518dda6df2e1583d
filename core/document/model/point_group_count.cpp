/*
 * Counts the points a group takes by parsing its two range texts once, then testing each point's
 * number and description in a single pass.
 */
#include "core/document/model/point_group_count.h"

#include "core/document/model/cogo_point.h"
#include "core/document/model/point_group.h"
#include "core/document/text/number_ranges.h"
#include "core/document/text/text.h"

namespace kz {

// Mirrors PointGroup::contains rule for rule.
size_t countGroupPoints(const PointGroup& g, const std::vector<CogoPoint>& points) {
    const NumberRangeSet excluded = readNumberRanges(g.excludedRanges);
    const NumberRangeSet taken = readNumberRanges(g.numberRanges);
    size_t n = 0;
    for (const CogoPoint& p : points) {
        // Exclusion is tested first, so it wins even in a group that takes all points.
        if (excluded.holds(p.number)) continue;
        if (g.allPoints || taken.holds(p.number) ||
            (!g.descriptionPatterns.empty() && matchPatterns(g.descriptionPatterns, p.description)))
            ++n;
    }
    return n;
}

} // namespace kz
