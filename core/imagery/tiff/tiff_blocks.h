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

// Decodes one block. A compressed block is whole only when its decoder reached the format's end
// of it with the bytes it was given: LZW's end code right after the block's last byte (a Clear
// may come between), a zlib stream's final block followed by its Adler-32 of the bytes that came
// out, PackBits runs that fill each row of `rowBytes` exactly (the bytes after the last run are
// not the block's); and the block is then `expected` bytes long. True with them in out; anything else is a lost block:
// false with what the decoder met ("falha no LZW", "LZW sem codigo de fim apos o bloco",
// "Deflate: Adler-32 nao confere", "PackBits termina antes do fim do bloco (N de M bytes)", ...)
// and out empty. Uncompressed data is its first `expected` bytes, true however many of them the
// file holds (the caller keeps its whole rows: they are the file's own bytes). JPEG blocks are not
// handled here.
bool decodeTiffBlock(uint32_t compression, const std::vector<uint8_t>& in, uint64_t expected, uint64_t rowBytes,
                     std::vector<uint8_t>& out, std::string& error);

// How a decoder of a block ended.
enum class BlockEnd {
    Whole,     // the format's end of the block came right after its expected bytes
    Invalid,   // a code or run the format does not allow
    EndsEarly, // the format's end came before the expected bytes
    Runs,      // the data ran out before the expected bytes
    NoEnd,     // the expected bytes came, then something other than the format's end
    RowCrossed // PackBits: a run crossed the end of a row
};

// TIFF 6.0 LZW: codes most significant bit first from 9 to 12 bits, 256 clear, 257 end. At most
// `expected` bytes go to out; Whole when the code after them is the end code.
BlockEnd lzwDecode(const uint8_t* in, size_t size, uint64_t expected, std::vector<uint8_t>& out);

// PackBits: n 0..127 copies n + 1 bytes, -1..-127 repeats the next byte 1 - n times, -128 skips.
// Each row of `rowBytes` is packed on its own: Whole when every run ends inside its row and the
// rows fill `expected` bytes, whatever bytes follow the last run (the format has no end of its
// own: a byte count larger than the runs, or padding, leaves bytes that are not the block's).
BlockEnd packBitsDecode(const uint8_t* in, size_t size, uint64_t expected, uint64_t rowBytes,
                        std::vector<uint8_t>& out);

// Predictor 2: each sample adds the one a pixel to its left, modulo 2^(8 x bytesPerSample), per
// row of rowPixels pixels of `samples` samples of `bytesPerSample` (1, 2, 4 or 8, in the file's
// byte order). Rows past the end of the block are left alone.
void undoHorizontalPredictor(std::vector<uint8_t>& block, uint64_t rows, uint64_t rowPixels, int samples,
                             int bytesPerSample, bool bigEndian);

// How many bytes of a block to read at `offset`: the directory's byte count, held to what the
// file holds after the offset (a count declared past the end of the file keeps the bytes that are
// there: the decoder then says whether they hold the block) and, for uncompressed data, to the
// `expected` bytes the block covers. 0 when there is nothing to read: a count below 1, an offset
// that is negative, not a number or at or past the end of the file.
uint64_t tiffBlockReadBytes(double offset, double count, uint64_t fileSize, uint64_t expected, bool uncompressed);

// The rows of each strip. RowsPerStrip (`rowsPerStrip`, the image height when absent) at or above
// the height says one strip, yet a file rewritten from one strip may still list several (libtiff
// chops a large strip into pieces and a later tool may write them with RowsPerStrip 2^32 - 1):
// then the number of strips listed says the rows, the one count that lays that many strips over
// the image, or, where several would, the byte count of the first strip of an uncompressed
// file. 0 when the strips cannot be laid over the image so (the file is then refused: a strip
// read as the whole image would leave the rest of it invented).
uint64_t tiffStripRows(double rowsPerStrip, uint64_t height, size_t strips, double firstStripBytes, uint64_t rowBytes,
                       bool uncompressed);

// The end of a pass of blocks decoded side by side that starts at row of blocks `first` (of
// `down`, each `blockHeight` rows tall, of an image `height` rows tall, `across` blocks wide)
// when every `step`-th row is sampled: rows of blocks are taken until they hold `wanted` blocks
// to decode. Only rows of blocks holding a sampled row count: at a step taller than the blocks
// (strips of one row at a step of 32, say) most hold none, and a pass of a fixed number of them
// would have one block or none to share among the threads.
uint64_t tiffPassEnd(uint64_t first, uint64_t down, uint64_t blockHeight, uint64_t height, uint64_t step,
                     uint64_t across, uint64_t wanted);

} // namespace kz
