// The boxes of what a surface draws, kept for the screen's frames while the surface shows what
// they were made from, and a coloured terrain given as its colours' rows.
#include "core/document/view/surface_box_memo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/surface_style.h"
#include "core/document/view/surface_boxes.h"
#include "core/geometry/base/free_place.h"
#include "core/geometry/tin/surface.h"
#include "core/paint/null_painter.h"

namespace {

// A rolling terrain of 41 x 41 vertices 5 m apart at survey coordinates, with contours every metre.
kz::Surface terrain() {
    kz::Surface s;
    s.id = 7;
    s.name = "TN";
    s.layer = "C-TOPO";
    for (int j = 0; j <= 40; ++j)
        for (int i = 0; i <= 40; ++i)
            s.vertices.push_back(
                {500000 + 5.0 * i, 7400000 + 5.0 * j, 700 + 6 * std::sin(i / 6.0) * std::cos(j / 5.0)});
    s.build({}, 0);
    return s;
}

kz::Box grown(const kz::Box& a) {
    const double gx = (a.xmax - a.xmin) / 4, gy = (a.ymax - a.ymin) / 4;
    return {a.xmin - gx, a.ymin - gy, a.xmax + gx, a.ymax + gy};
}

// What surfaceDrawnBoxes gives of the drawing over `over` that meets `area`.
std::vector<kz::Box> drawn(const kz::Editor& ed, const kz::Box& over, const kz::Box& area, double piece) {
    std::vector<kz::Box> all, out;
    kz::surfaceDrawnBoxes(ed.doc, ed.doc.surfaces[0], over, piece, all);
    for (const kz::Box& b : all)
        if (b.intersects(area)) out.push_back(b);
    return out;
}

// The same over the area the memo grows `area` to.
std::vector<kz::Box> fresh(const kz::Editor& ed, const kz::Box& area, double piece) {
    return drawn(ed, grown(area), area, piece);
}

std::vector<kz::Box> kept(kz::Editor& ed, const kz::Box& area, double piece) {
    std::vector<kz::Box> out;
    kz::surfaceDrawnBoxes(ed, ed.doc.surfaces[0], area, piece, out);
    return out;
}

// A frame after a pan (the stamp moves, nothing of the surface changes) or a view moved within the
// area kept takes the boxes kept; every change of what the surface shows, told as the program
// tells it, has them made again, equal to the drawing's own.
TEST(SurfaceBoxMemo, KeptWhileTheSurfaceShowsWhatTheyWereMadeFrom) {
    kz::Editor ed;
    ed.doc.surfaces.push_back(terrain());
    ed.doc.ensureLayer("C-TOPO", 7);
    ed.doc.surfaceStyles.push_back(kz::SurfaceStyle{});
    ed.doc.surfaceStyles.back().name = "Curvas";
    const kz::Box area{500040, 7400040, 500160, 7400120};
    const double piece = 2;
    EXPECT_EQ(kept(ed, area, piece), fresh(ed, area, piece));
    const uint64_t built = ed.surfaceBoxes->builds;
    ASSERT_EQ(built, 1u);
    ed.markChanged(kz::Change::Shown); // a pan of the paper
    EXPECT_EQ(kept(ed, area, piece), fresh(ed, area, piece));
    const kz::Box moved{500050, 7400045, 500170, 7400125}; // within a quarter of the area kept
    EXPECT_EQ(kept(ed, moved, piece), drawn(ed, grown(area), moved, piece));
    // Lines and labels fall into the same pieces over any area: what the screen takes from the
    // boxes kept is what a page measures afresh of its own area.
    ed.doc.surfaces[0].showElevationColours = false;
    ed.markChanged(kz::Change::Drawing);
    EXPECT_EQ(kept(ed, moved, piece), drawn(ed, moved, moved, piece));
    ed.doc.surfaces[0].showElevationColours = true;
    ed.markChanged(kz::Change::Drawing);
    EXPECT_EQ(ed.surfaceBoxes->builds, built + 1); // for the colours hidden

    struct Case {
        const char* what;
        std::function<void(kz::Editor&)> change;
    } cases[] = {
        {"contours at another interval",
         [](kz::Editor& e) {
             e.doc.surfaces[0].minorInterval = 0.5;
             e.doc.surfaces[0].buildContours();
         }},
        {"a vertex raised, the mesh's edit ended as every one is",
         [](kz::Editor& e) {
             e.doc.surfaces[0].vertices[20 * 41 + 20].z += 9;
             e.doc.surfaces[0].buildBorderAndContours();
         }},
        {"a contour label moved", [](kz::Editor& e) { e.doc.surfaces[0].contourLabels.at(0).x += 3; }},
        {"the triangles shown", [](kz::Editor& e) { e.doc.surfaces[0].showTriangles = true; }},
        {"the colours hidden", [](kz::Editor& e) { e.doc.surfaces[0].showElevationColours = false; }},
        {"another style's label height",
         [](kz::Editor& e) {
             e.doc.surfaceStyles.back().labelHeight = 4;
             e.doc.surfaces[0].styleName = "Curvas";
         }},
        {"the layer off", [](kz::Editor& e) { e.doc.ensureLayer("C-TOPO", 7).on = false; }},
        {"the layer on again", [](kz::Editor& e) { e.doc.ensureLayer("C-TOPO", 7).on = true; }},
        {"the surface replaced by an earlier copy of itself (undo)",
         [](kz::Editor& e) {
             kz::Surface earlier = terrain();
             earlier.changeCount = e.doc.surfaces[0].changeCount; // what an undo gives back
             e.doc.surfaces[0] = earlier;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t before = ed.surfaceBoxes->builds;
        c.change(ed);
        ed.markChanged(kz::Change::Drawing);
        EXPECT_EQ(kept(ed, area, piece), fresh(ed, area, piece));
        EXPECT_EQ(ed.surfaceBoxes->builds, before + 1);
    }
}

// The boxes of a coloured terrain: its colours' rows, and of what is drawn over them only what
// leaves the cells they take whole, so that what they cover is what everything the surface draws
// covers, measured box by box over the whole terrain and round it.
TEST(SurfaceBoxes, AColouredTerrainCoversWhatAllItDrawsCovers) {
    kz::Document doc;
    doc.surfaces.push_back(terrain());
    kz::Surface& s = doc.surfaces[0];
    s.showTriangles = true;
    const kz::Box all{-1e300, -1e300, 1e300, 1e300};
    std::vector<kz::Box> given, colours, lines;
    kz::surfaceDrawnBoxes(doc, s, all, 2, given);
    s.showContours = s.showTriangles = s.showBorder = false;
    kz::surfaceDrawnBoxes(doc, s, all, 2, colours);
    s.showContours = s.showTriangles = s.showBorder = true;
    s.showElevationColours = false;
    kz::surfaceDrawnBoxes(doc, s, all, 2, lines);
    EXPECT_LT(given.size(), lines.size() / 4);
    std::vector<kz::Box> everything = colours;
    everything.insert(everything.end(), lines.begin(), lines.end());
    const kz::TakenBoxes a(given), b(everything);
    int met = 0;
    for (double y = 7399990; y <= 7400210; y += 1.7)
        for (double x = 499990; x <= 500210; x += 1.3) {
            const kz::Box probe{x, y, x + 0.4, y + 0.4};
            ASSERT_EQ(a.covers(probe), b.covers(probe)) << "at E " << x << " N " << y;
            met += a.covers(probe);
        }
    EXPECT_GT(met, 0);
}

} // namespace
