// An output out of date is said wherever it is used, a surface (a cut and fill map) as its
// entities are: the properties of the selected map, PLOTAR, the plot dialog and the PDF export.
// And whatever makes, refreshes or draws an output again says at that time what it left out or
// threw away: the stations a corridor skipped when it is made, the user's work on the sheet a
// new SECOES or PERFIL replaces.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/design/corridor/corridor_state.h"
#include "core/design/grading/cutfill/cut_fill.h"
#include "core/document/model/drawn_footprint.h"
#include "core/sheets/plot/plot_pdf.h"
#include "core/ui/panels/right/property_rows.h"
#include "support/temp_folder.h"
#include "tests/design/corridor/terrain_site.h"

namespace kztest {
namespace {

class OutputWarnings : public TerrainSite {
public:
    // The map of the corridor over the terrain, mirrored by the user and then left out of date by
    // a point edit under it (a mirror is not carried to a fresh map).
    int32_t staleMap() {
        mapOver("TN");
        if (HasFatalFailure()) return 0;
        const kz::Surface* map = ed->doc.findSurfaceByName("VOL-COR-1 x TN");
        EXPECT_TRUE(map);
        if (!map) return 0;
        const int32_t id = map->id;
        paint();
        ed->selection = {id};
        answer({"ESPELHAR", "-1000,0", "-1000,10", "S"});
        ed->selection.clear();
        paint();
        editPoint(100, 0, "100.4");
        EXPECT_TRUE(kz::isOutOfDate(ed->doc, kz::cutFillMapKey("COR-1 x TN")));
        return id;
    }
    // A sheet whose main view shows the map, mirrored about x = -1000.
    void sheetOverTheMap() {
        kz::Sheet over;
        over.name = "Mapa";
        over.mainCenter = {-2100, 0};
        over.scale = 2000;
        ed->doc.sheets.push_back(over);
        kz::Sheet far = over;
        far.name = "Longe";
        far.mainCenter = {90000, 90000};
        ed->doc.sheets.push_back(far);
    }
};

TEST_F(OutputWarnings, AStaleMapIsSaidInItsPropertiesAndWhereverItIsPlotted) {
    freshSite();
    if (HasFatalFailure()) return;
    const int32_t map = staleMap();
    ASSERT_NE(map, 0);
    const std::string what = "mapa de corte e aterro VOL-COR-1 x TN";

    const std::vector<kz::PropertyRow> rows = staleRows(map);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].value, what);
    EXPECT_EQ(rows[2].value, kz::kMirroredWhole);
    EXPECT_EQ(rows[3].action, "rp:run:MAPACORTE");
    EXPECT_TRUE(staleRows(ed->doc.surfaces[0].id).empty()) << "the terrain is no drawing made from others";

    sheetOverTheMap();
    TempFolder folder;
    const std::string warning = " mostra um desenho desatualizado: " + what;
    // The PDF export of one sheet and of another that does not show it.
    for (int32_t sheet : {0, 1}) {
        ed->history.clear();
        std::string error;
        const std::string path = folder / ("folha" + std::to_string(sheet) + ".pdf");
        ASSERT_TRUE(kz::plotSheetsToPdf(*ed, path, {sheet}, 1, error)) << error;
        EXPECT_EQ(said("Aviso: o PDF " + path + warning), sheet == 0 ? 1u : 0u) << lastLine();
    }
    // PLOTAR typed: every sheet, one warning.
    ed->history.clear();
    line("PLOTAR");
    if (ed->activeCommand) line(folder / "todas.pdf");
    EXPECT_EQ(said(warning), 1u) << lastLine();
    // The plot dialog, the map's sheet chosen.
    ed->history.clear();
    ed->openPlotDialog();
    ASSERT_FALSE(ed->dialogs.empty());
    std::unique_ptr<kz::Dialog> d = std::move(ed->dialogs.back());
    ed->dialogs.pop_back();
    for (kz::DialogField& f : d->fields) {
        if (f.label == "Folhas") f.value = f.options.at(1);
        if (f.label == "Arquivo PDF") f.value = folder / "dialogo.pdf";
    }
    d->onOk(*ed, *d);
    EXPECT_EQ(said(warning), 1u) << lastLine();

    // Drawn again by MAPACORTE: nothing shows or warns of it.
    ed->openCutFillMapDialog();
    ASSERT_FALSE(ed->dialogs.empty());
    d = std::move(ed->dialogs.back());
    ed->dialogs.pop_back();
    d->fields[0].value = "TN";
    d->fields[1].value = "COR-1";
    d->onOk(*ed, *d);
    paint();
    EXPECT_FALSE(kz::isOutOfDate(ed->doc, kz::cutFillMapKey("COR-1 x TN")));
    EXPECT_TRUE(staleRows(ed->doc.findSurfaceByName("VOL-COR-1 x TN")->id).empty());
    ed->history.clear();
    std::string error;
    ASSERT_TRUE(kz::plotSheetsToPdf(*ed, folder / "de-novo.pdf", {0}, 1, error)) << error;
    EXPECT_EQ(said("desatualizado"), 0u);
}

// CORREDOR says, when it makes the corridor, the stations it skipped and how their volume was
// made; an edit away from the corridor says nothing of them.
TEST_F(OutputWarnings, ACorridorSaysWhatItSkippedWhenItIsMade) {
    freshSite();
    if (HasFatalFailure()) return;
    // A grade far above the terrain at its end: the slopes there never meet it.
    ed->doc.alignments[0].pvis = {{0, 101, 0}, {150, 101, 0}, {200, 260, 0}};
    ed->markChanged();
    ed->history.clear();
    ed->openCorridorDialog(0);
    ASSERT_FALSE(ed->dialogs.empty());
    std::unique_ptr<kz::Dialog> d = std::move(ed->dialogs.back());
    ed->dialogs.pop_back();
    d->onOk(*ed, *d);
    ASSERT_FALSE(ed->doc.corridors[0].skippedStations.empty()) << lastLine();
    const std::string skipped = kz::corridorSkipMessage(ed->doc, ed->doc.corridors[0]);
    ASSERT_FALSE(skipped.empty());
    EXPECT_EQ(said(skipped), 1u) << "said as it is made";
    EXPECT_NE(skipped.find("sem encontro com o terreno"), std::string::npos);
    paint();
    ed->history.clear();
    // Far from the corridor: the slopes that miss the terrain at its end read it out to the edge
    // of the surface there, never back by its start.
    editPoint(-20, 120, "130");
    EXPECT_EQ(said("sem encontro com o terreno"), 0u);
    EXPECT_EQ(said("corredor(es) atualizado(s)"), 0u);
}

// A new SECOES, VOLUME or PERFIL run replaces the last sheet whole, at the point it is given:
// what the user did to the sheet it replaces (moved, erased) is said, as it is not kept, measured
// from where the command had put it; also after redraws that kept the user's work took the move
// into the sheet's base (a point edit under it, and the profile's own redraw where it is moved to).
TEST_F(OutputWarnings, ASheetDrawnAnewSaysWhatItThrowsAway) {
    struct Case {
        const char* what;
        std::vector<std::string> draw;
        const char* layers; // of the sheet's objects
        const char* said;
    };
    const std::vector<std::string> section = {"20", "30", "7", "2", "1", "1.5"};
    auto run = [&section](const char* command, const char* at) {
        std::vector<std::string> lines = {command};
        lines.insert(lines.end(), section.begin(), section.end());
        lines.push_back(at);
        return lines;
    };
    const Case cases[] = {
        {"section sheet", run("-SECOES", "0,-300"), "SEC-",
         "A folha de seções anterior do eixo EIXO-1 foi substituída"},
        {"volume table", run("-VOLUME", "400,-300"), "VOL-",
         "O quadro de volumes anterior do eixo EIXO-1 foi substituído"},
        {"profile", {"-PERFIL", "0,300", ""}, "PRF-", "O perfil anterior do eixo EIXO-1 foi substituído"},
    };
    for (const Case& c : cases)
        for (const bool refreshed : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (refreshed ? ", drawn again by a point edit under it" : ""));
            freshSite();
            if (HasFatalFailure()) return;
            answer(c.draw);
            ASSERT_FALSE(ed->activeCommand);
            auto objects = [&](std::vector<int32_t>& ids, std::vector<int32_t>& texts) {
                ids.clear();
                texts.clear();
                for (const kz::Entity& e : ed->doc.entities.items())
                    if (e.layer.rfind(c.layers, 0) == 0) {
                        ids.push_back(e.id);
                        if (e.type == kz::EntText && texts.size() < 3) texts.push_back(e.id);
                    }
            };
            std::vector<int32_t> ids, texts;
            objects(ids, texts);
            ASSERT_FALSE(ids.empty());
            // Run again with nothing done to it: nothing to say.
            ed->history.clear();
            answer(c.draw);
            EXPECT_EQ(said("foi substitu"), 0u) << lastLine();
            // Moved and three texts erased (drawn again as the user left it), then run again.
            objects(ids, texts);
            ed->selection = {ids.begin(), ids.end()};
            answer({"MOVER", "0,0", "50,0"});
            ed->selection = {texts.begin(), texts.end()};
            line("APAGAR");
            ed->selection.clear();
            paint();
            if (refreshed) {
                std::vector<int32_t> was, wasTexts, now, nowTexts;
                objects(was, wasTexts);
                editPoint(100, 0, "100.4");
                objects(now, nowTexts);
                ASSERT_NE(now, was) << "drawn again where the user left it";
                ASSERT_EQ(now.size(), was.size()) << "the erased texts stay erased";
            }
            ed->history.clear();
            answer(c.draw);
            EXPECT_EQ(said(std::string(c.said) + " pel"), 1u) << lastLine();
            EXPECT_EQ(said("movido 50,00 m, 3 de seus "), 1u) << lastLine();
        }
}

} // namespace
} // namespace kztest
