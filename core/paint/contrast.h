#pragma once
#include <cstdint>

namespace kz {

// Relative luminance 0..1 of a colour word (0xAABBGGRR): the sRGB channels made linear and
// weighted 0.2126 / 0.7152 / 0.0722; alpha is ignored.
double luminance(uint32_t color);

// (lighter + 0.05) / (darker + 0.05) of the two luminances, 1 (none) to 21 (black on white).
double contrastRatio(uint32_t a, uint32_t b);

// A colour that shows on background: the colour itself when its contrast is at least 3; a grey
// (white, black: colour 7) becomes near-black on a light background and near-white on a dark one;
// any other colour is darkened (or lightened) in steps until it contrasts, keeping its hue.
uint32_t readableOn(uint32_t color, uint32_t background);

} // namespace kz
