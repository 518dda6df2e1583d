#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Decompression of one TIFF strip or tile and the horizontal predictor: shared by the image
// reader and the elevation-model reader, which differ only in how they turn samples into values.
namespace kz {

// Compression codes the readers take.
enum TiffCompression : uint32_t {
    TiffNone = 1,
    TiffLzw = 5,
    TiffJpeg = 7,
    TiffDeflate = 8,
    TiffDeflateOld = 32946,
    TiffPackBits = 32773,
};

// Decodes the block's bytes into out, at most `expected` bytes for LZW and PackBits and the
// first `expected` for uncompressed data; Deflate gives what the stream holds, capped at
// `expected`. JPEG blocks are not handled here. False with "falha no LZW" or "falha no Deflate".
bool decodeTiffBlock(uint32_t compression, const std::vector<uint8_t>& in, uint64_t expected,
                     std::vector<uint8_t>& out, std::string& error);

// TIFF 6.0 LZW: codes most significant bit first from 9 to 12 bits, 256 clear, 257 end; stops at
// the end code, when fewer bits are left than the width, or once `expected` bytes are out.
bool lzwDecode(const uint8_t* in, size_t size, uint64_t expected, std::vector<uint8_t>& out);

// PackBits: n 0..127 copies n + 1 bytes, -1..-127 repeats the next byte 1 - n times, -128 skips.
void packBitsDecode(const uint8_t* in, size_t size, uint64_t expected, std::vector<uint8_t>& out);

// Predictor 2: each sample adds the one a pixel to its left, per row of rowSamples samples of
// `bytesPerSample` (1 or 2, in the file's byte order).
void undoHorizontalPredictor(std::vector<uint8_t>& block, uint64_t rows, uint64_t rowPixels, int samples,
                             int bytesPerSample, bool bigEndian);

} // namespace kz
