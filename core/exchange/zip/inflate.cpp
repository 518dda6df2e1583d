#include "core/exchange/zip/inflate.h"

#include <bit>
#include <cstring>

namespace kz {

namespace {

// Codes of up to kFastBits bits are found with one lookup; the rare longer ones (and the bit
// patterns no code has) fall back to canonical decoding one bit at a time.
constexpr int kFastBits = 10;
constexpr int kMaxBits = 15;

struct Huffman {
    uint16_t count[kMaxBits + 1];
    uint16_t symbol[288];
    uint32_t fast[1u << kFastBits]; // symbol << 8 | code length; 0: decode the slow way
};

// Fills the table from per-symbol code lengths (0: no code). False for over-subscribed lengths,
// which no canonical code can have; an incomplete code is accepted and fails only where a
// stream uses a pattern it lacks.
bool buildHuffman(Huffman& h, const uint8_t* lengths, int symbols) {
    std::memset(h.count, 0, sizeof h.count);
    for (int s = 0; s < symbols; ++s) ++h.count[lengths[s]];
    h.count[0] = 0;
    int left = 1;
    for (int len = 1; len <= kMaxBits; ++len) {
        left = left * 2 - h.count[len];
        if (left < 0) return false;
    }
    uint16_t offset[kMaxBits + 2];
    offset[1] = 0;
    for (int len = 1; len <= kMaxBits; ++len) offset[len + 1] = uint16_t(offset[len] + h.count[len]);
    for (int s = 0; s < symbols; ++s)
        if (lengths[s]) h.symbol[offset[lengths[s]]++] = uint16_t(s);
    std::memset(h.fast, 0, sizeof h.fast);
    uint32_t code = 0;
    int index = 0;
    for (int len = 1; len <= kFastBits; ++len) {
        for (int k = 0; k < h.count[len]; ++k, ++code) {
            // Codes enter the stream most significant bit first: the table is indexed reversed.
            uint32_t reversed = 0;
            for (int b = 0; b < len; ++b) reversed |= ((code >> b) & 1u) << (len - 1 - b);
            const uint32_t entry = uint32_t(h.symbol[index++]) << 8 | uint32_t(len);
            for (uint32_t r = reversed; r < (1u << kFastBits); r += 1u << len) h.fast[r] = entry;
        }
        code <<= 1;
    }
    return true;
}

// The bit reader: a 64-bit buffer refilled a word at a time while eight bytes remain, then byte
// by byte with zeros past the end; reading into those zeros is noticed by overrun().
struct BitReader {
    const uint8_t* in;
    uint64_t length;
    uint64_t pos = 0; // next byte to load, counting the zeros loaded past the end
    uint64_t buf = 0;
    int count = 0;

    void refill() {
        if (pos <= length && length - pos >= 8) {
            uint64_t word;
            std::memcpy(&word, in + pos, 8);
            if constexpr (std::endian::native == std::endian::big) word = byteSwap(word);
            buf |= word << count;
            pos += uint64_t(63 - count) >> 3;
            count |= 56;
            return;
        }
        while (count <= 56) {
            if (pos < length) buf |= uint64_t(in[pos]) << count;
            ++pos;
            count += 8;
        }
    }
    static uint64_t byteSwap(uint64_t v) {
        uint64_t r = 0;
        for (int i = 0; i < 8; ++i) r = r << 8 | ((v >> (8 * i)) & 0xFF);
        return r;
    }
    bool overrun() const { return pos > length && (pos - length) * 8 > uint64_t(count); }
    uint32_t take(int n) {
        const uint32_t v = uint32_t(buf & ((uint64_t(1) << n) - 1));
        buf >>= n;
        count -= n;
        return v;
    }
    // One symbol; -1 when the bits match no code. Needs 15 bits in the buffer.
    int decode(const Huffman& h) {
        const uint32_t e = h.fast[buf & ((1u << kFastBits) - 1)];
        if (e) {
            take(int(e & 0xFF));
            return int(e >> 8);
        }
        uint64_t bits = buf;
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= kMaxBits; ++len) {
            code |= int(bits & 1);
            bits >>= 1;
            const int c = h.count[len];
            if (code - c < first) {
                take(len);
                return h.symbol[index + code - first];
            }
            index += c;
            first = (first + c) << 1;
            code <<= 1;
        }
        return -1;
    }
};

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

struct FixedTables {
    Huffman lit, dist;
    FixedTables() {
        uint8_t lengths[288];
        for (int s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        buildHuffman(lit, lengths, 288);
        for (int s = 0; s < 30; ++s) lengths[s] = 5; // distance codes 30 and 31 do not decode
        buildHuffman(dist, lengths, 30);
    }
};

const FixedTables& fixedTables() {
    static const FixedTables built; // one-time initialisation, safe across threads
    return built;
}

class Inflater {
public:
    Inflater(const uint8_t* bytes, uint64_t length, std::vector<uint8_t>& out, uint64_t cap)
        : bits_{bytes, length}, out_(out), o_(out.size()), limit_(cap > UINT64_MAX - o_ ? UINT64_MAX : o_ + cap) {}

    InflateStatus run(uint64_t* consumed) {
        const InflateStatus s = blocks();
        out_.resize(o_);
        if (s == InflateStatus::Ok && consumed) {
            const uint64_t at = bits_.pos - uint64_t(bits_.count / 8);
            *consumed = at < bits_.length ? at : bits_.length;
        }
        return s;
    }

private:
    BitReader bits_;
    std::vector<uint8_t>& out_;
    uint64_t o_;     // bytes of out_ in use; the vector is kept longer as room to write into
    uint64_t limit_; // o_ may not pass it
    Huffman lit_, dist_;

    InflateStatus blocks() {
        for (;;) {
            bits_.refill();
            const uint32_t final = bits_.take(1), type = bits_.take(2);
            InflateStatus s = InflateStatus::Damaged;
            if (type == 0) s = stored();
            else if (type == 1) s = codes(fixedTables().lit, fixedTables().dist);
            else if (type == 2) s = dynamic() ? codes(lit_, dist_) : InflateStatus::Damaged;
            if (s != InflateStatus::Ok) return s;
            if (bits_.overrun()) return InflateStatus::Damaged;
            if (final) return InflateStatus::Ok;
        }
    }

    // Room for n more bytes and 8 of slack for the word-wise copy.
    bool room(uint64_t n) {
        if (n > limit_ - o_) return false;
        if (o_ + n + 8 > out_.size()) {
            uint64_t want = out_.size() < 32768 ? 65536 : uint64_t(out_.size()) * 2;
            if (want < o_ + n + 8) want = o_ + n + 8;
            const uint64_t most = limit_ == UINT64_MAX ? UINT64_MAX : limit_ + 8;
            if (want > most) want = most;
            out_.resize(size_t(want));
        }
        return true;
    }

    InflateStatus stored() {
        bits_.take(bits_.count & 7);
        bits_.pos -= uint64_t(bits_.count / 8);
        bits_.buf = 0;
        bits_.count = 0;
        const uint64_t pos = bits_.pos, length = bits_.length;
        if (pos > length || length - pos < 4) return InflateStatus::Damaged;
        const uint32_t len = uint32_t(bits_.in[pos]) | uint32_t(bits_.in[pos + 1]) << 8;
        if (length - pos - 4 < len) return InflateStatus::Damaged;
        if (!room(len)) {
            // The bytes up to the cap go out first, so that the caller holds all it allowed.
            const uint64_t fit = limit_ - o_;
            room(fit);
            std::memcpy(out_.data() + o_, bits_.in + pos + 4, size_t(fit));
            o_ += fit;
            return InflateStatus::TooLarge;
        }
        if (len) std::memcpy(out_.data() + o_, bits_.in + pos + 4, len);
        o_ += len;
        bits_.pos = pos + 4 + len;
        return InflateStatus::Ok;
    }

    bool dynamic() {
        static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        bits_.refill();
        const int hlit = int(bits_.take(5)) + 257, hdist = int(bits_.take(5)) + 1, hclen = int(bits_.take(4)) + 4;
        if (hlit > 286 || hdist > 30) return false;
        uint8_t lengths[286 + 30] = {};
        for (int k = 0; k < hclen; ++k) {
            if (k % 16 == 0) bits_.refill();
            lengths[kOrder[k]] = uint8_t(bits_.take(3));
        }
        Huffman lencode;
        if (!buildHuffman(lencode, lengths, 19)) return false;
        std::memset(lengths, 0, sizeof lengths);
        const int total = hlit + hdist;
        for (int n = 0; n < total;) {
            bits_.refill();
            const int sym = bits_.decode(lencode);
            if (sym < 0) return false;
            if (sym < 16) {
                lengths[n++] = uint8_t(sym);
                continue;
            }
            int repeat = 0;
            uint8_t value = 0;
            if (sym == 16) {
                if (n == 0) return false;
                value = lengths[n - 1];
                repeat = 3 + int(bits_.take(2));
            } else if (sym == 17) {
                repeat = 3 + int(bits_.take(3));
            } else {
                repeat = 11 + int(bits_.take(7));
            }
            if (n + repeat > total) return false;
            while (repeat--) lengths[n++] = value;
        }
        if (bits_.overrun()) return false;
        return buildHuffman(lit_, lengths, hlit) && buildHuffman(dist_, lengths + hlit, hdist);
    }

    InflateStatus codes(const Huffman& lit, const Huffman& dist) {
        for (;;) {
            bits_.refill();
            const int sym = bits_.decode(lit);
            if (sym < 256) {
                if (sym < 0 || bits_.overrun()) return InflateStatus::Damaged;
                if (o_ >= limit_) return InflateStatus::TooLarge;
                if (o_ + 9 > out_.size()) room(1);
                out_[size_t(o_++)] = uint8_t(sym);
                continue;
            }
            if (sym == 256) return InflateStatus::Ok;
            if (sym > 285) return InflateStatus::Damaged;
            const uint32_t len = kLengthBase[sym - 257] + bits_.take(kLengthExtra[sym - 257]);
            const int dsym = bits_.decode(dist);
            if (dsym < 0 || dsym > 29) return InflateStatus::Damaged;
            const uint64_t d = kDistBase[dsym] + bits_.take(kDistExtra[dsym]);
            if (bits_.overrun() || d > o_) return InflateStatus::Damaged;
            if (!room(len)) {
                const uint64_t fit = limit_ - o_;
                room(fit);
                for (uint64_t k = 0; k < fit; ++k, ++o_) out_[size_t(o_)] = out_[size_t(o_ - d)];
                return InflateStatus::TooLarge;
            }
            uint8_t* to = out_.data() + o_;
            const uint8_t* from = to - d;
            if (d >= 8) {
                // Word copies: each 8-byte piece reads bytes already written; the last may run
                // up to 7 bytes past the match into the slack room() keeps.
                for (uint32_t k = 0; k < len; k += 8) std::memcpy(to + k, from + k, 8);
            } else {
                for (uint32_t k = 0; k < len; ++k) to[k] = from[k];
            }
            o_ += len;
        }
    }
};

} // namespace

InflateStatus inflateRawCapped(const uint8_t* bytes, uint64_t length, std::vector<uint8_t>& out, uint64_t maxOutput,
                               uint64_t* consumed) {
    Inflater inflater(bytes, length, out, maxOutput);
    return inflater.run(consumed);
}

bool inflateRaw(const uint8_t* bytes, uint64_t length, std::vector<uint8_t>& out) {
    return inflateRawCapped(bytes, length, out) == InflateStatus::Ok;
}

} // namespace kz
