#include "core/exchange/zip/deflate.h"

#include <array>
#include <bit>
#include <cstring>

namespace kz {

namespace {

constexpr int64_t kWindow = 32768;
constexpr int kMinMatch = 3, kMaxMatch = 258, kChainLimit = 16, kGoodMatch = 8;
constexpr uint32_t kHashSize = 32768, kWindowMask = uint32_t(kWindow - 1);

uint32_t reverseBits(uint32_t code, int length) {
    uint32_t r = 0;
    for (int b = 0; b < length; ++b) r |= ((code >> b) & 1u) << (length - 1 - b);
    return r;
}

// The fixed code (RFC 1951, 3.2.6) as bits ready for the LSB-first writer: each literal/length
// symbol's code reversed; each match length's code with its extra bits behind it; each distance
// code (5 bits) with its extra bits.
struct FixedCodes {
    std::array<uint32_t, 288> lit{};
    std::array<uint8_t, 288> litBits{};
    std::array<uint32_t, 259> len{}; // by match length 3..258
    std::array<uint8_t, 259> lenBits{};
    std::array<uint8_t, 512> distSym{}; // distance - 1 below 256, else 256 + ((distance - 1) >> 7)

    FixedCodes() {
        for (uint32_t s = 0; s < 288; ++s) {
            uint32_t code;
            int bits;
            if (s < 144) code = 0x30 + s, bits = 8;
            else if (s < 256) code = 0x190 + (s - 144), bits = 9;
            else if (s < 280) code = s - 256, bits = 7;
            else code = s - 280 + 0xC0, bits = 8;
            lit[s] = reverseBits(code, bits);
            litBits[s] = uint8_t(bits);
        }
        static constexpr uint16_t base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr uint8_t extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        for (int l = kMinMatch; l <= kMaxMatch; ++l) {
            int s = 28;
            if (l != 258)
                while (s > 0 && (base[s] > l || s == 28)) --s;
            const uint32_t sym = uint32_t(257 + s);
            len[size_t(l)] = lit[sym] | uint32_t(l - base[s]) << litBits[sym];
            lenBits[size_t(l)] = uint8_t(litBits[sym] + extra[s]);
        }
        static constexpr uint16_t dbase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                               33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        for (int d = 1; d <= 32768; ++d) {
            int s = 29;
            while (dbase[s] > d) --s;
            const int slot = d <= 256 ? d - 1 : 256 + ((d - 1) >> 7);
            distSym[size_t(slot)] = uint8_t(s);
        }
    }
};

const FixedCodes& fixedCodes() {
    static const FixedCodes built;
    return built;
}

constexpr uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// ((b0 * 0x1E35A7BD) ^ (b1 << 8) ^ (b2 << 16)) * 0x9E3779B1 >> 17, wrapping in 32 bits.
inline uint32_t hash3(const uint8_t* p) {
    return ((uint32_t(p[0]) * 0x1E35A7BDu ^ uint32_t(p[1]) << 8 ^ uint32_t(p[2]) << 16) * 0x9E3779B1u) >> 17;
}

// LSB-first bit writer into a buffer sized for the worst case (9 bits per input byte).
struct BitWriter {
    uint8_t* out;
    size_t n = 0;
    uint64_t acc = 0;
    int bits = 0;
    void put(uint32_t value, int count) {
        acc |= uint64_t(value) << bits;
        bits += count;
        if (bits >= 32) {
            const uint32_t w = uint32_t(acc);
            out[n] = uint8_t(w);
            out[n + 1] = uint8_t(w >> 8);
            out[n + 2] = uint8_t(w >> 16);
            out[n + 3] = uint8_t(w >> 24);
            n += 4;
            acc >>= 32;
            bits -= 32;
        }
    }
    void flush() {
        while (bits > 0) {
            out[n++] = uint8_t(acc);
            acc >>= 8;
            bits -= 8;
        }
        bits = 0;
    }
};

// Common prefix of a and b, at most `most` bytes, eight at a time.
inline int matchLength(const uint8_t* a, const uint8_t* b, int most) {
    int n = 0;
    while (n + 8 <= most) {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) {
            if constexpr (std::endian::native == std::endian::little) return n + std::countr_zero(x ^ y) / 8;
            else return n + std::countl_zero(x ^ y) / 8;
        }
        n += 8;
    }
    while (n < most && a[n] == b[n]) ++n;
    return n;
}

} // namespace

std::vector<uint8_t> deflateRaw(const uint8_t* data, uint64_t length) {
    const FixedCodes& fc = fixedCodes();
    std::vector<uint8_t> out(size_t(length + length / 8 + 64));
    BitWriter w{out.data()};
    w.put(3, 3); // BFINAL = 1, BTYPE = 01
    // Positions fit 32 bits (inputs stay below 2 GiB), which keeps both tables in the cache.
    std::vector<int32_t> head(kHashSize, -1);
    // Chain links by position within the window: a link older than the window is never
    // followed, so the window's worth of links gives what one per input byte would.
    std::vector<int32_t> chain(size_t(length < uint64_t(kWindow) ? (length ? length : 1) : kWindow), -1);
    const uint32_t chainMask = length < uint64_t(kWindow) ? 0xFFFFFFFFu : kWindowMask;
    const int64_t n = int64_t(length);
    auto insert = [&](int64_t p) {
        const uint32_t h = hash3(data + p);
        chain[size_t(uint32_t(p) & chainMask)] = head[h];
        head[h] = int32_t(p);
    };
    for (int64_t i = 0; i < n;) {
        int best = 0;
        int64_t bestDist = 0;
        if (i + 2 < n) {
            int64_t cand = head[hash3(data + i)];
            const int most = n - i < kMaxMatch ? int(n - i) : kMaxMatch;
            const uint8_t* here = data + i;
            int limit = kChainLimit;
            for (int k = 0; k < limit && cand >= 0 && i - cand <= kWindow; ++k) {
                const uint8_t* there = data + cand;
                if (there[best] == here[best] && there[0] == here[0] && there[1] == here[1]) {
                    const int l = matchLength(there, here, most);
                    if (l > best) {
                        best = l;
                        bestDist = i - cand;
                        if (l >= most) break;
                        // A good match already: look at fewer further candidates (as zlib does past its good length).
                        if (l >= kGoodMatch && limit == kChainLimit) limit = k + 1 + kChainLimit / 4;
                    }
                }
                cand = chain[size_t(uint32_t(cand) & chainMask)];
            }
        }
        if (best >= kMinMatch) {
            w.put(fc.len[size_t(best)], fc.lenBits[size_t(best)]);
            const int d = int(bestDist);
            const int ds = fc.distSym[size_t(d <= 256 ? d - 1 : 256 + ((d - 1) >> 7))];
            w.put(reverseBits(uint32_t(ds), 5) | uint32_t(d - kDistBase[ds]) << 5, 5 + kDistExtra[ds]);
            const int64_t end = i + best;
            for (int64_t p = i; p < end; ++p)
                if (p + 2 < n) insert(p);
            i = end;
        } else {
            w.put(fc.lit[data[i]], fc.litBits[data[i]]);
            if (i + 2 < n) insert(i);
            ++i;
        }
    }
    w.put(0, 7); // end of block, symbol 256
    w.flush();
    out.resize(w.n);
    return out;
}

} // namespace kz
