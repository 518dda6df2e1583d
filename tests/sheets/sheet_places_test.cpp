// What a sheet places by itself (the coordinate table of its property, the north arrow, the
// graphic scale) keeps off everything already drawn there: on the memorial's plan page the north
// arrow sat on a profile's title "PERFIL LONGITUDINAL - EIXO-1" and the QUADRO DE COORDENADAS
// hid the first column of a corridor's table. Each case draws something where they usually go;
// the boxes of what the sheet then draws for them (read from its painter calls) must meet none of
// the boxes of what was drawn there, nor one another, and stay on the plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/aci_color.h"
#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"
#include "core/paint/null_painter.h"
#include "core/paint/recording_painter.h"
#include "core/sheets/space/sheet_geometry.h"
#include "core/sheets/style/plot_style.h"
#include "core/survey/memorial/coordinate_table.h"
#include "core/survey/memorial/memorial_plan.h"
#include "core/survey/memorial/memorial_vertices.h"
#include "core/tables/insert_table.h"
#include "support/editor_session.h"

namespace {

using Op = kz::RecPainter::Op;
constexpr double k = 2;      // device units per mm
constexpr int32_t kMark = 3; // the colour of what each case draws

class SheetPlaces : public kztest::EditorSession {
protected:
    // A square parcel of 100 m about (500000, 7400000) and the memorial's plan sheet of it: A3
    // landscape at 1:1000, its plan the whole frame (25, 7)-(413, 290) mm.
    void SetUp() override {
        EditorSession::SetUp();
        parcel();
    }
    void parcel() {
        kz::Entity ring = kz::makeEntity(kz::EntPolyline, "0");
        for (int i = 0; i < 4; ++i) {
            const double a = -2 * std::numbers::pi * i / 4 + std::numbers::pi / 4;
            ring.vertices.push_back({500000 + 70.71 * std::cos(a), 7400000 + 70.71 * std::sin(a), 0});
        }
        ring.closed = true;
        const int32_t id = ed->doc.addEntity(ring).id;
        sheet = kz::memorialPlanSheet(*ed, id, kz::memorialVertices(ed->doc, id));
        ASSERT_EQ(sheet.scale, 1000);
        plan = kz::mainViewRect(sheet);
    }
    // The model point shown at paper (x, y) mm of the main plan.
    kz::Vec2 model(double x, double y) const {
        const double cx = (plan.xmin + plan.xmax) / 2, cy = (plan.ymin + plan.ymax) / 2, f = sheet.scale / 1000.0;
        return {sheet.mainCenter.x + (x - cx) * f, sheet.mainCenter.y - (y - cy) * f};
    }
    kz::Entity marked(int32_t type) const {
        kz::Entity e = kz::makeEntity(type, "0");
        e.color = kMark;
        return e;
    }
    // A text of `mm` millimetres on paper (the drawing has no annotation scale: model heights are
    // shown as they are), its baseline starting at paper (x, y).
    void text(double x, double y, const std::string& s, double mm) {
        kz::Entity t = marked(kz::EntText);
        t.text = s;
        t.height = mm * sheet.scale / 1000.0;
        const kz::Vec2 p = model(x, y);
        t.vertices = {{p.x, p.y, 0}};
        ed->doc.addEntity(t);
    }
    void rectangle(double x0, double y0, double x1, double y1, bool filled) {
        kz::Entity e = marked(filled ? kz::EntHatch : kz::EntPolyline);
        const kz::Vec2 a = model(x0, y0), b = model(x1, y1);
        if (filled) {
            e.text = "SOLID";
            e.loops = {{{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}}};
        } else {
            e.vertices = {{a.x, a.y, 0}, {b.x, a.y, 0}, {b.x, b.y, 0}, {a.x, b.y, 0}};
            e.closed = true;
        }
        ed->doc.addEntity(e);
    }

    kz::Sheet sheet;
    kz::Box plan;
    kz::NullPainter measure{0.5};
};

// The device box of a call (a text from 0.8 em above its baseline to 0.2 em below, as wide as
// measured); not valid for calls that draw nothing.
kz::Box opBox(const Op& op, kz::Painter& measure) {
    kz::Box b;
    switch (op.kind) {
    case kz::RecPainter::kLine:
        b.add(kz::Vec2{op.a, op.b});
        b.add(kz::Vec2{op.c, op.d});
        break;
    case kz::RecPainter::kPolyline:
    case kz::RecPainter::kFillPolygon:
        for (kz::Vec2 p : op.points) b.add(p);
        break;
    case kz::RecPainter::kFillRect:
        b.add(kz::Vec2{op.a, op.b});
        b.add(kz::Vec2{op.a + op.c, op.b + op.d});
        break;
    case kz::RecPainter::kText: {
        const double w = measure.textWidth(op.text, op.c);
        const kz::Vec2 along{std::cos(op.d), -std::sin(op.d)}, up{-std::sin(op.d), -std::cos(op.d)};
        for (kz::Vec2 p : {kz::Vec2{op.a, op.b} - up * (0.2 * op.c), kz::Vec2{op.a, op.b} + up * (0.8 * op.c)}) {
            b.add(p);
            b.add(p + along * w);
        }
        break;
    }
    default: break;
    }
    return b;
}

kz::Box toPaper(const kz::Box& d) { return {d.xmin / k, d.ymin / k, d.xmax / k, d.ymax / k}; }

// Paper boxes of the calls drawn in the case's colour, each on its own.
std::vector<kz::Box> markedBoxes(const std::vector<Op>& ops, kz::Painter& measure) {
    // The case's colour, and a point's marker, number and elevation.
    std::vector<uint32_t> marks = {kz::aciColor(kMark), 0xFF00DCFFu, 0xFF78E6FFu, 0xFFFFDCB4u};
    for (uint32_t& m : marks) m = kz::plotColor(1, m);
    std::vector<kz::Box> out;
    uint32_t pen = 0;
    for (const Op& op : ops) {
        if (op.kind == kz::RecPainter::kSetPen) pen = op.color;
        const bool stroked = op.kind == kz::RecPainter::kLine || op.kind == kz::RecPainter::kPolyline;
        const uint32_t colour = stroked ? pen : op.color;
        if (std::find(marks.begin(), marks.end(), colour) == marks.end()) continue;
        if (op.kind == kz::RecPainter::kPolyline) { // its sides: what lies inside an outline is free
            for (size_t i = 0; i < op.points.size(); ++i) {
                kz::Box side;
                side.add(op.points[i]);
                side.add(op.points[(i + 1) % op.points.size()]);
                out.push_back(toPaper(side));
            }
            continue;
        }
        const kz::Box b = opBox(op, measure);
        if (b.valid()) out.push_back(toPaper(b));
    }
    return out;
}

// The paper box of calls [from, to).
kz::Box spanBox(const std::vector<Op>& ops, size_t from, size_t to, kz::Painter& measure) {
    kz::Box b;
    for (size_t i = from; i < to && i < ops.size(); ++i) b.add(opBox(ops[i], measure));
    return toPaper(b);
}

std::optional<size_t> find(const std::vector<Op>& ops, const std::function<bool(const Op&)>& f, size_t from = 0) {
    for (size_t i = from; i < ops.size(); ++i)
        if (f(ops[i])) return i;
    return std::nullopt;
}

struct Placed {
    kz::Box table, arrow, scale;
};

// The three are drawn last, in that order: the table from its white ground to the arrow's black
// half, the arrow to its "N", the scale bar after it.
Placed placed(const std::vector<Op>& ops, kz::Painter& measure) {
    Placed p;
    const auto title = find(ops, [](const Op& op) { return op.text == "QUADRO DE COORDENADAS"; });
    const auto arrow = find(ops, [](const Op& op) {
        return op.kind == kz::RecPainter::kFillPolygon && op.points.size() == 3 &&
            std::fabs(op.points[1].x - op.points[0].x - 4.5 * k) < 1e-6 &&
            std::fabs(op.points[1].y - op.points[0].y - 16 * k) < 1e-6;
    });
    if (!title || !arrow) return p;
    const auto letter = find(
        ops, [](const Op& op) { return op.kind == kz::RecPainter::kText && op.text == "N"; }, *arrow);
    if (!letter) return p;
    size_t ground = *title;
    while (ground > 0 && ops[ground].kind != kz::RecPainter::kFillRect) --ground;
    p.table = spanBox(ops, ground, *arrow, measure);
    p.arrow = spanBox(ops, *arrow, *letter + 1, measure);
    p.scale = spanBox(ops, *letter + 1, ops.size(), measure);
    return p;
}

TEST_F(SheetPlaces, WhatTheSheetPlacesKeepsOffWhatIsDrawnThere) {
    // The usual places: the table's corner at (29, 11), the arrow's box (392, 8.5)-(402, 31.5),
    // the scale bar at (33, 278).
    struct Case {
        const char* what;
        std::function<void()> draw;
    } cases[] = {
        {"nothing", [] {}},
        {"a profile's title under the arrow", [this] { text(330, 20, "PERFIL LONGITUDINAL - EIXO-1", 3); }},
        {"a corridor's table under the coordinate table",
         [this] {
             kz::insertTable(*ed, model(27, 14), "VOLUMES DO CORREDOR C-1", {"Estaca", "Corte", "Aterro"},
                             {{"0+000", "12.5", "3.1"}, {"0+020", "10.2", "4.4"}, {"0+040", "8.7", "6.0"}},
                             {10, 12, 12}, 2.5, "");
             for (kz::Entity& e : ed->doc.entities)
                 if (e.group != 0) e.color = kMark;
         }},
        {"a solid fill under the scale bar", [this] { rectangle(28, 268, 110, 286, true); }},
        {"an outline through the arrow", [this] { rectangle(380, 12, 411, 40, false); }},
        {"a point with its label under the arrow",
         [this] {
             const kz::Vec2 p = model(394, 20);
             ed->doc.labelHeight = 4; // 8 units on the sheet: the label is drawn
             ed->doc.points.push_back({17, p.x, p.y, 812.35, "", 0});
         }},
        {"all of them: the issue's plan page",
         [this] {
             text(330, 20, "PERFIL LONGITUDINAL - EIXO-1", 3);
             rectangle(28, 268, 110, 286, true);
             kz::insertTable(*ed, model(27, 14), "VOLUMES DO CORREDOR C-1", {"Estaca", "Corte", "Aterro"},
                             {{"0+000", "12.5", "3.1"}, {"0+020", "10.2", "4.4"}}, {10, 12, 12}, 2.5, "");
             for (kz::Entity& e : ed->doc.entities)
                 if (e.group != 0) e.color = kMark;
         }},
        {"a paper entity and a view",
         [this] {
             kz::Entity note = marked(kz::EntText);
             note.text = "NOTA 1";
             note.height = 4;
             note.vertices = {{386, 297 - 20, 0}}; // paper entities: y up from the bottom
             sheet.paperEntities.push_back(note);
             kz::SheetView v;
             v.x = 26;
             v.y = 8;
             v.width = 60;
             v.height = 40;
             v.center = model(300, 250);
             sheet.views.push_back(v);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ed = std::make_unique<kz::Editor>();
        parcel();
        c.draw();
        ed->markChanged();
        kz::RecPainter rec(measure);
        ed->drawSheet(rec, sheet, {0, 0}, k, true);
        std::vector<kz::Box> there = markedBoxes(rec.ops(), measure);
        EXPECT_EQ(there.empty(), std::string(c.what) == "nothing") << there.size();
        // The views, the memorial's situation view among them.
        for (const kz::SheetView& v : sheet.views) there.push_back({v.x, v.y, v.x + v.width, v.y + v.height});
        const Placed p = placed(rec.ops(), measure);
        ASSERT_TRUE(p.table.valid() && p.arrow.valid() && p.scale.valid());
        for (const kz::Box* b : {&p.table, &p.arrow, &p.scale}) {
            for (const kz::Box& t : there) EXPECT_FALSE(b->intersects(t));
            EXPECT_GE(b->xmin, plan.xmin);
            EXPECT_LE(b->xmax, plan.xmax);
            EXPECT_GE(b->ymin, plan.ymin);
            EXPECT_LE(b->ymax, plan.ymax);
        }
        EXPECT_FALSE(p.table.intersects(p.arrow));
        EXPECT_FALSE(p.table.intersects(p.scale));
        EXPECT_FALSE(p.arrow.intersects(p.scale));
        // With nothing there each stands where it always stood.
        if (std::string(c.what) == "nothing") {
            EXPECT_NEAR(p.table.xmin, 29, 1e-6);
            EXPECT_NEAR(p.table.ymin, 11, 1e-6);
            EXPECT_NEAR(p.arrow.xmin, 397 - 4.5, 1e-6);
        }
    }
}

// The same page plotted at 1:5000 and 1:50000, where the drawing's texts and fills are small on
// paper: what the sheet places keeps off them as at 1:1000, and a second plot places alike.
TEST_F(SheetPlaces, AtSmallScalesTooWhatTheSheetPlacesKeepsOff) {
    for (int32_t scale : {5000, 50000}) {
        SCOPED_TRACE(scale);
        ed = std::make_unique<kz::Editor>();
        parcel();
        sheet.scale = scale;
        text(330, 20, "PERFIL LONGITUDINAL - EIXO-1", 3);
        rectangle(28, 268, 110, 286, true);
        kz::insertTable(*ed, model(27, 14), "VOLUMES DO CORREDOR C-1", {"Estaca", "Corte", "Aterro"},
                        {{"0+000", "12.5", "3.1"}, {"0+020", "10.2", "4.4"}}, {10, 12, 12}, 2.5 * scale / 1000.0, "");
        for (kz::Entity& e : ed->doc.entities)
            if (e.group != 0) e.color = kMark;
        ed->markChanged();
        Placed first;
        for (int run = 0; run < 2; ++run) {
            kz::RecPainter rec(measure);
            ed->drawSheet(rec, sheet, {0, 0}, k, true);
            const std::vector<kz::Box> there = markedBoxes(rec.ops(), measure);
            EXPECT_FALSE(there.empty());
            const Placed p = placed(rec.ops(), measure);
            ASSERT_TRUE(p.table.valid() && p.arrow.valid() && p.scale.valid());
            for (const kz::Box* b : {&p.table, &p.arrow, &p.scale}) {
                for (const kz::Box& t : there) EXPECT_FALSE(b->intersects(t));
                EXPECT_GE(b->xmin, plan.xmin);
                EXPECT_LE(b->xmax, plan.xmax);
                EXPECT_GE(b->ymin, plan.ymin);
                EXPECT_LE(b->ymax, plan.ymax);
            }
            EXPECT_FALSE(p.table.intersects(p.arrow));
            EXPECT_FALSE(p.table.intersects(p.scale));
            EXPECT_FALSE(p.arrow.intersects(p.scale));
            if (run == 0) first = p;
            else EXPECT_TRUE(p.table == first.table && p.arrow == first.arrow && p.scale == first.scale);
        }
    }
}

// Over a terrain the screen draws the sheet from the boxes it keeps of it, the page from boxes
// measured afresh: the north arrow, the graphic scale and the coordinate table stand on the screen,
// zoomed and panned, where the page prints them. Contours every 30 m run down the plan (the arrow
// moves off the one through its usual place), with the elevation colours over all of it and
// without them.
TEST_F(SheetPlaces, OnTheScreenWhereThePagePrintsThem) {
    kz::Surface s;
    s.name = "TN";
    for (int j = 0; j <= 30; ++j)
        for (int i = 0; i <= 30; ++i) {
            const double x = 499780 + 15.0 * i, y = 7399850 + 10.0 * j;
            s.vertices.push_back({x, y, 100 + (x - 499780) / 30});
        }
    s.build({}, 0);
    ed->doc.surfaces.push_back(s);
    // Where a sheet drawn at k device units a millimetre from `origin` puts the arrow's letter and
    // the scale's title, in paper millimetres.
    auto marks = [this](double zoom, kz::Vec2 origin, bool page) {
        kz::RecPainter rec(measure);
        ed->drawSheet(rec, sheet, origin, zoom, page);
        std::vector<kz::Vec2> at;
        for (const Op& op : rec.ops())
            if (op.kind == kz::RecPainter::kText && (op.text == "N" || op.text.rfind("ESCALA ", 0) == 0 ||
                                                     op.text == "QUADRO DE COORDENADAS"))
                at.push_back({(op.a - origin.x) / zoom, (op.b - origin.y) / zoom});
        return at;
    };
    for (bool colours : {false, true}) {
        SCOPED_TRACE(colours ? "with the elevation colours" : "contours alone");
        ed->doc.surfaces[0].showElevationColours = colours;
        ed->markChanged();
        const std::vector<kz::Vec2> printed = marks(k, {0, 0}, true);
        ASSERT_EQ(printed.size(), 3u);
        if (!colours) {
            EXPECT_GT(std::fabs(printed[1].x - (plan.xmax - 16)), 0.5) << "the arrow stood at its place";
        }
        for (const auto& [zoom, origin] : {std::pair{1.7, kz::Vec2{13, 27}}, {1.7, kz::Vec2{14.5, 26}}, {3.1, kz::Vec2{-40, 8}}}) {
            ed->markChanged(kz::Change::Shown); // a pan or a zoom of the paper
            const std::vector<kz::Vec2> shown = marks(zoom, origin, false);
            ASSERT_EQ(shown.size(), printed.size());
            for (size_t i = 0; i < shown.size(); ++i) {
                EXPECT_NEAR(shown[i].x, printed[i].x, 1e-6) << i;
                EXPECT_NEAR(shown[i].y, printed[i].y, 1e-6) << i;
            }
        }
    }
}

} // namespace
