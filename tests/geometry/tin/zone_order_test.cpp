#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <random>
#include <stdexcept>
#include <vector>

#include "core/geometry/tin/zone_order.h"

using namespace kz;

namespace {

// Random spans over few zones (so that most items share some), some empty, some wide.
std::vector<ZoneSpan> randomSpans(unsigned seed, size_t count, int32_t zones) {
    std::mt19937 rng(seed);
    std::vector<ZoneSpan> spans(count);
    for (ZoneSpan& s : spans) {
        const uint32_t kind = rng() % 10;
        if (kind == 0) continue; // no zone
        s.first = static_cast<int32_t>(rng() % static_cast<uint32_t>(zones));
        const int32_t width = kind == 1 ? zones : 1 + static_cast<int32_t>(rng() % 3);
        s.last = std::min(zones - 1, s.first + width - 1);
        if (kind == 1) s.first = 0;
    }
    return spans;
}

} // namespace

TEST(ZoneOrder, ItemsSharingAZoneRunInItemOrderAndNeverAtOnce) {
    for (unsigned threads : {1u, 4u, 8u}) {
        const int32_t zones = 12;
        const std::vector<ZoneSpan> spans = randomSpans(threads, 4000, zones);
        std::vector<std::vector<int32_t>> seen(zones); // items in the order they ran, per zone
        std::vector<std::atomic<int32_t>> busy(zones);
        std::mutex m;
        std::atomic<bool> overlap{false};
        std::atomic<int32_t> ran{0};
        const bool whole = runInZoneOrder(spans, zones, threads, [&](size_t i, unsigned worker) {
            EXPECT_LT(worker, threads);
            for (int32_t z = spans[i].first; z <= spans[i].last; ++z)
                if (busy[z].fetch_add(1) != 0) overlap = true;
            {
                std::lock_guard<std::mutex> lock(m);
                for (int32_t z = spans[i].first; z <= spans[i].last; ++z) seen[z].push_back(static_cast<int32_t>(i));
            }
            for (int32_t z = spans[i].first; z <= spans[i].last; ++z) busy[z].fetch_sub(1);
            ++ran;
            return true;
        });
        EXPECT_TRUE(whole);
        EXPECT_EQ(ran.load(), 4000);
        EXPECT_FALSE(overlap.load()) << threads;
        for (int32_t z = 0; z < zones; ++z) {
            std::vector<int32_t> expected;
            for (size_t i = 0; i < spans.size(); ++i)
                if (spans[i].first <= z && z <= spans[i].last) expected.push_back(static_cast<int32_t>(i));
            EXPECT_EQ(seen[z], expected) << "zone " << z << " on " << threads;
        }
    }
}

TEST(ZoneOrder, StoppingSkipsWhatHasNotBegunAndErrorsComeBack) {
    const std::vector<ZoneSpan> spans(1000, ZoneSpan{0, 0}); // strictly in order
    std::vector<size_t> done;
    EXPECT_FALSE(runInZoneOrder(spans, 1, 4, [&](size_t i, unsigned) {
        done.push_back(i);
        return i != 10;
    }));
    ASSERT_EQ(done.size(), 11u);
    for (size_t i = 0; i < done.size(); ++i) EXPECT_EQ(done[i], i);

    EXPECT_THROW(runInZoneOrder(randomSpans(3, 500, 6), 6, 4,
                                [&](size_t i, unsigned) -> bool {
                                    if (i == 77) throw std::runtime_error("bad item");
                                    return true;
                                }),
                 std::runtime_error);
    EXPECT_TRUE(runInZoneOrder({}, 0, 4, [](size_t, unsigned) { return false; }));
}
