/*
 * Checks the bounding boxes of single entities, of whole drawings and of objects looked up by id.
 * Dimension styles and block definitions are not passed in but read from the process-wide state,
 * so the tests set that state first and the fixture resets it around each test. Inserts are
 * measured both from a cached block box and from their exploded content, and the two must agree
 * wherever the geometry allows it. An invalid Box stands for "nothing to measure".
 */
#include "core/document/model/extents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/document/model/block_insert.h"
#include "core/document/model/document.h"
#include "core/document/editor/editor.h"
#include "core/host/process_state.h"
#include "core/geometry/base/geom2d.h"

using namespace kz;

namespace {

// Some tests point processState() at objects on their own stack, such as the block list. Resetting
// on both sides keeps that state and the block caches from reaching the next test, whatever order
// they run in.
struct ExtentsTest : ::testing::Test {
    void SetUp() override {
        resetProcessState();
        resetBlockCaches();
    }
    void TearDown() override {
        resetProcessState();
        resetBlockCaches();
    }
};

constexpr double kDeg = kTwoPi / 360;

Entity make(int32_t type, std::vector<Vec3> vertices) {
    Entity e = makeEntity(type, "0");
    e.vertices = std::move(vertices);
    return e;
}

Entity arcOf(double fromDeg, double toDeg) {
    Entity a = make(EntArc, {{0, 0, 0}});
    a.radius = 1;
    // Normalising makes an arc across zero come out as in a drawing: 350 to 10 degrees has a start
    // angle larger than its end angle.
    a.angle1 = normAngle(fromDeg * kDeg);
    a.angle2 = normAngle(toDeg * kDeg);
    return a;
}

Entity textOf(const std::string& s, double height, double rotation = 0, int32_t style = 0) {
    Entity t = make(EntText, {{0, 0, 0}});
    t.text = s;
    t.height = height;
    t.rotation = rotation;
    t.style = style;
    return t;
}

void expectBox(const Box& b, double xmin, double ymin, double xmax, double ymax, const std::string& what) {
    EXPECT_NEAR(b.xmin, xmin, 1e-9) << what;
    EXPECT_NEAR(b.ymin, ymin, 1e-9) << what;
    EXPECT_NEAR(b.xmax, xmax, 1e-9) << what;
    EXPECT_NEAR(b.ymax, ymax, 1e-9) << what;
}

} // namespace

TEST_F(ExtentsTest, EveryEntityType) {
    Entity poly = make(EntPolyline, {{1, 5, 9}, {-2, 3, 0}, {4, 4, 0}});
    Entity circle = make(EntCircle, {{10, 20, 0}});
    circle.radius = 3;
    Entity hatch = make(EntHatch, {{100, 100, 0}}); // hatch vertices do not count
    hatch.loops = {{{0, 0}, {2, 0}, {2, 1}}, {{-1, 5}, {0, 5}}};
    Entity multi = textOf("AB\n\nABCD", 1); // the empty line keeps its place

    struct Case {
        const char* what;
        Entity e;
        Box box;
    };
    // An arc's box needs its end points and also each axis direction it sweeps over. 350 to 10
    // passes 0 degrees, so xmax is 1 and not cos 10; 45 to 135 passes 90, so ymax is 1. Equal
    // angles count as a full circle. Text widths are in em of 1.4 x height: "abc" at height 2 is
    // 1.612 x 2.8, and an empty text still takes half an em.
    const Case cases[] = {
        {"line", make(EntLine, {{1, 2, 0}, {-3, 7, 0}}), {-3, 2, 1, 7}},
        {"polyline", poly, {-2, 3, 4, 5}},
        {"point", make(EntPoint, {{5, 6, 7}}), {5, 6, 5, 6}},
        {"circle", circle, {7, 17, 13, 23}},
        {"arc 0 to 90", arcOf(0, 90), {0, 0, 1, 1}},
        {"arc 350 to 10", arcOf(350, 10), {std::cos(10 * kDeg), -std::sin(10 * kDeg), 1, std::sin(10 * kDeg)}},
        {"arc 45 to 135", arcOf(45, 135), {-std::sqrt(0.5), std::sqrt(0.5), std::sqrt(0.5), 1}},
        {"arc of zero sweep", arcOf(30, 30), {-1, -1, 1, 1}},
        // As wide as Helvetica draws it at 1.4 x its height to the em: a 556, b 556, c 500 thousandths.
        {"text", textOf("abc", 2), {0, 0, 1.612 * 2.8, 2}},
        {"empty text", textOf("", 2), {0, 0, 0.5 * 2.8, 2}},
        {"text turned 90", textOf("abc", 2, kTwoPi / 4), {-2, 0, 0, 1.612 * 2.8}},
        {"text centred on its middle", textOf("ab", 1, 0, 4), {-0.556 * 1.4, -0.5, 0.556 * 1.4, 0.5}},
        // Capitals are wider than small letters, and an accented letter is one character, not two bytes.
        {"capitals", textOf("AREA", 1), {0, 0, 2.723 * 1.4, 1}},
        {"accented text: per character, not per byte", textOf("\xC3\xA1rea", 1), {0, 0, 2.001 * 1.4, 1}},
        // Lines 1.5 heights apart, the last on the alignment point: "AB" at y 3, "ABCD" at 0.
        {"text of three lines", multi, {0, 0, 2.778 * 1.4, 4}},
        {"hatch", hatch, {-1, 0, 2, 5}},
        {"hatch without loops", make(EntHatch, {{1, 1, 0}}), Box{}},
        {"line without vertices", make(EntLine, {}), Box{}},
        {"insert of a missing block",
         [] {
             // No block of this name can be found, so the box shrinks to the insertion point
             // instead of becoming invalid.
             Entity i = make(EntInsert, {{3, 4, 0}});
             i.text = "NADA";
             return i;
         }(),
         {3, 4, 3, 4}},
    };
    for (const Case& c : cases) {
        Box b = entityExtents(c.e);
        // An expected Box without extent is compared by validity alone, since its corner values
        // carry no meaning.
        if (!c.box.valid()) {
            EXPECT_FALSE(b.valid()) << c.what;
            continue;
        }
        expectBox(b, c.box.xmin, c.box.ymin, c.box.xmax, c.box.ymax, c.what);
    }
}

TEST_F(ExtentsTest, DimensionsUseTheCurrentEditorsStyle) {
    Entity dim = make(EntDimension, {{0, 0, 0}, {10, 0, 0}, {5, 3, 0}});
    dim.style = 0;
    dim.dimStyle = "GRANDE";
    // With no editor current, the named style cannot be looked up and a fallback applies. This box
    // is the baseline for the one measured below.
    Box withDefault = entityExtents(dim);
    ASSERT_TRUE(withDefault.valid());
    // Every vertex counts, the dimension line and the text around its position too.
    EXPECT_LE(withDefault.xmin, 0);
    EXPECT_GE(withDefault.xmax, 10);
    EXPECT_LE(withDefault.ymin, 0);
    EXPECT_GT(withDefault.ymax, 3);

    Editor ed;
    DimStyle big;
    big.name = "GRANDE";
    big.annotative = false;
    big.textHeight = 40;
    ed.doc.dimStyles.push_back(big);
    // Constructing the Editor is what registers it as current, as nothing here assigns it. The
    // lookup of "GRANDE" depends on that, so a failure here would make the checks below pointless.
    ASSERT_EQ(processState().currentEditor, &ed);
    Box withStyle = entityExtents(dim);
    EXPECT_GT(withStyle.ymax - withStyle.ymin, 40);
    EXPECT_GT(withStyle.ymax, withDefault.ymax + 20);
}

TEST_F(ExtentsTest, InsertsFromTheCachedBoxAndFromTheirContent) {
    std::vector<BlockDef> blocks(1);
    blocks[0].name = "PORTA";
    // The base point is subtracted before scaling: the line's end (3, 1) becomes (2, 0), then (4,
    // 0) at scale 2, and lands on (14, 10).
    blocks[0].base = {1, 1};
    Entity l = make(EntLine, {{1, 1, 0}, {3, 1, 0}});
    Entity c = make(EntCircle, {{3, 2, 0}});
    c.radius = 1;
    blocks[0].entities = {l, c};
    processState().currentBlocks = &blocks;

    Entity ins = make(EntInsert, {{10, 10, 0}});
    ins.text = "PORTA";
    ins.height = 2;
    // Content: line 10..14 at y 10, circle at (14, 12) of radius 2.
    for (bool cached : {false, true}) {
        // A stamp of 0 has the content exploded and measured, while a nonzero one allows the
        // cached block box. Both routes must give the same result for an unturned insert.
        processState().blockStamp = cached ? 5 : 0;
        expectBox(entityExtents(ins), 10, 10, 16, 14, cached ? "cached" : "exploded");
    }
    // Turned a quarter, both give x 6..10, y 10..16.
    ins.rotation = kTwoPi / 4;
    for (uint64_t stamp : {uint64_t(0), uint64_t(5)}) {
        processState().blockStamp = stamp;
        expectBox(entityExtents(ins), 6, 10, 10, 16, "turned a quarter");
    }
    // Turned 45 degrees, the cached union (6 x 4 from the insertion point) turns its corners.
    ins.rotation = kTwoPi / 8;
    processState().blockStamp = 5;
    const double h = std::sqrt(0.5);
    expectBox(entityExtents(ins), 10 - 4 * h, 10, 10 + 6 * h, 10 + 10 * h, "turned 45, cached");

    // An empty block gives the insertion point.
    blocks.push_back(BlockDef{"VAZIO", {0, 0}, {}});
    Entity empty = make(EntInsert, {{7, 8, 0}});
    empty.text = "VAZIO";
    for (uint64_t stamp : {uint64_t(0), uint64_t(5)}) {
        processState().blockStamp = stamp;
        expectBox(entityExtents(empty), 7, 8, 7, 8, "empty block");
    }
}

TEST_F(ExtentsTest, DrawingAndObjectExtents) {
    Document d;
    EXPECT_FALSE(drawingExtents(d).valid());

    // A layer that is off takes its entities out of the drawing's extents. The far-off coordinates
    // would show at once if the line were counted.
    d.ensureLayer("DESLIGADA", 1).on = false;
    Entity hidden = make(EntLine, {{-1000, -1000, 0}, {-999, -999, 0}});
    hidden.layer = "DESLIGADA";
    d.addEntity(hidden);
    EXPECT_FALSE(drawingExtents(d).valid());
    Entity unknown = make(EntPoint, {{1, 1, 0}});
    d.pushEntity(unknown); // on a layer the table does not hold: counts as on
    d.entities.back().layer = "NENHUMA";
    // A fixed id, so that this entity can be asked for by number further down.
    d.entities.back().id = 900;
    expectBox(drawingExtents(d), 1, 1, 1, 1, "entity on an unknown layer");

    d.points.push_back({1, 50, -20, 3, "", 0});
    Surface s;
    s.vertices = {{0, 0, 0}, {5, 60, 0}};
    d.surfaces.push_back(s);
    Alignment a;
    a.pis = {{-30, 0}, {0, 10}};
    d.alignments.push_back(a);
    // Points, surfaces and alignments were pushed straight into their lists, so they need ids
    // before objectExtents can find them.
    d.assignIds();
    // Each kind sets a side: the alignment xmin -30, the point ymin -20 and xmax 50, the surface
    // ymax 60.
    expectBox(drawingExtents(d), -30, -20, 50, 60, "points, surfaces and alignments");

    const int32_t entityId = d.entities[0].id;
    // Lookup by id ignores layer visibility, unlike the extents of the drawing.
    expectBox(objectExtents(d, entityId), -1000, -1000, -999, -999, "hidden entity by id");
    expectBox(objectExtents(d, 900), 1, 1, 1, 1, "entity");
    expectBox(objectExtents(d, d.points[0].id), 50, -20, 50, -20, "point");
    expectBox(objectExtents(d, d.surfaces[0].id), 0, 0, 5, 60, "surface");
    expectBox(objectExtents(d, d.alignments[0].id), -30, 0, 0, 10, "alignment");
    EXPECT_FALSE(objectExtents(d, 12345).valid());
}
