#include "core/document/view/background/frame_worker.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "core/geometry/base/split_ranges.h"
#include "core/host/thread_priority.h"

namespace kz {

// The threads workers' jobs run on, kept for the life of the process: each serves one worker at a
// time and, once it stops, waits for the next. Never destroyed: they wait on it until the program
// ends.
struct FrameThreads {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<FrameWorker*> waiting; // workers with jobs and no thread yet
    size_t idle = 0;                  // threads waiting for one

    static FrameThreads& get() {
        static FrameThreads* threads = new FrameThreads;
        return *threads;
    }
    // A kept thread takes the worker: one waiting, or a new one.
    bool take(FrameWorker* worker) {
        std::lock_guard<std::mutex> held(lock);
        waiting.push_back(worker);
        if (idle > 0) {
            wake.notify_one();
            return true;
        }
        try {
            std::thread([] { get().keep(); }).detach();
        } catch (const std::exception&) { // no thread: the view stays quick
            waiting.pop_back();
            return false;
        }
        return true;
    }
    // The worker gone before a thread took it.
    bool drop(FrameWorker* worker) {
        std::lock_guard<std::mutex> held(lock);
        for (auto it = waiting.begin(); it != waiting.end(); ++it)
            if (*it == worker) {
                waiting.erase(it);
                return true;
            }
        return false;
    }
    void keep() {
        lowerThisThreadsPriority();
        const BackgroundPasses team;
        for (;;) {
            FrameWorker* worker = nullptr;
            {
                std::unique_lock<std::mutex> held(lock);
                ++idle;
                wake.wait(held, [&] { return !waiting.empty(); });
                --idle;
                worker = waiting.front();
                waiting.pop_front();
            }
            worker->serve();
        }
    }
};

FrameWorker::~FrameWorker() {
    std::unique_lock<std::mutex> held(lock_);
    stop_ = true;
    for (Entry& e : queue_) e.cancelled->store(true);
    queue_.clear();
    if (running_.cancelled) running_.cancelled->store(true);
    if (!served_) return;
    held.unlock();
    if (FrameThreads::get().drop(this)) return; // no thread took it
    wake_.notify_all();
    held.lock();
    idle_.wait(held, [&] { return left_; });
}

void FrameWorker::post(uint64_t key, bool urgent, Job job) {
    {
        std::lock_guard<std::mutex> held(lock_);
        if (stop_) return;
        if (key != 0) {
            for (auto it = queue_.begin(); it != queue_.end();) {
                if (it->key == key) {
                    it->cancelled->store(true);
                    cancelledJobs_.fetch_add(1);
                    it = queue_.erase(it);
                } else {
                    ++it;
                }
            }
            if (active_ && running_.key == key) running_.cancelled->store(true);
        }
        Entry e{key, urgent, std::move(job), std::make_shared<std::atomic<bool>>(false)};
        // Urgent jobs go ahead of the others, the newest first.
        if (urgent) queue_.push_front(std::move(e));
        else queue_.push_back(std::move(e));
        if (!served_) {
            served_ = true;
            if (!FrameThreads::get().take(this)) {
                served_ = false;
                queue_.clear(); // no thread: the job is left, the view stays quick
                return;
            }
        }
    }
    wake_.notify_one();
}

void FrameWorker::framePainting(bool painting) {
    {
        std::lock_guard<std::mutex> held(lock_);
        painting_ = painting;
    }
    if (!painting) wake_.notify_all();
}

void FrameWorker::cancel(uint64_t key) {
    std::lock_guard<std::mutex> held(lock_);
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->key == key) {
            it->cancelled->store(true);
            cancelledJobs_.fetch_add(1);
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    if (active_ && running_.key == key) running_.cancelled->store(true);
}

void FrameWorker::setBeforeJob(std::function<void(uint64_t, bool)> hook) {
    std::lock_guard<std::mutex> held(lock_);
    beforeJob_ = std::move(hook);
}

bool FrameWorker::busy() const {
    std::lock_guard<std::mutex> held(lock_);
    return active_ || !queue_.empty();
}

bool FrameWorker::waitIdle(std::chrono::steady_clock::time_point deadline) const {
    std::unique_lock<std::mutex> held(lock_);
    return idle_.wait_until(held, deadline, [&] { return !active_ && queue_.empty(); });
}

void FrameWorker::serve() {
    std::unique_lock<std::mutex> held(lock_);
    for (;;) {
        wake_.wait(held, [&] { return stop_ || (!queue_.empty() && !painting_); });
        if (stop_) break;
        running_ = std::move(queue_.front());
        queue_.pop_front();
        active_ = true;
        Job job = std::move(running_.job);
        const std::shared_ptr<std::atomic<bool>> cancelled = running_.cancelled;
        const std::function<void(uint64_t, bool)> before = beforeJob_;
        const uint64_t key = running_.key;
        const bool urgent = running_.urgent;
        held.unlock();
        bool ran = true;
        try {
            if (before) before(key, urgent);
            if (!cancelled->load()) job(*cancelled);
            ran = !cancelled->load();
        } catch (const std::exception&) { // no memory for it: the view stays as it is shown
            ran = false;
        }
        // What the job held (snapshots, images) goes back before the lock is taken again.
        job = nullptr;
        held.lock();
        (ran ? finished_ : cancelledJobs_).fetch_add(1);
        running_ = Entry{};
        active_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    active_ = false;
    left_ = true;
    idle_.notify_all();
}

} // namespace kz
