/*
 * Checks the monument monograph at two levels. The plain TESTs call the number parser, the
 * coordinate table and the photo shrinking directly, while the Monograph fixture types the
 * MONOGRAFIA command into an editor session and judges it by its last message, its prompt and the
 * PDF it leaves. The fixture fills the drawing with five numbered points, and the answers have to
 * follow the order of the prompts. Two tests also compare what the external tool pdfimages reports
 * about the PDF with a stored or freshly made table, tied to the PDF by its checksum.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/coords/crs_def.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/exchange/png/png_writer.h"
#include "core/paint/null_painter.h"
#include "core/survey/commands/monograph.h"
#include "support/peer_table.h"
#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"

namespace kztest {
namespace {

TEST(MonumentNumbers, ListsRangesAndLimits) {
    struct Case {
        std::string text;
        std::vector<int32_t> numbers;
    };
    // The odd inputs fix the parser's leniency. A reversed range is read in ascending order, an
    // open "5-" takes its missing end as 0, and a leading minus is a sign, not a range. Duplicates
    // are kept, separators alone yield nothing, and an item with no leading number counts as 0, so
    // "x2,3a" gives 0 and 3.
    const std::vector<Case> cases = {
        {"1,5,10-12", {1, 5, 10, 11, 12}},
        {"12-10", {10, 11, 12}},
        {"1;2 3\t4", {1, 2, 3, 4}},
        {"5-", {0, 1, 2, 3, 4, 5}},
        {"-3", {-3}},
        {"7,7", {7, 7}},
        {" , ;", {}},
        {"x2,3a", {0, 3}},
        {"+4", {4}},
    };
    for (const Case& c : cases) EXPECT_EQ(kz::parseMonumentNumbers(c.text), c.numbers) << c.text;
    // The first range fills indexes 0 to 4997. The second has room for just 10 and 11 before the
    // list holds 5000, and 77 then lands at index 5000, which makes the size 5001.
    const std::vector<int32_t> big = kz::parseMonumentNumbers("1-4998,10-20,77");
    ASSERT_EQ(big.size(), 5001u); // the second range stops at 5000, a single number still goes in
    EXPECT_EQ(big[4997], 4998);
    EXPECT_EQ(big[4998], 10);
    EXPECT_EQ(big[4999], 11);
    EXPECT_EQ(big[5000], 77);
}

// The coordinates heading names the drawing's own system; latitude and longitude are the SIRGAS
// 2000 ones, as PROJ's cs2cs gives them (monograph_cs2cs.txt, made by the script beside it), and
// the page says from which datum they were converted.
TEST(MonumentCoordinates, NamedByTheDrawingsSystemAndConvertedToSirgas) {
    std::ifstream table(dataPath("monograph/monograph_cs2cs.txt"));
    ASSERT_TRUE(table) << "monograph_cs2cs.txt";
    // Indexed by the datum number in the table's first column, so the order must follow those
    // numbers: 0, 1, 2.
    const char* titles[] = {"COORDENADAS (SIRGAS 2000 / UTM)", "COORDENADAS (SAD69 / UTM)",
                            "COORDENADAS (Corrego Alegre / UTM)"};
    int rows = 0;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        int32_t datum = 0;
        double e = 0, n = 0, lat = 0, lon = 0;
        ASSERT_TRUE(in >> datum >> e >> n >> lat >> lon) << line;
        kz::Document doc;
        kz::CrsDef crs;
        crs.datum = datum;
        kz::setDrawingCrs(doc, crs);
        kz::CogoPoint p;
        p.easting = e;
        p.northing = n;
        p.elevation = 812.5;
        const kz::MonumentCoordinates c = kz::monumentCoordinates(doc, p);
        EXPECT_EQ(c.title, titles[datum]) << line;
        ASSERT_TRUE(c.geographic) << line;
        EXPECT_NEAR(c.lat, lat, 1e-8) << line; // about a millimetre
        EXPECT_NEAR(c.lon, lon, 1e-8) << line;
        // An ASSERT, because the lines below index rows 1 and 3 and would read past the end of a
        // shorter table.
        ASSERT_GE(c.rows.size(), 4u);
        // Datum 0 is already SIRGAS 2000, so its last two cells stay empty. The other datums name
        // the one they were converted from.
        const std::vector<std::string> latLong = {"Lat/long", "SIRGAS 2000", datum ? "Convertidas de" : "",
                                                  datum ? kz::datumName(datum) : ""};
        EXPECT_EQ(c.rows[1], latLong) << line;
        EXPECT_EQ(c.rows[3][0], "Fuso / MC");
        ++rows;
    }
    // Without this count, a table holding nothing but comments would pass with no coordinate
    // checked.
    EXPECT_EQ(rows, 6);

    // No georeference: plain E and N under the drawing's local system, no latitude.
    kz::Document local;
    // Zone 0 is what leaves this drawing without a georeference.
    local.utmZone = 0;
    kz::CogoPoint p;
    p.easting = 1000;
    p.northing = 2000;
    const kz::MonumentCoordinates c = kz::monumentCoordinates(local, p);
    EXPECT_EQ(c.title, "COORDENADAS (sistema local)");
    EXPECT_FALSE(c.geographic);
    ASSERT_EQ(c.rows.size(), 2u);
    EXPECT_EQ(c.rows[1][0], "Cota (m)");
    EXPECT_EQ(c.rows[1][1], "não informada") << "a point at elevation 0 has no height";

    // A georeferenced point with and without a height.
    kz::Document utm;
    kz::setDrawingCrs(utm, kz::CrsDef{});
    p.easting = 683000;
    p.northing = 7460000;
    // An elevation of exactly 0 counts as not given, here as in the local system. Any real height
    // prints with a decimal comma and three decimals.
    for (const double z : {0.0, 812.5}) {
        p.elevation = z;
        const kz::MonumentCoordinates g = kz::monumentCoordinates(utm, p);
        ASSERT_GE(g.rows.size(), 4u);
        EXPECT_EQ(g.rows[3][2], "Altitude (m)");
        EXPECT_EQ(g.rows[3][3], z == 0 ? "não informada" : "812,500");
    }
}

// The factor is whole and the remainder is dropped: 3000 x 2000 divided by 3 gives 1000 x 666,
// leaving two source rows unused.
TEST(MonumentPhoto, ShrunkByAWholeFactor) {
    kz::Raster r;
    r.width = 3000;
    r.height = 2000;
    r.pixels.resize(size_t(r.width) * size_t(r.height));
    // Each pixel holds its own index, so a pixel of the result tells which source pixel it came
    // from.
    for (int32_t j = 0; j < r.height; ++j)
        for (int32_t i = 0; i < r.width; ++i) r.pixels[size_t(j) * 3000 + size_t(i)] = uint32_t(j * 3000 + i);
    const kz::Raster s = kz::shrinkPhoto(r);
    EXPECT_EQ(s.width, 1000);
    EXPECT_EQ(s.height, 666);
    // Column 5, row 2 of the result must equal column 15, row 6 of the source. That is the first
    // pixel of its 3 x 3 block, not an average of the block.
    EXPECT_EQ(s.pixels[size_t(2) * 1000 + 5], uint32_t(6 * 3000 + 15));
    kz::Raster small;
    small.width = 1400;
    small.height = 10;
    small.pixels.resize(14000);
    // A photo 1400 pixels wide keeps its width, so shrinking starts somewhere above that.
    EXPECT_EQ(kz::shrinkPhoto(small).width, 1400);
}

class Monograph : public SurveySession {
protected:
    void SetUp() override {
        SurveySession::SetUp();
        ed->doc.utmZone = 23;
        ed->doc.memorial.placeAndDate = "Campinas, 1 de marco de 2026";
        // Coordinates derive from the number, so point 5 stands at E 290005, N 7465010, elevation
        // 645. It is also the one point given sigmas.
        for (int32_t n : {1, 5, 10, 11, 12}) addCogoPoint(ed->doc, n, 290000 + n, 7465000 + 2 * n, 640 + n, "Marco");
        giveSigmas(ed->doc, 5, 0.012, 0.015, 0.031);
    }
    // Writes a PNG of the given size into the test folder and returns its path. The name may
    // include a subfolder, which must already exist.
    std::string photo(const std::string& name, int32_t w, int32_t h) {
        std::vector<uint32_t> px(size_t(w) * size_t(h));
        // Opaque pseudo-random colours computed from the pixel index alone. The same size gives
        // the same pixels on every run, which the checksum comparison in checkImages depends on.
        for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | uint32_t((i * 2654435761u) >> 8 & 0xFFFFFF);
        const std::vector<uint8_t> png = kz::encodePng(px.data(), w, h, false);
        const std::string path = dir / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a command opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), long(png.size()));
        return path;
    }
    TempFolder dir;
};

TEST_F(Monograph, SketchLeavesThePaperSettingsAsTheyWere) {
    ed->paperSpace.plotStyleOverride = 4;
    ed->paperSpace.sheetAsFigure = false;
    kz::Sheet sheet;
    kz::SheetView view;
    view.orthophoto = "\\\\servidor\\fotos\\orto.tif";
    sheet.views.push_back(view);
    ed->doc.sheets.push_back(sheet);
    kz::NullPainter painter;
    kz::Raster none;
    // The sketch is drawn with the editor passed in, so any paper setting changed for the drawing
    // has to be put back before it returns.
    kz::drawMonumentSketch(painter, 75, 300, 600, 332, false, *ed, ed->doc.points[0], none);
    EXPECT_EQ(ed->paperSpace.plotStyleOverride, 4);
    EXPECT_FALSE(ed->paperSpace.sheetAsFigure);
}

TEST_F(Monograph, NoPointsNoNumbers) {
    ed->doc.points.clear();
    line("MONOGRAFIA");
    EXPECT_EQ(lastLine(), "Nenhum ponto COGO no desenho.");
    EXPECT_FALSE(running());
    addCogoPoint(ed->doc, 1, 0, 0, 0, "");
    const std::string out = dir / "m.pdf";
    line("MONOGRAFIA");
    // The answers are the numbers, the type of monument, the access text, the photo and the output
    // path. Unknown numbers are refused after the last one, and no PDF is written.
    answer({"99", "", "", "", out});
    EXPECT_EQ(lastLine(), "Nenhum dos pontos informados existe no desenho.");
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(Monograph, FolderPhotosServeEveryMonumentAndASingleFileTheFirst) {
    std::filesystem::create_directory(dir / "fotos");
    photo("fotos/5.png", 40, 30);
    photo("fotos/12.PNG", 20, 20);
    const std::string out = dir / "marcos.pdf";
    line("MONOGRAFIA");
    // The folder is typed inside quotes, which the command must strip. The operator / binds
    // tighter than +, so the path is joined before the quotes are added. Photos are matched by
    // monument number, whatever the case of the extension.
    answer({"1,5,10-12", "", "Na porteira", "\"" + dir / "fotos" + "\"", out});
    EXPECT_FALSE(running());
    EXPECT_EQ(lastLine(), "Monografia gravada: " + out + " (5 marco(s), 2 com foto)."); // 5.png and 12.PNG
    const std::string single = photo("um.png", 30, 30);
    line("MONOGRAFIA");
    // The repeated number yields two monuments, and the single file goes to the first alone, hence
    // one with photo.
    answer({"5,5", "", "", single, out});
    EXPECT_EQ(lastLine(), "Monografia gravada: " + out + " (2 marco(s), 1 com foto).");
    line("MONOGRAFIA");
    // A photo path that does not exist does not stop the command; the monograph is written without
    // it.
    answer({"1", "", "", dir / "nao_existe.jpg", out});
    EXPECT_EQ(lastLine(), "Monografia gravada: " + out + " (1 marco(s), 0 com foto).");
}

// The monograph's own headings and labels are accented, capitals included; the property, the
// owner and the typed access text, written without accents, stay as they were typed.
TEST_F(Monograph, OwnWordsAccentedUserTextsAsTyped) {
#ifdef _WIN32
    GTEST_SKIP() << "poppler is not reachable under Wine";
#else
    if (!haveTool("pdftotext")) GTEST_SKIP() << "poppler-utils not installed";
    ed->doc.memorial.propertyName = "SITIO SAO JOSE";
    ed->doc.memorial.owner = "Joao da Conceicao";
    ed->doc.memorial.municipality = "Sao Paulo";
    const std::string out = dir / "marco.pdf";
    line("MONOGRAFIA");
    answer({"5", "", "Estrada vicinal ate a porteira", "", out});
    ASSERT_EQ(lastLine(), "Monografia gravada: " + out + " (1 marco(s), 0 com foto).");
    const ToolRun text = runTool("pdftotext -layout " + quoted(out) + " -");
    ASSERT_EQ(text.status, 0);
    for (const char* s :
         {"IDENTIFICAÇÃO", "DESCRIÇÃO E ACESSO", "Imóvel", "Proprietário", "Município / UF", "Responsável técnico",
          "Página 1", "SITIO SAO JOSE", "Joao da Conceicao", "Sao Paulo", "Estrada vicinal ate a porteira"})
        EXPECT_NE(text.out.find(s), std::string::npos) << s << "\n" << text.out;
    // None of these spellings occurs in the texts set or typed above, so finding one would mean
    // that a heading lost its accents.
    for (const char* s : {"IDENTIFICACAO", "Pagina", "Responsavel"})
        EXPECT_EQ(text.out.find(s), std::string::npos) << s;
#endif
}

TEST_F(Monograph, DialogPathAndFailedWrite) {
    DialogHost host;
    ed->host = &host;
    const std::string out = dir / "d.pdf";
    host.answers = {out};
    line("MONOGRAFIA");
    // Four answers are enough here, because the output path comes from the host's save dialog.
    answer({"1", "", "", ""});
    EXPECT_FALSE(running());
    EXPECT_EQ(host.titles, std::vector<std::string>{"Salvar monografia"});
    EXPECT_TRUE(std::filesystem::exists(out));
    // Typed with "-": the command line asks for the file.
    line("-MONOGRAFIA");
    answer({"1", "", "", ""});
    EXPECT_EQ(prompt(), "Arquivo PDF da monografia");
    // The folder "falta" is never created, so the write must fail and the message must give the
    // cause.
    const std::string bad = dir.text() + "/falta/x.pdf";
    line(bad);
    EXPECT_EQ(lastLine(), "Erro: nao foi possivel gravar " + bad + " (pasta inexistente)");
}

// Produces the PDF both photo tests examine. It is a free function and cannot call the fixture's
// protected members, so the callers pass them in as lambdas.
std::string makePhotoReport(Monograph* self, kz::Editor& ed, const std::string& folder,
                            const std::function<void(const std::string&)>& typeLine,
                            const std::function<std::string(const std::string&, int32_t, int32_t)>& makePhoto) {
    // The factor 3 turns 2900 x 1500 into 966 x 500, the size checkImages expects.
    const std::string path = makePhoto("grande.png", 2900, 1500);
    const std::string out = folder + "/foto.pdf";
    typeLine("MONOGRAFIA");
    for (const std::string& a : {std::string("5"), std::string(""), std::string("Acesso pela estrada"), path, out})
        typeLine(a);
    (void)self;
    (void)ed;
    return out;
}

void checkImages(const PeerTable& t, const std::string& pdf) {
    ASSERT_TRUE(t.found);
    // The table records the checksum of the PDF it was made from. A mismatch means it describes
    // another PDF, so the check stops before its lines are compared.
    ASSERT_EQ(t.crc, hex8(crc32(readWhole(pdf)))) << "the monograph changed; KZ_WRITE_PEER_TABLES=1 test_survey "
                                                     "--gtest_filter='Monograph.*Installed*'";
    ASSERT_EQ(t.lines.size(), 1u);
    // Only the part before the colour column is compared: one image, on page 1, at the shrunk
    // size.
    EXPECT_EQ(t.lines[0].substr(0, t.lines[0].find(" rgb")), "IMAGE 1 0 image 966 500");
}

TEST_F(Monograph, PhotoStoredShrunkByTheCommittedTable) {
    const std::string pdf = makePhotoReport(
        this, *ed, dir.text(), [this](const std::string& l) { line(l); },
        [this](const std::string& n, int32_t w, int32_t h) { return photo(n, w, h); });
    checkImages(readPeerTable(dataPath("monograph/foto.pdfimages.txt")), pdf);
}

TEST_F(Monograph, PhotoStoredShrunkByTheInstalledPdfimages) {
#ifdef _WIN32
    GTEST_SKIP() << "pdfimages is not reachable under Wine; the committed table stands for it";
#else
    if (!haveTool("pdfimages")) GTEST_SKIP() << "poppler-utils not installed";
    const std::string pdf = makePhotoReport(
        this, *ed, dir.text(), [this](const std::string& l) { line(l); },
        [this](const std::string& n, int32_t w, int32_t h) { return photo(n, w, h); });
    // The script receives just the folder; its result is then read from foto.pdfimages.txt there.
    const ToolRun made =
        runTool("sh " + quoted(dataPath("monograph/list_images.sh").string()) + " " + quoted(dir.text()));
    ASSERT_EQ(made.status, 0) << made.out;
    checkImages(readPeerTable(dir / "foto.pdfimages.txt"), pdf);
    // A failed ASSERT inside checkImages returns from that function only, so this call still runs
    // after a mismatch.
    keepFreshTable(dir / "foto.pdfimages.txt", "monograph/foto.pdfimages.txt");
#endif
}

} // namespace
} // namespace kztest
