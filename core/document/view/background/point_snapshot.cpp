#include "core/document/view/background/point_snapshot.h"

#include <algorithm>
#include <functional>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/view/pick_index.h"
#include "core/geometry/base/split_ranges.h"

namespace kz {

PointCells PointSnapshot::cells() const {
    PointCells c;
    c.originX = originX;
    c.originY = originY;
    c.cell = cell;
    c.columns = columns;
    c.rows = rows;
    c.cellStart = cellStart.data();
    c.cellItems = cellItems.data();
    c.oversize = oversize;
    c.moved = moved;
    return c;
}

size_t PointSnapshot::bytes() const {
    return (cellStart.capacity() + cellItems.capacity() + oversize.capacity() + moved.capacity()) * sizeof(int32_t) +
        at.capacity() * sizeof(Vec2) + style.capacity() * sizeof(uint16_t);
}

std::shared_ptr<const PointSnapshot> snapshotPoints(Editor& ed, const PointViewKey& kind) {
    Document& doc = ed.doc;
    if (doc.pointStyles.size() + 1 >= kNoLabels) return nullptr;
    const SpatialIndex& grid = ed.pickIndex->pointGrid;
    auto copy = std::make_shared<PointSnapshot>();
    PointSnapshot& s = *copy;
    s.kind = kind;
    s.originX = grid.originX;
    s.originY = grid.originY;
    s.cell = grid.cell;
    s.columns = grid.columns;
    s.rows = grid.rows;
    s.styleCount = doc.pointStyles.size() + 1;
    const size_t n = grid.boxes.size();
    // The groups and styles of every point from the drawing's cache (made side by side when it is
    // not current), while nothing writes the drawing.
    doc.beginPointCache(doc.changeStamp);
    splitRanges(3, 1, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            if (k == 0) s.cellStart = grid.cellStart;
            else if (k == 1) s.cellItems = grid.cellItems;
            else {
                s.oversize = grid.oversize;
                s.moved = grid.moved;
            }
        }
    });
    s.at.resize(n);
    s.style.resize(n);
    const size_t points = doc.points.size(), fallback = doc.pointStyles.size();
    const bool cached = doc.pointGroupCache.size() == points && doc.pointStyleCache.size() == points;
    splitRanges(n, 65536, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            s.at[i] = {grid.boxes[i].xmin, grid.boxes[i].ymin};
            if (i >= points) {
                s.style[i] = kHiddenPoint;
                continue;
            }
            int32_t g = -1, st = -1;
            if (cached) {
                g = doc.pointGroupCache[i];
                st = doc.pointStyleCache[i];
            } else {
                const CogoPoint& pt = doc.points[i];
                if (const PointGroup* group = doc.groupOfPoint(pt)) g = int32_t(group - doc.pointGroups.data());
                const PointStyle* style = &doc.pointStyleOf(pt);
                const PointStyle* base = doc.pointStyles.data();
                const std::less<const PointStyle*> before;
                if (!doc.pointStyles.empty() && !before(style, base) && before(style, base + doc.pointStyles.size()))
                    st = int32_t(style - base);
            }
            const PointGroup* group =
                g >= 0 && size_t(g) < doc.pointGroups.size() ? &doc.pointGroups[size_t(g)] : nullptr;
            const uint16_t slot = uint16_t(st >= 0 ? size_t(st) : fallback);
            s.style[i] = group && !group->visible ? kHiddenPoint
                : group && !group->showLabels     ? slot | kNoLabels
                                                  : slot;
        }
    });
    doc.endPointCache();
    return copy;
}

} // namespace kz
