/*
 * Feeds runInZoneOrder lists of items that claim rectangles of zones, and checks that items
 * sharing a zone run in index order and one at a time, whatever the thread count. Seeded random
 * spans supply the load, and the callback records per zone who is inside and in what order items
 * came. The recorded order is then compared with one built by a plain loop over the same spans. A
 * second test covers a callback that returns false, one that throws, and an empty list.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/geometry/tin/zone_order.h"
#include "support/work_threads.h"

using namespace kz;

namespace {

// A range of up to 3 of `extent` cells along one axis, or all of them.
void randomRange(std::mt19937& rng, int32_t extent, bool whole, int32_t& first, int32_t& last) {
    // The extent must be above zero, since it is the divisor here.
    first = whole ? 0 : static_cast<int32_t>(rng() % static_cast<uint32_t>(extent));
    // With an extent of 4 and a first cell of 3, the range is cut to that one cell.
    last = whole ? extent - 1 : std::min(extent - 1, first + static_cast<int32_t>(rng() % 3));
}

// Random spans over few zones (so that most items share some), some empty, some wide.
std::vector<ZoneSpan> randomSpans(unsigned seed, size_t count, int32_t columns, int32_t rows = 1) {
    std::mt19937 rng(seed);
    std::vector<ZoneSpan> spans(count);
    for (ZoneSpan& s : spans) {
        const uint32_t kind = rng() % 10;
        if (kind == 0) continue; // no zone
        randomRange(rng, columns, kind == 1, s.first, s.last);
        randomRange(rng, rows, kind == 1, s.firstRow, s.lastRow);
    }
    return spans;
}

// Zones are numbered row by row: with 4 columns, row 2 and column 3 give 2 * 4 + 3 = 11. A span
// whose last lies before its first yields no zones.
std::vector<int32_t> zonesOf(const ZoneSpan& s, int32_t columns) {
    std::vector<int32_t> zones;
    for (int32_t r = s.firstRow; r <= s.lastRow; ++r)
        for (int32_t c = s.first; c <= s.last; ++c) zones.push_back(r * columns + c);
    return zones;
}

} // namespace

// On several threads inside a kztest::WorkThreads scope, every item runs off the calling thread
// (worker 0), so that a test knows the run was side by side.
TEST(ZoneOrder, ItemsSharingAZoneRunInItemOrderAndNeverAtOnce) {
    // Zones in one row of columns, and in columns and rows.
    const struct { int32_t columns, rows; } grids[] = {{12, 1}, {4, 3}, {1, 9}};
    for (const auto& grid : grids)
        for (unsigned threads : {1u, 4u, 8u}) {
            const int32_t zones = grid.columns * grid.rows;
            // The thread count doubles as the seed, so a failing case repeats with the same spans.
            const std::vector<ZoneSpan> spans = randomSpans(threads, 4000, grid.columns, grid.rows);
            std::vector<std::vector<int32_t>> seen(zones); // items in the order they ran, per zone
            std::vector<std::atomic<int32_t>> busy(zones);
            std::mutex m;
            std::atomic<bool> overlap{false};
            std::atomic<int32_t> ran{0}, onCaller{0};
            const bool whole = kztest::atWorkThreads(threads, [&] {
                return runInZoneOrder(spans, grid.columns, grid.rows, threads, [&](size_t i, unsigned worker) {
                EXPECT_LT(worker, threads);
                onCaller += worker == 0;
                const std::vector<int32_t> mine = zonesOf(spans[i], grid.columns);
                // The counters go up before the recording and down after it, so a second item in
                // the same zone would find a value other than 0.
                for (int32_t z : mine)
                    if (busy[z].fetch_add(1) != 0) overlap = true;
                {
                    // Items without a common zone do run side by side, and the lock also keeps the
                    // lists sound if the order is broken, so that the test fails by its checks.
                    std::lock_guard<std::mutex> lock(m);
                    for (int32_t z : mine) seen[z].push_back(static_cast<int32_t>(i));
                }
                for (int32_t z : mine) busy[z].fetch_sub(1);
                ++ran;
                return true;
                });
            });
            const std::string what =
                std::to_string(grid.columns) + " x " + std::to_string(grid.rows) + " on " + std::to_string(threads);
            EXPECT_TRUE(whole) << what;
            EXPECT_EQ(ran.load(), 4000) << what;
            EXPECT_EQ(onCaller.load(), threads > 1 ? 0 : 4000) << what;
            EXPECT_FALSE(overlap.load()) << what;
            std::vector<std::vector<int32_t>> expected(zones);
            for (size_t i = 0; i < spans.size(); ++i)
                for (int32_t z : zonesOf(spans[i], grid.columns)) expected[z].push_back(static_cast<int32_t>(i));
            // Equal lists rule out a wrong order as well as a lost or repeated item.
            for (int32_t z = 0; z < zones; ++z) EXPECT_EQ(seen[z], expected[z]) << "zone " << z << ", " << what;
        }
}

TEST(ZoneOrder, StoppingSkipsWhatHasNotBegunAndErrorsComeBack) {
    const std::vector<ZoneSpan> spans(1000, ZoneSpan{0, 0}); // strictly in order
    // No lock is needed here: all items share zone 0, so no two callbacks overlap.
    std::vector<size_t> done;
    EXPECT_FALSE(runInZoneOrder(spans, 1, 1, 4, [&](size_t i, unsigned) {
        done.push_back(i);
        return i != 10;
    }));
    // Items 0 to 10 ran; item 10 is counted because it had begun when it returned false.
    ASSERT_EQ(done.size(), 11u);
    for (size_t i = 0; i < done.size(); ++i) EXPECT_EQ(done[i], i);

    EXPECT_THROW(runInZoneOrder(randomSpans(3, 500, 6), 6, 1, 4,
                                [&](size_t i, unsigned) -> bool {
                                    if (i == 77) throw std::runtime_error("bad item");
                                    return true;
                                }),
                 std::runtime_error);
    // The callback returns false, so a true result shows that it was not called.
    EXPECT_TRUE(runInZoneOrder({}, 0, 0, 4, [](size_t, unsigned) { return false; }));
}
