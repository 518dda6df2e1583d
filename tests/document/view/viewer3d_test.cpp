/*
 * Checks which objects the 3D viewer isolates, the box they occupy and how its buttons change its
 * state. Opening it with some ids widens the set to their groups, or swaps a platform's plan
 * drawing for its 3D group. The extents tests skip that step: they fill isolatedIds by hand and
 * ask for the box directly. The last test drives the viewer through the action strings of its
 * buttons.
 */
#include <gtest/gtest.h>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/alignment/alignment.h"
#include "core/geometry/tin/surface.h"
#include "core/document/view/viewer3d_state.h"
#include "document/draw_test_support.h"

using namespace kz;

namespace {

class Viewer3d : public ::testing::Test {
protected:
    Viewer3d() { test::plainLayout(ed); }
    Editor ed;
    // The document assigns the id when the entity is added, so the id is taken from the stored
    // entity, not from the local copy.
    int32_t addLine(Vec2 a, Vec2 b, int32_t group = 0) {
        Entity e = test::line(a, b);
        e.group = group;
        return ed.doc.addEntity(e).id;
    }
};

TEST_F(Viewer3d, OneGroupMemberShowsTheGroupAndTheMessageCountsIt) {
    const int32_t a = addLine({0, 0}, {1, 1}, 7);
    addLine({2, 2}, {3, 3}, 7);
    // This line has the default group 0 and must stay out, which makes the expected count 2 and
    // not 3.
    addLine({5, 5}, {6, 6});
    ed.openViewer3d({a}, false);
    EXPECT_TRUE(ed.viewer3d->open);
    EXPECT_EQ(ed.viewer3d->isolatedIds.size(), 2u);
    EXPECT_EQ(
        ed.history.back(),
        "Visualizador 3D: arraste = orbitar, Shift/botao do meio = deslocar, roda = zoom. 2 objeto(s) isolado(s).");
    // First placement at the top right of the 1000 x 600 drawing area.
    EXPECT_EQ(ed.viewer3d->width, 500);
    // That is 372 pixels high; the left edge comes to 514, which leaves a 16 pixel gap at the
    // right of the area.
    EXPECT_EQ(ed.viewer3d->height, 600 * 0.62);
    EXPECT_EQ(ed.viewer3d->pos.x, 1030 - 500 - 16);
}

// A platform's plan drawing opens as its plateau and slopes when that 3D group exists.
TEST_F(Viewer3d, PlatformPlanDrawingOpensAsItsPlateauAndSlopes) {
    struct Case {
        const char* planGroup;
        const char* solidGroup; // "" for none
        bool planShown;
        size_t shown;
    };
    // The text after the axis name must match the one in brackets: NIV-EIXO-4 opens its own solid
    // group but not that of NIV-EIXO-3. Without a match, or from an unrelated group, the plan
    // group itself is shown. Both groups hold two lines, so the count is 2 in each case and only
    // planShown tells them apart.
    const Case cases[] = {
        {"Plato pelo eixo NIV-EIXO-4", "Plato e taludes [NIV-EIXO-4]", false, 2},
        {"Offsets [NIV-EIXO-4]", "Plato e taludes [NIV-EIXO-4]", false, 2},
        {"Plato pelo eixo NIV-EIXO-4", "Plato e taludes [NIV-EIXO-3]", true, 2},
        {"Plato pelo eixo NIV-EIXO-4", "", true, 2},
        {"Outro grupo", "Plato e taludes [NIV-EIXO-4]", true, 2},
    };
    for (const Case& c : cases) {
        Editor e;
        test::plainLayout(e);
        auto add = [&](int32_t group, double z) {
            Entity l = test::line({0, 0}, {10, 10});
            l.vertices[0].z = l.vertices[1].z = z;
            l.group = group;
            return e.doc.addEntity(l).id;
        };
        const int32_t plan = e.doc.addGroup(c.planGroup, true);
        const int32_t a = add(plan, 0);
        add(plan, 0);
        // An empty name adds no solid group at all, which is different from a group with an empty
        // name.
        if (*c.solidGroup) {
            const int32_t solid = e.doc.addGroup(c.solidGroup, true);
            add(solid, 5);
            add(solid, 7);
        }
        e.openViewer3d({a}, false);
        SCOPED_TRACE(std::string(c.planGroup) + " / " + c.solidGroup);
        EXPECT_EQ(e.viewer3d->isolatedIds.count(a) == 1, c.planShown);
        EXPECT_EQ(e.viewer3d->isolatedIds.size(), c.shown);
        EXPECT_TRUE(e.history.back().ends_with(std::to_string(c.shown) + " objeto(s) isolado(s)."));
    }
}

TEST_F(Viewer3d, OpeningThePlateauGroupKeepsIt) {
    const int32_t solid = ed.doc.addGroup("Plato e taludes [NIV-EIXO-2]", true);
    const int32_t a = addLine({0, 0}, {1, 1}, solid);
    const int32_t b = addLine({1, 1}, {2, 0}, solid);
    // Starting from the 3D group itself there is nothing to swap, so the viewer takes the whole
    // group, the picked line and its neighbour.
    ed.openViewer3d({a}, false);
    EXPECT_EQ(ed.viewer3d->isolatedIds, (std::set<int32_t>{a, b}));
}

TEST_F(Viewer3d, AlignmentsSitOnTheGroundRange) {
    Alignment al;
    al.pis = {{0, 0}, {100, 0}, {100, 60}};
    al.radii = {0, 20, 0};
    // The elements must be built before the alignment is copied into the document, because the
    // extents come from them and not from the bare corner points.
    al.rebuildElements();
    ed.doc.alignments.push_back(al);
    Surface s;
    s.vertices = {{500, 500, 12}, {510, 500, 18}, {500, 510, 15}};
    s.triangles = {0, 1, 2};
    ed.doc.surfaces.push_back(s);
    // Ids are assigned only after everything is added; the isolated set below reads the
    // alignment's id.
    ed.doc.assignIds();
    ed.viewer3d->isolatedIds = {ed.doc.alignments[0].id};
    Box3 b;
    ASSERT_TRUE(ed.isolatedExtents3d(ed.viewer3d->isolatedIds, b));
    EXPECT_NEAR(b.lo.x, 0, 1e-9);
    EXPECT_NEAR(b.lo.y, 0, 1e-9);
    // The curve of radius 20 cuts the corner from (80, 0) to (100, 20), so x reaches 100 only on
    // the tangent after it.
    EXPECT_NEAR(b.hi.x, 100, 1e-6) << "the end of the last tangent";
    EXPECT_NEAR(b.hi.y, 60, 1e-6);
    // The alignment has no heights of its own and takes the lowest and highest z of the surface,
    // even though that lies far from it in plan.
    EXPECT_EQ(b.lo.z, 12);
    EXPECT_EQ(b.hi.z, 18);

    // Without surfaces the alignment sits at 0, widened by half a metre.
    ed.doc.surfaces.clear();
    // The box still holds 12 to 18 from the call above. Getting 0.5 as the top shows that the call
    // replaces the box and does not merge into it.
    ASSERT_TRUE(ed.isolatedExtents3d(ed.viewer3d->isolatedIds, b));
    EXPECT_EQ(b.lo.z, -0.5);
    EXPECT_EQ(b.hi.z, 0.5);

    // One without elements has no point to enter.
    Alignment empty;
    ed.doc.alignments = {empty};
    ed.doc.assignIds();
    Box3 keep;
    // The list of alignments was replaced, so the isolated set has to be filled again from the
    // newly assigned id.
    ed.viewer3d->isolatedIds = {ed.doc.alignments[0].id};
    EXPECT_FALSE(ed.isolatedExtents3d(ed.viewer3d->isolatedIds, keep));
}

TEST_F(Viewer3d, FlatLinesSitAtTheGroundOrAreWidened) {
    const int32_t a = addLine({0, 0}, {10, 4});
    ed.viewer3d->isolatedIds = {a};
    Box3 b;
    ASSERT_TRUE(ed.isolatedExtents3d(ed.viewer3d->isolatedIds, b));
    // A box with no height is widened by 0.5 each way, so the flat line at z = 0 spans -0.5 to
    // 0.5.
    EXPECT_EQ(b.lo, (Vec3{0, 0, -0.5}));
    EXPECT_EQ(b.hi, (Vec3{10, 4, 0.5}));
    Surface s;
    s.vertices = {{100, 100, 20}, {110, 100, 30}, {100, 110, 25}};
    s.triangles = {0, 1, 2};
    ed.doc.surfaces.push_back(s);
    ASSERT_TRUE(ed.isolatedExtents3d(ed.viewer3d->isolatedIds, b));
    EXPECT_EQ(b.lo.z, 20);
    EXPECT_EQ(b.hi.z, 30);
    EXPECT_EQ(b.hi.x, 10) << "the surface itself is not isolated";

    Box3 keep;
    // No object has this id: the call reports failure and leaves the caller's box empty.
    ed.viewer3d->isolatedIds = {999};
    EXPECT_FALSE(ed.isolatedExtents3d(ed.viewer3d->isolatedIds, keep));
    EXPECT_TRUE(keep.empty());
}

TEST_F(Viewer3d, ButtonsHoldTheExaggerationAndReopeningKeepsTheOrbit) {
    for (int i = 0; i < 5; ++i) ed.uiAction("v3:zplus");
    // Each press multiplies by 1.5, so five presses from 1 give 1.5^5 = 7.59375.
    EXPECT_DOUBLE_EQ(ed.viewer3d->exaggeration, 7.59375);
    ed.viewer3d->exaggeration = 40;
    // One more step would give 60; the value stops at 50.
    ed.uiAction("v3:zplus");
    EXPECT_EQ(ed.viewer3d->exaggeration, 50);
    // Thirty presses are more than enough to get from 50 down to the floor of 0.2, where further
    // ones change nothing.
    for (int i = 0; i < 30; ++i) ed.uiAction("v3:zminus");
    EXPECT_EQ(ed.viewer3d->exaggeration, 0.2);

    ed.uiAction("v3:all");
    EXPECT_TRUE(ed.viewer3d->open);
    // A yaw set by hand survives pressing the button again while the viewer is open. After
    // closing, the next opening starts from the default of 45 degrees.
    ed.viewer3d->yaw = 1;
    ed.uiAction("v3:all");
    EXPECT_EQ(ed.viewer3d->yaw, 1);
    ed.uiAction("v3:close");
    ed.uiAction("v3:all");
    EXPECT_NEAR(ed.viewer3d->yaw, 0.7853981633974483, 1e-12);
    ed.uiAction("v3:view:NE");
    EXPECT_NEAR(ed.viewer3d->yaw, -135 * 3.14159265358979323846 / 180, 1e-12);
    ed.uiAction("v3:sel");
    EXPECT_EQ(ed.history.back(), "Selecione objetos na planta e clique em Selecao.");
    EXPECT_FALSE(ed.view3dActive) << "the main view is untouched";
}

} // namespace
