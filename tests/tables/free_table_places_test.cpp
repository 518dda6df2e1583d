// A table the program places by itself in model space covers nothing drawn there, whatever it is
// (freeTableShift looked at the tables alone): a table of what stands where the table asks to go,
// and the box of the table where it went, which must meet none of what is drawn, the gap off it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/geometry/alignment/alignment.h"
#include "core/geometry/base/free_place.h"
#include "core/host/process_state.h"
#include "core/tables/insert_table.h"
#include "support/ink_meets.h"

namespace {

class FreeTablePlaces : public ::testing::Test {
protected:
    void SetUp() override { kz::resetProcessState(); }
    void TearDown() override { kz::resetProcessState(); }
};

// The box of the lines and texts a table's group holds, as drawn.
kz::Box drawnTable(const kz::Editor& ed, int32_t id) {
    kz::Box box;
    for (const kz::Entity& e : ed.doc.entities)
        if (e.group == id) box.add(kz::entityExtents(e));
    return box;
}

// A table whose texts are wider than the widths asked for is drawn wider (insertTable fits its
// columns to them): what it keeps free is the box it is drawn in, so a line just past the asked
// width but inside the drawn one is kept off, and the box told beforehand is the drawn one.
TEST_F(FreeTablePlaces, ATableKeepsFreeTheBoxItIsDrawnInNotTheOneAskedFor) {
    const std::vector<double> widths{3, 3};
    const std::vector<std::string> headers{"Descricao do item", "Valor"};
    const std::vector<std::vector<std::string>> rows{{"Caimento transversal", "2,00%"}, {"Volume de corte", "1765,5 m3"}};
    const double h = 1.5;
    const kz::Box asked = kz::tableBox({0, 0}, widths, rows.size(), h, true);
    for (const char* title : {"NIVELAMENTO", "QUADRO DE COORDENADAS - SIRGAS 2000 / UTM 22S", ""}) {
        SCOPED_TRACE(title);
        kz::Editor ed;
        ed.doc.labelHeight = h;
        kz::Entity l = kz::makeEntity(kz::EntLine, "0");
        l.vertices = {{asked.xmax + 3 * h + 2, -40, 0}, {asked.xmax + 3 * h + 2, 10, 0}};
        ed.doc.addEntity(l);
        ed.markChanged();
        const kz::Box told = kz::insertedTableBox({0, 0}, title, headers, rows, widths, h);
        EXPECT_GT(told.xmax, asked.xmax + 3 * h + 2); // the texts need more than was asked
        const int32_t id = kz::insertTableBeside(ed, {0, 0}, kz::Box{-50, -1, -40, 0}, title, headers, rows, widths, h, "");
        const kz::Box box = drawnTable(ed, id);
        EXPECT_NEAR(box.xmax - box.xmin, told.xmax - told.xmin, 1e-6);
        EXPECT_NEAR(box.ymax - box.ymin, told.ymax - told.ymin, 1e-6);
        EXPECT_FALSE(kztest::entityMeets(l, kz::grownBox(box, 3 * h - 1e-6)));
    }
}

TEST_F(FreeTablePlaces, ATableKeepsOffWhateverIsDrawnWhereItAsks) {
    // The table asks for (100, 0)-(150, -30); the gap is 3.
    const kz::Box block{100, -30, 150, 0};
    const double gap = 3;
    struct Case {
        const char* what;
        std::function<void(kz::Editor&)> draw;
    } cases[] = {
        {"a profile's title",
         [](kz::Editor& ed) {
             kz::Entity t = kz::makeEntity(kz::EntText, "PRF-EIXO-1-TXT");
             t.text = "PERFIL LONGITUDINAL - EIXO-1";
             t.height = 2;
             t.vertices = {{90, -10, 0}};
             ed.doc.addEntity(t);
         }},
        {"a profile's elevation axis",
         [](kz::Editor& ed) {
             kz::Entity l = kz::makeEntity(kz::EntLine, "PRF-EIXO-1-GRADE");
             l.vertices = {{120, -80, 0}, {120, 40, 0}};
             ed.doc.addEntity(l);
         }},
        {"a slanted line across",
         [](kz::Editor& ed) {
             kz::Entity l = kz::makeEntity(kz::EntLine, "0");
             l.vertices = {{60, 30, 0}, {200, -70, 0}};
             ed.doc.addEntity(l);
         }},
        {"a circle",
         [](kz::Editor& ed) {
             kz::Entity c = kz::makeEntity(kz::EntCircle, "0");
             c.vertices = {{125, -15, 0}};
             c.radius = 12;
             ed.doc.addEntity(c);
         }},
        {"a solid fill",
         [](kz::Editor& ed) {
             kz::Entity h = kz::makeEntity(kz::EntHatch, "0");
             h.text = "SOLID";
             h.loops = {{{110, -20}, {140, -20}, {140, -5}, {110, -5}}};
             ed.doc.addEntity(h);
         }},
        {"a point",
         [](kz::Editor& ed) {
             kz::Entity p = kz::makeEntity(kz::EntPoint, "0");
             p.vertices = {{130, -25, 0}};
             ed.doc.addEntity(p);
         }},
        {"a COGO point",
         [](kz::Editor& ed) {
             ed.doc.points.push_back({7, 104, -2, 812.5, "MARCO", 0});
         }},
        {"an alignment",
         [](kz::Editor& ed) {
             kz::Alignment a;
             a.pis = {{80, -50}, {170, 20}};
             a.radii = {0, 0};
             a.spiralLengths = {0, 0};
             a.rebuildElements();
             ed.doc.alignments.push_back(a);
         }},
        {"another table",
         [](kz::Editor& ed) {
             kz::insertTable(ed, {95, 5}, "VOLUMES DO CORREDOR C-1", {"Estaca", "Corte"}, {{"0+000", "12.5"}}, {10, 10},
                             1.5, "");
         }},
        {"everything at once",
         [](kz::Editor& ed) {
             for (int i = 0; i < 12; ++i) {
                 kz::Entity l = kz::makeEntity(kz::EntLine, "0");
                 l.vertices = {{95.0 + 5 * i, -40, 0}, {95.0 + 5 * i, 10, 0}};
                 ed.doc.addEntity(l);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kz::Editor ed;
        c.draw(ed);
        ed.markChanged();
        const kz::Vec2 shift = kz::freeTableShift(ed, block, gap);
        const kz::Box at = kz::grownBox(kz::movedBox(block, shift), gap - 1e-9);
        EXPECT_GT(std::hypot(shift.x, shift.y), 0); // each case stands in the way
        for (const kz::Entity& e : std::as_const(ed.doc).entities) EXPECT_FALSE(kztest::entityMeets(e, at)) << e.type;
        for (const kz::CogoPoint& p : ed.doc.points) {
            // The point and its label on its right: the number, then the elevation and description.
            const double h = ed.doc.labelHeight;
            const kz::Box label{p.easting, p.northing - 2.2 * h, p.easting + 4.3 * h, p.northing + 1.1 * h};
            EXPECT_FALSE(label.intersects(at));
        }
        for (const kz::Alignment& a : ed.doc.alignments)
            for (size_t i = 1; i < a.pis.size(); ++i) EXPECT_FALSE(kztest::segmentMeets(a.pis[i - 1], a.pis[i], at));
        // The nearest way out, not a far one: within the block's own size and the gap.
        EXPECT_LE(std::max(std::fabs(shift.x), std::fabs(shift.y)), 50 + 2 * gap + 12 + 2);
    }
}

// What the command drew the table beside keeps it off its inside, even where nothing is drawn.
TEST_F(FreeTablePlaces, TheInsideOfWhatItIsBesideIsKeptOff) {
    kz::Editor ed;
    const kz::Box parcel{0, -100, 100, 0}, block{60, -20, 90, 0};
    const kz::Vec2 shift = kz::freeTableShift(ed, block, 3, {parcel});
    EXPECT_FALSE(kz::grownBox(kz::movedBox(block, shift), 3 - 1e-9).intersects(parcel));
    EXPECT_EQ(kz::freeTableShift(ed, {110, -20, 140, 0}, 3, {parcel}).x, 0); // beside it: stays
}

} // namespace

namespace {

// The same command run three times at survey coordinates, among a block, a turned text, a text of
// two lines, a fill and labelled points: each table keeps off all of them and off the tables
// placed before it.
TEST_F(FreeTablePlaces, TheSameTablePlacedAgainAtSurveyCoordinatesCoversNothing) {
    kz::Editor ed;
    const double E = 500000, N = 7500000;
    kz::BlockDef gate;
    gate.name = "PORTAO";
    kz::Entity side = kz::makeEntity(kz::EntLine, "0");
    side.vertices = {{0, 0, 0}, {20, 0, 0}};
    gate.entities.push_back(side);
    side.vertices = {{0, 0, 0}, {0, -20, 0}};
    gate.entities.push_back(side);
    ed.doc.blocks.push_back(gate);
    kz::Entity ins = kz::makeEntity(kz::EntInsert, "0");
    ins.text = "PORTAO";
    ins.height = 1;
    ins.vertices = {{E + 115, N - 5, 0}};
    ed.doc.addEntity(ins);
    kz::Entity t = kz::makeEntity(kz::EntText, "0");
    t.text = "DIVISA COM LOTE 12";
    t.height = 2;
    t.rotation = 0.7;
    t.vertices = {{E + 95, N - 45, 0}};
    ed.doc.addEntity(t);
    kz::Entity two = kz::makeEntity(kz::EntText, "0");
    two.text = "AREA VERDE\nAPP";
    two.height = 2.5;
    two.vertices = {{E + 150, N - 30, 0}};
    ed.doc.addEntity(two);
    kz::Entity h = kz::makeEntity(kz::EntHatch, "0");
    h.text = "SOLID";
    h.loops = {{{E + 80, N - 70}, {E + 100, N - 70}, {E + 100, N - 50}, {E + 80, N - 50}}};
    ed.doc.addEntity(h);
    for (int i = 0; i < 6; ++i) ed.doc.points.push_back({100 + i, E + 100 + 9 * i, N - 20 - 4 * i, 812.5, "MARCO", 0});
    ed.markChanged();

    const std::vector<double> widths{8, 14, 14};
    const std::vector<std::vector<std::string>> rows{{"P1", "500100.000", "7500000.000"},
                                                     {"P2", "500110.000", "7500010.000"}};
    const kz::Box beside{E + 60, N - 80, E + 100, N - 40};
    const std::vector<kz::Entity> before = ed.doc.entities;
    std::vector<kz::Box> placed;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        const int32_t id = kz::insertTableBeside(ed, {E + 100, N}, beside, "QUADRO DE COORDENADAS",
                                                 {"Vertice", "E", "N"}, rows, widths, 1.5, "");
        const kz::Box box = drawnTable(ed, id);
        const kz::Vec2 at{box.xmin, box.ymax};
        if (run == 0) {
            EXPECT_FALSE(at == (kz::Vec2{E + 100, N})); // the block stands where it asks
        }
        const kz::Box off = kz::grownBox(box, 4.5 - 1e-6);
        for (const kz::Entity& e : before) EXPECT_FALSE(kztest::entityMeets(e, off)) << e.type;
        for (const kz::CogoPoint& p : ed.doc.points) {
            const double lh = ed.doc.labelHeight;
            EXPECT_FALSE(kz::Box({p.easting, p.northing - 2.2 * lh, p.easting + 4.3 * lh, p.northing + 1.1 * lh})
                             .intersects(off))
                << p.number;
        }
        for (const kz::Box& b : placed) EXPECT_FALSE(b.intersects(off));
        EXPECT_FALSE(beside.intersects(box));
        EXPECT_LE(std::hypot(at.x - E - 100, at.y - N), 200);
        placed.push_back(box);
    }
}

} // namespace
