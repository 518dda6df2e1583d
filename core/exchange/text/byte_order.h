#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kz {

// The unsigned little-endian 32-bit value stored at offset, or 0 when fewer than four bytes
// remain there (callers take 0 as "absent" and check no length themselves).
uint32_t le32At(std::string_view bytes, size_t offset);

} // namespace kz
