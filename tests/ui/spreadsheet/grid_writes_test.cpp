// Cell writes of the point, surface, alignment and layer tabs: one table of cases, each with the
// document compared before and after the write.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/text/typed_values.h"
#include "core/host/process_state.h"
#include "core/tables/window/table_window_state.h"
#include "core/ui/spreadsheet/grid_tab.h"

namespace {

using kz::Document;

// The sample drawing that every case starts from. The cases address objects by row, so changing
// the order or number of objects here shifts what they write to.
void drawing(kz::Editor& ed) {
    Document& d = ed.doc;
    for (int32_t i = 1; i <= 3; ++i) {
        kz::CogoPoint p;
        p.number = i;
        p.description = i == 3 ? "MARCO" : "PV";
        d.points.push_back(p);
    }
    // Row 0 of the groups tab holds points 1 and 2 by range, and row 1 holds all points but 3.
    kz::PointGroup marcos;
    marcos.name = "MARCOS";
    marcos.numberRanges = "1-2";
    kz::PointGroup all;
    all.name = "Todos os pontos";
    all.allPoints = true;
    all.excludedRanges = "3";
    d.pointGroups = {marcos, all};
    kz::Surface s;
    s.name = "TN";
    // Four corners give two triangles, six indices in all, with heights from 10 to 15.
    s.vertices = {{0, 0, 10}, {10, 0, 12}, {0, 10, 15}, {10, 10, 11}};
    s.build({}, 0);
    d.surfaces.push_back(s);
    // Has no points and is not built, for the texts of a surface that has nothing to show.
    kz::Surface empty;
    empty.name = "VAZIA";
    d.surfaces.push_back(empty);
    kz::Alignment a;
    a.pis = {{0, 0}, {100, 0}};
    a.rebuildElements();
    d.alignments.push_back(a);
    // Becomes row 1 of the layers tab, below layer 0. The entity added next lies on it, so a
    // rename has to carry the object along.
    d.ensureLayer("RUAS", 3);
    kz::Entity e;
    e.layer = "RUAS";
    e.vertices = {{0, 0, 0}, {1, 1, 0}};
    d.addEntity(e);
    d.assignIds();
}

// One attempted write: the cell, the typed text, whether it must be accepted and, if wanted, a
// check on the document afterwards.
struct Write {
    const char* what;
    int32_t tab, row, col;
    const char* text;
    bool writes;
    // Left null where the verdict alone is tested; the loop skips it then.
    std::function<bool(const Document&)> after; // holds after the write (or after nothing)
};

TEST(GridWrites, EachTabTakesWhatItCanUseAndNothingElse) {
    // Tabs 0 to 5 are points, groups, point styles, surfaces, alignments and layers. Values past a
    // limit are either capped, as size 500 becoming 400 and colour 300 becoming 255, or refused,
    // as layer colour 256. Taking point 1 out of its group turns the range 1-2 into 2, and a
    // maximum edge of 5 drops triangles whose sides are 10 long.
    const Write cases[] = {
        {"point number truncated", 0, 0, 0, "12.9", true, [](const Document& d) { return d.points[0].number == 12; }},
        {"point number toward zero", 0, 0, 0, "-0.5", true, [](const Document& d) { return d.points[0].number == 0; }},
        {"point number taken", 0, 0, 0, "2", false, nullptr},
        {"point number no number", 0, 0, 0, "dez", false, nullptr},
        {"easting", 0, 1, 1, "250,5", true, [](const Document& d) { return d.points[1].easting == 250.5; }},
        {"easting out of range", 0, 1, 1, "1e12", false, nullptr},
        {"description empty", 0, 2, 4, "", true, [](const Document& d) { return d.points[2].description.empty(); }},
        {"group none", 0, 0, 5, "(nenhum)", true,
         [](const Document& d) { return d.pointGroups[0].numberRanges == "2"; }},
        {"group unknown", 0, 0, 5, "OUTRO", false, nullptr},
        {"style read only", 0, 0, 6, "X", false, nullptr},
        {"row gone", 0, 9, 1, "1", false, nullptr},
        {"group name empty", 1, 0, 0, "", false, nullptr},
        {"group name", 1, 0, 0, "Marcos", true, [](const Document& d) { return d.pointGroups[0].name == "Marcos"; }},
        {"group all", 1, 0, 1, "1", true, [](const Document& d) { return d.pointGroups[0].allPoints; }},
        {"group default style", 1, 1, 5, "(padrao)", false, nullptr}, // already the default: same text
        {"group count read only", 1, 1, 8, "9", false, nullptr},
        {"style size capped", 2, 0, 2, "500", true, [](const Document& d) { return d.pointStyles[0].size == 400; }},
        {"style size zero", 2, 0, 2, "0", false, nullptr},
        {"style size negative", 2, 0, 2, "-1", false, nullptr},
        {"style colour capped", 2, 0, 4, "300", true,
         [](const Document& d) { return d.pointStyles[0].markerColor == 255; }},
        {"style colour floor", 2, 0, 4, "-4", true,
         [](const Document& d) { return d.pointStyles[0].markerColor == 0; }},
        {"style decimals", 2, 0, 8, "9", true,
         [](const Document& d) { return d.pointStyles[0].elevationDecimals == 6; }},
        {"style symbol unknown", 2, 0, 1, "Estrela", false, nullptr},
        {"style rename to another", 2, 0, 0, "__second__", false, nullptr},
        {"style rename keeps current", 2, 0, 0, "Novo", true,
         [](const Document& d) { return d.currentPointStyle == "Novo" || d.pointStyles[0].name == "Novo"; }},
        {"surface style unknown", 3, 0, 1, "Nenhum", false, nullptr},
        {"surface edge negative", 3, 0, 6, "-1", false, nullptr},
        {"surface edge zero", 3, 0, 6, "0", true,
         [](const Document& d) { return d.surfaces[0].triangles.size() == 6; }},
        {"surface edge", 3, 0, 6, "5", true,
         [](const Document& d) { return d.surfaces[0].maxEdge == 5 && d.surfaces[0].triangles.size() < 6; }},
        {"surface layer made", 3, 0, 7, "SUP", true, [](const Document& d) { return d.findLayer("SUP") != nullptr; }},
        {"surface points read only", 3, 0, 2, "9", false, nullptr},
        {"interval zero", 4, 0, 3, "0", false, nullptr},
        {"interval", 4, 0, 3, "50", true, [](const Document& d) { return d.alignments[0].stationInterval == 50; }},
        {"negative start station", 4, 0, 2, "-10", true,
         [](const Document& d) { return d.alignments[0].elements.front().station == -10; }},
        {"rename layer 0", 5, 0, 0, "X", false, nullptr},
        {"rename layer to existing", 5, 1, 0, "0", false, nullptr},
        {"rename layer", 5, 1, 0, "VIAS", true,
         [](const Document& d) { return d.findLayer("VIAS") && d.entities[0].layer == "VIAS"; }},
        {"colour 0", 5, 1, 1, "0", false, nullptr},
        {"colour 256", 5, 1, 1, "256", false, nullptr},
        {"colour", 5, 1, 1, "12.7", true, [](const Document& d) { return d.layers[1].color == 12; }},
        {"lineweight not listed", 5, 1, 4, "PorCamada", false, nullptr},
        {"lineweight", 5, 1, 4, "0,25 mm", true, [](const Document& d) { return d.layers[1].lineweight == 25; }},
        {"lineweight typed with a point", 5, 1, 4, "0.25 mm", true,
         [](const Document& d) { return d.layers[1].lineweight == 25; }},
        {"current off", 5, 0, 6, "0", false, nullptr},
        {"current", 5, 1, 6, "1", true, [](const Document& d) { return d.currentLayer == "RUAS"; }},
        {"objects read only", 5, 1, 5, "3", false, nullptr},
    };
    // Each case has its own editor and drawing, so the writes do not build on one another and the
    // order of the table is free.
    for (const Write& c : cases) {
        kz::resetProcessState();
        kz::Editor ed;
        drawing(ed);
        // The marker stands for the name of the second point style, which is looked up at run
        // time; without a second style the case would have nothing to clash with.
        if (std::string(c.text) == "__second__") {
            ASSERT_GE(ed.doc.pointStyles.size(), 2u);
        }
        const std::string text = std::string(c.text) == "__second__" ? ed.doc.pointStyles[1].name : c.text;
        // Building the drawing may have set the flag, so it is cleared to leave the write as its
        // only source.
        ed.modified = false;
        // A full copy, against which a refused write is compared.
        const Document before = ed.doc;
        const kz::GridTab grid = kz::specOf(ed, c.tab, "");
        const bool wrote = kz::writeGridCell(ed, grid, c.row, c.col, text);
        EXPECT_EQ(wrote, c.writes) << c.what;
        // An accepted write marks the document as changed and adds exactly one undo step; a
        // refused one does neither.
        EXPECT_EQ(ed.modified, c.writes) << c.what;
        EXPECT_EQ(ed.undoStack.size(), c.writes ? 1u : 0u) << c.what;
        if (c.after) {
            EXPECT_TRUE(c.after(ed.doc)) << c.what;
        }
        // A refusal must not leave half a change behind, so the fields the cases aim at are
        // compared with the copy.
        if (!c.writes) {
            EXPECT_EQ(ed.doc.points.size(), before.points.size()) << c.what;
            EXPECT_EQ(ed.doc.layers.size(), before.layers.size()) << c.what;
            for (size_t i = 0; i < before.points.size(); ++i) {
                EXPECT_EQ(ed.doc.points[i].number, before.points[i].number) << c.what;
                EXPECT_EQ(ed.doc.points[i].easting, before.points[i].easting) << c.what;
            }
            for (size_t i = 0; i < before.layers.size(); ++i) {
                EXPECT_EQ(ed.doc.layers[i].name, before.layers[i].name) << c.what;
            }
            for (size_t i = 0; i < before.pointGroups.size(); ++i)
                EXPECT_EQ(ed.doc.pointGroups[i].numberRanges, before.pointGroups[i].numberRanges) << c.what;
            EXPECT_EQ(ed.doc.surfaces[0].maxEdge, before.surfaces[0].maxEdge) << c.what;
            EXPECT_EQ(ed.doc.alignments[0].stationInterval, before.alignments[0].stationInterval) << c.what;
        }
    }
    kz::resetProcessState();
}

TEST(GridWrites, CellTextsOfTheObjectTabs) {
    kz::resetProcessState();
    kz::Editor ed;
    drawing(ed);
    const kz::GridTab surfaces = kz::specOf(ed, 3, "");
    EXPECT_EQ(surfaces.cell(0, 2), "4");
    EXPECT_EQ(surfaces.cell(0, 3), "2");
    // Lowest and highest point of the surface; the empty one leaves the cell blank instead of
    // showing a made-up number.
    EXPECT_EQ(surfaces.cell(0, 4), "10,000");
    EXPECT_EQ(surfaces.cell(0, 5), "15,000");
    EXPECT_EQ(surfaces.cell(1, 4), ""); // no points
    const kz::GridTab layers = kz::specOf(ed, 5, "");
    EXPECT_EQ(layers.cell(1, 5), "1");
    EXPECT_EQ(layers.columns[4].choices.size(), 25u);
    // The Camadas tab names the default lineweight as CAMADA does, and its weights with the comma.
    ed.doc.layers[1].lineweight = -3;
    // The tab was built before the lineweight was changed and still gives the new text: cells read
    // the document when asked, so the editor must outlive the tab.
    EXPECT_EQ(layers.cell(1, 4), "Padr\xC3\xA3o");
    EXPECT_EQ(layers.columns[4].choices[0], "Padr\xC3\xA3o");
    EXPECT_NE(std::find(layers.columns[4].choices.begin(), layers.columns[4].choices.end(), "0,25 mm"),
              layers.columns[4].choices.end());
    EXPECT_EQ(kz::specOf(ed, 15, "").columns.size(), layers.columns.size()); // any other tab is tab 5
    const kz::GridTab groups = kz::specOf(ed, 1, "");
    EXPECT_EQ(groups.cell(1, 8), "2"); // all points minus the excluded one
    const kz::GridTab points = kz::specOf(ed, 0, "");
    EXPECT_EQ(points.cell(2, 5), "(nenhum)"); // held only by the all-points group
    // A filter naming a group that does not exist gives no rows, not all of them, and the hint
    // still says which group is asked for.
    EXPECT_EQ(kz::specOf(ed, 0, "NADA").rows, 0);
    EXPECT_EQ(kz::specOf(ed, 0, "NADA").hint, "Mostrando so o grupo NADA.");
    kz::resetProcessState();
}

// Every figure a tab shows a person has the decimal comma, as the dialogs show it, and the
// cell's text typed back is the same value; the stations keep their own "0+000,00"-free form.
TEST(GridWrites, FiguresOfTheTabsHaveTheDecimalComma) {
    kz::resetProcessState();
    kz::Editor ed;
    drawing(ed);
    // Set straight on the fields, with no rebuild, since only the texts of the cells are under
    // test.
    ed.doc.surfaces[0].maxEdge = 12.5;
    ed.doc.alignments[0].startStation = 1000.25;
    ed.doc.alignments[0].stationInterval = 20.5;
    ed.doc.points[0].easting = 333000.125;
    ed.doc.points[0].northing = 7394000.5;
    ed.doc.points[0].elevation = 702.25;
    ed.doc.addPointStyle("Campo", 1, 7, 0, true, true, true, "");
    // The style just added is the last one, so back() is the one named Campo.
    ed.doc.pointStyles.back().size = 2.5;
    ed.doc.pointStyles.back().textHeight = 1.25;
    int32_t style = -1;
    const kz::GridTab styles = kz::specOf(ed, 2, "");
    // Looked up by name, so the test does not depend on how many styles a new document has or how
    // they are sorted.
    for (int32_t r = 0; r < styles.rows; ++r)
        if (styles.cell(r, 0) == "Campo") style = r;
    ASSERT_GE(style, 0);
    // A null text means the exact form is not fixed; such a cell is still checked for the comma
    // and for being read back.
    const struct {
        const char* what;
        int32_t tab, row, col;
        const char* text;
    } cases[] = {
        {"surface max. edge", 3, 0, 6, "12,50"},
        {"alignment length", 4, 0, 1, nullptr},
        {"alignment start station", 4, 0, 2, "1000,250"},
        {"alignment interval", 4, 0, 3, "20,50"},
        {"point style size", 2, style, 2, "2,5"},
        {"point style text height", 2, style, 9, "1,25"},
        {"point easting", 0, 0, 1, nullptr},
        {"point northing", 0, 0, 2, nullptr},
        {"point elevation", 0, 0, 3, nullptr},
    };
    for (const auto& c : cases) {
        const kz::GridTab tab = kz::specOf(ed, c.tab, "");
        const std::string cell = tab.cell(c.row, c.col);
        if (c.text) {
            EXPECT_EQ(cell, c.text) << c.what;
        }
        // Not a single point may appear, so a thousands separator written as a point would fail
        // here as well.
        EXPECT_EQ(cell.find('.'), std::string::npos) << c.what << ": " << cell;
        // The typed-value reader has to accept the comma form, or a user could not enter again
        // what the cell shows.
        double v = 0;
        EXPECT_TRUE(kz::parseNum(cell, v)) << c.what;
        // Typed back unchanged, the cell writes nothing.
        EXPECT_FALSE(kz::writeGridCell(ed, tab, c.row, c.col, cell)) << c.what;
    }
    kz::resetProcessState();
}

} // namespace
