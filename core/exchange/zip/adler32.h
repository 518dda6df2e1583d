#pragma once
#include <cstddef>
#include <cstdint>

namespace kz {

// Adler-32 (RFC 1950): s1 = 1 + sum of bytes, s2 = sum of the running s1, both mod 65521;
// the checksum is s2 << 16 | s1. Pass a previous result as start to continue over more data.
uint32_t adler32(const uint8_t* data, size_t size, uint32_t start = 1);

} // namespace kz
