#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/document/model/aci_color.h"
#include "core/document/model/block_insert.h"
#include "core/document/view/draw_entity.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/paint/recording_painter.h"
#include "core/paint/stroke_figures.h"
#include "core/document/model/dim_geom.h"
#include "core/host/process_state.h"
#include "document/draw_test_support.h"

using namespace kz;
using kz::test::describe;

namespace {

constexpr double kPi = 3.14159265358979323846;

class DrawEntity : public ::testing::Test {
protected:
    DrawEntity() : rec(measure) {
        test::plainLayout(ed);
        resetBlockCaches();
    }
    ~DrawEntity() override { resetBlockCaches(); }

    std::vector<std::string> draw(const Entity& e, uint32_t color = 0xFF0000FFu, double width = 1.0) {
        RecPainter r(measure);
        drawEntity(ed, r, e, color, width);
        return describe(r);
    }

    Editor ed;
    test::MeasurePainter measure;
    RecPainter rec;
};

Entity poly(std::vector<Vec2> pts, bool closed) {
    Entity e;
    e.type = EntPolyline;
    e.closed = closed;
    for (Vec2 p : pts) e.vertices.push_back({p.x, p.y, 0});
    return e;
}

Entity text(const std::string& s, double height, int32_t style = 0) {
    Entity e;
    e.type = EntText;
    e.text = s;
    e.height = height;
    e.style = style;
    e.vertices = {{0, 0, 0}};
    return e;
}

} // namespace

TEST(AciColor, TableAndPattern) {
    struct Case {
        int32_t index;
        uint32_t word;
    } cases[] = {
        {0, 0xFFFFFFFF},   {256, 0xFFFFFFFF}, {-3, 0xFFFFFFFF}, {1, 0xFF0000FF}, {2, 0xFF00FFFF},
        {5, 0xFFFF0000},   {7, 0xFFEBEBEB},   {8, 0xFF808080},  {9, 0xFFC0C0C0}, {250, 0xFF333333},
        {254, 0xFFD7D7D7}, {255, 0xFFFFFFFF}, {10, 0xFF0000FF}, // red
        {11, 0xFF7F7FFF},                                       // pale red: 255, 127, 127
        {12, 0xFF0000CC},                                       // red at 0.8
        {18, 0xFF00004C},                                       // red at 0.3
        {30, 0xFF007FFF},                                       // 30 degrees: 255, 127, 0
        {40, 0xFF00BFFF},                                       // 45 degrees: 255, 191, 0
        {50, 0xFF00FFFF},                                       // 60 degrees: yellow
        {170, 0xFFFF0000},                                      // 240 degrees: blue
        {249, 0xFF2F264C},                                      // 345 degrees, pale, at 0.3: 76, 38, 47
    };
    for (const Case& c : cases) EXPECT_EQ(aciColor(c.index), c.word) << c.index;
}

TEST_F(DrawEntity, SizesOfLineweightsAndMarkers) {
    Entity e = test::line({0, 0}, {1, 0});
    e.lineweight = 0;
    EXPECT_DOUBLE_EQ(ed.lineweightPx(e), 1.0);
    e.lineweight = 25;
    EXPECT_DOUBLE_EQ(ed.lineweightPx(e), 1.0);
    e.lineweight = 211;
    EXPECT_NEAR(ed.lineweightPx(e), 7.975, 0.001);
    ed.lwScale = 10;
    EXPECT_DOUBLE_EQ(ed.lineweightPx(e), 12.0);
    ed.lwDisplay = false;
    EXPECT_DOUBLE_EQ(ed.entityPenWidth(e), 1.0);

    ed.doc.pointSize = 1; // percent of the 600-pixel drawing area
    EXPECT_DOUBLE_EQ(ed.pointSymbolPx(), 6.0);
    ed.doc.pointSize = 0.01;
    EXPECT_DOUBLE_EQ(ed.pointSymbolPx(), 2.0);
    ed.doc.pointSizeAbsolute = true;
    ed.doc.pointSize = 1000;
    EXPECT_DOUBLE_EQ(ed.pointSymbolPx(), 400.0);

    PointStyle st;
    st.size = 7;
    EXPECT_DOUBLE_EQ(ed.pointMarkerPx(st), 7.0);
    st.sizeUnit = 2;
    ed.viewScale = 0.01;
    EXPECT_DOUBLE_EQ(ed.pointMarkerPx(st), 1.0);
    st.sizeUnit = 1;
    ed.viewScale = 2;
    ed.doc.annotationScale = 500;
    EXPECT_DOUBLE_EQ(ed.pointMarkerPx(st), 7.0); // 2 px/unit x 500 x 7 mm / 1000
}

TEST_F(DrawEntity, GradientStrips) {
    fillGradient(rec, 10, 20, 50, 0.3, 0xFF000000u, 0xFFFFFFFFu);
    EXPECT_EQ(describe(rec), (std::vector<std::string>{"rect 10,20 50x0.9 FF000000"}));
    RecPainter r(measure);
    fillGradient(r, 0, 0, 5, 3, 0x00000010u, 0xFF0000F0u);
    EXPECT_EQ(
        describe(r),
        (std::vector<std::string>{"rect 0,0 5x1.6 00000010", "rect 0,1 5x1.6 7F000080", "rect 0,2 5x1.6 FF0000F0"}));
}

TEST_F(DrawEntity, LinesPolylinesAndCurves) {
    EXPECT_EQ(draw(test::line({0, 0}, {100, 0})), (std::vector<std::string>{"pen FF0000FF 1", "line 530,400 630,400"}));

    EXPECT_EQ(draw(poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true)),
              (std::vector<std::string>{"pen FF0000FF 1", "closed 530,400 540,400 540,390 530,390"}));
    // Vertices closer than half a pixel to the last kept one go; the ends stay, the last in place
    // of the point kept before it, so that no last side is too short to have a direction.
    EXPECT_EQ(draw(poly({{0, 0}, {0.2, 0}, {0.4, 0}, {10, 0}, {10, 0.1}}, false)),
              (std::vector<std::string>{"pen FF0000FF 1", "open 530,400 540,399.9"}));
    // The highlight's wide pen is broken at a vertex whose mitre would reach past kJoinReach pen
    // widths (here one turning back at 2.9 degrees), where a thin pen keeps the join.
    EXPECT_EQ(draw(poly({{0, 0}, {40, 1}, {0, 2}}, false), 0xFF0000FFu, 4.0),
              (std::vector<std::string>{"pen FF0000FF 4", "open 530,400 570,399", "open 570,399 530,398"}));
    EXPECT_EQ(draw(poly({{0, 0}, {40, 1}, {0, 2}}, false)),
              (std::vector<std::string>{"pen FF0000FF 1", "open 530,400 570,399 530,398"}));
    EXPECT_EQ(draw(poly({{0, 0}, {40, 0}, {40, 1}}, true), 0xFF0000FFu, 4.0),
              (std::vector<std::string>{"pen FF0000FF 4", "open 530,400 570,400 570,399 530,400"}));
    // A closed polyline that keeps two screen points is drawn open.
    EXPECT_EQ(draw(poly({{0, 0}, {0.1, 0.1}, {10, 0}}, true)),
              (std::vector<std::string>{"pen FF0000FF 1", "open 530,400 540,400"}));
    // Smaller than 1.2 pixels: one square at the centre.
    EXPECT_EQ(draw(poly({{0, 0}, {1, 1}}, false)),
              (std::vector<std::string>{"pen FF0000FF 1", "rect 530,399 1.2x1.2 FF0000FF"}));

    Entity circle;
    circle.type = EntCircle;
    circle.vertices = {{0, 0, 0}};
    circle.radius = 10;
    RecPainter r(measure);
    drawEntity(ed, r, circle, 0xFF00FF00u, 2.0);
    ASSERT_EQ(r.ops().size(), 2u);
    EXPECT_EQ(r.ops()[1].points.size(), 19u); // truncate(sqrt(10) x 6) = 18 chords
    EXPECT_EQ(test::points({r.ops()[1].points.front(), r.ops()[1].points.back()}), "540,400 540,400");

    Entity arc = circle;
    arc.type = EntArc;
    arc.radius = 100;
    arc.angle1 = 0;
    arc.angle2 = kPi / 2;
    RecPainter ra(measure);
    drawEntity(ed, ra, arc, 0xFF00FF00u, 1.0);
    ASSERT_EQ(ra.ops().size(), 2u);
    EXPECT_EQ(ra.ops()[1].points.size(), 16u); // truncate(10 x 6 x 0.25) = 15 chords
    EXPECT_EQ(test::points({ra.ops()[1].points.front(), ra.ops()[1].points.back()}), "630,400 530,300");

    arc.angle1 = arc.angle2 = 1.0; // equal angles: the full circle
    RecPainter rf(measure);
    drawEntity(ed, rf, arc, 0xFF00FF00u, 1.0);
    EXPECT_EQ(rf.ops()[1].points.size(), 61u); // truncate(10 x 6) = 60 chords
    EXPECT_NEAR(rf.ops()[1].points.front().x, rf.ops()[1].points.back().x, 1e-9);
}

TEST_F(DrawEntity, Linetypes) {
    Entity e = test::line({0, 0}, {3, 0});
    e.linetype = "dashed"; // names compare ignoring case
    ed.viewScale = 10;     // pattern 0.75 units = 7.5 pixels
    EXPECT_EQ(draw(e),
              (std::vector<std::string>{"pen FF0000FF 1", "open 530,400 535,400", "open 537.5,400 542.5,400",
                                        "open 545,400 550,400", "open 552.5,400 557.5,400"}));
    // The dashes run on around a polyline's corner.
    Entity corner = poly({{0, 0}, {0.25, 0}, {0.25, 1}}, false);
    corner.linetype = "DASHED";
    EXPECT_EQ(
        draw(corner),
        (std::vector<std::string>{"pen FF0000FF 1", "open 530,400 532.5,400 532.5,397.5", "open 532.5,395 532.5,390"}));
    ed.viewScale = 2; // 1.5 pixels: solid
    EXPECT_EQ(draw(e), (std::vector<std::string>{"pen FF0000FF 1", "line 530,400 536,400"}));

    Entity dots = test::line({0, 0}, {1, 0});
    dots.linetype = "DOT";
    ed.viewScale = 20;
    EXPECT_EQ(
        draw(dots),
        (std::vector<std::string>{"pen FF0000FF 1", "line 529.6,400 530.4,400", "line 534.6,400 535.4,400",
                                  "line 539.6,400 540.4,400", "line 544.6,400 545.4,400", "line 549.6,400 550.4,400"}));
    // More than 20000 repeats: solid.
    Entity longLine = test::line({0, 0}, {20000, 0});
    longLine.linetype = "DASHED";
    ed.viewScale = 10;
    EXPECT_EQ(draw(longLine).size(), 2u);
}

TEST_F(DrawEntity, Texts) {
    EXPECT_EQ(draw(text("ABC", 10)), (std::vector<std::string>{"pen FF0000FF 1", "text 530,400 'ABC' 14 0 FF0000FF"}));
    // Below 2 pixels a screen shows no letters: the text is left out, never drawn as a line or a
    // square standing for it; a page keeps it as the text, however small.
    EXPECT_EQ(draw(text("ABC", 1)), (std::vector<std::string>{"pen FF0000FF 1"}));
    EXPECT_EQ(draw(text("ABC", 0.01)), (std::vector<std::string>{"pen FF0000FF 1"}));
    ed.paperSpace.plotOutput = true;
    EXPECT_EQ(draw(text("ABC", 1)), (std::vector<std::string>{"pen FF0000FF 1", "text 530,400 'ABC' 1.4 0 FF0000FF"}));
    EXPECT_EQ(draw(text("ABC", 0.3)), (std::vector<std::string>{"pen FF0000FF 1"})); // 0.42 units: left out
    ed.paperSpace.plotOutput = false;
    // Centred: the width it is drawn at, text_metrics.h's (2.778 em x 14 = 38.89 pixels), not the
    // painter's own measure (0.5 x 14 x 4 = 28), shifts the anchor by half.
    EXPECT_EQ(draw(text("ABCD", 10, 1)),
              (std::vector<std::string>{"pen FF0000FF 1", "text 510.55,400 'ABCD' 14 0 FF0000FF"}));
    ed.planRotation = kPi / 2;
    std::vector<std::string> turned = draw(text("AB", 10));
    ASSERT_EQ(turned.size(), 2u);
    EXPECT_EQ(turned[1], "text 530,400 'AB' 14 " + test::num(kPi / 2) + " FF0000FF");
    ed.planRotation = 0;
    std::vector<std::string> two = draw(text("AB\nCD", 10));
    ASSERT_EQ(two.size(), 5u); // each line through the same rules
    EXPECT_NE(two[2].find("'AB' 14 0"), std::string::npos);
    EXPECT_NE(two[4].find("'CD' 14 0"), std::string::npos);
}

TEST_F(DrawEntity, PointsOnDefpointsAndOtherLayers) {
    Entity p;
    p.type = EntPoint;
    p.vertices = {{0, 0, 0}};
    for (const char* layer : {"Defpoints", "DEFPOINTS", "defpoints"}) {
        p.layer = layer;
        EXPECT_EQ(draw(p), (std::vector<std::string>{"pen FF0000FF 1", "rect 529.25,399.25 1.5x1.5 FF0000FF"}))
            << layer;
    }
    p.layer = "DefPoints"; // another spelling keeps the marker: a diagonal cross of 6 pixels
    EXPECT_EQ(draw(p),
              (std::vector<std::string>{"pen FF0000FF 1", "pen FF0000FF 1.2", "line 527,397 533,403",
                                        "line 527,403 533,397"}));
}

TEST_F(DrawEntity, DimensionGeometryReachesThePainter) {
    Entity d;
    d.type = EntDimension;
    d.vertices = {{0, 0, 0}, {100, 0, 0}, {50, 20, 0}};
    DimGeom g;
    buildDimGeom(g, d, ed.doc.dimStyleOf(d));
    ASSERT_FALSE(g.texts.empty());
    RecPainter r(measure);
    drawEntity(ed, r, d, 0xFF00FF00u, 1.0);
    EXPECT_EQ(test::countKind(r, RecPainter::kLine), g.segments.size());
    EXPECT_EQ(test::countKind(r, RecPainter::kFillPolygon), g.polygons.size());
    ASSERT_EQ(test::countKind(r, RecPainter::kText), g.texts.size());
    for (const RecPainter::Op& op : r.ops()) {
        if (op.kind != RecPainter::kText) continue;
        EXPECT_EQ(op.text, g.texts[0].text);
    }
}

// An object's texts are texts of the drawing: each reaches the painter as one (setPlacedTexts),
// so that the screen draws it exactly as wide as the box it was placed and fitted by.
TEST_F(DrawEntity, ObjectTextsReachThePainterAsTextsOfTheDrawing) {
    Entity dim;
    dim.type = EntDimension;
    dim.vertices = {{0, 0, 0}, {100, 0, 0}, {50, 20, 0}};
    Entity turned = text("PV-12", 10);
    turned.rotation = 0.7;
    const Entity cases[] = {text("ABC", 10), text("ABCD", 10, 1), text("ABCD", 10, 2), turned, text("AB\nCD", 10),
                            dim};
    for (const Entity& e : cases) {
        RecPainter r(measure);
        drawEntity(ed, r, e, 0xFF0000FFu, 1.0);
        ASSERT_GT(test::countKind(r, RecPainter::kText), 0u) << e.type << " " << e.text;
        for (const RecPainter::Op& op : r.ops())
            if (op.kind == RecPainter::kText) {
                EXPECT_TRUE(op.flag) << op.text;
            }
    }
}

// A highlighted dimension's arrows are outlined by the wide pen up to their tips, never past:
// a filled arrow's tip is sharper than the mitre can take within kJoinReach pen widths.
TEST_F(DrawEntity, AHighlightedDimensionsArrowsEndAtTheirTips) {
    ed.viewScale = 10;
    Entity d;
    d.type = EntDimension;
    d.vertices = {{0, 0, 0}, {30, 0, 0}, {15, 5, 0}};
    RecPainter r(measure);
    drawEntity(ed, r, d, 0x8CFFA050u, 4.0);
    size_t outlines = 0;
    for (const RecPainter::Op& op : r.ops()) {
        if (op.kind != RecPainter::kPolyline) continue;
        ++outlines;
        const std::vector<Vec2>& p = op.points;
        const size_t n = p.size();
        for (size_t i = 0; i < n; ++i) {
            if (!op.flag && (i == 0 || i + 1 == n)) continue;
            EXPECT_FALSE(sharpJoin(p[(i + n - 1) % n], p[i], p[(i + 1) % n])) << i;
        }
    }
    EXPECT_GE(outlines, 2u);
}

TEST_F(DrawEntity, SolidHatchFillsItsLoop) {
    Entity h;
    h.type = EntHatch;
    h.text = "SOLID";
    h.loops = {{{0, 0}, {10, 0}, {10, 10}}};
    EXPECT_EQ(draw(h), (std::vector<std::string>{"pen FF0000FF 1", "fill 530,400 540,400 540,390 FF0000FF"}));
}

TEST_F(DrawEntity, InsertContentColoursAndLevelOfDetail) {
    BlockDef b;
    b.name = "MARCO";
    Entity l = test::line({0, 0}, {10, 0});
    l.color = 0; // by block
    b.entities.push_back(l);
    b.entities.push_back(test::line({0, 0}, {0, 10})); // layer 0, by layer
    ed.doc.blocks.push_back(b);
    processState().currentBlocks = &ed.doc.blocks;
    Entity ins;
    ins.type = EntInsert;
    ins.text = "MARCO";
    ins.layer = "0";
    ins.color = 3;
    ins.height = 1;
    ins.vertices = {{100, 0, 0}};
    EXPECT_EQ(draw(ins, 0xFF00FF00u),
              (std::vector<std::string>{"pen FF00FF00 1", "pen FF00FF00 1", "line 630,400 640,400", "pen FFEBEBEB 1",
                                        "line 630,400 630,390"}));
    // A highlight keeps its colour throughout.
    EXPECT_EQ(draw(ins, 0x8CFFA050u, 4.0),
              (std::vector<std::string>{"pen 8CFFA050 4", "pen 8CFFA050 4", "line 630,400 640,400", "pen 8CFFA050 4",
                                        "line 630,400 630,390"}));
    ed.viewScale = 0.1; // 1 pixel across: one square
    EXPECT_EQ(draw(ins, 0xFF00FF00u),
              (std::vector<std::string>{"pen FF00FF00 1", "rect 539.8,398.8 1.5x1.5 FF00FF00"}));
}

TEST_F(DrawEntity, DenseInsertDrawsOneDotPerPixelPerPass) {
    BlockDef b;
    b.name = "NUVEM";
    for (int i = 0; i < 3500; ++i) {
        double x = (i % 70) * 0.07, y = (i / 70) * 0.07; // 4.9 x 3.5 pixels at scale 1
        Entity pt;
        pt.type = EntPoint;
        pt.vertices = {{x, y, 0}};
        b.entities.push_back(pt);
    }
    Entity big = test::line({0, 0}, {100, 0}); // keeps the insert above the small-insert square
    b.entities.push_back(big);
    ed.doc.blocks.push_back(b);
    processState().currentBlocks = &ed.doc.blocks;
    Entity ins;
    ins.type = EntInsert;
    ins.text = "NUVEM";
    ins.height = 1;
    ins.vertices = {{0.2, 0.2, 0}};

    auto dots = [&](const RecPainter& r, double size) {
        size_t n = 0;
        for (const RecPainter::Op& op : r.ops()) n += op.kind == RecPainter::kFillRect && op.c == size;
        return n;
    };
    ed.frameState.counter = 7;
    RecPainter r(measure);
    drawEntity(ed, r, ins, 0xFF00FF00u, 1.0);
    size_t first = dots(r, 1.0);
    EXPECT_GT(first, 0u);
    EXPECT_LE(first, 6u * 5u);                            // the pixels the cloud covers
    EXPECT_EQ(test::countKind(r, RecPainter::kLine), 1u); // the long line is drawn in full
    drawEntity(ed, r, ins, 0xFF00FF00u, 1.0);
    EXPECT_EQ(dots(r, 1.0), first); // the same pixels are taken in this pass

    RecPainter h(measure); // a highlight of more than 3000 entities starts its own grid
    drawEntity(ed, h, ins, 0x8CFFA050u, 4.0);
    EXPECT_EQ(dots(h, 2.0), first);
    ed.frameState.counter = 8; // the next frame starts empty
    RecPainter next(measure);
    drawEntity(ed, next, ins, 0xFF00FF00u, 1.0);
    EXPECT_EQ(dots(next, 1.0), first);
}
