#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "core/imagery/ortho_cache.h"

namespace kz {

// The base-map tile engine: tile workers take requests from one queue under the engine mutex
// and publish arrivals through an atomic change counter that the editor's timer step reads.
class BaseMapEngine {
public:
    // Sets the stop flag, empties the request queue and wakes every worker; does not wait.
    void stop();
    bool stopped() const;

    // Advanced by a worker each time a tile has arrived.
    void noteChange() { changes_.fetch_add(1, std::memory_order_release); }
    uint64_t changeCount() const { return changes_.load(std::memory_order_acquire); }

    // A tile request, newest first.
    void request(const std::string& tileKey);
    size_t pendingRequests() const;

    // The orthophotos loaded for the editor's views.
    OrthoCache orthophotos;

private:
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> queue_;
    bool stop_ = false;
    std::atomic<uint64_t> changes_{0};
};

} // namespace kz
