/*
 * Assembles an integer by shifts, so the host's byte order plays no part.
 */
#include "core/exchange/text/byte_order.h"

namespace kz {

uint32_t le32At(std::string_view bytes, size_t offset) {
    // Subtracting avoids the wrap-around of offset + 4.
    if (offset > bytes.size() || bytes.size() - offset < 4) return 0;
    const auto b = [&](size_t k) { return uint32_t(static_cast<unsigned char>(bytes[offset + k])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

} // namespace kz
