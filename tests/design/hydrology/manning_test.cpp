/*
 * Checks the Manning report line by line against Portuguese text with decimal commas, then the
 * bare flow formula against hand geometry. The report tests start from default inputs and
 * overwrite single slots of the values array, so each case depends on the defaults it leaves
 * alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/design/hydrology/manning.h"

namespace {

TEST(Manning, DefaultsGiveTheHandCheckedPipe) {
    kz::ManningInputs in;
    const std::vector<std::string> lines = kz::manningReport(in);
    const std::vector<std::string> expected = {
        "MANNING - Tubo circular  D = 0,600 m, i = 1,000%, n = 0,0130",
        "Capacidade com lamina 0,450 m: Q = 0,5599 m3/s (559,9 L/s)",
        "Para Q = 0,1000 m3/s: lamina y = 0,164 m (y/D = 0,27), V = 1,60 m/s, Froude = 1,49 (supercritico)",
        "OK: lamina dentro do limite.",
    };
    EXPECT_EQ(lines, expected);
}

TEST(Manning, SectionsAndBounds) {
    struct Case {
        int section;
        double q, n, z, limit;
        size_t lines;
        std::string last; // start of the last line
    };
    // The report's length shows how far it got: 2 lines without a design flow, 3 when the flow
    // does not fit, 4 when a depth was found and held against the limit. In the second case 0.6
    // m3/s exceeds the 0.5599 the pipe carries at 0.75 D, yet still fits.
    const Case cases[] = {
        {0, 1.0, 0.013, 1, 0.75, 3, "Q = 1,0000 m3/s NAO CABE"},            // above the pipe's greatest flow
        {0, 0.6, 0.013, 1, 0.75, 4, "ATENCAO: lamina acima do limite"},     // between 0.75 D and 0.938 D
        {2, 0.1, 0.013, 0, 0.15, 3, "Q = 0,1000 m3/s NAO CABE"},            // a gutter without cross slope
        {1, 0.5, 0.025, 1, 1.0, 4, "OK: lamina dentro do limite."},
        {7, 0.0, 0.0, 1, 0.75, 2, "Capacidade com lamina 0,750 m"}, // any other: the gutter; no design flow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        kz::ManningInputs in;
        in.sectionKind = c.section;
        in.values[0] = c.q;
        in.values[2] = c.n;
        in.values[5] = c.z;
        in.values[6] = c.limit;
        const std::vector<std::string> lines = kz::manningReport(in);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.back().rfind(c.last, 0), 0u) << lines.back();
        // The report raises a too small roughness in the caller's inputs: the last case enters
        // with n = 0.
        EXPECT_GE(in.values[2], 0.0001);
    }
}

TEST(Manning, PipeLimitAboveOneIsTheFullDiameter) {
    kz::ManningInputs in;
    in.values[6] = 1.5;
    const std::vector<std::string> lines = kz::manningReport(in);
    // The depth is capped at D = 0.600 m for the calculation only; the typed 1.5 stays in the
    // inputs.
    EXPECT_EQ(in.values[6], 1.5);
    EXPECT_EQ(lines[1].rfind("Capacidade com lamina 0,600 m", 0), 0u);
}

TEST(Manning, FlowOfTheSections) {
    double a = 0, t = 0;
    // A full pipe of 1 m: A = pi/4, P = pi, on 1 % with n 0.013.
    EXPECT_NEAR(kz::manningFlow(0, 1, 0, 0, 1, 0.01, 0.013, &a, &t), std::pow(0.25, 2.0 / 3.0) * 0.785398 * 0.1 / 0.013,
                1e-4);
    EXPECT_NEAR(a, 0.785398, 1e-6);
    // Trapezoid with bottom 2, side slope 1.5 and depth 0.5: the top width is 2 + 2 x 1.5 x 0.5 =
    // 3.5.
    kz::manningFlow(1, 0, 2, 1.5, 0.5, 0.01, 0.02, &a, &t);
    EXPECT_NEAR(a, (2 + 0.75) * 0.5, 1e-12);
    EXPECT_NEAR(t, 3.5, 1e-12);
    EXPECT_EQ(kz::manningFlow(1, 0, 2, 1.5, 0.5, 0, 0.02), 0); // no slope, no flow
}

} // namespace
