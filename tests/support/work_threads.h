#pragma once
// The thread limit a test sets to compare a run split over threads with an unsplit one. A
// comparison proves nothing when its split run never ran side by side (data too small to split, or
// helper threads that missed the pass), so the limit comes with a check that it did.
#include <gtest/gtest.h>

#include <exception>
#include <source_location>
#include <thread>
#include <utility>

#include "core/geometry/base/split_ranges.h"

namespace kztest {

// From construction to destruction, passes run on at most `threads` threads and leave their parts
// to the helper threads (kz::passesLeftToHelpers); both are put back after. The kept helpers are
// ended first, so the scope's first pass starts its own as a process's first pass does: helpers
// that an earlier pass started cannot hide one that misses the pass it was started for. Where `threads` > 1
// and the machine has more than one thread, the test fails unless some part of a pass ran off
// its caller's thread in between, and fails if a pass split in parts ran them all on its caller.
class WorkThreads {
public:
    explicit WorkThreads(unsigned threads, std::source_location where = std::source_location::current())
        : threads_(threads), where_(where), limit_(kz::maxWorkThreads()), left_(kz::passesLeftToHelpers()),
          before_(kz::partsRunOffCaller()), aloneBefore_(kz::passesOnCallerAlone()) {
        kz::retireKeptThreads();
        kz::maxWorkThreads() = threads;
        kz::passesLeftToHelpers() = true;
    }
    ~WorkThreads() {
        const uint64_t ran = kz::partsRunOffCaller() - before_, alone = kz::passesOnCallerAlone() - aloneBefore_;
        kz::maxWorkThreads() = limit_;
        kz::passesLeftToHelpers() = left_;
        if (threads_ < 2 || std::thread::hardware_concurrency() < 2 || std::uncaught_exceptions() > 0) return;
        if (ran == 0)
            ADD_FAILURE_AT(where_.file_name(), int(where_.line()))
                << "no part of a pass ran off its caller at " << threads_ << " threads: the work never split";
        if (alone > 0)
            ADD_FAILURE_AT(where_.file_name(), int(where_.line()))
                << alone << " pass(es) split at " << threads_ << " threads ran every part on their caller";
    }
    WorkThreads(const WorkThreads&) = delete;
    WorkThreads& operator=(const WorkThreads&) = delete;

private:
    unsigned threads_;
    std::source_location where_;
    unsigned limit_;
    bool left_;
    uint64_t before_, aloneBefore_;
};

// work() run inside a WorkThreads(threads); its result.
template <class Work>
decltype(auto) atWorkThreads(unsigned threads, Work&& work, std::source_location where = std::source_location::current()) {
    const WorkThreads scope(threads, where);
    return std::forward<Work>(work)();
}

} // namespace kztest
