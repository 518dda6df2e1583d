#pragma once
#include <cstdint>

namespace kz {

// CRC-32 as ZIP and PNG use it: reflected polynomial 0xEDB88320, register preset to the
// complement of `previous`, result complemented. 0 starts a fresh checksum; an earlier result
// continues it over more data. Its table is built once, safely across threads.
uint32_t crc32(const uint8_t* bytes, uint64_t length, uint32_t previous = 0);

} // namespace kz
