// PLATOSIMPLES with Enter at the level: the compensated level searched over the whole range of
// the terrain under the outline, called compensated only when cut and fill came to agree, and
// outlines that cross themselves refused. Run through the command line as the user runs it.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/design/grading/design_surfaces.h"
#include "core/design/grading/plateau/plateau.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/tin/surface.h"
#include "support/dense_balance.h"
#include "tests/design/grading/grading_fixture.h"
#include "tests/design/grading/terrain_fixtures.h"

namespace kztest {
namespace {

class PlateauBalance : public GradingSession {
protected:
    void terrain(kz::Surface s) {
        ed->doc.surfaces.push_back(std::move(s));
        ed->doc.assignIds();
    }
    int32_t outline(const std::vector<kz::Vec2>& ring) {
        std::vector<kz::Vec3> points;
        for (kz::Vec2 p : ring) points.push_back({p.x, p.y, 0});
        return addPolyline(points, true);
    }
    // The outline selected, Enter for the level and both slopes kept.
    void compensated(int32_t id) {
        ed->selection = {id};
        line("PLATOSIMPLES");
        line("");
        line("");
        line("");
    }
    const kz::VolumeRow* row() const {
        for (const kz::VolumeRow& r : ed->doc.volumeRows)
            if (r.comparison == "PLATO") return &r;
        return nullptr;
    }
    // The line of the result, "Plato na cota ...", the last one printed that starts so.
    std::string result() const {
        for (size_t i = ed->history.size(); i-- > 0;)
            if (ed->history[i].rfind("Plato na cota ", 0) == 0) return ed->history[i];
        return {};
    }
};

// A dome under a square whose corners stand at one height: the balance lies above the corners,
// inside the range of the terrain under the square, which the search now spans (it tried the
// corners' heights only, and called a plateau of 22,000 m3 of cut and no fill compensated). The
// outline half off the terrain balances over the part on it, and says which part that is; an
// inclined plane as before.
TEST_F(PlateauBalance, TheSearchSpansTheWholeRangeUnderTheOutline) {
    struct Case {
        const char* name;
        kz::Surface terrain;
        std::vector<kz::Vec2> outline;
        std::vector<std::string> after; // the lines after the result
    };
    const Case cases[] = {
        {"dome",
         gridTin("TN", 0, 0, 200, 200, 40,
                 [](double x, double y) { return 120 - 0.002 * ((x - 100) * (x - 100) + (y - 100) * (y - 100)); }),
         square(70, 70, 60),
         {}},
        {"half off the terrain",
         inclinedTerrain(),
         square(150, 50, 100),
         {"; " + kz::formatComma(5000, 2) + " m2 do contorno (" + kz::formatComma(50, 1) +
              " %) fora da superfície TN: o volume não os conta.",
          "; 150 de 300 raios partem de fora da superfície: ali não há talude."}},
        {"inclined plane", inclinedTerrain(), square(60, 60, 80), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ed->doc.surfaces.clear();
        ed->doc.volumeRows.clear();
        terrain(c.terrain);
        const size_t from = ed->history.size();
        compensated(outline(c.outline));
        EXPECT_FALSE(ed->activeCommand);
        const kz::VolumeRow* r = row();
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->valid);
        const std::string said = result();
        EXPECT_GT(r->cut, 1.0);
        EXPECT_LE(std::fabs(r->cut - r->fill), 1e-3 * std::max(r->cut, r->fill)) << said;
        EXPECT_NE(said.find(" (compensado): corte "), std::string::npos) << said;
        ASSERT_GE(ed->history.size(), c.after.size() + 1);
        EXPECT_EQ(ed->history[ed->history.size() - c.after.size() - 1], said);
        EXPECT_EQ(std::vector<std::string>(ed->history.end() - std::ptrdiff_t(c.after.size()), ed->history.end()),
                  c.after);
        for (size_t i = from; i < ed->history.size(); ++i)
            EXPECT_EQ(ed->history[i].find("não se compensaram"), std::string::npos) << ed->history[i];
    }
}

// A dome (110 - r^2 / 200) under a 60 x 60 square, on a terrain that ends 20 m beyond it: at
// most levels the corners' fill slopes never reach the terrain and drop out, so cut minus fill
// jumps as the level rises. The bisection settled on such a jump, 5,170 m3 apart, where a level
// nearby is 250 m3 apart; the search now reports a balance at least as close as any level of a
// scan over the range, and says how far apart it stayed when that is beyond the tolerance.
TEST_F(PlateauBalance, ADomeWhoseSlopesLeaveTheTerrainGetsTheClosestBalance) {
    auto dome = [](double x, double y) { return 110 - ((x - 50) * (x - 50) + (y - 50) * (y - 50)) / 200; };
    terrain(gridTin("TN", 0, 0, 100, 100, 50, dome));
    const int32_t id = outline(square(20, 20, 60));
    // The closest balance of typed levels every 20 cm over the range under the square.
    double nearest = 1e300;
    for (double z = 101; z <= 110 + 1e-9; z += 0.2) {
        ed->selection = {id};
        line("PLATOSIMPLES");
        line(kz::formatFixed(z, 2));
        line("");
        line("");
        if (const kz::VolumeRow* r = row(); r && r->valid) nearest = std::min(nearest, std::fabs(r->cut - r->fill));
    }
    ASSERT_LT(nearest, 1000);
    const size_t from = ed->history.size();
    compensated(id);
    const kz::VolumeRow* r = row();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->valid);
    const double apart = std::fabs(r->cut - r->fill);
    EXPECT_LE(apart, nearest * (1 + 1e-6)) << result();
    // Compensated only when within the tolerance; else the honest line says how far apart.
    bool honest = false;
    for (size_t i = from; i < ed->history.size(); ++i)
        honest = honest ||
            ed->history[i].find("; Corte e aterro não se compensaram nesta superfície: ficaram " +
                                kz::formatComma(apart, 2) + " m3 distantes") == 0;
    EXPECT_NE(honest, result().find(" (compensado): corte ") != std::string::npos) << result();
}

// Against a dense scan of cut minus fill over the range under the outline, each sign change
// halved to the search's resolution: the compensated level is called compensated whenever the
// scan finds a balance within the tolerance, and otherwise comes as close as the scan (within
// 5 %). On a dome (110 - r^2 / 200, the outline -30..30, slopes 1:1 and 1.5:1) cut minus fill
// falls steeply through zero at 108.15 between jumps at 107.97 and 108.19, where the fill slopes
// of the corners stop reaching the terrain: the search halved the first pass's bracket
// 107.75..108.5, kept the half that held a jump and reported 108.117, 138 m3 apart. Bowls,
// saddles, two hills and a ridge whose balance crosses zero four times are held to the same scan.
TEST_F(PlateauBalance, ComesAsCloseAsADenseScanOfTheRange) {
    struct Case {
        const char* name;
        int cells; // of the grid over -80..80 each way
        std::function<double(double, double)> z;
        std::vector<kz::Vec2> outline;
        int steps; // of the scan
    };
    auto dome = [](double x, double y) { return 110 - (x * x + y * y) / 200; };
    const Case cases[] = {
        {"a dome", 40, dome, square(-30, -30, 60), 200},
        {"a bowl", 40, [](double x, double y) { return 100 + (x * x + y * y) / 200; }, square(-30, -30, 60), 60},
        {"a saddle", 40, [](double x, double y) { return 105 + (x * x - y * y) / 200; }, square(-30, -30, 60), 60},
        {"a saddle off centre", 40, [](double x, double y) { return 105 + (x * x - y * y) / 200; },
         square(-10, -35, 60), 60},
        {"two hills", 40,
         [](double x, double y) {
             return 100 + 8 * std::exp(-((x - 25) * (x - 25) + y * y) / 300) +
                 8 * std::exp(-((x + 25) * (x + 25) + y * y) / 300);
         },
         square(-40, -20, 80), 60},
        {"a ridge whose balance crosses zero four times", 40,
         [](double x, double y) { return 105 - x * x / 150 + y / 20; }, square(-30, -30, 60), 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ed->doc.surfaces.clear();
        ed->doc.volumeRows.clear();
        terrain(gridTin("TN", -80, -80, 80, 80, c.cells, c.z));
        const kz::Surface& ground = ed->doc.surfaces.front();
        double lo = 0, hi = 0;
        ASSERT_TRUE(kz::terrainRangeUnder(ground, c.outline, lo, hi));
        const double resolution = (hi - lo) / double(1 << 18);
        const kztest::DenseBalance dense = kztest::denseBalance(
            [&](double z, double& g) { return kz::plateauNetAt(ground, c.outline, z, 1.0, 1.5, g); }, lo, hi, c.steps,
            resolution);
        compensated(outline(c.outline));
        const kz::VolumeRow* r = row();
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->valid);
        const double apart = std::fabs(r->cut - r->fill), tolerance = std::max(r->area * resolution, 0.01);
        const bool balanced = result().find(" (compensado): corte ") != std::string::npos;
        if (dense.best <= tolerance) {
            EXPECT_TRUE(balanced) << result() << "; a scan found " << dense.best << " m3 at " << dense.level;
        } else {
            EXPECT_LE(apart, 1.05 * dense.best) << result() << "; a scan found " << dense.best << " at " << dense.level;
        }
        EXPECT_EQ(balanced, apart <= tolerance) << result();
    }
}

// The same dome on a grid of 161 x 161 points: 108.125 and "ficaram 150.27 m3 distantes" were
// reported, while cut minus fill crosses zero near 108.134, between two levels a millimetre apart.
TEST_F(PlateauBalance, TheDomeOf161PointsASideBalances) {
    terrain(gridTin("TN", -80, -80, 80, 80, 160, [](double x, double y) { return 110 - (x * x + y * y) / 200; }));
    const std::vector<kz::Vec2> ring = square(-30, -30, 60);
    const size_t from = ed->history.size();
    compensated(outline(ring));
    const kz::VolumeRow* r = row();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->valid);
    EXPECT_NE(result().find(" (compensado): corte "), std::string::npos) << result();
    for (size_t i = from; i < ed->history.size(); ++i)
        EXPECT_EQ(ed->history[i].find("não se compensaram"), std::string::npos) << ed->history[i];
    double level = 0;
    ASSERT_TRUE(kz::parseNum(result().substr(std::string("Plato na cota ").size(), 7), level));
    // A crossing, not a jump: the balance changes sign within a millimetre of the level.
    double below = 0, above = 0;
    ASSERT_TRUE(kz::plateauNetAt(ed->doc.surfaces.front(), ring, level - 0.001, 1.0, 1.5, below));
    ASSERT_TRUE(kz::plateauNetAt(ed->doc.surfaces.front(), ring, level + 0.001, 1.0, 1.5, above));
    EXPECT_NE(below < 0, above < 0) << below << " " << above;
    EXPECT_LT(std::fabs(below) + std::fabs(above), 50);
}

// A typed level is never called compensated, balanced or not.
TEST_F(PlateauBalance, ATypedLevelSaysNothingOfTheBalance) {
    terrain(kztest::flatTerrain(100));
    ed->selection = {outline(square(80, 80, 40))};
    line("PLATOSIMPLES");
    line("101");
    line("");
    line("");
    EXPECT_EQ(result().find("(compensado)"), std::string::npos);
    EXPECT_EQ(lastLine(), result());
}

// A bow-tie bounds no plateau: refused when it is selected, when it is picked, and by the
// computation itself; nothing is drawn and no undo step is taken.
TEST_F(PlateauBalance, AnOutlineThatCrossesItselfIsRefused) {
    terrain(kztest::flatTerrain(100));
    const int32_t bowTie = outline({{60, 60}, {140, 140}, {140, 60}, {60, 140}});
    ed->selection = {bowTie};
    line("PLATOSIMPLES");
    EXPECT_EQ(lastLine(), kz::kPlateauCrossingOutline);
    EXPECT_EQ(prompt(), "Selecione a polilinha fechada do plato (crista dos taludes)");
    ed->deliverInput(kz::Input{kz::kInputPicked, {0, 0}, {}, bowTie, false});
    EXPECT_EQ(lastLine(), kz::kPlateauCrossingOutline);
    EXPECT_EQ(prompt(), "Selecione a polilinha fechada do plato (crista dos taludes)");
    ed->cancelCommand();
    EXPECT_FALSE(kz::designPlateau(*ed, {{60, 60}, {140, 140}, {140, 60}, {60, 140}}, "", 1.0, 1.5));
    EXPECT_EQ(lastLine(), kz::kPlateauCrossingOutline);
    EXPECT_EQ(ed->doc.findSurfaceByName("PLATO"), nullptr);
    EXPECT_TRUE(ed->undoStack.empty());
    // A plain square still goes straight to the level.
    ed->selection = {outline(square(80, 80, 40))};
    line("PLATOSIMPLES");
    EXPECT_EQ(prompt(), "Cota do plato (Enter = compensada: corte = aterro)");
}

} // namespace
} // namespace kztest
