#include "platform/win/screen_rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kz::screen {
namespace {

// Each glyph lands within an eighth of a pixel of its pen, so that every gap between the letters
// of a word is within a quarter pixel of its advance ("declividade" at an interface size,
// advances of a proportional face), where whole-pixel pens let a gap be half a pixel off.
TEST(GlyphPlace, GlyphsLandWithinAnEighthOfAPixelOfTheirPens) {
    struct Case {
        double pen;
        int pixel, phase;
    } cases[] = {{0, 0, 0},    {0.12, 0, 0},  {0.13, 0, 1},   {0.5, 0, 2},     {0.74, 0, 3},
                 {0.88, 1, 0}, {6.37, 6, 1},  {-0.3, -1, 3},  {-1.0, -1, 0},   {100.625, 100, 3}};
    for (const Case& c : cases) {
        const GlyphPlace p = glyphPlace(c.pen);
        EXPECT_EQ(p.pixel, c.pixel) << c.pen;
        EXPECT_EQ(p.phase, c.phase) << c.pen;
    }
    const double advances[] = {6.12, 6.12, 6.12, 2.44, 2.44, 5.5, 2.44, 6.12, 2.44, 6.12, 6.12}; // "declividade"
    double pen = 3.4;
    for (size_t i = 0; i + 1 < std::size(advances); ++i) {
        const GlyphPlace a = glyphPlace(pen), b = glyphPlace(pen + advances[i]);
        const double at = a.pixel + double(a.phase) / kGlyphPhases, next = b.pixel + double(b.phase) / kGlyphPhases;
        EXPECT_LE(std::fabs(at - pen), 0.125 + 1e-12) << i;
        EXPECT_LE(std::fabs((next - at) - advances[i]), 0.25 + 1e-12) << i;
        pen += advances[i];
    }
}

} // namespace
} // namespace kz::screen
