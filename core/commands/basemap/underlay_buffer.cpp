#include "core/commands/basemap/underlay_buffer.h"

#include <algorithm>
#include <vector>

namespace kz {

namespace {

std::vector<uint32_t>& buffer() {
    thread_local std::vector<uint32_t> pixels;
    return pixels;
}

} // namespace

uint32_t* underlayBuffer(int w, int h) {
    std::vector<uint32_t>& b = buffer();
    const size_t n = size_t(std::max(w, 0)) * size_t(std::max(h, 0));
    // Four times the need or more: a 4K view left for a small one keeps no 33 MB behind.
    if (b.capacity() >= 4 * n + 4096) std::vector<uint32_t>().swap(b);
    b.assign(n, 0);
    return b.data();
}

size_t underlayBufferCapacity() { return buffer().capacity(); }

} // namespace kz
