// Uniform flow against SciPy (tests/data/drainage/manning_scipy.tsv, made by the script beside
// it), and the rain curve and rational flow against hand values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/design/drainage/drn_records.h"
#include "core/design/drainage/drn_vocabulary.h"
#include "tests/design/drainage/scipy_table.h"

namespace {

using drntest::PeerRow;

void expectRelative(double got, double want, const std::string& what) {
    EXPECT_LE(std::fabs(got - want), 1e-6 * std::fabs(want)) << what << ": " << got << " vs " << want;
}

void checkRows(const std::vector<PeerRow>& rows) {
    for (const PeerRow& p : rows) {
        const kz::DrnReach& r = p.reach;
        const double depth = r.normalDepth(p.Q, p.S);
        expectRelative(depth, p.depth, p.name + " depth");
        const double full = kz::drnSectionDepth(r);
        expectRelative(p.Q / r.wetGeometry(std::min(full, depth)).area, p.velocity, p.name + " velocity");
        const double fill = kz::drnIsClosedSection(r.t) ? 0.85 : 0.8;
        expectRelative(r.manningFlow(fill * full, p.S), p.capacity, p.name + " capacity");
    }
}

TEST(DrnHydraulicsPeer, EverySectionTypeAgreesWithScipy) {
    std::vector<PeerRow> rows;
    for (const PeerRow& p : drntest::peerTable())
        if (p.name.find('/') == std::string::npos) rows.push_back(p); // the golden networks' rows are apart
    ASSERT_EQ(rows.size(), 12u);
    bool type[8] = {};
    for (const PeerRow& p : rows) type[p.reach.t] = true;
    for (bool seen : type) EXPECT_TRUE(seen);
    checkRows(rows);
}

// The peer itself, when the machine has it: its answers today are the committed ones.
#ifdef _WIN32
TEST(DrnHydraulicsPeer, LiveScipyRun) { GTEST_SKIP() << "python3 is not reachable under Wine"; }
#else
TEST(DrnHydraulicsPeer, LiveScipyRun) {
    const std::string script = std::string(KZ_TEST_DATA) + "/drainage/manning_scipy.py";
    if (std::system("/usr/bin/python3 -c 'import scipy' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3-scipy";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("/usr/bin/python3 '" + script + "'").c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe.get())) > 0;) out.append(buf, n);
    std::istringstream in(out);
    const std::vector<PeerRow> live = drntest::parsePeerTable(in);
    ASSERT_EQ(live.size(), drntest::peerTable().size());
    checkRows(live);
}
#endif

TEST(DrnHydraulics, RainCurveAndRationalFlow) {
    const kz::DrnConfig cfg;
    // 5726.64 x 10^0.159 / 51^1.041
    EXPECT_NEAR(cfg.intensity(10), 137.82, 0.005);
    EXPECT_NEAR(cfg.intensity(-5), cfg.intensity(0), 1e-12); // durations below zero count as zero
    kz::DrnConfig rare = cfg;
    rare.T = 0.5; // return periods below a year count as one
    EXPECT_NEAR(rare.intensity(10), cfg.K / std::pow(51.0, cfg.c), 1e-9);
    // Q = C i A / 360 with A in hectares: 0.7 x 137.82 mm/h x 2 ha = 0.53597 m3/s.
    EXPECT_NEAR(0.7 * 2 * cfg.intensity(10) / 360, 0.53597, 5e-5);
}

TEST(DrnHydraulics, EdgesOfTheDepthSearch) {
    kz::DrnReach pipe; // D 0.6, n of concrete pipe
    EXPECT_EQ(pipe.normalDepth(0, 0.01), 0);
    EXPECT_EQ(pipe.normalDepth(-1, 0.01), 0);
    EXPECT_DOUBLE_EQ(pipe.normalDepth(10, 0.01), 1.0001 * 0.6);
    EXPECT_EQ(pipe.manningFlow(0.3, 0), 0);
    EXPECT_EQ(pipe.wetGeometry(-1).area, 0);
    kz::DrnReach box;
    box.t = 4;
    box.b = 0.6;
    box.h = 0.5;
    const kz::DrnReach::Wet lid = box.wetGeometry(0.7);
    EXPECT_DOUBLE_EQ(lid.area, 0.3);
    EXPECT_DOUBLE_EQ(lid.perimeter, 2.2);
    EXPECT_EQ(lid.width, 0);
    // The largest discharge of a circular pipe is near 0.938 D, above the full-pipe one.
    EXPECT_GT(pipe.manningFlow(0.938 * 0.6, 0.01), pipe.manningFlow(0.6, 0.01));
}

} // namespace
