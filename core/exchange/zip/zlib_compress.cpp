#include "core/exchange/zip/zlib_compress.h"

#include "core/exchange/zip/adler32.h"

#include <cstring>

namespace kz {

// The deflate data are stored blocks (RFC 1951, block type 0): each holds up to 65535 bytes
// after a header byte (bit 0 marks the last block), its length LEN and ~LEN, little-endian.
std::vector<uint8_t> zlibCompress(const uint8_t* data, size_t size) {
    constexpr size_t kBlock = 65535;
    const size_t blocks = size == 0 ? 1 : (size + kBlock - 1) / kBlock;
    std::vector<uint8_t> out;
    out.reserve(2 + blocks * 5 + size + 4);
    out.push_back(0x78);
    out.push_back(0x01);
    size_t pos = 0;
    for (size_t b = 0; b < blocks; ++b) {
        const size_t n = size - pos < kBlock ? size - pos : kBlock;
        const uint16_t len = uint16_t(n), nlen = uint16_t(~len);
        out.push_back(b + 1 == blocks ? 1 : 0);
        out.push_back(uint8_t(len & 0xFF));
        out.push_back(uint8_t(len >> 8));
        out.push_back(uint8_t(nlen & 0xFF));
        out.push_back(uint8_t(nlen >> 8));
        if (n > 0) {
            const size_t at = out.size();
            out.resize(at + n);
            std::memcpy(out.data() + at, data + pos, n);
        }
        pos += n;
    }
    const uint32_t sum = adler32(data, size);
    out.push_back(uint8_t(sum >> 24));
    out.push_back(uint8_t(sum >> 16));
    out.push_back(uint8_t(sum >> 8));
    out.push_back(uint8_t(sum));
    return out;
}

} // namespace kz
