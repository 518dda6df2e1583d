#include "core/document/view/background/frame_worker.h"

#include <exception>
#include <utility>

#include "core/geometry/base/split_ranges.h"
#include "core/host/thread_priority.h"

namespace kz {

FrameWorker::~FrameWorker() {
    std::thread t;
    {
        std::lock_guard<std::mutex> held(lock_);
        stop_ = true;
        for (Entry& e : queue_) e.cancelled->store(true);
        queue_.clear();
        if (running_.cancelled) running_.cancelled->store(true);
        t = std::move(thread_);
    }
    wake_.notify_all();
    if (t.joinable()) t.join();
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
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { run(); });
            } catch (const std::exception&) { // no thread: the job is left, the view stays quick
                queue_.clear();
                return;
            }
        }
    }
    wake_.notify_one();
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

void FrameWorker::run() {
    lowerThisThreadsPriority();
    const BackgroundPasses team;
    std::unique_lock<std::mutex> held(lock_);
    for (;;) {
        wake_.wait(held, [&] { return stop_ || !queue_.empty(); });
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
    idle_.notify_all();
}

} // namespace kz
