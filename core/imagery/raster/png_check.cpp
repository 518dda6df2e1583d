#include "core/imagery/raster/image_check.h"

#include <algorithm>
#include <vector>

#include "core/exchange/zip/crc32.h"
#include "core/exchange/zip/zlib_compress.h"

namespace kz {

namespace {

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool isType(const uint8_t* p, const char* type) {
    return p[0] == uint8_t(type[0]) && p[1] == uint8_t(type[1]) && p[2] == uint8_t(type[2]) && p[3] == uint8_t(type[3]);
}

// Samples per pixel of a colour type, 0 for a type PNG does not define.
int64_t samplesOf(uint8_t colorType) {
    switch (colorType) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
    }
}

bool depthAllowed(uint8_t colorType, uint8_t depth) {
    switch (colorType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    default: return depth == 8 || depth == 16;
    }
}

// Deflate gives at most 258 bytes for two bits (a one-bit length code and a one-bit distance
// code), so no stream expands more than 1032 times; the slack covers headers and tiny images.
constexpr int64_t kDeflateMaxRatio = 1032;
constexpr int64_t kDeflateSlack = 4096;

std::string typeText(const uint8_t* type) { return std::string(reinterpret_cast<const char*>(type), 4); }

// The bytes of the filtered rows of an image: a filter byte and the packed samples of each row,
// of each of the seven Adam7 passes when interlaced (a pass with no pixel has no rows).
uint64_t filteredBytes(uint64_t width, uint64_t height, uint64_t bitsPerPixel, bool interlaced) {
    const auto rows = [bitsPerPixel](uint64_t w, uint64_t h) {
        return w == 0 || h == 0 ? 0 : ((w * bitsPerPixel + 7) / 8 + 1) * h;
    };
    if (!interlaced) return rows(width, height);
    static constexpr uint64_t kStart[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
    static constexpr uint64_t kStep[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
    uint64_t total = 0;
    for (int p = 0; p < 7; ++p) {
        const uint64_t w = width > kStart[p][0] ? (width - kStart[p][0] + kStep[p][0] - 1) / kStep[p][0] : 0;
        const uint64_t h = height > kStart[p][1] ? (height - kStart[p][1] + kStep[p][1] - 1) / kStep[p][1] : 0;
        total += rows(w, h);
    }
    return total;
}

} // namespace

bool checkPngBytes(const uint8_t* bytes, size_t size, ImageHeader& header, std::string& reason) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    header = ImageHeader{};
    if (size < 8 || !std::equal(signature, signature + 8, bytes)) {
        reason = "nao e um PNG";
        return false;
    }
    header.kind = ImageKind::Png;
    // The decoder reads the chunks in the same order; refusing every chunk that runs past the
    // end means it never grows its buffers from a length the data does not back.
    size_t pos = 8;
    bool first = true, ended = false;
    int64_t idatBytes = 0;
    int64_t samples = 0, depth = 0;
    while (!ended) {
        if (size - pos < 12) {
            reason = "PNG truncado";
            return false;
        }
        const uint32_t length = be32(bytes + pos);
        const uint8_t* type = bytes + pos + 4;
        if (length > 0x7FFFFFFFu || length > size - pos - 12) {
            reason = "PNG truncado";
            return false;
        }
        const uint8_t* data = bytes + pos + 8;
        // Every chunk's CRC-32, of its type and data, is checked as it is met: a changed byte
        // anywhere (inside the image data too) is damage, never pixels.
        if (crc32(type, uint64_t(length) + 4) != be32(data + length)) {
            reason = "PNG: o CRC-32 do bloco " + typeText(type) + " não confere";
            return false;
        }
        if (first != isType(type, "IHDR")) {
            reason = first ? "PNG sem IHDR" : "IHDR repetido";
            return false;
        }
        if (first) {
            if (length != 13) {
                reason = "IHDR invalido";
                return false;
            }
            header.width = be32(data);
            header.height = be32(data + 4);
            depth = data[8];
            samples = samplesOf(data[9]);
            if (header.width < 1 || header.height < 1 || header.width > 0x7FFFFFFF || header.height > 0x7FFFFFFF) {
                reason = "dimensoes PNG invalidas";
                return false;
            }
            if (samples == 0 || !depthAllowed(data[9], data[8]) || data[10] != 0 || data[11] != 0 || data[12] > 1) {
                reason = "IHDR invalido";
                return false;
            }
            first = false;
        } else if (isType(type, "IDAT")) {
            idatBytes += length;
        } else if (isType(type, "IEND")) {
            ended = true;
        }
        pos += 12 + size_t(length);
    }
    if (idatBytes == 0) {
        reason = "PNG sem dados de imagem";
        return false;
    }
    // The decoder sizes its inflate buffer from the stated dimensions before inflating.
    const int64_t rowBytes = (header.width * samples * depth + 7) / 8 + 1;
    const double rawBytes = double(rowBytes) * double(header.height);
    if (rawBytes > double(idatBytes) * double(kDeflateMaxRatio) + double(kDeflateSlack)) {
        reason = "dados PNG insuficientes para " + std::to_string(header.width) + " x " + std::to_string(header.height);
        return false;
    }
    return true;
}

bool checkPngData(const uint8_t* bytes, size_t size, std::string& reason, std::vector<uint8_t>& rows) {
    // The chunks are whole and their CRCs hold (checkPngBytes came first).
    const uint8_t* ihdr = bytes + 16;
    const uint64_t width = be32(ihdr), height = be32(ihdr + 4);
    const uint64_t bitsPerPixel = uint64_t(samplesOf(ihdr[9])) * ihdr[8];
    const uint64_t expected = filteredBytes(width, height, bitsPerPixel, ihdr[12] == 1);
    // The stream is the data of every IDAT chunk, joined in their order.
    const auto eachIdat = [&](auto&& take) {
        for (size_t pos = 8; size - pos >= 12;) {
            const uint32_t length = be32(bytes + pos);
            if (isType(bytes + pos + 4, "IDAT")) take(bytes + pos + 8, size_t(length));
            if (isType(bytes + pos + 4, "IEND")) break;
            pos += 12 + size_t(length);
        }
    };
    size_t streamBytes = 0;
    eachIdat([&](const uint8_t*, size_t n) { streamBytes += n; });
    std::vector<uint8_t> stream;
    rows.clear();
    stream.reserve(streamBytes);
    eachIdat([&](const uint8_t* data, size_t n) { stream.insert(stream.end(), data, data + n); });
    // The rows are inflated whole so that the stream's own Adler-32 is checked; a stream that
    // gives more than the rows (other writers leave some bytes after them, which the decoders
    // pass over) is inflated up to twice their size and refused past that.
    const char* fault = "";
    const uint64_t most = 2 * expected + 65536;
    switch (zlibUncompress(stream.data(), stream.size(), rows, most, &fault)) {
    case InflateStatus::Ok: break;
    case InflateStatus::TooLarge:
        reason = "PNG: os dados da imagem passam de " + std::to_string(most) + " bytes (a imagem tem " +
            std::to_string(expected) + ")";
        return false;
    case InflateStatus::Damaged: reason = std::string("PNG: dados da imagem (zlib): ") + fault; return false;
    }
    if (rows.size() < expected) {
        reason = "PNG: dados da imagem curtos (" + std::to_string(rows.size()) + " de " + std::to_string(expected) +
            " bytes)";
        return false;
    }
    return true;
}

bool pngText(const uint8_t* bytes, size_t size, std::string_view keyword, std::string& text) {
    size_t pos = 8;
    while (size >= 12 && pos <= size - 12) {
        const uint64_t length = be32(bytes + pos);
        if (length > size - pos - 12) return false;
        const uint8_t* data = bytes + pos + 8;
        if (isType(bytes + pos + 4, "tEXt") && length > keyword.size() &&
            std::equal(keyword.begin(), keyword.end(), data) && data[keyword.size()] == 0) {
            // A text whose CRC-32 fails is no text of the file's.
            if (crc32(bytes + pos + 4, length + 4) != be32(data + length)) return false;
            text.assign(reinterpret_cast<const char*>(data) + keyword.size() + 1, size_t(length) - keyword.size() - 1);
            return true;
        }
        if (isType(bytes + pos + 4, "IEND")) return false;
        pos += 12 + size_t(length);
    }
    return false;
}

} // namespace kz
