/*
 * Adjusts a colour until it stands out from its background, measured by the contrast of their
 * luminances. Colours that fail are blended toward a dark or light ink in tenths, and the first
 * blend that passes is taken, which keeps the change small. The alpha of the given colour is kept
 * throughout.
 */
#include "core/paint/contrast.h"

#include <cmath>

namespace kz {

namespace {

double linear(uint32_t channel) {
    const double c = double(channel & 0xFFu) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

uint32_t toward(uint32_t color, uint32_t target, double t) {
    uint32_t out = color & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const double a = double((color >> shift) & 0xFFu), b = double((target >> shift) & 0xFFu);
        // Each channel moves on its own: 200 toward 40 at t = 0.1 gives 184.
        out |= uint32_t(std::lround(a + (b - a) * t)) << shift;
    }
    return out;
}

} // namespace

double luminance(uint32_t color) {
    return 0.2126 * linear(color) + 0.7152 * linear(color >> 8) + 0.0722 * linear(color >> 16);
}

double contrastRatio(uint32_t a, uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

uint32_t readableOn(uint32_t color, uint32_t background) {
    constexpr double kEnough = 3.0;
    if (contrastRatio(color, background) >= kEnough) return color;
    // Near a luminance of 0.18 black and white contrast about equally, 0.23 / 0.05 and 1.05 / 0.23
    // both being about 4.6.
    const bool light = luminance(background) > 0.18;
    const uint32_t ink = (color & 0xFF000000u) | (light ? 0x00282828u : 0x00F0F0F0u);
    const uint32_t r = color & 0xFFu, g = (color >> 8) & 0xFFu, b = (color >> 16) & 0xFFu;
    if (r == g && g == b) return ink;
    for (int step = 1; step <= 10; ++step) {
        const uint32_t shaded = toward(color, ink, step / 10.0);
        if (contrastRatio(shaded, background) >= kEnough) return shaded;
    }
    return ink;
}

} // namespace kz
