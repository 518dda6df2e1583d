// The trim and extend operations of the Editor that APARAR and ESTENDER drive.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/input/picking.h"
#include "core/document/model/extents.h"
#include "core/geometry/edit/intersect.h"
#include "core/geometry/edit/trim_extend.h"
#include "core/document/model/document.h"
#include "core/document/view/pick_index.h"

namespace kz {

namespace {

bool isEdgeType(const Entity& e) { return e.type < EntText || e.type == EntInsert; }

// The entities whose boxes meet the prolongation of one end of the target beyond that end,
// as far as the drawing reaches: the ray is cut into pieces of a few grid cells and the
// index asked for each piece's box, so a long diagonal ray does not take in the whole drawing.
void alongRay(Editor& ed, Vec2 inner, Vec2 end, std::vector<int32_t>& out) {
    const SpatialIndex& grid = ed.pickIndex->entityGrid;
    if (grid.columns == 0) return;
    const Box all{grid.originX, grid.originY, grid.originX + grid.cell * grid.columns,
                  grid.originY + grid.cell * grid.rows};
    const Vec2 d = end - inner;
    const double len = length(d);
    if (!(len > 0)) return;
    const Vec2 u = d / len;
    // Distance along the ray to where it leaves the drawing's box (slab method).
    double tFar = 1e300;
    for (int axis = 0; axis < 2; ++axis) {
        const double o = axis == 0 ? end.x : end.y, v = axis == 0 ? u.x : u.y;
        const double lo = axis == 0 ? all.xmin : all.ymin, hi = axis == 0 ? all.xmax : all.ymax;
        if (std::fabs(v) < 1e-300) {
            if (o < lo || o > hi) return;
            continue;
        }
        tFar = std::min(tFar, std::max((lo - o) / v, (hi - o) / v));
    }
    if (!(tFar >= 0)) return;
    const double piece = 4 * grid.cell;
    const int64_t pieces = std::clamp<int64_t>(int64_t(std::ceil(tFar / piece)), 1, 64);
    const double step = tFar / double(pieces);
    std::vector<int32_t> hits;
    for (int64_t k = 0; k < pieces; ++k) {
        Box b;
        b.add(end + u * (step * double(k)));
        b.add(end + u * (step * double(k + 1)));
        ed.queryRect(b, hits);
        out.insert(out.end(), hits.begin(), hits.end());
    }
}

} // namespace

std::vector<const Entity*> Editor::cuttingEdges(const Entity& target, const std::vector<int32_t>& edgeIds, bool quick,
                                                bool extend) {
    std::vector<const Entity*> out;
    const std::vector<Entity>& all = doc.entities.items();
    if (!quick) {
        // One pass over the drawing, then the list's order.
        std::unordered_map<int32_t, size_t> order;
        for (size_t i = 0; i < edgeIds.size(); ++i) order.emplace(edgeIds[i], i);
        std::vector<std::pair<size_t, const Entity*>> found;
        for (const Entity& e : all) {
            auto it = order.find(e.id);
            if (it != order.end() && e.id != 0) found.push_back({it->second, &e});
        }
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& f : found) out.push_back(f.second);
        return out;
    }
    std::vector<int32_t> near;
    if (extend) {
        // Every visible object ahead of either end can be a boundary; the index finds them.
        const size_t n = target.vertices.size();
        if (n >= 2 && (target.type == EntLine || target.type == EntPolyline)) {
            alongRay(*this, target.vertices[1].xy(), target.vertices[0].xy(), near);
            alongRay(*this, target.vertices[n - 2].xy(), target.vertices[n - 1].xy(), near);
        }
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
    } else {
        const Box b = entityExtents(target);
        if (!b.valid()) return out;
        const double g = 0.02 * std::max(b.xmax - b.xmin, b.ymax - b.ymin) + 1e-6;
        queryRect({b.xmin - g, b.ymin - g, b.xmax + g, b.ymax + g}, near);
    }
    for (int32_t i : near) {
        const Entity& e = all[size_t(i)];
        if (extend && e.id == target.id && target.id != 0) continue;
        if (isEdgeType(e) && doc.isVisible(e)) out.push_back(&e);
    }
    return out;
}

int32_t Editor::trimOrExtendAt(int32_t id, Vec2 pick, bool extend, const std::vector<int32_t>& edgeIds, bool quick,
                               bool withUndo) {
    const Entity* found = std::as_const(doc).findEntity(id);
    if (!found || found->type > EntArc || found->group != 0) return 0;
    const size_t at = size_t(found - doc.entities.data());
    const std::vector<const Entity*> edges = cuttingEdges(*found, edgeIds, quick, extend);
    // The index follows the drawing by documentStamp, also between the cuts of one fence.
    auto changed = [this] { markChanged(Change::Shown); };
    if (extend) {
        Entity copy = *found;
        if (!extendEntity(copy, edges, pick)) return 0;
        if (withUndo) pushUndo();
        doc.entities[at] = std::move(copy);
        changed();
        return 1;
    }
    bool trimmed = false;
    std::vector<Entity> pieces = trimEntity(*found, edges, pick, trimmed);
    if (!trimmed && !quick) return 0;
    if (withUndo) pushUndo();
    doc.entities.erase(doc.entities.begin() + std::ptrdiff_t(at));
    if (trimmed)
        for (Entity& piece : pieces) doc.addEntity(std::move(piece));
    changed();
    return trimmed ? 1 : 2;
}

int32_t Editor::fenceCut(Vec2 a, Vec2 b, bool extend, const std::vector<int32_t>& edgeIds, bool quick) {
    Entity fence = makeEntity(EntLine, "0");
    fence.vertices = {toVec3(a), toVec3(b)};
    struct PairHash {
        size_t operator()(const std::pair<int32_t, long long>& p) const {
            return std::hash<long long>()(p.second * 31 + p.first);
        }
    };
    std::unordered_set<std::pair<int32_t, long long>, PairHash> tried;
    const auto key = [](Vec2 p) {
        const auto r = [](double v) { return std::llround(std::clamp(1000 * v, -1e15, 1e15)); };
        return r(p.x) * 1000003 + r(p.y);
    };
    Box rect;
    rect.add(a);
    rect.add(b);
    int32_t count = 0;
    std::vector<int32_t> hits;
    for (bool again = true; again;) {
        again = false;
        queryRect(rect, hits);
        for (size_t k = 0; k < hits.size() && !again; ++k) {
            const Entity& c = doc.entities.items()[size_t(hits[k])];
            if (!doc.isVisible(c) || c.type > EntArc || c.group != 0) continue;
            const int32_t id = c.id;
            for (Vec2 p : intersectEntities(fence, c, false)) {
                if (!tried.insert({id, key(p)}).second) continue;
                // The first cut pushes the fence's one undo step, so a fence that cuts nothing
                // leaves the undo stack as it was.
                if (trimOrExtendAt(id, p, extend, edgeIds, quick, count == 0) == 0) continue;
                if (++count >= 400) return count;
                again = true; // the drawing changed: scan it again
                break;
            }
        }
    }
    return count;
}

} // namespace kz
