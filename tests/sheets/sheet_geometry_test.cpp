/*
 * Checks the sheet's geometry rules with plain numbers and without drawing anything: frame and
 * plan rectangles in paper millimetres, round lengths, the list of scales and the change from
 * paper to model displacements. Most cases call one function on a small record and compare with
 * worked values. The last test instead takes the editor's own view transform as the reference, so
 * the two cannot drift apart.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/records/paper_size.h"
#include "core/host/process_state.h"
#include "core/sheets/paper/paper_view.h"
#include "core/sheets/space/sheet_geometry.h"

namespace {

kz::Sheet sheetOf(int32_t paper, bool landscape, int32_t frame = 0) {
    kz::Sheet s;
    s.paperIndex = paper;
    s.landscape = landscape;
    s.frameTemplate = frame;
    return s;
}

TEST(SheetGeometry, FrameAndMainPlanRectangles) {
    // The left margin is 25 mm; the others are 7 mm on A4 and A3 and 10 mm on A1 and A0, so A3
    // landscape ends at 420 - 7 = 413. Frame 5 takes a 65 mm strip from the plan: 203 - 65 = 138.
    // Paper indexes out of range go to the nearest end of the list.
    struct Case {
        int32_t paper;
        bool landscape;
        int32_t frame;
        kz::Box frameRect, mainRect;
    } cases[] = {
        {4, false, 0, {25, 7, 203, 290}, {25, 7, 203, 290}},
        {4, false, 5, {25, 7, 203, 290}, {25, 7, 138, 290}},
        {3, true, 0, {25, 7, 413, 290}, {25, 7, 413, 290}},
        {1, true, 0, {25, 10, 831, 584}, {25, 10, 831, 584}},
        {-1, true, 0, {25, 10, 1179, 831}, {25, 10, 1179, 831}}, // read as A0
        {9, false, 0, {25, 7, 203, 290}, {25, 7, 203, 290}},     // read as A4
    };
    for (const Case& c : cases) {
        const kz::Sheet s = sheetOf(c.paper, c.landscape, c.frame);
        EXPECT_EQ(kz::frameRect(s), c.frameRect) << c.paper << " " << c.frame;
        EXPECT_EQ(kz::mainViewRect(s), c.mainRect) << c.paper << " " << c.frame;
    }
    EXPECT_EQ(kz::paperName(-1), "A0");
    EXPECT_EQ(kz::paperName(9), "A4");
}

TEST(SheetGeometry, ViewDrawingRectLeavesTheTitleBandOnlyToFramedTitledViews) {
    kz::SheetView v; // 30, 20, 90 x 65
    // The title band takes 6 mm from the top, 20 + 6 = 26, and the bottom stays at 20 + 65 = 85.
    // Without a title or without decoration the whole rectangle is drawing.
    EXPECT_EQ(kz::viewDrawingRect(v), (kz::Box{30, 26, 120, 85}));
    v.titleVisible = false;
    EXPECT_EQ(kz::viewDrawingRect(v), (kz::Box{30, 20, 120, 85}));
    v.titleVisible = true;
    v.decorated = false;
    EXPECT_EQ(kz::viewDrawingRect(v), (kz::Box{30, 20, 120, 85}));
}

TEST(SheetGeometry, NiceLength) {
    struct Case {
        double v, want;
    } cases[] = {{60, 50}, {15, 20}, {1.49, 1}, {1.5, 2}, {3.49, 2}, {3.5, 5}, {7.5, 10}, {0.06, 0.05}, {0, 1e-12}};
    // Results are 1, 2, 5 or 10 times a power of ten, changing at 1.5, 3.5 and 7.5: 15 is 1.5 tens
    // and gives 20. Zero gives a tiny positive length. The tolerance is relative because the
    // expected values run from 1e-12 to 50.
    for (const Case& c : cases) EXPECT_NEAR(kz::niceLength(c.v), c.want, c.want * 1e-12) << c.v;
}

TEST(SheetGeometry, ScaleChoicesAddTheGivenScaleWhenTheListLacksIt) {
    kz::Document doc;
    std::vector<std::string> list = kz::scaleChoices(doc, 1000);
    ASSERT_EQ(list.size(), 12u);
    EXPECT_EQ(list.front(), "1:1");
    // A scale missing from the list is appended at its end, not sorted in.
    list = kz::scaleChoices(doc, 1234);
    ASSERT_EQ(list.size(), 13u);
    EXPECT_EQ(list.back(), "1:1234");
}

TEST(SheetGeometry, PaperToModelTurnsTheWayTheModelViewDoes) {
    // A view at 1:1000 turned by 30 degrees, drawn through the Editor's own view: the model point
    // under a paper point, moved by a paper displacement, is the model point under the moved one.
    kz::resetProcessState();
    kz::Editor ed;
    const double r = 30 * 3.141592653589793 / 180;
    const double k = 4; // pixels per mm
    ed.viewAnchored = true;
    ed.viewAnchor = {500, 400};
    ed.viewCenter = {1000, 2000};
    ed.viewScale = k; // 1:1000: one metre is one mm
    ed.planRotation = r;
    const kz::Vec2 d{7, -3}; // mm on the paper, y down
    // Subtracting two converted points cancels the anchor and the centre, leaving only scale,
    // rotation and the turned y axis.
    const kz::Vec2 moved = ed.screenToWorld(kz::Vec2{500, 400} + d * k) - ed.screenToWorld({500, 400});
    const kz::Vec2 model = kz::paperDeltaToModel(d, 1000, r);
    EXPECT_NEAR(model.x, moved.x, 1e-9);
    EXPECT_NEAR(model.y, moved.y, 1e-9);
    // 10 mm at 1:500 is 5 m, and down on the paper is negative y in the model.
    const kz::Vec2 plain = kz::paperDeltaToModel({10, 10}, 500, 0);
    EXPECT_DOUBLE_EQ(plain.x, 5);
    EXPECT_DOUBLE_EQ(plain.y, -5);
}

} // namespace
