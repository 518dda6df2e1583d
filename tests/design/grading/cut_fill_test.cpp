// The cut/fill difference surface and the MAPACORTE dialog, through the Editor.
#include "core/commands/api/dialog.h"
#include "core/design/grading/cutfill/cut_fill.h"
#include "core/document/editor/undo_snapshot.h"
#include "tests/design/grading/grading_fixture.h"

namespace kztest {
namespace {

// Sessions that build difference surfaces either directly through makeCutFillSurface or by filling
// in the dialog. Heights in the result are comparison minus base, so fill is positive and cut
// negative.
class CutFill : public GradingSession {
protected:
    GradingHost host;
    void SetUp() override {
        GradingSession::SetUp();
        ed->host = &host;
    }
    void TearDown() override {
        // Detached first, so the editor is destroyed by the base TearDown without a host.
        ed->host = nullptr;
        GradingSession::TearDown();
    }
    // A borrowed pointer to the top dialog, or null when none is open. It is asked for anew at
    // each use because confirming or closing a dialog can end its life.
    kz::Dialog* dialog() { return ed->dialogs.empty() ? nullptr : ed->dialogs.back().get(); }
    // Opens the dialog, sets its four values and confirms it.
    void confirm(const std::string& base, const std::string& comparison, const std::string& cut = "1",
                 const std::string& fill = "1") {
        ed->openCutFillMapDialog();
        ASSERT_NE(dialog(), nullptr);
        dialog()->fields[0].value = base;
        dialog()->fields[1].value = comparison;
        dialog()->fields[2].value = cut;
        dialog()->fields[3].value = fill;
        // Confirming through the editor's action, not by calling onOk directly, also covers
        // whether the window closes or stays open.
        ed->dialogAction("dlg:ok");
    }
    size_t surfacesNamed(const std::string& name) const {
        size_t n = 0;
        // The comparison adds 1 or 0 to the count.
        for (const kz::Surface& s : ed->doc.surfaces) n += s.name == name;
        return n;
    }
};

TEST_F(CutFill, ALevelDefinitionGivesLevelMinusTerrainOverTheWholeBase) {
    // Terrain heights are 100, 110, 120 and 110 at the corners and 110 in the centre, so level 105
    // gives 5, -5, -15, -5 and -5.
    addPlane("TN", 0, 0, 10, 10, [](double x, double y) { return 100 + x + y; });
    kz::VolumeRow r;
    // Base and comparison stay empty: the terrain serves as the base, and the level takes the
    // place of a second surface.
    r.name = "Plato";
    r.level = 105;
    std::string name;
    ASSERT_TRUE(ed->makeCutFillSurface(r, name));
    EXPECT_EQ(name, "VOL-Plato");
    const kz::Surface& s = ed->doc.surfaces.back();
    EXPECT_EQ(s.layer, "C-VOLUME");
    EXPECT_EQ(s.styleName, "Corte x Aterro");
    ASSERT_EQ(s.vertices.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // Comparing by index also requires that the result keeps the base's vertex order.
        const kz::Vec3 b = ed->doc.surfaces[0].vertices[i], d = s.vertices[i];
        EXPECT_NEAR(d.z, 105 - b.z, 1e-9);
    }
    EXPECT_FALSE(s.triangles.empty());
    EXPECT_TRUE(s.showElevationColours);
    EXPECT_DOUBLE_EQ(s.minorInterval, 0.5);
    ASSERT_NE(ed->doc.findLayer("C-VOLUME"), nullptr);
    EXPECT_EQ(ed->doc.findLayer("C-VOLUME")->color, 5);
    const kz::SurfaceStyle* style = ed->doc.findSurfaceStyle("Corte x Aterro");
    ASSERT_NE(style, nullptr);
    EXPECT_DOUBLE_EQ(style->majorInterval, 2.5);
    EXPECT_FALSE(style->labelMajorContours);
    EXPECT_EQ(style->colorScheme, 1);
    EXPECT_EQ(style->elevationBands, 10);
}

TEST_F(CutFill, BuildingTwiceReplacesTheSurfaceInPlaceOfId) {
    addFlat("TN", 0, 0, 10, 10, 0);
    addFlat("PROJ", 0, 0, 10, 10, 2);
    kz::VolumeRow r;
    r.name = "A";
    r.comparison = "PROJ";
    std::string name;
    ASSERT_TRUE(ed->makeCutFillSurface(r, name));
    const int32_t id = ed->doc.surfaces.back().id;
    EXPECT_NE(id, 0);
    // With another surface appended in between, finding VOL-A at the back again shows that a
    // rebuild moves it to the end, while the id checked below stays the same.
    addFlat("OUTRA", 0, 0, 1, 1, 0);
    // An empty comparison switches the definition to its level, so each height becomes -3 - 0.
    r.comparison = "";
    r.level = -3;
    ASSERT_TRUE(ed->makeCutFillSurface(r, name));
    EXPECT_EQ(surfacesNamed("VOL-A"), 1u);
    EXPECT_EQ(ed->doc.surfaces.back().name, "VOL-A");
    EXPECT_EQ(ed->doc.surfaces.back().id, id);
    EXPECT_NEAR(ed->doc.surfaces.back().vertices[0].z, -3, 1e-9);
}

TEST_F(CutFill, AnEditedStyleIsKeptAndOnlyTheExactNameCounts) {
    addFlat("TN", 0, 0, 10, 10, 0);
    kz::SurfaceStyle mine = kz::cutFillStyle();
    mine.name = "corte x aterro";
    ed->doc.surfaceStyles.push_back(mine);
    kz::VolumeRow r;
    std::string name;
    ASSERT_TRUE(ed->makeCutFillSurface(r, name));
    ASSERT_NE(ed->doc.findSurfaceStyle("Corte x Aterro"), nullptr); // made anew beside it
    // An edit made to the style must survive the next build: no style is added, and the new
    // surface takes its interval of 0.2 from the edited one.
    ed->doc.findSurfaceStyle("Corte x Aterro")->minorInterval = 0.2;
    const size_t styles = ed->doc.surfaceStyles.size();
    ASSERT_TRUE(ed->makeCutFillSurface(r, name));
    EXPECT_EQ(ed->doc.surfaceStyles.size(), styles);
    EXPECT_DOUBLE_EQ(ed->doc.surfaces.back().minorInterval, 0.2);
}

TEST_F(CutFill, SurfacesThatDoNotOverlapMakeNothing) {
    addFlat("TN", 0, 0, 10, 10, 0);
    addFlat("LONGE", 100, 100, 110, 110, 0);
    addFlat("CANTO", 9, 9, 19, 19, 0); // shares one vertex only, (10, 10) and (9, 9) in the base
    // CANTO covers a 1 m square of TN's corner and still makes nothing, so overlapping outlines
    // alone are not enough for a surface.
    for (const char* other : {"LONGE", "CANTO"}) {
        kz::VolumeRow r;
        r.comparison = other;
        std::string name;
        EXPECT_FALSE(ed->makeCutFillSurface(r, name)) << other;
    }
    kz::VolumeRow missing;
    missing.base = "NADA";
    std::string name;
    EXPECT_FALSE(ed->makeCutFillSurface(missing, name));
    // A refused build must leave nothing behind: the three inputs are still the only surfaces, and
    // the layer was not created either.
    EXPECT_EQ(ed->doc.surfaces.size(), 3u);
    EXPECT_EQ(ed->doc.findLayer("C-VOLUME"), nullptr);
}

TEST_F(CutFill, TheDialogOffersTheSurfacesThatAreNoMaps) {
    ed->openCutFillMapDialog();
    EXPECT_EQ(lastLine(), "Precisa de duas superficies (terreno e projeto).");
    addFlat("VOL-a", 0, 0, 1, 1, 0);
    addFlat("VOL-b", 0, 0, 1, 1, 0);
    // Two surfaces are enough to pass the first check, but both are maps, so there is no terrain
    // to offer and a different message appears.
    ed->openCutFillMapDialog();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(lastLine(), "Todas as superficies sao mapas de volume (VOL-): crie ou importe o terreno e o projeto.");

    const int32_t tn = addFlat("TN", 0, 0, 10, 10, 0).id;
    const int32_t proj = addFlat("PROJ", 0, 0, 10, 10, 1).id;
    const int32_t map = ed->doc.surfaces[0].id;
    // With nothing or only the base selected, the comparison falls to the other real surface. A
    // selected map may be the comparison although it is never offered as a base.
    const struct {
        std::set<int32_t> selection;
        const char* comparison;
    } cases[] = {{{}, "PROJ"}, {{tn}, "PROJ"}, {{map}, "VOL-a"}, {{tn, proj}, "PROJ"}};
    for (const auto& c : cases) {
        ed->selection = c.selection;
        ed->openCutFillMapDialog();
        ASSERT_NE(dialog(), nullptr);
        const kz::Dialog& d = *dialog();
        EXPECT_EQ(d.title, "Mapa de corte e aterro");
        EXPECT_EQ(d.command, "VOLUMES");
        EXPECT_EQ(d.width, 560);
        ASSERT_EQ(d.fields.size(), 4u);
        EXPECT_EQ(d.fields[0].options, (std::vector<std::string>{"TN", "PROJ"}));
        EXPECT_EQ(d.fields[0].value, "TN");
        EXPECT_EQ(d.fields[1].value, c.comparison);
        EXPECT_EQ(d.fields[2].value, "1");
        EXPECT_EQ(d.fields[3].label, "Fator de aterro");
        // Closed in each round, so the next round starts without an open window.
        ed->closeDialog();
    }
}

TEST_F(CutFill, OkMeasuresMapsAndRecordsTheDefinitionOnce) {
    addFlat("TN", 0, 0, 10, 10, 100);
    addFlat("PROJ", 0, 0, 10, 10, 102);
    // The first factor has a decimal comma and is accepted; the message names the field that
    // failed.
    confirm("TN", "PROJ", "1,25", "abc"); // a word is refused, the window stays open
    EXPECT_EQ(lastLine(), "Valor invalido em \"Fator de aterro\": \"abc\" nao e um numero.");
    ASSERT_NE(dialog(), nullptr);
    ed->closeDialog();
    // The volume is 10 x 10 x 2 = 200 m3, all of it fill, so the cut factor of 1.25 has nothing to
    // act on.
    confirm("TN", "PROJ", "1,25", ""); // an empty factor is 1
    EXPECT_EQ(lastLine(),
              "Mapa VOL-PROJ x TN: corte 0,0 m3, aterro 200,0 m3, liquido (corte - aterro) -200,0 m3. LEGENDA mostra "
              "as faixas.");
    ASSERT_EQ(ed->doc.volumeRows.size(), 1u);
    const kz::VolumeRow& r = ed->doc.volumeRows[0];
    EXPECT_EQ(r.name, "PROJ x TN");
    EXPECT_DOUBLE_EQ(r.cutFactor, 1.25);
    EXPECT_DOUBLE_EQ(r.fillFactor, 1);
    EXPECT_TRUE(r.valid);
    // The refused confirmation before this one made no step of its own.
    EXPECT_EQ(ed->undoStack.size(), 1u);

    // With the surfaces swapped the same 200 m3 is cut, and factor 2 makes it 400. Names read
    // comparison first, so this row is "TN x PROJ".
    confirm("PROJ", "TN", "2");
    // The pair from the first run again: its row is updated in place to 200 x 0.5 = 100, which
    // leaves two rows, not three.
    confirm("TN", "PROJ", "1", "0,5");
    ASSERT_EQ(ed->doc.volumeRows.size(), 2u);
    EXPECT_NEAR(ed->doc.volumeRows[0].fill, 100, 1e-9);
    EXPECT_EQ(ed->doc.volumeRows[1].name, "TN x PROJ");
    EXPECT_NEAR(ed->doc.volumeRows[1].cut, 400, 1e-9);
    EXPECT_EQ(surfacesNamed("VOL-PROJ x TN"), 1u);
}

TEST_F(CutFill, AFailedOkLeavesNoUndoStepAndNoDefinition) {
    addFlat("TN", 0, 0, 10, 10, 100);
    addFlat("LONGE", 50, 50, 60, 60, 100);
    // Cleared so that a flag set by one of the failed runs would show at the end.
    ed->modified = false;
    const struct {
        const char* base;
        const char* comparison;
        const char* message;
    } cases[] = {
        {"TN", "TN", "Escolha superficies diferentes."},
        {"TN", "NADA", "; superficie de comparacao \"NADA\" nao encontrada"},
        {"NADA", "TN", "; superficie base \"NADA\" nao encontrada"},
        {"TN", "LONGE", "; As superficies nao se sobrepoem."},
    };
    // The cases fail at different stages: equal names, an unknown comparison, an unknown base, and
    // two valid surfaces whose difference is empty. All must end without an undo step.
    for (const auto& c : cases) {
        confirm(c.base, c.comparison);
        EXPECT_EQ(lastLine(), c.message);
        EXPECT_TRUE(ed->undoStack.empty()) << c.message;
    }
    // Checked once after the loop, so one leftover from any of the four cases is enough to fail.
    EXPECT_TRUE(ed->doc.volumeRows.empty());
    EXPECT_EQ(ed->doc.surfaces.size(), 2u);
    EXPECT_FALSE(ed->modified);
}

} // namespace
} // namespace kztest
