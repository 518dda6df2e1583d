// GOTA, SETASDECLIV and BACIA driven through the Editor as a user drives them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/design/hydrology/catchment.h"
#include "core/design/hydrology/hydrology_values.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/text/number_text.h"
#include "core/geometry/tin/surface.h"
#include "support/editor_session.h"
#include "tests/design/hydrology/hydro_fixtures.h"

namespace {

// A funnel to (50, 50) over [0, 100]^2 on 5 m cells.
kz::Surface funnel(const std::string& name = "TN") {
    // Twenty cells of 5 m put a grid vertex exactly on (50, 50), so the lowest point is a real
    // vertex at z = 100. The ground rises 0.1 m per metre from there, to about 107.07 at the
    // corners.
    return hydrotest::gridSurface(
        20, 5, [](double x, double y) { return 100 + 0.1 * std::hypot(x - 50, y - 50); }, 0, 0, name);
}

class HydrologyCommands : public kztest::EditorSession {
protected:
    void click(kz::Vec2 p) { ed->deliverInput(kz::Input{kz::kInputPoint, p, {}, 0, false}); }
    // The matches come in document order, so a test can index them by the order in which a command
    // drew them. They point at the document's own entities, so read them before another command
    // changes the drawing.
    std::vector<const kz::Entity*> onLayer(const std::string& layer) const {
        std::vector<const kz::Entity*> found;
        for (const kz::Entity& e : ed->doc.entities)
            if (e.layer == layer) found.push_back(&e);
        return found;
    }
};

TEST_F(HydrologyCommands, EveryToolRefusesADrawingWithoutATerrainSurface) {
    // The first pass has no surface at all, the second only a derived one. The derived one has the
    // same geometry as a good terrain, so its name alone must cause the refusal.
    for (bool derivedOnly : {false, true}) {
        ed->doc.surfaces.clear();
        if (derivedOnly) ed->doc.surfaces.push_back(funnel("VOL-1")); // a cut/fill map is no terrain
        for (const char* name : {"GOTA", "SETASDECLIV", "BACIA"}) {
            // Without this, the message printed by the previous tool would satisfy the check for
            // the next one.
            ed->history.clear();
            line(name);
            EXPECT_EQ(prompt(), "<none>") << name;
            EXPECT_TRUE(printed("Precisa de uma superficie.")) << name;
        }
    }
}

TEST_F(HydrologyCommands, WaterDropsUntilEnterOnTheTerrainSurfaceNotTheFirstOne) {
    // The flat surface comes first in the list and also lies under both good clicks. A tool that
    // simply took the first surface would find no slope there and draw no path.
    ed->doc.surfaces.push_back(hydrotest::gridSurface(
        4, 50, [](double, double) { return 7; }, 0, 0, "VOL-1"));
    ed->doc.surfaces.push_back(funnel());
    line("GOTA");
    EXPECT_EQ(prompt(), "Clique onde cai a gota d'agua (Enter = fim)");
    const size_t undo = ed->undoStack.size();
    click({80.2, 61.9});
    click({20.4, 30.3});
    click({300, 300}); // off the surface
    EXPECT_TRUE(printed("Ponto fora da superficie ou em local plano/depressao."));
    EXPECT_EQ(prompt(), "Clique onde cai a gota d'agua (Enter = fim)");
    line("");
    EXPECT_EQ(prompt(), "<none>");
    // Each click that draws a path is its own undo step, so two good clicks add 2. The click off
    // the surface adds none and leaves the command waiting.
    EXPECT_EQ(ed->undoStack.size(), undo + 2);
    const std::vector<const kz::Entity*> paths = onLayer("D-FLUXO");
    ASSERT_EQ(paths.size(), 2u);
    ASSERT_NE(ed->doc.findLayer("D-FLUXO"), nullptr);
    EXPECT_EQ(ed->doc.findLayer("D-FLUXO")->color, 5);
    const kz::Entity& first = *paths[0];
    EXPECT_EQ(first.type, kz::EntPolyline);
    EXPECT_EQ(first.color, 256);
    const kz::Vec3 a = first.vertices.front(), b = first.vertices.back();
    double z0 = 0;
    // Index 1 is the funnel. The path must start exactly at the clicked point, at the height
    // interpolated on that surface.
    ASSERT_TRUE(ed->doc.surfaces[1].elevationAt({80.2, 61.9}, z0));
    EXPECT_EQ(a, (kz::Vec3{80.2, 61.9, z0}));
    // The end only has to be near the bottom: 3 m is less than one 5 m cell.
    EXPECT_LT(std::hypot(b.x - 50, b.y - 50), 3);
    // The expected text is built from the drawn polyline, so the printed length, drop and mean
    // slope must agree with the entity itself.
    const double len = first.length(), drop = a.z - b.z;
    EXPECT_TRUE(printed("Caminho da agua: " + kz::formatComma(len, 2) + " m, desnivel " + kz::formatComma(drop, 3) +
                        " m, declividade media " + kz::formatComma(drop / len * 100, 2) + "% (termina em " +
                        kz::formatComma(b.x, 2) + ", " + kz::formatComma(b.y, 2) + ", cota " + kz::formatComma(b.z, 3) +
                        ")."));
}

TEST_F(HydrologyCommands, AClickAfterTheSurfaceWasDeletedSaysSoAndEnds) {
    for (const char* name : {"GOTA", "BACIA"}) {
        ed->doc.surfaces = {funnel()};
        line(name);
        // BACIA asks for the capture radius before the point. The empty line accepts the default,
        // so that both tools are waiting for a click when the surface goes.
        if (std::string(name) == "BACIA") line("");
        // The surface vanishes while the command is waiting. The command therefore has to look it
        // up again at the click, since a reference kept from its start would dangle.
        ed->doc.surfaces.clear();
        ed->history.clear();
        click({50, 50});
        EXPECT_EQ(prompt(), "<none>") << name;
        EXPECT_TRUE(printed("A superficie de terreno nao existe mais; o comando termina.")) << name;
        EXPECT_TRUE(ed->doc.entities.empty());
    }
}

TEST_F(HydrologyCommands, CatchmentHatchesLabelsAndHandsItsValuesToTheRationalMethod) {
    ed->doc.surfaces.push_back(funnel());
    // This reference holds only while the list of surfaces stays unchanged, as it does to the end
    // of this test.
    const kz::Surface& s = ed->doc.surfaces[0];
    kz::hydrologyValues().captureRadius = 1;
    line("BACIA");
    // The remembered radius is raised to a cell of the surface's height grid.
    EXPECT_EQ(prompt(), "Raio de captura em torno do ponto de saida (m) <" + kz::formatFixed(s.gridCell, 3) + ">");
    line("");
    EXPECT_EQ(prompt(), "Clique no ponto de saida (exutorio: bueiro, boca de lobo, talvegue)");
    click({-40, 50}); // nothing drains there
    EXPECT_TRUE(printed("Nenhuma area escoa para este ponto (clique sobre a superficie, num ponto baixo/talvegue)."));
    EXPECT_EQ(prompt(), "Clique no ponto de saida (exutorio: bueiro, boca de lobo, talvegue)");
    // Counted after the failed click, so the single step expected below belongs to the good click
    // alone, with hatch and label undone together.
    const size_t undo = ed->undoStack.size();
    click({50, 50});
    EXPECT_EQ(prompt(), "<none>");
    EXPECT_EQ(ed->undoStack.size(), undo + 1);

    // Traced with the same outlet and the radius that Enter accepted, so the rings and the values
    // handed on can be compared exactly.
    const kz::CatchmentResult want = kz::traceCatchment(s, {50, 50}, s.gridCell);
    const std::vector<const kz::Entity*> drawn = onLayer("D-BACIA");
    ASSERT_EQ(drawn.size(), 2u);
    const kz::Entity& hatch = *drawn[0];
    EXPECT_EQ(hatch.type, kz::EntHatch);
    EXPECT_EQ(hatch.text, "SOLID");
    EXPECT_EQ(hatch.height, 1);
    EXPECT_EQ(hatch.radius, 70);
    EXPECT_EQ(hatch.style, 1);
    EXPECT_EQ(hatch.loops, want.rings);
    // Only the hatch ends up selected, not its label.
    EXPECT_EQ(ed->selection, (std::set<int32_t>{hatch.id}));
    const kz::Entity& label = *drawn[1];
    EXPECT_EQ(label.type, kz::EntText);
    // Square metres divided by 10000 give hectares: the funnel's 10000 m2 reads "A = 1,0000 ha".
    EXPECT_EQ(label.text, "A = " + kz::formatComma(want.area / 10000, 4) + " ha");
    EXPECT_EQ(label.height, ed->doc.labelHeight);
    EXPECT_EQ(label.vertices[0], (kz::Vec3{50 + ed->doc.labelHeight, 50 + ed->doc.labelHeight, 0}));
    EXPECT_EQ(ed->doc.findLayer("D-BACIA")->color, 5);

    // A reference to the shared inputs, not a copy, so the checks after the second run see the new
    // values through it.
    const kz::RationalInputs& handed = kz::hydrologyCalculators().rational;
    EXPECT_NEAR(handed.areaHa, 1.0, 1e-9); // the whole square drains to the bottom
    EXPECT_EQ(handed.thalwegM, want.longestFlow);
    EXPECT_EQ(handed.dropM, want.zMax - want.zMin);
    EXPECT_TRUE(printed("Bacia de contribuicao (aproximada pelo TIN): area " + kz::formatComma(want.area, 1) + " m2 (" +
                        kz::formatComma(want.area / 10000, 4) + " ha), talvegue ~" +
                        kz::formatComma(want.longestFlow, 1) + " m, desnivel " +
                        kz::formatComma(want.zMax - want.zMin, 2) + " m. Use RACIONAL para a vazao."));

    // A second run at another outlet replaces the values: a radius typed below half a cell is
    // raised to half a cell.
    line("BACIA");
    line("0.01");
    // This outlet is the centre of a cell at the east edge, high on the funnel. Little ground
    // drains to it, so the area must fall below 0.1 ha from the 1 ha of the first run.
    click({97.5, 52.5});
    const kz::CatchmentResult second = kz::traceCatchment(s, {97.5, 52.5}, 0.5 * s.gridCell);
    EXPECT_NEAR(handed.areaHa, second.area / 10000, 1e-12);
    EXPECT_LT(handed.areaHa, 0.1);
    EXPECT_EQ(handed.thalwegM, second.longestFlow);
}

TEST_F(HydrologyCommands, CatchmentOverItsTriangleCapSaysSo) {
    // One triangle over the cap, all alike: refused before anything is looked up.
    kz::Surface big;
    big.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The <= makes one triangle more than the cap. All share the same three vertices, which keeps
    // the mesh cheap to make.
    for (size_t t = 0; t <= kz::kMaxCatchmentTriangles; ++t) big.triangles.insert(big.triangles.end(), {0, 1, 2});
    ed->doc.surfaces.push_back(std::move(big));
    line("BACIA");
    line("");
    click({0.2, 0.2});
    EXPECT_TRUE(printed("Superficie com " + std::to_string(kz::kMaxCatchmentTriangles + 1) +
                        " triangulos: a bacia e tracada em superficies de ate " +
                        std::to_string(kz::kMaxCatchmentTriangles) + " triangulos."));
    // The trace returns no rings both for a surface over the cap and for an outlet that nothing
    // drains to, so the command has to tell the two apart. Here it also ends instead of asking for
    // another point.
    EXPECT_FALSE(printed("Nenhuma area escoa para este ponto (clique sobre a superficie, num ponto baixo/talvegue)."));
    EXPECT_EQ(prompt(), "<none>");
    EXPECT_TRUE(ed->doc.entities.empty());
}

TEST_F(HydrologyCommands, SlopeArrowsFitTheSpacingAndLeaveNoUndoStepWithoutArrows) {
    // 2,000 m across: a remembered 10 stays, 1 becomes 50.
    ed->doc.surfaces.push_back(hydrotest::gridSurface(4, 500, [](double, double y) { return 0.01 * y; }));
    line("SETASDECLIV");
    EXPECT_EQ(prompt(), "Espacamento das setas (m) <10>");
    ed->keyDown(kz::Key::Esc);
    // A remembered spacing that is too small is replaced by a fresh default, not raised to the
    // smallest accepted one: 10 was accepted above, yet 1 gives 50.
    kz::hydrologyValues().arrowSpacing = 1;
    line("SETASDECLIV");
    EXPECT_EQ(prompt(), "Espacamento das setas (m) <50>");
    const size_t undo = ed->undoStack.size();
    line("200");
    EXPECT_EQ(prompt(), "<none>");
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    // 2000 m at a spacing of 200 m gives 10 arrows along each side, 100 in all.
    EXPECT_TRUE(printed("100 setas de declividade (sentido do escoamento e rampa em %) na camada D-SETAS."));
    const std::vector<const kz::Entity*> drawn = onLayer("D-SETAS");
    // Each arrow is a polyline followed by its slope text, so 100 arrows make 200 entities and the
    // first text is at index 1.
    ASSERT_EQ(drawn.size(), 200u);
    EXPECT_EQ(ed->doc.findLayer("D-SETAS")->color, 4);
    EXPECT_EQ(drawn[0]->type, kz::EntPolyline);
    EXPECT_EQ(drawn[0]->vertices.size(), 5u);
    EXPECT_EQ(drawn[1]->text, "1,0%");
    // The text height follows the typed spacing: 0.14 x 200 = 28.
    EXPECT_NEAR(drawn[1]->height, 0.14 * 200, 1e-12);

    // Flat ground: no arrow, no layer, no undo step, the drawing as unmodified as it was.
    ed->doc.surfaces = {hydrotest::gridSurface(4, 500, [](double, double) { return 3; })};
    ed->doc.entities.clear();
    // Cleared here so that the check below sees only what the run on flat ground does.
    ed->modified = false;
    const size_t before = ed->undoStack.size();
    ed->history.clear();
    line("SETASDECLIV");
    line("");
    EXPECT_TRUE(printed("0 setas de declividade (sentido do escoamento e rampa em %) na camada D-SETAS."));
    // The count of 0 is still printed, but a run that draws nothing must not leave an undo step
    // that would appear to do nothing.
    EXPECT_EQ(ed->undoStack.size(), before);
    EXPECT_FALSE(ed->modified);
    EXPECT_TRUE(ed->doc.entities.empty());
}

} // namespace
