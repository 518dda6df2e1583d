/*
 * Checks that a share handed to a writer yields the entities as they stood when it was taken,
 * whatever happens to the list afterwards. Each test copies the list's items first, takes the
 * share, then changes, moves or destroys the list and compares what the writer takes with that
 * copy. The list copies a shared chunk just before it changes it, so the tests also watch when a
 * share is settled, meaning it no longer needs the list. The last test runs the writer on a second
 * thread.
 */
#include "core/document/model/entity_share.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/entity_list.h"

using namespace kz;

namespace {

Entity line(int32_t id) {
    // Every third entity gets a 30-character name, so the comparison covers long strings as well
    // as the short "0".
    Entity e = makeEntity(EntLine, id % 3 == 0 ? "C-TOPO-CURVAS-MESTRAS-DE-NIVEL" : "0");
    e.id = id;
    e.vertices = {{double(id), 0, 0}, {double(id) + 1, 1, 0}};
    return e;
}

// 1000 entities: chunks of 256, 256, 256 and 232.
EntityList thousand() {
    EntityList list;
    for (int32_t i = 0; i < 1000; ++i) list.push_back(line(i + 1));
    return list;
}

void expectSame(const std::vector<Entity>& got, const std::vector<Entity>& want, const std::string& what) {
    // A size mismatch must stop here, since the loop indexes got by want's size. The assertion
    // leaves only this helper, and the calling test goes on.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) ASSERT_TRUE(entitiesEqual(got[i], want[i])) << what << " at " << i;
}

struct Change {
    const char* name;
    std::function<void(EntityList&)> apply;
};

// Each entry runs on a fresh list of 1000, so the entries don't depend on their order.
const Change kChanges[] = {
    {"nothing", [](EntityList&) {}},
    {"one entity of each chunk", [](EntityList& l) {
         // Touches indices 10, 266, 522 and 778, one in each of the four chunks.
         for (size_t i = 10; i < l.size(); i += 256) l[i].color = 1;
     }},
    {"every entity through an iterator", [](EntityList& l) {
         for (Entity& e : l) e.vertices.push_back({9, 9, 9});
     }},
    {"erase in the middle", [](EntityList& l) { l.erase(l.begin() + 300, l.begin() + 700); }},
    {"insert at the front", [](EntityList& l) { l.insert(l.begin(), line(5000)); }},
    {"appends past the capacity", [](EntityList& l) {
         for (int32_t i = 0; i < 3000; ++i) l.push_back(line(6000 + i));
     }},
    {"pop the last", [](EntityList& l) { l.pop_back(); }},
    {"shrink and grow", [](EntityList& l) {
         // Drops 990 entities that the share still has to deliver, then grows the list again over
         // the places they held.
         l.resize(10);
         l.resize(4000);
     }},
    {"reserve", [](EntityList& l) { l.reserve(100000); }},
    {"clear", [](EntityList& l) { l.clear(); }},
    {"assign another list", [](EntityList& l) { l = std::vector<Entity>{line(1)}; }},
    {"move another list in", [](EntityList& l) { l = EntityList{line(7), line(8)}; }},
    {"back and front", [](EntityList& l) {
         // Writes chunks 3, 0 and 1 (index 500 lies in 256 to 511) and leaves chunk 2 alone, so
         // the share ends up part copied and part still read from the list.
         l.back().color = 1;
         l.front().closed = true;
         l.at(500).vertices.clear();
     }},
};

} // namespace

TEST(EntityShare, TheWriterTakesTheEntitiesAsTheyStoodWhateverTheListDidSince) {
    for (const Change& change : kChanges) {
        EntityList list = thousand();
        const std::vector<Entity> before = list.items();
        std::shared_ptr<EntityShare> share = list.shareWithWriter();
        change.apply(list);
        std::vector<Entity> taken;
        ASSERT_TRUE(share->take(taken)) << change.name;
        expectSame(taken, before, change.name);
    }
}

TEST(EntityShare, AListMovedOrDestroyedLeavesTheShareWhole) {
    std::vector<Entity> before;
    std::shared_ptr<EntityShare> share;
    EntityList moved;
    {
        EntityList list = thousand();
        before = list.items();
        share = list.shareWithWriter();
        moved = std::move(list); // the storage, and the share with it, moves along
        // Written through the new owner, this must still save chunk 0 for the share first.
        moved[3].color = 2;
    }
    std::vector<Entity> taken;
    ASSERT_TRUE(share->take(taken));
    expectSame(taken, before, "moved");

    {
        EntityList list = thousand();
        share = list.shareWithWriter();
    } // destroyed before the writer came
    // The earlier copy still serves for comparison because thousand() builds the same entities
    // each time. The vector is reused too, so take must replace its contents: appending would give
    // 2000 entities.
    ASSERT_TRUE(share->take(taken));
    expectSame(taken, before, "destroyed");
}

TEST(EntityShare, ReadingCopiesNothingAndEachChangedChunkOnce) {
    EntityList list = thousand();
    std::shared_ptr<EntityShare> share = list.shareWithWriter();
    const EntityList& view = list;
    size_t vertices = 0;
    for (const Entity& e : view) vertices += e.vertices.size();
    EXPECT_EQ(vertices, 2000u);
    EXPECT_FALSE(share->settled()) << "const access copies nothing";
    // One write at the start of each chunk (0, 256, 512, 768) is enough to have all four copied,
    // and then nothing is left to fetch from the list.
    for (size_t i = 0; i < list.size(); i += 256) list[i].color = 5;
    EXPECT_TRUE(share->settled()) << "each chunk copied once, before its first change";
    std::vector<Entity> taken;
    ASSERT_TRUE(share->take(taken));
    // The colour from before the write, not the 5 now in the list.
    EXPECT_EQ(taken[0].color, 256);
}

TEST(EntityShare, ASecondShareFinishesTheFirstAndAWriterThatLetGoFreesTheList) {
    EntityList list = thousand();
    const std::vector<Entity> before = list.items();
    std::shared_ptr<EntityShare> first = list.shareWithWriter();
    std::shared_ptr<EntityShare> second = list.shareWithWriter();
    // Taking a second share completes the first, so the list has only the newer one to look after
    // when it changes.
    EXPECT_TRUE(first->settled());
    list[0].color = 9;
    std::vector<Entity> taken;
    ASSERT_TRUE(first->take(taken));
    expectSame(taken, before, "first");
    // A writer that gives up without taking anything also settles its share.
    second->letGo();
    EXPECT_TRUE(second->settled());
    EXPECT_TRUE(EntityList().shareWithWriter()->settled()) << "nothing to share";
}

// The writer copies on its own thread while the list's thread changes chunks here and there.
TEST(EntityShare, AWriterOnAnotherThreadMeetsTheListsChanges) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        EntityList list;
        for (int32_t i = 0; i < 20000; ++i) list.push_back(line(i + 1));
        const std::vector<Entity> before = list.items();
        std::shared_ptr<EntityShare> share = list.shareWithWriter();
        std::vector<Entity> taken;
        bool whole = false;
        // The thread writes taken and whole through references, so neither may be read before
        // join. No assertion may return from the test before then either, since destroying a
        // joinable thread ends the program.
        std::thread writer([&] { whole = share->take(taken); });
        std::mt19937 random(seed);
        for (int k = 0; k < 200; ++k) {
            // The size is read anew each round because every fiftieth round erases an entity: 200
            // rounds make 196 writes and 4 erasures, which shift all later entities.
            const size_t i = random() % list.size();
            if (k % 50 == 49) list.erase(list.begin() + std::ptrdiff_t(i));
            else list[i].vertices[0].x = -1;
        }
        list.push_back(line(99999));
        writer.join();
        ASSERT_TRUE(whole);
        expectSame(taken, before, "seed " + std::to_string(seed));
    }
}
