#pragma once
#include <cstdint>
#include <limits>
#include <vector>

// Decoding of raw deflate streams (RFC 1951) with lookup tables: the ZIP reader, the TIFF
// reader (Deflate strips and tiles) and zlib streams all inflate through here.
namespace kz {

enum class InflateStatus {
    Ok,       // a block with the final flag was decoded whole without reading past the input
    Damaged,  // any fault of the stream (see inflateRaw)
    TooLarge, // the output would pass the cap the caller set
};

// Decodes the raw deflate stream and appends the result to `out`. Bytes after the final block are
// ignored. Back-references are measured against the whole vector, so bytes it held before the
// call can be reached. At most maxOutput bytes are appended: a stream that would give more stops
// with TooLarge once it has appended the first maxOutput bytes it gives (so that the caller can
// check what it allowed), and a tiny hostile stream cannot claim all memory. `consumed`, when given,
// receives the number of input bytes up to the end of the final block. On a fault `out` keeps
// what was appended before it; callers discard it.
//
// Faults: block type 3; a stored block shorter than its header or its LEN (NLEN is not compared);
// HLIT above 286 or HDIST above 30; a code whose lengths are over-subscribed; a symbol that does
// not decode; a repeat code 16 with no previous length; a repeat past HLIT + HDIST; a length
// symbol above 285; a distance symbol above 29; a distance reaching before the start of the
// output; reading past the end of the input anywhere.
InflateStatus inflateRawCapped(const uint8_t* bytes, uint64_t length, std::vector<uint8_t>& out,
                               uint64_t maxOutput = std::numeric_limits<uint64_t>::max(),
                               uint64_t* consumed = nullptr);

// The same without a cap: true exactly when the status is Ok.
bool inflateRaw(const uint8_t* bytes, uint64_t length, std::vector<uint8_t>& out);

} // namespace kz
