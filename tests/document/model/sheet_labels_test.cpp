#include "core/document/model/sheet_labels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/document/model/entity.h"
#include "core/document/model/text_place.h"
#include "core/document/text/text_metrics.h"
#include "core/geometry/base/geom2d.h"

namespace {

using namespace kz;

TEST(SheetLabels, StridesKeepTheOneTwoFiveSeries) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct Case {
        double step, extent, gap;
        int64_t stride;
    } cases[] = {
        {2.5, 0.75, 0.25, 1},    // room to spare
        {1, 0.75, 0.25, 1},      // exactly the label and its gap
        {0.5, 0.75, 0.25, 2},    // dz 0.5 at true scale: whole metres
        {0.5, 1, 0.35, 5},       // 3 would do, 5 keeps the series
        {0.005, 4.3, 0.5, 1000}, // a grid much finer than its labels
        {0, 1, 0, 1000000},      // no step: nothing labelled but multiples of a million
        {-1, 1, 0, 1000000},     //
        {1, inf, 0, 1000000},    //
        {0.5, 0.75, 0.25, 2},    //
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridLabelStride(c.step, c.extent, c.gap), c.stride) << c.step << " " << c.extent;
    EXPECT_EQ(gridLabelStride(1e-9, 1, 0, 50), 50);
}

TEST(SheetLabels, LabelledLinesAreTheRoundValues) {
    const struct Case {
        double value, interval;
        int64_t stride;
        bool labelled;
    } cases[] = {
        {99.5, 0.5, 1, true},   {99.5, 0.5, 2, false},       {100, 0.5, 2, true},
        {-10, 5, 2, true},      {-5, 5, 2, false},           {0, 5, 5, true},
        {815, 2.5, 5, false},   {812.5, 2.5, 5, true},       {7412345.5, 0.5, 1, true},
        {100.1, 0.1, 2, false}, {100.2, 0.1, 2, true},       {1, 0, 1, false},
        {1, 1, 0, false},       {std::nan(""), 1, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridLabelled(c.value, c.interval, c.stride), c.labelled) << c.value << " " << c.interval;
}

TEST(SheetLabels, DecimalsOfAStep) {
    const struct Case {
        double step;
        int decimals;
    } cases[] = {{1, 0},    {5, 0},   {20, 0},    {0.5, 1},  {0.2, 1}, {0.1, 1}, {0.25, 2},
                 {0.05, 2}, {1.5, 1}, {0.001, 3}, {1e-9, 6}, {0, 0},   {-1, 0},  {std::nan(""), 0}};
    for (const Case& c : cases) EXPECT_EQ(gridLabelDecimals(c.step), c.decimals) << c.step;
}

Entity label(Vec2 at, const std::string& text, double height, double rotation) {
    Entity e = makeEntity(EntText, "0");
    e.vertices = {toVec3(at)};
    e.text = text;
    e.height = height;
    e.rotation = rotation;
    return e;
}

// Turned texts measured with their width along y; a label that fits nowhere is left out.
TEST(SheetLabels, RoomPlacesEachLabelClearOfTheOthers) {
    SheetLabelRoom room({0, 0, 20, 10}, 0.2);
    const double w = textWidth("100,00", 1);
    // Up from a point at (5, 1): the width runs along y, from 1 to 1 + w; 1 wide along x.
    EXPECT_EQ(room.place({label({5, 1}, "100,00", 1, kPi / 2)}), 0u);
    ASSERT_EQ(room.taken().size(), 1u);
    EXPECT_NEAR(room.taken()[0].ymax, 1 + w, 1e-9);
    EXPECT_NEAR(room.taken()[0].xmin, 4, 1e-9);
    // 1.1 further right is within the gap: the second place, level under it, is taken.
    EXPECT_EQ(room.place({label({6.1, 1}, "100,50", 1, kPi / 2), label({6.5, 8.5}, "100,50", 1, 0)}), 1u);
    // Up from near the top it would leave the frame; beyond its left edge too: left out.
    EXPECT_EQ(room.place({label({15, 9}, "101,00", 1, kPi / 2), label({-1, 5}, "101,00", 1, 0)}), 2u);
    EXPECT_EQ(room.taken().size(), 2u);
    // A box taken beforehand is kept off.
    room.take({10, 0, 12, 10});
    EXPECT_EQ(room.place({label({11.5, 1}, "99,00", 1, kPi / 2), label({13.5, 1}, "99,00", 1, kPi / 2)}), 1u);
    // Without a frame every place is inside.
    SheetLabelRoom open(0);
    EXPECT_EQ(open.place({label({-1e6, 1e6}, "1", 1, 0)}), 0u);
    // A frame shrunk past its size (narrower than the margins taken off it) holds no label.
    for (const Box& empty : {Box{5, 0, 4, 10}, Box{0, 5, 20, 4}, Box{}}) {
        SheetLabelRoom none(empty, 0);
        EXPECT_EQ(none.place({label({4.5, 4.5}, "1", 0.1, 0), label({-1e6, 1e6}, "1", 1, 0)}), 2u);
    }
}

// The round values of the stride where the grid holds one; else its first line, so that a grid
// shorter than one stride of round values reads a level.
TEST(SheetLabels, LabelsCountFromARoundValueOrTheFirstLine) {
    const struct Case {
        double first, last, interval;
        int64_t stride;
        double origin;
    } cases[] = {
        {99.5, 102.5, 0.5, 2, 0},     // 100, 101 and 102
        {100.5, 104.5, 0.5, 10, 100.5}, // no multiple of 5 among them
        {102.5, 105.5, 0.5, 20, 102.5}, // nor of 10
        {100, 104.5, 0.5, 10, 0},     // 100 is the first line
        {100.5, 105, 0.5, 10, 0},     // 105 the last
        {-3, -1, 0.5, 10, -3},        // negative levels
        {-10, 10, 5, 5, 0},           // offsets about the axis: 0
        {7412340.5, 7412344.5, 0.5, 20, 7412340.5},
        {7412340.5, 7412344.5, 0.5, 4, 0},
        {0.3, 2.3, 1, 1, 0.3},        // lines off the interval's multiples: from the first
        {std::nan(""), 1, 1, 1, 0},
        {1, 2, 0, 1, 0},
    };
    for (const Case& c : cases) {
        const double origin = gridLabelOrigin(c.first, c.last, c.interval, c.stride);
        EXPECT_EQ(origin, c.origin) << c.first << " " << c.stride;
        // At least one line labelled wherever the grid is finite.
        if (!(c.interval > 0) || !std::isfinite(c.first)) continue;
        size_t labelled = 0;
        for (double v = c.first; v <= c.last + 1e-9; v += c.interval)
            labelled += gridLabelled(v, c.interval, c.stride, origin);
        EXPECT_GE(labelled, 1u) << c.first << " " << c.stride;
    }
}

} // namespace
