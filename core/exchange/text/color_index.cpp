/*
 * Computes a 255-colour indexed palette once, on first use, and serves lookups both ways from it:
 * index to packed colour, and colour to nearest index. Entry 0 stays unused.
 */
#include "core/exchange/text/color_index.h"

#include <array>
#include <cmath>

namespace kz {

namespace {

struct Rgb {
    int32_t r, g, b;
};

constexpr Rgb kStandard[9] = {{255, 0, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},  {0, 0, 255},
                              {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};

// Expects 1 to 255. From 10 to 249 the tens choose the hue and the last digit the shade: 30 gives
// c = 0.5, hence (255, 127, 0), and the odd 31 is mixed half with white, (255, 191, 127).
Rgb paletteRgb(int32_t i) {
    if (i <= 9) return kStandard[i - 1];
    if (i >= 250) {
        static constexpr int32_t kGreys[6] = {51, 92, 133, 174, 215, 255};
        const int32_t g = kGreys[i - 250];
        return {g, g, g};
    }
    const double c = (std::floor(i / 10.0) - 1) * 15 / 60;
    const double f = c - std::floor(c);
    double r = 0, g = 0, b = 0;
    switch (int(c)) {
    case 0: r = 1, g = f, b = 0; break;
    case 1: r = 1 - f, g = 1, b = 0; break;
    case 2: r = 0, g = 1, b = f; break;
    case 3: r = 0, g = 1 - f, b = 1; break;
    case 4: r = f, g = 0, b = 1; break;
    default: r = 1, g = 0, b = 1 - f; break;
    }
    if (i % 10 % 2 == 1) r = 0.5 * r + 0.5, g = 0.5 * g + 0.5, b = 0.5 * b + 0.5;
    static constexpr double kBright[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    const double v = kBright[(i % 10) / 2];
    return {int32_t(r * v * 255), int32_t(g * v * 255), int32_t(b * v * 255)};
}

struct Palette {
    std::array<Rgb, 256> rgb{};
    Palette() {
        for (int32_t i = 1; i <= 255; ++i) {
            Rgb c = paletteRgb(i);
            for (int32_t j = 1; j < i; ++j)
                if (rgb[size_t(j)].r == c.r && rgb[size_t(j)].g == c.g && rgb[size_t(j)].b == c.b) {
                    // Keeps a repeated colour reachable in the nearest search, where the lower
                    // index wins ties: 10 computes as (255, 0, 0), already held by 1, and becomes
                    // (254, 0, 0).
                    if (c.r == 255) --c.r;
                    if (c.g == 255) --c.g;
                    if (c.b == 255) --c.b;
                    break;
                }
            rgb[size_t(i)] = c;
        }
    }
};

const Palette& palette() {
    static const Palette built;
    return built;
}

int64_t distance2(Rgb a, int32_t r, int32_t g, int32_t b) {
    const int64_t dr = a.r - r, dg = a.g - g, db = a.b - b;
    return dr * dr + dg * dg + db * db;
}

} // namespace

// Packed as alpha, blue, green, red, so index 1 gives 0xFF0000FF; 64 bits leave -1 free for an
// index out of range.
int64_t kmlAciColor(int32_t index) {
    if (index < 1 || index > 255) return -1;
    const Rgb c = palette().rgb[size_t(index)];
    return int64_t(0xFF000000u | uint32_t(c.b) << 16 | uint32_t(c.g) << 8 | uint32_t(c.r));
}

int32_t nearestColorIndex(int32_t red, int32_t green, int32_t blue) {
    // Index 7 also stands for black, so the search starts from it at black's distance: (20, 20,
    // 20) returns 7, not the grey 250.
    int32_t best = 7;
    int64_t bestDistance = distance2({0, 0, 0}, red, green, blue);
    for (int32_t i = 1; i <= 255; ++i) {
        const int64_t d = distance2(palette().rgb[size_t(i)], red, green, blue);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace kz
