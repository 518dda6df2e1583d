/*
 * Checks the helpers that draw drainage symbols, dimensions, notes and gravel into a document, and
 * the ones that only compute points or label texts. The drawing tests share a fixture with one
 * document and one pen: they call mark(), draw, then judge the result by the number of new
 * entities, the last entity or a search for a text. Entities pile up within a test, so counts are
 * valid only from the latest mark(). The DrnUtilities tests need no document and compare return
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/design/drainage/drn_labels.h"
#include "core/design/drainage/drn_pen.h"
#include "core/design/drainage/drn_records.h"
#include "core/document/model/document.h"
#include "core/geometry/base/geom2d.h"

namespace {

using kz::Vec2;

class DrnPenTest : public ::testing::Test {
protected:
    // Without a mark() first, before is 0 and this counts the whole document.
    size_t added() const { return doc.entities.size() - before; }
    // Needs at least one entity. The reference should be used before the next drawing call, which
    // may move the list's storage.
    const kz::Entity& last() const { return doc.entities.items().back(); }
    void mark() { before = doc.entities.size(); }
    // Returns the earliest match, so a text drawn twice in one test yields the older entity; null
    // when there is none.
    const kz::Entity* textOf(const std::string& text) const {
        for (const kz::Entity& e : doc.entities.items())
            if (e.type == kz::EntText && e.text == text) return &e;
        return nullptr;
    }
    kz::Document doc;
    size_t before = 0;
    // The pen draws into doc through this pointer; the layer and colour 3 apply wherever a call
    // gives no colour of its own.
    kz::DrnPen pen{&doc, "DRN-X", 3};
};

TEST_F(DrnPenTest, EntitiesCarryTheLayerAndColour) {
    pen.line({0, 0}, {1, 1});
    EXPECT_EQ(last().type, kz::EntLine);
    EXPECT_EQ(last().layer, "DRN-X");
    EXPECT_EQ(last().color, 3);
    // The last argument, 7, overrides the pen's colour for this text only; the next text is back
    // to 3.
    pen.text({1, 2}, "A", 0.5, kz::kDrnCentreBase, 0.3, 7);
    EXPECT_EQ(last().color, 7);
    EXPECT_EQ(last().style, 1);
    pen.text({1, 2}, "B", 0.5, kz::kDrnLeftBase, 0);
    EXPECT_EQ(last().color, 3);
    pen.solid({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_EQ(last().type, kz::EntHatch);
    EXPECT_EQ(last().text, "SOLID");
    pen.lowerHalfArc({0, 0}, 2);
    // Arcs run counter-clockwise, so from pi to two pi the curve passes through the lowest point,
    // at 3/2 pi.
    EXPECT_DOUBLE_EQ(last().angle1, kz::kPi);
    EXPECT_DOUBLE_EQ(last().angle2, kz::kTwoPi);
}

TEST_F(DrnPenTest, NothingForDegenerateInput) {
    mark();
    pen.polyline({{0, 0}}, false);
    // No width, and in the next call a right end left of the left one: both must draw nothing.
    pen.waterLevel(2, 2, 0);
    pen.waterLevel(3, 2, 0);
    // Two equal points give no direction to draw along.
    kz::drnDimension(doc, {1, 1}, {1, 1}, {0, -1}, 0.1, "");
    EXPECT_EQ(added(), 0u);
    // The start index equals the entity count, so there is no drawing to place a title under; the
    // result is 0 and nothing is added.
    EXPECT_EQ(kz::drnDetailTitle(doc, doc.entities.size(), 1, "T", "S"), 0);
    kz::drnGravelFill(doc, {}, {}, 0.02);
    kz::drnGravelFill(doc, {{0, 0}, {1, 0}, {1, 1}}, {}, 0); // no size, no texture
    EXPECT_EQ(added(), 0u);
}

TEST_F(DrnPenTest, NodeSymbols) {
    struct Case {
        int32_t type;
        size_t entities;
        int32_t firstType;
    };
    // Type 9 is not a known one and gets the same single polyline as types 0 and 1.
    const Case cases[] = {{2, 2, kz::EntCircle},   {3, 6, kz::EntPolyline}, {4, 2, kz::EntPolyline},
                          {5, 2, kz::EntPolyline}, {6, 1, kz::EntHatch},    {7, 1, kz::EntCircle},
                          {0, 1, kz::EntPolyline}, {1, 1, kz::EntPolyline}, {9, 1, kz::EntPolyline}};
    for (const Case& c : cases) {
        mark();
        pen.nodeSymbol(c.type, {10, 20}, 1);
        ASSERT_EQ(added(), c.entities) << c.type;
        // The value of before is also the index of the first entity the symbol added.
        EXPECT_EQ(doc.entities.items()[before].type, c.firstType) << c.type;
    }
    mark();
    pen.nodeSymbol(1, {10, 20}, 1);
    EXPECT_TRUE(last().closed);
    // The size argument is half the side: 1 around (10, 20) gives corners from 9 to 11 and from 19
    // to 21.
    EXPECT_EQ(last().vertices.front(), (kz::Vec3{9, 19, 0})); // from the lower left, counter-clockwise
    EXPECT_EQ(last().vertices[1], (kz::Vec3{11, 19, 0}));
}

TEST_F(DrnPenTest, LayersAreMadeOnceWithTheirStyle) {
    // Made beforehand with another colour, to show that ensureSectionLayer does not restyle a
    // layer that exists.
    doc.ensureLayer("DRN-TUBO", 2);
    kz::ensureSectionLayer(doc, 6);
    EXPECT_EQ(doc.findLayer("DRN-TUBO")->color, 2); // an existing layer is left as it is
    EXPECT_EQ(doc.findLayer("DRN-TUBO")->linetype, "CONTINUOUS");
    kz::ensureSectionLayer(doc, 5);
    EXPECT_EQ(doc.findLayer("DRN-GALERIA")->color, 6);
    EXPECT_EQ(doc.findLayer("DRN-GALERIA")->linetype, "DASHED");
    kz::ensureSectionLayer(doc, 1);
    EXPECT_EQ(doc.findLayer("DRN-VALETA")->color, 4);
    // A section type outside the known range falls back to the general network layer.
    kz::ensureSectionLayer(doc, 11);
    EXPECT_EQ(doc.findLayer("DRN-REDE")->color, 4);
    kz::ensureDetailLayers(doc);
    EXPECT_EQ(doc.findLayer("DRN-DETALHE-SOLO")->color, 8);
    EXPECT_EQ(doc.findLayer("DRN-DETALHE-TITULO")->color, 4);
}

TEST_F(DrnPenTest, Dimensions) {
    // An empty text asks for the measured length in centimetres: 0.6 gives "60", and 0.125 below
    // keeps its half as "12,5".
    kz::drnDimension(doc, {0, 0}, {0.6, 0}, {0, -1}, 0.1, "");
    EXPECT_NE(textOf("60"), nullptr);
    kz::drnDimension(doc, {0, 0}, {0.125, 0}, {0, -1}, 0.1, "");
    EXPECT_NE(textOf("12,5"), nullptr);
    // Right to left: the text stays upright; too wide for the line: it stands past the second end.
    kz::drnDimension(doc, {0.2, 0}, {0, 0}, {0, 1}, 0.1, "um texto longo demais");
    const kz::Entity* t = textOf("um texto longo demais");
    ASSERT_NE(t, nullptr);
    // The line runs at 180 degrees; text turned with it would be upside down, so it is drawn at 0.
    EXPECT_NEAR(t->rotation, 0, 1e-12);
    EXPECT_LT(t->vertices[0].x, 0);
    mark();
    // A text of one's own replaces the measured one, and a negative offset still draws the full
    // set.
    kz::drnDimension(doc, {0, 0}, {2, 0}, {0, -1}, -0.2, "2,00");
    EXPECT_EQ(added(), 6u); // two extension lines, the line, two arrowheads, the text
}

TEST_F(DrnPenTest, SlopeMarksLeadersAndTitles) {
    mark();
    kz::drnSlopeMark(doc, {0, 0}, 1.5);
    ASSERT_EQ(added(), 4u);
    EXPECT_NE(textOf("1,50"), nullptr);
    // Whole ratios lose their decimals: 2 gives "2", while 1.5 gives "1,50".
    kz::drnSlopeMark(doc, {0, 0}, 2);
    EXPECT_NE(textOf("2"), nullptr);

    mark();
    // The empty string takes up no line, so two strings give one text.
    kz::drnLeaderNote(doc, {0, 0}, {1, 1}, {"", "TUBO DE CONCRETO"}, true);
    EXPECT_EQ(added(), 4u); // leader, shoulder, one line, the dot
    mark();
    kz::drnLeaderNote(doc, {0, 0}, {1, 1}, {}, false);
    ASSERT_EQ(added(), 3u);
    const kz::Entity& shoulder = doc.entities.items()[before + 1];
    // With false as the last argument the shoulder runs towards smaller x, from 1 to 0.982.
    EXPECT_NEAR(shoulder.vertices[1].x, 1 - 0.018, 1e-12);

    // Taken before the line is drawn, so that the title is placed under this line alone and not
    // under the notes already in the document.
    const size_t first = doc.entities.size();
    pen.line({0, 0}, {2, 1});
    const double y = kz::drnDetailTitle(doc, first, 3, "TUBO", "ESCALA 1:25");
    // The lowest point of the line is y = 0; each title step goes further down, ending at -0.372,
    // which is where the next content could start.
    EXPECT_NEAR(y, 0 - 0.156 - 0.126 - 0.09, 1e-12);
    ASSERT_NE(textOf("DETALHE 3"), nullptr);
    EXPECT_EQ(textOf("DETALHE 3")->layer, "DRN-DETALHE-TITULO");
    EXPECT_EQ(textOf("ESCALA 1:25")->layer, "DRN-DETALHE-TEXTO");
}

TEST_F(DrnPenTest, GravelTextureIsTheSameEveryTime) {
    const std::vector<Vec2> bed = {{0, 0}, {3, 0}, {3, 0.5}, {0, 0.5}};
    mark();
    kz::drnGravelFill(doc, bed, {{1.5, 0.25, 0.1}}, 0.02);
    const size_t n = added();
    EXPECT_GT(n, 50u);
    EXPECT_LE(n, 800u);
    // A copy, because the second fill appends to the same list and may move its storage.
    std::vector<kz::Entity> first(doc.entities.items().end() - std::ptrdiff_t(n), doc.entities.items().end());
    kz::drnGravelFill(doc, bed, {{1.5, 0.25, 0.1}}, 0.02);
    for (size_t k = 0; k < n; ++k) {
        // The last n entities are the second fill; pairing them by index holds only if it drew as
        // many stones as the first.
        const kz::Entity& again = doc.entities.items()[doc.entities.size() - n + k];
        EXPECT_EQ(again.vertices, first[k].vertices);
        EXPECT_EQ(again.radius, first[k].radius);
        // Stones keep clear of the hole with their whole outline, not just their centre.
        EXPECT_GE(kz::distance(again.vertices[0].xy(), {1.5, 0.25}), 0.1 + again.radius);
    }
    // A far larger bed keeps to a few hundred stones.
    mark();
    // At a size of 0.02 an area of 300 x 50 would take 15000 / 0.0004 = 37.5 million cells, so the
    // spacing cannot follow the size alone.
    kz::drnGravelFill(doc, {{0, 0}, {300, 0}, {300, 50}, {0, 50}}, {}, 0.02);
    EXPECT_LE(added(), 800u);
    mark();
    // An extremely long, thin bed: 1e6 / 1e-4 is 1e10 steps along it, so the work has to be
    // bounded here as well.
    kz::drnGravelFill(doc, {{0, 0}, {1e6, 0}, {1e6, 1e-3}, {0, 1e-3}}, {}, 1e-4);
    EXPECT_LE(added(), 100000u);
}

TEST(DrnUtilities, ArcsRectanglesAndNames) {
    // An open arc of 32 steps has 33 points; the full circle below has 32, as its last point would
    // repeat the first.
    EXPECT_EQ(kz::drnArcPoints({0, 0}, 1, 32, kz::kPi, kz::kTwoPi).size(), 33u);
    EXPECT_EQ(kz::drnArcPoints({0, 0}, 1, 32, 0, kz::kTwoPi).size(), 32u);
    // Going backwards from two pi to pi, the middle point is again at 3/2 pi, hence y = -1.
    const auto lower = kz::drnArcPoints({0, 0}, 1, 2, kz::kTwoPi, kz::kPi);
    EXPECT_NEAR(lower[1].y, -1, 1e-12);
    EXPECT_EQ(kz::drnRect({0, 0}, {2, 1})[2], (Vec2{2, 1}));
    EXPECT_EQ(kz::drnPipeLabel("Aco corrugado"), "TUBO DE ACO CORRUGADO");
    EXPECT_EQ(kz::drnPipeLabel("Tubo de concreto"), "TUBO DE CONCRETO");
    EXPECT_EQ(kz::drnPipeLabel("PEAD / PVC"), "TUBO DE PEAD / PVC");
    // Only ASCII letters are raised to capitals; the accented one stays as it is.
    EXPECT_EQ(kz::drnPipeLabel("Rachão"), "TUBO DE RACHãO");
}

TEST(DrnUtilities, PointAlongALine) {
    const std::vector<kz::Vec3> v = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    // The total length is 20, so 0.5 falls exactly on the corner, and the direction is that of the
    // segment ending there.
    kz::DrnPointOnLine m = kz::polylinePointAt(v, 0.5);
    EXPECT_EQ(m.point, (Vec2{10, 0}));
    EXPECT_EQ(m.direction, (Vec2{1, 0}));
    m = kz::polylinePointAt(v, 0.75);
    EXPECT_EQ(m.point, (Vec2{10, 5}));
    EXPECT_EQ(m.direction, (Vec2{0, 1}));
    // One point, or two equal ones below, define no direction; (1, 0) is returned so that the
    // caller still has a unit vector.
    m = kz::polylinePointAt({{3, 4, 0}}, 0.5);
    EXPECT_EQ(m.point, (Vec2{3, 4}));
    EXPECT_EQ(m.direction, (Vec2{1, 0}));
    m = kz::polylinePointAt({{3, 4, 0}, {3, 4, 0}}, 0.5);
    EXPECT_EQ(m.direction, (Vec2{1, 0}));
}

TEST(DrnUtilities, SectionTexts) {
    kz::DrnReach r;
    r.D = 0.6;
    EXPECT_EQ(kz::drnPlanSectionLabel(r), "TUBO Ø60");
    EXPECT_EQ(kz::drnSectionDimText(r), "Ø60");
    // 12.5 cm is rounded up to 13 in both section texts, unlike the dimension text, which shows
    // "12,5".
    r.D = 0.125; // the same centimetres in every text
    EXPECT_EQ(kz::drnPlanSectionLabel(r), "TUBO Ø13");
    EXPECT_EQ(kz::drnSectionDimText(r), "Ø13");
    r.t = 2;
    r.D = 0.4;
    EXPECT_EQ(kz::drnPlanSectionLabel(r), "MEIA-CANA Ø40");
    r.t = 7;
    r.h = 0.15;
    r.z = 12.5;
    EXPECT_EQ(kz::drnSectionDimText(r), "h=0,15 1:12,5");
    EXPECT_EQ(kz::drnPlanSectionLabel(r), "SARJETA h=0,15");
    // The same reach is used throughout, so z is still 12.5 here; type 1 leaves it out of the
    // text.
    r.t = 1;
    EXPECT_EQ(kz::drnSectionDimText(r), "h=0,15");
    r.t = 0;
    r.b = 0.5;
    r.h = 0.4;
    EXPECT_EQ(kz::drnSectionDimText(r), "0,50x0,40");
}

} // namespace
