#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kz {

// 64-bit FNV-1a as the caches of this program use it: the start value is
// 1469598103934665603 (not the customary 14695981039346656037), integers go in as
// 8 bytes little-endian and strings with their length first.
struct Fnv64 {
    uint64_t value = 1469598103934665603ull;

    void byte(uint8_t b) {
        value ^= b;
        value *= 1099511628211ull;
    }
    void u64(uint64_t v) {
        for (int i = 0; i < 8; ++i) byte(uint8_t(v >> (8 * i)));
    }
    void i64(int64_t v) { u64(uint64_t(v)); }
    // 4 bytes little-endian, for stamps defined over 32-bit values.
    void i32(int32_t i) {
        uint32_t v = uint32_t(i);
        for (int k = 0; k < 4; ++k) byte(uint8_t(v >> (8 * k)));
    }
    // The 8 bytes of the double's representation.
    void f64(double d) {
        uint64_t v;
        std::memcpy(&v, &d, 8);
        u64(v);
    }
    void str(std::string_view s) {
        u64(s.size());
        bytes(s);
    }
    // The bytes alone, without their length.
    void bytes(std::string_view s) {
        for (char c : s) byte(uint8_t(c));
    }
};

// FNV-1a with the same start value and prime, one step per 8-byte value instead of one per byte:
// each step is still a bijection of the running hash, so any single changed value changes the
// result, and a drawing of a million entities is stamped in a fraction of the time. For stamps
// that are only compared with themselves; the values differ from Fnv64's.
struct FnvWords {
    uint64_t value = Fnv64{}.value;

    void u64(uint64_t v) {
        value ^= v;
        value *= 1099511628211ull;
    }
    void i64(int64_t v) { u64(uint64_t(v)); }
    void byte(uint8_t b) { u64(b); }
    void f64(double d) {
        uint64_t v;
        std::memcpy(&v, &d, 8);
        u64(v);
    }
    // The length, then the bytes eight at a time, little-endian.
    void str(std::string_view s) {
        u64(s.size());
        size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            uint64_t w = 0;
            for (int k = 0; k < 8; ++k) w |= uint64_t(uint8_t(s[i + size_t(k)])) << (8 * k);
            u64(w);
        }
        uint64_t w = 0;
        for (int k = 0; i < s.size(); ++i, ++k) w |= uint64_t(uint8_t(s[i])) << (8 * k);
        u64(w);
    }
};

// A run of 8-byte words (little-endian) reduced to 64 bits in four independent lanes of multiply
// and rotate, joined by Fnv64: the multiplications overlap, so that the megabytes of a surface's
// mesh or contours are read at the speed of memory. Compared only with itself.
inline uint64_t laneWordsHash(const unsigned char* p, size_t words) {
    constexpr uint64_t k = 0x9E3779B97F4A7C15ull;
    const auto rotl = [](uint64_t v, int r) { return v << r | v >> (64 - r); };
    uint64_t lane[4] = {k, k ^ 1, k ^ 2, k ^ 3};
    size_t i = 0;
    for (; i + 4 <= words; i += 4)
        for (size_t l = 0; l < 4; ++l) {
            uint64_t w;
            std::memcpy(&w, p + 8 * (i + l), 8);
            lane[l] = rotl((lane[l] ^ w) * k, 27);
        }
    for (; i < words; ++i) {
        uint64_t w;
        std::memcpy(&w, p + 8 * i, 8);
        lane[0] = rotl((lane[0] ^ w) * k, 27);
    }
    Fnv64 h;
    for (uint64_t v : lane) h.u64(v);
    return h.value;
}

} // namespace kz
