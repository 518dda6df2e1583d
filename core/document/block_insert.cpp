/*
 * Turns a block insert into loose entities in drawing space. explodeInsert checks the insert,
 * looks its block up by name in currentBlocks and hands both to appendPlaced, which copies, places
 * and appends the block's entities. An insert among them goes back through explodeInsert one level
 * deeper, so the two functions recurse into each other and the result is flat. currentBlocks must
 * therefore point at the right table before the first call.
 */
#include "core/document/block_insert.h"

#include <cmath>

#include "core/document/entity_segments.h"

namespace kz {

const std::vector<BlockDef>* currentBlocks = nullptr;

const BlockDef* findCurrentBlock(const std::string& name) {
    if (!currentBlocks) return nullptr;
    for (const BlockDef& b : *currentBlocks)
        if (b.name == name) return &b;
    return nullptr;
}

namespace {

// A circle or arc under a non-uniform or mirrored placement becomes the polyline of
// its chords: the start of every segment, plus the last end for an arc.
Entity curveAsPolyline(const Entity& e) {
    Entity p;
    p.type = EntPolyline;
    p.layer = e.layer;
    p.color = e.color;
    p.lineweight = e.lineweight;
    std::vector<Segment> segs = entitySegments(e);
    double z = e.vertices.empty() ? 0.0 : e.vertices[0].z;
    for (const Segment& s : segs) p.vertices.push_back(toVec3(s.a, z));
    if (e.type == EntArc && !segs.empty()) p.vertices.push_back(toVec3(segs.back().b, z));
    p.closed = e.type == EntCircle;
    return p;
}

void appendPlaced(const Entity& ins, const BlockDef& block, int depth, std::vector<Entity>& out) {
    double sx = ins.height;
    // A stored Y scale of 0 means the same scale as X.
    double sy = ins.angle1 == 0 ? sx : ins.angle1;
    double r = ins.rotation;
    Vec3 pos = ins.vertices[0];
    Vec2 P = pos.xy(), B = block.base;
    double tol = std::fabs(sx) > 1 ? 1e-12 * std::fabs(sx) : 1e-12;
    // Mirrored placements have a negative scale and take the general branch even when both sizes
    // match.
    bool uniform = std::fabs(std::fabs(sx) - std::fabs(sy)) < tol && sx > 0 && sy > 0;
    double cr = std::cos(r), sr = std::sin(r);
    // Subtracts the base, scales, rotates, then moves to the insertion point. With base (1,0),
    // scales 2 and 3, no rotation and insertion at (10,5), point (2,1) lands on (12,8).
    auto place = [&](Vec2 q) {
        double u = (q.x - B.x) * sx, v = (q.y - B.y) * sy;
        return Vec2{u * cr - v * sr + P.x, u * sr + v * cr + P.y};
    };

    for (const Entity& src : block.entities) {
        Entity e = src;
        e.id = 0;
        // Resolved before nested inserts are exploded, so an inner insert passes the outer layer
        // and colour on to its own contents.
        if (e.layer == "0") e.layer = ins.layer;
        if (e.color == 0) e.color = ins.color;  // by block
        if (uniform) {
            e.move(-B);
            e.scale({0, 0}, sx);
            e.rotate({0, 0}, r);
            e.move(P);
        } else {
            if (e.type == EntCircle || e.type == EntArc) e = curveAsPolyline(e);
            for (Vec3& v : e.vertices) {
                Vec2 q = place(v.xy());
                v.x = q.x;
                v.y = q.y;
            }
            for (auto& loop : e.loops)
                for (Vec2& q : loop) q = place(q);
            e.origin = place(e.origin);
            if (e.type == EntText) {
                e.height *= std::fabs(sy);
                e.rotation += r;
            } else if (e.type == EntHatch) {
                e.height *= std::fabs(sx);
                e.rotation += r;
            } else if (e.type == EntInsert) {
                // Read before the height is scaled, because it may fall back on it: height 2 with
                // angle1 0 under scales 3 and 1 becomes 6 by 2.
                double nestedY = e.angle1 == 0 ? e.height : e.angle1;
                e.angle1 = nestedY * sy;
                e.height *= sx;
                e.rotation += r;
            }
        }
        if (e.type == EntInsert) {
            std::vector<Entity> inner = explodeInsert(e, depth + 1);
            for (Entity& x : inner) out.push_back(std::move(x));
        } else {
            out.push_back(std::move(e));
        }
    }
}

} // namespace

std::vector<Entity> explodeInsert(const Entity& insert, int depth) {
    std::vector<Entity> out;
    // The depth limit also ends the recursion of a block that contains itself.
    if (insert.type != EntInsert || !currentBlocks || insert.vertices.empty() || depth > 6) return out;
    const BlockDef* block = findCurrentBlock(insert.text);
    if (!block) return out;
    out.reserve(block->entities.size());
    appendPlaced(insert, *block, depth, out);
    return out;
}

} // namespace kz
