#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/document/model/block_insert.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/input/picking.h"
#include "core/document/model/platform_records.h"
#include "core/host/process_state.h"
#include "core/document/text/text_metrics.h"
#include "core/document/view/pick_index.h"
#include "document/draw_test_support.h"

using namespace kz;

namespace {

constexpr double kPi = 3.14159265358979323846;

class Picking : public ::testing::Test {
protected:
    Picking() {
        test::plainLayout(ed);
        resetBlockCaches();
    }
    ~Picking() override { resetBlockCaches(); }

    int32_t addLine(Vec2 a, Vec2 b) { return ed.doc.addEntity(test::line(a, b)).id; }

    Editor ed;
};

} // namespace

// Distances below half the aperture rank; the others tie there and go by id.
TEST_F(Picking, RankingAndTies) {
    int32_t far04 = addLine({-10, 0.4}, {10, 0.4});
    int32_t near02 = addLine({-10, -0.2}, {10, -0.2});
    EXPECT_EQ(pickNearest(ed, {0, 0}, 3), (std::vector<int32_t>{near02, far04}));

    Editor other;
    test::plainLayout(other);
    int32_t at25 = other.doc.addEntity(test::line({-10, 2.5}, {10, 2.5})).id;
    int32_t at20 = other.doc.addEntity(test::line({-10, -2}, {10, -2})).id;
    int32_t at35 = other.doc.addEntity(test::line({-10, 3.5}, {10, 3.5})).id;
    (void)at35; // beyond the aperture
    EXPECT_EQ(pickNearest(other, {0, 0}, 3), (std::vector<int32_t>{at25, at20}));
    // pickAt ranks entities by their real distance.
    EXPECT_EQ(pickAt(other, {0, 0}, 3), (std::vector<int32_t>{at20, at25}));
    processState().currentEditor = &ed;
}

TEST_F(Picking, HatchInsideOnlyWithoutGroupAndAfterDistanceHits) {
    Entity h;
    h.type = EntHatch;
    h.text = "SOLID";
    h.loops = {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{40, 40}, {60, 40}, {60, 60}, {40, 60}}};
    int32_t hatch = ed.doc.addEntity(h).id;
    int32_t line = addLine({20, 20}, {30, 20});
    EXPECT_EQ(pickNearest(ed, {25, 21}, 3), (std::vector<int32_t>{line, hatch}));
    EXPECT_TRUE(pickNearest(ed, {50, 50}, 3).empty()); // inside the island
    ed.doc.entities[0].group = ed.doc.addGroup("G", true);
    ++ed.documentStamp;
    EXPECT_EQ(pickNearest(ed, {25, 21}, 3), (std::vector<int32_t>{line}));
    EXPECT_EQ(pickNearest(ed, {100, 50}, 3), (std::vector<int32_t>{hatch})); // its boundary still picks it
}

TEST_F(Picking, HiddenLayersAreNotPicked) {
    Entity e = test::line({0, 0}, {10, 0});
    e.layer = "OCULTA";
    ed.doc.addEntity(e);
    ed.doc.findLayer("OCULTA")->on = false;
    EXPECT_TRUE(pickNearest(ed, {5, 0}, 3).empty());
}

TEST_F(Picking, PointsLabelsAlignmentsAndSurfaces) {
    ed.viewScale = 10;
    ed.doc.labelHeight = 1.5; // 15-pixel labels
    ed.doc.points.push_back({7, 0, 0, 100, "", 0});
    ed.doc.points.push_back({8, 50, 0, 100, "MARCO", 0});
    Alignment a;
    a.name = "EIXO-1";
    a.pis = {{0, 20}, {100, 20}};
    a.rebuildElements();
    ed.doc.alignments.push_back(a);
    Surface s;
    s.vertices = {{0, -40, 0}, {30, -40, 0}, {0, -10, 0}};
    s.triangles = {0, 1, 2};
    s.buildBorder();
    ed.doc.surfaces.push_back(s);
    ed.doc.assignIds();
    int32_t p7 = ed.doc.points[0].id, p8 = ed.doc.points[1].id;
    int32_t al = ed.doc.alignments[0].id, sf = ed.doc.surfaces[0].id;

    EXPECT_EQ(pickAt(ed, {0.1, 0}, 4), (std::vector<int32_t>{p7}));
    // The label starts max(0.4 x 15, 0.6 x 7) + 1 = 7 pixels right of the point, 16.5 above it.
    EXPECT_EQ(pickAt(ed, {50 + 1.5, 0.5}, 4), (std::vector<int32_t>{p8}));
    EXPECT_TRUE(pickAt(ed, {50 + 7, 0.5}, 4).empty()); // beyond 7 characters x 0.9 x 0.6 x 15 px
    EXPECT_EQ(pickAt(ed, {30, 20.2}, 4), (std::vector<int32_t>{al}));
    EXPECT_EQ(pickAt(ed, {15, -40.1}, 4), (std::vector<int32_t>{sf}));
    // After a frame drew the labels, their boxes answer instead.
    ed.pickIndex->pointLabelScale = ed.viewScale;
    ed.pickIndex->pointLabelCenter = ed.viewCenter;
    ed.pickIndex->pointLabelBoxes[1] = Box{1060, 380, 1080, 400};
    EXPECT_TRUE(pickAt(ed, {50 + 1.5, 0.5}, 4).empty());
    Vec2 q = ed.screenToWorld({1070, 390});
    EXPECT_EQ(pickAt(ed, q, 4), (std::vector<int32_t>{p8}));
}

TEST_F(Picking, PlatformStakeReportsItsAxis) {
    Alignment axis;
    axis.name = "EIXO-PLATO-3";
    axis.pis = {{0, 100}, {50, 100}};
    ed.doc.alignments.push_back(axis);
    ed.doc.assignIds();
    ed.doc.meta["VOLEIXO:3"] = "idx=3;an0=EIXO-PLATO-3;an1=BORDA-E;style=2;";
    Entity stake = test::line({0, 0}, {10, 0});
    stake.layer = "VE-ESTACAS";
    stake.group = ed.doc.addGroup("NIV-EIXO-3 estacas", true);
    ed.doc.addEntity(stake);
    EXPECT_EQ(pickAt(ed, {5, 0}, 3), (std::vector<int32_t>{ed.doc.alignments[0].id}));

    int style = -1;
    EXPECT_EQ(platformUsingAlignment(ed.doc, "BORDA-E", &style), 3);
    EXPECT_EQ(style, 2);
    EXPECT_EQ(platformUsingAlignment(ed.doc, "EIXO-9"), 0);
}

TEST_F(Picking, HoverPickOnlyForPointStepsThatAskForIt) {
    int32_t line = addLine({-10, 0}, {10, 0});
    Entity t;
    t.type = EntText;
    t.text = "X";
    t.vertices = {{0, 0, 0}};
    ed.doc.addEntity(t);
    ed.cursorScreen = ed.worldToScreen({0, 0.5});
    updateHoverPick(ed);
    EXPECT_EQ(ed.hoverId, 0); // no command
    struct Waits : Command {
        void start(Editor&) override {}
        void input(Editor&, const Input&) override {}
    };
    ed.activeCommand = std::make_unique<Waits>();
    ed.activeCommand->kind = kStepPoint;
    updateHoverPick(ed);
    EXPECT_EQ(ed.hoverId, 0); // the step does not highlight
    ed.activeCommand->hoverPick = true;
    updateHoverPick(ed);
    EXPECT_EQ(ed.hoverId, line); // the text is nearer, but only curves are offered
    ed.activeCommand.reset();
}

// A label is picked wherever it is drawn, however far a long description or a style's larger
// text carries it from its point: the points were looked for within 24 characters of the
// drawing's label height.
TEST_F(Picking, APointIsPickedAtTheFarEndOfItsLabel) {
    ed.viewScale = 10;
    ed.doc.labelHeight = 1.5; // 15-pixel labels
    const std::string name = "MARCO DE CONCRETO NA DIVISA COM A FAZENDA SAO JOSE E A ESTRADA MUNICIPAL";
    ed.doc.points.push_back({8, 700000, 7500000, 812.5, name, 0});
    ed.doc.assignIds();
    const int32_t p8 = ed.doc.points[0].id;
    // The description at 0.8 x 15 pixels reaches 7 + textAdvance(name, 12) pixels right.
    const double reach = (7 + kz::textAdvance(name, 12)) / ed.viewScale;
    ASSERT_GT(reach, (15 * 24 + 60) / ed.viewScale + 2);
    EXPECT_EQ(pickAt(ed, {700000 + reach - 1, 7500000}, 4), (std::vector<int32_t>{p8}));
    EXPECT_TRUE(pickAt(ed, {700000 + reach + 1, 7500000}, 4).empty());
}
