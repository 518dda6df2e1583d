#pragma once
#include <cstddef>
#include <cstdint>

namespace kz {

// What a table or image the main view keeps of its points was made for: the view, the drawing
// (its change stamp), the groups shown and the point index. Equal keys with a change stamp told
// (not 0) mean the same points fall on the same pixels, but for a pan.
struct PointViewKey {
    int32_t width = 0, height = 0;
    double scale = 0, rotation = 0;
    double areaLeft = 0, areaRight = 0; // the drawing area's columns: the view's
    uint64_t change = 0;                // Document::changeStamp then
    uint64_t shown = 0;                 // which groups were hidden
    size_t points = 0, moved = 0, oversize = 0;
    const void* boxes = nullptr;
    const void* items = nullptr;

    bool operator==(const PointViewKey&) const = default;
};

} // namespace kz
