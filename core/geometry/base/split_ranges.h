#pragma once
#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace kz {

// Threads a whole-data pass may use at most; tests lower it to check that a result does not
// depend on how the work was split.
unsigned& maxWorkThreads();

// How many parts of side-by-side passes have run on a thread other than their caller's since the
// process state was last reset: a test reads it to know that a pass it split really ran side by
// side. Every pass that runs parts on helper threads adds to it (notePartOffCaller, any thread).
uint64_t partsRunOffCaller();
void notePartOffCaller();
// How many passes split in two or more parts ran every part on their caller all the same (their
// helpers missed them, or none could be started); a test reads it to know that none did.
uint64_t passesOnCallerAlone();
void notePassOnCallerAlone();

// For tests: while true, a pass run on helper threads leaves all its parts to them (its caller
// waits up to 10 s for them before it takes what is left), so that a split pass of a test runs
// off its caller however loaded the machine is and however short its parts. Off, a caller that
// ends its own part first takes the parts its helpers have not begun, which on a busy machine
// can be all of them.
bool& passesLeftToHelpers();

// Threads the machine offers, within that limit; at least 1.
inline unsigned workThreads() { return std::max(1u, std::min(std::thread::hardware_concurrency(), maxWorkThreads())); }

// How many ranges splitRanges(count, perThread, ...) cuts: 1 means it runs on the caller alone.
// Work too small for two ranges does not ask for the thread count, which reads a system file.
inline size_t rangeCount(size_t count, size_t perThread) {
    const size_t most = perThread ? count / perThread : count;
    return most <= 1 ? most : std::min<size_t>(workThreads(), most);
}

// Runs part(k) for k = 1 .. parts - 1 on the kept helper threads while the caller runs part(0),
// and returns when every part has ended; part must not throw. False, nothing run, when the
// helpers are taken (a pass running on another thread, or this call made from inside a pass):
// the caller then starts threads of its own. A thread is started once and kept for later
// passes: under Wine each start costs about a millisecond, and a frame makes many short passes.
bool runOnKeptThreads(size_t parts, void (*part)(const void* context, size_t k), const void* context);

// While one lives on a thread, that thread's passes run on a second team of kept helpers, of
// lower priority than the interface's: the passes of work made in the background (a frame drawn
// off the interface thread, tiles) and those of the interface thread then run side by side,
// neither waiting for the other's helpers nor starting threads of its own.
class BackgroundPasses {
public:
    BackgroundPasses();
    ~BackgroundPasses();
    BackgroundPasses(const BackgroundPasses&) = delete;
    BackgroundPasses& operator=(const BackgroundPasses&) = delete;

private:
    int team_;
};

// On a thread of the background passes (BackgroundPasses), while the interface thread paints a
// frame (ProcessState::framesPainting): waits, in steps of a millisecond and 250 ms at most, until
// it ends, so that the frame has the processor (a system that gives the background's lower
// priority no weight, as Wine, shares it out evenly). Anywhere else, or with no frame painted,
// returns at once. Background work calls it between its blocks.
void giveWayToFrames();

// For tests: ends the kept helper threads and waits until they have, so that the next pass starts
// its own, as a process's first pass does; a test then checks the start of a pass whatever ran
// before it. False, nothing ended, while a pass holds the helpers.
bool retireKeptThreads();

// Runs work(first, last) over contiguous ranges of 0..count side by side, one range per thread
// while each gets at least perThread items; the calling thread takes the first range. Ranges left
// over when a thread cannot be started run on the calling thread, so the work is always done
// whole. An exception thrown by work (memory running out, say) waits for every range to end and
// is then thrown again on the calling thread, the first range's first; it never ends the program
// from a helper thread.
template <class Work> void splitRanges(size_t count, size_t perThread, const Work& work) {
    const size_t parts = rangeCount(count, perThread);
    if (parts <= 1) {
        work(size_t{0}, count);
        return;
    }
    std::vector<std::exception_ptr> failed(parts);
    const auto run = [&work, &failed](size_t part, size_t first, size_t last) {
        try {
            work(first, last);
        } catch (...) {
            failed[part] = std::current_exception();
        }
    };
    const auto runOnHelper = [&run](size_t part, size_t first, size_t last) {
        run(part, first, last);
        notePartOffCaller();
    };
    using Run = decltype(run);
    struct Pass {
        const Run& range;
        size_t count, parts;
    } pass{run, count, parts};
    const auto onePart = [](const void* context, size_t k) {
        const Pass& p = *static_cast<const Pass*>(context);
        p.range(k, p.count * k / p.parts, p.count * (k + 1) / p.parts);
    };
    if (runOnKeptThreads(parts, onePart, &pass)) {
        for (const std::exception_ptr& e : failed)
            if (e) std::rethrow_exception(e);
        return;
    }
    std::vector<std::thread> helpers;
    helpers.reserve(parts - 1);
    size_t started = 0;
    for (size_t k = 1; k < parts; ++k) {
        try {
            helpers.emplace_back(runOnHelper, k, count * k / parts, count * (k + 1) / parts);
            started = k;
        } catch (const std::exception&) { // no thread (system_error) or no memory for one
            break;
        }
    }
    run(0, size_t{0}, count / parts);
    if (started + 1 < parts) run(started + 1, count * (started + 1) / parts, count);
    for (std::thread& h : helpers) h.join();
    if (started == 0) notePassOnCallerAlone();
    for (const std::exception_ptr& e : failed)
        if (e) std::rethrow_exception(e);
}

// Runs work(firstItem, lastItem) over runs of whole items side by side, shared out by their
// weights: item i spans entries start[i] .. start[i + 1] - 1 of the prefix sums start (one
// more entry than items), and each run gets at least perThread entries.
template <class Work> void splitWeighted(const std::vector<size_t>& start, size_t perThread, const Work& work) {
    const size_t items = start.size() - 1, total = start.back();
    auto itemAt = [&](size_t entry) {
        if (entry >= total) return items;
        return static_cast<size_t>(std::lower_bound(start.begin(), start.end() - 1, entry) - start.begin());
    };
    splitRanges(total, perThread, [&](size_t from, size_t to) {
        const size_t first = itemAt(from), last = itemAt(to);
        if (first < last) work(first, last);
    });
}

} // namespace kz
