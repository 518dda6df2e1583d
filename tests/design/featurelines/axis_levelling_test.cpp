#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/design/featurelines/axis_levelling.h"
#include "core/design/grading/levelling/axis_levels.h"
#include "core/document/editor/undo_snapshot.h"
#include "tests/design/grading/grading_fixture.h"

namespace kztest {
namespace {

class AxisLevelling : public GradingSession {
protected:
    kz::Alignment& addAxis(double length, double interval = 20) {
        kz::Alignment a;
        a.name = "EIXO-" + std::to_string(ed->doc.alignments.size() + 1);
        a.pis = {{0, 0}, {length, 0}};
        a.rebuildElements();
        a.stationInterval = interval;
        ed->doc.alignments.push_back(std::move(a));
        ed->doc.assignIds();
        return ed->doc.alignments.back();
    }
    size_t count(int32_t type) const {
        size_t n = 0;
        for (const kz::Entity& e : ed->doc.entities.items()) n += e.type == type ? 1 : 0;
        return n;
    }
    // NIVELAREIXO over the one selected axis with the answers from the band width on.
    void level(int32_t axis, const std::vector<std::string>& answers) {
        ed->selection = {axis};
        line("NIVELAREIXO");
        for (const std::string& a : answers) line(a);
    }
};

TEST_F(AxisLevelling, OffsetsOfTheBand) {
    EXPECT_EQ(kz::axisLevelOffsets(5, 2), (std::vector<double>{-5, -4, -2, 0, 2, 4, 5}));
    EXPECT_EQ(kz::axisLevelOffsets(0, 2), (std::vector<double>{0}));
    EXPECT_EQ(kz::axisLevelOffsets(4, 2), (std::vector<double>{-4, -2, 0, 2, 4})); // 4 is the edge, once
}

TEST_F(AxisLevelling, LineSourcePointsAndElevations) {
    const kz::AxisSource src = kz::AxisSource::ofLine({{0, 0, 10}, {10, 0, 20}, {10, 10, 30}});
    EXPECT_EQ(src.chainages, (std::vector<double>{0, 10, 20}));
    struct Case {
        double station, offset;
        kz::Vec2 point;
        double z;
    };
    const Case cases[] = {
        {5, 2, {5, -2}, 15},    // right of +x is -y
        {10, 0, {10, 0}, 20},   // a vertex belongs to the segment ending there
        {15, -1, {9, 5}, 25},   // left of +y is -x
        {25, 0, {10, 10}, 30},  // past the end: clamped on the last segment
        {-3, 0, {0, 0}, 10},    // before the start: clamped on the first
    };
    for (const Case& c : cases) {
        kz::Vec2 p;
        double z = 0;
        ASSERT_TRUE(src.pointAt(c.station, c.offset, p, z));
        EXPECT_NEAR(p.x, c.point.x, 1e-12) << c.station;
        EXPECT_NEAR(p.y, c.point.y, 1e-12) << c.station;
        EXPECT_NEAR(z, c.z, 1e-12) << c.station;
    }
}

// A 100 m straight alignment over a plane; the tributary sums are exact for these stations.
TEST_F(AxisLevelling, StraightAlignmentOverAPlaneGivesKnownTotals) {
    struct Case {
        std::function<double(double, double)> terrain;
        std::string band, across, design, fall;
        std::string message;
    };
    const Case cases[] = {
        // Fill of 1 m over 100 x 10 m; offsets -5 -4 -2 0 2 4 5.
        {[](double, double) { return 100.0; }, "5", "2", "101", "0",
         "Nivelamento pelo eixo: 42 nos em 6 estacas; corte 0,00, aterro 1000,00 m3."},
        // z = 100 + 0.01 x against 100.5: d = 0.5, 0.3, 0.1, -0.1, -0.3, -0.5 over lengths 10, 20, ... 10.
        {[](double x, double) { return 100 + 0.01 * x; }, "5", "2", "100.5", "0",
         "Nivelamento pelo eixo: 42 nos em 6 estacas; corte 130,00, aterro 130,00 m3."},
        // On the axis only: areas of the profile.
        {[](double x, double) { return 100 + 0.01 * x; }, "0", "2", "100.5", "0",
         "Nivelamento pelo eixo: 6 nos em 6 estacas; corte 13,00, aterro 13,00 m2 (so no eixo: area do perfil)."},
        // A cross-fall of -2 % over a 5 m band at offsets 0 and +-5: the edges 0.10 m lower, each
        // standing for 2.5 m of the band: 100 x (5 x 1 + 2 x 2.5 x 0.9).
        {[](double, double) { return 100.0; }, "5", "5", "101", "-2",
         "Nivelamento pelo eixo: 18 nos em 6 estacas; corte 0,00, aterro 950,00 m3."},
    };
    for (const Case& c : cases) {
        ed->doc.surfaces.clear();
        addPlane("TN", -10, -20, 110, 20, c.terrain);
        const int32_t id = addAxis(100).id;
        level(id, {c.band, "", c.across, c.design, c.fall});
        EXPECT_EQ(lastLine(), c.message);
        EXPECT_EQ(prompt(), "<none>");
        ed->undo();
        EXPECT_EQ(count(kz::EntText), 0u);
        ed->doc.alignments.clear();
    }
}

TEST_F(AxisLevelling, MarksTableAndOneUndo) {
    addFlat("TN", -10, -20, 110, 20, 100);
    ed->doc.labelHeight = 1;
    const int32_t id = addAxis(40).id;
    level(id, {"0", "20", "", "99.5", ""});
    // Stations 0, 20, 40 on the axis: a point and three labels each, then the table.
    EXPECT_EQ(count(kz::EntPoint), 3u);
    const kz::Entity* design = nullptr;
    for (const kz::Entity& e : ed->doc.entities.items())
        if (e.type == kz::EntText && e.text == "C 0,50") design = &e;
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->color, 5);
    EXPECT_EQ(design->layer, "NIVELAMENTO");
    EXPECT_NEAR(design->height, 0.8, 1e-12);
    bool tableTitle = false;
    for (const kz::Entity& e : ed->doc.entities.items()) tableTitle |= e.text == "NIVELAMENTO PELO EIXO";
    EXPECT_TRUE(tableTitle);
    bool lengthRow = false, bandRow = false;
    for (const kz::Entity& e : ed->doc.entities.items()) {
        lengthRow |= e.text == "40,00 m";
        bandRow |= e.text == "0,00 m";
    }
    EXPECT_TRUE(lengthRow);
    EXPECT_TRUE(bandRow);
    // Every mark and the table are one group, one undo step.
    int32_t group = -1;
    for (const kz::Entity& e : ed->doc.entities.items())
        if (e.type == kz::EntPoint) group = e.group;
    EXPECT_GT(group, 0);
    ed->undo();
    EXPECT_EQ(count(kz::EntPoint), 0u);
    EXPECT_EQ(count(kz::EntText), 0u);
    // The constant elevation of step 4 is an undo step of its own.
    ASSERT_EQ(ed->doc.alignments[0].pvis.size(), 2u);
    EXPECT_EQ(ed->doc.alignments[0].pvis[1].station, 40);
    ed->undo();
    EXPECT_TRUE(ed->doc.alignments[0].pvis.empty());
}

TEST_F(AxisLevelling, DesignElevationStep) {
    addFlat("TN", -10, -20, 110, 20, 100);
    kz::Alignment& a = addAxis(100);
    a.pvis = {{0, 100, 0}};
    const int32_t id = a.id;
    level(id, {"", "", ""});
    EXPECT_EQ(prompt().rfind("Cota de projeto: numero = cota constante;", 0), 0u);
    line("");
    EXPECT_EQ(lastLine(), "O alinhamento ainda nao tem cotas: digite uma cota constante ou P para a planilha.");
    line("x1");
    EXPECT_EQ(lastLine(), "Valor invalido.");
    line("102,5");
    ASSERT_EQ(ed->doc.alignments[0].pvis.size(), 2u);
    EXPECT_EQ(ed->doc.alignments[0].pvis[0].station, 0);
    EXPECT_EQ(ed->doc.alignments[0].pvis[1].station, 100);
    EXPECT_EQ(ed->doc.alignments[0].pvis[1].elevation, 102.5);
    EXPECT_EQ(prompt().rfind("Caimento transversal a partir do eixo", 0), 0u);
    ed->cancelCommand();
    // "P": the grade sheet after the command; a polyline with a constant becomes a feature line.
    level(id, {"", "", "", "p"});
    EXPECT_EQ(lastLine(), "Edite as cotas na planilha e clique em \"Gerar nivelamento\".");
    EXPECT_EQ(prompt(), "<none>");
    ASSERT_EQ(ed->dialogs.size(), 1u); // the spreadsheet window
    ed->closeDialog();
    // An alignment without any profile point gets one per PI in the sheet, from the terrain.
    const int32_t bare = addAxis(60).id;
    level(bare, {"", "", "", "P"});
    ASSERT_EQ(ed->doc.findAlignment(bare)->pvis.size(), 2u);
    EXPECT_NEAR(ed->doc.findAlignment(bare)->pvis[1].elevation, 100, 1e-9);
    ed->closeDialog();
    const int32_t poly = addPolyline({{0, 5, 0}, {50, 5, 0}, {100, 5, 0}});
    level(poly, {"2", "25", "", "101"});
    const kz::Entity& e = *ed->doc.findEntity(poly);
    EXPECT_EQ(e.style, 1);
    EXPECT_EQ(e.vertices[1].z, 101);
    line("0");
    EXPECT_EQ(lastLine(), "Nivelamento pelo eixo: 15 nos em 5 estacas; corte 0,00, aterro 400,00 m3.");
}

TEST_F(AxisLevelling, StartAndPick) {
    line("NIVELAREIXO");
    EXPECT_EQ(lastLine(), "Precisa de uma superficie de terreno (SUPERFICIE).");
    EXPECT_EQ(prompt(), "<none>");
    // A cut/fill map is no terrain to level against.
    addFlat("VOL-X", -10, -20, 110, 20, 0);
    line("NIVELAREIXO");
    EXPECT_EQ(lastLine(), "Precisa de uma superficie de terreno (SUPERFICIE).");
    addFlat("TN", -10, -20, 110, 20, 100);
    kz::Alignment& a = addAxis(100, 25);
    const int32_t id = a.id;
    line("NIVELAREIXO");
    EXPECT_EQ(prompt(), "Selecione o alinhamento, a linha de recurso ou a polilinha");
    pick(0, {500, 500});
    EXPECT_EQ(lastLine(), "Selecione um alinhamento ou uma linha/polilinha.");
    pick(id);
    EXPECT_EQ(ed->selection.count(id), 1u);
    EXPECT_EQ(prompt(), "Largura da faixa para cada lado do eixo (m; 0 = so no eixo) <5>");
    ed->cancelCommand();
    // One selected alignment starts at the band width and offers its station interval.
    ed->selection = {id};
    line("NIVELAREIXO");
    line("");
    EXPECT_EQ(prompt(), "Espacamento ao longo do eixo (m) <25>");
    ed->cancelCommand();
    // The levelling samples the terrain although the cut/fill map comes first: fill of 1 m.
    level(id, {"0", "", "", "101", ""});
    EXPECT_EQ(lastLine(), "Nivelamento pelo eixo: 5 nos em 5 estacas; corte 0,00, aterro 100,00 m2 (so no eixo: area "
                          "do perfil).");
}

// A PVI 0.5 micrometre past a regular station is the same station; the line's own vertex
// elevations are its design when Enter keeps them.
TEST_F(AxisLevelling, NearStationsMergeAndALineKeepsItsElevations) {
    addFlat("TN", -10, -20, 110, 20, 100);
    kz::Alignment& a = addAxis(100);
    a.pvis = {{0, 101, 0}, {20.0000005, 101, 0}, {100, 101, 0}};
    level(a.id, {"0", "20", "", "", ""});
    EXPECT_EQ(lastLine(), "Nivelamento pelo eixo: 6 nos em 6 estacas; corte 0,00, aterro 100,00 m2 (so no eixo: area "
                          "do perfil).");
    const int32_t poly = addPolyline({{0, 0, 99}, {100, 0, 99}});
    level(poly, {"0", "50", "", "", ""});
    EXPECT_EQ(lastLine(), "Nivelamento pelo eixo: 3 nos em 3 estacas; corte 100,00, aterro 0,00 m2 (so no eixo: area "
                          "do perfil).");
}

TEST_F(AxisLevelling, TooManyNodesAreRefusedWithSpacingsThatFit) {
    addFlat("TN", -10, -2000, 1010, 2000, 100);
    const int32_t id = addAxis(1000).id;
    const size_t undo = ed->undoStack.size();
    level(id, {"1000", "0.5", "0.25", "101", ""});
    const std::string message = lastLine();
    EXPECT_EQ(message.rfind("Nivelamento pelo eixo com mais de 200000 nos: use espacamentos de pelo menos ", 0), 0u)
        << message;
    EXPECT_EQ(count(kz::EntPoint), 0u);
    EXPECT_EQ(ed->undoStack.size(), undo + 1); // step 4's constant only
    // The spacings offered fit, and not by far: 1000 m of stations by a 2000 m band.
    double along = 0, across = 0;
    std::string spacings = message.substr(message.find("pelo menos ") + 11);
    std::replace(spacings.begin(), spacings.end(), ',', '.');
    ASSERT_EQ(std::sscanf(spacings.c_str(), "%lf m ao longo do eixo e %lf", &along, &across), 2) << message;
    const double nodes = (std::floor(1000 / along) + 2) * (2 * std::ceil(1000 / across) + 1);
    EXPECT_LE(nodes, double(kz::kMaxAxisLevelNodes));
    EXPECT_GT(nodes, 0.8 * double(kz::kMaxAxisLevelNodes));
}

// The levelling centre's "only the side grid" hands the axis to NIVELAREIXO, which starts at the
// band width with it.
TEST_F(AxisLevelling, LevellingCentreChainsIntoTheCommand) {
    addFlat("TN", -10, -20, 110, 20, 100);
    const int32_t id = addAxis(100).id;
    kz::openAxisLevelForm(*ed, {id});
    ASSERT_EQ(ed->dialogs.size(), 1u);
    std::unique_ptr<kz::Dialog> d = std::move(ed->dialogs.back());
    ed->dialogs.pop_back();
    d->fields[0].value = "So gerar a malha lateral (NIVELAREIXO)";
    d->onOk(*ed, *d);
    ASSERT_TRUE(bool(ed->deferredCall));
    std::function<void()> next = std::move(ed->deferredCall);
    ed->deferredCall = nullptr;
    next();
    ASSERT_TRUE(ed->activeCommand);
    EXPECT_EQ(ed->activeCommand->name, "NIVELAREIXO");
    EXPECT_EQ(prompt(), "Largura da faixa para cada lado do eixo (m; 0 = so no eixo) <5>");
}

} // namespace
} // namespace kztest
