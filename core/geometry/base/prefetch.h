#pragma once
#include <atomic>

namespace kz {

// Asks the memory for the cache line holding p ahead of a read or a write, as a pass over data
// in random order does a few items ahead. Not __builtin_prefetch alone: GCC 12 merges
// prefetches that lie on different paths into one of the wrong address or drops them (an
// if/else of two prefetches compiled to none, and the prefetches of the LandXML id tables were
// all gone), where the instruction written in place stays where and of what it was written.
inline void prefetch(const void* p) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p);
    std::atomic_signal_fence(std::memory_order_seq_cst); // keeps the compiler from folding it away
#endif
}

} // namespace kz
