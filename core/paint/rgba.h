#pragma once
#include <cstdint>

namespace kz {

// Colour words handed to painters are laid out 0xAABBGGRR (red in the lowest byte).
constexpr uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
}

} // namespace kz
