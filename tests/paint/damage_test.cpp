#include "core/paint/damage_list.h"
#include "core/paint/recorded_extents.h"
#include "core/paint/recording_diff.h"
#include "core/paint/recording_painter.h"
#include "core/paint/null_painter.h"
#include "paint/log_painter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace kz::test {
namespace {

TEST(DamageList, MergesNeighboursKeepsThinArmsApartAndStaysShort) {
    struct Case {
        const char* what;
        std::vector<Box> added;
        std::vector<Box> expected;
    } cases[] = {
        {"grown to whole pixels and cut to the bounds", {{-5.5, 10.2, 20.4, 30.9}}, {{0, 10, 21, 31}}},
        {"empty and outside add nothing", {{5, 5, 5, 9}, {2000, 10, 2100, 20}, Box{}}, {}},
        {"inside another adds nothing", {{0, 0, 100, 100}, {10, 10, 20, 20}}, {{0, 0, 100, 100}}},
        {"touching neighbours merge", {{0, 0, 50, 20}, {51, 0, 100, 20}}, {{0, 0, 100, 20}}},
        {"the arms of a cross stay apart",
         {{0, 99, 1000, 101}, {499, 0, 501, 700}},
         {{0, 99, 1000, 101}, {499, 0, 501, 700}}},
        {"far apart stay apart", {{0, 0, 10, 10}, {500, 500, 510, 510}}, {{0, 0, 10, 10}, {500, 500, 510, 510}}},
    };
    for (const Case& c : cases) {
        DamageList d(Box{0, 0, 1200, 800});
        for (const Box& b : c.added) d.add(b);
        EXPECT_EQ(d.rects(), c.expected) << c.what;
    }
    DamageList many(Box{0, 0, 1200, 800});
    for (int i = 0; i < 100; ++i) many.add(Box{double(i * 11), double(i * 7), double(i * 11 + 3), double(i * 7 + 3)});
    EXPECT_LE(many.rects().size(), DamageList::kMaxRects);
    for (int i = 0; i < 100; ++i) {
        const Box b{double(i * 11), double(i * 7), double(i * 11 + 3), double(i * 7 + 3)};
        bool covered = false;
        for (const Box& r : many.rects())
            covered = covered || (r.xmin <= b.xmin && r.ymin <= b.ymin && r.xmax >= b.xmax && r.ymax >= b.ymax);
        EXPECT_TRUE(covered) << i;
    }
}

TEST(RecordedExtents, BoxesFollowPensTextsAndClips) {
    NullPainter measure(0.5);
    RecPainter rec(measure);
    rec.setPen(0xFF000000u, 2, false);
    rec.line(10, 10, 30, 10);           // 1: grows by 3 pen widths and 2 of smoothing
    rec.fillRect(100, 100, 20, 10, 1);  // 2
    rec.text(50, 60, "abcd", 10, 0, 1); // 3: advance 20 + 2.5
    rec.pushClip(0, 0, 105, 105);       // 4
    rec.fillRect(100, 100, 20, 10, 1);  // 5: cut by the clip
    rec.fillRect(200, 200, 5, 5, 1);    // 6: clipped away
    rec.popClip();                      // 7
    rec.setBold(true);                  // 8
    std::vector<Box> boxes;
    recordedExtents(rec.ops(), measure, boxes);
    ASSERT_EQ(boxes.size(), rec.ops().size());
    EXPECT_FALSE(boxes[0].valid());
    EXPECT_EQ(boxes[1], (Box{2, 2, 38, 18}));
    EXPECT_EQ(boxes[2], (Box{98, 98, 122, 112}));
    EXPECT_EQ(boxes[3], (Box{50 - 2.5 - 2, 60 - 12.5 - 2, 50 + 22.5 + 2, 60 + 5 + 2}));
    EXPECT_FALSE(boxes[4].valid());
    EXPECT_EQ(boxes[5], (Box{98, 98, 105, 105}));
    EXPECT_FALSE(boxes[6].valid());
    EXPECT_FALSE(boxes[8].valid());

    // Replaying within a rectangle leaves out what misses it, never a call that sets state.
    LogPainter target;
    replayWithin(rec.ops(), boxes, 0, rec.ops().size(), Box{0, 0, 40, 40}, target);
    EXPECT_EQ(target.calls,
              (std::vector<std::string>{"setPen 4278190080 2 0", "line 10 10 30 10", "pushClip 0 0 105 105", "popClip",
                                        "setBold 1"}));
}

TEST(RecordingDiff, OnlyTheCallsThatChangedAreDamaged) {
    NullPainter measure(0.5);
    // A row of ten buttons; the second recording hovers button 3 and unhovers nothing else.
    auto buttons = [&](int hovered, uint32_t labelColour, DrawnCalls& out) {
        RecPainter rec(measure);
        for (int i = 0; i < 10; ++i) {
            if (i == hovered) rec.fillRect(i * 50, 0, 40, 20, 0xFFFF0000u);
            rec.setPen(i == hovered ? labelColour : 0xFF000000u, 1, false);
            rec.line(i * 50 + 5, 15, i * 50 + 35, 15);
        }
        std::vector<Box> boxes;
        recordedExtents(rec.ops(), measure, boxes);
        drawnCalls(rec.ops(), boxes, 0, rec.ops().size(), out);
    };
    DrawnCalls plain, hovered, hoveredElsewhere;
    buttons(-1, 0, plain);
    buttons(3, 0xFF0000FFu, hovered);
    buttons(7, 0xFF0000FFu, hoveredElsewhere);
    EXPECT_EQ(plain.stamps.size(), 10u);

    std::vector<Box> changed;
    ASSERT_TRUE(changedCalls(plain, plain, 300, changed));
    EXPECT_TRUE(changed.empty());

    ASSERT_TRUE(changedCalls(plain, hovered, 300, changed));
    // The new fill, the line in its new pen (added), the line in its old pen (gone): all at button 3.
    EXPECT_EQ(changed.size(), 3u);
    for (const Box& b : changed) {
        EXPECT_GE(b.xmin, 150 - 6);
        EXPECT_LE(b.xmax, 190 + 6);
    }

    // Moving the hover from button 3 to 7 damages both buttons and nothing between them.
    changed.clear();
    ASSERT_TRUE(changedCalls(hovered, hoveredElsewhere, 300, changed));
    EXPECT_EQ(changed.size(), 6u);
    for (const Box& b : changed) EXPECT_TRUE(b.xmax <= 196 || b.xmin >= 344) << b.xmin << " " << b.xmax;

    // Past the limit of edits the answer is "everything".
    changed.clear();
    EXPECT_FALSE(changedCalls(hovered, hoveredElsewhere, 2, changed));
    EXPECT_TRUE(changed.empty());

    // What lies between the first and the last call that differ, old and new: buttons 3 to 7,
    // nothing before or after them.
    changedSpan(hovered, hoveredElsewhere, changed);
    ASSERT_FALSE(changed.empty());
    for (const Box& b : changed) EXPECT_TRUE(b.xmin >= 150 - 6 && b.xmax <= 390 + 6) << b.xmin << " " << b.xmax;
    double left = 1e9, right = -1e9;
    for (const Box& b : changed) {
        left = std::min(left, b.xmin);
        right = std::max(right, b.xmax);
    }
    EXPECT_LE(left, 150);
    EXPECT_GE(right, 385);
    changed.clear();
    changedSpan(plain, plain, changed);
    EXPECT_TRUE(changed.empty()) << "nothing differs";
    // A list that only grew: the calls added.
    DrawnCalls longer = plain;
    longer.stamps.push_back(1);
    longer.boxes.push_back(Box{600, 0, 620, 20});
    changedSpan(plain, longer, changed);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], (Box{600, 0, 620, 20}));
}

} // namespace
} // namespace kz::test
