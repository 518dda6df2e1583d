/*
 * Copies an array of entities chunk by chunk from two threads, with an atomic state per chunk
 * deciding which side copies it. A chunk goes from pending to copying by one compare-exchange and
 * then to a final state, which also lowers the count of open chunks. The list's thread stores its
 * copies aside, and the writer moves those out and copies the rest straight from the list. The
 * release store of a state, paired with the acquire load in claim, makes the copied entities
 * visible to the other side.
 */
#include "core/document/model/entity_share.h"

#include <algorithm>
#include <iterator>
#include <thread>

namespace kz {

// Rounding up gives a partly filled last chunk its place: 600 entities make (600 + 255) / 256 = 3
// chunks, the third with 88. The states start zeroed, which is kPending.
EntityShare::EntityShare(const Entity* items, size_t count)
    : items_(items), count_(count), chunks_((count + kEntityShareChunk - 1) / kEntityShareChunk),
      state_(std::make_unique<std::atomic<uint8_t>[]>(chunks_)),
      keptByList_(std::make_unique<std::vector<Entity>[]>(chunks_)), open_(chunks_) {}

uint8_t EntityShare::claim(size_t chunk) noexcept {
    std::atomic<uint8_t>& state = state_[chunk];
    uint8_t s = state.load(std::memory_order_acquire);
    for (;;) {
        if (s == kPending) {
            // On failure s receives the state that was found, so the loop goes on without a new
            // load.
            if (state.compare_exchange_weak(s, kCopying, std::memory_order_acq_rel, std::memory_order_acquire))
                return kCopying;
            continue;
        }
        if (s != kCopying) return s;
        // The other side is copying this one chunk: a matter of microseconds.
        std::this_thread::yield();
        s = state.load(std::memory_order_acquire);
    }
}

// Call it only after the copy is complete, since the store hands the chunk to the other thread.
void EntityShare::finish(size_t chunk, State state) noexcept {
    state_[chunk].store(state, std::memory_order_release);
    open_.fetch_sub(1, std::memory_order_acq_rel);
}

void EntityShare::keep(size_t first, size_t last) noexcept {
    last = std::min(last, chunks_);
    for (size_t c = first; c < last; ++c) {
        if (gone_.load(std::memory_order_acquire)) return;
        if (claim(c) != kCopying) continue;
        const size_t from = c * kEntityShareChunk, to = std::min(count_, from + kEntityShareChunk);
        try {
            keptByList_[c].assign(items_ + from, items_ + to);
            finish(c, kByList);
        } catch (...) {
            keptByList_[c].clear();
            finish(c, kLost);
        }
    }
}

bool EntityShare::settled() const noexcept {
    return gone_.load(std::memory_order_acquire) || open_.load(std::memory_order_acquire) == 0;
}

bool EntityShare::take(std::vector<Entity>& out) {
    // Runs on a return and on a throw alike, so settled() turns true even when the resize fails.
    struct LetGo {
        EntityShare& share;
        ~LetGo() { share.letGo(); }
    } letGoAtEnd{*this};
    out.clear();
    out.resize(count_);
    bool whole = true;
    for (size_t c = 0; c < chunks_; ++c) {
        const size_t from = c * kEntityShareChunk, to = std::min(count_, from + kEntityShareChunk);
        const uint8_t s = claim(c);
        if (s == kCopying) {
            try {
                std::copy(items_ + from, items_ + to, out.begin() + std::ptrdiff_t(from));
            } catch (...) {
                // The chunk stays counted in open_, and a keep waiting in claim can go on.
                state_[c].store(kPending, std::memory_order_release); // the list's thread may take it
                throw;
            }
            finish(c, kByWriter);
        } else if (s == kByList) {
            std::move(keptByList_[c].begin(), keptByList_[c].end(), out.begin() + std::ptrdiff_t(from));
            // The swap frees the kept copy at once, which clear would not.
            std::vector<Entity>().swap(keptByList_[c]);
        } else {
            whole = false;
        }
    }
    return whole;
}

void EntityShare::letGo() noexcept { gone_.store(true, std::memory_order_release); }

} // namespace kz
