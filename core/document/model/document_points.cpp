/*
 * Finds the group and the style of a survey point, and keeps the answers for the whole point list
 * in a cache while callers hold it open. beginPointCache compares the points, groups and styles
 * with those of the last fill and rebuilds only on a difference; groupOfPoint and pointStyleOf
 * then answer by index. endPointCache closes one level but leaves the answers in place for the
 * next begin. Outside such a pair, or for a copy of a point, the lookups search the tables afresh.
 */
#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

#include "core/document/model/document.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/geometry/base/split_ranges.h"
#include "core/document/text/number_ranges.h"
#include "core/document/text/text.h"

namespace kz {

namespace {

// Index of p in points when p is itself an element there (a copy is never cached), else -1.
int64_t indexInPoints(const std::vector<CogoPoint>& points, const CogoPoint& p) {
    const CogoPoint* base = points.data();
    // std::less orders pointers even into unrelated objects, where a plain < has no guaranteed
    // result; p may be a copy held elsewhere.
    std::less<const CogoPoint*> before;
    if (points.empty() || before(&p, base) || !before(&p, base + points.size())) return -1;
    return &p - base;
}

// The groups and styles the answers come from: a few records, read on every check.
uint64_t pointTablesHash(const Document& d) {
    Fnv64 h;
    for (const PointGroup& g : d.pointGroups) {
        h.str(g.name);
        h.u64(g.allPoints ? 1 : 0);
        h.str(g.numberRanges);
        h.str(g.descriptionPatterns);
        h.str(g.excludedRanges);
        h.str(g.styleName);
    }
    for (const PointStyle& s : d.pointStyles) {
        h.str(s.name);
        h.str(s.descriptionKeys);
    }
    h.str(d.currentPointStyle);
    h.u64(d.points.size());
    return h.value;
}

constexpr size_t kPointBlock = 65536; // points hashed or looked up, at least, per thread

// The tables and every point's number and description; blocks of points side by side, joined in
// order (the value does not depend on how many threads).
uint64_t pointCacheHash(const Document& d) {
    // Rounds up: 65537 points make two blocks, the second holding one point.
    const size_t blocks = (d.points.size() + kPointBlock - 1) / kPointBlock;
    std::vector<uint64_t> parts(blocks);
    splitRanges(blocks, 1, [&](size_t from, size_t to) {
        for (size_t b = from; b < to; ++b) {
            Fnv64 h;
            for (size_t i = b * kPointBlock, end = std::min(d.points.size(), i + kPointBlock); i < end; ++i) {
                h.i64(d.points[i].number);
                h.str(d.points[i].description);
            }
            parts[b] = h.value;
        }
    });
    Fnv64 h;
    h.u64(pointTablesHash(d));
    for (uint64_t v : parts) h.u64(v);
    return h.value;
}

} // namespace

const PointGroup* Document::groupOfPoint(const CogoPoint& p) const {
    if (pointCacheDepth > 0) {
        int64_t i = indexInPoints(points, p);
        if (i >= 0 && size_t(i) < pointGroupCache.size()) {
            // A cached -1 means that no group holds the point, and null is returned without a new
            // search.
            int32_t g = pointGroupCache[size_t(i)];
            return g >= 0 && size_t(g) < pointGroups.size() ? &pointGroups[size_t(g)] : nullptr;
        }
    }
    for (const PointGroup& g : pointGroups)
        if (g.contains(p)) return &g;
    return nullptr;
}

// The group's named style comes first, then the first style whose keys match the description, then
// the current style, then the first in the list. A group style name that is not found falls
// through to the description.
const PointStyle& Document::pointStyleOf(const CogoPoint& p) const {
    if (pointCacheDepth > 0) {
        int64_t i = indexInPoints(points, p);
        if (i >= 0 && size_t(i) < pointStyleCache.size()) {
            int32_t s = pointStyleCache[size_t(i)];
            if (s >= 0 && size_t(s) < pointStyles.size()) return pointStyles[size_t(s)];
        }
    }
    auto fallback = [&]() -> const PointStyle& {
        for (const PointStyle& s : pointStyles)
            if (s.name == currentPointStyle) return s;
        return pointStyles.empty() ? defaultPointStyle() : pointStyles.front();
    };
    if (pointStyles.empty()) return defaultPointStyle();
    const PointGroup* g = groupOfPoint(p);
    if (g && !g->styleName.empty()) {
        for (const PointStyle& s : pointStyles)
            if (s.name == g->styleName) return s;
    }
    if (p.description.empty()) return fallback();
    for (const PointStyle& s : pointStyles)
        if (!s.descriptionKeys.empty() && matchPatterns(s.descriptionKeys, p.description)) return s;
    return fallback();
}

void Document::beginPointCache() { beginPointCache(0); }

bool Document::pointCacheCurrent(uint64_t change) const {
    // A change of 0 stands for unknown and never matches, so an outermost beginPointCache(0) reads
    // every point again to compare hashes.
    return change != 0 && change == pointCacheChange && pointGroupCache.size() == points.size() &&
        pointStyleCache.size() == points.size() && pointTablesHash(*this) == pointCacheTables;
}

void Document::beginPointCache(uint64_t change) {
    // Nested begins only count, so a change made inside an open pair is not noticed until the next
    // outermost begin.
    if (pointCacheDepth++ > 0) return;
    // The points' numbers and descriptions are read again only after a change was told; the
    // groups and styles every time.
    if (pointCacheCurrent(change)) return;
    const uint64_t tables = pointTablesHash(*this);
    uint64_t stamp = pointCacheHash(*this);
    if (stamp == pointCacheStamp && pointGroupCache.size() == points.size()) {
        pointCacheChange = change;
        pointCacheTables = tables;
        return;
    }
    // Back to 0 while filling: groupOfPoint would otherwise take the -1 entries assigned below as
    // answers.
    pointCacheDepth = 0;
    pointGroupCache.assign(points.size(), -1);
    pointStyleCache.assign(points.size(), -1);
    // Each point's answers alone, side by side: the lookups only read the drawing.
    splitRanges(points.size(), kPointBlock, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            if (const PointGroup* g = groupOfPoint(points[i])) pointGroupCache[i] = int32_t(g - pointGroups.data());
            const PointStyle* s = &pointStyleOf(points[i]);
            std::less<const PointStyle*> before;
            const PointStyle* base = pointStyles.data();
            // The built-in default style lies outside the table and has no index; it is stored as
            // -1, which makes pointStyleOf search again.
            bool inTable = !pointStyles.empty() && !before(s, base) && before(s, base + pointStyles.size());
            pointStyleCache[i] = inTable ? int32_t(s - base) : -1;
        }
    });
    pointCacheStamp = stamp;
    pointCacheChange = change;
    pointCacheTables = tables;
    pointCacheDepth = 1;
}

void Document::noteChanged() {
    // One counter for all documents, so a stamp is not handed out twice; the first is 1, clear of
    // the 0 that pointCacheCurrent rejects.
    static std::atomic<uint64_t> next{0};
    changeStamp = ++next;
}

void Document::endPointCache() {
    if (pointCacheDepth > 0) --pointCacheDepth;
}

// Point 12 moved to group B is added to B's numbers and taken off its exclusions, and is removed
// from the numbers of other groups that list it. Groups holding all points are skipped, and
// description patterns are left as they are.
void Document::movePointToGroup(int32_t number, const std::string& groupName) {
    for (PointGroup& g : pointGroups) {
        if (g.allPoints) continue;
        if (g.name == groupName) {
            g.numberRanges = editNumberRanges(g.numberRanges, {number}, {});
            g.excludedRanges = editNumberRanges(g.excludedRanges, {}, {number});
        } else if (numberInRanges(g.numberRanges, number)) {
            g.numberRanges = editNumberRanges(g.numberRanges, {}, {number});
        }
    }
}

} // namespace kz
