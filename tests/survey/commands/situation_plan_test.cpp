/*
 * Drives PLANTASITUACAO, which downloads a base map around a property, writes it as a picture with
 * a world file beside the drawing, and shows it in a sheet view. The fixture gives the drawing a
 * UTM zone, a file path in a temporary folder and a map engine whose tiles come from
 * ScriptedTileHost, so a test can decide how a download goes through tiles.onGet. A run picks the
 * closed polyline, then answers map source and width. The tests then look at the files in the
 * folder, the sheets in ed->doc and the printed lines.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/text/number_text.h"
#include "core/imagery/base_map_engine.h"
#include "core/sheets/space/sheet_geometry.h"
#include "support/ink_meets.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"
#include "tests/imagery/scripted_tile_host.h"
#include "tests/survey/commands/survey_session.h"

namespace kztest {
namespace {

namespace fs = std::filesystem;

class SituationPlan : public SurveySession {
protected:
    // The base SetUp goes first because the lines after it work on ed. The file path matters as
    // much as the zone: the command writes its picture in that folder and names it after the
    // drawing, here "lote 7_situacao.png".
    void SetUp() override {
        SurveySession::SetUp();
        ed->doc.utmZone = 23;
        ed->doc.utmSouth = true;
        kz::BaseMapEngineOptions o;
        o.workers = 0;
        o.servers.osm = o.servers.esri = "https://127.0.0.1:8443";
        ed->baseMaps.engine = kz::BaseMapEngine::create(&tiles, "", o);
        ed->doc.filePath = folder / "lote 7.kz";
    }
    // Adds a closed rectangle of w by h metres with its lower left corner at (333000, 7394000) and
    // returns its entity id, the handle that pick() takes.
    int32_t property(double w, double h) {
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
        e.vertices = {{333000, 7394000, 0}, {333000 + w, 7394000, 0}, {333000 + w, 7394000 + h, 0}, {333000, 7394000 + h, 0}};
        e.closed = true;
        return ed->doc.addEntity(e).id;
    }
    TempFolder folder;
    ScriptedTileHost tiles;
};

TEST_F(SituationPlan, NeedsAZone) {
    // Takes back the zone set in SetUp; the command then ends before asking for the property.
    ed->doc.utmZone = 0;
    line("PLANTASITUACAO");
    EXPECT_FALSE(running());
    EXPECT_EQ(lastLine(), "Defina o fuso UTM do desenho (comando UTM) para posicionar o mapa.");
}

TEST_F(SituationPlan, DefaultWidthFromThePropertysSize) {
    struct Case {
        double w, h, width;
    };
    // The widths fit six times the longer side, rounded up to a whole 100 m and held at 800 m or
    // more: 6 x 300 = 1800, 6 x 50 = 300 becomes 800, and 6 x 170 = 1020 becomes 1100.
    for (const Case& c : {Case{300, 120, 1800}, Case{50, 50, 800}, Case{170, 40, 1100}}) {
        const int32_t id = property(c.w, c.h);
        line("PLANTASITUACAO");
        pick(id);
        EXPECT_EQ(prompt(), "Fonte do mapa [Osm/Satelite/Topografico] <Osm>");
        line("");
        EXPECT_EQ(prompt(), "Largura da area mostrada (m) <" + kz::W::defaultText(c.width, false) + ">") << c.w;
        // Leaves the width question unanswered, so that nothing is downloaded and the next pass
        // starts the command anew.
        ed->keyDown(kz::Key::Esc);
    }
    // An open polyline is refused and asked again.
    kz::Entity open = kz::makeEntity(kz::EntPolyline, "0");
    open.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    const int32_t id = ed->doc.addEntity(open).id;
    line("PLANTASITUACAO");
    pick(id);
    EXPECT_EQ(lastLine(), "Selecione uma polilinha fechada (ou Enter).");
    EXPECT_TRUE(running());
}

TEST_F(SituationPlan, WritesTheMapAndPlacesItOnASituationSheet) {
    const int32_t id = property(300, 120);
    line("PLANTASITUACAO");
    pick(id);
    line("SAT");
    const size_t from = mark();
    line("");
    const std::string png = (folder / "lote 7_situacao.png");
    ASSERT_TRUE(fs::exists(png)) << lastLine();
    EXPECT_TRUE(printedSince(from, "Baixando o mapa (Esri World Imagery (satelite))..."));
    ASSERT_EQ(ed->doc.sheets.size(), 1u);
    const kz::Sheet& s = ed->doc.sheets[0];
    EXPECT_EQ(s.name, "Planta de situacao");
    EXPECT_EQ(s.perimeterId, id);
    EXPECT_EQ(s.paperIndex, 4);
    EXPECT_FALSE(s.landscape);
    ASSERT_EQ(s.views.size(), 1u);
    EXPECT_EQ(s.views[0].kind, 1);
    EXPECT_EQ(s.views[0].orthophoto, png);
    // The view is centred on the middle of the property: 333000 + 300 / 2 and 7394000 + 120 / 2.
    EXPECT_DOUBLE_EQ(s.views[0].center.x, 333150);
    EXPECT_DOUBLE_EQ(s.views[0].center.y, 7394060);
    EXPECT_EQ(s.views[0].scale, 15000); // 0.98 x 1000 x 1800 / 170 = 10376
    // The credit is kept under the picture's own path, so a picture of another name has its own
    // entry.
    EXPECT_EQ(ed->doc.meta["IMGCRED:" + png], kz::baseMapAttribution(2));
    EXPECT_EQ(ed->paperSpace.currentSheet, 0);
    const std::string world = readWhole(folder / "lote 7_situacao.pgw");
    // The picture is 1800 m wide over 1600 pixels, hence 1.125 m per pixel. The last two lines
    // give the centre of the upper left pixel, half a pixel in from the corner: 333150 - 900 +
    // 0.5625 and 7394060 + 675 - 0.5625. The second size is negative because rows run south.
    EXPECT_EQ(world, "1.1250000000\n0\n0\n-1.1250000000\n332250.5625\n7394734.4375\n");
    EXPECT_TRUE(printedSince(from, "Credito obrigatorio impresso na vista: " + kz::baseMapAttribution(2) + "."));
    // Run again: a second file, the same sheet (shown now) and view.
    line("PLANTASITUACAO");
    pick(id);
    answer({"", ""});
    EXPECT_TRUE(fs::exists(folder / "lote 7_situacao_2.png"));
    EXPECT_EQ(ed->doc.sheets.size(), 1u);
    EXPECT_EQ(ed->doc.sheets[0].views[0].orthophoto, std::string(folder / "lote 7_situacao_2.png"));
    // Undo puts the first picture's path back in the view. That works because the second run wrote
    // a file of its own; had it overwritten the first, the restored path would show the newer map.
    line("U");
    EXPECT_EQ(ed->doc.sheets[0].views[0].orthophoto, png);
}

// On the property's sheet, whose main plan has a platform drawn under the view's usual top-right
// corner, the situation view goes where it covers none of it.
TEST_F(SituationPlan, TheViewOnThePropertysSheetKeepsOffWhatItsPlanShows) {
    const int32_t id = property(100, 80);
    kz::Sheet sheet; // A3 landscape at 1:1000: the main plan 25..413 x 7..290 mm
    sheet.mainCenter = {333050, 7394040};
    sheet.perimeterId = id;
    ed->doc.sheets.push_back(sheet);
    const kz::Box plan = kz::mainViewRect(sheet);
    // Turns a point of the sheet, in mm, into model coordinates. At 1:1000 one mm is one metre, so
    // no factor appears, and y changes sign because it grows downwards on the sheet. With the
    // plan's middle at (219, 148.5), the sheet point (330, 15) becomes (333161, 7394173.5).
    auto model = [&](double x, double y) {
        return kz::Vec2{sheet.mainCenter.x + (x - (plan.xmin + plan.xmax) / 2), sheet.mainCenter.y - (y - (plan.ymin + plan.ymax) / 2)};
    };
    // The platform's outline where the view would stand: 318..413 x 7..77 mm.
    const kz::Vec2 a = model(330, 15), b = model(405, 70);
    kz::Entity edge = kz::makeEntity(kz::EntPolyline, "PLAT-BORDO");
    edge.vertices = {{a.x, a.y, 0}, {b.x, a.y, 0}, {b.x, b.y, 0}, {a.x, b.y, 0}};
    edge.closed = true;
    ed->doc.addEntity(edge);
    line("PLANTASITUACAO");
    pick(id);
    answer({"", ""});
    ASSERT_EQ(ed->doc.sheets.size(), 1u);
    ASSERT_EQ(ed->doc.sheets[0].views.size(), 1u) << lastLine();
    const kz::SheetView& v = ed->doc.sheets[0].views[0];
    // The view's lower left corner on the sheet is at y + height, since y runs down; it gives the
    // box its minimum and the upper right corner gives the maximum.
    const kz::Vec2 p = model(v.x, v.y + v.height), q = model(v.x + v.width, v.y);
    const kz::Box shown{p.x, p.y, q.x, q.y};
    // Tests the four edges of the outline; the index modulo 4 joins the last vertex to the first.
    for (size_t i = 0; i < edge.vertices.size(); ++i)
        EXPECT_FALSE(segmentMeets(edge.vertices[i].xy(), edge.vertices[(i + 1) % 4].xy(), shown))
            << "the view at " << v.x << ", " << v.y;
    EXPECT_GE(v.x, plan.xmin);
    EXPECT_LE(v.x + v.width, plan.xmax);
}

TEST_F(SituationPlan, PngAndWorldFileReadByPeers) {
#ifdef _WIN32
    GTEST_SKIP() << "gdalinfo and pngcheck run natively";
#else
    // Without these two programs the test is skipped rather than failed. With them, the size and
    // georeference are confirmed by readers that share no code with the command.
    if (!haveTool("gdalinfo") || !haveTool("pngcheck")) GTEST_SKIP() << "gdalinfo or pngcheck missing";
    const int32_t id = property(300, 120);
    line("PLANTASITUACAO");
    pick(id);
    answer({"", ""});
    const std::string png = folder / "lote 7_situacao.png";
    EXPECT_EQ(runTool("pngcheck -v " + quoted(png)).status, 0);
    const ToolRun info = runTool("gdalinfo " + quoted(png));
    ASSERT_EQ(info.status, 0) << info.out;
    EXPECT_NE(info.out.find("Size is 1600, 1200"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Pixel Size = (1.125000000000000,-1.125000000000000)"), std::string::npos) << info.out;
#endif
}

// The picture and its world file are written whole or not at all: a disk that fills up while
// they are written leaves neither behind, nor a temporary, nor a sheet, and says why.
TEST_F(SituationPlan, AFullDiskLeavesNoPictureBehindAndSaysWhy) {
    const int32_t id = property(300, 120);
    // The write fault is set to strike after 100 bytes, well inside the picture. It lives in the
    // process state and not in the fixture, so it is set back to -1 as soon as the command has
    // run, ahead of the checks.
    kz::processState().saveFaultAfterBytes = 100;
    line("PLANTASITUACAO");
    pick(id);
    answer({"", ""});
    kz::processState().saveFaultAfterBytes = -1;
    const std::string png = (folder / "lote 7_situacao.png");
    EXPECT_EQ(lastLine(), "Erro: nao foi possivel gravar " + png + " (disco cheio)");
    EXPECT_FALSE(fs::exists(png));
    EXPECT_FALSE(fs::exists(folder / "lote 7_situacao.pgw"));
    EXPECT_TRUE(ed->doc.sheets.empty());
    // A file written under a temporary name must be removed on failure too, so the whole folder is
    // searched for one.
    for (const auto& entry : fs::directory_iterator(folder.path())) EXPECT_NE(entry.path().extension(), ".tmp");
}

TEST_F(SituationPlan, FailuresLeaveTheDrawingAsItWas) {
    const int32_t id = property(300, 120);
    // Every tile is answered with a 404; with no tile at all there is no map to place, and the
    // command stops short of making a sheet.
    tiles.onGet = [](const std::string&) { return TileAnswer{false, 404, "", ""}; };
    line("PLANTASITUACAO");
    pick(id);
    answer({"", ""});
    EXPECT_EQ(lastLine(), "Mapa nao baixado: nenhum bloco do mapa foi baixado.");
    EXPECT_TRUE(ed->doc.sheets.empty());
    // Some tiles missing: the plan is made, with the warning after the result.
    int n = 0;
    // Every third request times out and the others return a plain tile. The counter is a local
    // held by reference, so this handler may not be called once the test body has ended.
    tiles.onGet = [&](const std::string&) {
        if (++n % 3 == 0) return TileAnswer{false, 0, "", "tempo esgotado na requisicao a 127.0.0.1"};
        return TileAnswer{true, 200, pngTile(256, 0xFF3366CCu), {}};
    };
    line("PLANTASITUACAO");
    pick(id);
    const size_t from = mark();
    answer({"", ""});
    bool warned = false;
    for (const std::string& l : since(from)) warned = warned || l.rfind("Aviso: ", 0) == 0;
    EXPECT_TRUE(warned);
    EXPECT_EQ(ed->doc.sheets.size(), 1u);
    // An unsaved drawing without dialogs is refused before anything is fetched or written.
    ed->doc.filePath.clear();
    // The number of requests so far, compared after the run to prove that the refusal came before
    // any download.
    const size_t gets = tiles.getCount();
    line("PLANTASITUACAO");
    pick(id);
    answer({"", ""});
    EXPECT_EQ(lastLine(), "Salve o desenho antes: o mapa de situacao e gravado ao lado dele.");
    EXPECT_EQ(tiles.getCount(), gets);
}

} // namespace
} // namespace kztest
