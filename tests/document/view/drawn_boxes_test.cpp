// The boxes of what model space draws, which what the program places by itself keeps off.
#include "core/document/view/drawn_boxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/dim_text.h"
#include "core/document/model/document.h"
#include "core/geometry/alignment/alignment.h"
#include "core/geometry/tin/surface.h"
#include "core/document/text/text_metrics.h"
#include "core/tables/insert_table.h"

namespace {

kz::Box unite(const std::vector<kz::Box>& boxes) {
    kz::Box b;
    for (const kz::Box& x : boxes) b.add(x);
    return b;
}

// What each kind gives: a text its letters' rectangle, a line its pieces, a hatch its area, a
// point a square; in Labels kinds only texts, dimensions and points.
TEST(DrawnBoxes, WhatEachEntityGives) {
    kz::Entity text = kz::makeEntity(kz::EntText, "0");
    text.text = "ABC";
    text.height = 2;
    text.vertices = {{10, 20, 0}};
    std::vector<kz::Box> out;
    kz::entityDrawnBoxes(text, 1, 1, kz::DrawnKinds::Everything, out);
    ASSERT_EQ(out.size(), 1u);
    // As wide as every text of the drawing is estimated (textWidth, by character); from 0.42
    // heights below the baseline to 1.26 above it.
    EXPECT_NEAR(out[0].xmin, 10, 1e-9);
    EXPECT_NEAR(out[0].xmax, 10 + kz::textWidth("ABC", 2), 1e-9);
    EXPECT_NEAR(out[0].ymin, 20 - 0.84, 1e-9);
    EXPECT_NEAR(out[0].ymax, 20 + 2.52, 1e-9);
    out.clear();
    kz::entityDrawnBoxes(text, 3, 1, kz::DrawnKinds::Labels, out); // a sheet view's annotative size
    EXPECT_NEAR(unite(out).xmax, 10 + kz::textWidth("ABC", 6), 1e-9);

    kz::Entity slanted = kz::makeEntity(kz::EntLine, "0");
    slanted.vertices = {{0, 0, 0}, {100, 100, 0}};
    out.clear();
    kz::entityDrawnBoxes(slanted, 1, 10, kz::DrawnKinds::Everything, out);
    EXPECT_EQ(out.size(), 15u); // ceil(141.4 / 10) pieces: a band along it, not its whole box
    for (const kz::Box& b : out) EXPECT_LE(b.xmax - b.xmin, 7.1);
    out.clear();
    kz::entityDrawnBoxes(slanted, 1, 10, kz::DrawnKinds::Labels, out);
    EXPECT_TRUE(out.empty());

    kz::Entity fill = kz::makeEntity(kz::EntHatch, "0");
    fill.loops = {{{0, 0}, {5, 0}, {5, 3}}};
    out.clear();
    kz::entityDrawnBoxes(fill, 1, 10, kz::DrawnKinds::Everything, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], (kz::Box{0, 0, 5, 3}));
}

// Layers that are off, the 3D view's own and what the frame does not show give nothing; points of
// a hidden group neither; an alignment its axis.
TEST(DrawnBoxes, WhatTheFrameShows) {
    kz::Editor ed;
    for (const char* layer : {"NOTAS", "VE-3D-TALUDE", "MEMORIAL"}) {
        kz::Entity t = kz::makeEntity(kz::EntText, layer);
        t.text = "NOTA";
        t.vertices = {{0, 0, 0}};
        ed.doc.addEntity(t);
    }
    ed.doc.points.push_back({1, 50, 50, 0, "", 0});
    kz::Alignment a;
    a.pis = {{-100, -100}, {-50, -100}};
    a.radii = {0, 0};
    a.spiralLengths = {0, 0};
    a.rebuildElements();
    ed.doc.alignments.push_back(a);
    ed.markChanged();
    kz::DrawnQuery q;
    q.area = {-200, -200, 200, 200};
    q.piece = 10;
    EXPECT_EQ(kz::drawnBoxes(ed, q).size(), 2u + 2u + 5u); // two texts, a point and its label, the axis
    q.shows = [](const kz::Entity& e) { return e.layer != "MEMORIAL"; };
    EXPECT_EQ(kz::drawnBoxes(ed, q).size(), 1u + 2u + 5u);
    ed.doc.ensureLayer("NOTAS", 7).on = false;
    ed.markChanged();
    EXPECT_EQ(kz::drawnBoxes(ed, q).size(), 0u + 2u + 5u);
    q.kinds = kz::DrawnKinds::Labels;
    EXPECT_EQ(kz::drawnBoxes(ed, q).size(), 2u);     // a label keeps off the point, not the axis
    EXPECT_EQ(kz::drawnBoxes(ed.doc, q).size(), 2u); // the same without the editor's index
}

// A point's label reaches as far as it is drawn, however long its description and whatever text
// height its style gives it: an area that only the label meets, tens of label heights to the right
// of the point, finds it, through the editor's index and without it.
TEST(DrawnBoxes, APointsLabelIsFoundAsFarAsItReaches) {
    const std::string longName = "MARCO DE CONCRETO NA DIVISA COM A FAZENDA S\xC3\x83O JOS\xC3\x89 E A ESTRADA MUNICIPAL";
    struct Case {
        const char* what;
        std::string description;
        double styleHeight; // 0: the drawing's label height
    } cases[] = {
        {"a long description", longName, 0},
        {"a style's text five label heights high", "MARCO M-01 DIVISA", 5 * 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kz::Editor ed;
        ed.doc.labelHeight = 1.5;
        kz::PointStyle st;
        st.name = "Rotulo";
        st.showNumber = true;
        st.showDescription = true;
        st.textHeight = c.styleHeight;
        ed.doc.pointStyles = {st};
        ed.doc.currentPointStyle = "Rotulo";
        ed.doc.points.push_back({7, 700000, 7500000, 812.5, c.description, 0});
        ed.markChanged();
        const double em = c.styleHeight > 0 ? c.styleHeight : 1.5;
        const double reach = kz::textAdvance(c.description, 0.8 * em);
        ASSERT_GT(reach, 30 * 1.5); // beyond twenty label heights and the area
        kz::DrawnQuery q;
        q.area = {700000 + reach - 2, 7500000 - 0.5 * em, 700000 + reach - 1, 7500000};
        q.entities = q.alignments = false;
        EXPECT_EQ(kz::drawnBoxes(ed, q).size(), 1u);
        EXPECT_EQ(kz::drawnBoxes(ed.doc, q).size(), 1u);
        // A text drawn there by a command touches the label: what "sem sobreposição" is said from.
        kz::Entity note = kz::makeEntity(kz::EntText, "0");
        note.text = "xx";
        note.height = 0.2;
        note.vertices = {{q.area.xmin, q.area.ymin, 0}};
        ed.doc.addEntity(note);
        ed.markChanged();
        const kz::DrawnTouches t = kz::drawnTouches(ed, 0, 0, 1);
        EXPECT_EQ(t.others, 1u);
        EXPECT_EQ(t.othersTouched, 1u);
    }
}

// What was drawn before counts what is shown: the points of a hidden group are neither drawn nor
// among the objects a command's drawings were measured against.
TEST(DrawnBoxes, TouchesCountOnlyThePointsShown) {
    kz::Editor ed;
    kz::PointGroup hidden;
    hidden.name = "Ocultos";
    hidden.numberRanges = "100-199";
    hidden.visible = false;
    ed.doc.pointGroups = {hidden};
    for (int32_t n = 1; n <= 3; ++n) ed.doc.points.push_back({n, 10.0 * n, 0, 0, "", 0});
    for (int32_t n = 100; n < 110; ++n) ed.doc.points.push_back({n, 10.0 * n, 50, 0, "", 0});
    kz::Entity note = kz::makeEntity(kz::EntText, "0");
    note.text = "NOTA";
    note.vertices = {{1000, 1000, 0}};
    ed.doc.addEntity(note);
    ed.markChanged();
    const kz::DrawnTouches t = kz::drawnTouches(ed, 0, 0, 1);
    EXPECT_EQ(t.others, 3u);
    EXPECT_EQ(t.othersTouched, 0u);
}

} // namespace

namespace {

// A surface is drawn like any other object: its contours, elevation colours, triangles and border
// as it shows them, nothing once its layer is off; a drawn table by its whole box, its empty cells
// included; a turned title in pieces along its letters rather than its whole box.
TEST(DrawnBoxes, SurfacesTablesAndTurnedTextsAsTheyAreDrawn) {
    kz::Editor ed;
    kz::Surface s;
    s.name = "TN";
    s.layer = "C-TOPO";
    for (int j = 0; j <= 10; ++j)
        for (int i = 0; i <= 10; ++i) s.vertices.push_back({10.0 * i, 10.0 * j, 100 + 0.3 * i});
    s.build({}, 0);
    ed.doc.surfaces.push_back(s);
    kz::DrawnQuery q;
    q.piece = 1;
    // Between two contours (every 1 m of a 3 % slope: 3,33 m apart), off the border.
    q.area = {51, 40, 52, 41};
    struct Case {
        const char* what;
        bool colours, contours, on, taken;
    } cases[] = {{"colours", true, false, true, true},
                 {"neither", false, false, true, false},
                 {"both, its layer off", true, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ed.doc.surfaces[0].showElevationColours = c.colours;
        ed.doc.surfaces[0].showContours = c.contours;
        ed.doc.ensureLayer("C-TOPO", 7).on = c.on;
        EXPECT_EQ(!kz::drawnBoxes(ed, q).empty(), c.taken);
    }
    // The contour at 101 m runs along x = 33,33: its pieces meet a box across it, none beside it.
    ed.doc.surfaces[0].showElevationColours = false;
    ed.doc.surfaces[0].showContours = true;
    ed.doc.ensureLayer("C-TOPO", 7).on = true;
    q.area = {33, 50, 34, 51};
    EXPECT_FALSE(kz::drawnBoxes(ed, q).empty());
    q.area = {34.5, 50, 35.5, 51};
    EXPECT_TRUE(kz::drawnBoxes(ed, q).empty());

    // A table's empty cell: no rule and no text there, but the table's box.
    kz::Editor tables;
    kz::insertTable(tables, {0, 0}, "QUADRO", {"A", "B"}, {{"", "x"}}, {10, 10}, 1, "");
    q.area = {1, -5.5, 2, -5.2}; // inside the first column of the only row, left empty
    EXPECT_FALSE(kz::drawnBoxes(tables, q).empty());
    // A title turned 45 degrees: the corner of its box, away from its letters, is free.
    kz::Editor titles;
    kz::Entity t = kz::makeEntity(kz::EntText, "0");
    t.text = "PERFIL LONGITUDINAL - EIXO-1";
    t.height = 2;
    t.rotation = std::atan(1.0);
    t.vertices = {{0, 0, 0}};
    titles.doc.addEntity(t);
    q.area = {30, 2, 31, 3}; // under its end, inside its box
    EXPECT_TRUE(kz::drawnBoxes(titles, q).empty());
    q.area = {20, 20, 21, 21}; // on its letters
    EXPECT_FALSE(kz::drawnBoxes(titles, q).empty());
}

} // namespace
