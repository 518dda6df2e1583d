#pragma once
// Memory of gigabytes let go on a thread of its own: the system takes a while to take back a
// block that large (a file's bytes just parsed), and the interface thread need not wait for it.
#include <thread>
#include <utility>

namespace kz {

// Destroys `what` on a thread of its own, at once and unwaited; on this thread when no thread
// can be started. Only for what has no owner left and whose destruction touches nothing else.
template <typename T>
void freeAside(T&& what) {
    try {
        std::thread([held = std::move(what)]() mutable {
            T gone = std::move(held);
            (void)gone;
        }).detach();
    } catch (...) {
        // No thread: the moved block goes with the lambda that could not run, here.
    }
}

} // namespace kz
