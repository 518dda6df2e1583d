#include "core/exchange/zip/crc32.h"

#include <array>
#include <cstddef>

namespace kz {

namespace {

// Eight tables of 256 entries: table k gives the CRC of a byte followed by k zero bytes, so
// eight input bytes are folded per step ("slicing by eight").
struct CrcTables {
    std::array<std::array<uint32_t, 256>, 8> t{};
    CrcTables() {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        for (uint32_t n = 0; n < 256; ++n)
            for (size_t k = 1; k < 8; ++k) t[k][n] = t[0][t[k - 1][n] & 0xFF] ^ (t[k - 1][n] >> 8);
    }
};

const CrcTables& tables() {
    static const CrcTables built; // a one-time initialisation, safe when two threads race for it
    return built;
}

} // namespace

uint32_t crc32(const uint8_t* bytes, uint64_t length, uint32_t previous) {
    const auto& t = tables().t;
    uint32_t c = ~previous;
    while (length >= 8) {
        const uint32_t lo = c ^ (uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                 uint32_t(bytes[3]) << 24);
        const uint32_t hi = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 |
            uint32_t(bytes[7]) << 24;
        c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][hi & 0xFF] ^
            t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
        bytes += 8;
        length -= 8;
    }
    while (length-- > 0) c = t[0][(c ^ *bytes++) & 0xFF] ^ (c >> 8);
    return ~c;
}

} // namespace kz
