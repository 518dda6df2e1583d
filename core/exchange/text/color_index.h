#pragma once
#include <cstdint>

// The one palette the KML writer and reader share, so that every colour index 1..255 written
// comes back as itself.
namespace kz {

// The colour of an index as 0xAABBGGRR (red in the low byte, alpha 0xFF), or -1 outside 1..255:
// 1..9 the standard colours; 10..249 a hue every ten indices (15 degrees apart), the odd ones
// paler (x / 2 + 0.5), at the brightness 1, 0.8, 0.6, 0.5 or 0.3 of (index mod 10) / 2; 250..255
// the greys 51, 92, 133, 174, 215, 255. The seven hue and grey entries that would repeat a
// standard colour exactly (10, 50, 90, 130, 170, 210, 255) are one step darker in their full
// channels, so no two indices share a colour.
int64_t kmlAciColor(int32_t index);

// The index whose palette colour is nearest to an RGB colour (0..255 each) by squared distance,
// the lowest index winning a tie, so a palette colour gives its own index. Black counts as
// colour 7, the foreground colour drawn black on a light background and white on a dark one.
int32_t nearestColorIndex(int32_t red, int32_t green, int32_t blue);

} // namespace kz
