#pragma once
#include <cstdint>

namespace kz {

// The drawing-area background for the "bg" setting: 1 black, 2 night blue, anything else graphite.
uint32_t drawingBackgroundColor(int bg);

} // namespace kz
