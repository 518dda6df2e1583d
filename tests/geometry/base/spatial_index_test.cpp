#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "core/document/model/block_insert.h"
#include "core/host/clock.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/input/picking.h"
#include "core/geometry/base/spatial_index.h"
#include "core/document/view/pick_index.h"
#include "core/paint/null_painter.h"
#include "core/geometry/base/split_ranges.h"
#include "core/host/process_state.h"
#include "document/draw_test_support.h"
#include "support/work_threads.h"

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

// A grid given new boxes one by one answers every query as a grid built over the boxes as they
// now are: a box kept inside its cells, moved to other cells or beside the grid, made empty,
// made valid again, an oversize one moved, and one moved twice.
TEST(SpatialIndex, UpdatedBoxesAnswerAsABuildWould) {
    Lcg rnd{7};
    std::vector<Box> boxes;
    for (int i = 0; i < 2000; ++i) {
        const double x = rnd.next() * 1000, y = rnd.next() * 1000;
        boxes.push_back({x, y, x + rnd.next() * 5, y + rnd.next() * 5});
    }
    boxes[40] = Box{};
    boxes[41] = {-10, -10, 1010, 1010}; // oversize
    SpatialIndex g;
    g.build(boxes);
    ASSERT_EQ(g.oversize, (std::vector<int32_t>{41}));
    const Box b7 = boxes[7];
    struct Case {
        int32_t item;
        Box box;
        bool moves; // on the moved list afterwards
    };
    const Case cases[] = {
        {7, {b7.xmin + 0.1, b7.ymin + 0.1, b7.xmax - 0.1, b7.ymax - 0.1}, false}, // inside its cells
        {8, {500, 500, 520, 503}, true},                                          // other cells
        {9, {5000, 5000, 5001, 5001}, true},                                      // beside the grid
        {10, Box{}, false},                                                       // never found
        {10, {3, 3, 4, 4}, true},                                                 // found again
        {40, {600, 600, 601, 601}, true},                                         // empty at the build
        {41, {100, 100, 101, 101}, false},                                        // oversize: always tested
        {8, {700, 10, 701, 11}, true},                                            // moved again
        {11, {5, 1, 2, 0}, false}, // crossed corners: not valid, never found
    };
    std::vector<int32_t> out;
    for (const Case& c : cases) {
        EXPECT_TRUE(g.update(c.item, c.box)) << c.item;
        boxes[size_t(c.item)] = c.box;
        EXPECT_EQ(std::binary_search(g.moved.begin(), g.moved.end(), c.item), c.moves) << c.item;
        EXPECT_TRUE(std::is_sorted(g.moved.begin(), g.moved.end()));
        SpatialIndex fresh;
        fresh.build(boxes);
        for (int q = 0; q < 200; ++q) {
            const double x = rnd.next() * 1200 - 100, y = rnd.next() * 1200 - 100, w = rnd.next() * 60;
            const Box r{x, y, x + w, y + w};
            g.query(r, out);
            std::vector<int32_t> built;
            fresh.query(r, built);
            ASSERT_EQ(out, built) << c.item << " " << q;
            ASSERT_EQ(out, bruteForce(boxes, r)) << c.item << " " << q;
        }
        for (const Box& r : {Box{4999, 4999, 5002, 5002}, Box{0, 0, 10, 10}, c.box}) {
            g.query(r, out);
            ASSERT_EQ(out, bruteForce(boxes, r)) << c.item;
        }
    }

    // Too many moved boxes to test on every query: the grid asks to be built again.
    bool fits = true;
    for (int32_t i = 100; i < 1000 && fits; ++i) fits = g.update(i, {2000.0 + i, 0, 2000.0 + i, 1});
    EXPECT_FALSE(fits);
    // A grid with no cells cannot place a box.
    SpatialIndex empty;
    empty.build({Box{}});
    EXPECT_FALSE(empty.update(0, {1, 1, 2, 2}));
    EXPECT_TRUE(empty.update(0, Box{}));
}

// A list shortened or lengthened at its end keeps its grid: items left out are never found
// though the cells still list them, items added are found wherever they lie, an item added again
// where one was left out answers with its new box only, on the small and the large query path.
TEST(SpatialIndex, ItemsAddedAndLeftOutAtTheEndAnswerAsABuildWould) {
    Lcg rnd{23};
    std::vector<Box> boxes;
    for (int i = 0; i < 20000; ++i) {
        const double x = rnd.next() * 1000, y = rnd.next() * 1000;
        boxes.push_back({x, y, x + rnd.next() * 3, y + rnd.next() * 3});
    }
    boxes[19990] = {-10, -10, 1010, 1010}; // oversize, to be left out
    SpatialIndex g;
    g.build(boxes);
    ASSERT_FALSE(g.oversize.empty());
    const size_t listed = g.cellItems.size();
    struct Case {
        const char* what;
        size_t keep; // items kept before the additions
        std::vector<Box> added;
    };
    const Case cases[] = {
        {"one added", 20000, {{10, 10, 11, 11}}},
        {"one added beside the grid", 20001, {{4000, 4000, 4001, 4001}}},
        {"an invalid one added", 20002, {Box{}}},
        {"the last three left out", 20000, {}},
        {"the oversize and moved ones left out", 19980, {}},
        {"added again where others were", 19980, {{500, 500, 501, 501}, Box{}, {900, 100, 950, 120}}},
        {"an empty list", 0, {}},
        {"added to an empty list", 0, {{1, 1, 2, 2}, {999, 999, 999, 999}}},
    };
    std::vector<int32_t> out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.truncate(c.keep);
        boxes.resize(std::min(boxes.size(), c.keep));
        for (const Box& b : c.added) {
            EXPECT_TRUE(g.append(b));
            boxes.push_back(b);
        }
        ASSERT_EQ(g.boxes.size(), boxes.size());
        EXPECT_TRUE(std::is_sorted(g.moved.begin(), g.moved.end()));
        EXPECT_EQ(g.cellItems.size(), listed); // never built again
        for (const Box& r :
             {Box{0, 0, 1000, 1000}, Box{-1e9, -1e9, 1e9, 1e9}, Box{0, 0, 20, 20}, Box{490, 490, 510, 510},
              Box{3999, 3999, 4002, 4002}, Box{899, 99, 951, 121}, Box{100, 100, 700, 600}}) {
            g.query(r, out);
            ASSERT_EQ(out, bruteForce(boxes, r));
        }
    }
}

// A grid of many boxes grows by the lines a user draws without moving its lists: the boxes and
// the per-item marks and bits of the queries stay where the build put them for as many appends as
// the grid takes before it asks to be built again, and the answers stay those of a search.
TEST(SpatialIndex, AppendsUntilTheGridAsksForABuildMoveNoList) {
    Lcg rnd{29};
    std::vector<Box> boxes;
    for (int i = 0; i < 200000; ++i) {
        const double x = rnd.next() * 1000, y = rnd.next() * 1000;
        boxes.push_back({x, y, x + rnd.next() * 2, y + rnd.next() * 2});
    }
    for (const bool reservedByCaller : {false, true}) {
        SCOPED_TRACE(reservedByCaller ? "the caller reserved the room" : "the build made the room");
        std::vector<Box> given = boxes;
        if (reservedByCaller) given.reserve(given.size() + SpatialIndex::appendRoom(given.size()));
        SpatialIndex g;
        g.build(std::move(given));
        std::vector<Box> all = boxes;
        std::vector<int32_t> out;
        g.query({0, 0, 1000, 1000}, out); // many items met: the bits
        g.query({10, 10, 12, 12}, out);   // a few: the marks
        const Box* const boxesAt = g.boxes.data();
        const uint32_t* const marksAt = g.marks.data();
        const uint64_t* const bitsAt = g.found.data();
        size_t appended = 0;
        for (bool fit = true; fit; ++appended) {
            const double x = rnd.next() * 1000, y = rnd.next() * 1000;
            const Box b{x, y, x + 1, y + 1};
            fit = g.append(b);
            all.push_back(b);
            ASSERT_EQ(g.boxes.data(), boxesAt) << appended;
            if (appended % 97 == 0) {
                for (const Box& r : {Box{0, 0, 1000, 1000}, Box{x - 3, y - 3, x + 3, y + 3}}) {
                    g.query(r, out);
                    ASSERT_EQ(out, bruteForce(all, r)) << appended;
                }
                ASSERT_EQ(g.marks.data(), marksAt) << appended;
                ASSERT_EQ(g.found.data(), bitsAt) << appended;
            }
        }
        EXPECT_GE(appended, 256 + boxes.size() / 1024); // every append the moved items may hold
    }
}

// A query that meets many items gathers them by one bit each instead of a stamp each and a sort:
// the same items, ascending, once, with items in several cells, oversize, moved, emptied and moved
// beside the grid, on any number of threads.
TEST(SpatialIndex, LargeQueriesAnswerAsSmallOnesDo) {
    Lcg rnd{11};
    std::vector<Box> boxes;
    for (int i = 0; i < 60000; ++i) {
        const double x = rnd.next() * 1000, y = rnd.next() * 1000;
        const double w = i % 3 == 0 ? rnd.next() * 20 : 0; // points and boxes over several cells
        boxes.push_back({x, y, x + w, y + w * 0.7});
    }
    boxes[5] = Box{};
    boxes[6] = {-20, -20, 1020, 1020}; // oversize
    SpatialIndex g;
    g.build(boxes);
    ASSERT_EQ(g.oversize, (std::vector<int32_t>{6}));
    const std::pair<int32_t, Box> edits[] = {{10, {500, 500, 500, 500}},
                                             {11, Box{}},
                                             {12, {3000, 3000, 3001, 3001}},
                                             {5, {1, 1, 2, 2}},
                                             {13, {200, 200, 260, 230}}};
    std::vector<int32_t> out;
    for (int round = 0; round <= int(std::size(edits)); ++round) {
        if (round > 0) {
            const auto& [item, box] = edits[round - 1];
            ASSERT_TRUE(g.update(item, box));
            boxes[size_t(item)] = box;
        }
        for (unsigned n : {1u, 4u, 16u}) {
            const kztest::WorkThreads scope(n);
            for (const Box& r : {Box{0, 0, 1000, 1000}, Box{100, 150, 700, 420}, Box{499.5, 0, 900, 999},
                                 Box{-100, -100, 2999, 2999}, Box{-50, 400, 1200, 400.5}}) {
                g.query(r, out);
                ASSERT_EQ(out, bruteForce(boxes, r)) << round << " " << n;
            }
            // A small query after a large one: nothing of the large one is left over.
            g.query({1, 1, 2, 2}, out);
            ASSERT_EQ(out, bruteForce(boxes, {1, 1, 2, 2}));
        }
    }
    EXPECT_GT(bruteForce(boxes, {0, 0, 1000, 1000}).size(), 4096u); // the large path was taken
}

// A build over many boxes counts and places them in runs side by side: the cells list the same
// items in the same order as a build on one thread.
TEST(SpatialIndex, ABuildSideBySideListsWhatOneThreadLists) {
    Lcg rnd{5};
    std::vector<Box> boxes;
    for (int i = 0; i < 1100000; ++i) {
        const double x = rnd.next() * 3000, y = rnd.next() * 2000;
        const double w = i % 7 == 0 ? rnd.next() * 6 : 0;
        boxes.push_back({x, y, x + w, y + w});
    }
    boxes[3] = Box{};
    boxes[700000] = {-5, -5, 3005, 2005}; // oversize, late in the list
    boxes[9] = {0, 0, 2000, 1500};        // and early
    SpatialIndex one, many;
    kztest::atWorkThreads(1, [&] { one.build(boxes); });
    kztest::atWorkThreads(8, [&] { many.build(boxes); });
    EXPECT_EQ(many.columns, one.columns);
    EXPECT_EQ(many.rows, one.rows);
    EXPECT_EQ(many.cell, one.cell);
    EXPECT_EQ(many.extent.xmin, one.extent.xmin);
    EXPECT_EQ(many.extent.ymax, one.extent.ymax);
    EXPECT_TRUE(many.cellStart == one.cellStart);
    EXPECT_TRUE(many.cellItems == one.cellItems);
    EXPECT_EQ(many.oversize, (std::vector<int32_t>{9, 700000}));
    std::vector<int32_t> out;
    many.query({100, 100, 130, 120}, out);
    EXPECT_EQ(out, bruteForce(boxes, {100, 100, 130, 120}));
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

namespace {

// What a grid built over the drawing as it now is finds.
std::vector<int32_t> builtOver(const Editor& ed, const Box& r) {
    std::vector<Box> boxes;
    for (const Entity& e : ed.doc.entities.items()) boxes.push_back(entityExtents(e));
    return bruteForce(boxes, r);
}

} // namespace

// An edit of one entity among thousands leaves the grid answering as a grid built again over
// the whole drawing: a write reported by the edit, one through a reference taken before a check
// and written after it, an entity erased, an undo and a redo, and a COGO point moved.
TEST_F(EditorIndex, AnEditOfOneEntityAmongManyAnswersAsAFullBuild) {
    for (int i = 0; i < 3000; ++i) {
        const double x = (i % 60) * 10.0, y = (i / 60) * 10.0;
        ed.doc.addEntity(test::line({x, y}, {x + 4, y + 2}));
    }
    ed.doc.points.push_back({1, 5, 5, 0, "", 0});
    ed.doc.assignIds();
    ed.pushUndo();
    ed.pushUndo();
    const auto same = [&](const char* what) {
        Lcg rnd{11};
        std::vector<int32_t> out;
        for (int q = 0; q < 100; ++q) {
            const double x = rnd.next() * 700 - 50, y = rnd.next() * 600 - 50, w = rnd.next() * 40;
            const Box r{x, y, x + w, y + w};
            ed.queryRect(r, out);
            ASSERT_EQ(out, builtOver(ed, r)) << what << " " << q;
        }
    };
    same("built");

    ed.pushUndo();
    ed.doc.entities[1234].move({333, 0}); // far from its cells
    ed.markChanged();
    EXPECT_EQ(find({853, 200, 857, 202}), builtOver(ed, {853, 200, 857, 202}));
    same("moved");

    Entity& held = ed.doc.entities[77];
    ed.markChanged();
    same("reference taken");
    held.vertices = {{-40, -40, 0}, {-38, -38, 0}};
    ed.markChanged();
    EXPECT_EQ(find({-39, -39, -39, -39}), (std::vector<int32_t>{77}));
    same("written after a check");

    ed.doc.eraseObjects({ed.doc.entities[10].id});
    ed.markChanged();
    same("erased");

    ed.undo();
    ++ed.documentStamp;
    same("undone");
    ed.redo();
    ++ed.documentStamp;
    same("redone");

    ed.doc.points[0].easting = 450;
    ed.markChanged();
    std::vector<int32_t> pts;
    ed.queryPointRect({449, 4, 451, 6}, pts);
    EXPECT_EQ(pts, (std::vector<int32_t>{0}));
    ed.queryPointRect({4, 4, 6, 6}, pts);
    EXPECT_TRUE(pts.empty());
}

// A write nobody reported, in a far chunk of a large list, is found by the throttled check from
// the list's marks and answers as a grid built afresh; so is a second one after it.
TEST_F(EditorIndex, TheThrottledCheckFindsUnreportedWritesFromTheMarks) {
    for (int i = 0; i < 3000; ++i) ed.doc.addEntity(test::line({i * 10.0, 0}, {i * 10.0 + 4, 2}));
    EXPECT_EQ(find({25000, -1, 25001, 1}), builtOver(ed, {25000, -1, 25001, 1}));
    for (const int k : {2500, 17}) {
        ed.doc.entities[size_t(k)].vertices = {{-500, -500, 0}, {-498, -498, 0}};
        gClock += 300;
        for (int i = 0; i < 32; ++i) find({0, 0, 1, 1});
        EXPECT_EQ(find({-499, -499, -499, -499}), builtOver(ed, {-499, -499, -499, -499})) << k;
        EXPECT_EQ(find({k * 10.0 + 1, 0, k * 10.0 + 2, 1}), builtOver(ed, {k * 10.0 + 1, 0, k * 10.0 + 2, 1})) << k;
    }
    EXPECT_EQ(find({-499, -499, -499, -499}), (std::vector<int32_t>{17, 2500}));
}

// Enough COGO points that their boxes are compared on several threads: moves of a few points, in
// every part of the list, one far outside the grid, answer as a grid built afresh.
TEST_F(EditorIndex, MovesOfAFewPointsAmongManyAnswerAsAFullBuild) {
    const kztest::WorkThreads scope(4);
    for (int i = 0; i < 400000; ++i) ed.doc.points.push_back({i, (i % 1000) * 1.0, (i / 1000) * 1.0, 0, "", 0});
    ed.doc.assignIds();
    const auto same = [&](const char* what) {
        std::vector<Box> boxes;
        for (const CogoPoint& p : ed.doc.points) boxes.push_back({p.easting, p.northing, p.easting, p.northing});
        SpatialIndex fresh;
        fresh.build(std::move(boxes));
        Lcg rnd{5};
        std::vector<int32_t> out, want;
        for (int q = 0; q < 60; ++q) {
            const double x = rnd.next() * 1100 - 50, y = rnd.next() * 450 - 25, w = rnd.next() * 6;
            const Box r{x, y, x + w, y + w};
            ed.queryPointRect(r, out);
            fresh.query(r, want);
            ASSERT_EQ(out, want) << what << " " << q;
        }
        for (const CogoPoint& p : ed.doc.points) {
            if (p.number % 97 != 0 && p.number != 7 && p.number != 250001 && p.number != 399999) continue;
            const Box r{p.easting, p.northing, p.easting, p.northing};
            ed.queryPointRect(r, out);
            fresh.query(r, want);
            ASSERT_EQ(out, want) << what << " point " << p.number;
        }
    };
    same("built");
    ed.doc.points[7].easting += 0.5;
    ed.doc.points[250001].northing -= 3;
    ed.doc.points[399999].easting = 20;
    ed.markChanged();
    same("three moved");
    ed.doc.points[123456].easting = 1e6; // outside the grid: built again
    ed.markChanged();
    same("one far away");
}

// The first frame of a drawing with a surface makes the point grid on a helper thread while the
// surfaces draw: it answers as a grid built over the points, the check after it takes it as
// current once only, and a point moved later without telling is still found by a throttled check.
TEST_F(EditorIndex, AGridMadeBesideTheSurfacesAnswersAsABuildAndIsCheckedLater) {
    for (int i = 0; i < 50000; ++i) ed.doc.points.push_back({i, (i % 500) * 1.0, (i / 500) * 1.0, 0, "", 0});
    ed.doc.surfaces.emplace_back();
    ed.markChanged();
    NullPainter p;
    ed.drawScene(p);
    EXPECT_TRUE(ed.pickIndex->pointGrid.built);
    EXPECT_FALSE(ed.pickIndex->pointGridFresh);
    auto points = [&](const Box& r) {
        std::vector<int32_t> out;
        ed.queryPointRect(r, out);
        return out;
    };
    auto boxes = [&] {
        std::vector<Box> b;
        for (const CogoPoint& pt : ed.doc.points) b.push_back({pt.easting, pt.northing, pt.easting, pt.northing});
        return b;
    };
    for (const Box& r : {Box{10, 10, 12, 11}, Box{0, 0, 499, 99}, Box{250.5, 40, 251, 41}})
        EXPECT_EQ(points(r), bruteForce(boxes(), r));
    ed.doc.points[1234].easting = 900; // not told
    gClock += 300;
    for (int i = 0; i < 32; ++i) points({0, 0, 1, 1});
    EXPECT_EQ(points({899, 0, 901, 5}), (std::vector<int32_t>{1234}));
    EXPECT_EQ(points({0, 0, 499, 99}), bruteForce(boxes(), {0, 0, 499, 99}));
}

// The check reads the drawing without reaching it for writing: the next undo step still trusts
// every chunk the edit did not write, instead of comparing the whole drawing.
TEST_F(EditorIndex, ACheckLeavesTheUndoStepNothingToCompare) {
    for (int i = 0; i < 1000; ++i) ed.doc.addEntity(test::line({i * 1.0, 0}, {i + 0.5, 1}));
    ed.pushUndo();
    ed.pushUndo();
    ed.markChanged();
    find({0, 0, 10, 10});
    for (size_t c = 0; c < ed.undoStack.back().entityChunks.size(); ++c)
        EXPECT_TRUE(ed.doc.entities.keptIn(c, ed.undoStack.back().entityChunks[c])) << c;
}
