#pragma once
#include <cstdint>
#include <unordered_map>

#include "core/document/view/background/point_aside.h"
#include "core/document/view/dense_point_marks.h"
#include "core/document/view/point_mark_image.h"
#include "core/geometry/base/spatial_index.h"
#include "core/geometry/base/vec.h"

namespace kz {

// The spatial indices picking and window selection query, with the hashes that tell whether
// they still fit the drawing (spatial_index_check.h keeps them up to date), and the point label
// boxes of the last frame. Held by the Editor as `pickIndex`.
struct PickIndex {
    SpatialIndex entityGrid; // item i is entity i
    SpatialIndex pointGrid;  // item i is COGO point i
    bool pointGridFresh = false; // made whole by a frame's helper thread and not yet checked
    uint64_t entityGridHash = 0;  // dimension styles and block table the entity boxes were made with
    uint64_t entityListName = 0;  // EntityList::trackingName() of the list the entity boxes are of
    uint64_t entityMark = 0;      // the list's reader mark at the last check
    uint64_t entityMarkBefore = 0; // and at the one before: the chunks reached since are looked at
    uint64_t indexSeenChange = 0; // documentStamp at the last check
    uint32_t indexCalls = 0;
    double indexCheckMs = 0, indexCheckAvgMs = 0; // the last check of every box, and their cost
    uint64_t blockQuickHash = 0, blockDeepHash = 0;
    std::unordered_map<int32_t, Box> pointLabelBoxes; // point index -> label box, screen pixels
    double pointLabelScale = 0;                       // view the label boxes were drawn for
    Vec2 pointLabelCenter;
    size_t highlightedPoint = 0; // where the point drawObjectHighlight found last lies in the list
    // Frames being drawn (Editor::paint): a frame never waits for a point index made off the
    // interface thread (pointsAside.indexComing), a pick does.
    int32_t framesDrawing = 0;
    DensePointMarks densePoints; // of the main view
    PointMarkImage pointMarks;   // of the main view
    PointsAside pointsAside;     // of the main view of a large drawing, made off the interface thread
};

} // namespace kz
