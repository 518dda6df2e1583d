#include "core/imagery/tiff/tiff_blocks.h"

#include <cstring>

#include "core/exchange/zip/inflate.h"

namespace kz {

namespace {

// The string table of the LZW decoder, one per thread, kept for the thread's life.
struct LzwTable {
    uint16_t prefix[4096];
    uint8_t last[4096];
    uint8_t first[4096];
    uint16_t length[4096];
};

LzwTable& lzwTable() {
    thread_local LzwTable* table = nullptr;
    thread_local std::vector<LzwTable> holder;
    if (!table) {
        holder.resize(1);
        table = holder.data();
        for (int i = 0; i < 256; ++i) {
            table->prefix[i] = 0xFFFF;
            table->last[i] = table->first[i] = uint8_t(i);
            table->length[i] = 1;
        }
    }
    return *table;
}

} // namespace

bool lzwDecode(const uint8_t* in, size_t size, uint64_t expected, std::vector<uint8_t>& out) {
    LzwTable& t = lzwTable();
    out.clear();
    const uint64_t totalBits = uint64_t(size) * 8;
    uint64_t bit = 0;
    int width = 9;
    int next = 258;
    int previous = -1;
    uint8_t scratch[4096];
    auto emit = [&](int code) {
        const int n = t.length[code];
        for (int k = n - 1, c = code; k >= 0; --k) {
            scratch[k] = t.last[c];
            c = t.prefix[c];
        }
        out.insert(out.end(), scratch, scratch + n);
    };
    while (out.size() < expected) {
        if (totalBits - bit < uint64_t(width)) break;
        int code = 0;
        for (int k = 0; k < width; ++k, ++bit) code = code << 1 | ((in[bit >> 3] >> (7 - (bit & 7))) & 1);
        if (code == 257) break;
        if (code == 256) {
            next = 258;
            width = 9;
            previous = -1;
            continue;
        }
        if (previous < 0) {
            if (code > 255) return false;
            emit(code);
            previous = code;
            continue;
        }
        if (code < next && code != 256 && code != 257) {
            emit(code);
            if (next < 4096) {
                t.prefix[next] = uint16_t(previous);
                t.last[next] = t.first[code];
                t.first[next] = t.first[previous];
                t.length[next] = uint16_t(t.length[previous] + 1);
                ++next;
            }
        } else if (code == next && next < 4096) {
            t.prefix[next] = uint16_t(previous);
            t.last[next] = t.first[previous];
            t.first[next] = t.first[previous];
            t.length[next] = uint16_t(t.length[previous] + 1);
            ++next;
            emit(code);
        } else {
            return false;
        }
        previous = code;
        if (next >= (1 << width) - 1 && width < 12) ++width;
    }
    if (out.size() > expected) out.resize(size_t(expected));
    return true;
}

void packBitsDecode(const uint8_t* in, size_t size, uint64_t expected, std::vector<uint8_t>& out) {
    out.clear();
    size_t i = 0;
    while (i < size && out.size() < expected) {
        const int n = int8_t(in[i++]);
        if (n >= 0) {
            const size_t k = std::min<size_t>(size_t(n) + 1, size - i);
            out.insert(out.end(), in + i, in + i + k);
            i += k;
        } else if (n != -128) {
            if (i >= size) break;
            out.insert(out.end(), size_t(1 - n), in[i++]);
        }
    }
    if (out.size() > expected) out.resize(size_t(expected));
}

bool decodeTiffBlock(uint32_t compression, const std::vector<uint8_t>& in, uint64_t expected,
                     std::vector<uint8_t>& out, std::string& error) {
    switch (compression) {
    case TiffLzw:
        if (!lzwDecode(in.data(), in.size(), expected, out)) {
            error = "falha no LZW";
            return false;
        }
        return true;
    case TiffDeflate:
    case TiffDeflateOld:
        out.clear();
        if (in.size() < 3 || inflateRawCapped(in.data() + 2, in.size() - 2, out, expected) == InflateStatus::Damaged) {
            error = "falha no Deflate";
            return false;
        }
        return true; // a stream holding more than the block is cut to it
    case TiffPackBits: packBitsDecode(in.data(), in.size(), expected, out); return true;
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
    if (uncompressed && rowBytes > 0 && firstStripBytes >= double(rowBytes) && firstStripBytes <= double(height * rowBytes)) {
        const uint64_t bytes = uint64_t(firstStripBytes);
        if (bytes % rowBytes == 0 && bytes / rowBytes >= low && bytes / rowBytes <= high) return bytes / rowBytes;
    }
    return 0;
}

} // namespace kz
