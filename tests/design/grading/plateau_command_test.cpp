/*
 * Drives PLATOSIMPLES through one session, from the refusal without a terrain to a finished PLATO
 * surface. The steps run in sequence, each start relying on what the earlier ones left in the
 * document.
 */
#include "core/design/grading/levelling/level_grid.h"
#include "core/document/editor/undo_snapshot.h"
#include "tests/design/grading/grading_fixture.h"

namespace kztest {
namespace {

using PlateauCommand = GradingSession;

TEST_F(PlateauCommand, StartChecksStepsAndTheRun) {
    line("PLATOSIMPLES");
    EXPECT_EQ(lastLine(), "Precisa de uma superficie de terreno (SUPERFICIE).");
    EXPECT_FALSE(ed->activeCommand);
    // Under the outline below, x 60..140, this plane runs from 101.2 to 102.8, so the typed level
    // 102 meets both cut and fill.
    addPlane("TN", -100, -100, 300, 300, [](double x, double) { return 100 + 0.02 * x; });
    // A two-vertex polyline selected: the pick is asked.
    const int32_t two = addPolyline({{0, 0, 0}, {10, 0, 0}});
    ed->selection = {two};
    line("PLATOSIMPLES");
    EXPECT_EQ(prompt(), "Selecione a polilinha fechada do plato (crista dos taludes)");
    // The command is still waiting for a pick; ending it lets the next start read the new
    // selection.
    ed->cancelCommand();
    // An ungrouped outline selected: straight to the level.
    const int32_t outline = addPolyline({{60, 60, 0}, {140, 60, 0}, {140, 140, 0}, {60, 140, 0}}, true);
    ed->selection = {outline};
    line("PLATOSIMPLES");
    EXPECT_EQ(prompt(), "Cota do plato (Enter = compensada: corte = aterro)");
    line("102");
    EXPECT_EQ(prompt(), "Talude de corte - horizontal para 1 vertical <1>");
    line("2");
    // Enter keeps the offered value for the remaining slope, the last question before the run.
    line("");
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_TRUE(ed->doc.findSurfaceByName("PLATO"));
    EXPECT_EQ(kz::processState().plateau.cutSlope, 2); // kept for the next run
    EXPECT_TRUE(kz::makeGradingTool("PLATOSIMPLES"));
    EXPECT_FALSE(kz::makeGradingTool("TALUDESIMPLES"));
}

} // namespace
} // namespace kztest
