#include "core/exchange/zip/adler32.h"

namespace kz {

uint32_t adler32(const uint8_t* data, size_t size, uint32_t start) {
    constexpr uint32_t kMod = 65521;
    // 5552 bytes is the longest run whose sums cannot overflow 32 bits before the modulo.
    constexpr size_t kRun = 5552;
    uint32_t s1 = start & 0xFFFF, s2 = start >> 16;
    while (size > 0) {
        const size_t n = size < kRun ? size : kRun;
        for (size_t i = 0; i < n; ++i) {
            s1 += data[i];
            s2 += s1;
        }
        s1 %= kMod;
        s2 %= kMod;
        data += n;
        size -= n;
    }
    return (s2 << 16) | s1;
}

} // namespace kz
