#include "core/geometry/base/split_ranges.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>

#include "core/host/process_state.h"

namespace kz {
namespace {

struct SplitRanges : ::testing::Test {
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }
};

TEST_F(SplitRanges, EveryItemIsDoneOnceWhateverTheThreads) {
    for (unsigned threads : {1u, 2u, 7u}) {
        maxWorkThreads() = threads;
        std::vector<std::atomic<int>> seen(1000);
        splitRanges(seen.size(), 10, [&](size_t first, size_t last) {
            for (size_t i = first; i < last; ++i) ++seen[i];
        });
        for (const std::atomic<int>& n : seen) EXPECT_EQ(n.load(), 1) << threads;
    }
}

// A range that throws (memory running out, say) must not end the program from a helper thread:
// the other ranges finish and the caller gets the exception.
TEST_F(SplitRanges, AnExceptionInAnyRangeReachesTheCaller) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one thread only";
    maxWorkThreads() = 4;
    const size_t parts = rangeCount(400, 100);
    ASSERT_GE(parts, 2u);
    for (size_t failing = 0; failing < parts; ++failing) {
        std::atomic<size_t> done{0};
        bool caught = false;
        try {
            splitRanges(400, 100, [&](size_t first, size_t last) {
                if (first == 400 * failing / parts) throw std::bad_alloc();
                done += last - first;
            });
        } catch (const std::bad_alloc&) {
            caught = true;
        }
        EXPECT_TRUE(caught) << failing;
        EXPECT_EQ(done.load(), 400 - (400 * (failing + 1) / parts - 400 * failing / parts)) << failing;
    }
}

} // namespace
} // namespace kz
