/*
 * Exercises the tile table and download queue of BaseMapEngine. Most tests use an engine without
 * workers: gatherTiles plays the part of a paint, putTile plants finished or failed tiles, and the
 * queue can be read at rest. The last three start real workers through create and let a scripted
 * host hold, fail or answer their requests. Tests that depend on time move a fake clock, while
 * waiting loops use the real one as a limit.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "core/host/clock.h"
#include "core/imagery/base_map_engine.h"
#include "tests/imagery/scripted_tile_host.h"

namespace kztest {
namespace {

double gNow = 1000;
double testClock() { return gNow; }

// Declared first in a test, it is destroyed last, so the engine is gone before the normal clock
// returns.
struct ClockScope {
    ClockScope() {
        gNow = 1000;
        kz::setClockSource(testClock);
    }
    ~ClockScope() { kz::setClockSource(nullptr); }
};

kz::BaseMapTile readyTile(uint64_t lastUse = 0) {
    kz::BaseMapTile t;
    t.pixels.assign(256 * 256, 0xFF112233u);
    t.state = kz::BaseMapTile::kReady;
    t.lastUse = lastUse;
    return t;
}

// Without workers the queue stays as the paints left it.
TEST(BaseMapEngine, QueueKeepsTheNewest300) {
    kz::BaseMapEngine engine;
    // 290 tiles in one row, then 20 more: the 10 oldest fall out and are forgotten.
    EXPECT_EQ(engine.gatherTiles(1, 12, {0, 0, 289, 0}).queued, 290);
    EXPECT_EQ(engine.gatherTiles(1, 12, {1000, 0, 1019, 0}).queued, 20);
    // 290 + 20 = 310 requests against a limit of 300, so 10 fall out. The table has the same
    // length because the dropped tiles leave it too.
    EXPECT_EQ(engine.queueLength(), 300u);
    EXPECT_EQ(engine.tableSize(), 300u);
    // The first paint pushed its farthest tiles first: the ends of the row went out.
    int gone = 0;
    for (int x = 0; x < 290; ++x) gone += engine.hasTile(kz::tileKey(1, 12, x, 0)) ? 0 : 1;
    EXPECT_EQ(gone, 10);
    EXPECT_FALSE(engine.hasTile(kz::tileKey(1, 12, 0, 0)));
    EXPECT_FALSE(engine.hasTile(kz::tileKey(1, 12, 289, 0)));
    // A forgotten tile is not blocked: the next paint that needs it queues it again.
    EXPECT_EQ(engine.gatherTiles(1, 12, {0, 0, 0, 0}).queued, 1);
}

TEST(BaseMapEngine, NearestToTheCentreIsTakenFirst) {
    kz::BaseMapEngine engine;
    engine.gatherTiles(1, 10, {10, 10, 14, 14});
    const auto queue = engine.queueCopy();
    ASSERT_EQ(queue.size(), 25u);
    // The view spans 10 to 14 both ways, so its centre is tile 12, 12. Tiles are taken from the
    // back of the queue.
    EXPECT_EQ(queue.back(), kz::tileKey(1, 10, 12, 12));
    // Distances never grow from the back to the front.
    double last = -1;
    for (auto it = queue.rbegin(); it != queue.rend(); ++it) {
        const double d = std::hypot(kz::tileKeyX(*it) - 12.0, kz::tileKeyY(*it) - 12.0);
        EXPECT_GE(d, last);
        last = d;
    }
}

TEST(BaseMapEngine, ReadyViewQueuesNothingAndAncestorsStandIn) {
    kz::BaseMapEngine engine;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) engine.putTile(kz::tileKey(1, 5, x, y), readyTile());
    kz::GatheredTiles g = engine.gatherTiles(1, 5, {0, 0, 1, 1});
    EXPECT_EQ(g.queued, 0);
    EXPECT_EQ(engine.queueLength(), 0u);
    // Level 0 means that the slot shows its own tile, not an ancestor's.
    for (const kz::TileSlot& s : g.slots) EXPECT_TRUE(s.pixels && s.level == 0);
    // One level finer: the tiles are asked for, their parents shown meanwhile.
    g = engine.gatherTiles(1, 6, {2, 2, 3, 3});
    EXPECT_EQ(g.queued, 4);
    // Halving the coordinates gives the parent: tiles 2 and 3 at zoom 6 both lie in tile 1 at zoom
    // 5, which is ready. Level 1 is one zoom up.
    for (const kz::TileSlot& s : g.slots) EXPECT_EQ(s.level, 1);
    // Columns wrap around the world: -1 at zoom 5 is column 31.
    engine.putTile(kz::tileKey(1, 5, 31, 0), readyTile());
    g = engine.gatherTiles(1, 5, {-1, 0, -1, 0});
    EXPECT_EQ(g.queued, 0);
    EXPECT_TRUE(g.slots[0].pixels);
}

TEST(BaseMapEngine, TableTrimsLeastRecentlyUsedTo550) {
    kz::BaseMapEngine engine;
    const kz::TileKey other = kz::tileKey(3, 14, 0, 0);
    engine.putTile(other, readyTile());
    // These paints give this tile a last use of 3, above the 0 and 1 given to the tiles below, so
    // it outlasts them.
    for (int i = 0; i < 3; ++i) engine.gatherTiles(3, 14, {0, 0, 0, 0}); // used by paints 1-3
    for (int x = 0; x < 701; ++x) engine.putTile(kz::tileKey(2, 14, x, 5), readyTile(uint64_t(x % 2)));
    // Paint 4 uses tile 0: 702 entries, trimmed by (last use, key) until 550 are left.
    engine.gatherTiles(2, 14, {0, 5, 0, 5});
    // 702 - 550 = 152 tiles must go. Those with last use 0 are the even columns, less column 0
    // which was just painted, so columns 2, 4 and so on to 2 * 152 = 304 are removed and 306 is
    // the first to stay.
    EXPECT_EQ(engine.tableSize(), 550u);
    EXPECT_TRUE(engine.hasTile(kz::tileKey(2, 14, 0, 5)));
    EXPECT_FALSE(engine.hasTile(kz::tileKey(2, 14, 2, 5)));
    EXPECT_FALSE(engine.hasTile(kz::tileKey(2, 14, 304, 5)));
    EXPECT_TRUE(engine.hasTile(kz::tileKey(2, 14, 306, 5)));
    EXPECT_TRUE(engine.hasTile(kz::tileKey(2, 14, 1, 5)));
    EXPECT_TRUE(engine.hasTile(other));
}

TEST(BaseMapEngine, FailedTilesWaitForTheirRetryTime) {
    ClockScope clock;
    kz::BaseMapEngine engine;
    kz::BaseMapTile failed;
    failed.state = kz::BaseMapTile::kFailed;
    failed.retryAt = 21000;
    engine.putTile(kz::tileKey(1, 8, 3, 3), failed);
    engine.putTile(kz::tileKey(1, 7, 1, 1), readyTile());
    kz::GatheredTiles g = engine.gatherTiles(1, 8, {3, 3, 3, 3});
    // The clock stands before 21000, so the failed tile is not asked for again and its parent 1, 1
    // at zoom 7 is shown.
    EXPECT_EQ(g.queued, 0);
    EXPECT_EQ(g.slots[0].level, 1);
    gNow = 21001;
    EXPECT_EQ(engine.gatherTiles(1, 8, {3, 3, 3, 3}).queued, 1);
    // A retry time this large amounts to never: even a clock of 1e12 does not reach it.
    failed.retryAt = 1e300;
    engine.putTile(kz::tileKey(1, 8, 4, 4), failed);
    gNow = 1e12;
    EXPECT_EQ(engine.gatherTiles(1, 8, {4, 4, 4, 4}).queued, 0);
}

TEST(BaseMapEngine, KeyChangesEraseOnlyTheirSourcesFinishedTiles) {
    kz::BaseMapEngine engine;
    engine.setKeys("g", "b", "a", "u/{z}");
    for (int s = 1; s <= 9; ++s) engine.putTile(kz::tileKey(s, 3, 0, 0), readyTile());
    kz::BaseMapTile pending;
    engine.putTile(kz::tileKey(8, 3, 1, 0), pending);
    // Only the third value differs from the call before, and source 8 alone depends on it. Its
    // unfinished tile stays in the table.
    engine.setKeys("g", "b", "a2", "u/{z}");
    for (int s = 1; s <= 9; ++s) EXPECT_EQ(engine.hasTile(kz::tileKey(s, 3, 0, 0)), s != 8) << s;
    EXPECT_TRUE(engine.hasTile(kz::tileKey(8, 3, 1, 0)));
    // The other three values change together, which clears sources 4 to 7 and 9; source 8 is
    // already gone, and sources 1 to 3 depend on none of them.
    engine.setKeys("g2", "b2", "a2", "v/{z}");
    for (int s = 1; s <= 9; ++s) EXPECT_EQ(engine.hasTile(kz::tileKey(s, 3, 0, 0)), s <= 3) << s;
}

TEST(BaseMapEngine, StatusTextCountsAndShowsTheLastErrorAMinute) {
    ClockScope clock;
    ScriptedTileHost host;
    host.onGet = [](const std::string&) { return TileAnswer{false, 500, "", "erro 500 do servidor"}; };
    kz::BaseMapEngineOptions options;
    options.workers = 1;
    auto engine = kz::BaseMapEngine::create(&host, "", options);
    EXPECT_EQ(engine->statusText(), "");
    // Holding the host freezes the single worker inside its first request, so the text can be read
    // at a known moment. The count covers the tile being fetched and the one still queued.
    host.hold();
    engine->gatherTiles(1, 4, {0, 0, 1, 0});
    ASSERT_TRUE(host.waitInside(1));
    EXPECT_EQ(engine->statusText(), "carregando 2 blocos...");
    host.release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine->pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_EQ(engine->statusText(), "mapa: erro 500 do servidor");
    // One millisecond more than a minute after the error, which was noted with the clock at 1000.
    gNow += 60001;
    EXPECT_EQ(engine->statusText(), "");
    engine->stop();
}

TEST(BaseMapEngine, WorkersFetchAndPublishThroughTheCounter) {
    ScriptedTileHost host;
    kz::BaseMapEngineOptions options;
    options.servers.osm = "https://127.0.0.1:9";
    auto engine = kz::BaseMapEngine::create(&host, "", options);
    const uint64_t before = engine->changeCount();
    engine->gatherTiles(1, 3, {0, 0, 2, 2});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int32_t state = -1;
    bool all = false;
    // A tile counts once it is in the table and ready. The && order matters: state is read only
    // after hasTile has found the tile and filled it in.
    while (!all && std::chrono::steady_clock::now() < deadline) {
        all = true;
        for (int y = 0; y <= 2; ++y)
            for (int x = 0; x <= 2; ++x)
                all = all && engine->hasTile(kz::tileKey(1, 3, x, y), &state) && state == kz::BaseMapTile::kReady;
        if (!all) std::this_thread::yield();
    }
    EXPECT_TRUE(all);
    EXPECT_GE(engine->changeCount(), before + 9);
    EXPECT_EQ(host.getCount(), 9u);
    // rfind with position 0 can match only at the start, so this tests that the address begins
    // with the configured server and the zoom.
    EXPECT_EQ(host.getsCopy()[0].rfind("https://127.0.0.1:9/3/", 0), 0u);
    engine->stop();
}

// After stop no worker calls the host again, and stopping does not wait for a fetch held inside
// the host: the editor closes at once, the engine goes with the last worker.
TEST(BaseMapEngine, StopDuringABlockedFetch) {
    auto host = std::make_unique<ScriptedTileHost>();
    host->hold();
    // Watches the engine without keeping it alive. Once the inner block drops the test's own
    // pointer, only the workers can still hold it.
    std::weak_ptr<kz::BaseMapEngine> watch;
    {
        auto engine = kz::BaseMapEngine::create(host.get(), "");
        watch = engine;
        engine->gatherTiles(1, 5, {0, 0, 9, 9});
        // Waits until three requests are stuck in the host; the rest of the 100 tiles are still
        // queued when stop is called.
        ASSERT_TRUE(host->waitInside(3));
        const auto started = std::chrono::steady_clock::now();
        engine->stop();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
        EXPECT_EQ(engine->queueLength(), 0u);
    }
    const size_t calls = host->getCount();
    // The host must outlive the workers inside it, so it is released and the engine's end awaited
    // before the test returns.
    host->release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!watch.expired() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(host->getCount(), calls);
}

} // namespace
} // namespace kztest
