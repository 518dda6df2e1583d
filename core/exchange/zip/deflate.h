#pragma once
#include <cstdint>
#include <vector>

namespace kz {

// A raw deflate stream (RFC 1951) of the bytes: one final block with the fixed Huffman codes,
// greedy LZ77 matches over a 32 KiB window (a hash of three bytes, at most 16 candidates per
// position and 4 more once a match of 8 bytes is found, the nearest of equally long matches):
// speed first, some 80 MB/s, at a ratio near zlib's fastest levels. Deterministic: the same input always gives the
// same bytes. An empty input gives 0x03 0x00. The ZIP writer uses it for deflated entries.
std::vector<uint8_t> deflateRaw(const uint8_t* bytes, uint64_t length);

} // namespace kz
