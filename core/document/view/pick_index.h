#pragma once
#include <cstdint>
#include <unordered_map>

#include "core/geometry/base/spatial_index.h"
#include "core/geometry/base/vec.h"

namespace kz {

// The spatial indices picking and window selection query, with the hashes that tell whether
// they still fit the drawing (spatial_index_check.h keeps them up to date), and the point label
// boxes of the last frame. Held by the Editor as `pickIndex`.
struct PickIndex {
    SpatialIndex entityGrid; // item i is entity i
    SpatialIndex pointGrid;  // item i is COGO point i
    uint64_t entityGridHash = 0, pointGridHash = 0;
    uint64_t indexSeenChange = 0; // documentStamp at the last full check
    uint32_t indexCalls = 0;
    double indexCheckMs = 0, indexCheckAvgMs = 0;
    uint64_t blockQuickHash = 0, blockDeepHash = 0;
    std::unordered_map<int32_t, Box> pointLabelBoxes; // point index -> label box, screen pixels
    double pointLabelScale = 0;                       // view the label boxes were drawn for
    Vec2 pointLabelCenter;
};

} // namespace kz
