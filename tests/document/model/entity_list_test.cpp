#include "core/document/model/entity_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/document/model/document.h"

using namespace kz;

namespace {

Entity line(int32_t id) {
    Entity e = makeEntity(EntLine, "0");
    e.id = id;
    e.vertices = {{double(id), 0, 0}, {double(id) + 1, 1, 0}};
    return e;
}

// 1000 entities in chunks of 256, 256, 256 and 232, each chunk recorded in a block of its own
// at two checkpoints, so that every chunk is trusted.
struct Tracked {
    EntityList list;
    std::vector<std::shared_ptr<const EntityBlock>> blocks;

    Tracked() {
        for (int32_t i = 0; i < 1000; ++i) list.push_back(line(i + 1));
        for (size_t first = 0; first < list.size(); first += kUndoChunkSize) {
            auto from = list.items().begin() + std::ptrdiff_t(first);
            auto to = list.items().begin() + std::ptrdiff_t(std::min(first + kUndoChunkSize, list.size()));
            blocks.push_back(std::make_shared<EntityBlock>(std::vector<Entity>(from, to)));
        }
        record();
        record();
    }
    void record() { list.recordCheckpoint({blocks.begin(), blocks.end()}); }
    std::set<size_t> untrusted() const {
        std::set<size_t> out;
        for (size_t i = 0; i < blocks.size(); ++i)
            if (!list.keptIn(i, blocks[i])) out.insert(i);
        return out;
    }
};

} // namespace

TEST(EntityList, WriteAccessMarksTheChunksItCanReachAndReadingMarksNone) {
    struct Case {
        const char* what;
        void (*access)(EntityList&);
        std::set<size_t> marked;
    };
    const Case cases[] = {
        {"const reads",
         [](EntityList& l) {
             const EntityList& c = l;
             double sum = 0;
             for (const Entity& e : c) sum += e.vertices[0].x;
             sum += c[10].radius + c.at(300).radius + c.front().radius + c.back().radius + c.data()[700].radius;
             const std::vector<Entity>& plain = l;
             sum += plain[900].radius + l.items()[500].radius + double(l.size());
             EXPECT_GT(sum, 0);
         },
         {}},
        {"operator[]", [](EntityList& l) { l[300].color = 1; }, {1}},
        {"at", [](EntityList& l) { l.at(520).color = 1; }, {2}},
        {"front", [](EntityList& l) { l.front().color = 1; }, {0}},
        {"back", [](EntityList& l) { l.back().color = 1; }, {3}},
        {"iterator", [](EntityList& l) { (l.begin() + 800)->color = 1; }, {3}},
        {"iterator index", [](EntityList& l) { l.begin()[260].color = 1; }, {1}},
        {"algorithm over a range",
         [](EntityList& l) { std::for_each(l.begin() + 250, l.begin() + 260, [](Entity& e) { e.color = 2; }); },
         {0, 1}},
        {"non-const loop",
         [](EntityList& l) {
             for (Entity& e : l) e.color = 3;
         },
         {0, 1, 2, 3}},
        {"push_back", [](EntityList& l) { l.push_back(line(5000)); }, {3}},
        {"emplace_back", [](EntityList& l) { l.emplace_back(); }, {3}},
        {"pop_back", [](EntityList& l) { l.pop_back(); }, {3}},
        {"insert in the middle", [](EntityList& l) { l.insert(l.begin() + 600, line(5000)); }, {2, 3}},
        {"insert a range at the end",
         [](EntityList& l) {
             std::vector<Entity> more(3, line(5000));
             l.insert(l.cend(), more.begin(), more.end());
         },
         {3}},
        {"insert copies", [](EntityList& l) { l.insert(l.cbegin() + 10, 2, line(5000)); }, {0, 1, 2, 3}},
        {"emplace", [](EntityList& l) { l.emplace(l.cbegin() + 300); }, {1, 2, 3}},
        {"erase one", [](EntityList& l) { l.erase(l.cbegin() + 520); }, {2, 3}},
        {"erase a range", [](EntityList& l) { l.erase(l.begin() + 100, l.begin() + 110); }, {0, 1, 2, 3}},
        {"erase nothing", [](EntityList& l) { l.erase(l.cbegin() + 100, l.cbegin() + 100); }, {}},
        {"resize smaller", [](EntityList& l) { l.resize(600); }, {2, 3}},
        {"resize larger", [](EntityList& l) { l.resize(1100, line(5000)); }, {3}},
        {"clear", [](EntityList& l) { l.clear(); }, {0, 1, 2, 3}},
        {"assign a list", [](EntityList& l) { l = std::vector<Entity>(l.items()); }, {0, 1, 2, 3}},
        {"reserve", [](EntityList& l) { l.reserve(5000); }, {}},
    };
    for (const Case& c : cases) {
        Tracked t;
        ASSERT_TRUE(t.untrusted().empty()) << c.what;
        c.access(t.list);
        EXPECT_EQ(t.untrusted(), c.marked) << c.what;
    }
}

TEST(EntityList, AWrittenChunkIsTrustedAgainOnlyAfterTwoCheckpoints) {
    // A command may take a reference, checkpoint, and write through the reference afterwards:
    // the checkpoint after that write must still compare the chunk.
    Tracked t;
    Entity& held = t.list[300];
    t.record();
    held.color = 5;
    EXPECT_EQ(t.untrusted(), std::set<size_t>{1});
    t.blocks[1] = std::make_shared<EntityBlock>(
        std::vector<Entity>(t.blocks[1]->begin(), t.blocks[1]->end())); // the next snapshot's copy
    t.record();
    EXPECT_TRUE(t.untrusted().empty());
}

TEST(EntityList, OnlyTheRecordedBlockItselfIsTrusted) {
    Tracked t;
    std::shared_ptr<const EntityBlock> twin =
        std::make_shared<EntityBlock>(std::vector<Entity>(t.blocks[0]->begin(), t.blocks[0]->end()));
    EXPECT_FALSE(t.list.keptIn(0, twin)) << "equal content in another block";
    EXPECT_FALSE(t.list.keptIn(1, t.blocks[0])) << "another chunk's block";
    EXPECT_FALSE(t.list.keptIn(0, nullptr));
    EXPECT_FALSE(t.list.keptIn(4, t.blocks[3])) << "no such chunk";

    // A chunk recorded without a block is compared.
    std::vector<std::weak_ptr<const EntityBlock>> partial(t.blocks.begin(), t.blocks.end());
    partial[2].reset();
    t.list.recordCheckpoint(partial);
    EXPECT_EQ(t.untrusted(), std::set<size_t>{2});

    // The last chunk's block must hold as many entities as the chunk now has.
    Tracked shorter;
    const EntityBlock& last = *shorter.blocks[3];
    shorter.blocks[3] = std::make_shared<EntityBlock>(std::vector<Entity>(last.begin(), last.end() - 1));
    shorter.record();
    shorter.record();
    EXPECT_EQ(shorter.untrusted(), std::set<size_t>{3});
}

TEST(EntityList, CopiesForgetMovesCarryTheTracking) {
    Tracked t;
    EntityList copy = t.list;
    EXPECT_EQ(copy.size(), 1000u);
    for (size_t i = 0; i < t.blocks.size(); ++i) EXPECT_FALSE(copy.keptIn(i, t.blocks[i])) << i;
    EntityList assigned;
    assigned = t.list;
    EXPECT_FALSE(assigned.keptIn(0, t.blocks[0]));
    EXPECT_TRUE(t.list.keptIn(0, t.blocks[0])) << "the source keeps its own";

    EntityList moved = std::move(t.list);
    EXPECT_TRUE(t.list.empty());
    EXPECT_EQ(moved.size(), 1000u);
    for (size_t i = 0; i < t.blocks.size(); ++i) EXPECT_TRUE(moved.keptIn(i, t.blocks[i])) << i;
    t.list.push_back(line(1));
    EXPECT_FALSE(t.list.keptIn(0, t.blocks[0])) << "a moved-from list starts untracked";

    EntityList target = {line(7), line(8)};
    target = std::move(moved);
    EXPECT_TRUE(target.keptIn(3, t.blocks[3]));

    // A document carries its list the same way.
    Document d;
    d.entities = std::move(target);
    Document dc = d;
    EXPECT_FALSE(dc.entities.keptIn(0, t.blocks[0]));
    Document dm = std::move(d);
    EXPECT_TRUE(dm.entities.keptIn(0, t.blocks[0]));
    EXPECT_TRUE(d.entities.empty());
}

TEST(EntityList, FindingAnEntityForWritingMarksOnlyItsChunk) {
    Document d;
    Tracked t;
    d.entities = std::move(t.list);
    const Document& read = d;
    EXPECT_EQ(read.findEntity(700)->id, 700);
    EXPECT_TRUE(d.entities.keptIn(2, t.blocks[2]));
    d.findEntity(700)->color = 1;
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(d.entities.keptIn(i, t.blocks[i]), i != 2) << i;

    // Erasing another kind of object leaves the entities trusted; erasing an entity marks from it on.
    Tracked u;
    d.entities = std::move(u.list);
    d.points.push_back({});
    d.points.back().id = 4000;
    d.eraseObject(4000);
    d.eraseObject(99999);
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(d.entities.keptIn(i, u.blocks[i])) << i;
    d.eraseObject(600);
    EXPECT_EQ(d.entities.size(), 999u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(d.entities.keptIn(i, u.blocks[i]), i < 2) << i;
}

// A reader (the spatial index) takes a mark and later asks which chunks were reachable for
// writing since; reads, checkpoints and other readers' marks report nothing of their own.
TEST(EntityList, AReaderMarkReportsTheChunksReachedSince) {
    Tracked t;
    const uint64_t first = t.list.readerMark();
    std::vector<size_t> reached;
    t.list.chunksReachedSince(first, reached);
    EXPECT_TRUE(reached.empty());

    const EntityList& view = t.list;
    for (const Entity& e : view) EXPECT_NE(e.id, 0);
    Entity& held = t.list[300]; // reached before the next mark, written after it
    t.record();
    const uint64_t second = t.list.readerMark();
    held.color = 3;
    t.list[999].color = 4;
    t.list.chunksReachedSince(first, reached);
    EXPECT_EQ(reached, (std::vector<size_t>{1, 3})) << "the mark before the last sees the held reference";
    reached.clear();
    t.list.chunksReachedSince(second, reached);
    EXPECT_EQ(reached, (std::vector<size_t>{3}));

    // Inserting shifts every later entity: their chunks are reported; a list given whole gets a
    // new name, a moved one keeps its own.
    const uint64_t third = t.list.readerMark();
    t.list.insert(t.list.cbegin() + 600, line(5000));
    reached.clear();
    t.list.chunksReachedSince(third, reached);
    EXPECT_EQ(reached, (std::vector<size_t>{2, 3}));
    const uint64_t name = t.list.trackingName();
    EntityList moved = std::move(t.list);
    EXPECT_EQ(moved.trackingName(), name);
    EXPECT_NE(t.list.trackingName(), name);
    moved = std::vector<Entity>{line(1)};
    EXPECT_NE(moved.trackingName(), name);
    EntityList copy = moved;
    EXPECT_NE(copy.trackingName(), moved.trackingName());
}

// A chunk lent to an undo block is not copied: the block reads the list's own entities until the
// list is about to change, shift or drop them, and then holds what they were. Each case lends
// every chunk of 1000 entities, does one thing to the list and checks every block against a copy
// taken at the loan, and which blocks had to be copied.
TEST(EntityList, ALentChunkReadsAsItStoodWhateverTheListDoesAfter) {
    struct Case {
        const char* what;
        void (*change)(EntityList& l, std::unique_ptr<EntityList>& elsewhere);
        std::set<size_t> apart; // blocks that no longer read the list after it (copied, or left whole)
    };
    const Case cases[] = {
        {"const reads and a reserve that moves the storage",
         [](EntityList& l, std::unique_ptr<EntityList>&) {
             const EntityList& c = l;
             EXPECT_GT(c[10].vertices[0].x + c.back().radius + double(c.items().size()), 0);
             l.reserve(l.capacity() * 3);
         },
         {}},
        {"a write through []", [](EntityList& l, std::unique_ptr<EntityList>&) { l[300].color = 1; }, {1}},
        {"a write through an iterator",
         [](EntityList& l, std::unique_ptr<EntityList>&) { (l.begin() + 800)->vertices[0].x = -7; },
         {3}},
        {"one drawn at the end", [](EntityList& l, std::unique_ptr<EntityList>&) { l.push_back(line(5000)); }, {3}},
        {"the last one erased", [](EntityList& l, std::unique_ptr<EntityList>&) { l.pop_back(); }, {3}},
        {"one inserted in the middle",
         [](EntityList& l, std::unique_ptr<EntityList>&) { l.insert(l.cbegin() + 600, line(5000)); },
         {2, 3}},
        {"one erased in the middle",
         [](EntityList& l, std::unique_ptr<EntityList>&) { l.erase(l.cbegin() + 300); },
         {1, 2, 3}},
        {"shortened", [](EntityList& l, std::unique_ptr<EntityList>&) { l.resize(100); }, {0, 1, 2, 3}},
        {"cleared", [](EntityList& l, std::unique_ptr<EntityList>&) { l.clear(); }, {0, 1, 2, 3}},
        {"given another list whole",
         [](EntityList& l, std::unique_ptr<EntityList>&) { l = std::vector<Entity>(3, line(9)); },
         {0, 1, 2, 3}},
        {"moved into another list",
         [](EntityList& l, std::unique_ptr<EntityList>& elsewhere) {
             elsewhere = std::make_unique<EntityList>(std::move(l));
             (*elsewhere)[520].color = 2;
         },
         {2}},
        {"moved over by another list",
         [](EntityList& l, std::unique_ptr<EntityList>&) {
             EntityList other{line(1), line(2)};
             l = std::move(other);
         },
         {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto list = std::make_unique<EntityList>();
        for (int32_t i = 0; i < 1000; ++i) list->push_back(line(i + 1));
        std::vector<std::vector<Entity>> was;
        std::vector<std::shared_ptr<const EntityBlock>> blocks;
        for (size_t k = 0; k < 4; ++k) {
            blocks.push_back(list->lendChunk(k));
            const size_t first = k * kUndoChunkSize;
            was.emplace_back(list->items().begin() + std::ptrdiff_t(first),
                             list->items().begin() + std::ptrdiff_t(std::min(first + kUndoChunkSize, list->size())));
            // Lent, not copied: the block reads where the list holds the chunk.
            ASSERT_EQ(blocks[k]->data(), list->data() + first);
            ASSERT_EQ(blocks[k]->size(), was[k].size());
            EXPECT_EQ(list->lendChunk(k), blocks[k]) << "a chunk lent twice shares one block";
        }
        std::unique_ptr<EntityList> elsewhere;
        c.change(*list, elsewhere);
        std::set<size_t> apart;
        for (size_t k = 0; k < 4; ++k) {
            ASSERT_EQ(blocks[k]->size(), was[k].size()) << k;
            EXPECT_TRUE(std::equal(blocks[k]->begin(), blocks[k]->end(), was[k].begin())) << "block " << k;
            const EntityList& holder = elsewhere ? *elsewhere : *list;
            if (!blocks[k]->lentBy(holder, k)) apart.insert(k);
        }
        EXPECT_EQ(apart, c.apart);
        // The list let go first, the blocks after: what they read stays until the last goes.
        list.reset();
        elsewhere.reset();
        for (size_t k = 0; k < 4; ++k)
            EXPECT_TRUE(std::equal(blocks[k]->begin(), blocks[k]->end(), was[k].begin()))
                << "after the list, block " << k;
        blocks.clear();
    }
}
