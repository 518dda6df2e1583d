/*
 * Checks how a hatch breaks up into plain entities: closed polylines for solid fills and outlines,
 * lines for pattern strokes and points for dots. The parameterised cases compare the pieces' types
 * in order and the properties they inherit. Separate tests cover dots, the limit on the number of
 * pieces and patterns stored in the drawing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/hatch/hatch_explode.h"
#include "core/document/model/hatch/hatch_segments.h"
#include "core/document/model/hatch/pattern_library.h"

using namespace kz;

namespace {

std::vector<Vec2> square(double x0, double y0, double side) {
    return {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
}

Entity hatch(const std::string& pattern, int kind = 0) {
    Entity h = makeEntity(EntHatch, "HACH");
    h.text = pattern;
    h.style = kind;
    h.color = 3;
    h.lineweight = 35;
    // Radius means something else on other entity types, so the pieces must come out with 0 and
    // not with this 40.
    h.radius = 40; // transparency: not carried
    h.height = 8;
    // Scale 8 puts the LINE strokes 1 apart, at y = 1 to 10, and the half-unit offset keeps them
    // off the loop edges. Four of the ten, y = 4 to 7, are cut in two by the hole: 6 + 4 x 2 = 14
    // pieces.
    h.loops = {square(0.5, 0.5, 10), square(3.5, 3.5, 4)};
    return h;
}

std::string types(const std::vector<Entity>& v) {
    std::string s;
    for (const Entity& e : v) s += char('0' + e.type);
    // One digit per entity, so a whole result can be compared as a string; this holds for type
    // numbers below 10.
    return s;
}

struct ExplodeCase {
    const char* pattern;
    int kind;
    const char* types; // entity types in order
};

class HatchExplode : public ::testing::TestWithParam<ExplodeCase> {};

TEST_P(HatchExplode, PiecesInOrder) {
    const std::vector<Entity> v = explodeHatch(hatch(GetParam().pattern, GetParam().kind));
    EXPECT_EQ(types(v), GetParam().types);
    for (const Entity& e : v) {
        EXPECT_EQ(e.layer, "HACH");
        EXPECT_EQ(e.color, 3);
        EXPECT_EQ(e.lineweight, 35);
        EXPECT_EQ(e.radius, 0);
        EXPECT_TRUE(e.loops.empty());
        EXPECT_TRUE(e.text.empty());
        if (e.type == EntPolyline) {
            EXPECT_TRUE(e.closed);
        }
    }
}

// Kind 1 puts the two loop outlines ahead of the 14 strokes. A solid fill already consists of
// those outlines, so kind 1 does not add them again.
INSTANTIATE_TEST_SUITE_P(Cases, HatchExplode,
                         ::testing::Values(ExplodeCase{"SOLID", 0, "11"}, ExplodeCase{"", 0, "11"},
                                           ExplodeCase{"LINE", 0, "00000000000000"},
                                           ExplodeCase{"LINE", 1, "1100000000000000"},
                                           ExplodeCase{"SOLID", 1, "11"}));

TEST(HatchExplode, DotsBecomePointsAndTheCapHolds) {
    Entity h = hatch("DOTS");
    h.height = 16;
    const std::vector<Entity> v = explodeHatch(h);
    ASSERT_FALSE(v.empty());
    for (const Entity& e : v) {
        EXPECT_EQ(e.type, EntPoint);
        EXPECT_EQ(e.vertices.size(), 1u);
    }
    h.text = "ANSI31";
    h.height = 0.01; // 0.00125 apart over ten units: well past the cap
    h.loops = {square(0, 0, 300)};
    const std::vector<Entity> dense = explodeHatch(h);
    // The limit may be overshot a little, so the test asks for at least the cap and for fewer than
    // 2000 pieces beyond it.
    EXPECT_GE(dense.size(), kMaxHatchSegments);
    EXPECT_LT(dense.size(), kMaxHatchSegments + 2000);
}

TEST(HatchExplode, TheDrawingsOwnPatternIsUsed) {
    Document doc;
    setDrawingPattern(doc, HatchPattern{"VERT", "", {{90, 0, 0, 0, 1, {}}}});
    Entity h = hatch("VERT");
    h.height = 1;
    // The document has to be passed in, as "VERT" is known only there. Its one family runs at 90
    // degrees, so both ends of a stroke share the same x.
    const std::vector<Entity> own = explodeHatch(h, &doc);
    ASSERT_EQ(own.size(), 14u); // x = 1..10, 4..7 cut by the hole
    EXPECT_DOUBLE_EQ(own[0].vertices[0].x, own[0].vertices[1].x);
}

} // namespace
