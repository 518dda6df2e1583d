#pragma once
#include <cstddef>
#include <cstdint>

namespace kz {

// The calling thread's picture buffer of w x h pixels, all 0 (transparent): kept between paints
// and only resized, so that steady painting does not allocate it again; a view much smaller than
// the buffer gives its memory back.
uint32_t* underlayBuffer(int w, int h);
// Its capacity in pixels, for tests and benchmarks.
size_t underlayBufferCapacity();

} // namespace kz
