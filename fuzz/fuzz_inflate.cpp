// Deflate streams from anywhere: inflated raw and as zlib streams under a cap; whatever comes
// out must stay within the cap, and deflating it again must inflate back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/exchange/zip/deflate.h"
#include "core/exchange/zip/inflate.h"
#include "core/exchange/zip/zlib_compress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint64_t kCap = 1 << 20;
    std::vector<uint8_t> out;
    const kz::InflateStatus s = kz::inflateRawCapped(data, size, out, kCap);
    if (out.size() > kCap) __builtin_trap();
    std::vector<uint8_t> z;
    kz::zlibUncompress(data, size, z, kCap);
    if (z.size() > kCap) __builtin_trap();
    if (s == kz::InflateStatus::Ok) {
        const std::vector<uint8_t> again = kz::deflateRaw(out.data(), out.size());
        std::vector<uint8_t> back;
        if (!kz::inflateRaw(again.data(), again.size(), back) || back != out) __builtin_trap();
    }
    // Back-references into bytes the vector held before the call.
    std::vector<uint8_t> primed(300, 'a');
    kz::inflateRawCapped(data, size, primed, kCap);
    return 0;
}
