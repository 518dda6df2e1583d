#include "core/commands/basemap/underlay_buffer.h"

#include <algorithm>
#include <vector>

namespace kz {

namespace {

struct Buffer {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    bool kept = false; // pixels hold the picture composed for key
    uint64_t key = 0;
};

Buffer& held() {
    thread_local Buffer b;
    return b;
}

std::vector<uint32_t>& buffer() { return held().pixels; }

} // namespace

uint32_t* underlayBuffer(int w, int h, bool clear) {
    held().kept = false;
    held().w = w;
    held().h = h;
    std::vector<uint32_t>& b = buffer();
    const size_t n = size_t(std::max(w, 0)) * size_t(std::max(h, 0));
    // Four times the need or more: a 4K view left for a small one keeps no 33 MB behind.
    if (b.capacity() >= 4 * n + 4096) std::vector<uint32_t>().swap(b);
    if (clear) b.assign(n, 0);
    else b.resize(n);
    return b.data();
}

size_t underlayBufferCapacity() { return buffer().capacity(); }

const uint32_t* composedUnderlay(int w, int h, uint64_t key) {
    const Buffer& b = held();
    return b.kept && b.key == key && b.w == w && b.h == h ? b.pixels.data() : nullptr;
}

void keepComposedUnderlay(uint64_t key) {
    held().kept = true;
    held().key = key;
}

} // namespace kz
