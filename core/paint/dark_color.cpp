/*
 * Takes a colour apart into hue, saturation and lightness, moves the lightness along one of two
 * straight lines, and rebuilds the channels through hueChannel, with greys leaving before any hue
 * is computed.
 */
#include "core/paint/dark_color.h"

#include <algorithm>
#include <cmath>

namespace kz {

namespace {

uint32_t toByte(double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

// Standard HSL helper: one channel from the hue t (turns) and the bounds p, q.
double hueChannel(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

} // namespace

uint32_t darkColor(uint32_t color, bool isPen) {
    const uint32_t alpha = color & 0xFF000000u;
    const uint32_t rb = color & 0xFF, gb = (color >> 8) & 0xFF, bb = (color >> 16) & 0xFF;
    const double r = rb / 255.0, g = gb / 255.0, b = bb / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double lum = (mx + mn) / 2, chroma = mx - mn;

    // Fills get no such exemption: an opaque white fill goes on to lightness 0.2646 and becomes
    // 0xFF434343.
    if (alpha == 0xFF000000u && isPen && rb >= 250 && gb >= 250 && bb >= 250) return color;
    if (alpha != 0xFF000000u && lum < 0.3) return color;

    // Light colours: L' = (L - 0.62) * 0.42 + 0.105; dark ones: L' = 0.93 - 0.72 * L.
    const bool light = lum >= 0.62;
    const double newLum = light ? (lum - 0.62) * 0.42 + 0.105 : 0.93 - 0.72 * lum;
    auto grey = [&] {
        const uint32_t v = toByte(newLum);
        return alpha | v | (v << 8) | (v << 16);
    };
    // Must come before the steps below: the hue divides by chroma, and for white the saturation's
    // divisor is zero too.
    if (chroma <= 0.000001) return grey();

    const double sat = lum > 0.5 ? chroma / (2 - mx - mn) : chroma / (mx + mn);
    double hue; // in sixths of a turn
    // Adding 6 keeps the hue from going negative: (1, 0, 0.5) gives 5.5, not -0.5.
    if (mx == r) hue = (g - b) / chroma + (g < b ? 6 : 0);
    else if (mx == g) hue = (b - r) / chroma + 2;
    else hue = (r - g) / chroma + 4;
    const double newSat = std::min(1.0, sat * (light ? 0.85 : 0.9));
    if (newSat <= 0.000001) return grey();

    const double q = newLum < 0.5 ? newLum * (1 + newSat) : newLum + newSat - newLum * newSat;
    const double p = 2 * newLum - q;
    const double h = hue / 6;
    // The thirds leave 0..1 by less than one turn, so hueChannel's single wrap is enough.
    return alpha | toByte(hueChannel(p, q, h + 1.0 / 3)) | (toByte(hueChannel(p, q, h)) << 8) |
        (toByte(hueChannel(p, q, h - 1.0 / 3)) << 16);
}

} // namespace kz
