#include "core/geometry/tin/zone_order.h"
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/geometry/base/split_ranges.h"

namespace kz {

namespace {

// Calls f(zone) for the zones of span s on a grid of `columns`, row by row.
template <class F> void forEachZone(const ZoneSpan& s, int32_t columns, F&& f) {
    for (int32_t r = s.firstRow; r <= s.lastRow; ++r)
        for (int32_t c = s.first; c <= s.last; ++c) f(r * columns + c);
}

int32_t zoneCount(const ZoneSpan& s) {
    return s.first > s.last || s.firstRow > s.lastRow ? 0 : (s.last - s.first + 1) * (s.lastRow - s.firstRow + 1);
}

// Each zone keeps its items in order; an item is ready when it is first in every zone it has,
// so the earliest item not yet done is always ready. Finishing an item passes each of its
// zones on to the next item there. Ready items wait in a heap by item number, earliest
// first, which keeps the front of the work moving; a worker goes straight on with the
// earliest item its own one made ready, which is mostly the next piece of the same work.
class ZoneQueue {
public:
    ZoneQueue(const std::vector<ZoneSpan>& spans, int32_t columns, int32_t rows)
        : spans_(spans), columns_(columns), start_(static_cast<size_t>(columns) * static_cast<size_t>(rows) + 1, 0) {
        const size_t n = spans.size();
        for (const ZoneSpan& s : spans)
            forEachZone(s, columns_, [&](int32_t z) { ++start_[static_cast<size_t>(z) + 1]; });
        for (size_t z = 1; z < start_.size(); ++z) start_[z] += start_[z - 1];
        members_.resize(static_cast<size_t>(start_.back()));
        front_.assign(start_.begin(), start_.end() - 1);
        {
            std::vector<int32_t> fill = front_;
            for (size_t i = 0; i < n; ++i)
                forEachZone(spans[i], columns_,
                            [&](int32_t z) { members_[static_cast<size_t>(fill[z]++)] = static_cast<int32_t>(i); });
        }
        waiting_.reset(new std::atomic<int32_t>[n]);
        for (size_t i = 0; i < n; ++i) waiting_[i].store(zoneCount(spans[i]), std::memory_order_relaxed);
        for (size_t z = 0; z + 1 < start_.size(); ++z)
            if (start_[z] < start_[z + 1])
                waiting_[static_cast<size_t>(members_[static_cast<size_t>(start_[z])])].fetch_sub(
                    1, std::memory_order_relaxed);
        for (size_t i = 0; i < n; ++i)
            if (waiting_[i].load(std::memory_order_relaxed) == 0) heap_.push_back(static_cast<int32_t>(i));
        std::make_heap(heap_.begin(), heap_.end(), std::greater<>());
    }

    void work(unsigned worker, const std::function<bool(size_t, unsigned)>& f) {
        std::vector<int32_t> released;
        int32_t item = -1;
        for (;;) {
            if (stopped_.load(std::memory_order_relaxed)) return;
            if (item < 0) {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stopped_.load() || !heap_.empty() || done_.load() == spans_.size(); });
                if (stopped_.load() || heap_.empty()) return;
                std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
                item = heap_.back();
                heap_.pop_back();
            }
            bool ok = false;
            try {
                ok = f(static_cast<size_t>(item), worker);
                if (worker != 0) {
                    notePartOffCaller();
                    offCaller_.fetch_add(1, std::memory_order_relaxed);
                }
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex_);
                if (!error_) error_ = std::current_exception();
            }
            if (!ok) {
                stop();
                return;
            }
            // Only the item first in a zone moves that zone on, so fronts need no lock; the
            // count of zones an item still waits for carries the happens-before to it.
            released.clear();
            forEachZone(spans_[static_cast<size_t>(item)], columns_, [&](int32_t z) {
                const int32_t f2 = ++front_[static_cast<size_t>(z)];
                if (f2 < start_[static_cast<size_t>(z) + 1]) {
                    const int32_t next = members_[static_cast<size_t>(f2)];
                    if (waiting_[static_cast<size_t>(next)].fetch_sub(1, std::memory_order_acq_rel) == 1)
                        released.push_back(next);
                }
            });
            item = -1;
            if (!released.empty()) {
                auto first = std::min_element(released.begin(), released.end());
                item = *first;
                released.erase(first);
            }
            const bool last = done_.fetch_add(1) + 1 == spans_.size();
            if (!released.empty() || last) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    for (int32_t r : released) {
                        heap_.push_back(r);
                        std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
                    }
                }
                if (last) wake_.notify_all();
                else
                    for (size_t k = 0; k < released.size(); ++k) wake_.notify_one();
            }
        }
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopped_.store(true);
        }
        wake_.notify_all();
    }
    bool stopped() const { return stopped_.load(); }
    size_t offCaller() const { return offCaller_.load(); }
    std::exception_ptr error() const { return error_; }

private:
    const std::vector<ZoneSpan>& spans_;
    int32_t columns_;
    std::vector<int32_t> start_;                      // members of zone z: start_[z] .. start_[z + 1] - 1
    std::vector<int32_t> members_;                    // items by zone, in item order
    std::vector<int32_t> front_;                      // per zone, the member first in it now
    std::unique_ptr<std::atomic<int32_t>[]> waiting_; // per item, zones where it is not first yet
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<int32_t> heap_; // ready items, least first
    std::atomic<size_t> done_{0};
    std::atomic<bool> stopped_{false};
    std::atomic<size_t> offCaller_{0}; // items run by workers other than the caller
    std::exception_ptr error_;
};

} // namespace

bool runInZoneOrder(const std::vector<ZoneSpan>& spans, int32_t columns, int32_t rows, unsigned threads,
                    const std::function<bool(size_t, unsigned)>& work) {
    if (spans.empty()) return true;
    ZoneQueue queue(spans, std::max(columns, 0), std::max(rows, 0));
    std::vector<std::thread> helpers;
    for (unsigned w = 1; w < std::max(threads, 1u); ++w) {
        try {
            helpers.emplace_back([&queue, &work, w] { queue.work(w, work); });
        } catch (const std::system_error&) {
            break;
        }
    }
    if (helpers.empty() || !passesLeftToHelpers()) queue.work(0, work);
    for (std::thread& h : helpers) h.join();
    if (queue.error()) std::rethrow_exception(queue.error());
    if (threads > 1 && spans.size() > 1 && queue.offCaller() == 0 && !queue.stopped()) notePassOnCallerAlone();
    return !queue.stopped();
}

} // namespace kz
