/*
 * Fills a PointSnapshot with the cells of a point index, each item's corner and its 16-bit style
 * and group slots. snapshotPoints works from the editor's live index and the drawing's cached
 * slots, while snapshotPointsApart takes chunks and tables and builds an index of its own first.
 * Both return null before any copying when the slots would not fit, and both split their loops
 * into ranges that write separate elements, so they take no lock.
 */
#include "core/document/view/background/point_snapshot.h"

#include <algorithm>
#include <functional>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/view/pick_index.h"
#include "core/document/view/spatial_index_check.h"
#include "core/geometry/base/split_ranges.h"

namespace kz {

// The cell lists go out as bare pointers into this snapshot's vectors, so the result must not
// outlive it.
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
    // Capacities, not sizes, so that room reserved but unused counts too.
    return (cellStart.capacity() + cellItems.capacity() + oversize.capacity() + moved.capacity()) * sizeof(int32_t) +
        at.capacity() * sizeof(Vec2) + (style.capacity() + group.capacity()) * sizeof(uint16_t);
}

namespace {

// The index's cells copied into the snapshot, the lists at once.
void copyCells(const SpatialIndex& grid, PointSnapshot& s) {
    s.originX = grid.originX;
    s.originY = grid.originY;
    s.cell = grid.cell;
    s.columns = grid.columns;
    s.rows = grid.rows;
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
}

// A point's style and group slots by the tables' own rules (no cache).
void slotsOf(const Document& doc, const CogoPoint& pt, uint16_t& style, uint16_t& group) {
    const PointGroup* g = doc.groupOfPoint(pt);
    // The subtraction gives an index only because the group found is an element of
    // doc.pointGroups; null means no group.
    group = g ? uint16_t(g - doc.pointGroups.data()) : kNoGroup;
    const PointStyle* st = &doc.pointStyleOf(pt);
    const PointStyle* base = doc.pointStyles.data();
    // std::less orders pointers even when they belong to different arrays, which plain < does not
    // promise; the style may lie outside the table.
    const std::less<const PointStyle*> before;
    const bool inTable = !doc.pointStyles.empty() && !before(st, base) && before(st, base + doc.pointStyles.size());
    // With 5 styles in the table, its third gives slot 2 and a style outside the table gives slot
    // 5, one past the last.
    style = uint16_t(inTable ? size_t(st - base) : doc.pointStyles.size());
}

bool slotsFit(const Document& doc) {
    // Keeps real slots clear of the 0xFFFF markers: at most 65533 styles, whose default then takes
    // slot 65533, and at most 65534 groups.
    return doc.pointStyles.size() + 1 < kHiddenPoint && doc.pointGroups.size() < kNoGroup;
}

} // namespace

std::shared_ptr<const PointSnapshot> snapshotPoints(Editor& ed) {
    Document& doc = ed.doc;
    if (!slotsFit(doc)) return nullptr;
    const SpatialIndex& grid = ed.pickIndex->pointGrid;
    auto copy = std::make_shared<PointSnapshot>();
    PointSnapshot& s = *copy;
    s.styleCount = doc.pointStyles.size() + 1;
    const size_t n = grid.boxes.size();
    // The groups and styles of every point from the drawing's cache (made side by side when it is
    // not current), while nothing writes the drawing.
    doc.beginPointCache(doc.changeStamp);
    copyCells(grid, s);
    s.at.resize(n);
    s.style.resize(n);
    s.group.resize(n);
    const size_t points = doc.points.size(), fallback = doc.pointStyles.size();
    // The cache is used only when both lists have an entry for every point; otherwise each point's
    // slots are looked up one by one.
    const bool cached = doc.pointGroupCache.size() == points && doc.pointStyleCache.size() == points;
    splitRanges(n, 65536, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            s.at[i] = {grid.boxes[i].xmin, grid.boxes[i].ymin};
            if (i >= points) {
                s.style[i] = kHiddenPoint;
                s.group[i] = kNoGroup;
            } else if (!cached) {
                slotsOf(doc, doc.points[i], s.style[i], s.group[i]);
            } else {
                const int32_t g = doc.pointGroupCache[i], st = doc.pointStyleCache[i];
                s.group[i] = g >= 0 && size_t(g) < doc.pointGroups.size() ? uint16_t(g) : kNoGroup;
                s.style[i] = uint16_t(st >= 0 ? size_t(st) : fallback);
            }
        }
    });
    doc.endPointCache();
    return copy;
}

std::shared_ptr<PointSnapshot> snapshotPointsApart(const std::vector<std::shared_ptr<std::vector<CogoPoint>>>& chunks,
                                                   const Document& tables, SpatialIndex& index) {
    if (!slotsFit(tables)) return nullptr;
    // Running start of each chunk: sizes 3, null, 2 give 0, 3, 3, 5, so chunk 2 writes items 3 and
    // 4 and no two chunks touch the same element.
    std::vector<size_t> first(chunks.size() + 1, 0);
    for (size_t c = 0; c < chunks.size(); ++c) first[c + 1] = first[c] + (chunks[c] ? chunks[c]->size() : 0);
    const size_t n = first.back();
    auto copy = std::make_shared<PointSnapshot>();
    PointSnapshot& s = *copy;
    s.styleCount = tables.pointStyles.size() + 1;
    // The boxes the point index takes (pointBox) and each point's slots, chunk by chunk side by
    // side; room kept as buildPointGrid keeps it.
    std::vector<Box> boxes;
    // Reserved before the resize so that the spare room is there when the vector is moved into the
    // index.
    boxes.reserve(n + SpatialIndex::appendRoom(n));
    boxes.resize(n);
    s.at.resize(n);
    s.style.resize(n);
    s.group.resize(n);
    splitRanges(chunks.size(), 4, [&](size_t from, size_t to) {
        for (size_t c = from; c < to; ++c) {
            if (!chunks[c]) continue;
            const std::vector<CogoPoint>& part = *chunks[c];
            for (size_t k = 0; k < part.size(); ++k) {
                const size_t i = first[c] + k;
                boxes[i] = pointBox(part[k]);
                s.at[i] = {boxes[i].xmin, boxes[i].ymin};
                slotsOf(tables, part[k], s.style[i], s.group[i]);
            }
        }
    });
    // The boxes are moved away here, so the corners had to be taken from them in the loop above;
    // the cells can be copied only once the index is built.
    index.build(std::move(boxes));
    copyCells(index, s);
    return copy;
}

} // namespace kz
