#include "core/geometry/base/split_ranges.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/host/process_state.h"
#include "core/host/thread_priority.h"

namespace kz {

unsigned& maxWorkThreads() { return processState().maxWorkThreads; }

uint64_t partsRunOffCaller() { return processState().partsRunOffCaller.load(); }

void notePartOffCaller() { processState().partsRunOffCaller.next(); }

uint64_t passesOnCallerAlone() { return processState().passesOnCallerAlone.load(); }

void notePassOnCallerAlone() { processState().passesOnCallerAlone.next(); }

bool& passesLeftToHelpers() { return processState().passesLeftToHelpers; }

namespace {

// The helper threads splitRanges keeps, and the one pass they work on at a time.
struct KeptThreads {
    std::atomic<bool> taken{false}; // a caller owns the helpers for its pass
    std::mutex lock;
    std::condition_variable wake, ended;
    size_t started = 0; // helper threads running
    uint64_t pass = 0;  // counts the passes, so that a helper sees a new one
    uint64_t retired = 0; // counts the calls to retireKeptThreads: a helper that sees it change ends
    void (*part)(const void*, size_t) = nullptr;
    const void* context = nullptr;
    size_t parts = 0, next = 0, running = 0; // parts of the pass; the next not yet taken; not yet ended
    size_t byHelpers = 0;                    // parts of the pass the helpers took

    // Takes and runs parts until none is left; the lock is held on entry and on return.
    void work(std::unique_lock<std::mutex>& held, bool onHelper) {
        while (next < parts) {
            const size_t k = next++;
            byHelpers += onHelper;
            const auto run = part;
            const void* of = context;
            held.unlock();
            run(of, k);
            if (onHelper) notePartOffCaller();
            held.lock();
            if (--running == 0) ended.notify_all();
        }
    }
};

thread_local bool onKeptThread = false;
// The team this thread's passes run on: 0 the interface's, 1 the background work's.
thread_local int passTeam = 0;

// Two teams, so that a background pass (an exact frame, a tile) never takes the helpers the
// interface thread's passes find waiting, nor the other way round.
KeptThreads& keptThreads(int team) {
    // Never destroyed: their helpers wait on them until the program ends.
    static KeptThreads* kept[2] = {new KeptThreads, new KeptThreads};
    return *kept[team];
}

// seen is the pass counter when the thread was made: the pass that made it raises the counter
// before this thread can take the lock, so reading it here would skip that pass and leave every
// part of a process's first pass to its caller.
void helper(KeptThreads& kept, uint64_t seen, uint64_t generation, int team) {
    onKeptThread = true;
    passTeam = team;
    if (team == 1) lowerThisThreadsPriority();
    std::unique_lock<std::mutex> held(kept.lock);
    for (;;) {
        kept.wake.wait(held, [&] { return kept.pass != seen || kept.retired != generation; });
        if (kept.retired != generation) break;
        seen = kept.pass;
        kept.work(held, true);
    }
    --kept.started;
    kept.ended.notify_all();
}

} // namespace

BackgroundPasses::BackgroundPasses() : team_(passTeam) { passTeam = 1; }

void giveWayToFrames() {
    if (passTeam != 1) return;
    for (int waited = 0; waited < 250 && processState().framesPainting.load() > 0; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

BackgroundPasses::~BackgroundPasses() { passTeam = team_; }

bool retireKeptThreads() {
    KeptThreads& kept = keptThreads(passTeam);
    if (onKeptThread || kept.taken.exchange(true, std::memory_order_acquire)) return false;
    {
        std::unique_lock<std::mutex> held(kept.lock);
        ++kept.retired;
        kept.wake.notify_all();
        kept.ended.wait(held, [&] { return kept.started == 0; });
    }
    kept.taken.store(false, std::memory_order_release);
    return true;
}

bool runOnKeptThreads(size_t parts, void (*part)(const void*, size_t), const void* context) {
    if (onKeptThread || parts < 2) return false;
    KeptThreads& kept = keptThreads(passTeam);
    if (kept.taken.exchange(true, std::memory_order_acquire)) return false;
    bool leave = false;
    {
        std::unique_lock<std::mutex> held(kept.lock);
        // Helpers for every part but the caller's; a thread that cannot be started leaves its
        // parts to those that run (the caller among them).
        while (kept.started + 1 < parts) {
            try {
                std::thread(helper, std::ref(kept), kept.pass, kept.retired, passTeam).detach();
                ++kept.started;
            } catch (const std::exception&) {
                break;
            }
        }
        leave = kept.started > 0 && passesLeftToHelpers();
        kept.part = part;
        kept.context = context;
        kept.parts = parts;
        kept.next = leave ? 0 : 1; // part 0 is the caller's
        kept.running = leave ? parts : parts - 1;
        kept.byHelpers = 0;
        ++kept.pass;
    }
    kept.wake.notify_all();
    if (!leave) part(context, 0);
    {
        std::unique_lock<std::mutex> held(kept.lock);
        if (leave) kept.ended.wait_for(held, std::chrono::seconds(10), [&] { return kept.running == 0; });
        kept.work(held, false);
        kept.ended.wait(held, [&] { return kept.running == 0; });
        if (kept.byHelpers == 0) notePassOnCallerAlone();
        kept.part = nullptr;
        kept.context = nullptr;
        kept.parts = kept.next = 0;
    }
    kept.taken.store(false, std::memory_order_release);
    return true;
}

} // namespace kz
