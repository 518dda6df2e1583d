// The room for point labels, measured on the point index: a label has room where the points lie,
// on average, further apart than it is high.
#include <gtest/gtest.h>

#include <vector>

#include "core/document/view/label_room.h"
#include "core/geometry/base/spatial_index.h"

using namespace kz;

namespace {

// Points d apart on a square lattice over 0..side, as the index's boxes of points.
SpatialIndex lattice(double d, double side) {
    std::vector<Box> boxes;
    for (double y = 0; y <= side; y += d)
        for (double x = 0; x <= side; x += d) boxes.push_back({x, y, x, y});
    SpatialIndex grid;
    grid.build(std::move(boxes));
    return grid;
}

TEST(LabelRoom, RoomWhereThePointsLieFurtherApartThanTheLabelIsHigh) {
    struct Row {
        double spacing, scale, label;
        bool room;
    } rows[] = {
        {5, 1, 4.5, true},                        // 5 pixels apart, labels 4.5 high
        {5, 1, 5.5, false},                       // 5.5 high
        {5, 2, 9.5, true},                        // 10 pixels apart at scale 2
        {5, 2, 10.5, false},  {0.5, 20, 9, true}, // 10 pixels apart
        {0.5, 20, 11, false}, {0.5, 2, 6, false}, // one pixel apart: no room for any label
        {40, 1, 30, true},                        // a sparse survey: room for large labels
    };
    for (const Row& r : rows) {
        const SpatialIndex grid = lattice(r.spacing, 400 * r.spacing);
        LabelRoom room;
        const double middle = 200 * r.spacing;
        const Box view{middle - 500 / r.scale, middle - 300 / r.scale, middle + 500 / r.scale, middle + 300 / r.scale};
        room.measure(grid, view, r.scale);
        EXPECT_EQ(room.at({middle, middle}, r.label), r.room) << r.spacing << " " << r.scale << " " << r.label;
        EXPECT_EQ(room.anywhere(r.label), r.room) << r.spacing << " " << r.scale << " " << r.label;
    }
}

// Without an index nothing is measured and every label has room; so has a point alone, whose
// index has cells of a micrometre, and a place beyond the view measured.
TEST(LabelRoom, NothingMeasuredMeansRoom) {
    LabelRoom room;
    room.measure(SpatialIndex{}, {0, 0, 100, 100}, 1);
    EXPECT_TRUE(room.at({50, 50}, 40));
    SpatialIndex one;
    one.build({{3, 4, 3, 4}});
    room.measure(one, {-500, -300, 500, 300}, 1);
    EXPECT_TRUE(room.at({3, 4}, 10));
    const SpatialIndex grid = lattice(1, 400);
    room.measure(grid, {100, 100, 200, 160}, 1);
    EXPECT_FALSE(room.at({150, 130}, 6));
    EXPECT_TRUE(room.at({390, 390}, 6)) << "beyond the blocks measured";
}

} // namespace
