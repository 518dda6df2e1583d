#include "core/document/text/fixed_decimal.h"

#include <cstdint>
#include <cstring>

namespace kz {

namespace {

__extension__ typedef unsigned __int128 Wide;

// Powers of ten a uint64_t holds up to the limit.
constexpr uint64_t kPow10[19] = {1ull,
                                 10ull,
                                 100ull,
                                 1000ull,
                                 10000ull,
                                 100000ull,
                                 1000000ull,
                                 10000000ull,
                                 100000000ull,
                                 1000000000ull,
                                 10000000000ull,
                                 100000000000ull,
                                 1000000000000ull,
                                 10000000000000ull,
                                 100000000000000ull,
                                 1000000000000000ull,
                                 10000000000000000ull,
                                 100000000000000000ull,
                                 1000000000000000000ull};
constexpr uint64_t kLimit = kPow10[18]; // 1e18: below it every scaled value fits 64 bits

constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                          "8081828384858687888990919293949596979899";

// Digits of v written backwards, ending at `end`; returns the first digit. `count` digits at
// least (leading zeros), one at least.
char* digitsBackward(char* end, uint64_t v, int count) {
    char* p = end;
    while (v >= 100) {
        const unsigned pair = unsigned(v % 100);
        v /= 100;
        p -= 2;
        std::memcpy(p, kPairs + 2 * pair, 2);
    }
    if (v >= 10) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * v, 2);
    } else {
        *--p = char('0' + v);
    }
    while (end - p < count) *--p = '0';
    return p;
}

// The work of fixedDecimalChars for one count of decimals, so that every division is by a
// constant (a multiplication).
template <int Decimals>
char* fixedChars(char* at, double value) {
    constexpr uint64_t scale = kPow10[Decimals];
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = int((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    if (biased == 0x7FF) return nullptr; // infinite or NaN
    // value = m * 2^e exactly.
    const uint64_t m = biased == 0 ? fraction : fraction | (uint64_t(1) << 52);
    const int e = biased == 0 ? -1074 : biased - 1075;
    uint64_t q = 0; // the value times 10^decimals, rounded
    if (m == 0) {
        q = 0;
    } else if (e >= 0) {
        if (e > 8) return nullptr; // at least 2^61, past the limit already
        const Wide x = (Wide(m) << e) * scale; // below 2^53 * 2^8 * 2^30: no overflow
        if (x >= kLimit) return nullptr;
        q = uint64_t(x);
    } else if (e > -64) {
        // The common case: the scaled value's fraction has fewer than 64 bits.
        const int s = -e;
        const Wide x = Wide(m) * scale; // below 2^83
        const uint64_t low = uint64_t(x) & ((uint64_t(1) << s) - 1);
        const Wide whole = x >> s;
        const uint64_t half = uint64_t(1) << (s - 1);
        Wide rounded = whole;
        if (low > half || (low == half && (uint64_t(whole) & 1) != 0)) ++rounded;
        if (rounded >= kLimit) return nullptr;
        q = uint64_t(rounded);
    } else if (e > -100) {
        const int s = -e;
        const Wide x = Wide(m) * scale;
        const Wide whole = x >> s;
        const Wide rest = x - (whole << s);
        const Wide half = Wide(1) << (s - 1);
        Wide rounded = whole;
        if (rest > half || (rest == half && (whole & 1) != 0)) ++rounded;
        q = uint64_t(rounded); // below 2^83 / 2^64: far below the limit
    } // else below half a unit of the last decimal: 0
    // Written in place: the whole part's digits counted first, each part then filled backwards.
    char* p = at;
    if (negative) *p++ = '-';
    const uint64_t whole = q / scale;
    int length = 1;
    while (length < 19 && whole >= kPow10[length]) ++length;
    p += length;
    digitsBackward(p, whole, 1);
    if constexpr (Decimals > 0) {
        *p++ = '.';
        p += Decimals;
        digitsBackward(p, q % scale, Decimals);
    }
    return p;
}

} // namespace

char* fixedDecimalChars(char* at, double value, int decimals) {
    switch (decimals) {
    case 0: return fixedChars<0>(at, value);
    case 1: return fixedChars<1>(at, value);
    case 2: return fixedChars<2>(at, value);
    case 3: return fixedChars<3>(at, value);
    case 4: return fixedChars<4>(at, value);
    case 5: return fixedChars<5>(at, value);
    case 6: return fixedChars<6>(at, value);
    case 7: return fixedChars<7>(at, value);
    case 8: return fixedChars<8>(at, value);
    case 9: return fixedChars<9>(at, value);
    default: return nullptr;
    }
}

} // namespace kz
