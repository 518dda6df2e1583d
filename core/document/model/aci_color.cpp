/*
 * Converts a colour index to a packed colour word: fixed values for 1 to 9, a computed hue wheel
 * up to 249, a grey ramp up to 255 and white for the rest.
 */
#include "core/document/model/aci_color.h"

#include <algorithm>
#include <cmath>

namespace kz {

namespace {

constexpr uint32_t word(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16) | 0xFF000000u; }

// 10..249: hue 15 degrees per ten indices, full saturation and value; an odd last digit is
// the pale tone (c / 2 + 1/2), and the last digit picks the shade.
uint32_t hueShade(int32_t index) {
    // Index 31 gives hue 30, so sector 0 with f = 0.5 and (1, 0.5, 0). The odd digit lifts it to
    // (1, 0.75, 0.5), and shade 1.0 truncates to bytes 255, 191, 127. The last index, 249, gives
    // hue 345, so the sector stays within 0 to 5.
    double hue = 15.0 * (index / 10 - 1);
    double h = hue / 60.0;
    int sector = int(std::floor(h));
    double f = h - sector;
    double r = 0, g = 0, b = 0;
    switch (sector) {
    case 0:
        r = 1;
        g = f;
        b = 0;
        break;
    case 1:
        r = 1 - f;
        g = 1;
        b = 0;
        break;
    case 2:
        r = 0;
        g = 1;
        b = f;
        break;
    case 3:
        r = 0;
        g = 1 - f;
        b = 1;
        break;
    case 4:
        r = f;
        g = 0;
        b = 1;
        break;
    default:
        r = 1;
        g = 0;
        b = 1 - f;
        break;
    }
    int digit = index % 10;
    if (digit % 2 == 1) {
        r = 0.5 * r + 0.5;
        g = 0.5 * g + 0.5;
        b = 0.5 * b + 0.5;
    }
    static constexpr double kShade[10] = {1.0, 1.0, 0.8, 0.8, 0.6, 0.6, 0.5, 0.5, 0.3, 0.3};
    double k = kShade[digit] * 255.0;
    return word(uint32_t(r * k), uint32_t(g * k), uint32_t(b * k));
}

} // namespace

uint32_t aciColor(int32_t index) {
    switch (index) {
    case 1: return 0xFF0000FFu;
    case 2: return 0xFF00FFFFu;
    case 3: return 0xFF00FF00u;
    case 4: return 0xFFFFFF00u;
    case 5: return 0xFFFF0000u;
    case 6: return 0xFFFF00FFu;
    case 7: return 0xFFEBEBEBu;
    case 8: return 0xFF808080u;
    case 9: return 0xFFC0C0C0u;
    default: break;
    }
    if (index >= 250 && index <= 255) {
        // Index 250 gives 51 and 254 gives 215; 255 would reach 256 and spill into the next
        // channel, hence the cap.
        uint32_t level = std::min<uint32_t>(255, 51 + 41 * uint32_t(index - 250));
        return word(level, level, level);
    }
    if (index >= 10 && index <= 249) return hueShade(index);
    return 0xFFFFFFFFu;
}

} // namespace kz
