#pragma once
#include <cstdint>
#include <string>

#include "core/imagery/tiles/base_map_sources.h"

namespace kz {

struct Document;

// The drawing's web base map: which source (0 none, 1..9) and how opaque it is drawn.
struct BaseMapSettings {
    int32_t source = 0;
    double opacity = 1; // 0.05 to 1
};

// Read from and written to the drawing's properties "bm.src" and "bm.op" (left out at their defaults).
BaseMapSettings readBaseMapSettings(const Document& doc);
void writeBaseMapSettings(Document& doc, const BaseMapSettings& settings);

} // namespace kz
