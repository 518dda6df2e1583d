#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/document/model/block_insert.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_segments.h"
#include "core/document/model/extents.h"
#include "core/geometry/base/geom2d.h"
#include "core/host/process_state.h"

using namespace kz;

namespace {

struct BlockTable : ::testing::Test {
    std::vector<BlockDef> blocks;
    void SetUp() override {
        resetBlockCaches();
        processState().currentBlocks = &blocks;
    }
    void TearDown() override {
        processState().currentBlocks = nullptr;
        resetBlockCaches();
    }
    // The box cache and the memo are on from a spatial index check onwards.
    void cachesOn(uint64_t stamp = 7) { processState().blockStamp = stamp; }
};

Entity insertOf(const std::string& name, Vec2 at, double sx = 1, double sy = 0, double rotation = 0) {
    Entity e = makeEntity(EntInsert, "L");
    e.text = name;
    e.vertices = {{at.x, at.y, 0}};
    e.height = sx;
    e.angle1 = sy;
    e.rotation = rotation;
    e.color = 3;
    return e;
}

Entity lineOf(Vec2 a, Vec2 b) {
    Entity l = makeEntity(EntLine, "0");
    l.vertices = {{a.x, a.y, 0}, {b.x, b.y, 0}};
    return l;
}

Entity circleOf(Vec2 c, double r) {
    Entity e = makeEntity(EntCircle, "0");
    e.vertices = {{c.x, c.y, 0}};
    e.radius = r;
    return e;
}

BlockDef blockOf(const std::string& name, std::vector<Entity> entities, Vec2 base = {}) {
    BlockDef b;
    b.name = name;
    b.base = base;
    b.entities = std::move(entities);
    return b;
}

double bruteDistance(const Entity& insert, Vec2 p) {
    double best = 1e300;
    for (const Entity& x : explodeInsert(insert)) best = std::min(best, x.distanceTo(p));
    return best;
}

} // namespace

// A damaged drawing whose block inserts itself, directly or through another block: every
// operation stops at the depth limit instead of recursing until the stack runs out.
TEST_F(BlockTable, SelfInsertingBlocksStopAtTheDepthLimitEverywhere) {
    blocks.push_back(blockOf("SELF", {lineOf({0, 0}, {1, 0}), insertOf("SELF", {0, 1})}));
    blocks.push_back(blockOf("A", {lineOf({0, 0}, {2, 0}), insertOf("B", {0, 1})}));
    blocks.push_back(blockOf("B", {circleOf({0, 0}, 0.5), insertOf("A", {0, 1})}));

    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "caches on" : "caches off");
        if (cached) cachesOn();
        Entity self = insertOf("SELF", {10, 0});
        std::vector<Entity> parts = explodeInsert(self);
        ASSERT_EQ(parts.size(), 7u); // levels 0 to 6, each one line a unit higher
        EXPECT_EQ(parts.back().vertices[0].y, 6);
        Box b = entityExtents(self);
        EXPECT_EQ(b.xmin, 10);
        EXPECT_EQ(b.xmax, 11);
        EXPECT_EQ(b.ymin, 0);
        EXPECT_GE(b.ymax, 6);
        EXPECT_NEAR(blockInsertDistance(self, {10.5, 3.2}), 0.2, 1e-12);
        EXPECT_NEAR(self.distanceTo({10.5, 3.2}), 0.2, 1e-12);
        EXPECT_EQ(entitySegments(self).size(), 7u);
        // Without the box cache a box query gives the whole content.
        EXPECT_EQ(insertEntitiesInBox(self, Box{10, 2.9, 11, 3.1}).size(), cached ? 1u : 7u);
        EXPECT_EQ(insertEntitiesCached(self).size(), 7u);

        Entity a = insertOf("A", {0, 0});
        parts = explodeInsert(a);
        ASSERT_EQ(parts.size(), 7u); // A, B, A, B, A, B, A
        EXPECT_EQ(parts[1].type, EntCircle);
        EXPECT_EQ(parts[6].type, EntLine);
        EXPECT_TRUE(entityExtents(a).valid());
        EXPECT_NEAR(blockInsertDistance(a, {0, 1.5}), 0, 1e-12);
        Document d;
        d.blocks = blocks;
        EXPECT_EQ(countBlockRefs(d, "A"), 1);
    }
}

TEST_F(BlockTable, ABlockInsertingItselfManyTimesIsCutAtTheEntityLimit) {
    std::vector<Entity> content{lineOf({0, 0}, {1, 0})};
    for (int i = 0; i < 40; ++i) content.push_back(insertOf("FAN", {double(i), 1}));
    blocks.push_back(blockOf("FAN", content));
    Entity fan = insertOf("FAN", {0, 0});
    EXPECT_EQ(explodeInsert(fan).size(), kMaxExplodedEntities); // 40^4 lines at the fifth level alone exceed it
    cachesOn();
    Box b = entityExtents(fan);
    EXPECT_EQ(b.xmin, 0);
    EXPECT_EQ(b.ymin, 0);
    EXPECT_GE(b.ymax, 6);
    // Every nested box holds the probe, so no bound prunes: the visit limit ends the search.
    EXPECT_NEAR(blockInsertDistance(fan, {0.5, 0.5}), 0.5, 1e-12);
    EXPECT_EQ(insertEntitiesInBox(fan, Box{0.4, -0.1, 0.6, 0.1}).size(), 1u);
}

TEST_F(BlockTable, TheEighthNestedLevelIsNeverProduced) {
    for (int level = 0; level < 8; ++level) {
        std::vector<Entity> content{lineOf({0, double(level)}, {1, double(level)})};
        if (level < 7) content.push_back(insertOf("N" + std::to_string(level + 1), {0, 0}));
        blocks.push_back(blockOf("N" + std::to_string(level), content));
    }
    Entity top = insertOf("N0", {0, 0});
    EXPECT_EQ(explodeInsert(top).size(), 7u);
    EXPECT_EQ(entityExtents(top).ymax, 6);
    cachesOn();
    EXPECT_TRUE(insertEntitiesInBox(top, Box{0, 6.5, 1, 7.5}).empty());
    ASSERT_EQ(insertEntitiesInBox(top, Box{0, 5.5, 1, 6.5}).size(), 1u);
    EXPECT_EQ(insertEntitiesInBox(top, Box{0, 5.5, 1, 6.5})[0].vertices[0].y, 6);
    EXPECT_GT(top.distanceTo({0.5, 7}), 0.99);
    EXPECT_NEAR(blockInsertDistance(top, {0.5, 7}), 1, 1e-12);
    EXPECT_EQ(entityExtents(top).ymax, 6);
}

TEST_F(BlockTable, CountsReferencesWhereTheyStand) {
    Document d;
    d.blocks.push_back(blockOf("A", {lineOf({0, 0}, {1, 1})}));
    d.blocks.push_back(blockOf("B", {insertOf("A", {0, 0}), insertOf("A", {5, 0})}));
    for (int i = 0; i < 10; ++i) d.entities.push_back(insertOf("B", {double(i), 0}));
    d.entities.push_back(insertOf("A", {0, 9}));
    d.entities.push_back(insertOf("a", {0, 9})); // names compare exactly
    EXPECT_EQ(countBlockRefs(d, "A"), 3);
    EXPECT_EQ(countBlockRefs(d, "B"), 10);
    EXPECT_EQ(countBlockRefs(d, "C"), 0);
    EXPECT_EQ(findBlock(d, "B"), &d.blocks[1]);
    EXPECT_EQ(findBlock(d, "b"), nullptr);
}

TEST_F(BlockTable, BoxQueriesProduceOnlyNearbyEntities) {
    std::vector<Entity> grid;
    for (int i = 0; i < 100; ++i) grid.push_back(circleOf({double(i % 10) * 10, double(i / 10) * 10}, 1));
    blocks.push_back(blockOf("GRADE", grid, {50, 50}));
    blocks.push_back(blockOf("DUAS", {insertOf("GRADE", {0, 0}), insertOf("GRADE", {1000, 0})}));
    Entity ins = insertOf("DUAS", {0, 0}, 2, 0, kTwoPi / 4); // turned a quarter, scale 2

    // Without the box cache the whole content comes back.
    Box aperture{-1, -1, 1, 1};
    EXPECT_EQ(insertEntitiesInBox(ins, aperture).size(), 200u);

    cachesOn();
    // Block point (50, 50) of the first GRADE sits at the origin; the circle there is (50, 50).
    std::vector<Entity> near = insertEntitiesInBox(ins, aperture);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_NEAR(near[0].vertices[0].x, 0, 1e-9);
    EXPECT_NEAR(near[0].vertices[0].y, 0, 1e-9);
    EXPECT_NEAR(near[0].radius, 2, 1e-12);
    // The second GRADE lies 2000 up after the quarter turn: (0, 2000) meets its centre circle.
    EXPECT_EQ(insertEntitiesInBox(ins, Box{-1, 1999, 1, 2001}).size(), 1u);
    EXPECT_TRUE(insertEntitiesInBox(ins, Box{500, 500, 501, 501}).empty());
    // Every exploded entity near the box is found.
    Box wide{-25, -25, 25, 25};
    size_t touching = 0;
    for (const Entity& e : explodeInsert(ins))
        if (entityExtents(e).intersects(wide)) ++touching;
    EXPECT_EQ(insertEntitiesInBox(ins, wide).size(), touching);
}

TEST_F(BlockTable, TheBoxCacheFollowsTheDefinition) {
    blocks.push_back(blockOf("Q", {lineOf({0, 0}, {4, 2})}, {1, 1}));
    EXPECT_EQ(blockEntityBoxes(blocks[0]), nullptr); // off until a stamp is set
    cachesOn();
    const BlockBoxes* rec = blockEntityBoxes(blocks[0]);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->boxes.size(), 1u);
    EXPECT_EQ(rec->unionBox, (Box{0, 0, 4, 2}));
    EXPECT_EQ(blockEntityBoxes(blocks[0], 7), nullptr);
    EXPECT_EQ(blockEntityBoxes(blocks[0], 6), rec);

    blocks[0].entities.push_back(lineOf({-3, 0}, {0, 0}));
    rec = blockEntityBoxes(blocks[0]);
    EXPECT_EQ(rec->boxes.size(), 2u);
    EXPECT_EQ(rec->unionBox.xmin, -3);
    // Same count and storage, other base point: rebuilt as well.
    blocks[0].base = {0, 0};
    EXPECT_EQ(blockEntityBoxes(blocks[0])->base, (Vec2{0, 0}));
    // Content changed in place: only a new stamp tells.
    blocks[0].entities[0].vertices[1].x = 40;
    EXPECT_EQ(blockEntityBoxes(blocks[0])->unionBox.xmax, 4);
    cachesOn(8);
    EXPECT_EQ(blockEntityBoxes(blocks[0])->unionBox.xmax, 40);
}

TEST_F(BlockTable, TheMemoHandsOutStoredExplosionsUntilTheyGoStale) {
    blocks.push_back(blockOf("Q", {lineOf({0, 0}, {1, 0}), circleOf({0, 0}, 2)}));
    Entity ins = insertOf("Q", {5, 5});

    // Memo off: a fresh explosion each time, with its boxes.
    const std::vector<Box>* boxes = nullptr;
    const std::vector<Entity>& off = insertEntitiesCached(ins, &boxes);
    ASSERT_EQ(off.size(), 2u);
    ASSERT_EQ(boxes->size(), 2u);
    EXPECT_EQ((*boxes)[1], (Box{3, 3, 7, 7}));

    cachesOn();
    const std::vector<Entity>* first = &insertEntitiesCached(ins, &boxes);
    EXPECT_EQ(first->size(), 2u);
    EXPECT_EQ(&insertEntitiesCached(ins), first); // a hit

    // A change of the X scale in the 17th significant digit is another placement.
    Entity nudged = ins;
    nudged.height = std::nextafter(1.0, 2.0);
    const std::vector<Entity>* other = &insertEntitiesCached(nudged);
    EXPECT_NE(other, first);
    EXPECT_EQ(&insertEntitiesCached(ins), first);
    Entity otherLayer = ins;
    otherLayer.layer = "M";
    EXPECT_EQ(insertEntitiesCached(otherLayer)[0].layer, "M");

    // The block changes: the stale entry is rebuilt on its next use.
    blocks[0].entities.pop_back();
    EXPECT_EQ(insertEntitiesCached(ins).size(), 2u); // same stamp: still the stored explosion
    cachesOn(9);
    EXPECT_EQ(insertEntitiesCached(ins, &boxes).size(), 1u);
    EXPECT_EQ(boxes->size(), 1u);

    // Another document's table makes every entry stale too.
    std::vector<BlockDef> second{blockOf("Q", {})};
    processState().currentBlocks = &second;
    EXPECT_TRUE(insertEntitiesCached(ins).empty());
}

TEST_F(BlockTable, DistanceByBoxBoundsEqualsTheDistanceToTheExplodedContent) {
    std::vector<Entity> inner{circleOf({0, 0}, 1), lineOf({-2, -2}, {2, -2})};
    Entity arc = makeEntity(EntArc, "0");
    arc.vertices = {{3, 0, 0}};
    arc.radius = 1;
    arc.angle1 = 0;
    arc.angle2 = kTwoPi / 4;
    inner.push_back(arc);
    blocks.push_back(blockOf("IN", inner, {0, 0}));
    blocks.push_back(blockOf("OUT", {insertOf("IN", {10, 0}, 1, 0, 0.3), lineOf({0, 5}, {20, 5})}, {5, 0}));
    cachesOn();
    const Entity cases[] = {
        insertOf("OUT", {0, 0}),
        insertOf("OUT", {3, -4}, 2, 0, 1.1),
        insertOf("OUT", {3, -4}, 2, -1.5, 2.0), // mirrored and stretched: circles become polylines
        insertOf("OUT", {0, 0}, 0.5, 3),
    };
    const Vec2 probes[] = {{0, 0}, {7, 1}, {12, -3}, {-20, 8}, {15, 15}, {5.2, -0.1}};
    for (const Entity& ins : cases)
        for (Vec2 p : probes) {
            double expected = bruteDistance(ins, p);
            EXPECT_NEAR(blockInsertDistance(ins, p), expected, 1e-9) << ins.height << " " << p.x << "," << p.y;
        }
    // No geometry at all: the distance to the insertion point.
    blocks.push_back(blockOf("VAZIO", {}));
    EXPECT_NEAR(blockInsertDistance(insertOf("VAZIO", {3, 4}), {0, 0}), 5, 1e-12);
    EXPECT_NEAR(blockInsertDistance(insertOf("NENHUM", {3, 4}), {0, 0}), 5, 1e-12);
}
