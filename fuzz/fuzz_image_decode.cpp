// PNG and JPEG bytes from a tile server or an orthophoto file, through the one decode entry point,
// and the world file a PNG written with one holds in a text chunk: found only inside the bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/exchange/png/png_writer.h"
#include "core/exchange/zip/adler32.h"
#include "core/exchange/zip/crc32.h"
#include "core/exchange/zip/inflate.h"
#include "core/imagery/raster/decode_image.h"
#include "core/imagery/raster/image_check.h"

namespace {

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void putBe32(uint8_t* p, uint32_t v) {
    for (int k = 0; k < 4; ++k) p[k] = uint8_t(v >> (24 - 8 * k));
}

// A changed byte rarely keeps a PNG's CRC-32s and its image data's Adler-32 right, and the checks
// refuse it before the decoder runs: the same bytes with every whole chunk's CRC-32 made right
// and, where the image data inflates, its Adler-32 too, so that the fuzzer still reaches the
// decoder with what the checks let through. Empty when the bytes are no PNG's.
std::vector<uint8_t> mended(const uint8_t* data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size < 8 || !std::equal(kSignature, kSignature + 8, data)) return {};
    std::vector<uint8_t> out(data, data + size);
    std::vector<size_t> idat; // where each IDAT chunk's data starts
    size_t pos = 8;
    while (size - pos >= 12) {
        const uint32_t length = be32(data + pos);
        if (length > size - pos - 12) break;
        if (std::equal(data + pos + 4, data + pos + 8, "IDAT")) idat.push_back(pos + 8);
        pos += 12 + size_t(length);
    }
    // The stream's Adler-32 sits in its last bytes, in the last IDAT chunks.
    std::vector<uint8_t> stream;
    for (size_t at : idat)
        stream.insert(stream.end(), out.begin() + long(at), out.begin() + long(at + be32(&out[at - 8])));
    std::vector<uint8_t> rows;
    uint64_t used = 0;
    if (stream.size() > 6 &&
        kz::inflateRawCapped(stream.data() + 2, stream.size() - 2, rows, 1 << 22, &used) == kz::InflateStatus::Ok &&
        stream.size() - 2 - used >= 4) {
        const uint32_t sum = kz::adler32(rows.data(), rows.size());
        size_t k = size_t(2 + used); // the stream's byte to write, found again in the chunks
        for (int b = 0; b < 4; ++b, ++k) {
            size_t skip = k;
            for (size_t at : idat) {
                const size_t n = be32(&out[at - 8]);
                if (skip < n) {
                    out[at + skip] = uint8_t(sum >> (24 - 8 * b));
                    break;
                }
                skip -= n;
            }
        }
    }
    for (pos = 8; size - pos >= 12;) {
        const uint32_t length = be32(&out[pos]);
        if (length > size - pos - 12) break;
        putBe32(&out[pos + 8 + length], kz::crc32(&out[pos + 4], uint64_t(length) + 4));
        pos += 12 + size_t(length);
    }
    return out;
}

void decode(const uint8_t* data, size_t size) {
    kz::Raster raster;
    std::string error;
    if (kz::decodeImage(data, size, raster, &error)) {
        // A decoded raster is exactly as large as it says.
        if (raster.width < 1 || raster.height < 1 ||
            raster.pixels.size() != size_t(raster.width) * size_t(raster.height))
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    std::string world;
    if (kz::pngText(data, size, kz::kWorldFileChunkKeyword, world) && world.size() >= size) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    decode(data, size);
    const std::vector<uint8_t> again = mended(data, size);
    if (!again.empty()) decode(again.data(), again.size());
    return 0;
}
