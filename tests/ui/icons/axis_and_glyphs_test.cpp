/*
 * Draws letter glyphs, the axis tripod and single arrows into a painter that records its
 * operations, then checks the recorded coordinates, order and texts. The tripod cases first set
 * the editor's plan rotation, panel or 3D camera, draw into a fresh recorder and pull out the line
 * operations with axisLines. In plan they rely on the X arrow being recorded before the Y arrow.
 */
#include "core/paint/recording_painter.h"
#include "core/ui/icons/axis_tripod.h"
#include "core/ui/icons/letter_icons.h"
#include "ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kz::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(LetterIcons, FourGlyphsAndNothingForOtherCodes) {
    FixedMetric m;
    for (char code : {'A', 'E', 'D', 'X'}) {
        // Even an unknown code records one pen operation, so a drawn glyph needs at least a second
        // one.
        RecPainter p(m);
        drawLetterIcon(p, code, 100, 50, 0xFF0000FFu);
        ASSERT_GE(p.ops().size(), 2u) << code;
        for (const RecPainter::Op& op : p.ops())
            for (const Vec2& q : op.points) {
                EXPECT_GE(q.x, 100);
                EXPECT_LE(q.x, 116) << code;
            }
    }
    RecPainter p(m);
    drawLetterIcon(p, 'Q', 0, 0, 0xFF0000FFu);
    ASSERT_EQ(p.ops().size(), 1u);
    EXPECT_EQ(p.ops()[0].kind, RecPainter::kSetPen) << "only the pen is set";
}

// The arrows drawn (line ends) by colour: X red, Y green, Z blue.
std::vector<const RecPainter::Op*> axisLines(const RecPainter& p) {
    // The pointers refer to the painter's own operations, so the painter has to outlive the
    // result.
    std::vector<const RecPainter::Op*> out;
    for (const RecPainter::Op& op : p.ops())
        if (op.kind == RecPainter::kLine) out.push_back(&op);
    return out;
}

TEST(AxisTripod, PlanAxesTurnWithThePlan) {
    auto ed = panelEditor();
    FixedMetric m;
    RecPainter p(m);
    drawAxisTripod(*ed, p);
    auto lines = axisLines(p);
    ASSERT_EQ(lines.size(), 2u) << "no Z axis in plan";
    const double ox = 82, oy = ed->windowHeight - ed->layout.bottomBandHeight - 34;
    EXPECT_DOUBLE_EQ(lines[0]->a, ox);
    EXPECT_DOUBLE_EQ(lines[0]->b, oy);
    EXPECT_NEAR(lines[0]->c, ox + 36, 1e-9) << "X points right";
    EXPECT_NEAR(lines[1]->d, oy - 36, 1e-9) << "Y points up";
    EXPECT_EQ(p.ops().back().kind, RecPainter::kFillPolygon) << "the centre disc";
    ed->planRotation = kPi / 2;
    ed->panel = true;
    ed->panelW = 200;
    RecPainter q(m);
    drawAxisTripod(*ed, q);
    lines = axisLines(q);
    // With the 200-wide panel open the centre moves from x = 82 to 252, and an X arrow pointing
    // straight up ends at that same x.
    EXPECT_NEAR(lines[0]->c, 252, 1e-9);
    EXPECT_NEAR(lines[0]->d, oy - 36, 1e-9) << "X points up at a quarter turn";
}

TEST(AxisTripod, AxesPointingAtTheViewerAreLeftOut) {
    auto ed = panelEditor();
    ed->view3dActive = true;
    FixedMetric m;
    ed->cam3dYaw = 0;
    ed->cam3dPitch = kPi / 2;
    RecPainter top(m);
    drawAxisTripod(*ed, top);
    EXPECT_EQ(axisLines(top).size(), 2u) << "looking down, Z is a point";
    EXPECT_EQ(findText(top, "Z"), nullptr);
    ed->cam3dYaw = kPi / 2;
    ed->cam3dPitch = 0;
    RecPainter side(m);
    drawAxisTripod(*ed, side);
    EXPECT_EQ(axisLines(side).size(), 2u);
    EXPECT_EQ(findText(side, "X"), nullptr) << "seen from the east, X points at the viewer";
    EXPECT_NE(findText(side, "Y"), nullptr);
    EXPECT_NE(findText(side, "Z"), nullptr);
}

TEST(AxisArrow, ShortDirectionsAndZeroLength) {
    FixedMetric m;
    RecPainter p(m);
    drawAxisArrow({10, 10}, p, {0.5, 0}, 0xFF0000FFu, "X");
    const auto lines = axisLines(p);
    ASSERT_EQ(lines.size(), 1u);
    // A full arm is 36 long, so half of it ends at 10 + 0.5 * 36 = 28.
    EXPECT_DOUBLE_EQ(lines[0]->c, 28) << "foreshortened to half";
    RecPainter z(m);
    drawAxisArrow({10, 10}, z, {0, 0}, 0xFF0000FFu, "Z");
    for (const RecPainter::Op& op : z.ops())
        if (op.kind == RecPainter::kFillPolygon) {
            // A zero vector has no direction of its own; the head falls back to pointing right,
            // its tip 6 beyond the origin at 10.
            EXPECT_DOUBLE_EQ(op.points[0].x, 16) << "tip along (1, 0)";
        }
}

} // namespace
} // namespace kz::test
