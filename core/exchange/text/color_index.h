#pragma once
#include <cstdint>

namespace kz {

// The drawing colour index nearest to an RGB colour (0..255 each) by squared distance, the first
// minimum winning: the standard colours 1..9 first, then for each hue of 15 degrees its full
// shade (10 + 10 k) and its 0.65 shade (14 + 10 k). Black counts with white as colour 7, the
// foreground colour that is drawn black on a light background and white on a dark one.
int32_t nearestColorIndex(int32_t red, int32_t green, int32_t blue);

} // namespace kz
