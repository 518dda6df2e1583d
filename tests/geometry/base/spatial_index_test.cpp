#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/document/model/block_insert.h"
#include "core/host/clock.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/input/picking.h"
#include "core/geometry/base/spatial_index.h"
#include "core/host/process_state.h"
#include "document/draw_test_support.h"

using namespace kz;

namespace {

// A small deterministic generator, the same on every platform.
struct Lcg {
    uint64_t s;
    double next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return double(s >> 11) / 9007199254740992.0;
    }
};

std::vector<int32_t> bruteForce(const std::vector<Box>& boxes, const Box& r) {
    std::vector<int32_t> out;
    if (!r.valid()) return out;
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].valid() && boxes[i].intersects(r)) out.push_back(int32_t(i));
    return out;
}

double gClock = 0;
double testClock() { return gClock; }

} // namespace

TEST(SpatialIndex, EmptyAndDegenerateGrids) {
    SpatialIndex g;
    g.build({});
    EXPECT_TRUE(g.built);
    EXPECT_EQ(g.columns, 0);
    std::vector<int32_t> out{7};
    g.query({-1e9, -1e9, 1e9, 1e9}, out);
    EXPECT_TRUE(out.empty());

    g.build({Box{}, Box{}}); // only empty boxes: still nothing to find
    EXPECT_EQ(g.columns, 0);

    std::vector<Box> same(5, Box{3, 3, 3, 3});
    g.build(same);
    EXPECT_EQ(g.columns, 1);
    EXPECT_EQ(g.rows, 1);
    g.query({3, 3, 3, 3}, out);
    EXPECT_EQ(out, (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST(SpatialIndex, MatchesBruteForceWithOversizeAndInvalidBoxes) {
    Lcg rnd{42};
    std::vector<Box> boxes;
    for (int i = 0; i < 3000; ++i) {
        double x = rnd.next() * 1000, y = rnd.next() * 500;
        double w = rnd.next() * 8, h = rnd.next() * 8;
        boxes.push_back({x, y, x + w, y + h});
    }
    boxes[17] = Box{};                 // no geometry: never found
    boxes[99] = {-50, -50, 1100, 600}; // covers everything: oversize
    boxes[1500] = {0, 100, 1000, 300}; // a wide one: oversize too
    SpatialIndex g;
    g.build(boxes);
    EXPECT_GT(g.columns * g.rows, 1);
    EXPECT_EQ(g.oversize, (std::vector<int32_t>{99, 1500}));

    std::vector<int32_t> out;
    for (int q = 0; q < 300; ++q) {
        double x = rnd.next() * 1100 - 50, y = rnd.next() * 600 - 50;
        double w = (q % 10 == 0) ? 400 : rnd.next() * 30;
        Box r{x, y, x + w, y + w * 0.5};
        g.query(r, out);
        ASSERT_EQ(out, bruteForce(boxes, r)) << q;
    }
    // Touching edges count; a rectangle with xmax < xmin finds nothing, oversize items included.
    g.query({boxes[5].xmax, boxes[5].ymax, boxes[5].xmax, boxes[5].ymax}, out);
    EXPECT_TRUE(std::find(out.begin(), out.end(), 5) != out.end());
    g.query({10, 0, 5, 400}, out);
    EXPECT_TRUE(out.empty());
    // Far beside the grid only the oversize items can be met, and here none is.
    g.query({5000, 5000, 6000, 6000}, out);
    EXPECT_TRUE(out.empty());
}

TEST(SpatialIndex, StampWrapClearsTheMarks) {
    SpatialIndex g;
    g.build({{0, 0, 1, 1}, {2, 2, 3, 3}});
    std::vector<int32_t> out;
    g.stamp = 0xFFFFFFFEu;
    g.query({0, 0, 3, 3}, out); // marks are 0xFFFFFFFF now
    EXPECT_EQ(out, (std::vector<int32_t>{0, 1}));
    g.query({0, 0, 3, 3}, out); // the stamp wraps: marks cleared, stamp 1
    EXPECT_EQ(g.stamp, 1u);
    EXPECT_EQ(out, (std::vector<int32_t>{0, 1}));
}

TEST(SpatialIndex, CellCountStaysBounded) {
    std::vector<Box> boxes;
    // On one line the height counts as 1e-6: the first cell size would give millions of columns.
    for (int i = 0; i < 2000; ++i) boxes.push_back({i * 10.0, 0, i * 10.0, 0});
    SpatialIndex g;
    g.build(boxes);
    EXPECT_GT(g.columns, 100000);
    EXPECT_LE(double(g.columns) * double(g.rows), 1500000.0);
    std::vector<int32_t> out;
    g.query({100, -1, 100, 1}, out);
    EXPECT_EQ(out, (std::vector<int32_t>{10}));
}

class EditorIndex : public ::testing::Test {
protected:
    EditorIndex() {
        test::plainLayout(ed);
        resetBlockCaches();
        gClock = 1000;
        setClockSource(testClock);
    }
    ~EditorIndex() override {
        setClockSource(nullptr);
        resetBlockCaches();
    }

    std::vector<int32_t> find(const Box& r) {
        std::vector<int32_t> out;
        ed.queryRect(r, out);
        return out;
    }

    Editor ed;
};

// Renaming the block an insert refers to (to a name of the same length) changes its extents;
// the grid must follow even though no count or coordinate changed.
TEST_F(EditorIndex, InsertRenamedToAnotherBlockOfTheSameNameLength) {
    BlockDef small;
    small.name = "B1";
    small.entities.push_back(test::line({0, 0}, {1, 0}));
    BlockDef large;
    large.name = "B2";
    large.entities.push_back(test::line({0, 0}, {500, 0}));
    ed.doc.blocks = {small, large};
    Entity ins;
    ins.type = EntInsert;
    ins.text = "B1";
    ins.height = 1;
    ins.vertices = {{0, 0, 0}};
    ed.doc.addEntity(ins);

    EXPECT_TRUE(find({400, -1, 410, 1}).empty());
    ed.doc.entities[0].text = "B2";
    ++ed.documentStamp; // what any edit through the editor reports
    EXPECT_EQ(find({400, -1, 410, 1}), (std::vector<int32_t>{0}));
}

TEST_F(EditorIndex, RebuildsOnReportedChangesAndThrottlesOtherwise) {
    ed.doc.addEntity(test::line({0, 0}, {10, 0}));
    EXPECT_EQ(find({5, -1, 6, 1}), (std::vector<int32_t>{0}));

    // Moved in place without telling anyone: within the throttle the old grid answers.
    ed.doc.entities[0].vertices = {{100, 0, 0}, {110, 0, 0}};
    EXPECT_EQ(find({5, -1, 6, 1}), (std::vector<int32_t>{0}));
    EXPECT_TRUE(find({105, -1, 106, 1}).empty());

    // One call in 32 goes on once 250 ms have passed.
    gClock += 300;
    for (int i = 0; i < 32; ++i) find({0, 0, 1, 1});
    EXPECT_EQ(find({105, -1, 106, 1}), (std::vector<int32_t>{0}));

    // A reported change, or another entity count, rebuilds at once.
    ed.doc.entities[0].vertices = {{200, 0, 0}, {210, 0, 0}};
    ++ed.documentStamp;
    EXPECT_EQ(find({205, -1, 206, 1}), (std::vector<int32_t>{0}));
    ed.doc.addEntity(test::line({300, 0}, {310, 0}));
    EXPECT_EQ(find({305, -1, 306, 1}), (std::vector<int32_t>{1}));

    // COGO points have their own grid.
    ed.doc.points.push_back({1, 50, 60, 7, "", 0});
    std::vector<int32_t> pts;
    ed.queryPointRect({49, 59, 51, 61}, pts);
    EXPECT_EQ(pts, (std::vector<int32_t>{0}));
    EXPECT_EQ(processState().currentEditor, &ed);
    EXPECT_NE(processState().blockStamp, 0u);
}
