/*
 * Checks the staking rows of a road: at stations along an axis, the height of the grade over the
 * terrain and, on each side, where the slope from the platform edge meets the ground. Each test
 * makes a ground with plane and a straight axis along y = 0, and passes both to stationRows; some
 * then turn the rows into table cells or CSV. The expected numbers rest on the defaults of
 * ServiceNoteParams, so changing a default changes them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/geometry/alignment/alignment.h"
#include "core/geometry/tin/surface.h"
#include "core/survey/earthwork/service_note.h"

namespace kztest {
namespace {

using kz::ServiceNoteParams;
using kz::ServiceNoteRow;

// A plane z = f(x, y) over [x0, x1] x [y0, y1] in two triangles.
kz::Surface plane(double x0, double y0, double x1, double y1, const std::function<double(double, double)>& f) {
    kz::Surface s;
    // f is read at the four corners only; between them the surface is linear within each triangle,
    // whatever f does there.
    for (kz::Vec2 p : {kz::Vec2{x0, y0}, kz::Vec2{x1, y0}, kz::Vec2{x1, y1}, kz::Vec2{x0, y1}})
        s.vertices.push_back({p.x, p.y, f(p.x, p.y)});
    s.triangles = {0, 1, 2, 0, 2, 3};
    s.buildBorder();
    return s;
}

// An eastward axis from (0, 0), length metres, with a level grade.
kz::Alignment axis(double length, double grade) {
    kz::Alignment a;
    a.pis = {{0, 0}, {length, 0}};
    a.rebuildElements();
    a.pvis = {{0, grade, 0}, {length, grade, 0}};
    return a;
}

// The edge lies 4.5 m from the axis and 0.09 m below the grade, at 102.0. The ground is 2 m lower
// and the stake 3 m farther out, at 7.5 m, so the fill slope runs 1.5 across for 1 down.
TEST(ServiceNote, FlatTerrainStakesThreeMetresBeyondTheEdges) {
    const kz::Surface ground = plane(-10, -100, 110, 100, [](double, double) { return 100.0; });
    const std::vector<ServiceNoteRow> rows = kz::stationRows(ground, axis(100, 102.09), ServiceNoteParams{}, 20);
    ASSERT_EQ(rows.size(), 6u);
    for (const ServiceNoteRow& r : rows) {
        ASSERT_TRUE(r.terrainFound && r.gradeFound);
        EXPECT_NEAR(r.h, 2.09, 1e-9);
        for (const kz::ServiceNoteSide* s : {&r.left, &r.right}) {
            ASSERT_TRUE(s->found);
            EXPECT_FALSE(s->cut);
            EXPECT_NEAR(s->edgeElevation, 102.0, 1e-9);
            EXPECT_NEAR(std::fabs(s->offset), 7.5, 1e-6);
            EXPECT_NEAR(s->elevation, 100.0, 1e-6);
        }
        EXPECT_LT(r.left.offset, 0);
        EXPECT_GT(r.right.offset, 0);
    }
    const auto cells = kz::serviceNoteTableRows(rows, 20);
    // The table splits h into a cut and a fill column and shows offsets without sign; the CSV has
    // a single h and keeps the left offset negative. Station texts keep the decimal point in both.
    EXPECT_EQ(cells[0], (std::vector<std::string>{"0+0.00", "100,000", "102,090", "", "2,090", "7,50", "100,000", "A",
                                                  "7,50", "100,000", "A"}));
    const std::string csv = kz::serviceNoteCsv({rows[0]}, 20);
    EXPECT_EQ(csv, "estaca;cota_tn;greide;h;esq_afast;esq_cota;esq_ca;dir_afast;dir_cota;dir_ca\n"
                   "0+0.00;100,000;102,090;2,090;-7,500;100,000;A;7,500;100,000;A\n");
}

TEST(ServiceNote, EdgeCases) {
    const ServiceNoteParams q;
    // Terrain exactly at the edge elevation: the stake is the edge.
    const kz::Surface atEdge = plane(-10, -100, 110, 100, [](double, double) { return 101.91; });
    std::vector<ServiceNoteRow> rows = kz::stationRows(atEdge, axis(100, 102.0), q, 50);
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(rows[0].right.found);
    EXPECT_NEAR(rows[0].right.offset, 4.5, 1e-12);
    EXPECT_NEAR(rows[0].right.elevation, 101.91, 1e-9);

    // Ground that keeps climbing faster than the 1:1 cut slope: not found within 80 m.
    const kz::Surface steep = plane(-10, -200, 110, 200, [](double, double y) { return 100 + 2 * std::fabs(y); });
    rows = kz::stationRows(steep, axis(100, 100), q, 50);
    ASSERT_FALSE(rows.empty());
    EXPECT_FALSE(rows[0].left.found);
    EXPECT_FALSE(rows[0].right.found);
    EXPECT_NEAR(rows[0].right.edgeElevation, 99.91, 1e-9); // kept though nothing was found

    // Terrain that ends before the stake: not found; the axis off the terrain leaves "-".
    const kz::Surface narrow = plane(-10, -5, 110, 5, [](double, double) { return 100.0; });
    // The edge at 4.5 m is still on this terrain, but the stake would lie at 7.5 m, past its end
    // at 5 m.
    rows = kz::stationRows(narrow, axis(100, 102.09), q, 50);
    ASSERT_FALSE(rows.empty());
    EXPECT_FALSE(rows[0].right.found);
    const auto cells = kz::serviceNoteTableRows(rows, 20);
    EXPECT_EQ(cells[0][5], "-");
    EXPECT_EQ(cells[0][7], "-");

    // h exactly 0 is a fill height of 0.000.
    const kz::Surface level = plane(-10, -100, 110, 100, [](double, double) { return 100.0; });
    // Column 3 holds cut heights and column 4 fill heights, so an h of 0 must leave column 3
    // empty.
    EXPECT_EQ(kz::serviceNoteTableRows(kz::stationRows(level, axis(100, 100), q, 50), 20)[0][4], "0,000");
    EXPECT_EQ(kz::serviceNoteTableRows(kz::stationRows(level, axis(100, 100), q, 50), 20)[0][3], "");
}

TEST(ServiceNote, StationsOfAShortAlignment) {
    const kz::Surface ground = plane(-10, -100, 110, 100, [](double, double) { return 100.0; });
    // The end of the axis gets a row though 50 is no multiple of 20. On the 100 m axis above,
    // where the end is a multiple, it is not added twice, hence six rows there.
    const std::vector<ServiceNoteRow> rows = kz::stationRows(ground, axis(50, 101), ServiceNoteParams{}, 20);
    ASSERT_EQ(rows.size(), 4u);
    const double want[] = {0, 20, 40, 50};
    for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(rows[i].station, want[i]);
}

// The same ground and axis give four rows at interval 20 with the default parameters, so each
// empty result comes from the bad value or the empty alignment. The interval 1e-9 is positive, but
// would ask for 5e10 rows over 50 m.
TEST(ServiceNote, UnusableInputGivesNoRows) {
    const kz::Surface ground = plane(-10, -100, 110, 100, [](double, double) { return 100.0; });
    const kz::Alignment a = axis(50, 101);
    ServiceNoteParams zeroCut, zeroFill, nanWidth;
    zeroCut.cutSlope = 0;
    zeroFill.fillSlope = 0;
    nanWidth.halfWidth = NAN;
    for (const ServiceNoteParams& q : {zeroCut, zeroFill, nanWidth}) EXPECT_TRUE(kz::stationRows(ground, a, q, 20).empty());
    for (double interval : {0.0, -20.0, double(NAN), 1e-9}) EXPECT_TRUE(kz::stationRows(ground, a, {}, interval).empty());
    EXPECT_TRUE(kz::stationRows(ground, kz::Alignment{}, {}, 20).empty());
}

} // namespace
} // namespace kztest
