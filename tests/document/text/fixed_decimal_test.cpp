#include "core/document/text/fixed_decimal.h"
#include "core/document/text/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The full conversion the quick one must match byte for byte.
std::string fullFixed(double v, int decimals) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

// The quick text, or "(full)" where it leaves the value to the full conversion.
std::string quickFixed(double v, int decimals) {
    char buf[32];
    const char* end = kz::fixedDecimalChars(buf, v, decimals);
    return end ? std::string(buf, size_t(end - buf)) : std::string("(full)");
}

// Same text wherever the quick form answers; true when it answered.
bool sameText(double v, int decimals) {
    const std::string quick = quickFixed(v, decimals);
    if (quick == "(full)") return false;
    EXPECT_EQ(quick, fullFixed(v, decimals)) << std::hexfloat << v << " with " << decimals;
    return true;
}

double fromBits(uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

TEST(FixedDecimal, EdgeCases) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {0.0, -0.0, 1.0, -1.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 0.0625, 1.0 / 128, -1.0 / 128,
                             // halfway in binary at six decimals: odd multiples of 2^-7 .. 2^-20
                             3.0 / 128, 5.0 / 256, 1.0 / 1024, 7.0 / 2048, 1.0 / 4096, 1.0 / 65536, 1.0 / 1048576,
                             7412345.0078125, -312456.0234375, 0.9999995, 0.99999949999999999, 9.9999999995,
                             999999.9999995, 0.0000005, -0.0000005, 0.00000049999999, 1e-7, -1e-7, 1e-300,
                             -1e-300, 4.9406564584124654e-324, -4.9406564584124654e-324, 2.2250738585072014e-308,
                             std::nextafter(1e12, 0.0), 1e12, 999999999999.9999, 123456789012.345678,
                             9007199254740992.0, 9007199254740993.0, 1e17, 9.99999999999999e17, 1e18, 1e19, 1e300,
                             -1e300, std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                             812.345, 0.1, 0.2, 0.3, 2.675, 1.005, 1234.5678};
    int answered = 0;
    for (double v : values)
        for (int d = 0; d <= 9; ++d) answered += sameText(v, d);
    EXPECT_GT(answered, 400);
    // Every binary magnitude, where scaling by the power of ten could overflow or lose a bit.
    for (int k = -1074; k <= 1023; ++k)
        for (double mantissa : {1.0, 1.5, 1.9999999999999998})
            for (int d = 0; d <= 9; ++d) {
                sameText(std::ldexp(mantissa, k), d);
                sameText(-std::ldexp(mantissa, k), d);
            }

    EXPECT_EQ(quickFixed(-0.0, 6), "-0.000000");
    EXPECT_EQ(quickFixed(-1e-9, 6), "-0.000000");
    EXPECT_EQ(quickFixed(2.5, 0), "2");
    EXPECT_EQ(quickFixed(1.0 / 128, 6), "0.007812"); // an exact halfway case goes to even
    EXPECT_EQ(quickFixed(3.0 / 128, 6), "0.023438");
    for (double v : {inf, -inf, nan, -nan}) EXPECT_EQ(quickFixed(v, 6), "(full)");
    EXPECT_EQ(quickFixed(1.0, 10), "(full)");
    EXPECT_EQ(quickFixed(1.0, -1), "(full)");
    EXPECT_EQ(quickFixed(1e18, 0), "(full)");
    EXPECT_EQ(quickFixed(1e12, 6), "(full)");

    // The writers' forms keep their handling of what the quick form leaves out.
    std::string out;
    kz::appendFixed(out, nan, 6);
    kz::appendFixed(out, -inf, 3);
    EXPECT_EQ(out, "0.0000000.000");
    EXPECT_EQ(kz::formatFixed(1.0, -1), "1.000000");
    EXPECT_EQ(kz::formatFixed(1e70, 2).size(), 63u);
}

// Random doubles of every magnitude, coordinates as surveys hold them, decimal texts read back
// (the nearest double to a number of few decimals, where rounding is closest to a tie) and
// exact binary halves, at every count of decimals the quick form takes.
TEST(FixedDecimal, LargeRandomTableMatchesTheFullConversion) {
    std::mt19937_64 rng(20240613);
    std::vector<double> values;
    std::uniform_int_distribution<int> exponent(-40, 60);
    for (int i = 0; i < 200000; ++i) {
        // Any bit pattern, and one with an exponent near the fast range.
        values.push_back(fromBits(rng()));
        const uint64_t mant = rng() & ((uint64_t(1) << 52) - 1);
        const uint64_t biased = uint64_t(1023 + exponent(rng));
        values.push_back(fromBits((rng() & (uint64_t(1) << 63)) | (biased << 52) | mant));
    }
    std::uniform_real_distribution<double> north(7000000.0, 10000000.0), east(100000.0, 900000.0), z(-500, 9000);
    for (int i = 0; i < 200000; ++i) {
        values.push_back(north(rng));
        values.push_back(east(rng));
        values.push_back(z(rng));
    }
    for (int i = 0; i < 200000; ++i) {
        const int64_t units = int64_t(rng() % 100000000000000ull) - 50000000000000ll;
        const int places = int(rng() % 10);
        const std::string text = std::to_string(units / 1000000) + "." + std::to_string(std::llabs(units % 1000000));
        double v = 0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        values.push_back(v);
        values.push_back(double(units) / std::pow(10.0, places + 1) + 0.5 / std::pow(10.0, places));
        values.push_back(std::ldexp(double(int64_t(rng() % 2000001) - 1000000) * 2 + 1, -int(rng() % 40)));
    }
    int64_t answered = 0, asked = 0;
    for (double v : values)
        for (int d = 0; d <= 9; ++d) {
            ++asked;
            answered += sameText(v, d);
            if (::testing::Test::HasFailure()) return; // one value is enough to show a fault
        }
    // Most of the table is in the quick range: the comparison is not vacuous.
    EXPECT_GT(answered, asked / 2);
}

} // namespace
