#include <gtest/gtest.h>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"
#include "document/draw_test_support.h"

using namespace kz;

namespace {

class Viewer3d : public ::testing::Test {
protected:
    Viewer3d() { test::plainLayout(ed); }
    Editor ed;
    int32_t addLine(Vec2 a, Vec2 b, int32_t group = 0) {
        Entity e = test::line(a, b);
        e.group = group;
        return ed.doc.addEntity(e).id;
    }
};

TEST_F(Viewer3d, OneGroupMemberShowsTheGroupAndTheMessageCountsIt) {
    const int32_t a = addLine({0, 0}, {1, 1}, 7);
    addLine({2, 2}, {3, 3}, 7);
    addLine({5, 5}, {6, 6});
    ed.openViewer3d({a}, false);
    EXPECT_TRUE(ed.viewer3dOpen);
    EXPECT_EQ(ed.isolatedIds.size(), 2u);
    EXPECT_EQ(
        ed.history.back(),
        "Visualizador 3D: arraste = orbitar, Shift/botao do meio = deslocar, roda = zoom. 2 objeto(s) isolado(s).");
    // First placement at the top right of the 1000 x 600 drawing area.
    EXPECT_EQ(ed.viewer3dWidth, 500);
    EXPECT_EQ(ed.viewer3dHeight, 600 * 0.62);
    EXPECT_EQ(ed.viewer3dPos.x, 1030 - 500 - 16);
}

TEST_F(Viewer3d, FlatLinesSitAtTheGroundOrAreWidened) {
    const int32_t a = addLine({0, 0}, {10, 4});
    ed.isolatedIds = {a};
    Box3 b;
    ASSERT_TRUE(ed.isolatedExtents3d(ed.isolatedIds, b));
    EXPECT_EQ(b.lo, (Vec3{0, 0, -0.5}));
    EXPECT_EQ(b.hi, (Vec3{10, 4, 0.5}));
    Surface s;
    s.vertices = {{100, 100, 20}, {110, 100, 30}, {100, 110, 25}};
    s.triangles = {0, 1, 2};
    ed.doc.surfaces.push_back(s);
    ASSERT_TRUE(ed.isolatedExtents3d(ed.isolatedIds, b));
    EXPECT_EQ(b.lo.z, 20);
    EXPECT_EQ(b.hi.z, 30);
    EXPECT_EQ(b.hi.x, 10) << "the surface itself is not isolated";

    Box3 keep;
    ed.isolatedIds = {999};
    EXPECT_FALSE(ed.isolatedExtents3d(ed.isolatedIds, keep));
    EXPECT_TRUE(keep.empty());
}

TEST_F(Viewer3d, ButtonsHoldTheExaggerationAndReopeningKeepsTheOrbit) {
    for (int i = 0; i < 5; ++i) ed.uiAction("v3:zplus");
    EXPECT_DOUBLE_EQ(ed.viewer3dExaggeration, 7.59375);
    ed.viewer3dExaggeration = 40;
    ed.uiAction("v3:zplus");
    EXPECT_EQ(ed.viewer3dExaggeration, 50);
    for (int i = 0; i < 30; ++i) ed.uiAction("v3:zminus");
    EXPECT_EQ(ed.viewer3dExaggeration, 0.2);

    ed.uiAction("v3:all");
    EXPECT_TRUE(ed.viewer3dOpen);
    ed.viewer3dYaw = 1;
    ed.uiAction("v3:all");
    EXPECT_EQ(ed.viewer3dYaw, 1);
    ed.uiAction("v3:close");
    ed.uiAction("v3:all");
    EXPECT_NEAR(ed.viewer3dYaw, 0.7853981633974483, 1e-12);
    ed.uiAction("v3:view:NE");
    EXPECT_NEAR(ed.viewer3dYaw, -135 * 3.14159265358979323846 / 180, 1e-12);
    ed.uiAction("v3:sel");
    EXPECT_EQ(ed.history.back(), "Selecione objetos na planta e clique em Selecao.");
    EXPECT_FALSE(ed.view3dActive) << "the main view is untouched";
}

} // namespace
