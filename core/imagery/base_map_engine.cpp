#include "core/imagery/base_map_engine.h"

namespace kz {

void BaseMapEngine::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
}

bool BaseMapEngine::stopped() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stop_;
}

void BaseMapEngine::request(const std::string& tileKey) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) return;
        queue_.push_front(tileKey);
    }
    wake_.notify_one();
}

size_t BaseMapEngine::pendingRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

} // namespace kz
