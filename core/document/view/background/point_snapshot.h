#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/document/view/point_marks_find.h"
#include "core/document/view/point_view_key.h"
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;

// A point in a hidden group, or past the drawing's points: never drawn.
inline constexpr uint16_t kHiddenPoint = 0xFFFF;
// Set in a point's slot when its group shows no labels; the style is the rest.
inline constexpr uint16_t kNoLabels = 0x8000;

// What the main view's point marks are made of, copied from the point index and the drawing the
// interface thread owns, so that the marks of a view can be made on another thread: the index's
// cells, each item's place (its box's corner, as the index holds it), the style each point is
// drawn with (the drawing's styles, then the default style; kNoLabels set when its group shows no
// labels) or kHiddenPoint,
// and the key (point_view_key.h, without the scale and turn) of the drawing, groups, index and
// window it was copied for. Never changed once made; shared by the jobs that use it.
struct PointSnapshot {
    PointViewKey kind;
    double originX = 0, originY = 0, cell = 1;
    int32_t columns = 0, rows = 0;
    std::vector<int32_t> cellStart, cellItems, oversize, moved;
    std::vector<Vec2> at;
    std::vector<uint16_t> style;
    size_t styleCount = 0; // the drawing's styles and the default one

    PointCells cells() const;
    size_t bytes() const;
};

// The copy of the editor's point index and of its points' styles, the lists side by side; null
// when the drawing has more styles than a slot names. `kind` is the view key it is made for.
std::shared_ptr<const PointSnapshot> snapshotPoints(Editor& ed, const PointViewKey& kind);

} // namespace kz
