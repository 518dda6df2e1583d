/*
 * Checks the rows that gatherProperties builds for what an Editor has selected: their labels,
 * their values, the key or action they carry, and the rows that must be absent. Each test fills
 * ed.doc, puts ids into ed.selection, gathers the rows, then finds them by label or reads the
 * button commands in order. The selection holds ids and not objects, so a thing pushed straight
 * into the document needs assignIds or an id of its own before it can be selected. Expected values
 * are worked out from simple geometry, or come from the document's own formatting and reduction
 * functions.
 */
#include "core/coords/utm_grs80.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/surface.h"
#include "core/host/process_state.h"
#include "core/ui/panels/right/property_rows.h"
#include "support/work_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kz {
namespace {

class PropertyRowsTest : public ::testing::Test {
protected:
    // Runs after each test, passed or failed, so that state kept for the whole process does not
    // reach the next one.
    void TearDown() override { resetProcessState(); }
};

// Compares the whole label, so the indented rows need their leading spaces ("  V12"). Returns the
// first match, or null when there is none, which is how the tests prove that a row is absent. The
// result points into rows and is usable only while that vector lives.
const PropertyRow* rowNamed(const std::vector<PropertyRow>& rows, const std::string& label) {
    for (const PropertyRow& r : rows)
        if (r.label == label) return &r;
    return nullptr;
}

// Cuts the seven characters of "rp:run:" off each button's action, so "rp:run:APAGAR" becomes
// "APAGAR". The order of the rows is kept, which lets a test compare the whole sequence. An action
// shorter than seven characters would make substr throw.
std::vector<std::string> buttons(const std::vector<PropertyRow>& rows) {
    std::vector<std::string> out;
    for (const PropertyRow& r : rows)
        if (r.kind == PropertyRow::Button) out.push_back(r.action.substr(7));
    return out;
}

// A flat surface at height z over the square 0..100.
Surface flatSurface(const std::string& name, double z) {
    Surface s;
    s.name = name;
    s.vertices = {{0, 0, z}, {100, 0, z}, {100, 100, z}, {0, 100, z}};
    // The vertices have to be in place before this call. The surface gets no id here, so a test
    // that selects it runs assignIds first.
    s.build({}, 0.0);
    return s;
}

// The document stores its own copy under a new id, and that id joins the selection. A second call
// adds to the selection and does not replace it, which the tests with two entities rely on.
int32_t select(Editor& ed, const Entity& e) {
    const int32_t id = ed.doc.addEntity(e).id;
    ed.selection.insert(id);
    return id;
}

TEST_F(PropertyRowsTest, OneCogoPointShowsItsGroupStyleAndGroundElevation) {
    Editor ed;
    CogoPoint p;
    p.number = 12;
    p.easting = 10;
    p.northing = 20;
    ed.doc.points.push_back(p);
    // Has to come before the id is read for the selection, since a point pushed straight into the
    // list has none yet.
    ed.doc.assignIds();
    ed.selection.insert(ed.doc.points[0].id);
    std::vector<PropertyRow> rows = gatherProperties(ed);
    EXPECT_EQ(rows[0].label, "Ponto COGO");
    EXPECT_EQ(rowNamed(rows, "Grupo")->value, "(nenhum)");
    EXPECT_EQ(rowNamed(rows, "Grupo")->action, "rp:run:PLANILHA");
    const PropertyRow* style = rowNamed(rows, "Estilo");
    ASSERT_NE(style, nullptr);
    // The expected action is built from the row's own value, so the test holds whatever style name
    // the document starts with.
    EXPECT_EQ(style->action, "pros:psedit:" + style->value);
    EXPECT_EQ(rowNamed(rows, "Cota do TN"), nullptr); // no surface
    ed.doc.surfaces.push_back(flatSurface("TN", 101.25));
    PointGroup g;
    g.name = "Divisas";
    // The group names no point, yet with allPoints set it takes in point 12, and the row changes
    // from "(nenhum)" to "Divisas".
    g.allPoints = true;
    ed.doc.pointGroups.push_back(g);
    ed.doc.assignIds();
    rows = gatherProperties(ed);
    EXPECT_EQ(rowNamed(rows, "Grupo")->value, "Divisas");
    ASSERT_NE(rowNamed(rows, "Cota do TN"), nullptr);
    EXPECT_EQ(rowNamed(rows, "Cota do TN")->value, commaNumberText(101.25, ed.coordDec));
    // The elevation is read off the surface and is no property of the point, so the row carries no
    // key to edit it by.
    EXPECT_EQ(rowNamed(rows, "Cota do TN")->key, "");
    // Outside the surface there is no elevation, so no row.
    ed.doc.points[0].easting = 500;
    EXPECT_EQ(rowNamed(gatherProperties(ed), "Cota do TN"), nullptr);
}

TEST_F(PropertyRowsTest, ALineOnAUtmDrawingShowsItsGroundDistance) {
    Editor ed;
    Entity l = makeEntity(EntLine, "0");
    l.vertices = {{500000, 7400000, 0}, {501000, 7400000, 0}};
    select(ed, l);
    // Without a UTM zone the coordinates are plain drawing units, and the row is left out. Setting
    // zone 23 below is all it takes to bring it in.
    EXPECT_EQ(rowNamed(gatherProperties(ed), "No terreno"), nullptr);
    ed.doc.utmZone = 23;
    const std::vector<PropertyRow> rows = gatherProperties(ed);
    const PropertyRow* ground = rowNamed(rows, "No terreno");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->action, "rp:run:DISTTOPO");
    // No surface lies under the line, so the expected reduction is computed with a mean height of
    // 0.
    GroundReduction want;
    ASSERT_TRUE(gridToGround(23, true, {500000, 7400000}, {501000, 7400000}, 0, want));
    EXPECT_EQ(ground->value, commaNumberText(want.groundDistance, 3) + "  (k " + commaNumberText(want.combinedFactor, 6) + ")");
    // Two lines: no such row.
    Entity m = l;
    // The second line is a copy of the first and would give the same distance, so it is the count
    // of two that removes the row.
    select(ed, m);
    EXPECT_EQ(rowNamed(gatherProperties(ed), "No terreno"), nullptr);
}

// A line's azimuth reads its tenths of a second after the decimal comma, as every other number of
// the panel.
TEST_F(PropertyRowsTest, ALinesAzimuthReadsWithTheDecimalComma) {
    Editor ed;
    Entity l = makeEntity(EntLine, "0");
    l.vertices = {{0, 0, 0}, {1, 1, 0}};
    select(ed, l);
    const PropertyRow* azimuth = rowNamed(gatherProperties(ed), "Azimute");
    ASSERT_NE(azimuth, nullptr);
    EXPECT_EQ(azimuth->value, withDecimalComma(formatAzimuth(std::atan(1.0))));
    EXPECT_NE(azimuth->value.find("00,0"), std::string::npos) << azimuth->value;
    EXPECT_EQ(azimuth->value.find('.'), std::string::npos) << azimuth->value;
}

TEST_F(PropertyRowsTest, TheMeanHeightComesFromTheFirstPlainSurfaceUnderBothEnds) {
    Editor ed;
    ed.doc.utmZone = 23;
    Entity l = makeEntity(EntLine, "0");
    // Both ends lie inside the 0..100 square and so over both surfaces. The composed one comes
    // first in the list, so picking by position alone would reduce the distance at height 5000 and
    // not at 800.
    l.vertices = {{10, 10, 0}, {90, 90, 0}};
    select(ed, l);
    ed.doc.surfaces.push_back(flatSurface("TN+PROJ", 5000)); // a composed surface is passed over
    ed.doc.surfaces.push_back(flatSurface("TN", 800));
    GroundReduction want;
    ASSERT_TRUE(gridToGround(23, true, {10, 10}, {90, 90}, 800, want));
    const std::vector<PropertyRow> rows = gatherProperties(ed);
    const PropertyRow* ground = rowNamed(rows, "No terreno");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->value, formatComma(want.groundDistance, 3) + "  (k " + formatComma(want.combinedFactor, 6) + ")");
}

TEST_F(PropertyRowsTest, ADimensionShowsKindMeasureTextAndStyle) {
    Editor ed;
    Entity d = makeEntity(EntDimension, "0");
    d.vertices = {{0, 0, 0}, {12.5, 0, 0}, {6, 4, 0}};
    d.style = 1;
    d.text = "<> m";
    select(ed, d);
    const std::vector<PropertyRow> rows = gatherProperties(ed);
    EXPECT_EQ(rowNamed(rows, "Tipo")->value, "Cota alinhada");
    const std::string measure = rowNamed(rows, "Medida")->value;
    // The dimension measures 12.5 between its first two vertices. Only "12" is looked for, which
    // leaves the decimals to the dimension style.
    EXPECT_NE(measure.find("12"), std::string::npos) << measure;
    EXPECT_EQ(measure.find(" m"), std::string::npos) << measure; // the user text is left out
    EXPECT_EQ(rowNamed(rows, "Texto (<> = medida)")->key, "txt");
    const PropertyRow* style = rowNamed(rows, "Estilo");
    // Name and suffix are taken from the style the document resolves for d, so the test does not
    // depend on which styles a new document holds.
    const DimStyle& ds = ed.doc.dimStyleOf(d);
    EXPECT_EQ(style->value, ds.name + (ds.annotative ? " (anotativa)" : " (fixa)"));
    EXPECT_EQ(style->action, "rp:dimstyle");
    EXPECT_EQ(rowNamed(rows, "Editar estilo")->action, "rp:dimstyleedit");
    EXPECT_EQ(rowNamed(rows, "Editar estilo")->value, "Abrir estilos de cota...");
    // No length and no area rows for a dimension; its lines count as no lineweight exception.
    EXPECT_EQ(rowNamed(rows, "Comprimento"), nullptr);
    EXPECT_NE(rowNamed(rows, "Espessura"), nullptr);
}

TEST_F(PropertyRowsTest, AHatchWithAHoleShowsTheRegionsAreaAndPerimeter) {
    Editor ed;
    Entity h = makeEntity(EntHatch, "0");
    h.text = "SOLID";
    // The outer square of side 10 and the hole of side 2 give an area of 100 - 4 = 96. The
    // perimeter counts both outlines: 40 + 8 = 48.
    h.loops = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{4, 4}, {6, 4}, {6, 6}, {4, 6}}};
    select(ed, h);
    const std::vector<PropertyRow> rows = gatherProperties(ed);
    EXPECT_EQ(rowNamed(rows, "Contornos")->value, "2");
    EXPECT_EQ(rowNamed(rows, "Area")->value, "96 m2");
    EXPECT_EQ(rowNamed(rows, "Perimetro")->value, "48");
    EXPECT_EQ(rowNamed(rows, "Perimetro")->key, "");
    const std::vector<std::string> b = buttons(rows);
    EXPECT_NE(std::find(b.begin(), b.end(), "EXPLODIR"), b.end());
}

TEST_F(PropertyRowsTest, ACadPointShowsEditableCoordinates) {
    Editor ed;
    Entity p = makeEntity(EntPoint, "0");
    p.vertices = {{50, 50, 3}};
    select(ed, p);
    // The surface at 7 lies over the point's own Z of 3. The two heights have to stay in separate
    // rows, and only the point's own one can be edited.
    ed.doc.surfaces.push_back(flatSurface("TN", 7));
    const std::vector<PropertyRow> rows = gatherProperties(ed);
    EXPECT_EQ(rowNamed(rows, "X (E)")->key, "x1");
    EXPECT_EQ(rowNamed(rows, "Y (N)")->key, "y1");
    EXPECT_EQ(rowNamed(rows, "Z")->value, "3");
    EXPECT_EQ(rowNamed(rows, "Z")->key, "z1");
    EXPECT_EQ(rowNamed(rows, "Cota do TN")->value, "7");
    EXPECT_NE(rowNamed(rows, "Tamanho (pontos)"), nullptr);
    EXPECT_EQ(rowNamed(rows, "Espessura"), nullptr);
}

TEST_F(PropertyRowsTest, AClosedPolylineOfFifteenVertices) {
    Editor ed;
    Entity pl = makeEntity(EntPolyline, "0");
    // Vertices are listed up to the twelfth, and the rest are summed up in one row: 15 - 12 gives
    // "+3".
    for (int i = 0; i < 15; ++i) pl.vertices.push_back({double(i), i % 2 ? 1.0 : 0.0, 0});
    pl.closed = true;
    select(ed, pl);
    const std::vector<PropertyRow> rows = gatherProperties(ed);
    EXPECT_EQ(rowNamed(rows, "Fechada")->value, "Sim");
    EXPECT_NE(rowNamed(rows, "  V12"), nullptr);
    EXPECT_EQ(rowNamed(rows, "  V13"), nullptr);
    EXPECT_EQ(rowNamed(rows, "  ...")->value, "+3");
    EXPECT_NE(rowNamed(rows, "Area"), nullptr);
    const std::vector<std::string> b = buttons(rows);
    EXPECT_NE(std::find(b.begin(), b.end(), "EXPLODIR"), b.end());
    // A closed polyline has no free end to join, so JUNTAR is not offered, while EXPLODIR still
    // is.
    EXPECT_EQ(std::find(b.begin(), b.end(), "JUNTAR"), b.end());
}

TEST_F(PropertyRowsTest, OneLineOffersEightActionsAndDelete) {
    Editor ed;
    Entity l = makeEntity(EntLine, "0");
    l.vertices = {{0, 0, 0}, {3, 4, 0}};
    select(ed, l);
    const std::vector<PropertyRow> rows = gatherProperties(ed);
    // The whole list is compared, so a button added, dropped or moved shows up here.
    EXPECT_EQ(buttons(rows),
              (std::vector<std::string>{"MOVER", "COPIAR", "ROTACIONAR", "ESCALA", "ESPELHAR", "ALINHAR", "PARACAMADA",
                                        "LISTAR", "APAGAR"}));
    EXPECT_EQ(rowNamed(rows, "Comprimento")->key, "len");
    EXPECT_EQ(rowNamed(rows, "Area"), nullptr);
}

TEST_F(PropertyRowsTest, AnInsertWithoutAYScaleShowsItsXScale) {
    Editor ed;
    Entity in = makeEntity(EntInsert, "0");
    in.vertices = {{0, 0, 0}};
    in.text = "ARVORE";
    // The insert's X scale is kept in height. With angle1 at 0 the Y row repeats it, so 2.5 reads
    // "2,5" in place of a zero scale.
    in.height = 2.5;
    in.angle1 = 0;
    select(ed, in);
    const std::vector<PropertyRow> rows = gatherProperties(ed);
    EXPECT_EQ(rowNamed(rows, "Escala Y")->value, "2,5");
}

TEST_F(PropertyRowsTest, TextsAndPointsHaveNoLineRows) {
    Editor ed;
    Entity t = makeEntity(EntText, "0");
    t.vertices = {{0, 0, 0}};
    Entity p = makeEntity(EntPoint, "0");
    p.vertices = {{1, 1, 0}};
    select(ed, t);
    select(ed, p);
    const std::vector<PropertyRow> rows = gatherProperties(ed);
    // The point alone would have this row, as the CAD point test shows. The text beside it in the
    // selection takes it away.
    EXPECT_EQ(rowNamed(rows, "Tamanho (pontos)"), nullptr);
    EXPECT_EQ(rowNamed(rows, "Espessura"), nullptr);
    EXPECT_EQ(rowNamed(rows, "Tipo de linha"), nullptr);
}

TEST_F(PropertyRowsTest, PointsAndASurfaceAreCountedWithTheObjectActions) {
    Editor ed;
    for (int i = 0; i < 3; ++i) ed.doc.points.push_back(CogoPoint{});
    ed.doc.surfaces.push_back(flatSurface("TN", 1));
    ed.doc.assignIds();
    for (const CogoPoint& p : ed.doc.points) ed.selection.insert(p.id);
    ed.selection.insert(ed.doc.surfaces[0].id);
    const std::vector<PropertyRow> rows = gatherProperties(ed);
    EXPECT_EQ(rows[0].label, "4 objetos topograficos");
    EXPECT_EQ(rowNamed(rows, "  Pontos COGO")->value, "3");
    EXPECT_EQ(rowNamed(rows, "  Superficies")->value, "1");
    // Kinds with nothing selected get no row, not a row of 0.
    EXPECT_EQ(rowNamed(rows, "  Alinhamentos"), nullptr);
    EXPECT_EQ(buttons(rows),
              (std::vector<std::string>{"MOVER", "COPIAR", "ROTACIONAR", "ESCALA", "ESPELHAR", "ALINHAR", "APAGAR"}));
}

TEST_F(PropertyRowsTest, EntitiesStoredOutOfIdOrderAreStillListedById) {
    Editor ed;
    Entity a = makeEntity(EntLine, "A");
    a.vertices = {{0, 0, 0}, {1, 0, 0}};
    Entity b = makeEntity(EntCircle, "B");
    b.vertices = {{0, 0, 0}};
    b.radius = 1;
    a.id = 9;
    b.id = 4;
    // The entity with id 9 is stored before the one with id 4. A lookup that took the list as
    // sorted by id could miss the circle when only 4 is selected.
    ed.doc.entities.push_back(a);
    ed.doc.entities.push_back(b);
    // Kept above both ids, as they were set by hand and not handed out by the document.
    ed.doc.nextId = 10;
    ed.selection = {4, 9};
    const std::vector<PropertyRow> rows = gatherProperties(ed);
    EXPECT_EQ(rows[0].label, "2 objetos");
    EXPECT_EQ(rowNamed(rows, "Camada")->value, "*VARIOS*");
    ed.selection = {4};
    EXPECT_EQ(gatherProperties(ed)[0].label, "Circulo");
}

TEST_F(PropertyRowsTest, ALargeSelectionGathersTheSameRowsOnAnyThreadCount) {
    // Enough entities for several ranges and blocks, with one stored out of id order and one
    // on another layer, and not everything selected.
    Editor ed;
    for (int32_t i = 0; i < 30000; ++i) {
        Entity e = makeEntity(i % 3 == 0 ? EntCircle : EntLine, i == 17001 ? "OUTRA" : "0");
        // Entity 101 gets id 40000 among neighbours near 100, which breaks the ascending order
        // inside the list. It is selected, since 101 is no multiple of 5.
        e.id = i == 101 ? 40000 : i + 1;
        e.radius = 1.25;
        e.vertices = {{i * 0.1, 0.3, 0}, {i * 0.1 + 0.7, 1.9, 0}};
        ed.doc.entities.push_back(e);
        if (i % 5 != 0) ed.selection.insert(e.id);
    }
    const std::vector<PropertyRow> one = kztest::atWorkThreads(1, [&] { return gatherProperties(ed); });
    const std::vector<PropertyRow> many = kztest::atWorkThreads(7, [&] { return gatherProperties(ed); });
    // Sums of doubles can depend on the order of addition, so equal rows also show that the number
    // of threads does not change the totals shown.
    EXPECT_EQ(one, many);
    ASSERT_NE(rowNamed(one, "Camada"), nullptr);
    EXPECT_EQ(rowNamed(one, "Camada")->value, "*VARIOS*");
    ASSERT_NE(rowNamed(one, "  Circulo"), nullptr);
    // There are 10000 circles, at the multiples of 3. The 2000 of them that are multiples of 15
    // stay unselected, which leaves 8000.
    EXPECT_EQ(rowNamed(one, "  Circulo")->value, std::to_string(8000));
}

} // namespace
} // namespace kz
