#include "core/imagery/tiff/tiff_blocks.h"

#include <algorithm>
#include <cstring>

#include "core/exchange/zip/zlib_compress.h"

namespace kz {

BlockEnd lzwDecode(const uint8_t* in, size_t size, uint64_t expected, std::vector<uint8_t>& out) {
    // Every string the table holds has already been written out once, at a known place: a code
    // made from the previous string plus one byte stands for the previous string's bytes and
    // the byte after them. A code is then a copy from earlier in the output, with no table of
    // prefixes to walk.
    size_t where[4096];
    uint16_t length[4096];
    constexpr size_t kSlack = 16; // room for copying 16 bytes at a time near the end
    out.resize(size_t(expected) + kSlack);
    uint8_t* const o = out.data();
    const size_t end = size_t(expected);
    size_t at = 0;
    uint64_t bits = 0; // the next codes, most significant bit first, in the low `have` bits
    int have = 0;
    size_t next = 0; // the next byte of the input
    int width = 9;
    int codes = 258; // the table's size
    int previous = -1;
    size_t previousAt = 0;
    BlockEnd ended = BlockEnd::Whole; // unless the loop stops before the expected bytes
    bool past = false;                // the last string ran past the expected bytes
    const auto nextCode = [&]() {
        while (have <= 56 && next < size) {
            bits = bits << 8 | in[next++];
            have += 8;
        }
        if (have < width) return -1;
        const int code = int(bits >> (have - width)) & ((1 << width) - 1);
        have -= width;
        return code;
    };
    while (at < end) {
        const int code = nextCode();
        if (code < 0) {
            ended = BlockEnd::Runs;
            break;
        }
        if (code == 257) {
            ended = BlockEnd::EndsEarly;
            break;
        }
        if (code == 256) {
            codes = 258;
            width = 9;
            previous = -1;
            continue;
        }
        size_t from, n;
        if (code < 256) {
            if (previous >= 0 && codes < 4096) {
                where[codes] = previousAt;
                length[codes] = uint16_t((previous < 256 ? 1 : length[previous]) + 1);
                ++codes;
            }
            previous = code;
            previousAt = at;
            o[at++] = uint8_t(code);
        } else {
            if (previous < 0 || code > codes || (code == codes && codes >= 4096)) {
                ended = BlockEnd::Invalid;
                break;
            }
            // A new code (the previous string and its own first byte) is made before its copy.
            if (codes < 4096) {
                where[codes] = previousAt;
                length[codes] = uint16_t((previous < 256 ? 1 : length[previous]) + 1);
                ++codes;
            }
            from = where[code];
            n = length[code];
            previous = code;
            previousAt = at;
            const size_t take = std::min(n, end - at);
            past = take < n;
            uint8_t* dst = o + at;
            const uint8_t* src = o + from;
            if (take <= 16 && size_t(dst - src) >= 16) {
                std::memcpy(dst, src, 8);
                std::memcpy(dst + 8, src + 8, 8);
            } else if (size_t(dst - src) >= take) {
                std::memcpy(dst, src, take);
            } else {
                for (size_t k = 0; k < take; ++k) dst[k] = src[k];
            }
            at += take;
        }
        if (codes >= (1 << width) - 1 && width < 12) ++width;
    }
    out.resize(at);
    if (ended != BlockEnd::Whole) return ended;
    if (past) return BlockEnd::NoEnd;
    // Right after the block's last byte comes its end code; the writer may clear a full table
    // before it.
    for (;;) {
        const int code = nextCode();
        if (code == 257) return BlockEnd::Whole;
        if (code != 256) return BlockEnd::NoEnd;
        width = 9;
    }
}

BlockEnd packBitsDecode(const uint8_t* in, size_t size, uint64_t expected, uint64_t rowBytes,
                        std::vector<uint8_t>& out) {
    out.clear();
    const uint64_t row = rowBytes > 0 ? rowBytes : std::max<uint64_t>(expected, 1);
    uint64_t rowEnd = std::min(row, expected);
    size_t i = 0;
    while (out.size() < expected) {
        if (i >= size) return BlockEnd::Runs;
        const int n = int8_t(in[i++]);
        if (n == -128) continue;
        const size_t k = n >= 0 ? size_t(n) + 1 : size_t(1 - n);
        if ((n >= 0 && size - i < k) || (n < 0 && i >= size)) return BlockEnd::Runs;
        if (out.size() + k > rowEnd) return BlockEnd::RowCrossed;
        if (n >= 0) {
            out.insert(out.end(), in + i, in + i + k);
            i += k;
        } else {
            out.insert(out.end(), k, in[i++]);
        }
        if (out.size() == rowEnd) rowEnd = std::min(rowEnd + row, expected);
    }
    // PackBits has no end code: what follows the runs that fill the block (a byte count larger
    // than the runs, a strip padded to an even length) is not part of it, as libtiff reads it.
    return BlockEnd::Whole;
}

bool decodeTiffBlock(uint32_t compression, const std::vector<uint8_t>& in, uint64_t expected, uint64_t rowBytes,
                     std::vector<uint8_t>& out, std::string& error) {
    const auto lost = [&](const std::string& why) {
        out.clear();
        error = why;
        return false;
    };
    const auto bytes = [&] { return " (" + std::to_string(out.size()) + " de " + std::to_string(expected) + " bytes)"; };
    switch (compression) {
    case TiffLzw:
    case TiffPackBits: {
        const bool lzw = compression == TiffLzw;
        const BlockEnd e = lzw ? lzwDecode(in.data(), in.size(), expected, out)
                               : packBitsDecode(in.data(), in.size(), expected, rowBytes, out);
        const std::string name = lzw ? "LZW" : "PackBits";
        switch (e) {
        case BlockEnd::Whole: return true;
        case BlockEnd::Invalid: return lost("falha no LZW");
        case BlockEnd::EndsEarly: return lost(name + " termina antes do fim do bloco" + bytes());
        case BlockEnd::Runs: return lost(name + " interrompido antes do fim do bloco" + bytes());
        case BlockEnd::NoEnd: return lost("LZW sem codigo de fim apos o bloco");
        case BlockEnd::RowCrossed: return lost("PackBits com sequencia que passa do fim da linha");
        }
        return lost("falha no " + name);
    }
    case TiffDeflate:
    case TiffDeflateOld: {
        out.clear();
        const char* fault = "?";
        const InflateStatus s = zlibUncompress(in.data(), in.size(), out, expected, &fault);
        if (s == InflateStatus::TooLarge) return lost("Deflate com dados alem do bloco");
        if (s != InflateStatus::Ok) return lost(std::string("falha no Deflate (") + fault + ")");
        if (out.size() < expected) return lost("Deflate termina antes do fim do bloco" + bytes());
        return true;
    }
    default: out.assign(in.begin(), in.begin() + long(std::min<uint64_t>(in.size(), expected))); return true;
    }
}

void undoHorizontalPredictor(std::vector<uint8_t>& block, uint64_t rows, uint64_t rowPixels, int samples,
                             int bytesPerSample, bool bigEndian) {
    const uint64_t n = uint64_t(bytesPerSample);
    const uint64_t rowBytes = rowPixels * uint64_t(samples) * n;
    const uint64_t stride = uint64_t(samples) * n;
    auto load = [&](const uint8_t* q) {
        uint64_t v = 0;
        for (uint64_t b = 0; b < n; ++b) v = bigEndian ? (v << 8 | q[b]) : (v | uint64_t(q[b]) << (8 * b));
        return v;
    };
    for (uint64_t r = 0; r < rows && (r + 1) * rowBytes <= block.size(); ++r) {
        uint8_t* row = block.data() + r * rowBytes;
        if (n == 1) {
            for (uint64_t i = stride; i < rowBytes; ++i) row[i] = uint8_t(row[i] + row[i - stride]);
            continue;
        }
        // Wider samples add as unsigned numbers of their own width; the carry past it drops.
        for (uint64_t i = stride; i + n <= rowBytes; i += n) {
            const uint64_t sum = load(row + i) + load(row + i - stride);
            for (uint64_t b = 0; b < n; ++b) row[i + (bigEndian ? n - 1 - b : b)] = uint8_t(sum >> (8 * b));
        }
    }
}

uint64_t tiffStripRows(double rowsPerStrip, uint64_t height, size_t strips, double firstStripBytes, uint64_t rowBytes,
                       bool uncompressed) {
    if (!(rowsPerStrip >= 1) || height == 0) return 0;
    if (rowsPerStrip < double(height)) return uint64_t(rowsPerStrip);
    if (strips <= 1) return height;
    // ceil(height / r) == strips for r from ceil(height / strips) to floor((height - 1) / (strips - 1)).
    const uint64_t n = uint64_t(strips);
    const uint64_t low = (height + n - 1) / n, high = (height - 1) / (n - 1);
    if (low > high) return 0;
    if (low == high) return low;
    if (uncompressed && rowBytes > 0 && firstStripBytes >= double(rowBytes) &&
        firstStripBytes <= double(height * rowBytes)) {
        const uint64_t bytes = uint64_t(firstStripBytes);
        if (bytes % rowBytes == 0 && bytes / rowBytes >= low && bytes / rowBytes <= high) return bytes / rowBytes;
    }
    return 0;
}

uint64_t tiffBlockReadBytes(double offset, double count, uint64_t fileSize, uint64_t expected, bool uncompressed) {
    if (!(count >= 1) || !(offset >= 0) || offset >= double(fileSize)) return 0;
    const uint64_t at = uint64_t(offset);
    if (at >= fileSize) return 0;
    uint64_t n = fileSize - at;
    if (count < double(n)) n = uint64_t(count);
    if (uncompressed && n > expected) n = expected;
    return n;
}

uint64_t tiffPassEnd(uint64_t first, uint64_t down, uint64_t blockHeight, uint64_t height, uint64_t step,
                     uint64_t across, uint64_t wanted) {
    const uint64_t n = std::max<uint64_t>(step, 1);
    uint64_t end = first;
    for (uint64_t blocks = 0; end < down && blocks < std::max<uint64_t>(wanted, 1); ++end) {
        const uint64_t y0 = end * blockHeight, y1 = std::min(y0 + blockHeight, height);
        if ((y0 + n - 1) / n * n < y1) blocks += across;
    }
    return end;
}

} // namespace kz
