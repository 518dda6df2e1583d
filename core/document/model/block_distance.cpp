/*
 * Measures the distance from a point to the nearest entity an insert places, without placing all
 * of them. Cached boxes give each block entity a lower bound, and only entities whose bound does
 * not exceed the best distance so far are placed and measured, nested inserts by recursion. One
 * Visits budget is passed by reference through the whole recursion, so it limits the query and not
 * each level. Where no boxes can be used, the insert is exploded instead.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/document/model/block_insert.h"
#include "core/document/model/block_placement.h"

namespace kz {

namespace {

constexpr double kNone = 1e300;

// Block entities one distance query measures at most: a damaged block that inserts itself
// many times would otherwise be visited once per path through seven levels.
struct Visits {
    size_t left = kMaxExplodedEntities;
};

double boxDistance(Vec2 q, const Box& b) {
    double dx = std::max({0.0, b.xmin - q.x, q.x - b.xmax});
    double dy = std::max({0.0, b.ymin - q.y, q.y - b.ymax});
    return std::hypot(dx, dy);
}

double insertDistanceAt(const Entity& insert, Vec2 p, int depth, Visits& visits);

// Only ever lowers best; a bad index, an insert without a vertex or a spent budget leaves it as it
// was.
void measureOne(const Entity& insert, const BlockDef& block, Vec2 p, size_t index, double& best, int depth,
                Visits& visits) {
    if (index >= block.entities.size() || insert.vertices.empty() || visits.left == 0) return;
    --visits.left;
    Entity e = BlockPlacement(insert, block).place(insert, block.entities[index]);
    double d = e.type == EntInsert ? insertDistanceAt(e, p, depth + 1, visits) : e.distanceTo(p);
    best = std::min(best, d);
}

double insertDistanceAt(const Entity& insert, Vec2 p, int depth, Visits& visits) {
    if (insert.type != EntInsert) return insert.distanceTo(p);
    // Too deep a nesting yields kNone, which cannot win the caller's minimum.
    if (depth > kMaxBlockDepth || insert.vertices.empty()) return kNone;
    const Vec2 at = insert.vertices[0].xy();
    const BlockDef* block = findCurrentBlock(insert.text);
    const BlockBoxes* rec = block && !block->entities.empty() ? blockEntityBoxes(*block, depth) : nullptr;
    if (rec && rec->boxes.size() == block->entities.size()) {
        BlockPlacement pl(insert, *block);
        double s = std::min(std::fabs(pl.sx), std::fabs(pl.sy));
        // A scale this close to zero cannot be inverted by unmap, so such inserts take the explode
        // path below.
        if (s > 1e-300) {
            // Scaled by the smaller scale, the distance to an entity's box in block space is never
            // more than the distance to the placed entity.
            Vec2 q = pl.unmap(p);
            std::vector<double> bound(rec->boxes.size());
            size_t first = 0;
            for (size_t i = 0; i < bound.size(); ++i) {
                // With scales 2 and 3, a box 3 units from q gets the bound 6; once best is 5 that
                // entity is skipped. An invalid box proves nothing, so its bound is 0 and it is
                // not skipped on distance.
                bound[i] = rec->boxes[i].valid() ? s * boxDistance(q, rec->boxes[i]) : 0.0;
                if (bound[i] < bound[first]) first = i;
            }
            double best = kNone;
            // Starting with the smallest bound tends to make best small at once, which rules out
            // more of the rest.
            measureOne(insert, *block, p, first, best, depth, visits);
            for (size_t i = 0; i < bound.size(); ++i)
                if (i != first && bound[i] <= best) measureOne(insert, *block, p, i, best, depth, visits);
            // When nothing could be measured, the insertion point stands in for the block.
            return best < kNone ? best : distance(p, at);
        }
    }
    double best = kNone;
    bool any = false;
    for (const Entity& x : explodeInsert(insert, depth)) {
        any = true;
        best = std::min(best, x.distanceTo(p));
    }
    return any ? best : distance(p, at);
}

} // namespace

// best is both input and output, so a caller can carry it over several entities; each call starts
// a new budget.
void blockEntityDistance(const Entity& insert, const BlockDef& block, Vec2 p, size_t index, double& best, int depth) {
    Visits visits;
    measureOne(insert, block, p, index, best, depth, visits);
}

double blockInsertDistance(const Entity& insert, Vec2 p, int depth) {
    Visits visits;
    return insertDistanceAt(insert, p, depth, visits);
}

} // namespace kz
