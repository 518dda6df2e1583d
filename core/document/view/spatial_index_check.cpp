#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/document/model/block_insert.h"
#include "core/host/clock.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/geometry/base/split_ranges.h"
#include "core/document/view/spatial_index_check.h"
#include "core/host/process_state.h"
#include "core/document/view/background/point_aside.h"
#include "core/document/view/pick_index.h"

namespace kz {

namespace {

using Fingerprint = FnvWords;

constexpr size_t kPointsPerThread = 131072; // point boxes compared, at least, per thread

void mixPoints(Fingerprint& h, const std::vector<Vec3>& vs) {
    for (const Vec3& v : vs) {
        h.f64(v.x);
        h.f64(v.y);
    }
}

void mixLoops(Fingerprint& h, const std::vector<std::vector<Vec2>>& loops, bool counts) {
    if (counts) h.u64(loops.size());
    for (const std::vector<Vec2>& loop : loops) {
        if (counts) h.u64(loop.size());
        for (Vec2 q : loop) {
            h.f64(q.x);
            h.f64(q.y);
        }
    }
}

// The block table by storage identity: cheap, and it moves whenever a definition's entity
// vector is replaced or reallocated.
uint64_t blockQuick(const std::vector<BlockDef>& blocks) {
    Fingerprint h;
    h.u64(blocks.size());
    h.u64(uint64_t(reinterpret_cast<uintptr_t>(blocks.data())));
    for (const BlockDef& b : blocks) {
        h.u64(b.entities.size());
        h.u64(uint64_t(reinterpret_cast<uintptr_t>(b.entities.data())));
        h.f64(b.base.x);
        h.f64(b.base.y);
    }
    return h.value;
}

// The block table's content. A nested insert's block name goes in whole: a reference moved
// to another block of the same name length changes the content's extents.
uint64_t blockDeep(const std::vector<BlockDef>& blocks) {
    Fingerprint h;
    if (blocks.empty()) return h.value;
    for (const BlockDef& b : blocks) {
        h.str(b.name);
        h.f64(b.base.x);
        h.f64(b.base.y);
        h.u64(b.entities.size());
        for (const Entity& e : b.entities) {
            h.i64(e.type);
            h.f64(e.radius);
            h.f64(e.height);
            h.f64(e.angle1);
            h.f64(e.angle2);
            h.f64(e.rotation);
            h.u64(e.text.size());
            if (e.type == EntInsert) h.str(e.text);
            mixPoints(h, e.vertices);
            mixLoops(h, e.loops, false);
        }
    }
    return h.value | 1;
}

double clampCoord(double v) { return std::clamp(v, -1e300, 1e300); }

// Bit equality: a box that is not a number stays the box it was.
bool sameBox(const Box& a, const Box& b) { return std::memcmp(&a, &b, sizeof(Box)) == 0; }

// Gives item i box b unless it holds it already; once the grid asks to be built again, the rest
// of the boxes are only taken, for the build.
void refit(SpatialIndex& grid, size_t i, const Box& b, bool& rebuild) {
    if (sameBox(grid.boxes[i], b)) return;
    if (rebuild) grid.boxes[i] = b;
    else rebuild = !grid.update(int32_t(i), b);
}

void buildAgain(SpatialIndex& grid) {
    std::vector<Box> boxes = std::move(grid.boxes);
    grid.build(std::move(boxes));
}

// What an entity's extents follow besides the entity itself: the dimension styles and the
// block table's content (its deep hash).
uint64_t entityStylesFingerprint(const Editor& ed, uint64_t deepHash) {
    Fingerprint h;
    for (const DimStyle& s : ed.doc.dimStyles) {
        h.str(s.name);
        h.f64(s.textHeight);
        h.f64(s.arrowSize);
        h.f64(s.extensionOffset);
        h.f64(s.extensionBeyond);
        h.f64(s.textGap);
        h.f64(s.fixedExtensionLength);
        h.f64(s.dimLineExtension);
        h.i64(s.textPosition);
        h.byte(s.textFrame ? 1 : 0);
        h.byte(s.textHorizontal ? 1 : 0);
        h.i64(s.arrowKind);
    }
    h.u64(deepHash);
    return h.value;
}

// The entity grid brought up to date: every box when `everything`, else those of the chunks
// reached for writing since the check before the last (read through const access, which marks
// nothing).
void checkEntities(Editor& ed, uint64_t styles, bool everything) {
    PickIndex& pi = *ed.pickIndex;
    EntityList& list = ed.doc.entities;
    const std::vector<Entity>& items = list.items();
    SpatialIndex& grid = pi.entityGrid;
    const bool sameList = pi.entityListName == list.trackingName();
    const uint64_t since = pi.entityMarkBefore;
    pi.entityMarkBefore = sameList ? pi.entityMark : 0; // a new list: its next check looks at all
    pi.entityMark = list.readerMark();
    pi.entityListName = list.trackingName();
    if (!grid.built || (!sameList && grid.boxes.size() != items.size())) {
        std::vector<Box> boxes;
        boxes.reserve(items.size() + SpatialIndex::appendRoom(items.size()));
        for (const Entity& e : items) boxes.push_back(entityExtents(e));
        grid.build(std::move(boxes));
        pi.entityGridHash = styles;
        // Between commands nothing holds a reference into the list taken before this mark: the
        // next check looks only at the chunks reached from it on, not at every entity again
        // (the first check after an open would read millions of boxes twice).
        if (!ed.activeCommand && ed.commandDepth == 0) pi.entityMarkBefore = pi.entityMark;
        return;
    }
    everything = everything || !sameList || styles != pi.entityGridHash;
    pi.entityGridHash = styles;
    bool rebuild = false;
    // The same list grown or shortened at its end (a line drawn, an undo of it) keeps its grid:
    // the items past the old end are added, those past the new end left out. Entities inserted
    // or erased before the end moved the ones behind, whose chunks the list marked.
    if (items.size() < grid.boxes.size()) grid.truncate(items.size());
    for (size_t i = grid.boxes.size(); i < items.size(); ++i) {
        const Box b = entityExtents(items[i]);
        if (rebuild) grid.boxes.push_back(b);
        else rebuild = !grid.append(b);
    }
    if (everything) {
        for (size_t i = 0; i < items.size(); ++i) refit(grid, i, entityExtents(items[i]), rebuild);
    } else {
        std::vector<size_t> chunks;
        list.chunksReachedSince(since, chunks);
        for (size_t c : chunks)
            for (size_t i = c * kUndoChunkSize, end = std::min(items.size(), i + kUndoChunkSize); i < end; ++i)
                refit(grid, i, entityExtents(items[i]), rebuild);
    }
    if (rebuild) buildAgain(grid);
}

// The COGO points keep no marks; their boxes are few words each and are all compared, on several
// threads, so that an edit of a few points among a million costs a read of them and the update of
// those few.
void checkPoints(Editor& ed, bool fresh) {
    SpatialIndex& grid = ed.pickIndex->pointGrid;
    const std::vector<CogoPoint>& points = ed.doc.points;
    if (pointGridMissing(ed)) {
        // A frame leaves the index the background thread is making to it (it shows the points
        // when it comes).
        if (ed.pickIndex->pointsAside.indexComing) return;
        buildPointGrid(ed);
        return;
    }
    if (fresh) return; // made just now from the points as they are: nothing to compare
    const size_t ranges = std::max<size_t>(1, rangeCount(points.size(), kPointsPerThread));
    const size_t per = (points.size() + ranges - 1) / ranges;
    std::vector<std::vector<size_t>> moved(ranges);
    splitRanges(ranges, 1, [&](size_t from, size_t to) {
        for (size_t r = from; r < to; ++r)
            for (size_t i = r * per, end = std::min(points.size(), i + per); i < end; ++i)
                if (!sameBox(grid.boxes[i], pointBox(points[i]))) moved[r].push_back(i);
    });
    bool rebuild = false;
    for (const std::vector<size_t>& list : moved)
        for (size_t i : list) refit(grid, i, pointBox(points[i]), rebuild);
    if (rebuild) buildAgain(grid);
}

} // namespace

Box pointBox(const CogoPoint& p) {
    const double x = clampCoord(p.easting), y = clampCoord(p.northing);
    return {x, y, x, y};
}

bool pointGridMissing(const Editor& ed) {
    const SpatialIndex& grid = ed.pickIndex->pointGrid;
    return !grid.built || grid.boxes.size() != ed.doc.points.size();
}

void buildPointGrid(Editor& ed) {
    const std::vector<CogoPoint>& points = ed.doc.points;
    std::vector<Box> boxes;
    boxes.reserve(points.size() + SpatialIndex::appendRoom(points.size()));
    boxes.resize(points.size());
    splitRanges(points.size(), kPointsPerThread, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) boxes[i] = pointBox(points[i]);
    });
    ed.pickIndex->pointGrid.build(std::move(boxes));
}

void ensureSpatialIndex(Editor& ed) {
    Document& doc = ed.doc;
    PickIndex& pi = *ed.pickIndex;
    // A pick needs the point index the background thread is making for a drawing just opened.
    if (pi.pointsAside.indexComing && pi.framesDrawing == 0) waitForPointIndex(ed);
    const bool stampMoved = ed.documentStamp != pi.indexSeenChange;
    // A grid a frame's helper made counts as checked by this check only.
    const bool fresh = std::exchange(pi.pointGridFresh, false);
    // Built grids look again only at the entities reached for writing since their last check
    // (the list marks every such chunk, reported or not): the throttled check of an unreported
    // change then costs what was written, not a pass over millions of boxes; entities added or
    // left out at the end of the list are added or left out. A new list, other styles or blocks
    // still look at every entity; another count is never left to the throttle.
    bool everything = true;
    if (pi.entityGrid.built && pi.pointGrid.built) {
        const bool sameCounts =
            pi.entityGrid.boxes.size() == doc.entities.size() && pi.pointGrid.boxes.size() == doc.points.size();
        if (!stampMoved && sameCounts) {
            ++pi.indexCalls;
            if ((pi.indexCalls & 31u) != 0) return;
            if (steadyMs() - pi.indexCheckMs < std::max(250.0, 50.0 * pi.indexCheckAvgMs)) return;
        }
        everything = false;
    }

    const double start = steadyMs();
    pi.indexSeenChange = ed.documentStamp;
    ed.makeCurrent();

    const uint64_t quick = blockQuick(doc.blocks);
    uint64_t deep;
    if (!stampMoved && quick == pi.blockQuickHash && pi.blockDeepHash != 0) deep = pi.blockDeepHash;
    else deep = blockDeep(doc.blocks);
    pi.blockQuickHash = quick;
    pi.blockDeepHash = deep;
    processState().blockStamp = deep;

    checkEntities(ed, entityStylesFingerprint(ed, deep), everything);
    checkPoints(ed, fresh);

    // The throttle follows the cost of an unreported check.
    if (!stampMoved) {
        const double now = steadyMs();
        pi.indexCheckMs = now;
        pi.indexCheckAvgMs = 0.5 * pi.indexCheckAvgMs + 0.5 * (now - start);
    }
}

void Editor::queryRect(const Box& r, std::vector<int32_t>& out) {
    ensureSpatialIndex(*this);
    pickIndex->entityGrid.query(r, out);
}

void Editor::queryPointRect(const Box& r, std::vector<int32_t>& out) {
    ensureSpatialIndex(*this);
    pickIndex->pointGrid.query(r, out);
}

} // namespace kz
