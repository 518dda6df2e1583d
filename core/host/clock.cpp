#include "core/host/clock.h"

#include <atomic>
#include <chrono>

namespace kz {

namespace {
std::atomic<ClockSource> clockSource{nullptr};
} // namespace

double steadyMs() {
    if (ClockSource source = clockSource.load(std::memory_order_acquire)) return source();
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return double(ns.count()) / 1e6;
}

void setClockSource(ClockSource source) { clockSource.store(source, std::memory_order_release); }

} // namespace kz
