/*
 * Checks the running balance of earthwork along stations, an ordinate that rises with cut and
 * falls with weighted fill, and its split into haul segments. Hand-worked cases cover balance
 * points, the fill factor and tick spacing; a stored numpy table gives an independent check, and
 * the last test regenerates that table. Reading the table builds up state line by line: rows
 * gather after a case line, the ordinates line computes the result, and the segment lines are
 * compared with it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/survey/earthwork/mass_haul.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

using kz::MassHaul;
using kz::StationVolume;

struct Segment {
    double start, end, volume, moment, dmt;
    bool forward;
};

struct Case {
    const char* name;
    std::vector<StationVolume> rows;
    double factor;
    std::vector<double> ordinates;
    std::vector<Segment> segments;
    double net;
};

// In the second case the ordinates 0, 100, -100 at stations 0, 20, 40 cross zero at 30. The first
// segment's moment is the area under the line, 20 x 100 / 2 + 10 x 100 / 2 = 1500; its volume is
// the largest ordinate in size, 100; dmt is their quotient, 15. A segment still open at the last
// row closes there, and forward is true where the ordinates are positive.
TEST(MassHaul, SegmentsBetweenBalancePoints) {
    const Case cases[] = {
        {"one forward segment", {{0, 0, 0}, {20, 100, 0}, {40, 0, 100}}, 1, {0, 100, 0}, {{0, 40, 100, 2000, 20, true}}, 0},
        {"balance point inserted at 30",
         {{0, 0, 0}, {20, 100, 0}, {40, 0, 200}},
         1,
         {0, 100, -100},
         {{0, 30, 100, 1500, 15, true}, {30, 40, 100, 500, 5, false}},
         -100},
        {"an ordinate of exactly 0 closes and reopens",
         {{0, 0, 0}, {20, 50, 0}, {40, 0, 50}, {60, 0, 50}},
         1,
         {0, 50, 0, -50},
         {{0, 40, 50, 1000, 20, true}, {40, 60, 50, 500, 10, false}},
         -50},
        {"fh 1.25 weighs the fill", {{0, 0, 0}, {20, 100, 0}, {40, 0, 80}}, 1.25, {0, 100, 0}, {{0, 40, 100, 2000, 20, true}}, 0},
        {"a segment below 1e-9 is left out", {{0, 0, 0}, {20, 1e-10, 0}, {40, 0, 1e-10}}, 1, {0, 1e-10, 0}, {}, 0},
        {"no rows", {}, 1, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MassHaul m = kz::massHaulOrdinates(c.rows, c.factor, 0);
        // The sizes are asserted, not just expected, because the loops below index both lists by
        // the expected count.
        ASSERT_EQ(m.ordinates.size(), c.ordinates.size());
        for (size_t i = 0; i < c.ordinates.size(); ++i) EXPECT_NEAR(m.ordinates[i], c.ordinates[i], 1e-9);
        ASSERT_EQ(m.segments.size(), c.segments.size());
        for (size_t i = 0; i < c.segments.size(); ++i) {
            const kz::MassHaulSegment& s = m.segments[i];
            EXPECT_NEAR(s.startStation, c.segments[i].start, 1e-9);
            EXPECT_NEAR(s.endStation, c.segments[i].end, 1e-9);
            EXPECT_NEAR(s.volume, c.segments[i].volume, 1e-9);
            EXPECT_NEAR(s.moment, c.segments[i].moment, 1e-9);
            EXPECT_NEAR(s.dmt, c.segments[i].dmt, 1e-9);
            EXPECT_EQ(s.forward, c.segments[i].forward);
        }
        EXPECT_NEAR(m.netBalance, c.net, 1e-9);
    }
}

TEST(MassHaul, TotalsKeepTheGeometricFill) {
    // The factor weighs the fill in the ordinates and the net balance (100 - 80 x 1.25 = 0), while
    // totalFill stays 80. The net balance also leaves out the starting 7.
    const MassHaul m = kz::massHaulOrdinates({{0, 0, 0}, {20, 100, 0}, {40, 0, 80}}, 1.25, 7);
    EXPECT_DOUBLE_EQ(m.totalCut, 100);
    EXPECT_DOUBLE_EQ(m.totalFill, 80);
    EXPECT_DOUBLE_EQ(m.ordinates.front(), 7); // the initial ordinate is carried
    EXPECT_NEAR(m.netBalance, 0, 1e-12);
}

TEST(MassHaul, TickSpacing) {
    // A step of 20 would cut 300 m into 15 intervals, so the spacing doubles to 40. A step of 0,
    // below 0 or NaN counts as 20.
    const struct {
        double length, step, spacing;
    } cases[] = {{1000, 20, 100}, {150, 20, 20}, {300, 20, 40}, {100, 0, 20}, {100, -5, 20}, {100, NAN, 20}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(kz::brucknerTickSpacing(c.length, c.step), c.spacing) << c.length;
}

// Ordinates, segments and moments against an independent numpy computation of the same rows
// (tests/data/earthwork/make_mass_haul.py wrote the table).
TEST(MassHaul, AgreesWithNumpy) {
    const PeerTable t = readPeerTable(dataPath("earthwork/mass_haul.numpy.txt"));
    ASSERT_TRUE(t.found);
    std::vector<StationVolume> rows;
    double factor = 1;
    size_t checked = 0;
    MassHaul m;
    size_t segment = 0;
    for (const std::string& l : t.lines) {
        std::istringstream in(l);
        std::string kind;
        in >> kind;
        if (kind == "case") {
            rows.clear();
            in >> factor;
        } else if (kind == "row") {
            StationVolume v;
            in >> v.station >> v.cutVolume >> v.fillVolume;
            rows.push_back(v);
        } else if (kind == "ordinates") {
            // Works on the rows gathered so far, so row lines must come before this one. The
            // segment lines that follow walk through m from its first segment.
            m = kz::massHaulOrdinates(rows, factor, 0);
            segment = 0;
            for (double o : m.ordinates) {
                double want = 0;
                in >> want;
                // The tolerance is relative above 1 and absolute below, so ordinates near 0 need
                // not agree to impossible precision.
                EXPECT_NEAR(o, want, 1e-6 * std::max(1.0, std::fabs(want)));
            }
            ++checked;
        } else if (kind == "segments") {
            size_t n = 0;
            in >> n;
            EXPECT_EQ(m.segments.size(), n);
        } else if (kind == "segment") {
            double a, b, v, mo, d;
            int fwd;
            in >> a >> b >> v >> mo >> d >> fwd;
            ASSERT_LT(segment, m.segments.size());
            const kz::MassHaulSegment& s = m.segments[segment++];
            EXPECT_NEAR(s.startStation, a, 1e-6);
            EXPECT_NEAR(s.endStation, b, 1e-6);
            EXPECT_NEAR(s.volume, v, 1e-6 * std::max(1.0, v));
            EXPECT_NEAR(s.moment, mo, 1e-6 * std::max(1.0, mo));
            EXPECT_NEAR(s.dmt, d, 1e-6 * std::max(1.0, d));
            EXPECT_EQ(s.forward, fwd == 1);
        }
    }
    // Without a minimum count, a table whose lines match no known kind would pass with nothing
    // compared.
    EXPECT_GE(checked, 3u);
}

// The live run: numpy makes the same table again.
TEST(MassHaul, NumpyMakesTheSameTable) {
#ifdef _WIN32
    GTEST_SKIP() << "no python under Wine";
#else
    // A failed import skips the test; once numpy is there, a failing script is an error.
    if (runTool(std::string(debianPython()) + " -c 'import numpy'").status != 0) GTEST_SKIP() << "numpy not installed";
    TempFolder dir;
    const std::string fresh = dir / "fresh.txt";
    const ToolRun run = runTool(std::string(debianPython()) + " " + quoted(dataPath("earthwork/make_mass_haul.py")) + " " +
                                quoted(fresh));
    ASSERT_EQ(run.status, 0) << run.out;
    // Compared as text, not within a tolerance, so even a change in the printed digits fails.
    EXPECT_EQ(readPeerTable(fresh).lines, readPeerTable(dataPath("earthwork/mass_haul.numpy.txt")).lines);
    keepFreshTable(fresh, "earthwork/mass_haul.numpy.txt");
#endif
}

} // namespace
} // namespace kztest
