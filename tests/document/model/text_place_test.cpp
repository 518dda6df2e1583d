#include <gtest/gtest.h>

#include <cmath>

#include "core/document/model/text_place.h"
#include "core/geometry/base/geom2d.h"
#include "core/document/model/entity.h"

using namespace kz;

namespace {

Entity text(const char* s, int32_t justification, double height = 2, double rotation = 0) {
    Entity e = makeEntity(EntText, "T");
    e.vertices = {{10, 20, 5}};
    e.text = s;
    e.style = justification;
    e.height = height;
    e.rotation = rotation;
    return e;
}

} // namespace

TEST(TextBaseline, JustificationOffsets) {
    // Width 8, height 2, alignment point (10, 20), no rotation; y grows north.
    struct Case {
        int32_t code;
        Vec2 start;
    } cases[] = {
        {0, {10, 20}},    // left on the baseline
        {1, {6, 20}},     // centre
        {2, {2, 20}},     // right
        {3, {10, 20}},    // aligned: placed like left
        {4, {6, 19}},     // middle: half width back, half height down
        {5, {10, 20}},    // fit: like left
        {10, {10, 20.5}}, // bottom left: the baseline a quarter height up
        {12, {2, 20.5}},  // bottom right
        {20, {10, 19}},   // middle left
        {31, {6, 18}},    // top centre
        {32, {2, 18}},    // top right
    };
    for (const Case& c : cases) {
        Vec2 s = textBaseline(text("X", c.code), 8);
        EXPECT_NEAR(s.x, c.start.x, 1e-12) << c.code;
        EXPECT_NEAR(s.y, c.start.y, 1e-12) << c.code;
    }
}

TEST(TextBaseline, RotatesWithTheText) {
    Vec2 s = textBaseline(text("X", 2, 2, kTwoPi / 4), 8); // right justified, turned 90 degrees
    EXPECT_NEAR(s.x, 10, 1e-12);
    EXPECT_NEAR(s.y, 12, 1e-12);
    Entity none = makeEntity(EntText, "T");
    EXPECT_EQ(textBaseline(none, 4), (Vec2{0, 0}));
}

TEST(SplitTextLines, CarriageReturnAndEmptyLineBottomLeft) {
    auto lines = splitTextLines(text("A\r\n\nB", 10));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "A");
    EXPECT_EQ(lines[1].text, "B");
    // Pitch 1.5 x 2 = 3: "A" two pitches above the alignment point, "B" on it.
    EXPECT_NEAR(lines[0].vertices[0].y, 26, 1e-12);
    EXPECT_NEAR(lines[1].vertices[0].y, 20, 1e-12);
    EXPECT_EQ(lines[1].vertices[0].x, 10);
    EXPECT_EQ(lines[0].vertices[0].z, 5);
    EXPECT_EQ(lines[0].style, 10);
    EXPECT_EQ(lines[0].layer, "T");
}

TEST(SplitTextLines, TopAndMiddleBlocks) {
    auto top = splitTextLines(text("A\nB\nC", 30));
    ASSERT_EQ(top.size(), 3u);
    EXPECT_NEAR(top[0].vertices[0].y, 20, 1e-12);
    EXPECT_NEAR(top[2].vertices[0].y, 14, 1e-12);

    auto middle = splitTextLines(text("A\nB\nC", 20));
    EXPECT_NEAR(middle[0].vertices[0].y, 23, 1e-12);
    EXPECT_NEAR(middle[1].vertices[0].y, 20, 1e-12);
    EXPECT_NEAR(middle[2].vertices[0].y, 17, 1e-12);

    // Lines step across the text direction: turned 90 degrees, earlier lines lie to the west.
    auto turned = splitTextLines(text("A\nB", 0, 2, kTwoPi / 4));
    EXPECT_NEAR(turned[0].vertices[0].x, 7, 1e-12);
    EXPECT_NEAR(turned[1].vertices[0].x, 10, 1e-12);
    EXPECT_NEAR(turned[1].vertices[0].y, 20, 1e-12);

    EXPECT_EQ(splitTextLines(text("ONE", 0)).size(), 1u);
    EXPECT_TRUE(splitTextLines(text("", 0)).empty());
}

TEST(TextExtents, SingleAndMultiLine) {
    Entity t = text("ABC", 0);
    t.vertices = {{0, 0, 0}};
    Box b = textExtents(t);
    EXPECT_NEAR(b.xmin, 0, 1e-12);
    EXPECT_NEAR(b.xmax, 2.056 * 2.8, 1e-12); // A, B, C of 0.667, 0.667, 0.722 em, the em 1.4 heights
    EXPECT_NEAR(b.ymin, 0, 1e-12);
    EXPECT_NEAR(b.ymax, 2, 1e-12);

    Entity two = text("AB\nABCD", 0);
    two.vertices = {{0, 0, 0}};
    Box m = textExtents(two); // upper line at y = 3, the longest "ABCD"
    EXPECT_NEAR(m.xmax, 2.778 * 2.8, 1e-12);
    EXPECT_NEAR(m.ymin, 0, 1e-12);
    EXPECT_NEAR(m.ymax, 5, 1e-12);

    Entity blank = text("\n", 0);
    Box p = textExtents(blank);
    EXPECT_EQ(p.xmin, 10);
    EXPECT_EQ(p.xmax, 10);
}
