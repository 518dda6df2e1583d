/*
 * Draws one sheet through Editor::drawSheet into a recording painter and checks the recorded
 * operations: texts, lines, fills and pens with their positions. The fixture holds an editor and a
 * default sheet. A test changes the fields it is about, calls draw() and searches the returned
 * list with textOp, hasLine or a predicate of its own. The same sheet can be drawn as output or as
 * screen, which is how marks meant for one of them are told apart. The annotation, culling and
 * arrow placement rules are also called directly, without drawing. Positions are compared in
 * device units, paper millimetres times k, while the arrow tests convert back to millimetres.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/text/text_metrics.h"
#include "core/host/process_state.h"
#include "core/paint/null_painter.h"
#include "core/paint/recording_painter.h"
#include "core/paint/rgba.h"
#include "core/sheets/draw/sheet_draw.h"
#include "core/sheets/space/sheet_geometry.h"
#include "core/tables/insert_table.h"

namespace {

using Op = kz::RecPainter::Op;
constexpr double k = 2; // device units per mm: every expected position is twice the Part's mm

class SheetDraw : public ::testing::Test {
protected:
    // The process state is reset before the editor is built, so that nothing an earlier test left
    // there can reach its construction. The sheet gets only a name; its other fields keep the
    // defaults that tests rely on, such as the 1:1000 scale.
    void SetUp() override {
        kz::resetProcessState();
        ed = std::make_unique<kz::Editor>();
        sheet.name = "Folha 1";
    }
    // The editor is destroyed first, while the process state it ran with is still in place, and
    // only then is that state reset for the next test.
    void TearDown() override {
        ed.reset();
        kz::resetProcessState();
    }
    // The sheet's corner is put at {0, 0}, so a recorded position is just paper mm times k. The
    // list is returned by value because the recorder ends with this call.
    std::vector<Op> draw(bool output) {
        kz::RecPainter rec(measure);
        ed->drawSheet(rec, sheet, {0, 0}, k, output);
        return rec.ops();
    }
    // The whole text must match, so "N" does not find "NQ" and "1:1000" does not find "ESCALA
    // 1:1000". The pointer refers into the caller's list: keep that list in a variable to read the
    // operation, and pass a temporary only to compare the result with nullptr.
    static const Op* textOp(const std::vector<Op>& ops, const std::string& t) {
        for (const Op& op : ops)
            if (op.kind == kz::RecPainter::kText && op.text == t) return &op;
        return nullptr;
    }
    // Endpoints are compared in drawing order, so the same segment drawn from its other end is not
    // found. An EXPECT_FALSE on this rules out one direction only.
    static bool hasLine(const std::vector<Op>& ops, double x1, double y1, double x2, double y2) {
        for (const Op& op : ops)
            if (op.kind == kz::RecPainter::kLine && std::fabs(op.a - x1) < 1e-6 && std::fabs(op.b - y1) < 1e-6 &&
                std::fabs(op.c - x2) < 1e-6 && std::fabs(op.d - y2) < 1e-6)
                return true;
        return false;
    }
    kz::NullPainter measure{0.5};
    std::unique_ptr<kz::Editor> ed;
    kz::Sheet sheet;
};

TEST_F(SheetDraw, GraphicScaleLengthFollowsTheScale) {
    // The bar's paper length is its metres times 1000 over the scale: 50 m at 1:1000 is 50 mm, 20
    // m at 1:250 is 80 mm, 0.5 m at 1:10 is 50 mm. Bars differ in length on paper because the
    // labelled length is kept round.
    struct Case {
        int32_t scale;
        std::string label;
        double paperMm;
    } cases[] = {{1000, "50 m", 50}, {250, "20 m", 80}, {100000, "5000 m", 50}, {10, "0,50 m", 50}};
    for (const Case& c : cases) {
        sheet.scale = c.scale;
        const std::vector<Op> ops = draw(true);
        const Op* label = textOp(ops, c.label);
        ASSERT_NE(label, nullptr) << c.scale;
        // Centred on the bar's right end (its left end at x0 + 8 = 33 mm) by the width text_metrics.h
        // gives it, on the screen as on the page.
        const double width = kz::textAdvance(c.label, 2.2 * k);
        EXPECT_NEAR(label->a + width / 2, (33 + c.paperMm) * k, 1e-6) << c.scale;
        EXPECT_NE(textOp(ops, "ESCALA 1:" + std::to_string(c.scale)), nullptr);
        // A sheet's texts are texts of the drawing, as wide on the screen as on the page.
        EXPECT_TRUE(label->flag) << c.scale;
    }
}

TEST_F(SheetDraw, WithoutMainPlanNeitherNorthArrowNorGraphicScale) {
    EXPECT_NE(textOp(draw(true), "N"), nullptr);
    sheet.mainPlan = false;
    const std::vector<Op> ops = draw(true);
    EXPECT_EQ(textOp(ops, "N"), nullptr);
    EXPECT_EQ(textOp(ops, "ESCALA 1:1000"), nullptr);
    // With the main plan back on, a missing "N" can only come from the arrow's own switch.
    sheet.mainPlan = true;
    sheet.northArrow = false;
    sheet.graphicScale = false;
    EXPECT_EQ(textOp(draw(true), "N"), nullptr);
}

TEST_F(SheetDraw, StandardTitleBlockPlacesTheTitleAndCells) {
    struct Case {
        int32_t paper;
        bool landscape;
        // The block is 175 mm wide and ends at the frame's right side: 413 - 175 = 238 on A3
        // landscape, 203 - 175 = 28 on A4 portrait.
        double left, bottom;
    } cases[] = {{3, true, 238, 290}, {4, false, 28, 290}};
    for (const Case& c : cases) {
        sheet.paperIndex = c.paper;
        sheet.landscape = c.landscape;
        const std::vector<Op> ops = draw(true);
        // Top of the block, 42.5 mm above the frame's bottom: 290 - 42.5 = 247.5. The title is
        // then expected at 258.5 mm down, recorded as 517, and the scale's value at 288.1 mm.
        const double T = c.bottom - 42.5;
        const Op* title = textOp(ops, "Folha 1"); // an empty title shows the name
        ASSERT_NE(title, nullptr);
        EXPECT_NEAR(title->a, (c.left + 2) * k, 1e-6);
        EXPECT_NEAR(title->b, (T + 11) * k, 1e-6);
        EXPECT_NEAR(title->c, 5 * k, 1e-9);
        const Op* scale = textOp(ops, "1:1000");
        ASSERT_NE(scale, nullptr);
        EXPECT_NEAR(scale->a, (c.left + 1.5) * k, 1e-6);
        EXPECT_NEAR(scale->b, (T + 33 + 7.6) * k, 1e-6);
        const std::string format = std::string(c.paper == 3 ? "A3" : "A4") + (c.landscape ? " paisagem" : " retrato");
        EXPECT_NE(textOp(ops, format), nullptr);
    }
}

TEST_F(SheetDraw, FoldMarksOfTheCompleteFrame) {
    sheet.frameTemplate = 3;
    std::vector<Op> ops = draw(true);
    // Measured from the right edge of a 420 mm sheet: 420 - 185 = 235, then 192 mm further left,
    // 43. Each mark is a 5 mm tick running inwards from the top edge and from the bottom edge.
    for (double x : {235.0, 43.0}) {
        EXPECT_TRUE(hasLine(ops, x * k, 0, x * k, 5 * k)) << x;
        EXPECT_TRUE(hasLine(ops, x * k, 297 * k, x * k, 292 * k)) << x;
    }
    EXPECT_FALSE(hasLine(ops, 0, 0, 5 * k, 0)); // H is exactly 297: no side ticks
    EXPECT_NE(textOp(ops, "01/01   REV. 00"), nullptr);
    EXPECT_NE(textOp(ops, "EMISSAO INICIAL"), nullptr);
    sheet.paperIndex = 4;
    sheet.landscape = false;
    ops = draw(true);
    EXPECT_FALSE(hasLine(ops, 25 * k, 0, 25 * k, 5 * k)); // 210 - 185 = 25 is not above 30
}

TEST_F(SheetDraw, LateralStripShowsTheOwnerWhenTheClientIsEmpty) {
    // The client is left at its default, empty, so the owner's name takes the place under the
    // shared caption.
    sheet.frameTemplate = 5;
    sheet.owner = "JOAO";
    const std::vector<Op> ops = draw(true);
    EXPECT_NE(textOp(ops, "CLIENTE / PROPRIET\xC3\x81RIO"), nullptr); // the program's caption, accented
    const Op* owner = textOp(ops, "JOAO");
    ASSERT_NE(owner, nullptr);
    EXPECT_NEAR(owner->a, (348 + 1.5) * k, 1e-6); // the strip starts at 413 - 65
}

TEST_F(SheetDraw, ScreenOnlyMarksNeverReachOutput) {
    // The hidden frame is what calls for the grey contour on the screen, and the locks are what
    // call for "TRAVADA". Together they put every screen mark checked here into one drawing.
    kz::SheetView v;
    v.frameVisible = false;
    v.frameLocked = true;
    v.displayLocked = true;
    sheet.views.push_back(v);
    auto shadow = [](const std::vector<Op>& ops) {
        return std::any_of(ops.begin(), ops.end(), [](const Op& op) {
            return op.kind == kz::RecPainter::kFillRect && op.color == kz::rgba(0, 0, 0, 90);
        });
    };
    auto greyContour = [](const std::vector<Op>& ops) {
        return std::any_of(ops.begin(), ops.end(), [](const Op& op) {
            return op.kind == kz::RecPainter::kSetPen && op.color == kz::rgba(170, 175, 185) && op.flag;
        });
    };
    // The screen drawing shows that the predicates do find these marks; without it, a changed
    // colour would let the checks on the paper pass for nothing. The view's title is no such mark
    // and prints even though its frame is hidden.
    const std::vector<Op> screen = draw(false), paper = draw(true);
    EXPECT_TRUE(shadow(screen));
    EXPECT_TRUE(greyContour(screen));
    EXPECT_NE(textOp(screen, "TRAVADA"), nullptr);
    EXPECT_FALSE(shadow(paper));
    EXPECT_FALSE(greyContour(paper));
    EXPECT_EQ(textOp(paper, "TRAVADA"), nullptr);
    EXPECT_NE(textOp(paper, "DETALHE   ESC. 1:5000"), nullptr);
}

TEST_F(SheetDraw, TheEditorViewComesBackAsItWas) {
    kz::Entity line;
    line.vertices = {{0, 0, 0}, {50, 50, 0}};
    ed->doc.addEntity(line);
    kz::SheetView v;
    // Differs from the plan rotation set below, as the other view values differ from what the
    // sheet needs, so a value left over from the drawing shows.
    v.rotation = 0.5;
    sheet.views.push_back(v);
    ed->viewCenter = {123, 456};
    ed->viewScale = 7;
    ed->planRotation = 0.25;
    ed->paperSpace.annotationFactor = 1;
    // Only the side effect matters here: the sheet is drawn through the editor's own view, which
    // has to be put back. The comparisons after it are exact, so values must be restored as saved,
    // not worked out again.
    draw(false);
    EXPECT_EQ(ed->viewCenter, (kz::Vec2{123, 456}));
    EXPECT_EQ(ed->viewScale, 7);
    EXPECT_EQ(ed->planRotation, 0.25);
    EXPECT_FALSE(ed->viewAnchored);
    EXPECT_EQ(ed->paperSpace.annotationFactor, 1);
}

TEST_F(SheetDraw, TurnedPlanViewsGetGridNorth) {
    kz::SheetView v;
    v.rotation = 0.3;
    sheet.views.push_back(v);
    EXPECT_NE(textOp(draw(true), "NQ"), nullptr);
    EXPECT_EQ(textOp(draw(true), "NV"), nullptr); // no UTM zone: no true north
    ed->doc.utmZone = 23;
    // An easting of 300000 lies 200 km west of the zone's central meridian (500000), so true north
    // and grid north really differ there and a convergence can be printed.
    sheet.views[0].center = {300000, 7400000};
    const std::vector<Op> ops = draw(true);
    EXPECT_NE(textOp(ops, "NV"), nullptr);
    const bool conv = std::any_of(ops.begin(), ops.end(), [](const Op& op) {
        // Compared by its beginning because the angle that follows is a computed figure.
        return op.kind == kz::RecPainter::kText && op.text.rfind("conv. ", 0) == 0;
    });
    EXPECT_TRUE(conv);
}

// The figures a printed sheet carries read with the decimal comma: the approval box's area,
// perimeter and hectares, and the grid convergence of a turned plan view.
TEST_F(SheetDraw, ItsFiguresReadTheDecimalComma) {
    kz::Entity ring = kz::makeEntity(kz::EntPolyline, "0");
    // 30 x 41.15 m gives 1234.5 m2, a perimeter of 2 x 71.15 = 142.3 m and 0.12345 ha, printed
    // with four decimals as 0,1235.
    ring.vertices = {{0, 0, 0}, {30, 0, 0}, {30, 41.15, 0}, {0, 41.15, 0}};
    ring.closed = true;
    // The sheet refers to its perimeter by entity id, so the ring has to be in the document before
    // the id can be taken.
    sheet.perimeterId = ed->doc.addEntity(ring).id;
    sheet.frameTemplate = 6;
    kz::SheetView v;
    v.rotation = 0.3;
    v.center = {300000, 7400000};
    sheet.views.push_back(v);
    ed->doc.utmZone = 23;
    const std::vector<Op> ops = draw(true);
    const auto shown = [&ops](const std::string& part) {
        return std::any_of(ops.begin(), ops.end(), [&part](const Op& op) {
            return op.kind == kz::RecPainter::kText && op.text.find(part) != std::string::npos;
        });
    };
    for (const char* part : {"1234,50 m2", "Perimetro: 142,30 m", "(0,1235 ha)"}) EXPECT_TRUE(shown(part)) << part;
    const auto conv = std::find_if(ops.begin(), ops.end(), [](const Op& op) {
        return op.kind == kz::RecPainter::kText && op.text.rfind("conv. ", 0) == 0;
    });
    ASSERT_NE(conv, ops.end());
    // The search starts at index 5, just past the full stop of "conv." at index 4, so only a point
    // inside the figure itself would be found.
    EXPECT_EQ(conv->text.find('.', 5), std::string::npos) << conv->text;
    EXPECT_NE(conv->text.find(','), std::string::npos) << conv->text;
}

TEST(SheetViewRules, AnnotativeFactorAndCulling) {
    // The factor is the view's scale over the annotation scale, times the last argument: 500 /
    // 1000 = 0.5 and 2000 / 1000 x 1.5 = 3. 10 / 1000 would be 0.01 but is held at 0.05. A zero
    // annotation scale must still give a finite 1, and a view that is not annotative gets 1
    // whatever the rest.
    EXPECT_DOUBLE_EQ(kz::annotativeFactor(true, 500, 1000, 1), 0.5);
    EXPECT_DOUBLE_EQ(kz::annotativeFactor(true, 10, 1000, 1), 0.05);
    EXPECT_DOUBLE_EQ(kz::annotativeFactor(true, 500, 0, 2), 1);
    EXPECT_DOUBLE_EQ(kz::annotativeFactor(false, 500, 1000, 2), 1);
    EXPECT_DOUBLE_EQ(kz::annotativeFactor(true, 2000, 1000, 1.5), 3);
    // For output the limits are the finest, even though the two readings are only 100 apart, which
    // on the screen would count as moving.
    const kz::SheetCulling out = kz::sheetCulling(true, 1000, 1100);
    EXPECT_EQ(out.text, 0.3);
    EXPECT_EQ(out.size, 0.05);
    // On the screen 299 apart still counts as moving, with coarse text and no hatches, and 300 is
    // the first value that counts as still. A first reading of 0 is taken as still too, although 5
    // is just as close to it.
    const kz::SheetCulling moving = kz::sheetCulling(false, 1000, 1299);
    EXPECT_EQ(moving.text, 4.0);
    EXPECT_FALSE(moving.hatches);
    const kz::SheetCulling still = kz::sheetCulling(false, 1000, 1300);
    EXPECT_EQ(still.text, 1.2);
    EXPECT_TRUE(still.hatches);
    EXPECT_EQ(kz::sheetCulling(false, 0, 5).text, 1.2);
}

// The arrow's top point, paper mm, from its black half (tip, then 4.5 mm right and 16 mm down).
std::optional<kz::Vec2> arrowTip(const std::vector<Op>& ops) {
    for (const Op& op : ops)
        if (op.kind == kz::RecPainter::kFillPolygon && op.points.size() == 3 &&
            std::fabs(op.points[1].x - op.points[0].x - 4.5 * k) < 1e-6 &&
            std::fabs(op.points[1].y - op.points[0].y - 16 * k) < 1e-6)
            return kz::Vec2{op.points[0].x / k, op.points[0].y / k};
    // No arrow was drawn; callers assert the result before reading it.
    return std::nullopt;
}

// A drawn table standing where the north arrow goes: the arrow moves off it, and stays where it
// was with nothing there.
TEST_F(SheetDraw, NorthArrowKeepsOffTheDrawnTablesOfThePlan) {
    sheet.scale = 1000;
    // Taken before the table exists, since this position decides where the table is put.
    const std::optional<kz::Vec2> usual = arrowTip(draw(true));
    ASSERT_TRUE(usual);
    const kz::Box view = kz::mainViewRect(sheet);
    EXPECT_NEAR(usual->x, view.xmax - 16, 1e-9);
    // Paper mm to model metres at 1:1000 around the main plan's centre (0, 0).
    const double cx = (view.xmin + view.xmax) / 2, cy = (view.ymin + view.ymax) / 2;
    // Paper y grows downwards and model y upwards, hence the swapped subtraction. The corner lies
    // 30 mm left of the arrow's tip and 4 mm above it: with the tip at x 397 and the view's centre
    // at 219, model x is 148.
    const kz::Vec2 corner{usual->x - 30 - cx, cy - (usual->y - 4)};
    kz::insertTable(*ed, corner, "POLIGONAL - campo", {"Estacao", "Azimute", "Distancia (m)"},
                    {{"E1", "", ""}, {"E2", "90 00 00", "100.000"}, {"E3", "180 00 00", "100.000"}}, {8, 8, 8}, 2,
                    "LEV-TABELAS");
    kz::Box table;
    for (const kz::Entity& e : ed->doc.entities) table.add(kz::entityExtents(e));
    ASSERT_TRUE(table.valid());
    // Turning y over swaps the limits: the table's highest model y becomes the smallest paper y.
    // Without the swap the box would be inverted.
    const kz::Box paper{cx + table.xmin, cy - table.ymax, cx + table.xmax, cy - table.ymin};
    ASSERT_TRUE(paper.intersects(kz::northArrowBox(*usual))); // the case: the table is under the usual place
    const std::optional<kz::Vec2> moved = arrowTip(draw(true));
    ASSERT_TRUE(moved);
    const kz::Box arrow = kz::northArrowBox(*moved);
    EXPECT_FALSE(paper.intersects(arrow));
    // Moving off the table must not push the arrow out of the plan's view, so all four sides are
    // checked.
    EXPECT_GE(arrow.xmin, view.xmin);
    EXPECT_LE(arrow.xmax, view.xmax);
    EXPECT_GE(arrow.ymin, view.ymin);
    EXPECT_LE(arrow.ymax, view.ymax);
}

TEST(NorthArrowPlace, NearestFreePlaceInsideTheView) {
    const kz::Box view{25, 7, 413, 290};
    const kz::Vec2 usual{397, 15};
    struct Case {
        std::vector<kz::Box> taken;
        kz::Vec2 expected;
    } cases[] = {
        {{}, usual},
        {{{100, 100, 120, 120}}, usual},                    // away from it
        {{{390, 0, 420, 30}}, {384, 15}},                   // under it: the nearest free place, to the left
        {{{300, 7, 413, 20}}, {397, 27}},                   // a wide band on top: below it
        {{{25, 7, 413, 290}}, usual},                       // no free place: where it always was
        {{{0, 0, 0, 0}, kz::Box{}}, usual},                 // a box out of the view, an invalid one
    };
    for (const Case& c : cases) {
        const kz::Vec2 p = kz::northArrowPlace(view, 0, c.taken);
        EXPECT_NEAR(p.x, c.expected.x, 1e-9) << c.taken.size();
        EXPECT_NEAR(p.y, c.expected.y, 1e-9) << c.taken.size();
        for (const kz::Box& t : c.taken)
            if (t.valid() && !(t.xmin <= view.xmin && t.xmax >= view.xmax)) {
                // Reached only for valid boxes that leave some of the view's width free. The box
                // covering the whole view is left out, because the arrow then stays in its usual
                // place and does overlap it.
                EXPECT_FALSE(t.intersects(kz::northArrowBox(p)));
            }
    }
}

} // namespace

namespace {

// The titles and view names the program writes and looks up stay stored as they are; they are
// printed in correct Portuguese, the names after them as stored. A title the user typed is
// printed as typed.
TEST_F(SheetDraw, TitlesAndViewNamesTheProgramMadeArePrintedAccented) {
    struct Case {
        const char *title, *view, *printedTitle, *printedView;
    } cases[] = {
        {"PLANTA DO IMOVEL - Sitio Sao Jose", "SITUACAO", "PLANTA DO IM\xC3\x93VEL - Sitio Sao Jose",
         "SITUA\xC3\x87\xC3\x83O   ESC. 1:"},
        {"PLANTA DE SITUACAO", "SITUACAO", "PLANTA DE SITUA\xC3\x87\xC3\x83O", "SITUA\xC3\x87\xC3\x83O   ESC. 1:"},
        {"Planta da obra do Joao", "Situacao do Joao", "Planta da obra do Joao", "Situacao do Joao   ESC. 1:"},
    };
    for (const Case& c : cases) {
        sheet.title = c.title;
        // Each case starts with a single view, so one left from the case before cannot satisfy the
        // search.
        sheet.views.clear();
        kz::SheetView v;
        v.name = c.view;
        sheet.views.push_back(v);
        const std::vector<Op> ops = draw(true);
        bool title = false, view = false, plain = false;
        for (const Op& op : ops) {
            if (op.kind != kz::RecPainter::kText) continue;
            title = title || op.text.find(c.printedTitle) != std::string::npos;
            // The view's name must begin the text. In the second case the sheet's title also
            // contains the accented word, and a search anywhere could take one for the other.
            view = view || op.text.rfind(c.printedView, 0) == 0;
            // The stored spelling counts as a failure only where the printed one differs; the
            // typed title of the last case is the same in both, so finding it is right.
            plain = plain || (std::string(c.title) != c.printedTitle && op.text.find(c.title) != std::string::npos);
        }
        EXPECT_TRUE(title) << c.title;
        EXPECT_TRUE(view) << c.view;
        EXPECT_FALSE(plain) << c.title;
    }
}

} // namespace
