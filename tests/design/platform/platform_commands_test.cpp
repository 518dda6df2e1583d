// The platform commands through the Editor: without a host (the dialog confirmed as shown) and
// with a host that allows dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "core/design/grading/plateau/plateau.h"
#include "core/design/platform/platform_dialog.h"
#include "core/design/platform/platform_pad.h"
#include "core/document/editor/editor.h"
#include "design/platform/platform_session.h"
#include "ui/panels/panel_support.h"

using namespace kz;

namespace {

using PlatformCommands = kztest::PlatformSession;

// Compared whole, so any change to the wording of this prompt fails the tests that wait for the
// drawings point.
constexpr const char* kPointPrompt = "Ponto dos desenhos: perfil, secoes e tabela (Enter = so calcular)";

} // namespace

// Each build that runs as an inner stage of the command the user ran: the running command's card
// names what the user ran, never the stage, and an empty line afterwards repeats that command,
// whether the stage is cancelled or answered to its end.
TEST_F(PlatformCommands, TheRunningCardShowsTheCommandTheUserRan) {
    // The selection is a set ordered by id. The right side line is drawn last, and the
    // EDITARPLATAFORMA row below relies on that to fetch it from the end of the set.
    const auto threeLines = [this] {
        const int32_t left = line({50, 110}, {150, 110});
        const int32_t axis = line({50, 100}, {150, 100});
        const int32_t right = line({50, 90}, {150, 90});
        ed->selection = {left, axis, right};
    };
    // Each row splits a command in two: `run` leaves it waiting inside the inner stage, `finish`
    // gives the answers still missing. The lambdas capture by reference, so they read the
    // fixture's current editor even after it has been set up again.
    const struct Row {
        const char* ran;   // what the user runs
        const char* stage; // the inner stage running when the card is drawn
        std::function<void()> run;
        std::function<void()> finish; // the stage answered to its end
    } rows[] = {
        {"PLATAFORMA", "VOLEIXO2",
         [&] {
             threeLines();
             ed->runCommand("PLATAFORMA");
             click({149, 100}); // the dialog taken as shown
         },
         [&] {
             click({400, 400});
         }},
        {"PLATAFORMA", "VOLEIXO2",
         [&] {
             allowDialogs();
             threeLines();
             ed->runCommand("PLATAFORMA");
             click({149, 100});
             // With dialogs allowed the command stops at the dialog, so this row needs one step
             // more than the row above to reach the same stage.
             confirm(); // the dialog's Calcular
         },
         [&] {
             click({400, 400});
         }},
        {"EDITARPLATAFORMA", "VOLEIXO2",
         [&] {
             threeLines();
             // Read before PLATAFORMA runs, because that command empties the selection once it has
             // taken the three lines.
             const int32_t right = *ed->selection.rbegin();
             ed->runCommand("PLATAFORMA");
             // The first Enter accepts the offered start end, the second declines the drawings
             // point; that leaves a finished platform for EDITARPLATAFORMA to edit.
             enter();
             enter();
             // Allowed after the first build, so that the two Enters above meet no dialog to
             // confirm.
             allowDialogs();
             ed->doc.eraseObject(right); // the confirmation asks for the side lines again
             ed->runCommand("EDITARPLATAFORMA");
             confirm();
         },
         [&] {
             click({400, 400});
         }},
        {"PLATOCAIMENTO", "CAIMENTOPLATAFORMA",
         [&] {
             // An ASSERT inside a lambda returns from the lambda alone. If the pad fails, the
             // stage check in the loop below notices it and moves on to the next run.
             ASSERT_TRUE(designPlateau(*ed, kztest::square(80, 80, 40), "102.4567", 1.0, 2.0));
             // The pad's outline is found by its layer. Assigning, rather than inserting, leaves
             // one id selected.
             for (const Entity& e : ed->doc.entities)
                 if (e.layer == "C-PLATO") ed->selection = {e.id};
             ed->runCommand("PLATOCAIMENTO");
         },
         [&] {
             click({100, 110}); // the high side of the pad, then its low side
             click({100, 90});
             typed("2");
         }},
    };
    // Four rows, each cancelled once and answered once, make eight runs.
    for (const Row& r : rows)
        for (const bool answered : {false, true}) {
            SCOPED_TRACE(r.ran);
            SCOPED_TRACE(answered);
            // GoogleTest has already called SetUp for this test and will call TearDown at its end,
            // so the pair runs in this order to stay balanced. Each run then starts without the
            // records, selection, recent commands or dialog permission of the run before.
            TearDown();
            SetUp();
            r.run();
            EXPECT_EQ(running(), r.stage);
            // Going on without the expected stage would only add misleading failures; `continue`
            // keeps the remaining runs, where an ASSERT would leave the whole test.
            if (running() != r.stage) continue;
            ed->rightPanel = true;
            kz::test::FreshPainter p;
            ed->drawRightPanel(p);
            EXPECT_NE(kz::test::findText(p, r.ran), nullptr);
            EXPECT_EQ(kz::test::findText(p, r.stage), nullptr);
            // The list of recent commands follows the same rule as the card: an inner stage does
            // not enter it.
            EXPECT_EQ(std::count(ed->recentCommands.begin(), ed->recentCommands.end(), r.stage), 0);
            if (answered) r.finish();
            else ed->cancelCommand();
            // Checked for both endings: nothing is left running, and the remembered command is the
            // one from the row, not its stage.
            EXPECT_EQ(running(), "");
            EXPECT_EQ(ed->lastCommand, r.ran);
        }
}

TEST_F(PlatformCommands, ThreeSelectedLinesAreAxisAndSides) {
    const int32_t left = line({50, 110}, {150, 110});
    const int32_t axis = line({50, 100}, {150, 100});
    const int32_t right = line({50, 90}, {150, 90});
    ed->selection = {left, axis, right};
    ed->runCommand("PLATAFORMA");
    EXPECT_TRUE(printed("Eixo e linhas laterais pegos da selecao."));
    EXPECT_EQ(prompt(), "Clique perto da extremidade de PARTIDA do eixo (estaca 0)  [Enter = ponta inicial da linha]");
    // Taken lines leave the selection; the refused cases in the tests below keep theirs.
    EXPECT_TRUE(ed->selection.empty());
    click({149, 100}); // station 0 at the far end
    EXPECT_EQ(running(), "VOLEIXO2");
    EXPECT_EQ(prompt(), kPointPrompt);
    click({400, 400});
    ASSERT_TRUE(hasRecord(1));
    const VolAxisParams p = stored(1);
    EXPECT_EQ(p.axis, axis);
    EXPECT_EQ(p.left, left);
    EXPECT_EQ(p.right, right);
    EXPECT_TRUE(p.lines);
    // The click at x = 149 is 1 from the line's last vertex at 150 and 99 from its first at 50, so
    // the axis is read in reverse.
    EXPECT_TRUE(p.rev);
    EXPECT_TRUE(p.hasPt);
    EXPECT_EQ(p.px, 400);
    EXPECT_EQ(ed->lastCommand, "PLATAFORMA");
}

// A closed outline has no ends: it is never taken as the centre line of three selected lines.
TEST_F(PlatformCommands, ThreeLinesWithAClosedMiddleOneAreRefused) {
    const int32_t a = line({50, 130}, {150, 130});
    // The ring spans y 95 to 105, between the lines at 130 and 70, so by position it is the
    // candidate for the centre line.
    const int32_t ring = polyline({{90, 95}, {110, 95}, {110, 105}, {90, 105}}, true);
    const int32_t b = line({50, 70}, {150, 70});
    ed->selection = {a, ring, b};
    ed->runCommand("PLATAFORMA");
    EXPECT_TRUE(printed("Uma polilinha fechada nao serve de linha de centro: selecione o eixo."));
    // The refusal does not end the command: it waits at its first step, with all three objects
    // still selected.
    EXPECT_EQ(ed->activeCommand->stepIndex, 0);
    EXPECT_EQ(ed->selection.size(), 3u);
}

TEST_F(PlatformCommands, SelectionCases) {
    const int32_t open = line({50, 100}, {150, 100});
    const int32_t ring = polyline({{40, 80}, {160, 80}, {160, 120}, {40, 120}}, true);
    const int32_t ring2 = polyline({{30, 70}, {170, 70}, {170, 130}, {30, 130}}, true);
    // `step` is where the command stands after reading the selection: 1 asks for the axis's start,
    // 2 for the contour's start side, and -1 marks a refusal, which waits at step 0. An `axis` of
    // 0 means none is known yet.
    struct Case {
        std::set<int32_t> selection;
        int32_t step, axis, contour;
    };
    // The order inside the braces has no effect, since a set sorts by id; `ring2` was drawn after
    // `ring` and is therefore the later one.
    const Case cases[] = {
        {{ring, open}, 1, open, ring}, // the open line is the axis of the contour
        {{ring, ring2}, 2, 0, ring2},  // the later closed polyline is the contour
        {{ring}, 2, 0, ring},
        {{open, ring2, ring}, -1, 0, 0},  // three lines: the middle one is closed, refused
        {{open, ring}, 1, open, ring},
    };
    for (const Case& c : cases) {
        ed->selection = c.selection;
        // Set again for each case, so that both the switching off at step 2 and the return after
        // the cancel start from a known state.
        ed->osnap = true;
        ed->runCommand("PLATAFORMA");
        ASSERT_TRUE(ed->activeCommand);
        // The refused case checks the step alone, because the current parameters may still hold
        // what the case before it left there.
        if (c.step < 0) {
            EXPECT_EQ(ed->activeCommand->stepIndex, 0);
        } else {
            EXPECT_EQ(ed->activeCommand->stepIndex, c.step);
            EXPECT_EQ(current().axis, c.axis);
            // A contour is kept in the field of the left side line, with the `contour` flag
            // telling the two uses apart.
            EXPECT_EQ(current().left, c.contour);
            EXPECT_TRUE(current().contour);
            EXPECT_EQ(ed->osnap, c.step != 2); // off while the contour's sides are clicked
        }
        // Cancelling must give object snap back, also when the contour step had turned it off.
        ed->cancelCommand();
        EXPECT_TRUE(ed->osnap);
    }
    // Two open lines: the selection is left alone and the centre line asked.
    const int32_t other = line({50, 50}, {150, 50});
    ed->selection = {open, other};
    ed->runCommand("PLATAFORMA");
    EXPECT_EQ(ed->activeCommand->stepIndex, 0);
    EXPECT_EQ(ed->selection.size(), 2u);
}

TEST_F(PlatformCommands, PickedAxisAndEnterKeepsItsEnd) {
    const int32_t axis = line({50, 100}, {150, 100});
    ed->runCommand("PLATAFORMA");
    // The place of the pick chooses the default end: x = 148 is nearer 150 than 50, so the prompt
    // offers the final end, and Enter keeps it as a reversed axis.
    pick(axis, {148, 101});
    EXPECT_EQ(prompt(), "Clique perto da extremidade de PARTIDA do eixo (estaca 0)  [Enter = ponta final da linha]");
    enter();
    EXPECT_TRUE(current().rev);
    enter();
    EXPECT_TRUE(stored(1).rev);
    EXPECT_FALSE(stored(1).hasPt);
    // A pick of nothing keeps the step; Enter at a pick step ends the command.
    ed->runCommand("PLATAFORMA");
    // An id of 0 stands for a pick that hit no object.
    pick(0, {0, 0});
    EXPECT_EQ(lastLine(), "Selecione uma linha ou polilinha.");
    enter();
    EXPECT_EQ(running(), "");
}

TEST_F(PlatformCommands, TaludeIsAContourPlatformWithSlopes) {
    const int32_t ring = polyline({{60, 80}, {140, 80}, {140, 120}, {60, 120}}, true);
    // Set beforehand so that the later check proves TALUDE clears it, instead of finding a value
    // that was false all along.
    current().cmp = true;
    ed->selection = {ring};
    ed->runCommand("TALUDE");
    EXPECT_EQ(prompt(), "Clique no lado da extremidade de PARTIDA do contorno (estaca 0; vale o meio do lado)  [Enter = "
                        "eixo automatico na maior direcao]");
    click({61, 100});  // the west side
    // The click picks a side, not a point: although it lies at y = 101, the axis ends at the
    // middle of the east side, y = (80 + 120) / 2 = 100.
    click({139, 101}); // the east side
    EXPECT_TRUE(printed("Eixo pelo meio das extremidades do contorno (camada VE-EIXO); secoes perpendiculares a ele."));
    EXPECT_EQ(running(), "VOLEIXO2");
    enter();
    ASSERT_TRUE(hasRecord(1));
    const VolAxisParams p = stored(1);
    EXPECT_TRUE(p.contour && p.talude && p.bal);
    EXPECT_FALSE(p.cmp);
    EXPECT_EQ(p.slope, 0);
    const Entity* axis = ed->doc.findEntity(p.axis);
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->layer, "VE-EIXO");
    EXPECT_NEAR(axis->vertices[0].x, 60, 1e-9);
    EXPECT_NEAR(axis->vertices[0].y, 100, 1e-9);
    EXPECT_NEAR(axis->vertices[1].x, 140, 1e-9);
    EXPECT_NEAR(axis->vertices[1].y, 100, 1e-9);
}

TEST_F(PlatformCommands, ContourEndsReuseTheirCentreLine) {
    const int32_t ring = polyline({{60, 80}, {140, 80}, {140, 120}, {60, 120}}, true);
    // Each call cancels right after the two side clicks and returns the axis id. The centre line
    // is already in the drawing by then and survives the cancel, which is what lets the next call
    // find it.
    auto run = [&](Vec2 start, Vec2 far) {
        ed->selection = {ring};
        ed->runCommand("PLATAFORMA");
        click(start);
        click(far);
        ed->cancelCommand();
        return current().axis;
    };
    const int32_t first = run({61, 100}, {139, 100});
    // Counted after the first run, so the centre line is included and any duplicate from the
    // second run would show.
    const size_t count = ed->doc.entities.size();
    EXPECT_EQ(run({61, 100}, {139, 100}), first);
    EXPECT_EQ(ed->doc.entities.size(), count);
    // Reversing the sides keeps the same entity and id; its first vertex moves from x = 60 to x =
    // 140.
    EXPECT_EQ(run({139, 100}, {61, 100}), first); // the other way round: its ends swapped
    EXPECT_NEAR(ed->doc.findEntity(first)->vertices[0].x, 140, 1e-9);
    // The far end on the start edge itself is asked again.
    ed->selection = {ring};
    ed->runCommand("PLATAFORMA");
    click({61, 100});
    // This point is 0.5 from the west side already chosen as the start. An axis needs two
    // different sides, so the command stays on the step that asks for the far one.
    click({60.5, 95});
    EXPECT_EQ(lastLine(), "Escolha o lado da outra extremidade.");
    EXPECT_EQ(ed->activeCommand->stepIndex, 3);
}

TEST_F(PlatformCommands, EnterAtTheContourGivesTheAutomaticAxis) {
    const int32_t ring = polyline({{60, 80}, {140, 80}, {140, 120}, {60, 120}}, true);
    ed->selection = {ring};
    ed->runCommand("PLATAFORMA");
    // Taken once the command is waiting, so the difference of one belongs to the axis that Enter
    // creates.
    const size_t undo = ed->undoStack.size();
    enter();
    EXPECT_EQ(lastLine(), "Contorno fechado: eixo automatico na maior direcao (camada VE-EIXO).");
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    // With an axis now known, the command goes back to the step that asks which end is station 0.
    EXPECT_EQ(ed->activeCommand->stepIndex, 1);
    const Entity* axis = ed->doc.findEntity(current().axis);
    ASSERT_TRUE(axis);
    EXPECT_NEAR(axis->vertices[0].x, 60, 1e-9); // west to east along the long sides
    EXPECT_NEAR(axis->vertices[1].x, 140, 1e-9);
    EXPECT_NEAR(axis->vertices[1].y, 100, 1e-9);
}

// The main direction of a rotated rectangle runs along its long sides through its centre.
TEST_F(PlatformCommands, MainDirectionOfARotatedRectangle) {
    const double a = 0.5; // about 28.6 degrees
    const Vec2 c{100, 100}, u{std::cos(a), std::sin(a)}, n{-std::sin(a), std::cos(a)};
    std::vector<Vec2> corners;
    // The pairs are offsets along and across the direction `u`, giving a rectangle 80 long and 20
    // wide. Its axis must therefore run from 40 before the centre to 40 after it, whatever the
    // rotation.
    for (auto [s, t] : {std::pair{-40.0, -10.0}, {40.0, -10.0}, {40.0, 10.0}, {-40.0, 10.0}})
        corners.push_back(c + u * s + n * t);
    const int32_t ring = polyline(corners, true);
    const Entity* axis = ed->doc.findEntity(addMainDirectionAxis(*ed, *ed->doc.findEntity(ring)));
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->linetype, "CENTER");
    const Vec2 p0 = axis->vertices[0].xy(), p1 = axis->vertices[1].xy();
    EXPECT_NEAR(p0.x, (c - u * 40).x, 1e-9);
    EXPECT_NEAR(p0.y, (c - u * 40).y, 1e-9);
    EXPECT_NEAR(p1.x, (c + u * 40).x, 1e-9);
    EXPECT_NEAR(p1.y, (c + u * 40).y, 1e-9);
    // A contour without area takes the mean of its points.
    const int32_t flat = polyline({{0, 0}, {10, 0}, {20, 0}}, true);
    const Entity* along = ed->doc.findEntity(addMainDirectionAxis(*ed, *ed->doc.findEntity(flat)));
    EXPECT_NEAR(along->vertices[0].x, 0, 1e-9);
    EXPECT_NEAR(along->vertices[1].x, 20, 1e-9);
}

// Side lines picked in the second stage, with every drawing off: built at once, no point asked.
TEST_F(PlatformCommands, SideLinesWithoutDrawingsBuildAtOnce) {
    allowDialogs();
    const int32_t axis = line({50, 100}, {150, 100});
    const int32_t left = line({50, 112}, {150, 112});
    const int32_t right = line({50, 92}, {150, 92});
    ed->selection = {axis};
    ed->runCommand("PLATAFORMA");
    enter();
    ASSERT_TRUE(top());
    std::vector<DialogField>& fields = top()->fields;
    // The second width mode takes the widths from side lines, which is why confirming leads to a
    // request for the first of them.
    fields[kFieldWidthMode].value = widthModeNames()[1];
    // A field holding "0" switches its drawing off. With all five off there is nothing to place,
    // so the stage can end without a point.
    for (int i : {kFieldProfile, kFieldSections, kFieldSummaryTable, kFieldVolumeTable, kFieldElevationTable})
        fields[size_t(i)].value.assign(1, '0');
    confirm();
    EXPECT_EQ(prompt(), "Selecione a primeira linha lateral");
    // The centre line cannot also be a side line; the pick is refused and the first side is still
    // wanted.
    pick(axis, {100, 100});
    EXPECT_EQ(lastLine(), "Selecione a linha do lado (linha ou polilinha).");
    pick(left, {100, 112});
    // The same line twice would leave the platform without a second side, so the repeated pick is
    // refused and the first one stands.
    pick(left, {100, 112});
    EXPECT_EQ(lastLine(), "Selecione a outra linha do lado.");
    pick(right, {100, 92});
    EXPECT_EQ(running(), "");
    ASSERT_TRUE(hasRecord(1));
    EXPECT_FALSE(stored(1).hasPt);
    EXPECT_EQ(stored(1).left, left);
    EXPECT_EQ(stored(1).right, right);
}

TEST_F(PlatformCommands, OneSidedPlatformTakesTheClickedSide) {
    const int32_t edge = line({50, 100}, {150, 100});
    struct Case {
        Vec2 click;
        int32_t side;
        double wl, wr;
    };
    // The width is the click's distance from the line, rounded to hundredths: 107.346 - 100 =
    // 7.346 becomes 7.35. A click above this west-to-east line gives side 1 and sets `wl`; one
    // below gives side 2 and sets `wr`.
    for (const Case& c : {Case{{100, 107.346}, 1, 7.35, 10}, Case{{100, 95.5}, 2, 10, 4.5}}) {
        // Both widths are reset so that the 10 expected on the side not clicked shows it was left
        // untouched.
        current().wl = current().wr = 10;
        ed->runCommand("PLATAFORMALADO");
        pick(edge, {52, 100});
        click(c.click);
        EXPECT_EQ(current().side, c.side);
        EXPECT_EQ(current().wl, c.wl);
        EXPECT_EQ(current().wr, c.wr);
        EXPECT_EQ(current().axis, edge);
        EXPECT_FALSE(current().rev);
        EXPECT_EQ(running(), "VOLEIXO2");
        ed->cancelCommand();
    }
    ed->selection = {edge};
    ed->runCommand("PLATAFORMALADO");
    // At 0.0005 from the line the click counts as being on it and tells no side, so the command
    // asks again.
    click({100, 100.0005});
    EXPECT_EQ(lastLine(), "Clique fora da linha, no lado da plataforma.");
    click({100, 90});
    EXPECT_EQ(running(), "VOLEIXO2");
    enter();
    EXPECT_EQ(stored(1).side, 2);
    EXPECT_EQ(stored(1).wr, 10);
}

TEST_F(PlatformCommands, EditRebuildsInPlaceAndAsksForDeletedSideLines) {
    const int32_t axis = line({50, 100}, {150, 100});
    const int32_t left = line({50, 112}, {150, 112});
    const int32_t right = line({50, 92}, {150, 92});
    ed->selection = {left, axis, right};
    ed->runCommand("PLATAFORMA");
    enter();
    enter();
    ASSERT_TRUE(hasRecord(1));
    const size_t undo = ed->undoStack.size();
    ed->runCommand("EDITARPLATAFORMA"); // the drawing's only platform, rebuilt as it stands
    EXPECT_EQ(running(), "");
    // The whole rebuild is one undo step, and it writes back to record 1 rather than adding a
    // second record.
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    EXPECT_FALSE(hasRecord(2));

    allowDialogs();
    ed->doc.eraseObject(right);
    ed->runCommand("EDITARPLATAFORMA");
    ASSERT_TRUE(top());
    EXPECT_EQ(top()->okLabel, "Refazer");
    // Changed before the side lines are asked for, to show that the dialog's values last through
    // the picks and are stored along with the new line.
    top()->fields[kFieldZ0].value = "102";
    confirm();
    EXPECT_EQ(prompt(), "Selecione a primeira linha lateral");
    const int32_t again = line({50, 90}, {150, 90});
    pick(left, {100, 112});
    pick(again, {100, 90});
    EXPECT_FALSE(hasRecord(2));
    EXPECT_EQ(stored(1).z0, 102);
    EXPECT_EQ(stored(1).right, again);

    // Nothing of a platform selected in a drawing of two asks for a piece of it.
    ed->doc.meta["VOLEIXO:7"] = ed->doc.meta["VOLEIXO:1"];
    ed->selection.clear();
    ed->runCommand("EDITARPLATAFORMA");
    EXPECT_EQ(lastLine(),
              "Selecione um objeto do plato (eixo, contorno, perfil, secao ou tabela) e rode EDITARPLATAFORMA.");
}

TEST_F(PlatformCommands, EditWithoutAnyPlatformOrCentreLine) {
    ed->runCommand("EDITARPLATAFORMA");
    EXPECT_EQ(lastLine(), "Nenhum plato (PLATAFORMA) neste desenho.");
    VolAxisParams p;
    // No entity has this id, so the record reads well but its centre line cannot be found.
    p.axis = 999;
    ed->doc.meta["VOLEIXO:3"] = writeVolAxisParams(p);
    ed->runCommand("EDITARPLATAFORMA");
    EXPECT_EQ(lastLine(), "A linha de centro do plato foi apagada: rode PLATAFORMA de novo.");
    // The failed edit must not make the stored record the current one.
    EXPECT_EQ(current().idx, 0);
}

TEST_F(PlatformCommands, NoTerrainStopsEveryPlatformCommand) {
    ed->doc.surfaces.clear();
    // TALUDE answers with PLATAFORMA's message, while the remaining commands have texts of their
    // own.
    const std::pair<const char*, const char*> cases[] = {
        {"PLATAFORMA", "PLATAFORMA precisa de uma superficie de terreno (SUPERFICIE ou IMPLANDXML)."},
        {"TALUDE", "PLATAFORMA precisa de uma superficie de terreno (SUPERFICIE ou IMPLANDXML)."},
        {"PLATAFORMALADO", "PLATAFORMALADO precisa de uma superficie de terreno."},
        {"EDITARPLATAFORMA", "Nao ha superficie de terreno."},
        {"CAIMENTOPLATAFORMA", "Nao ha superficie de terreno."},
        {"PLATOPLATAFORMA", "Nao ha superficie de terreno."},
    };
    for (const auto& [name, message] : cases) {
        ed->runCommand(name);
        EXPECT_EQ(lastLine(), message) << name;
        EXPECT_EQ(running(), "") << name;
    }
}

class PadConversion : public kztest::PlatformSession {
protected:
    // A pad at 102.4567 on the flat terrain at 100: all of it fill.
    int32_t makePad() {
        // EXPECT rather than ASSERT, since GoogleTest's ASSERT macros need a function returning
        // void. Without a pad the function returns 0, which callers can test for.
        EXPECT_TRUE(designPlateau(*ed, kztest::square(80, 80, 40), "102.4567", 1.0, 2.0));
        for (const Entity& e : ed->doc.entities)
            if (e.layer == "C-PLATO") return e.id;
        return 0;
    }
};

TEST_F(PadConversion, PadBecomesAContourPlatform) {
    const int32_t crest = makePad();
    ASSERT_NE(crest, 0);
    ed->selection = {crest};
    ed->runCommand("PLATOPLATAFORMA");
    // The level is rounded to three decimals, 102.4567 to 102.457, and the rounded value is also
    // the one kept in the parameters.
    EXPECT_TRUE(printed("Plato 102,457 convertido em plataforma pelo contorno (taludes 1,00H:1V / 2,00H:1V)."));
    EXPECT_EQ(ed->doc.findSurfaceByName("PLATO"), nullptr);
    EXPECT_EQ(ed->doc.findSurfaceByName("TN+PLATO"), nullptr);
    for (const VolumeRow& r : ed->doc.volumeRows) EXPECT_NE(r.comparison, "PLATO");
    // The outline keeps its id and becomes the contour: it leaves the pad's group and drops to z =
    // 0, its level now living in `z0`.
    const Entity* contour = ed->doc.findEntity(crest);
    ASSERT_TRUE(contour);
    EXPECT_EQ(contour->group, 0);
    EXPECT_EQ(contour->vertices[0].z, 0);
    // `rfind` with position 0 gives 0 when the name begins with the text, so this checks that no
    // pad group remains.
    for (const auto& g : ed->doc.groups) EXPECT_NE(g.second.rfind("Plato com taludes", 0), 0u);
    EXPECT_EQ(current().z0, 102.457); // kept: not the terrain's 100 at station 0
    EXPECT_EQ(current().tFill, 2);
    EXPECT_EQ(running(), "VOLEIXO2");
    enter();
    ASSERT_TRUE(hasRecord(1));
    EXPECT_TRUE(stored(1).contour);
    EXPECT_EQ(stored(1).left, crest);
    EXPECT_EQ(stored(1).z0, 102.457);
}

TEST_F(PadConversion, PadWithFallGoesOnToTheFall) {
    const int32_t crest = makePad();
    ed->selection = {crest};
    ed->runCommand("PLATOCAIMENTO");
    // The platform is recorded before the fall is asked for, and the drawings point is not
    // requested on the way.
    EXPECT_TRUE(hasRecord(1));
    EXPECT_EQ(running(), "CAIMENTOPLATAFORMA");
    EXPECT_EQ(prompt(), "Primeiro ponto do caimento (lado ALTO), sobre o plato");
}

TEST_F(PadConversion, NoPadSelected) {
    const int32_t other = line({0, 0}, {10, 10});
    ed->selection = {other};
    ed->runCommand("PLATOPLATAFORMA");
    EXPECT_EQ(lastLine(), "Selecione um plato com taludes (TALUDE).");
    // A refused conversion must not leave an undo step behind.
    EXPECT_TRUE(ed->undoStack.empty());
}

TEST_F(PlatformCommands, StyleOnTheCommandLineWithoutDialogs) {
    VolAxisParams p;
    ed->doc.meta["VOLEIXO:1"] = writeVolAxisParams(p);
    ed->runCommand("ESTILOPLATAFORMA");
    typed("5");
    EXPECT_EQ(lastLine(), "Responda 1 a 4.");
    typed("3");
    // The answers count from 1 and the stored style from 0, so "3" is kept as 2. The earlier "5"
    // is out of range and the question is asked again.
    EXPECT_EQ(stored(1).style, 2);
    allowDialogs();
    ed->runCommand("ESTILOPLATAFORMA");
    ASSERT_TRUE(top());
    EXPECT_EQ(top()->title, "Estilo dos desenhos do plato (ESTILOPLATAFORMA)");
}

// A pad made by hand: of two contours the later one counts, and the first cut and fill lines
// give the inclinations.
TEST_F(PadConversion, LaterContourAndFirstSlopeLinesOfThePad) {
    const int32_t group = ed->doc.addGroup("Plato com taludes 101.00", true);
    // The entity is taken by value, so `ring` and `slope` can be altered and added again without
    // touching those already in the drawing.
    auto add = [&](Entity e) {
        e.group = group;
        return ed->doc.addEntity(std::move(e)).id;
    };
    Entity ring = makeEntity(EntPolyline, "C-PLATO");
    for (Vec2 p : kztest::square(80, 80, 40)) ring.vertices.push_back({p.x, p.y, 101});
    ring.closed = true;
    add(ring);
    // The same outline half a unit higher: a resulting `z0` of 101.5 shows that the later contour
    // was read, and neither the first one nor the 101.00 in the group's name.
    for (Vec3& v : ring.vertices) v.z = 101.5;
    const int32_t later = add(ring);
    Entity slope = makeEntity(EntLine, "C-TALUDE");
    slope.vertices = {{80, 80, 101.5}, {78, 80, 102.5}}; // rising: cut, 2 m for 1 m
    add(slope);
    // Its run of 5 for a rise of 1 would give 5, so a `tCut` of 2 shows that the first cut line
    // decided.
    slope.vertices = {{120, 80, 101.5}, {125, 80, 102.5}}; // a later cut line is not read
    add(slope);
    slope.vertices = {{120, 120, 101.5}, {123, 120, 100.5}}; // falling: fill, 3 m for 1 m
    add(slope);
    ed->selection = {later};
    ASSERT_TRUE(convertSlopePad(*ed));
    EXPECT_EQ(current().left, later);
    EXPECT_EQ(current().z0, 101.5);
    EXPECT_EQ(current().tCut, 2);
    EXPECT_EQ(current().tFill, 3);
    // Two contours and three slope lines made five entities; the earlier contour and the slope
    // lines are gone, and the centre line is new.
    EXPECT_EQ(ed->doc.entities.size(), 2u); // the contour and its new centre line
    EXPECT_EQ(ed->undoStack.size(), 1u);
}

// A closed polyline given as the first side line makes a contour platform; the drawings point is
// asked even with every drawing off.
TEST_F(PlatformCommands, ClosedFirstSideLineTurnsToTheContour) {
    allowDialogs();
    const int32_t axis = line({50, 100}, {150, 100});
    const int32_t ring = polyline({{50, 85}, {150, 85}, {150, 115}, {50, 115}}, true);
    ed->selection = {axis};
    ed->runCommand("PLATAFORMA");
    enter();
    ASSERT_TRUE(top());
    std::vector<DialogField>& fields = top()->fields;
    fields[kFieldWidthMode].value = widthModeNames()[1];
    for (int i : {kFieldProfile, kFieldSections, kFieldSummaryTable, kFieldVolumeTable, kFieldElevationTable})
        fields[size_t(i)].value.assign(1, '0');
    confirm();
    // One closed outline serves both sides, so no second line is asked for. The stored record has
    // `contour` set and `lines` cleared, although the dialog chose side lines.
    pick(ring, {50, 100});
    EXPECT_EQ(lastLine(), "Polilinha fechada: as larguras saem do contorno (os dois lados).");
    EXPECT_EQ(prompt(), kPointPrompt);
    enter();
    ASSERT_TRUE(hasRecord(1));
    EXPECT_TRUE(stored(1).contour);
    EXPECT_FALSE(stored(1).lines);
    EXPECT_EQ(stored(1).right, ring);
}
