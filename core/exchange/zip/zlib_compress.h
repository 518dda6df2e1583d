#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/exchange/zip/inflate.h"

// zlib streams (RFC 1950): the PDF writer's images and the PNG writer compress through here.
namespace kz {

// Header 0x78 0x01 (deflate, 32 KiB window, no dictionary), deflateRaw of the bytes, then the
// Adler-32 of the input most significant byte first. An empty input gives
// 78 01 03 00 00 00 00 01.
std::vector<uint8_t> zlibCompress(const uint8_t* data, size_t size);

// Inflates a whole zlib stream, appending to out: the header must name deflate with a window
// of at most 32 KiB and no preset dictionary, and the Adler-32 after the final block must match
// what came out. Damaged for any fault, TooLarge past maxOutput bytes. `fault`, when given,
// gets what was met when the status is not Ok: "cabecalho zlib invalido", "fluxo danificado",
// "dados alem do limite", "sem Adler-32 no fim" or "Adler-32 nao confere".
InflateStatus zlibUncompress(const uint8_t* data, uint64_t size, std::vector<uint8_t>& out,
                             uint64_t maxOutput = std::numeric_limits<uint64_t>::max(), const char** fault = nullptr);

} // namespace kz
