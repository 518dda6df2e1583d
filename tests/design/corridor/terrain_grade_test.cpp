/*
 * Checks the grade line an alignment takes from terrain heights, first by calling gradeFromTerrain
 * directly and then through the GREIDEAUTO command. The tests build a synthetic surface, lay one
 * straight axis and compare the stations, elevations and curve lengths of the resulting PVIs. The
 * terrains are simple functions of x, so the expected heights can be worked out by hand. The
 * failure tests check what is left behind: the PVI count, the undo stack and the modified mark.
 */
#include <cmath>

#include "core/document/editor/undo_snapshot.h"
#include "tests/design/corridor/corridor_fixture.h"

namespace kztest {
namespace {

class TerrainGrade : public CorridorSession {
protected:
    // Runs from the origin along +x, so a station equals its x and the terrain function gives the
    // height there directly.
    kz::Alignment& straight(double length) { return addAlignment("EIXO-1", {{0, 0}, {length, 0}}, {}); }
};

TEST_F(TerrainGrade, AutomaticStepAndIntervals) {
    addGrid("TN", -100, -10, 1100, 10, 10, [](double x, double) { return 100 + 0.01 * x; });
    struct Case {
        double length, step;
        size_t pvis;
        double spacing;
    };
    // A step of 0 asks for automatic spacing. Otherwise length / step is rounded to a whole number
    // of intervals and the length shared equally: 30 / 20 = 1.5 gives 2 intervals of 15 m, hence 3
    // PVIs.
    const Case cases[] = {
        {100, 0, 11, 10},   // L/8 = 12.5: 10 is nearest
        {1000, 0, 11, 100}, // L/8 = 125: a tie keeps 100
        {30, 20, 3, 15},    // 1.5 rounds to 2
        {25, 20, 2, 25},    // 1.25 rounds to 1
        {5, 20, 2, 5},      // 0 becomes 1
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.length);
        ed->doc.alignments.clear();
        kz::Alignment& a = straight(k.length);
        std::string error;
        ASSERT_TRUE(a.gradeFromTerrain(ed->doc.surfaces[0], k.step, 0, 0, &error)) << error;
        // Fatal on purpose: the lines below index pvis[1].
        ASSERT_EQ(a.pvis.size(), k.pvis);
        EXPECT_NEAR(a.pvis[1].station - a.pvis[0].station, k.spacing, 1e-9);
        EXPECT_NEAR(a.pvis.back().station, k.length, 1e-9);
        // On a plane the mean of the readings is the plane's height; the ends read one side only.
        if (a.pvis.size() > 2) {
            EXPECT_NEAR(a.pvis[1].elevation, 100 + 0.01 * a.pvis[1].station, 1e-9);
        }
        // The last PVI averages only the half interval behind it, so its mean lies a quarter
        // spacing before the end. For 100 m at 10 m that is station 97.5, height 100.975.
        EXPECT_NEAR(a.pvis.back().elevation, 100 + 0.01 * (k.length - a.pvis[1].station / 4), 1e-9);
        // In the 11-PVI cases the one-sided means flatten the end ramps from 1 % to 0.75 %. That
        // turn of 0.0025 is under the 0.005 that brings a curve in RampLimitAndVerticalCurves.
        for (const kz::Pvi& v : a.pvis) EXPECT_EQ(v.curveLength, 0);
    }
}

TEST_F(TerrainGrade, GapsTakeTheirSampledNeighbours) {
    // The terrain covers x from 40 to 60 only.
    addGrid("TN", 40, -10, 60, 10, 5, [](double x, double) { return x; });
    kz::Alignment& a = straight(100);
    // The last argument is a vertical offset added to the sampled heights, here 1.5 m down.
    ASSERT_TRUE(a.gradeFromTerrain(ed->doc.surfaces[0], 10, 0, -1.5));
    ASSERT_EQ(a.pvis.size(), 11u);
    // Readings reach half a step, 5 m, to either side, so only stations 40, 50 and 60 find
    // terrain: indices 4 to 6.
    const double first = a.pvis[4].elevation, last = a.pvis[6].elevation;
    EXPECT_NEAR(a.pvis[0].elevation, first, 1e-9); // leading gap
    EXPECT_NEAR(a.pvis[10].elevation, last, 1e-9); // trailing gap
    EXPECT_NEAR(a.pvis[5].elevation, 50 - 1.5, 1e-9);
}

TEST_F(TerrainGrade, RampLimitAndVerticalCurves) {
    // A step of 10 m in the terrain at x = 100.
    addGrid("TN", -10, -10, 210, 10, 5, [](double x, double) { return x < 100 ? 100.0 : 110.0; }, {99.99, 100.01});
    kz::Alignment& a = straight(200);
    ASSERT_TRUE(a.gradeFromTerrain(ed->doc.surfaces[0], 20, 8, 0));
    bool curve = false;
    // A limit of 8 % over 20 m allows 1.6 m per interval, so the 10 m jump has to spread over at
    // least 7 intervals.
    for (size_t i = 1; i < a.pvis.size(); ++i)
        EXPECT_LE(std::fabs(a.pvis[i].elevation - a.pvis[i - 1].elevation), 1.6 + 1e-9);
    for (size_t i = 1; i + 1 < a.pvis.size(); ++i) {
        const double turn = std::fabs((a.pvis[i + 1].elevation - a.pvis[i].elevation) / 20 -
                                      (a.pvis[i].elevation - a.pvis[i - 1].elevation) / 20);
        // The 10 m curve is half the spacing, so curves at neighbouring PVIs cannot overlap.
        EXPECT_EQ(a.pvis[i].curveLength, turn > 0.005 ? 10 : 0) << i;
        curve = curve || a.pvis[i].curveLength > 0;
    }
    // Without this the loop above would also pass on a grade with no curves at all.
    EXPECT_TRUE(curve);
    EXPECT_EQ(a.pvis.front().curveLength, 0);
    EXPECT_EQ(a.pvis.back().curveLength, 0);
}

TEST_F(TerrainGrade, FailuresLeaveThePvis) {
    // The grid lies far from the axis, so no station finds a height.
    addGrid("TN", 500, 500, 600, 600, 10, [](double, double) { return 1.0; });
    kz::Alignment& a = straight(100);
    a.pvis = {{0, 5, 0}, {100, 6, 0}};
    std::string error;
    EXPECT_FALSE(a.gradeFromTerrain(ed->doc.surfaces[0], 10, 0, 0, &error));
    EXPECT_EQ(error, "o eixo nao cruza a superficie");
    EXPECT_EQ(a.pvis.size(), 2u);
    // An alignment with no geometry fails for its missing length, and the message replaces the one
    // still in error.
    kz::Alignment none;
    EXPECT_FALSE(none.gradeFromTerrain(ed->doc.surfaces[0], 10, 0, 0, &error));
    EXPECT_EQ(error, "alinhamento sem comprimento");
}

TEST_F(TerrainGrade, TinyStepIsCappedWithANote) {
    addGrid("TN", -10, -10, 1010, 10, 10, [](double, double) { return 1.0; });
    kz::Alignment& a = straight(1000);
    std::string note;
    ASSERT_TRUE(a.gradeFromTerrain(ed->doc.surfaces[0], 1e-6, 0, 0, nullptr, &note));
    // The constant bounds the intervals, so there is one PVI more; the step asked for would give
    // 1e9 intervals.
    EXPECT_EQ(a.pvis.size(), size_t(kz::kMaxTerrainGradePvis) + 1);
    EXPECT_FALSE(note.empty());
}

// ---- GREIDEAUTO ----

TEST_F(TerrainGrade, CommandEqualToTheTerrain) {
    addGrid("TN", -10, -10, 110, 10, 10, [](double, double) { return 7.0; });
    straight(100);
    for (const char* answer : {"t", "TERRENO"}) {
        SCOPED_TRACE(answer);
        // Emptied so that the second answer has to produce its own PVIs.
        ed->doc.alignments[0].pvis.clear();
        line(std::string("GREIDEAUTO ") + answer);
        EXPECT_EQ(lastLine(),
                  "Greide de EIXO-1 igual ao terreno: 6 PVIs (um a cada 20 m). Ajuste na planilha (LRELEV) "
                  "ou no perfil.");
        EXPECT_EQ(ed->doc.alignments[0].pvis.size(), 6u);
        EXPECT_FALSE(ed->activeCommand);
    }
}

TEST_F(TerrainGrade, CommandAutomaticWithRampZeroUsesTheLeast) {
    // The extra grid positions at 49.99 and 50.01 squeeze the 10 m jump into 2 cm.
    addGrid("TN", -10, -10, 110, 10, 10, [](double x, double) { return x < 50 ? 0.0 : 10.0; }, {49.99, 50.01});
    straight(100);
    line("GREIDEAUTO");
    line("");  // automatic spacing
    line("0"); // ramp 0: taken as 0.05 %
    line("0");
    ASSERT_EQ(ed->doc.alignments[0].pvis.size(), 11u);
    EXPECT_EQ(lastLine().rfind("Greide automatico em EIXO-1: 11 PVIs, rampa maxima ", 0), 0u) << lastLine();
    double steepest = 0;
    const auto& p = ed->doc.alignments[0].pvis;
    for (size_t i = 1; i < p.size(); ++i)
        steepest = std::max(steepest, std::fabs(p[i].elevation - p[i - 1].elevation) / 10);
    // 0.05 % is 0.0005 m per metre, 5 mm between PVIs 10 m apart. In a direct gradeFromTerrain
    // call a ramp of 0 sets no such limit.
    EXPECT_LE(steepest, 0.0005 + 1e-9);
}

TEST_F(TerrainGrade, CommandFailureLeavesNoUndoStepAndNoModifiedMark) {
    addGrid("TN", 500, 500, 600, 600, 10, [](double, double) { return 1.0; });
    straight(100);
    // Cleared after the setup, so a mark found later can only come from the command.
    ed->modified = false;
    const size_t undo = ed->undoStack.size();
    line("GREIDEAUTO T");
    EXPECT_EQ(lastLine(), "; o eixo nao cruza a superficie");
    EXPECT_EQ(ed->undoStack.size(), undo);
    EXPECT_FALSE(ed->modified);
}

TEST_F(TerrainGrade, CommandNeedsAnAlignmentAndASurface) {
    straight(100);
    // With no surface the command refuses at once and asks nothing.
    line("GREIDEAUTO");
    EXPECT_EQ(lastLine(), "Precisa de um alinhamento e de uma superficie.");
    EXPECT_FALSE(ed->activeCommand);
}

} // namespace
} // namespace kztest
