#include "core/geometry/base/split_ranges.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/host/process_state.h"
#include "support/work_threads.h"

namespace kz {
namespace {

struct SplitRanges : ::testing::Test {
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }
};

// The helpers a pass starts must take part in that very pass: each part waits, up to a deadline,
// until another part runs beside it. Every test runs in a process of its own, so this pass is the
// process's first, the one a helper started too late would leave to the caller alone.
TEST_F(SplitRanges, TheFirstPassOfAProcessRunsItsPartsSideBySide) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one thread only";
    maxWorkThreads() = 4;
    ASSERT_EQ(rangeCount(4, 1), 4u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::atomic<int> inside{0}, together{0};
    splitRanges(4, 1, [&](size_t, size_t) {
        ++inside;
        while (inside.load() < 2 && together.load() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        if (inside.load() >= 2) ++together;
        --inside;
    });
    EXPECT_GE(together.load(), 1);
    EXPECT_GE(partsRunOffCaller(), 1u);
}

// A WorkThreads scope starts with fresh helpers: its first pass is checked as a process's first
// is, though passes outside it started helpers before (a helper that missed the pass it was
// started for would be hidden by those). Thread limits of 2 and of more threads than parts, and
// passes of 0 and 1 items, which do not split, in between.
TEST_F(SplitRanges, AWorkThreadsScopeChecksItsFirstPassAfterPassesOutsideIt) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one thread only";
    const std::thread::id caller = std::this_thread::get_id();
    for (unsigned threads : {2u, 4u, 64u}) {
        maxWorkThreads() = 8;
        splitRanges(8, 1, [](size_t, size_t) {}); // helpers kept from outside the scope
        std::atomic<int> items{0}, onCaller{0};
        {
            const kztest::WorkThreads scope(threads);
            splitRanges(0, 1, [&](size_t first, size_t last) { items += int(last - first); });
            splitRanges(1, 1, [&](size_t first, size_t last) { items += int(last - first); });
            splitRanges(3, 1, [&](size_t first, size_t last) {
                items += int(last - first);
                onCaller += std::this_thread::get_id() == caller;
            });
        }
        EXPECT_EQ(items.load(), 4) << threads;
        EXPECT_EQ(onCaller.load(), 0) << threads;
    }
}

TEST_F(SplitRanges, EveryItemIsDoneOnceWhateverTheThreads) {
    for (unsigned threads : {1u, 2u, 7u}) {
        std::vector<std::atomic<int>> seen(1000);
        kztest::atWorkThreads(threads, [&] {
            splitRanges(seen.size(), 10, [&](size_t first, size_t last) {
                for (size_t i = first; i < last; ++i) ++seen[i];
            });
        });
        for (const std::atomic<int>& n : seen) EXPECT_EQ(n.load(), 1) << threads;
    }
}

// A test comparing a split run with an unsplit one knows that it split: a WorkThreads scope fails
// the test when no part of a pass ran off the caller (work too small to split) or when a split pass
// ran on its caller alone, and inside it every part of a pass, the first of a process included,
// runs off the caller; the limit is put back.
TEST_F(SplitRanges, AWorkThreadsScopeFailsATestWhoseWorkNeverSplit) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one thread only";
    EXPECT_NONFATAL_FAILURE(
        {
            const kztest::WorkThreads scope(8);
            splitRanges(3, 10, [](size_t, size_t) {});
        },
        "the work never split");
    EXPECT_NONFATAL_FAILURE(
        {
            const kztest::WorkThreads scope(8);
            splitRanges(8, 1, [](size_t, size_t) {});
            notePassOnCallerAlone(); // as a pass whose helpers missed it says
        },
        "ran every part on their caller");
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> parts{0}, onCaller{0};
    for (int pass = 0; pass < 3; ++pass)
        kztest::atWorkThreads(4, [&] {
            splitRanges(4, 1, [&](size_t, size_t) {
                ++parts;
                onCaller += std::this_thread::get_id() == caller;
            });
        });
    EXPECT_EQ(parts.load(), 12);
    EXPECT_EQ(onCaller.load(), 0);
    EXPECT_GE(partsRunOffCaller(), 12u);
    EXPECT_EQ(passesOnCallerAlone(), 1u); // the one noted above
    EXPECT_EQ(maxWorkThreads(), 8u);
    EXPECT_FALSE(passesLeftToHelpers());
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

// The helper threads are kept from pass to pass; passes inside a pass, and passes from several
// threads at once, start threads of their own and still do every item once; the caller takes the
// first range itself.
TEST_F(SplitRanges, PassesInsidePassesAndFromSeveralThreadsDoEveryItemOnce) {
    maxWorkThreads() = 8;
    constexpr size_t kOuter = 64, kInner = 500;
    auto nested = [] {
        std::vector<std::atomic<int>> seen(kOuter * kInner);
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<bool> firstOnCaller{false};
        splitRanges(kOuter, 4, [&](size_t first, size_t last) {
            if (first == 0 && std::this_thread::get_id() == caller) firstOnCaller = true;
            for (size_t o = first; o < last; ++o)
                splitRanges(kInner, 50, [&](size_t a, size_t b) {
                    for (size_t i = a; i < b; ++i) ++seen[o * kInner + i];
                });
        });
        size_t wrong = 0;
        for (const std::atomic<int>& n : seen) wrong += n.load() != 1;
        return wrong == 0 && firstOnCaller.load();
    };
    for (int round = 0; round < 5; ++round) EXPECT_TRUE(nested()) << round;
    std::vector<std::thread> callers;
    std::atomic<int> good{0};
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&] {
            for (int round = 0; round < 3; ++round) good += nested() ? 1 : 0;
        });
    for (std::thread& t : callers) t.join();
    EXPECT_EQ(good.load(), 12);
}

} // namespace
} // namespace kz
