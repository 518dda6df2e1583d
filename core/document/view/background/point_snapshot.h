#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/document/view/point_marks_find.h"
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
struct CogoPoint;
struct Document;
struct SpatialIndex;

// An item past the drawing's points (never drawn), and a point in no group.
inline constexpr uint16_t kHiddenPoint = 0xFFFF;
inline constexpr uint16_t kNoGroup = 0xFFFF;

// What the main view's point marks are made of, held apart from the point index and the drawing
// the interface thread owns, so that the marks of a view can be made on another thread: the
// index's cells, each item's place (its box's corner, as the index holds it), the style each point
// is drawn with (the drawing's styles, then the default style; kHiddenPoint past the points) and
// its group (kNoGroup: none; whether a group is shown and shows labels is the view's to say).
// Never changed once made; shared by the jobs that use it.
struct PointSnapshot {
    double originX = 0, originY = 0, cell = 1;
    int32_t columns = 0, rows = 0;
    std::vector<int32_t> cellStart, cellItems, oversize, moved;
    std::vector<Vec2> at;
    std::vector<uint16_t> style, group;
    size_t styleCount = 0; // the drawing's styles and the default one

    PointCells cells() const;
    size_t bytes() const;
};

// The copy of the editor's point index and of its points' styles and groups, the lists side by
// side; null when the drawing has more styles or groups than a slot names.
std::shared_ptr<const PointSnapshot> snapshotPoints(Editor& ed);

// The same made on another thread from points and tables that no one changes (the drawing as the
// undo baseline holds it: its points in chunks, its groups and styles in `tables`), with the point
// index built over them as the interface builds it (spatial_index_check.h); `index` receives that
// index. Null as snapshotPoints.
std::shared_ptr<PointSnapshot> snapshotPointsApart(const std::vector<std::shared_ptr<std::vector<CogoPoint>>>& chunks,
                                                   const Document& tables, SpatialIndex& index);

} // namespace kz
