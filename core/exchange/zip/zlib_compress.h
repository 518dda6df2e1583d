#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kz {

// A zlib stream (RFC 1950) of the bytes: header 0x78 0x01, deflate data, Adler-32 of the
// input most significant byte first. Never fails; an empty input gives a valid empty stream.
std::vector<uint8_t> zlibCompress(const uint8_t* data, size_t size);

} // namespace kz
