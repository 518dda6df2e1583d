/*
 * Checks what the property memorial puts out: the coordinate table and side labels drawn on a
 * painter, the plan sheet and its PDF page, the RTF text, the form's answers and the MEMORIAL
 * command itself. Drawing checks send output to a recording painter laid over a measuring one and
 * then search the recorded operations by text prefix. Text checks go from a closed polyline
 * through memorialVertices to memorialText, whose result feeds both the tables and the RTF.
 * Command checks drive the session's editor by typed lines and picked objects, then read its
 * history, its drawing and the files in a temporary folder. Document settings must be set before
 * the vertices and text are made, since both are built from them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/coords/crs_def.h"
#include "core/document/model/document.h"
#include "core/document/text/text_metrics.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/model/extents.h"
#include "core/document/text/accents.h"
#include "core/geometry/tin/surface.h"
#include "core/paint/null_painter.h"
#include "core/paint/recording_painter.h"
#include "core/pdf/pdf_writer.h"
#include "core/survey/memorial/coordinate_table.h"
#include "core/survey/memorial/memorial_command.h"
#include "core/survey/memorial/memorial_document.h"
#include "core/survey/memorial/memorial_plan.h"
#include "core/survey/memorial/memorial_sides.h"
#include "core/survey/memorial/memorial_text.h"
#include "core/survey/memorial/memorial_vertices.h"
#include "core/survey/memorial/memorial_write.h"
#include "core/tables/insert_table.h"
#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

using Op = kz::RecPainter::Op;
// About 3.78 units to the millimetre: 96 to an inch of 25.4 mm. It serves as the large scale in
// the pen width test, where scaled widths stay above their lower limits.
constexpr double kPdfUnits = 96.0 / 25.4;

// Adds a closed polyline on layer "0" and hands back its id. Callers keep the id and not the
// entity, because the commands under test add more entities to the same document afterwards.
int32_t addPolyline(kz::Document& doc, const std::vector<kz::Vec3>& v) {
    kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
    e.vertices = v;
    e.closed = true;
    return doc.addEntity(std::move(e)).id;
}

// A clockwise n-gon of radius r about (500000, 7400000).
int32_t addRing(kz::Document& doc, int n, double r) {
    // The negative angle step makes the ring clockwise, starting at its easternmost point. With n
    // = 4 and r = 100 the corners are (500100, 7400000), (500000, 7399900), (499900, 7400000) and
    // (500000, 7400100), and each side is 100 x sqrt(2) = 141.42 m.
    std::vector<kz::Vec3> v;
    for (int i = 0; i < n; ++i) {
        const double a = -2 * std::numbers::pi * i / n;
        v.push_back({500000 + r * std::cos(a), 7400000 + r * std::sin(a), 0});
    }
    return addPolyline(doc, v);
}

// Text operations in the order they were drawn. The pointers lead into the recorder's own list, so
// use them only while that recorder lives and before anything more is drawn on it.
std::vector<const Op*> texts(const kz::RecPainter& p) {
    std::vector<const Op*> out;
    for (const Op& op : p.ops())
        if (op.kind == kz::RecPainter::kText) out.push_back(&op);
    return out;
}

// The first text drawn that begins with the prefix, or null when there is none; assert the result
// before reading it. A prefix is enough to find lines whose end varies, such as an area or a
// perimeter.
const Op* textOp(const kz::RecPainter& p, const std::string& prefix) {
    for (const Op* op : texts(p))
        if (op->text.rfind(prefix, 0) == 0) return op;
    return nullptr;
}

// One table to draw and what it must show. The available height decides how many vertex rows fit,
// and the model decides how the area and the coordinate system are written.
struct TableCase {
    int vertices;
    double available;
    int model;
    size_t rows;
    const char* note; // "" none
    const char* areaEnd;
    const char* perimeterEnd;
};

TEST_F(SurveySession, CoordinateTableRowsNotesAndModels) {
    kz::CrsDef crs;
    kz::setDrawingCrs(ed->doc, crs);
    // The rows drawn and the number in the note add up to the vertices: 5 + 7 = 12 and 1 + 11 =
    // 12. Even a height of 10 leaves one row, and a table that holds all its vertices has no note.
    const TableCase cases[] = {
        {3, 200, 0, 3, "", " m\xC2\xB2", " / UTM"},
        {12, 40, 1, 5, "... +7 v\xC3\xA9rtices (ver memorial)", " ha)", " / UTM"},
        {12, 10, 2, 1, "... +11 v\xC3\xA9rtices (ver memorial)", " ha)", " (SGL)"},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.vertices);
        ed->doc.memorial.model = c.model;
        kz::Sheet sheet;
        sheet.perimeterId = addRing(ed->doc, c.vertices, 100);
        kz::NullPainter measure;
        kz::RecPainter rec(measure);
        kz::drawCoordinateTable(*ed, rec, sheet, {10, 20}, 2, 5, 6, c.available);
        size_t vertexCells = 0;
        // A vertex row is counted by its name cell, which begins with "V". The column heading
        // "Vértice" begins the same way and has to be left out, while the note begins with dots
        // and never counts.
        for (const Op* op : texts(rec))
            if (op->text.rfind("V", 0) == 0 && op->text != "V\xC3\xA9rtice") ++vertexCells;
        EXPECT_EQ(vertexCells, c.rows);
        // Texts of the sheet, drawn on the screen at the widths they have on the page, in its columns.
        for (const Op* op : texts(rec)) EXPECT_TRUE(op->flag) << op->text;
        const Op* note = textOp(rec, "... +");
        if (*c.note) {
            ASSERT_NE(note, nullptr);
            EXPECT_EQ(note->text, c.note);
        } else {
            EXPECT_EQ(note, nullptr);
        }
        // In correct Portuguese, as the memorial's own text ("Área", "Perímetro", "m²").
        const Op* area = textOp(rec, "\xC3\x81rea: ");
        const Op* perimeter = textOp(rec, "Per\xC3\xADmetro: ");
        ASSERT_NE(area, nullptr);
        ASSERT_NE(perimeter, nullptr);
        // Only the endings are compared, as the figures before them depend on the ring. Model 0
        // ends the area in square metres, the other two close it with hectares in brackets.
        EXPECT_EQ(area->text.substr(area->text.size() - std::string(c.areaEnd).size()), c.areaEnd);
        EXPECT_EQ(perimeter->text.substr(perimeter->text.size() - std::string(c.perimeterEnd).size()), c.perimeterEnd);
        // The title at paper (x + 2, y + 4.8), scaled: origin + 2 mm units.
        const Op* title = textOp(rec, "QUADRO DE COORDENADAS");
        ASSERT_NE(title, nullptr);
        // With the origin at (10, 20), scale 2 and the table at (5, 6), the title must stand at x
        // = 10 + 2 x 7 = 24 and y = 20 + 2 x 10.8 = 41.6.
        EXPECT_DOUBLE_EQ(title->a, 10 + 2 * (5 + 2));
        EXPECT_DOUBLE_EQ(title->b, 20 + 2 * (6 + 4.8));
        if (c.model == 2) {
            const Op* lon = textOp(rec, "-44");
            ASSERT_NE(lon, nullptr);
            // The ring's first corner has easting 500100, just east of its zone's central meridian
            // at 500000, so its longitude falls a little short of 45 degrees west and begins with
            // -44. The text height is 1.6 mm at scale 2, that is 3.2.
            EXPECT_DOUBLE_EQ(lon->c, 1.6 * 2);
        }
    }
}

// The plan page's table, the table drawn into the drawing and the memorial's own text name one
// and the same system: the drawing's.
TEST_F(SurveySession, EveryTableNamesTheDrawingsOwnSystem) {
    // Kind 9 stands for a drawing without georeference, whatever its datum, and model 2 changes
    // both the title's first words and the way the system is written.
    const struct Case {
        const char* what;
        int kind, datum, model;
        const char* system;     // as the tables name it
        const char* drawnTitle; // of the table drawn into the drawing
    } cases[] = {
        {"SIRGAS 2000", 0, 0, 0, "SIRGAS 2000 / UTM", "QUADRO DE COORDENADAS - SIRGAS 2000 / UTM"},
        {"SAD69", 0, 1, 0, "SAD69 / UTM", "QUADRO DE COORDENADAS - SAD69 / UTM"},
        {"Corrego Alegre, rural", 0, 2, 1, "C\xC3\xB3rrego Alegre / UTM", "QUADRO DE COORDENADAS - C\xC3\xB3rrego Alegre / UTM"},
        {"no georeference", 9, 0, 0, "sistema local", "QUADRO DE COORDENADAS - sistema local"},
        {"SIGEF model", 0, 0, 2, "SIRGAS 2000 (SGL)", "QUADRO DE V\xC3\x89RTICES - SIRGAS 2000 (SGL)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // insertMemorialTables leaves its texts in the drawing. Without this clearing, the title
        // of the case before would still be there and fail the comparison with this case's system.
        ed->doc.entities.clear();
        kz::CrsDef crs;
        crs.kind = c.kind;
        crs.datum = c.datum;
        kz::setDrawingCrs(ed->doc, crs);
        ed->doc.memorial.model = c.model;
        kz::Sheet sheet;
        sheet.perimeterId = addRing(ed->doc, 4, 100);
        const std::vector<kz::MemorialVertex> vertices = kz::memorialVertices(ed->doc, sheet.perimeterId);
        const kz::MemorialData data = kz::memorialText(ed->doc, vertices);
        ASSERT_TRUE(data.error.empty()) << data.error;
        EXPECT_EQ(data.system, c.system);

        kz::NullPainter measure;
        kz::RecPainter rec(measure);
        kz::drawCoordinateTable(*ed, rec, sheet, {0, 0}, 1, 0, 0, 200);
        const Op* perimeter = textOp(rec, "Per\xC3\xADmetro: ");
        ASSERT_NE(perimeter, nullptr);
        // The separator is part of the ending so that the whole system name is compared. Without
        // it a longer name with the same tail would pass too.
        const std::string end = std::string("   -   ") + c.system;
        ASSERT_GE(perimeter->text.size(), end.size());
        EXPECT_EQ(perimeter->text.substr(perimeter->text.size() - end.size()), end);

        kz::insertMemorialTables(*ed, vertices, data);
        // Shows that the loop met a title at all; with no table in the drawing there would be
        // nothing to compare and the check would pass unnoticed.
        bool drawn = false;
        for (const kz::Entity& e : ed->doc.entities)
            if (e.type == kz::EntText && e.text.rfind("QUADRO", 0) == 0) {
                EXPECT_EQ(e.text, c.drawnTitle);
                drawn = true;
            }
        EXPECT_TRUE(drawn);

        // The memorial's own text says the same.
        if (c.model != 2) {
            EXPECT_EQ(data.tableTitle, std::string("QUADRO DE COORDENADAS (") + c.system + ")");
        }
        std::string named;
        for (const auto& [label, value] : data.fields)
            if (label == "Sistema") named = value;
        // The datum's name in correct Portuguese ("C\xC3\xB3rrego Alegre"), as the memorial writes it.
        const std::string namedFirst = c.kind == 9 ? "Sistema local" : kz::accentuate(kz::datumName(c.datum));
        // Only the beginning is compared, so the field may go on after the datum's name. For kind
        // 9 the field opens with a capital, "Sistema local", unlike the lower case form in the
        // tables.
        EXPECT_EQ(named.rfind(namedFirst, 0), 0u) << named;
    }
}

// A traverse's tables already stand beside the parcel, where the memorial's go: the memorial's
// tables go below them, covering none.
TEST_F(SurveySession, MemorialTablesKeepOffTheTablesBesideTheParcel) {
    const int32_t ring = addRing(ed->doc, 5, 100);
    const std::vector<kz::MemorialVertex> vertices = kz::memorialVertices(ed->doc, ring);
    const kz::MemorialData data = kz::memorialText(ed->doc, vertices);
    ASSERT_TRUE(data.error.empty()) << data.error;
    const double h = ed->doc.labelHeight;
    const kz::Box parcel = kz::entityExtents(*ed->doc.findEntity(ring));
    // The id returned is the group the table's entities carry, which is how they are told from the
    // memorial's further down.
    const int32_t traverse = kz::insertTable(*ed, {parcel.xmax + 8 * h, parcel.ymax}, "POLIGONAL - campo",
                                             {"Estacao", "Azimute", "Distancia (m)", "E (m)", "N (m)", "Cota (m)"},
                                             {{"E1", "", "", "1", "2", "3"}, {"E2", "90", "10", "1", "2", "3"}},
                                             {12, 12, 11, 13, 14, 10}, h, "LEV-TABELAS");
    kz::insertMemorialTables(*ed, vertices, data);
    // The traverse's table is gathered by its group. The memorial's tables are gathered by layer
    // and a group other than 0, so ungrouped entities on that layer do not widen the box.
    kz::Box held, memorial;
    for (const kz::Entity& e : std::as_const(ed->doc).entities) {
        if (e.group == traverse) held.add(kz::entityExtents(e));
        else if (e.layer == "MEMORIAL" && e.group != 0) memorial.add(kz::entityExtents(e));
    }
    // Both tables have to be there before the boxes are compared, or a missing one would look like
    // a table that keeps clear.
    ASSERT_TRUE(held.valid());
    ASSERT_TRUE(memorial.valid());
    EXPECT_FALSE(memorial.intersects(held));
    EXPECT_GT(memorial.xmin, parcel.xmax); // still beside the parcel
}

// The first pen set is the frame's and the last one a row line's. At 3.78 units per millimetre
// they follow the scale: 0.35 mm gives 1.32 and 0.15 mm gives 0.57. At 0.5 the scaled widths would
// be 0.175 and 0.075, and the pens stop at 0.6 and 0.4 instead.
TEST_F(SurveySession, CoordinateTablePenWidthsAtBothScales) {
    kz::Sheet sheet;
    sheet.perimeterId = addRing(ed->doc, 4, 50);
    for (const auto& [k, frame, row] : {std::tuple{kPdfUnits, 0.35 * kPdfUnits, 0.15 * kPdfUnits}, std::tuple{0.5, 0.6, 0.4}}) {
        kz::NullPainter measure;
        kz::RecPainter rec(measure);
        kz::drawCoordinateTable(*ed, rec, sheet, {0, 0}, k, 0, 0, 100);
        std::vector<double> pens;
        for (const Op& op : rec.ops())
            if (op.kind == kz::RecPainter::kSetPen) pens.push_back(op.a);
        ASSERT_GE(pens.size(), 2u);
        EXPECT_NEAR(pens.front(), frame, 1e-12) << k;
        EXPECT_NEAR(pens.back(), row, 1e-12) << k;
    }
    kz::NullPainter measure;
    kz::RecPainter rec(measure);
    // A sheet can outlive the polyline it names. The table then draws nothing, neither frame nor
    // title.
    sheet.perimeterId = 9999; // erased
    kz::drawCoordinateTable(*ed, rec, sheet, {0, 0}, 1, 0, 0, 100);
    EXPECT_TRUE(rec.ops().empty());
}

// Labels are laid out by the length a side has on the screen or page, so the view is fixed at one
// pixel per metre and the sides of the ring are 141.42 pixels long.
TEST_F(SurveySession, SideLabelsFitTurnAndStayOutside) {
    ed->viewCenter = {500000, 7400000};
    ed->viewScale = 1; // one pixel per metre
    ed->doc.memorial.neighbours = "Rua das Flores com nome muito comprido para o lado curto";
    const int32_t id = addRing(ed->doc, 4, 100); // sides of 141 m
    kz::NullPainter measure;
    kz::RecPainter rec(measure);
    ed->drawMemorialSides(rec, id, 1);
    const auto all = texts(rec);
    // The neighbour text has no line break, so it belongs to the first side alone and the other
    // three carry only their own label.
    ASSERT_EQ(all.size(), 5u); // four sides, one neighbour
    for (const Op* op : all) {
        EXPECT_LE(std::fabs(op->d), std::numbers::pi / 2 + 1e-12) << op->text; // never upside down
        // Fitted and drawn at the one measure, on the screen as on the page.
        EXPECT_TRUE(op->flag) << op->text;
        // The width is taken at the height the text was drawn with, after fitting. The limit is
        // 1.2 times the side, about 169.7 pixels, which the long neighbour name has to be brought
        // under.
        const double width = kz::textAdvance(op->text, op->c);
        EXPECT_LE(width, 1.2 * std::sqrt(2.0) * 100 + 1e-9) << op->text;
    }
    // At 8 paper units per mm every side is shorter than 18 mm: nothing.
    kz::RecPainter none(measure);
    // 141.42 pixels at 8 to the millimetre are 17.68 mm, just under the 18 mm a side needs, while
    // at 1 to the millimetre the same side counts as 141 mm.
    ed->drawMemorialSides(none, id, 8);
    EXPECT_TRUE(none.ops().empty());
    // Four vertices give four labels, and an id that is not in the drawing gives an empty list and
    // no failure.
    EXPECT_EQ(kz::memorialVertexLabels(*ed, id).size(), 4u);
    EXPECT_TRUE(kz::memorialVertexLabels(*ed, 9999).empty());
}

// An L-shaped parcel: every neighbour's text centre lies outside it and every side label's inside.
TEST_F(SurveySession, SideLabelsOfAConcaveParcel) {
    ed->viewCenter = {0, 0};
    ed->viewScale = 1;
    ed->doc.memorial.neighbours = "A\nB\nC\nD\nE\nF";
    // Six sides with an inward corner at (100, 100). The sides that meet there face the notch, so
    // their neighbours' names must land in the notch and still count as outside.
    const int32_t id = addPolyline(ed->doc, {{0, 0, 0}, {0, 200, 0}, {100, 200, 0}, {100, 100, 0}, {200, 100, 0}, {200, 0, 0}});
    kz::NullPainter measure;
    kz::RecPainter rec(measure);
    ed->drawMemorialSides(rec, id, 1);
    std::vector<kz::Vec2> screen;
    // The recorded positions are in screen coordinates, so the outline is brought to the screen as
    // well before the two are compared.
    for (const kz::MemorialVertex& v : kz::memorialVertices(ed->doc, id)) screen.push_back(ed->worldToScreen({v.e, v.n}));
    int outside = 0, inside = 0;
    for (const Op* op : texts(rec)) {
        const double w = measure.textWidth(op->text, op->c);
        // A text is recorded by its start point and its angle. Half its width along the baseline
        // leads to the middle, and the sine is subtracted because y grows downwards on the screen:
        // a text 40 wide, turned 90 degrees at (10, 50), has its middle at (10, 30).
        const kz::Vec2 centre{op->a + w / 2 * std::cos(op->d), op->b - w / 2 * std::sin(op->d)};
        // The neighbours are named by single letters so that length alone tells them from the side
        // labels.
        if (op->text.size() == 1) outside += !kz::pointInPolygon(screen, centre);
        else inside += kz::pointInPolygon(screen, centre);
    }
    EXPECT_EQ(outside, 6);
    EXPECT_EQ(inside, 6);
}

// The parcel is 500 m wide and 300 m high. With no annotation scales listed the sheet comes to
// 1:5000, where a millimetre is 5 m; the centre is therefore moved by 3 mm and 1 mm of paper, from
// (250, 150) to (265, 145).
TEST_F(SurveySession, PlanSheetScalesAndLayout) {
    ed->doc.annotationScales.clear();
    const int32_t id = addPolyline(ed->doc, {{0, 0, 0}, {0, 300, 0}, {500, 300, 0}, {500, 0, 0}});
    const auto vertices = kz::memorialVertices(ed->doc, id);
    kz::Sheet s = kz::memorialPlanSheet(*ed, id, vertices);
    EXPECT_EQ(s.name, "Planta imovel");
    EXPECT_EQ(s.title, "PLANTA DO IMOVEL");
    EXPECT_EQ(s.scale, 5000);
    EXPECT_EQ(s.perimeterId, id);
    EXPECT_DOUBLE_EQ(s.mainCenter.x, 250 + 3 * 5);
    EXPECT_DOUBLE_EQ(s.mainCenter.y, 150 - 5);
    ASSERT_EQ(s.views.size(), 1u);
    EXPECT_EQ(s.views[0].kind, 1);
    // 93.75 x 500 is 46875, which goes up to the round scale 50000.
    EXPECT_EQ(s.views[0].scale, 50000); // 93.75 x 500 m
    EXPECT_DOUBLE_EQ(s.views[0].x, 318);
    EXPECT_DOUBLE_EQ(s.views[0].y, 177.5);

    // The list now lacks 1:5000, so the sheet takes the next coarser scale it holds, 1:10000. A
    // property name is added to the title after a dash.
    ed->doc.annotationScales = {1000, 2000, 10000};
    ed->doc.memorial.propertyName = "Lote 7";
    s = kz::memorialPlanSheet(*ed, id, vertices);
    EXPECT_EQ(s.scale, 10000);
    EXPECT_EQ(s.title, "PLANTA DO IMOVEL - Lote 7");

    const int32_t small = addPolyline(ed->doc, {{0, 0, 0}, {0, 200, 0}, {100, 200, 0}});
    // The longer extent is 200 m and 93.75 x 200 is 18750, which goes up to 20000. That value is
    // not in the annotation scales set above, so this view does not pick its scale from them.
    EXPECT_EQ(kz::memorialPlanSheet(*ed, small, kz::memorialVertices(ed->doc, small)).views[0].scale, 20000);
}

// Storing again must update the memorial's sheet in place, without adding a third sheet and
// without losing what the user changed on it.
TEST_F(SurveySession, SecondStoreRefreshesOnlyItsOwnSheet) {
    const int32_t id = addRing(ed->doc, 5, 80);
    const auto vertices = kz::memorialVertices(ed->doc, id);
    kz::Sheet user;
    user.name = "Minha folha";
    // The user's sheet has the same perimeter as the memorial's, so the perimeter alone must not
    // be what marks a sheet for refreshing.
    user.perimeterId = id;
    user.views.push_back(kz::SheetView());
    ed->doc.sheets.push_back(user);
    // The return value is a piece of text made to be appended to the command's summary, hence the
    // leading separator.
    EXPECT_EQ(kz::storeMemorialSheet(*ed, id, vertices), " | folha \"Planta imovel\" (1:1000)");
    ASSERT_EQ(ed->doc.sheets.size(), 2u);
    // Two edits that a rebuilt sheet would lose: a second view, and an image set on the view the
    // memorial itself made.
    ed->doc.sheets[1].views.push_back(kz::SheetView()); // the user adds a detail view
    ed->doc.sheets[1].views[0].orthophoto = "mapa.png";
    kz::storeMemorialSheet(*ed, id, vertices);
    ASSERT_EQ(ed->doc.sheets.size(), 2u);
    EXPECT_EQ(ed->doc.sheets[0].name, "Minha folha");
    EXPECT_EQ(ed->doc.sheets[0].views.size(), 1u);
    EXPECT_EQ(ed->doc.sheets[1].views.size(), 2u);
    EXPECT_EQ(ed->doc.sheets[1].views[0].orthophoto, "mapa.png");
}

// The plan page is the sheet as the sheets draw it when plotted: frame, title block, north arrow,
// graphic scale, side labels and coordinate table as the sheet asks for them.
TEST_F(SurveySession, PlanPageIsTheSheetAsPlotted) {
    kz::CrsDef sad69;
    sad69.datum = 1;
    kz::setDrawingCrs(ed->doc, sad69);
    const int32_t id = addRing(ed->doc, 4, 50); // sides of 70,71 m
    ed->doc.memorial.neighbours = "Rua A\nLote 2\nLote 3\nLote 4";
    const std::vector<kz::MemorialVertex> vertices = kz::memorialVertices(ed->doc, id);
    const struct Case {
        const char* what;
        // The second case turns the decorations off in a sheet already stored for this perimeter.
        // The page can lack them only if it is made from that sheet and not composed anew.
        bool stored, decorations;
        int32_t frame; // 4: the topographic title block, with the survey data
    } cases[] = {{"the composed sheet", false, true, 0},
                 {"a stored topographic sheet without decorations", true, false, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ed->doc.sheets.clear();
        if (c.stored) {
            kz::Sheet s = kz::memorialPlanSheet(*ed, id, vertices);
            s.northArrow = s.graphicScale = s.perimeterSides = false;
            s.frameTemplate = c.frame;
            ed->doc.sheets.push_back(s);
        }
        const kz::pdfw::PdfPage page = kz::memorialPlanPage(*ed, id, vertices);
        // 420 mm in points of 1/72 inch, about 1190.55.
        EXPECT_DOUBLE_EQ(page.width, 420 * 72 / 25.4);
        // Matches a complete PDF string, from its opening bracket to the operator that shows it.
        // That is why "SAD69 / UTM" is found only where it stands alone in the title block, and
        // not at the end of the table's perimeter line.
        auto shows = [&](const std::string& text) {
            return page.content.find("(" + text + ") Tj") != std::string::npos;
        };
        // Matches any stretch of the page content. It serves for strings cut before an accented
        // letter, whose byte in the PDF differs from the UTF-8 here, and for strings whose
        // beginning varies.
        auto showsPart = [&](const std::string& text) { return page.content.find(text) != std::string::npos; };
        // The stored title "PLANTA DO IMOVEL" is printed in correct Portuguese.
        EXPECT_TRUE(showsPart("(PLANTA DO IM")) << "title block";
        EXPECT_FALSE(showsPart("(PLANTA DO IMOVEL")) << "title block";
        EXPECT_EQ(showsPart("(DATUM / PROJE"), c.frame == 4);
        EXPECT_EQ(shows("SAD69 / UTM"), c.frame == 4) << "the drawing's system in the title block";
        EXPECT_TRUE(shows("QUADRO DE COORDENADAS")) << "coordinate table";
        EXPECT_TRUE(showsPart("m   -   SAD69 / UTM) Tj"));
        EXPECT_EQ(shows("N"), c.decorations) << "north arrow";
        EXPECT_EQ(showsPart("(ESCALA 1:"), c.decorations) << "graphic scale";
        EXPECT_EQ(shows("Rua A"), c.decorations) << "neighbour beside its side";
        EXPECT_EQ(showsPart("70,71 m) Tj"), c.decorations) << "azimuth and distance on the side";
    }
}

TEST(MemorialRtf, EscapesAndTable) {
    // A letter of the Windows code page becomes a hexadecimal escape, and braces and backslashes
    // get a backslash because RTF uses them as syntax. In the next case a long dash becomes a
    // hyphen and the euro sign a question mark.
    EXPECT_EQ(kz::rtfEscape("Jos\xC3\xA9 {a}\\b"), "Jos\\'e9 \\{a\\}\\\\b");
    EXPECT_EQ(kz::rtfEscape("a \xE2\x80\x94 b \xE2\x82\xAC"), "a - b ?");
    EXPECT_EQ(kz::memorialRtfPath("/o/lote_memorial.pdf"), "/o/lote_memorial.rtf");
    // The dot here belongs to the folder and not to an extension, so the new extension is appended
    // and the folder's name stays whole.
    EXPECT_EQ(kz::memorialRtfPath("/o.d/lote"), "/o.d/lote.rtf");
    kz::MemorialData m;
    m.columns = {"A", "B", "C"};
    m.columnWidths = {16, 30, 32};
    // One value fewer than there are columns. The row must still close three cells, the last of
    // them empty, to agree with the three cell edges.
    m.rows = {{"1", "2"}};
    const std::string rtf = kz::memorialRtf(m, kz::MemorialSettings());
    EXPECT_NE(rtf.find("\\paperw11906\\paperh16838"), std::string::npos);
    EXPECT_NE(rtf.find("\\cellx1969"), std::string::npos); // 16 / 78 x 9600, rounded
    EXPECT_NE(rtf.find("\\cellx9600"), std::string::npos);
    EXPECT_NE(rtf.find("\\pard\\intbl 2\\cell\\pard\\intbl \\cell\\row"), std::string::npos);
    EXPECT_NE(rtf.find("Respons\\'e1vel t\\'e9cnico\\par \\par \\par}"), std::string::npos);
}

TEST(MemorialDialogParts, PreparedNeighbours) {
    const std::vector<std::string> names = {"V1", "V2", "V3", "V4", "V5"};
    // The first line has no label and takes the first side by position, the labelled line keeps
    // its side, and the sides left over get an empty label. The last side runs back to the first
    // vertex.
    EXPECT_EQ(kz::preparedNeighbours("Rua A\nV2-V3: Lote 5", names),
              "V1-V2: Rua A\nV2-V3: Lote 5\nV3-V4: \nV4-V5: \nV5-V1: ");
    EXPECT_EQ(kz::preparedNeighbours("", {"V1", "V2", "V3"}), "V1-V2: \nV2-V3: \nV3-V1: ");
    // With one line for each side there is nothing to fill in, and the text comes back as it was.
    EXPECT_EQ(kz::preparedNeighbours("a\nb\nc", {"V1", "V2", "V3"}), "a\nb\nc");
}

// Whatever the vertex prefix, the labels the dialog puts before the neighbours are read back as
// labels: the description names the neighbour alone.
TEST_F(SurveySession, DialogLabelsNeverReachTheDescription) {
    const int32_t id = addRing(ed->doc, 3, 50);
    // The list includes an empty prefix, a very long one, and ones holding the hyphen and the
    // colon that labels themselves use as separators.
    for (const char* prefix : {"V", "", "ABCD-M-", "FAZENDA-SANTA-RITA-DO-PASSA-QUATRO-M-", "A:"}) {
        ed->doc.memorial.vertexPrefix = prefix;
        ed->doc.memorial.neighbours.clear();
        std::vector<std::string> names;
        for (const kz::MemorialVertex& v : kz::memorialVertices(ed->doc, id)) names.push_back(v.name);
        ed->doc.memorial.neighbours = kz::preparedNeighbours("Rua A\nLote 2\nSitio Boa Vista", names);
        // The neighbours are given to their sides when the vertices are made, so the vertices have
        // to be read again after the setting changes.
        const std::vector<kz::MemorialVertex> vertices = kz::memorialVertices(ed->doc, id);
        ASSERT_EQ(vertices.size(), 3u);
        const std::vector<std::string> want = {"Rua A", "Lote 2", "Sitio Boa Vista"};
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(vertices[i].neighbour, want[i]) << prefix;
        const std::string d = kz::memorialText(ed->doc, vertices).description;
        EXPECT_NE(d.find("confrontando com Rua A, com azimute"), std::string::npos) << prefix << ": " << d;
        EXPECT_EQ(d.find(names[0] + "-" + names[1]), std::string::npos) << prefix << ": " << d;
    }
}

// Fields are reached by position: 0 the property name, 14 the first vertex, 17 the decimals, 18
// the neighbours, 19 the file, and 20 to 24 the output switches. A field added to the form earlier
// than these shifts them all.
TEST_F(SurveySession, DialogAnswersAreParsedAndClamped) {
    const int32_t id = addRing(ed->doc, 4, 50);
    struct Case {
        // "2,7" is read with a decimal comma and cut to 2. Values out of range go to the nearest
        // limit: decimals 9 to 4 and -1 to 0, first vertex -3 to 1 and 1e20 to the largest 32-bit
        // integer. Text that is no number, "nan" included, keeps the earlier settings, 6 and 3.
        std::string first, decimals;
        int32_t wantFirst, wantDecimals;
    } cases[] = {{"2,7", "9", 2, 4}, {"-3", "-1", 1, 0}, {"1e20", "x", std::numeric_limits<int32_t>::max(), 3},
                 {"nan", "nan", 6, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // Set anew for each case, since the answers stored by the case before have replaced them.
        ed->doc.memorial.firstVertex = 6;
        ed->doc.memorial.coordDecimals = 3;
        auto d = kz::memorialDialog(*ed, id);
        ASSERT_EQ(d->fields.size(), 25u);
        d->fields[14].value = c.first;
        d->fields[17].value = c.decimals;
        d->fields[18].value = std::string(" Rua A |  | Lote 2 ");
        d->fields[0].value = std::string("  Lote 7  ");
        d->fields[19].value.clear(); // no file: only the drawing outputs
        for (size_t i = 20; i < 25; ++i) d->fields[i].value = std::string("0");
        kz::storeMemorialAnswers(id, *ed, *d);
        EXPECT_EQ(ed->doc.memorial.firstVertex, c.wantFirst);
        EXPECT_EQ(ed->doc.memorial.coordDecimals, c.wantDecimals);
        // The bar stands for a line break and each entry loses its outer blanks. The empty middle
        // entry stays as an empty line; dropping it would move "Lote 2" from the third side to the
        // second. The property name, in contrast, keeps its blanks.
        EXPECT_EQ(ed->doc.memorial.neighbours, "Rua A\n\nLote 2");
        EXPECT_EQ(ed->doc.memorial.propertyName, "  Lote 7  ");
    }
}

// The legal text names the vertical datum "Marégrafo de Imbituba-SC" in the text of every model
// and plane system, and the PDF (WinAnsi) and the RTF (\\'e9) keep its accent.
TEST_F(SurveySession, TheVerticalDatumIsNamedWithItsAccentInThePdfAndTheRtf) {
    const std::string named = "Mar\xC3\xA9grafo de Imbituba-SC";
    for (const int32_t kind : {0, 1}) {
        kz::Document doc;
        kz::CrsDef crs;
        crs.kind = kind;
        kz::setDrawingCrs(doc, crs);
        for (const int32_t model : {0, 1}) {
            doc.memorial.model = model;
            const int32_t id = addPolyline(doc, {{500000, 7400000, 0}, {500000, 7400050, 0}, {500050, 7400050, 0}});
            const kz::MemorialData m = kz::memorialText(doc, kz::memorialVertices(doc, id));
            EXPECT_NE(m.closing.find(named), std::string::npos) << kind << " " << model << ": " << m.closing;
            // This is what the name would look like with the accented letter dropped instead of
            // converted.
            EXPECT_EQ(m.closing.find("Margrafo"), std::string::npos) << m.closing;
            EXPECT_NE(kz::memorialRtf(m, doc.memorial).find("Mar\\'e9grafo de Imbituba-SC"), std::string::npos);
        }
    }
    TempFolder folder;
    kz::CrsDef utm;
    kz::setDrawingCrs(ed->doc, utm);
    const int32_t id = addPolyline(ed->doc, {{500000, 7400000, 0}, {500000, 7400050, 0}, {500050, 7400050, 0}});
    // Without a dialog host the command asks on the command line, first for the perimeter and then
    // for the PDF file. The RTF is written beside it under the same name.
    line("MEMORIAL");
    kz::Input pick;
    pick.kind = kz::kInputPicked;
    pick.objectId = id;
    ed->deliverInput(pick);
    line(folder / "m.pdf");
    EXPECT_FALSE(running());
    // The PDF holds the accented letter as the single byte E9, so the search uses that byte and
    // not the two of UTF-8.
    EXPECT_NE(readWhole(folder.path() / "m.pdf").find("Mar\xE9grafo"), std::string::npos);
    EXPECT_NE(readWhole(folder.path() / "m.rtf").find("Mar\\'e9grafo de Imbituba-SC"), std::string::npos);
}

// The memorial's heights come from the points standing at its vertices, found by distance only:
// it says so, naming each vertex, its point and how far; where two points stand within reach of
// one vertex, both are named and the nearest said to be taken.
TEST_F(SurveySession, MemorialSaysWhichPointsItsVerticesTookByDistance) {
    TempFolder folder;
    const int32_t id = addPolyline(ed->doc, {{1000, 2000, 0}, {1000, 2050, 0}, {1050, 2050, 0}, {1050, 2000, 0}});
    // Point 7 stands exactly on its vertex. Points 8 and 9 stand 2 mm and 4 mm from another one,
    // both within the 5 mm reach, so 8 is taken and 9 is only mentioned. The other two vertices
    // have no point, which makes two linked in all.
    addCogoPoint(ed->doc, 7, 1000, 2000, 701, "M7");
    addCogoPoint(ed->doc, 8, 1050.002, 2050, 702, "M8");
    addCogoPoint(ed->doc, 9, 1050.004, 2050, 703, "M9");
    line("MEMORIAL");
    kz::Input pick;
    pick.kind = kz::kInputPicked;
    pick.objectId = id;
    ed->deliverInput(pick);
    // Marked after the pick, so that only what is printed once the file name is given gets
    // searched.
    const size_t from = mark();
    line(folder / "lote_memorial.pdf");
    EXPECT_FALSE(running());
    std::string note;
    for (const std::string& l : since(from))
        if (l.rfind("Vértices ligados a pontos COGO só pela distância", 0) == 0) note = l;
    // The text breaks off after "V" because the number each corner receives is not what is checked
    // here.
    EXPECT_NE(note.find("2 vértice(s) (V"), std::string::npos) << note;
    EXPECT_NE(note.find(": ponto 7, sem arquivo de origem, a 0,000 m)"), std::string::npos) << note;
    EXPECT_NE(note.find("Aviso: mais de um ponto a até 5 mm de 1 vértice(s), tomado o mais próximo: V"),
              std::string::npos)
        << note;
    EXPECT_NE(note.find(": ponto 8, sem arquivo de origem, a 0,002 m (também a até 5 mm: ponto 9, sem arquivo de "
                        "origem, a 0,004 m)."),
              std::string::npos)
        << note;
    // Two points within reach of a vertex, the nearest taken: the line warns, as its writer says.
    EXPECT_EQ(kindOf(note), kz::LineKind::Warning);
}

TEST_F(SurveySession, MemorialWithoutDialogsWritesPdfRtfLabelsAndTables) {
    TempFolder folder;
    // A square of 50 m, which gives the area of 2.500,00 m2 and the perimeter of 200,00 m in the
    // summary.
    const int32_t id = addPolyline(ed->doc, {{1000, 2000, 0}, {1000, 2050, 0}, {1050, 2050, 0}, {1050, 2000, 0}});
    line("MEMORIAL");
    EXPECT_EQ(prompt(), "Selecione a polilinha fechada do perimetro do imovel");
    kz::Input pick;
    pick.kind = kz::kInputPicked;
    // A pick that finds no polyline prints a message and leaves the command waiting, so the valid
    // pick that follows is still taken as the answer to the same question.
    pick.objectId = 9999;
    const size_t before = mark();
    ed->deliverInput(pick);
    EXPECT_TRUE(printedSince(before, "Selecione uma polilinha (fechada) com 3 ou mais vertices."));
    pick.objectId = id;
    ed->deliverInput(pick);
    EXPECT_EQ(prompt(), "Arquivo PDF do memorial (Enter = so no desenho)");
    const std::string pdf = folder / "lote_memorial.pdf";
    const size_t from = mark();
    line(pdf);
    EXPECT_FALSE(running());
    const std::string rtf = folder / "lote_memorial.rtf";
    EXPECT_TRUE(printedSince(from, "Memorial descritivo: 4 vertices, area 2.500,00 m2, perimetro 200,00 m. PDF: " + pdf +
                                       " (texto + planta) | RTF: " + rtf));
    const std::string bytes = readWhole(folder.path() / "lote_memorial.pdf");
    EXPECT_EQ(bytes.rfind("%PDF-1.4", 0), 0u);
    // 420 x 297 mm in points: the plan page, which follows the text in the same PDF.
    EXPECT_NE(bytes.find("/MediaBox [0 0 1190.551 841.89]"), std::string::npos);
    EXPECT_NE(readWhole(folder.path() / "lote_memorial.rtf").find("MEMORIAL DESCRITIVO"), std::string::npos);
    int circles = 0, names = 0;
    for (const kz::Entity& e : ed->doc.entities)
        if (e.layer == "MEMORIAL") {
            circles += e.type == kz::EntCircle;
            // Names are texts of two characters such as "V1". The tables repeat them on the same
            // layer, so there may be more than four, while the circles number exactly one to a
            // vertex.
            names += e.type == kz::EntText && e.text.size() == 2 && e.text[0] == 'V';
        }
    EXPECT_EQ(circles, 4);
    EXPECT_GE(names, 4);
    EXPECT_TRUE(ed->doc.sheets.empty()); // no sheet without the dialog
    ed->undo(); // one undo step takes labels and tables back
    for (const kz::Entity& e : ed->doc.entities) EXPECT_NE(e.layer, "MEMORIAL");

    // A failed write is reported and not named in the summary.
    line("MEMORIAL");
    pick.objectId = id;
    ed->deliverInput(pick);
    // The folder "sem/pasta" does not exist, so both files fail and each gets its own message. The
    // summary is still printed and ends at the perimeter, with no file named.
    const std::string bad = folder / "sem/pasta/x.pdf";
    const size_t failed = mark();
    line(bad);
    EXPECT_TRUE(printedSince(failed, "Erro: nao foi possivel gravar " + bad + " (pasta inexistente)"));
    EXPECT_TRUE(
        printedSince(failed, "Erro: nao foi possivel gravar " + folder / "sem/pasta/x.rtf" + " (pasta inexistente)"));
    EXPECT_TRUE(printedSince(failed, "Memorial descritivo: 4 vertices, area 2.500,00 m2, perimetro 200,00 m."));
}

TEST_F(SurveySession, MemorialWithDialogsOpensTheFormAndCancelStoresNothing) {
    DialogHost host;
    // The editor keeps a bare pointer to this local host. It is set back to null at the end of the
    // test, before the host goes out of scope.
    ed->host = &host;
    const int32_t id = addRing(ed->doc, 5, 40);
    // With the parcel already selected the command has nothing to ask: it opens the form and ends,
    // so it is no longer running while the form is open.
    ed->selection = {id};
    line("MEMORIAL");
    EXPECT_FALSE(running());
    ASSERT_EQ(ed->dialogs.size(), 1u);
    kz::Dialog& d = *ed->dialogs.back();
    EXPECT_EQ(d.title, "Memorial descritivo");
    EXPECT_EQ(d.okLabel, "Gerar");
    EXPECT_EQ(d.tabs.size(), 4u);
    // The form writes the line breaks of the neighbours as bars, one entry to each side, with the
    // last side closing the ring.
    EXPECT_EQ(d.fields[18].value, "V1-V2: |V2-V3: |V3-V4: |V4-V5: |V5-V1: ");
    // Typing changes the form alone. The document takes the value only when the form is accepted,
    // so closing it leaves the property name empty.
    d.fields[0].value = std::string("Sitio");
    ed->dialogs.clear(); // closed without "Gerar"
    EXPECT_EQ(ed->doc.memorial.propertyName, "");

    // "Gerar" asks where to write; cancelling that stops with a word.
    line("MEMORIAL");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    const size_t from = mark();
    // No file is named in the form, so accepting it asks the host for one, and without an answer
    // from the host the memorial stops.
    ed->dialogs.back()->onOk(*ed, *ed->dialogs.back());
    EXPECT_TRUE(printedSince(from, "Memorial cancelado."));
    ed->dialogs.clear();
    ed->host = nullptr;
}

// The file named on the Saida tab is the one written: no second question for it. With its plan
// page the memorial shows its progress from the start and ends it.
TEST_F(SurveySession, MemorialAsksForItsFileOnlyWhenTheFormNamesNone) {
    // Keeps each percentage reported, in order, so that the first and the last can be checked
    // afterwards.
    struct ProgressHost : DialogHost {
        std::vector<int> percents;
        void showProgress(const std::string&, int percent) override { percents.push_back(percent); }
    };
    TempFolder folder;
    ProgressHost host;
    ed->host = &host;
    const int32_t id = addRing(ed->doc, 5, 40);
    ed->selection = {id};
    line("MEMORIAL");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    kz::Dialog& d = *ed->dialogs.back();
    const std::string pdf = folder / "sitio.pdf";
    d.fields[19].value = pdf; // typed, not browsed
    // Turns off the outputs of fields 20 to 23 and leaves only the plan page, field 24.
    for (size_t i = 20; i < d.fields.size(); ++i) d.fields[i].value.assign(1, i == 24 ? '1' : '0'); // 24: the plan page
    ed->dialogAction("dlg:ok");
    // The host records the title of each question put to it; an empty list shows that the typed
    // path was taken as it stood.
    EXPECT_TRUE(host.titles.empty());
    // At least one report must come between the opening 5 and the closing -1, which is no
    // percentage but the sign that the work has ended.
    ASSERT_GE(host.percents.size(), 3u);
    EXPECT_EQ(host.percents.front(), 5);
    EXPECT_EQ(host.percents.back(), -1);
    EXPECT_EQ(readWhole(folder.path() / "sitio.pdf").rfind("%PDF-1.4", 0), 0u);
    ed->host = nullptr;
}

} // namespace
} // namespace kztest
