// Edits of a built platform: the fall shown by two clicks, the move and the slope correction.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/design/platform/platform_build.h"
#include "core/design/platform/platform_edits.h"
#include "core/document/editor/editor.h"
#include "core/document/text/number_text.h"
#include "core/norms/norm_formulas.h"
#include "design/platform/platform_session.h"

using namespace kz;

namespace {

// The tests run the commands as a user would, with clicks and typed answers, then judge them by
// the stored record, the printed lines and the undo stack. Platforms are numbered in the order
// they are built, so the first build fills "VOLEIXO:1" and the second "VOLEIXO:2". The centre line
// runs towards +x: station = x - 50, the left side is +y and the right side is -y.
class PlatformEdits : public kztest::PlatformSession {
protected:
    // Platform n along y = at from x 50 to 150, 10 m each side, at 101 falling 1 %.
    int32_t build(double at, bool slopes = false, double cut = 1.5, double fill = 2) {
        axis = line({50, at}, {150, at});
        VolAxisParams p;
        p.axis = axis;
        p.z0 = 101;
        p.cmp = false;
        p.talude = slopes;
        p.tCut = cut;
        p.tFill = fill;
        // The parameters go in as the current platform first, because the run that follows takes
        // no parameters of its own.
        setCurrentPlatform(*ed, p);
        runVolAxis(*ed, false, {0, 0});
        // The next command must start with nothing selected; tests that want a platform chosen
        // beforehand set the selection themselves.
        ed->selection.clear();
        return axis;
    }
    // The answers follow the order of the command's steps: the high point, the low point, then the
    // percentage. The direction of the fall comes from the order of the clicks, not from the sign
    // of the number.
    void fall(Vec2 high, Vec2 low, const std::string& percent) {
        ed->runCommand("CAIMENTOPLATAFORMA");
        click(high);
        click(low);
        typed(percent);
    }
    // Holds the centre line of the latest build only; a test with several platforms keeps the
    // returned id if it needs an earlier one.
    int32_t axis = 0;
};

} // namespace

// The platform turns about the first point clicked, so a new slope needs a new start elevation as
// well. The click at x 70 is station 20, at 101 - 0.01 * 20 = 100.8; with 3 % the start becomes
// 100.8 + 0.03 * 20 = 101.4.
TEST_F(PlatformEdits, FallAlongTheAxisKeepsTheFirstPointsElevation) {
    build(100);
    fall({70, 101}, {120, 99}, "3");
    EXPECT_TRUE(printed("Caimento longitudinal 3,00% (descendo no sentido do eixo), cota 100,800 mantida no 1o ponto."));
    VolAxisParams p = stored(1);
    EXPECT_DOUBLE_EQ(p.slope, 3);
    EXPECT_NEAR(p.z0, 101.4, 1e-9);
    EXPECT_EQ(ed->lastCommand, "CAIMENTOPLATAFORMA");
    EXPECT_FALSE(hasRecord(2));
    // Against the stationing, with the sign typed ignored: 99.3 kept at station 70.
    fall({120, 100}, {70, 100}, "-3");
    EXPECT_TRUE(printed("Caimento longitudinal 3,00% (subindo no sentido do eixo), cota 99,300 mantida no 1o ponto."));
    p = stored(1);
    EXPECT_DOUBLE_EQ(p.slope, -3);
    // Station 70 stood at 101.4 - 0.03 * 70 = 99.3. The slope is now negative, rising along the
    // stationing, so the start lies below that point, at 97.2.
    EXPECT_NEAR(p.z0, 99.3 - 0.03 * 70, 1e-9);
    // At 45 degrees to the axis it is still longitudinal.
    fall({100, 100}, {105, 105}, "2");
    EXPECT_DOUBLE_EQ(stored(1).slope, 2);
}

// A direction across the axis changes the cross fall and leaves the slope alone. With the axis
// towards +x, a low point at y 105 is on the left and gives mode 2, while one at y 95 gives mode
// 1.
TEST_F(PlatformEdits, FallAcrossTheAxisSetsTheCrossFall) {
    build(100);
    fall({100, 95}, {100, 105}, "2.5"); // the low point on the left
    EXPECT_TRUE(printed("Caimento transversal 2,50% (Uma agua caindo para a esquerda)."));
    EXPECT_EQ(stored(1).cross, 2);
    EXPECT_EQ(stored(1).xs, 2.5);
    fall({100, 105}, {100, 95}, "2.5");
    EXPECT_EQ(stored(1).cross, 1);
    // The record is rewritten directly, with no rebuild, to put the platform in a two-sided mode.
    // The next fall must read the mode from the record and change only the percentage.
    VolAxisParams p = stored(1);
    p.cross = 3;
    ed->doc.meta["VOLEIXO:1"] = writeVolAxisParams(p);
    fall({100, 105}, {100, 95}, "4");
    EXPECT_EQ(stored(1).cross, 3); // two waters stay two waters
    EXPECT_EQ(stored(1).xs, 4);
}

// The platforms cover y 90 to 110 and 150 to 170, so the click at y 158 can only mean the second
// one.
TEST_F(PlatformEdits, FallNeedsAPlatformNearTheClick) {
    ed->runCommand("CAIMENTOPLATAFORMA");
    EXPECT_EQ(lastLine(), "Nenhum plato (PLATAFORMA) neste desenho.");
    build(100);
    build(160);
    const std::string first = ed->doc.meta["VOLEIXO:1"];
    ed->runCommand("CAIMENTOPLATAFORMA"); // two platforms, none selected: the click tells which
    click({100, 158});
    click({100, 158});
    // Two equal points give no direction, so the command stays at the low point's step until a
    // different point is clicked.
    EXPECT_EQ(ed->activeCommand->stepIndex, 1); // the same point again is ignored
    click({100, 150});
    EXPECT_EQ(prompt(), "Caimento nessa direcao (%) <2>");
    // Enter takes the percentage offered between the angle brackets. The fall runs towards -y, the
    // right side, hence mode 1 below.
    enter();
    EXPECT_EQ(stored(2).cross, 1);
    // The whole record text is compared, so a change to any parameter of the platform that was not
    // clicked shows up.
    EXPECT_EQ(ed->doc.meta["VOLEIXO:1"], first);
}

// The axis entity and the record must come back with the same single undo; if the move and the
// rebuild took separate checkpoints, one undo would restore only part of the drawing.
TEST_F(PlatformEdits, MoveRebuildsInTheNewPlaceAndOneUndoTakesItBack) {
    build(100);
    const std::string before = ed->doc.meta["VOLEIXO:1"];
    ed->selection = {axis};
    ed->runCommand("MOVERPLATAFORMA");
    EXPECT_EQ(prompt().rfind("Para que lado mover [Frente/Tras/Esquerda/Direita]", 0), 0u);
    // A wrong letter keeps the command at the direction step, so the next answer is still read as
    // a direction.
    typed("x");
    EXPECT_EQ(lastLine(), "Responda F, T, E ou D.");
    typed("d");
    typed("5");
    EXPECT_EQ(lastLine(), "Plataforma NIV-EIXO-1 movida 5,00 m para a direita (mesmo azimute); superficie, volumes, "
                          "secoes, perfis e tabelas refeitos com os mesmos parametros.");
    // Right of an axis running towards +x is -y, so 5 m takes y from 100 to 95.
    EXPECT_NEAR(ed->doc.findEntity(axis)->vertices[0].y, 95, 1e-9);
    EXPECT_EQ(ed->lastCommand, "MOVERPLATAFORMA");
    ed->undo();
    EXPECT_NEAR(ed->doc.findEntity(axis)->vertices[0].y, 100, 1e-9);
    EXPECT_EQ(ed->doc.meta["VOLEIXO:1"], before);
}

TEST_F(PlatformEdits, MoveThatCannotRebuildLeavesTheDrawingAsItWas) {
    build(100);
    VolAxisParams bad = stored(1); // a value no build accepts: the rebuild fails after its checkpoint
    // Widths are accepted up to 10 000 000, so 2e7 is refused when the axis is built.
    bad.wl = 2e7;
    ed->doc.meta["VOLEIXO:1"] = writeVolAxisParams(bad);
    const std::string record = ed->doc.meta["VOLEIXO:1"];
    // Counted after the record was damaged and before the command, so the comparisons below cover
    // only what the command does.
    const size_t undo = ed->undoStack.size();
    const size_t entities = ed->doc.entities.size();
    ed->selection = {axis};
    ed->runCommand("MOVERPLATAFORMA");
    typed("F");
    typed("10");
    EXPECT_TRUE(printed("Valor invalido no registro da plataforma: wl."));
    EXPECT_TRUE(printed("Desfeito."));
    EXPECT_EQ(lastLine(), "Nao foi possivel refazer a plataforma no lugar novo (fora da superficie?); nada foi movido.");
    EXPECT_NEAR(ed->doc.findEntity(axis)->vertices[0].x, 50, 1e-9);
    EXPECT_EQ(ed->doc.meta["VOLEIXO:1"], record);
    EXPECT_EQ(ed->doc.entities.size(), entities);
    // The failed move takes back its own checkpoint. If it stayed on the stack, the user's next
    // undo would appear to do nothing.
    EXPECT_EQ(ed->undoStack.size(), undo);
}

// With the undo stack full, a good rebuild keeps the stack's size: it is still a success.
TEST_F(PlatformEdits, MoveAtAFullUndoStackIsNotTakenForAFailure) {
    build(100);
    for (int i = 0; i < 60; ++i) ed->pushUndo();
    ed->selection = {axis};
    ed->runCommand("MOVERPLATAFORMA");
    typed("E");
    typed("4");
    EXPECT_EQ(lastLine().rfind("Plataforma NIV-EIXO-1 movida 4,00 m para a esquerda", 0), 0u);
    // Left is +y, so the axis goes from 100 to 104. The position proves that the rebuild was kept,
    // which the size of a full stack cannot tell.
    EXPECT_NEAR(ed->doc.findEntity(axis)->vertices[0].y, 104, 1e-9);
}

// A piece that belongs to no platform is refused and the command goes on asking, so the second
// pick below answers the same question.
TEST_F(PlatformEdits, MoveAnswersThatDoNothing) {
    build(100);
    ed->runCommand("MOVERPLATAFORMA");
    EXPECT_EQ(prompt(), "Selecione a plataforma (qualquer peca do plato)");
    pick(line({0, 0}, {1, 1}), {0, 0});
    EXPECT_EQ(lastLine(), "Isso nao e de uma plataforma.");
    pick(axis, {100, 100});
    enter(); // Enter at the direction ends the command
    EXPECT_EQ(running(), "");
    // Taken after the helper line was added and the first command ended, so only the two runs
    // below could change it.
    const size_t undo = ed->undoStack.size();
    for (const char* answer : {"0", "abc"}) {
        // Selecting the axis beforehand skips the question about the platform, and the first typed
        // text is read as the direction.
        ed->selection = {axis};
        ed->runCommand("MOVERPLATAFORMA");
        typed("T");
        typed(answer);
        EXPECT_EQ(ed->undoStack.size(), undo) << answer;
    }
}

TEST_F(PlatformEdits, SlopesEasedToTheNormProfile) {
    const NormProfile& norm = ed->doc.norm;
    // The expected ratios are rounded up to the next multiple of 0.05, since a larger H:1V is
    // gentler: 1.52 gives 30.4, then 31, then 1.55. The 1e-9 keeps a ratio already on a multiple,
    // such as 1.5, from being pushed up a step by floating-point noise.
    const double cut = std::ceil(20 * safeSlopeRatio(norm, true, 99) - 1e-9) / 20;
    const double fill = std::ceil(20 * safeSlopeRatio(norm, false, 99) - 1e-9) / 20;
    build(100, true, 0.5, fill + 1); // platform 1: the cut too steep, the fill gentler than needed
    build(160);                      // platform 2: no slopes
    const int32_t lost = build(40, true, 0.5, 0.5);
    // Moving the record from 3 to 10 puts it between 1 and 2, as keys sort as text. The failure
    // then falls in the middle of the run, which has to go on to platform 2.
    ed->doc.meta["VOLEIXO:10"] = ed->doc.meta["VOLEIXO:3"];
    ed->doc.meta.erase("VOLEIXO:3");
    VolAxisParams off = stored(10);
    Entity* shrunk = ed->doc.findEntity(lost); // too short a centre line: its rebuild fails
    // Both ends coincide, so the centre line has no length and no axis can be built from it.
    shrunk->vertices[1] = shrunk->vertices[0];
    ed->history.clear();
    ed->runCommand("CORRIGIRTALUDES");
    const std::string limits = "talude de corte ate " + formatComma(cut, 2) + "H:1V, de aterro ate " +
        formatComma(fill, 2) + "H:1V";
    ASSERT_FALSE(ed->history.empty());
    EXPECT_NE(ed->history[0].find(limits), std::string::npos) << ed->history[0];
    EXPECT_EQ(stored(1).tCut, cut);
    EXPECT_EQ(stored(1).tFill, fill + 1);
    // Slopes are only ever eased: the cut goes up to the limit, while the fill, already gentler,
    // is printed with the same figure on both sides of the arrow.
    EXPECT_TRUE(printed("  Plato NIV-EIXO-1: corte 0,50 -> " + formatComma(cut, 2) + "H:1V, aterro " +
                        formatComma(fill + 1, 2) + " -> " + formatComma(fill + 1, 2) + "H:1V."));
    // Platform 10 comes before platform 2 and fails; its record stays as it was.
    EXPECT_EQ(stored(10).tCut, off.tCut);
    EXPECT_TRUE(printed("1 plataforma(s) refeita(s) com os taludes do perfil."));
    EXPECT_TRUE(printed("  1 plataforma(s) nao refeita(s): veja a mensagem acima; os taludes ficaram como estavam."));
    EXPECT_TRUE(printed("  1 plataforma(s) sem taludes: CORRIGIRTALUDES nao mexe nelas. Se o alerta for degrau na "
                        "borda, ligue \"Taludes nas bordas\" em EDITARPLATAFORMA (ou preveja contencao); senao, o "
                        "alerta vem de outra superficie."));
}

TEST_F(PlatformEdits, SlopeCorrectionWithoutPlatforms) {
    // A group with this name stands for a pad with slopes that has no platform record, so the
    // command can only advise on it.
    ed->doc.groups[42] = "Plato com taludes 101.00";
    ed->runCommand("CORRIGIRTALUDES");
    ASSERT_GE(ed->history.size(), 3u);
    EXPECT_EQ(ed->history[ed->history.size() - 2],
              "  Plato do TALUDE: rode TALUDE de novo com o H:V acima, ou PLATOPLATAFORMA e depois CORRIGIRTALUDES.");
    EXPECT_EQ(lastLine().rfind("Nenhuma plataforma. Para TALUDE, TALUDELR, NIVELAR ou CORREDOR", 0), 0u);
    // A platform whose centre line is gone is reported and counted nowhere.
    VolAxisParams p;
    p.talude = true;
    // Steep enough to call for a correction, so the missing centre line is what keeps this
    // platform from being rebuilt.
    p.tCut = p.tFill = 0.1;
    p.axis = 999;
    ed->doc.meta["VOLEIXO:4"] = writeVolAxisParams(p);
    ed->history.clear();
    ed->runCommand("CORRIGIRTALUDES");
    EXPECT_TRUE(printed("  Plato 4: eixo/contorno apagado, use EDITARPLATAFORMA."));
    // Neither the totals nor the "Nenhuma plataforma" line may appear: a record exists, though
    // nothing could be rebuilt from it.
    EXPECT_EQ(ed->history.size(), 3u); // the limits, that line and the pad advice
}
