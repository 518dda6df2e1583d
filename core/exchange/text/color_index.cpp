#include "core/exchange/text/color_index.h"

#include <cmath>

namespace kz {

namespace {

struct Rgb {
    int32_t r, g, b;
};

constexpr Rgb kStandard[] = {{255, 0, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},  {0, 0, 255},
                             {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};

int64_t distance2(Rgb a, int32_t r, int32_t g, int32_t b) {
    const int64_t dr = a.r - r, dg = a.g - g, db = a.b - b;
    return dr * dr + dg * dg + db * db;
}

// The hue circle colour of hue h (degrees) at shade v, as the colour table is laid out.
Rgb hueColor(double h, double v) {
    const auto c = int32_t(v * 255);
    const auto x = int32_t((1 - std::fabs(std::fmod(h / 60, 2.0) - 1)) * v * 255);
    if (h < 60) return {c, x, 0};
    if (h < 120) return {x, c, 0};
    if (h < 180) return {0, c, x};
    if (h < 240) return {0, x, c};
    if (h < 300) return {x, 0, c};
    return {c, 0, x};
}

} // namespace

int32_t nearestColorIndex(int32_t red, int32_t green, int32_t blue) {
    int32_t best = 7;
    int64_t bestDistance = int64_t(1) << 40;
    const auto consider = [&](Rgb c, int32_t index) {
        const int64_t d = distance2(c, red, green, blue);
        if (d < bestDistance) {
            bestDistance = d;
            best = index;
        }
    };
    for (int32_t i = 0; i < 9; ++i) consider(kStandard[i], i + 1);
    consider({0, 0, 0}, 7);
    for (int32_t k = 0; k < 24; ++k) {
        consider(hueColor(15.0 * k, 1.0), 10 + 10 * k);
        consider(hueColor(15.0 * k, 0.65), 14 + 10 * k);
    }
    return best;
}

} // namespace kz
