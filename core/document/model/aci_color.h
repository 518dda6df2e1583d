#pragma once
#include <cstdint>

namespace kz {

// Colour index (1..255, as DXF group 62) to a colour word 0xAABBGGRR, alpha 0xFF; an index
// outside 1..255 (0 by block, 256 by layer) gives white.
uint32_t aciColor(int32_t index);

} // namespace kz
