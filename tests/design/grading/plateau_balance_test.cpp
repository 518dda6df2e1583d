// PLATOSIMPLES with Enter at the level: the compensated level searched over the whole range of
// the terrain under the outline, called compensated only when cut and fill came to agree, and
// outlines that cross themselves refused. Run through the command line as the user runs it.
#include <cmath>
#include <string>
#include <vector>

#include "core/design/grading/plateau/plateau.h"
#include "core/document/text/number_text.h"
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
// outline half off the terrain balances over the part on it; an inclined plane as before.
TEST_F(PlateauBalance, TheSearchSpansTheWholeRangeUnderTheOutline) {
    struct Case {
        const char* name;
        kz::Surface terrain;
        std::vector<kz::Vec2> outline;
    };
    const Case cases[] = {
        {"dome",
         gridTin("TN", 0, 0, 200, 200, 40,
                 [](double x, double y) { return 120 - 0.002 * ((x - 100) * (x - 100) + (y - 100) * (y - 100)); }),
         square(70, 70, 60)},
        {"half off the terrain", inclinedTerrain(), square(150, 50, 100)},
        {"inclined plane", inclinedTerrain(), square(60, 60, 80)},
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
        EXPECT_EQ(lastLine(), said);
        for (size_t i = from; i < ed->history.size(); ++i)
            EXPECT_EQ(ed->history[i].find("nao se compensaram"), std::string::npos) << ed->history[i];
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
        honest = honest || ed->history[i].find("; Corte e aterro nao se compensaram nesta superficie: ficaram " +
                                                kz::formatFixed(apart, 2) + " m3 distantes") == 0;
    EXPECT_NE(honest, result().find(" (compensado): corte ") != std::string::npos) << result();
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
