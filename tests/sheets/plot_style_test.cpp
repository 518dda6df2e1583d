/*
 * Checks the rules that turn screen colours and pen widths into plotted ones. The first two tests
 * call the rules directly from tables of a mode, an input and the expected result. The fill test
 * goes through ColorMapPainter, which maps the colour of each call and hands it to a RecPainter,
 * so the recorded ops show which rule, line or surface, each kind of shape received. The order of
 * the drawing calls there is the order of the ops checked after them.
 */
#include <gtest/gtest.h>

#include "core/paint/null_painter.h"
#include "core/paint/recording_painter.h"
#include "core/paint/rgba.h"
#include "core/sheets/style/plot_style.h"

namespace {

using kz::rgba;

TEST(PlotStyle, ColourRule) {
    struct Case {
        int32_t mode;
        uint32_t in, out;
    } cases[] = {
        {1, rgba(235, 235, 235), rgba(20, 20, 20)}, // white as drawn, invisible on paper
        {1, rgba(255, 255, 0), rgba(178, 178, 0)},  // yellow darkened
        {1, rgba(255, 0, 0), rgba(255, 0, 0)},      // a dark enough colour stays
        {3, rgba(255, 0, 0), rgba(38, 38, 38)},     // red in greys
        {3, rgba(192, 192, 192), rgba(20, 20, 20)}, // light grey is not left grey
        {2, rgba(0, 200, 0), rgba(15, 15, 15)},
        {4, rgba(0, 200, 0), rgba(15, 15, 15)},
        {7, rgba(0, 200, 0), rgba(15, 15, 15)},
        {6, rgba(0, 0, 255), rgba(150, 150, 150)},
        {5, rgba(255, 255, 0, 100), rgba(178, 178, 0, 100)}, // alpha kept
    };
    for (const Case& c : cases) EXPECT_EQ(kz::plotColor(c.mode, c.in), c.out) << c.mode << " " << std::hex << c.in;
}

TEST(PlotStyle, PenRuleGoesByColourInTheNbrModes) {
    // Pixels per millimetre at 96 dpi, about 3.78, so the expected widths can be written in mm
    // times k.
    const double k = 96 / 25.4;
    struct Case {
        int32_t mode;
        uint32_t color;
        double width, k, want;
    } cases[] = {
        {5, rgba(255, 0, 0), 9, k, 0.18 * k},
        {5, rgba(0, 255, 255), 0.1, k, 0.5 * k},
        {4, rgba(250, 10, 5), 1, k, 0.18 * k}, // 5 + 10 + 5 = 20 still red
        {5, rgba(255, 0, 0), 1, 0.5, 0.35},    // held at the least width
        {7, rgba(40, 40, 40), 1, k, 0.18 * k}, // no table entry: dark
        {7, rgba(210, 100, 100), 1, k, 0.25 * k},
        {6, rgba(255, 0, 0), 5, k, 0.13 * k},
        {1, rgba(255, 0, 0), 1.7, k, 1.7},
    };
    for (const Case& c : cases) EXPECT_NEAR(kz::plotPenWidth(c.mode, c.color, c.width, c.k), c.want, 1e-12) << c.mode;
    // A pixel at 96 dpi is 0.75 point: 0.18 * 96 / 25.4 * 0.75 = 0.510.
    EXPECT_NEAR(kz::plotPenWidth(5, rgba(255, 0, 0), 1, k) * 0.75, 0.510, 0.0005); // points in the PDF
    EXPECT_NEAR(kz::plotPenWidth(5, rgba(0, 255, 255), 1, k) * 0.75, 1.417, 0.0005);
}

TEST(PlotStyle, SmallFillsTakeTheLineColourAndSurfacesTheSurfaceRule) {
    kz::NullPainter measure;
    kz::RecPainter rec(measure);
    const double k = 10; // 2.2 mm = 22 device units
    kz::ColorMapPainter ink(rec, 7, k);
    ink.fillRect(0, 0, 20, 20, rgba(0, 100, 0)); // 2 x 2 mm: small
    ink.fillRect(0, 0, 30, 30, rgba(0, 100, 0)); // 3 x 3 mm: a surface
    ink.fillPolygon({{0, 0}, {20, 0}, {20, 20}}, rgba(0, 100, 0));
    // Only 0.1 mm across, yet it takes the surface colour: the size limit does not apply to a
    // polygon with holes.
    ink.fillPolygonWithHoles({{{0, 0}, {1, 0}, {1, 1}}}, rgba(0, 100, 0));
    ink.text(0, 0, "a", 10, 0, rgba(0, 100, 0));
    ink.clear(rgba(1, 2, 3));
    // Six calls but five ops: the clear does not reach the recorder.
    ASSERT_EQ(rec.ops().size(), 5u);
    EXPECT_EQ(rec.ops()[0].color, rgba(15, 15, 15));
    EXPECT_EQ(rec.ops()[1].color, rgba(230, 230, 230)); // 225 + 59 * 25 / 255
    EXPECT_EQ(rec.ops()[2].color, rgba(15, 15, 15));
    EXPECT_EQ(rec.ops()[3].color, rgba(230, 230, 230));
    EXPECT_EQ(rec.ops()[4].color, rgba(15, 15, 15));
    EXPECT_FALSE(ink.image(nullptr, 0, 0, 0, 0, 1, 1));
    EXPECT_EQ(kz::plotSurfaceColor(3, rgba(255, 255, 255)), rgba(250, 250, 250));
    EXPECT_EQ(kz::plotSurfaceColor(1, rgba(1, 2, 3)), rgba(1, 2, 3));
}

TEST(PlotStyle, SevenNamesInIndexOrder) {
    const std::vector<std::string> names = kz::plotStyleNames();
    // Stops the test before names[6] could be read out of range.
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names[3], "NBR 8403 monocromatico (penas por cor)");
    EXPECT_EQ(names[6], "Executivo (preto, superficie clara)");
}

} // namespace
