// What MEMORIAL places by itself in model space keeps off what is drawn there: its coordinate and
// area tables landed on a profile's title and elevation axis drawn beside the parcel, and its
// vertex names may stand where another text is.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/text/number_text.h"
#include "core/geometry/base/free_place.h"
#include "core/sheets/space/sheet_geometry.h"
#include "core/survey/memorial/memorial_plan.h"
#include "core/survey/memorial/memorial_text.h"
#include "core/survey/memorial/memorial_vertices.h"
#include "core/tables/insert_table.h"
#include "support/drawn_text_widths.h"
#include "support/editor_session.h"
#include "support/ink_meets.h"
#include "support/peer_table.h"

namespace {

class MemorialPlaces : public kztest::EditorSession {
protected:
    // A clockwise pentagon of radius 100 about (500000, 7400000).
    int32_t parcel() {
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
        for (int i = 0; i < 5; ++i) {
            const double a = -2 * std::numbers::pi * i / 5;
            e.vertices.push_back({500000 + 100 * std::cos(a), 7400000 + 100 * std::sin(a), 0});
        }
        e.closed = true;
        return ed->doc.addEntity(e).id;
    }
    void add(int32_t type, std::vector<kz::Vec3> v, const std::string& layer, const std::string& text = "",
             double height = 0) {
        kz::Entity e = kz::makeEntity(type, layer);
        e.vertices = std::move(v);
        e.text = text;
        if (height > 0) e.height = height;
        ed->doc.addEntity(e);
    }
    // MEMORIAL's coordinate and area tables of the parcel; the index of the first entity they made.
    size_t insertTables(int32_t ring) {
        const std::vector<kz::MemorialVertex> vertices = kz::memorialVertices(ed->doc, ring);
        const kz::MemorialData data = kz::memorialText(ed->doc, vertices);
        EXPECT_TRUE(data.error.empty()) << data.error;
        const size_t before = ed->doc.entities.size();
        kz::insertMemorialTables(*ed, vertices, data);
        return before;
    }
};

TEST_F(MemorialPlaces, TablesKeepOffAProfileDrawnBesideTheParcel) {
    // Right of the parcel, where the tables go (its right edge at 500100, its top at 7400095): a
    // profile's title, its elevation axis and grid, in three layouts.
    struct Case {
        const char* what;
        double x, y; // the profile's lower-left corner
    } cases[] = {{"over the tables' corner", 500110, 7399900},
                 {"across their middle", 500090, 7399990},
                 {"below them", 500105, 7399700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ed = std::make_unique<kz::Editor>();
        const int32_t ring = parcel();
        const double x = c.x, y = c.y;
        add(kz::EntText, {{x, y + 210, 0}}, "PRF-EIXO-1-TXT", "PERFIL LONGITUDINAL - EIXO-1", 4);
        add(kz::EntLine, {{x, y, 0}, {x, y + 200, 0}}, "PRF-EIXO-1-GRADE"); // the elevation axis
        for (int i = 0; i <= 10; ++i) {
            add(kz::EntLine, {{x, y + 20.0 * i, 0}, {x + 300, y + 20.0 * i, 0}}, "PRF-EIXO-1-GRADE");
            add(kz::EntText, {{x - 12, y + 20.0 * i, 0}}, "PRF-EIXO-1-TXT", std::to_string(800 + 2 * i) + ".00", 1.5);
        }
        const size_t before = insertTables(ring);
        const auto& entities = std::as_const(ed->doc).entities;
        kz::Box tables;
        for (size_t i = before; i < entities.size(); ++i) tables.add(kz::entityExtents(entities[i]));
        ASSERT_TRUE(tables.valid());
        for (size_t i = 0; i < before; ++i) {
            if (entities[i].id == ring) continue;
            EXPECT_FALSE(kztest::entityMeets(entities[i], tables)) << entities[i].text;
        }
        const kz::Box inside = kz::entityExtents(*std::as_const(ed->doc).findEntity(ring));
        EXPECT_FALSE(tables.intersects(inside)); // never over the property itself
    }
}

// A profile's title whose end reaches into where the area table goes, 85.9 m wide as the plotted
// page draws it (poppler's width, tests/data/pdf/text_widths): the tables keep off all of it, not
// off the 69.4 m that 0.62 x its height per character made of it, which put the table on "EIXO-1".
TEST_F(MemorialPlaces, TheAreaTableKeepsOffATitleAsWideAsThePageDrawsIt) {
    const kztest::PeerTable widths = kztest::readPeerTable(kztest::dataPath(kztest::kDrawnTextTable));
    const std::string title = "PERFIL LONGITUDINAL - EIXO-1";
    const double drawn = kztest::drawnWidthMetres(widths, title);
    ASSERT_GT(drawn, 85) << "the committed table gives the title's width";
    // A short parcel: the area table comes below it, at y 15.8 to 22.4, from x 61 on; the title runs
    // under the parcel from x -20 at y 18, 4 m high.
    kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
    e.vertices = {{0, 40, 0}, {0, 50, 0}, {50, 50, 0}, {50, 40, 0}};
    e.closed = true;
    const int32_t ring = ed->doc.addEntity(e).id;
    add(kz::EntText, {{-20, 18, 0}}, "PRF-EIXO-1-TXT", title, 4);
    const kz::Box titleBox{-20, 18 - 0.3 * 4, -20 + drawn, 18 + 4};
    const size_t before = insertTables(ring);
    const auto& entities = std::as_const(ed->doc).entities;
    ASSERT_GT(entities.size(), before);
    for (size_t i = before; i < entities.size(); ++i)
        EXPECT_FALSE(kztest::entityMeets(entities[i], titleBox)) << "the table's \"" << entities[i].text << "\"";
}

// A platform drawn beside the parcel under the plan page's usual SITUACAO view: the view goes to
// a corner of the plan where it covers none of it, nor the title block.
TEST_F(MemorialPlaces, TheSituationViewKeepsOffWhatThePlanShows) {
    const int32_t ring = parcel();
    const std::vector<kz::MemorialVertex> vertices = kz::memorialVertices(ed->doc, ring);
    const kz::Sheet before = kz::memorialPlanSheet(*ed, ring, vertices);
    ASSERT_EQ(before.views.size(), 1u);
    const kz::SheetView usual = before.views[0];
    // The model under the usual view's middle, and a platform's outline and edges filling it.
    const double m = before.scale / 1000.0;
    const kz::Box plan = kz::mainViewRect(before);
    auto model = [&](double x, double y) {
        return kz::Vec2{before.mainCenter.x + (x - (plan.xmin + plan.xmax) / 2) * m,
                        before.mainCenter.y - (y - (plan.ymin + plan.ymax) / 2) * m};
    };
    const kz::Vec2 a = model(usual.x + 10, usual.y + 10), b = model(usual.x + usual.width - 10, usual.y + usual.height - 10);
    std::vector<std::vector<kz::Vec2>> platform = {{{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}, {a.x, a.y}}};
    for (int i = 1; i < 4; ++i) platform.push_back({{a.x, a.y + (b.y - a.y) * i / 4}, {b.x, a.y + (b.y - a.y) * i / 4}});
    for (const auto& line : platform) {
        std::vector<kz::Vec3> v;
        for (kz::Vec2 p : line) v.push_back({p.x, p.y, 0});
        add(kz::EntPolyline, v, "PLAT-BORDO");
    }
    const kz::Sheet after = kz::memorialPlanSheet(*ed, ring, vertices);
    ASSERT_EQ(after.views.size(), 1u);
    const kz::SheetView& v = after.views[0];
    // The view's paper rectangle in model units: no line of the platform meets it.
    const kz::Vec2 p = model(v.x, v.y + v.height), q = model(v.x + v.width, v.y);
    const kz::Box shown{p.x, p.y, q.x, q.y};
    for (const auto& line : platform)
        for (size_t i = 1; i < line.size(); ++i)
            EXPECT_FALSE(kztest::segmentMeets(line[i - 1], line[i], shown)) << "the view at " << v.x << ", " << v.y;
    // Inside the plan, off the title block.
    EXPECT_GE(v.x, plan.xmin);
    EXPECT_LE(v.x + v.width, plan.xmax);
    EXPECT_GE(v.y, plan.ymin);
    EXPECT_LE(v.y + v.height, plan.ymax);
    EXPECT_FALSE((kz::Box{v.x, v.y, v.x + v.width, v.y + v.height}).intersects(kz::titleBlockRect(after)));
    // MEMORIAL run twice stores the sheet, then refreshes its view in the same free place.
    for (int run = 0; run < 2; ++run) kz::storeMemorialSheet(*ed, ring, vertices);
    ASSERT_EQ(ed->doc.sheets.size(), 1u);
    ASSERT_EQ(ed->doc.sheets[0].views.size(), 1u);
    EXPECT_EQ(ed->doc.sheets[0].views[0].x, v.x);
    EXPECT_EQ(ed->doc.sheets[0].views[0].y, v.y);
}

// Where every place the SITUACAO view may take on the plan shows drawing (a survey's grid lines
// all over the plan), the view goes to the one covering least and MEMORIAL says so, naming the
// view and where it stands on the paper: it took the least covered place without a word.
TEST_F(MemorialPlaces, ASituationViewWithNoFreePlaceIsSaid) {
    for (bool crowded : {true, false}) {
        SCOPED_TRACE(crowded ? "lines all over the plan" : "an empty plan");
        ed = std::make_unique<kz::Editor>();
        const int32_t ring = parcel();
        if (crowded)
            for (double d = -600; d <= 600; d += 8) {
                add(kz::EntLine, {{500000 + d, 7399400, 0}, {500000 + d, 7400600, 0}}, "GRADE");
                add(kz::EntLine, {{499400, 7400000 + d, 0}, {500600, 7400000 + d, 0}}, "GRADE");
            }
        const std::vector<kz::MemorialVertex> vertices = kz::memorialVertices(ed->doc, ring);
        ed->history.clear();
        kz::storeMemorialSheet(*ed, ring, vertices);
        ASSERT_EQ(ed->doc.sheets.size(), 1u);
        const kz::SheetView& v = ed->doc.sheets[0].views[0];
        const std::string said = "Aviso: a vista SITUA\xC3\x87\xC3\x83O da folha \"Planta imovel\" n\xC3\xA3o tem lugar livre "
                                 "na planta: posta sobre o que a planta mostra";
        bool warned = false;
        for (const std::string& l : ed->history)
            warned = warned || (l.rfind(said, 0) == 0 &&
                                l.find("a " + kz::formatComma(v.x, 0) + " mm da esquerda e " + kz::formatComma(v.y, 0) +
                                       " mm do topo do papel") != std::string::npos);
        EXPECT_EQ(warned, crowded);
        // Inside the plan and off the title block all the same (its usual place stands on the
        // block's edge).
        const kz::Box plan = kz::mainViewRect(ed->doc.sheets[0]);
        EXPECT_GE(v.x, plan.xmin);
        EXPECT_LE(v.x + v.width, plan.xmax);
        const double hair = 1e-6;
        EXPECT_FALSE((kz::Box{v.x + hair, v.y + hair, v.x + v.width - hair, v.y + v.height - hair})
                         .intersects(kz::titleBlockRect(ed->doc.sheets[0])));
    }
}

TEST_F(MemorialPlaces, VertexNamesKeepOffTheTextsBesideThem) {
    const int32_t ring = parcel();
    const std::vector<kz::MemorialVertex> vertices = kz::memorialVertices(ed->doc, ring);
    ASSERT_FALSE(vertices.empty());
    // A text (a lot's side label, another survey's name) on each vertex's outward side, where its
    // name would go.
    const double h = ed->doc.labelHeight;
    for (const kz::MemorialVertex& v : vertices) {
        const double dx = v.e - 500000, dy = v.n - 7400000, L = std::hypot(dx, dy);
        add(kz::EntText, {{v.e + 1.2 * h * dx / L - 2 * h, v.n + 1.2 * h * dy / L - 0.4 * h, 0}}, "LOTES-COTAS",
            "12,50 m", h);
    }
    const size_t before = ed->doc.entities.size();
    kz::labelMemorialVertices(*ed, vertices);
    const auto& entities = std::as_const(ed->doc).entities;
    size_t names = 0;
    for (size_t i = before; i < entities.size(); ++i) {
        if (entities[i].type != kz::EntText) continue;
        ++names;
        const kz::Box name = kz::textExtents(entities[i]);
        for (size_t j = 0; j < entities.size(); ++j)
            EXPECT_FALSE(j != i && entities[j].type == kz::EntText && name.intersects(kz::textExtents(entities[j])))
                << entities[i].text << " on " << entities[j].text;
        // Still beside its vertex.
        bool near = false;
        for (const kz::MemorialVertex& v : vertices) near = near || kz::grownBox(name, 3 * h).contains({v.e, v.n});
        EXPECT_TRUE(near) << entities[i].text;
    }
    EXPECT_EQ(names, vertices.size());
}

} // namespace
