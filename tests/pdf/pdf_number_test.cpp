/*
 * Checks how fmtNum writes a double as fixed text with at most three decimals, no trailing zeros
 * and no exponent, first on a table of edge values and then against std::to_chars on 200000 seeded
 * random ones.
 */
#include "core/pdf/pdf_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>

using kz::pdfw::fmtNum;

TEST(PdfNumber, Formatting) {
    struct Case {
        double v;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {2, "2"},
        {1.5, "1.5"},
        {0.12345, "0.123"},
        {-0.0001, "0"},
        {-0.0, "0"},
        {0, "0"},
        {128 / 255.0, "0.502"},
        {-1.5, "-1.5"},
        {0.0625, "0.062"}, // an exact tie rounds to even on every platform
        {0.0005, "0.001"}, // the binary value lies just above the half
        {-0.0005, "-0.001"},
        {595.2755905511812, "595.276"},
        {841.8897637795276, "841.89"},
        {1234567.0004, "1234567"},
        {1e20, "100000000000000000000"},
        {-3e15, "-3000000000000000"},
        {std::nan(""), "0"},
        {inf, "0"},
        {-inf, "0"},
    };
    // Infinities and NaN come out as "0", so the result is a plain number for these too.
    for (const Case& c : cases) EXPECT_EQ(fmtNum(c.v), c.text) << c.text;
}

// The fast path never differs from the exact decimal rounding.
TEST(PdfNumber, MatchesExactRounding) {
    auto exact = [](double v) {
        // The longest double has 309 digits before the point; with a sign, the point and three
        // decimals that is 314 characters.
        char buf[400];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
        std::string s(buf, r.ptr);
        while (!s.empty() && s.back() == '0') s.pop_back();
        // With the zeros gone, "2.000" has become "2."; the point also stopped that loop, so
        // "100.000" keeps its hundred.
        if (!s.empty() && s.back() == '.') s.pop_back();
        if (s == "-0") s = "0";
        return s;
    };
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> small(-2000, 2000), big(-1e10, 1e10);
    for (int i = 0; i < 200000; ++i) {
        const double v = i % 3 == 0 ? big(rng) : small(rng);
        ASSERT_EQ(fmtNum(v), exact(v)) << v;
        // For v = 1.23456 this gives 2469 / 2000 = 1.2345.
        const double tie = std::round(v * 2000) / 2000; // values near a half thousandth
        ASSERT_EQ(fmtNum(tie), exact(tie)) << tie;
    }
}
