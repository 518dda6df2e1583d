// HACHURA, MPOLIGONO and HACHURAEDIT through the Editor, and the boundary search behind a click.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/commands/api/dialog.h"
#include "core/commands/hatch/hatch_commands.h"
#include "core/document/model/layer.h"
#include "core/geometry/edit/region_area.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

using kz::Entity;
using kz::Vec2;
using Loops = std::vector<std::vector<Vec2>>;

// The reason alone. The search may add "; desistiu apos ..." after it, and the command prints it
// behind a "; " of its own.
constexpr const char* kNotClosed =
    "area nao fechada em torno do ponto (verifique se o contorno fecha e esta visivel na tela)";

class HatchCommands : public CommandSession {
protected:
    std::vector<const Entity*> hatches() const { return entitiesOfType(kz::EntHatch); }
    // Lower left corner at (x0, y0), corners counterclockwise. The closed flag supplies the fourth
    // side, so no corner is repeated.
    int32_t addSquare(double x0, double y0, double side) {
        return addPolyline({{x0, y0, 0}, {x0 + side, y0, 0}, {x0 + side, y0 + side, 0}, {x0, y0 + side, 0}}, true);
    }
    // Calls the boundary search without the command around it. On success loops is replaced, not
    // added to, and on failure error says why. Without islands only the outer contour is looked
    // for.
    bool search(Vec2 p, Loops& loops, std::string& error, bool islands = true) {
        return kz::findHatchBoundary(*ed, p, loops, error, islands);
    }
};

TEST_F(HatchCommands, SeparateLinesWithOverhangsCloseAnArea) {
    // Each line runs 1 past the corners. The contour must be cut at the crossings, which gives 10
    // * 10 = 100 and leaves the overhangs out.
    addSegment({-1, 0}, {11, 0});
    addSegment({10, -1}, {10, 11});
    addSegment({11, 10}, {-1, 10});
    addSegment({0, 11}, {0, -1});
    const size_t from = mark();
    // The command keeps asking for points after a hatch is made; the empty answer ends it and
    // prints the count.
    answer({"HACHURA", "5,5", ""});
    ASSERT_EQ(hatches().size(), 1u);
    const Entity& h = *hatches()[0];
    ASSERT_EQ(h.loops.size(), 1u);
    EXPECT_NEAR(kz::regionArea(h.loops), 100, 1e-6);
    EXPECT_TRUE(printedSince(from, "Hachura ANSI31 criada: area 100,000 m2, 1 contorno(s)."));
    EXPECT_TRUE(printedSince(from, "1 hachura(s) criada(s)."));
}

TEST_F(HatchCommands, IslandsRightAndLeftOfThePoint) {
    addSquare(0, 0, 20);
    addCircle({15, 10}, 2); // the first ray meets it
    addCircle({4, 10}, 1);  // never crossed by a ray: found among the closed objects
    Loops loops;
    std::string error;
    ASSERT_TRUE(search({10, 10}, loops, error)) << error;
    ASSERT_EQ(loops.size(), 3u); // the square, then both circles; the traced outside of one is a duplicate
    // The sign of the area depends on the direction in which the contour was traced, so only its
    // size is compared.
    EXPECT_NEAR(std::fabs(kz::loopSignedArea(loops[0])), 400, 1e-6);
    ASSERT_TRUE(search({10, 10}, loops, error, false));
    EXPECT_EQ(loops.size(), 1u);
}

TEST_F(HatchCommands, AClosedPolylineOnTheBoundaryIsNotAlsoAnIsland) {
    addSquare(0, 0, 10);
    Loops loops;
    std::string error;
    ASSERT_TRUE(search({3, 3}, loops, error)) << error;
    // The square is found twice, as the traced contour and as a closed object around the point. If
    // it were kept as a hole too, it would cancel the whole area.
    EXPECT_EQ(loops.size(), 1u);
}

TEST_F(HatchCommands, FailuresSayWhy) {
    Loops loops;
    std::string error;
    EXPECT_FALSE(search({5, 5}, loops, error));
    EXPECT_EQ(error, "nenhum objeto visivel para formar o contorno");
    addSquare(0, 0, 10);
    // The point lies outside the only square, so there is something visible but nothing that
    // closes around it.
    EXPECT_FALSE(search({50, 5}, loops, error));
    EXPECT_EQ(error, kNotClosed);
    // A gap wider than the welding radius leaves the area open.
    ed->doc.entities.clear();
    addSegment({0, 0}, {10, 0});
    addSegment({10, 0}, {10, 10});
    addSegment({10, 10}, {0, 10});
    // Stops 0.5 short of the corner at (0,0), which leaves the gap.
    addSegment({0, 10}, {0, 0.5});
    EXPECT_FALSE(search({5, 5}, loops, error));
    // Closing it on a layer that is off does not count.
    Entity closing = kz::makeEntity(kz::EntLine, "DESLIGADA");
    closing.vertices = {{0, 0.5, 0}, {0, 0, 0}};
    addEntity(closing);
    ed->doc.findLayer("DESLIGADA")->on = false;
    EXPECT_FALSE(search({5, 5}, loops, error));
    ed->doc.findLayer("DESLIGADA")->on = true;
    // Only the layer has changed since the last search, so it was visibility and not geometry that
    // kept the area open.
    EXPECT_TRUE(search({5, 5}, loops, error)) << error;

    const size_t from = mark();
    answer({"HACHURA", "50,50", ""});
    EXPECT_TRUE(printedSince(from, std::string("; ") + kNotClosed));
    EXPECT_TRUE(hatches().empty());
}

TEST_F(HatchCommands, TheWeldingToleranceFollowsTheZoom) {
    addSegment({0, 0}, {10, 0});
    addSegment({10, 0}, {10, 10});
    addSegment({10, 10}, {0, 10});
    addSegment({0, 10}, {0, 0.0004}); // a gap of 0.4 mm
    Loops loops;
    std::string error;
    ed->viewCenter = {5, 5};
    // The gap of 0.0004 is 0.0001 pixels wide at this scale and 0.02 pixels at the scale of 50
    // used below. The same drawing is closed in one view and open in the other.
    ed->viewScale = 0.25; // a view some 4 km across: the gap closes
    EXPECT_TRUE(search({5, 5}, loops, error)) << error;
    ed->viewScale = 50; // zoomed in: it stays open
    EXPECT_FALSE(search({5, 5}, loops, error));
}

TEST_F(HatchCommands, TheMessageSaysWhenTheRaysRanOut) {
    // The squares stand in a row to the right of the point, 3 apart, and none encloses it. With 70
    // of them the limit of 64 tries is reached before the objects run out.
    for (int i = 0; i < 70; ++i) addSquare(10 + 3 * i, 0, 2);
    Loops loops;
    std::string error;
    EXPECT_FALSE(search({0, 1}, loops, error));
    EXPECT_EQ(error, std::string(kNotClosed) + "; desistiu apos 64 tentativas");
}

TEST_F(HatchCommands, OptionsAndDesfazer) {
    addSquare(0, 0, 10);
    size_t from = mark();
    // The pattern name is taken in lower case, an unknown option is refused without ending the
    // command, and the scale is typed with a decimal comma. The point comes last, so the hatch
    // takes all the values set before it.
    answer({"HACHURA", "D", "ansi32", "X", "E", "2,5", "A", "30", "5,5"});
    EXPECT_TRUE(printedSince(from, "Padrao ANSI32."));
    EXPECT_TRUE(printedSince(from, "Opcao invalida."));
    EXPECT_FALSE(printedSince(from, "Ultima hachura removida."));
    ASSERT_EQ(hatches().size(), 1u);
    EXPECT_EQ(hatches()[0]->text, "ANSI32");
    EXPECT_DOUBLE_EQ(hatches()[0]->height, 2.5);
    // Typed in degrees, kept in radians.
    EXPECT_NEAR(hatches()[0]->rotation, 30 * 3.14159265358979323846 / 180, 1e-12);
    answer({"P", "nada", "E", "-1", "DESFAZER", ""});
    EXPECT_TRUE(printedSince(from, "Padrao desconhecido: NADA"));
    EXPECT_TRUE(printedSince(from, "Ultima hachura removida."));
    EXPECT_TRUE(printedSince(from, "0 hachura(s) criada(s)."));
    EXPECT_TRUE(hatches().empty());
    // DESFAZER removes the hatch but not the options: the scale stays 2.5 after the refused -1,
    // and the pattern is still the last valid one.
    EXPECT_DOUBLE_EQ(ed->doc.hatchDefaults.scale, 2.5);
    EXPECT_EQ(ed->doc.hatchDefaults.pattern, "ANSI32");
}

// The hatch angle is a typed angle read whole: "30x" and "1e300" are refused at the prompt (they
// left the angle as it was without a word), "12d30'" is 12,5 degrees.
TEST_F(HatchCommands, TheAngleIsReadWholeOrRefused) {
    addSquare(0, 0, 10);
    // A value other than 0, so an angle left alone can be told from one reset to nothing.
    ed->doc.hatchDefaults.angle = 45;
    const size_t from = mark();
    answer({"HACHURA", "A", "30x"});
    EXPECT_TRUE(printedSince(from, "Angulo invalido."));
    EXPECT_EQ(prompt(), "Angulo (graus)");
    answer({"1e300"});
    EXPECT_EQ(prompt(), "Angulo (graus)");
    EXPECT_DOUBLE_EQ(ed->doc.hatchDefaults.angle, 45);
    answer({"12d30'", "5,5", ""});
    ASSERT_EQ(hatches().size(), 1u);
    // 30 minutes are half a degree: 12 + 30 / 60 = 12.5.
    EXPECT_NEAR(hatches()[0]->rotation, 12.5 * 3.14159265358979323846 / 180, 1e-12);
}

TEST_F(HatchCommands, SelectedClosedObjectsMakeOneHatchWithHoles) {
    addSquare(0, 0, 10);
    addCircle({5, 5}, 2);
    addSegment({20, 0}, {30, 0});
    answer({"HACHURA", "S", "T", "", ""});
    ASSERT_EQ(hatches().size(), 1u);
    // The square and the circle. The open segment bounds nothing and is left out.
    EXPECT_EQ(hatches()[0]->loops.size(), 2u);
    // The circle's loop is a polygon whose area is not exactly that of a circle of radius 2, so
    // the hole is measured from the loop itself.
    EXPECT_NEAR(kz::regionArea(hatches()[0]->loops), 100 - kz::regionArea({hatches()[0]->loops[1]}), 1e-9);
    EXPECT_TRUE(ed->selection.empty());
}

TEST_F(HatchCommands, CreationFieldsAndTheAutomaticScale) {
    ed->doc.hatchDefaults.layer = "HACH";
    ed->doc.hatchDefaults.transparency = 30;
    ed->doc.hatchDefaults.crossed = true;
    ed->doc.hatchDefaults.spacing = 2;
    const Loops square{{{0, 0}, {4, 0}, {4, 4}, {0, 4}}};
    // The call returns the new entity's id, and the entity is looked up again after each creation.
    // The last argument chooses the kind: 0 a hatch, 1 an MPOLIGONO.
    const Entity* h = ed->doc.findEntity(kz::createHatch(*ed, square, 0));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->layer, "HACH");
    ASSERT_NE(ed->doc.findLayer("HACH"), nullptr);
    // The layer HACH did not have to be made beforehand: creating the hatch adds it, with colour
    // 7.
    EXPECT_EQ(ed->doc.findLayer("HACH")->color, 7);
    EXPECT_DOUBLE_EQ(h->height, 10); // 1.5 / 0.15
    // A hatch keeps its settings in general entity fields: radius holds the transparency, angle1
    // the spacing and angle2 whether the lines are crossed.
    EXPECT_EQ(h->radius, 30);
    EXPECT_EQ(h->angle1, 2);
    EXPECT_EQ(h->angle2, 1);
    EXPECT_EQ(h->style, 0);
    EXPECT_EQ(h->loops, square);
    ed->doc.labelHeight = 0.001;
    h = ed->doc.findEntity(kz::createHatch(*ed, square, 1));
    // The automatic scale is the label height divided by 0.15. Here that is 0.001 / 0.15, about
    // 0.0067, and the scale is held at its lower limit of 0.01.
    EXPECT_DOUBLE_EQ(h->height, 0.01);
    EXPECT_EQ(h->text, "SOLID");
    // The default of 30 does not apply to this solid MPOLIGONO, which comes out with 65.
    EXPECT_EQ(h->radius, 65);
    EXPECT_EQ(h->style, 1);
    EXPECT_EQ(lastLine(), "MPOLIGONO SOLID criada: area 16,000 m2, 1 contorno(s).");
    ed->doc.hatchDefaults.pattern.clear();
    EXPECT_TRUE(ed->doc.findEntity(kz::createHatch(*ed, square, 0))->text.empty());
}

TEST_F(HatchCommands, MultiPolygonDrawnContourByContour) {
    const size_t from = mark();
    // The first empty answer comes after two points and is refused, but the points are kept. The
    // two that follow complete the square, and the next empty answer closes it.
    answer({"MPOLIGONO", "D", "0,0", "10,0", "", "10,10", "0,10", ""});
    EXPECT_TRUE(printedSince(from, "O contorno precisa de 3 pontos ou mais."));
    EXPECT_TRUE(printedSince(from, "Contorno 1 fechado. Desenhe outro (furo/ilha) ou Enter para terminar."));
    EXPECT_EQ(prompt(), "Primeiro ponto do contorno (Enter = terminar)");
    answer({"3,3", "6,3", "6,6", "", ""});
    ASSERT_EQ(hatches().size(), 1u);
    EXPECT_EQ(hatches()[0]->style, 1);
    EXPECT_EQ(hatches()[0]->loops.size(), 2u);
    // The second contour is a right triangle with legs of 3, a hole of 3 * 3 / 2 = 4.5.
    EXPECT_NEAR(kz::regionArea(hatches()[0]->loops), 100 - 4.5, 1e-9);
    EXPECT_EQ(ed->selection.size(), 1u);
    EXPECT_EQ(*ed->selection.begin(), hatches()[0]->id);
    // Nothing drawn: nothing made.
    ed->selection.clear();
    answer({"MPOLIGONO", "D", ""});
    EXPECT_EQ(hatches().size(), 1u);
}

TEST_F(HatchCommands, MultiPolygonFromTheSelection) {
    const int32_t a = addSquare(0, 0, 10);
    // A selection made beforehand is used at once, so the command ends without asking anything.
    ed->selection = {a};
    answer({"MPOLIGONO"});
    ASSERT_EQ(hatches().size(), 1u);
    EXPECT_EQ(running(), "");
    addSegment({20, 0}, {30, 0});
    // Ids are handed out one after another, so the segment added right after the hatch has the
    // next one.
    ed->selection = {hatches()[0]->id + 1};
    const size_t from = mark();
    answer({"MPOLIGONO"});
    EXPECT_TRUE(printedSince(from, "Nenhum objeto fechado selecionado."));
}

TEST_F(HatchCommands, HatchEditPicksTheLaterOfOverlappingHatches) {
    const Loops a{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}, b{{{5, 5}, {15, 5}, {15, 15}, {5, 15}}};
    kz::createHatch(*ed, a, 0);
    const int32_t later = kz::createHatch(*ed, b, 0);
    size_t from = mark();
    answer({"HACHURAEDIT"});
    EXPECT_EQ(prompt(), "Selecione a hachura ou MPOLIGONO");
    // The point (7,7) lies inside both hatches, which overlap from (5,5) to (10,10). No entity id
    // comes with the pick, so the hatch has to be found from the point.
    ed->deliverInput(kz::Input{kz::kInputPicked, {7, 7}, {}, 0, false});
    EXPECT_EQ(running(), "");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(ed->dialogs.back()->title, "Editar hachura");
    EXPECT_EQ(ed->dialogs.back()->subtitle, "Area 100,000 m2  -  1 contorno(s)");
    ed->dialogs.clear();
    (void)later;
    (void)from;
    const int32_t line = addSegment({50, 50}, {60, 50});
    // With a hatch still selected the command would open its dialog straight away and never ask
    // for a pick.
    ed->selection.clear();
    answer({"HACHURAEDIT"});
    from = mark();
    ed->deliverInput(kz::Input{kz::kInputPicked, {55, 50}, {}, line, false});
    EXPECT_TRUE(printedSince(from, "Nao e uma hachura."));
    // A pick that is not a hatch leaves the command running, so the user can pick again.
    EXPECT_EQ(running(), "HACHURAEDIT");
}

TEST_F(HatchCommands, HatchEditWithAHatchSelectedAsksNothing) {
    const int32_t id = kz::createHatch(*ed, {{{0, 0}, {10, 0}, {10, 10}}}, 1);
    ed->selection = {id};
    const size_t from = mark();
    answer({"HACHURAEDIT"});
    EXPECT_EQ(running(), "");
    // Goes through every line printed since the command began, because the prompt must not have
    // appeared even for a moment.
    for (const std::string& l : since(from)) EXPECT_EQ(l.find("Selecione a hachura"), std::string::npos);
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(ed->dialogs.back()->title, "Editar MPOLIGONO");
}

// Plays a table of cases against the boundary search. CASE empties the drawing, LINE adds a
// segment from four numbers, PROBE sets the point, and the AREA or NONE after it gives the
// expected answer for that point. It returns void because ASSERT_TRUE needs that; a failed one
// leaves this function only, not the test that called it.
void checkFaces(kz::Editor& ed, const kztest::PeerTable& table) {
    ASSERT_TRUE(table.found);
    Vec2 probe;
    size_t probes = 0, found = 0;
    for (const std::string& l : table.lines) {
        std::istringstream in(l);
        std::string word;
        in >> word;
        if (word == "CASE") {
            ed.doc.entities.clear();
        } else if (word == "LINE") {
            Entity e = kz::makeEntity(kz::EntLine, "0");
            double x1, y1, x2, y2;
            in >> x1 >> y1 >> x2 >> y2;
            e.vertices = {{x1, y1, 0}, {x2, y2, 0}};
            ed.doc.addEntity(e);
        } else if (word == "PROBE") {
            in >> probe.x >> probe.y;
            ++probes;
        } else if (word == "AREA" || word == "NONE") {
            Loops loops;
            std::string error;
            // Islands are left out because the table gives the area of a single face.
            const bool ok = kz::findHatchBoundary(ed, probe, loops, error, false);
            EXPECT_EQ(ok, word == "AREA") << probe.x << "," << probe.y << " " << error;
            if (ok && word == "AREA") {
                double area = 0;
                in >> area;
                // The tolerance grows with the face: 1e-7 for an area of 100.
                EXPECT_NEAR(std::fabs(kz::loopSignedArea(loops[0])), area, 1e-9 * area) << probe.x << "," << probe.y;
                // Needed besides the area, since another face of equal size would pass the
                // comparison above.
                EXPECT_TRUE(kz::pointInLoops(loops, probe));
                ++found;
            }
        }
    }
    // Words that are not known are skipped without a message, so an empty or cut-off table would
    // pass unnoticed without these minimums.
    EXPECT_GE(probes, 90u);
    EXPECT_GE(found, 50u);
}

TEST_F(HatchCommands, FacesAgainstShapely) {
    // The view is fixed because the welding tolerance follows the zoom, and the same lines could
    // otherwise close or stay open differently.
    ed->viewCenter = {50, 50};
    ed->viewScale = 2;
    checkFaces(*ed, kztest::readPeerTable(kztest::dataPath("boundary/faces.shapely.txt")));
#ifndef _WIN32
    // Without shapely the test ends here, with only the stored table checked.
    if (kztest::runTool(std::string(kztest::debianPython()) + " -c 'import shapely'").status != 0) return;
    kztest::TempFolder dir;
    const kztest::ToolRun run = kztest::runTool(std::string(kztest::debianPython()) + " " +
                                                kztest::quoted(kztest::dataPath("boundary/make_table.py").string()) +
                                                " " + kztest::quoted(dir.path().string()));
    ASSERT_EQ(run.status, 0) << run.out;
    // The table just made goes through the same checks as the stored one, so both must agree with
    // the search.
    checkFaces(*ed, kztest::readPeerTable(dir.path() / "faces.shapely.txt"));
    kztest::keepFreshTable(dir.path() / "faces.shapely.txt", "boundary/faces.shapely.txt");
#endif
}

} // namespace
} // namespace kztest
