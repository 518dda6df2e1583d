#include <algorithm>
#include <string_view>
#include <utility>

#include "core/document/model/block_insert.h"
#include "core/host/clock.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/document/view/spatial_index_check.h"
#include "core/host/process_state.h"
#include "core/document/view/pick_index.h"

namespace kz {

namespace {

using Fingerprint = FnvWords;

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

uint64_t pointFingerprint(const std::vector<CogoPoint>& points) {
    Fingerprint h;
    for (const CogoPoint& p : points) {
        h.f64(p.easting);
        h.f64(p.northing);
    }
    return h.value;
}

double clampCoord(double v) { return std::clamp(v, -1e300, 1e300); }

} // namespace

uint64_t entityFingerprint(const Editor& ed, uint64_t deepHash) {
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
    for (const Entity& e : ed.doc.entities) {
        h.i64(e.type);
        h.u64(e.vertices.size());
        mixPoints(h, e.vertices);
        if (e.type != EntLine && e.type != EntPolyline && e.type != EntPoint) {
            h.f64(e.radius);
            h.f64(e.angle1);
            h.f64(e.angle2);
            h.f64(e.height);
            h.f64(e.rotation);
            h.u64((uint64_t(uint32_t(e.style)) << 32) | uint32_t(e.lineweight));
            h.u64(e.text.size());
            // An insert's extents follow its block: the name itself, not only its length.
            if (e.type == EntInsert) h.str(e.text);
            if (e.type == EntDimension) h.str(e.dimStyle);
        }
        h.byte(e.closed ? 1 : 0);
        mixLoops(h, e.loops, true);
    }
    h.u64(deepHash);
    return h.value;
}

void ensureSpatialIndex(Editor& ed) {
    Document& doc = ed.doc;
    bool stampMoved = ed.documentStamp != ed.pickIndex->indexSeenChange;
    if (ed.pickIndex->entityGrid.built && ed.pickIndex->pointGrid.built &&
        ed.pickIndex->entityGrid.boxes.size() == doc.entities.size() &&
        ed.pickIndex->pointGrid.boxes.size() == doc.points.size() && !stampMoved) {
        ++ed.pickIndex->indexCalls;
        if ((ed.pickIndex->indexCalls & 31u) != 0) return;
        if (steadyMs() - ed.pickIndex->indexCheckMs < std::max(250.0, 50.0 * ed.pickIndex->indexCheckAvgMs)) return;
    }

    double start = steadyMs();
    ed.pickIndex->indexSeenChange = ed.documentStamp;
    ed.makeCurrent();

    uint64_t quick = blockQuick(doc.blocks);
    uint64_t deep;
    if (!stampMoved && quick == ed.pickIndex->blockQuickHash && ed.pickIndex->blockDeepHash != 0)
        deep = ed.pickIndex->blockDeepHash;
    else deep = blockDeep(doc.blocks);
    ed.pickIndex->blockQuickHash = quick;
    ed.pickIndex->blockDeepHash = deep;
    processState().blockStamp = deep;

    uint64_t eh = entityFingerprint(ed, deep);
    if (!ed.pickIndex->entityGrid.built || eh != ed.pickIndex->entityGridHash ||
        ed.pickIndex->entityGrid.boxes.size() != doc.entities.size()) {
        std::vector<Box> boxes;
        boxes.reserve(doc.entities.size());
        for (const Entity& e : std::as_const(doc.entities)) boxes.push_back(entityExtents(e));
        ed.pickIndex->entityGrid.build(std::move(boxes));
        ed.pickIndex->entityGridHash = eh;
    }

    uint64_t ph = pointFingerprint(doc.points);
    if (!ed.pickIndex->pointGrid.built || ph != ed.pickIndex->pointGridHash ||
        ed.pickIndex->pointGrid.boxes.size() != doc.points.size()) {
        std::vector<Box> boxes;
        boxes.reserve(doc.points.size());
        for (const CogoPoint& p : doc.points) {
            double x = clampCoord(p.easting), y = clampCoord(p.northing);
            boxes.push_back({x, y, x, y});
        }
        ed.pickIndex->pointGrid.build(std::move(boxes));
        ed.pickIndex->pointGridHash = ph;
    }

    double now = steadyMs();
    ed.pickIndex->indexCheckMs = now;
    ed.pickIndex->indexCheckAvgMs = 0.5 * ed.pickIndex->indexCheckAvgMs + 0.5 * (now - start);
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
