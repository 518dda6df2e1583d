#pragma once
#include <cstddef>
#include <cstdint>

namespace kz {

// The calling thread's picture buffer of w x h pixels, all 0 (transparent) unless `clear` is
// false: kept between paints and only resized, so that steady painting does not allocate it
// again; a view much smaller than the buffer gives its memory back.
uint32_t* underlayBuffer(int w, int h, bool clear = true);
// Its capacity in pixels, for tests and benchmarks.
size_t underlayBufferCapacity();
// The buffer as the underlay composed for `key` at w x h left it, when it holds that picture
// still (nothing asked for the buffer since); null otherwise.
const uint32_t* composedUnderlay(int w, int h, uint64_t key);
// Says the buffer now holds the picture composed for key, until the buffer is asked for again.
void keepComposedUnderlay(uint64_t key);

} // namespace kz
