#pragma once
#include <cstdint>

namespace kz {

// The dark-theme counterpart of a painter colour (0xAABBGGRR in, same layout out, alpha kept):
// light colours become dark and dark ones light, hue kept and saturation slightly reduced.
// White and near-white pens (all channels 250 or more, opaque) and translucent dark shadows
// (lightness below 0.3) are returned unchanged.
uint32_t darkColor(uint32_t color, bool isPen);

} // namespace kz
