#include "core/io/dxf/dxf_read_hatch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/geometry/base/geom2d.h"
#include "io/dxf/dxf_test_support.h"

namespace kz {
namespace {

using test::dxfEntities;
using test::dxfPairs;
using test::readDxfText;
using Pairs = std::vector<std::pair<int, std::string>>;

std::vector<DxfPair> toPairs(const Pairs& p) {
    std::vector<DxfPair> out;
    for (const auto& [c, v] : p) out.push_back({c, v});
    return out;
}

Entity hatch(const Pairs& p, std::string* pat = nullptr) {
    std::string text;
    Entity h = readDxfHatch(toPairs(p), false, text);
    if (pat) *pat = text;
    return h;
}

Pairs squarePath(bool closingVertex) {
    Pairs p = {{91, "1"},  {92, "2"}, {72, "0"},  {73, "1"}, {93, closingVertex ? "5" : "4"},
               {10, "0"},  {20, "0"}, {10, "10"}, {20, "0"}, {10, "10"},
               {20, "10"}, {10, "0"}, {20, "10"}};
    if (closingVertex) p.insert(p.end(), {{10, "0"}, {20, "0"}});
    p.insert(p.end(), {{42, "1"}, {97, "0"}});
    return p;
}

Pairs with(Pairs head, const Pairs& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(DxfHatch, PolylinePathWithClosingVertexAndIgnoredBulge) {
    const Entity h = hatch(with({{8, "H"}, {2, "SOLID"}, {70, "1"}}, squarePath(true)));
    ASSERT_EQ(h.loops.size(), 1u);
    EXPECT_EQ(h.loops[0].size(), 4u);
    EXPECT_EQ(h.text, "SOLID");
    EXPECT_EQ(h.layer, "H");
    EXPECT_EQ(h.type, EntHatch);
}

TEST(DxfHatch, CircleAndClockwiseArcEdges) {
    const Entity c = hatch({{2, "SOLID"},
                            {91, "1"},
                            {92, "1"},
                            {93, "1"},
                            {72, "2"},
                            {10, "0"},
                            {20, "0"},
                            {40, "1"},
                            {50, "0"},
                            {51, "360"},
                            {73, "1"}});
    ASSERT_EQ(c.loops.size(), 1u);
    EXPECT_EQ(c.loops[0].size(), 72u);
    const Entity a = hatch({{2, "SOLID"},
                            {91, "1"},
                            {92, "1"},
                            {93, "2"},
                            {72, "2"},
                            {10, "0"},
                            {20, "0"},
                            {40, "1"},
                            {50, "30"},
                            {51, "10"},
                            {73, "0"},
                            {72, "1"},
                            {10, "0"},
                            {20, "0"},
                            {11, "0"},
                            {21, "0"}});
    ASSERT_EQ(a.loops.size(), 1u);
    const Vec2 first = a.loops[0][0];
    EXPECT_NEAR(first.x, std::cos(-30 * kPi / 180), 1e-12);
    EXPECT_NEAR(first.y, std::sin(-30 * kPi / 180), 1e-12);
    EXPECT_EQ(a.loops[0].size(), 68u + 1u + 1u); // 340 degrees in 68 steps, then the centre
}

TEST(DxfHatch, ShortLoopsAndHatchesWithoutLoopsAreDropped) {
    const Entity h = hatch({{2, "SOLID"}, {91, "1"}, {92, "2"}, {93, "2"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}});
    EXPECT_TRUE(h.loops.empty());
    Document doc;
    ASSERT_TRUE(readDxfText(doc, dxfEntities(dxfPairs({{0, "HATCH"}, {2, "SOLID"}, {91, "0"}}))).ok);
    EXPECT_TRUE(doc.entities.empty());
}

TEST(DxfHatch, LibraryPatternsFallbacksAndFileDefinitions) {
    Entity h = hatch(with({{2, "ansi37"}, {70, "0"}}, with(squarePath(false), {{52, "45"}, {41, "2"}})));
    EXPECT_EQ(h.text, "ANSI37");
    EXPECT_DOUBLE_EQ(h.height, 2);
    EXPECT_NEAR(h.rotation, kPi / 4, 1e-12);

    h = hatch(with({{2, "NAOEXISTE"}}, with(squarePath(false), {{41, "0"}, {52, "10"}})));
    EXPECT_EQ(h.text, "ANSI31");
    EXPECT_DOUBLE_EQ(h.height, 1);

    std::string pat;
    h = hatch(with({{2, "Meu"}},
                   with(squarePath(false),
                        {{52, "0"},
                         {41, "1"},
                         {78, "1"},
                         {53, "90"},
                         {43, "0"},
                         {44, "0"},
                         {45, "-1.5"},
                         {46, "0.25"},
                         {79, "2"},
                         {49, "1"},
                         {49, "-0.5"}})),
              &pat);
    EXPECT_EQ(h.text, "MEU");
    EXPECT_DOUBLE_EQ(h.height, 1);
    // Offset (-1.5, 0.25) in drawing axes is (0.25 along, 1.5 across) for lines at 90 degrees.
    EXPECT_EQ(pat, "*MEU, (do DXF)\n90,0,0,0.25,1.5,1,-0.5\n");

    h = hatch(with({{2, "USER"}},
                   with(squarePath(false),
                        {{78, "2"},
                         {53, "30"},
                         {43, "0"},
                         {44, "0"},
                         {45, "0"},
                         {46, "0.5"},
                         {79, "0"},
                         {53, "120"},
                         {43, "0"},
                         {44, "0"},
                         {45, "0"},
                         {46, "0.5"},
                         {79, "0"}})),
              &pat);
    EXPECT_EQ(h.text, "USER");
    EXPECT_TRUE(pat.empty());
    EXPECT_NEAR(h.rotation, kPi / 6, 1e-12);
    EXPECT_DOUBLE_EQ(h.angle2, 1);
    EXPECT_EQ(hatch(with({{2, "USER"}}, squarePath(false))).text, "ANSI31");
}

TEST(DxfHatch, FilePatternsStayWithTheDrawing) {
    const Pairs p =
        with({{0, "HATCH"}, {2, "ANSI31"}},
             with(squarePath(false), {{78, "1"}, {53, "0"}, {43, "0"}, {44, "0"}, {45, "0"}, {46, "9"}, {79, "0"}}));
    Pairs q =
        with({{0, "HATCH"}, {2, "XPTO"}},
             with(squarePath(false), {{78, "1"}, {53, "0"}, {43, "0"}, {44, "0"}, {45, "0"}, {46, "9"}, {79, "0"}}));
    Document doc, other;
    ASSERT_TRUE(readDxfText(doc, dxfEntities(dxfPairs(p) + dxfPairs(q))).ok);
    ASSERT_EQ(doc.entities.size(), 2u);
    EXPECT_EQ(doc.entities.items()[0].text, "ANSI31");
    EXPECT_EQ(doc.meta.count(std::string(kDxfPatternKey) + "ANSI31"), 0u);
    EXPECT_EQ(doc.meta.at(std::string(kDxfPatternKey) + "XPTO"), "*XPTO, (do DXF)\n0,0,0,0,9\n");
    EXPECT_TRUE(other.meta.empty());
}

TEST(DxfHatch, MirroredAndMultiPolygon) {
    std::string pat;
    const Entity m = readDxfHatch(toPairs(with({{2, "SOLID"}, {230, "-1"}}, squarePath(false))), true, pat);
    EXPECT_EQ(m.style, 1);
    ASSERT_EQ(m.loops.size(), 1u);
    for (const Vec2& q : m.loops[0]) EXPECT_LE(q.x, 1e-9);
}

TEST(DxfHatch, HugeCountsNeverHang) {
    const Entity h = hatch({{2, "X"},
                            {91, "2000000000"},
                            {92, "2"},
                            {93, "2000000000"},
                            {10, "1"},
                            {20, "1"},
                            {92, "0"},
                            {93, "99999999"},
                            {72, "4"},
                            {94, "3"},
                            {95, "2000000000"},
                            {96, "2000000000"},
                            {78, "2000000000"},
                            {79, "2000000000"}});
    EXPECT_TRUE(h.loops.empty());

    // Flags and edge kinds no int holds read as 0: an edge path whose kind is unknown.
    const Entity f = hatch({{2, "X"}, {91, "1"}, {92, "1e62"}, {93, "1"}, {72, "-1e300"}, {10, "1"}, {20, "1"}});
    EXPECT_TRUE(f.loops.empty());
}

} // namespace
} // namespace kz
