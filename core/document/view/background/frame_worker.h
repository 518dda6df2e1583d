#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace kz {

// The thread that makes what the view shows off the interface thread: the exact frame of a view
// (its elevation image, its point marks) and the tiles the interface answers moves from. A job
// works only on what it was given (immutable snapshots it holds a share of) and hands its result
// back through an inbox that the interface thread's tick empties; it never touches the Editor or
// the drawing. Urgent jobs (an exact frame) run before the others, the newest first; a job posted
// under a key cancels the one of the same key still queued or running (the next move of the view
// cancels the frame of the last), which sees its flag set and ends early. The thread and its
// helpers run below the interface's priority (split_ranges.h: BackgroundPasses). The thread is
// kept for the life of the process, as the helpers of side-by-side passes are: a worker that goes
// lets it go back to wait for the next one, so no thread that ran jobs ever ends (where the system
// runs the destructors of a thread's own objects after their memory went, as MinGW's threads do,
// an ending thread would free them twice).
class FrameWorker {
public:
    using Job = std::function<void(const std::atomic<bool>& cancelled)>;

    FrameWorker() = default;
    // Cancels every job and waits for the one running to end.
    ~FrameWorker();
    FrameWorker(const FrameWorker&) = delete;
    FrameWorker& operator=(const FrameWorker&) = delete;

    // Queues a job; key 0 cancels nothing. The thread starts with the first job.
    void post(uint64_t key, bool urgent, Job job);
    // Cancels the job of this key, queued or running.
    void cancel(uint64_t key);
    // While the interface thread paints a frame no job starts: the frame's own side-by-side passes
    // then have the processor (a system that gives the thread's lower priority no weight, as Wine,
    // would otherwise share it out evenly). A job running goes on.
    void framePainting(bool painting);
    // True while a job is queued or running.
    bool busy() const;
    // Waits until no job is queued or running, or the deadline passes; true when none is.
    bool waitIdle(std::chrono::steady_clock::time_point deadline) const;
    // Jobs run to their end and jobs ended by a cancel so far; the tests read them.
    uint64_t finished() const { return finished_.load(); }
    uint64_t cancelledJobs() const { return cancelledJobs_.load(); }
    // For tests: called on the thread before each job, with its key and whether it is urgent (a
    // test holds a job there to move the view while it runs).
    void setBeforeJob(std::function<void(uint64_t key, bool urgent)> hook);

private:
    struct Entry {
        uint64_t key = 0;
        bool urgent = false;
        Job job;
        std::shared_ptr<std::atomic<bool>> cancelled;
    };
    friend struct FrameThreads;
    // Runs the jobs on the kept thread that took this worker, until it stops.
    void serve();

    mutable std::mutex lock_;
    mutable std::condition_variable wake_, idle_;
    std::deque<Entry> queue_;
    Entry running_;
    std::function<void(uint64_t, bool)> beforeJob_;
    bool active_ = false, stop_ = false, painting_ = false;
    bool served_ = false; // handed to a kept thread
    bool left_ = false;   // and that thread left it
    std::atomic<uint64_t> finished_{0}, cancelledJobs_{0};
};

} // namespace kz
