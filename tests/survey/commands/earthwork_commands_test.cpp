/*
 * Checks the earthwork commands RELVOLUMES, BRUCKNER and NOTASERVICO on surfaces, axes and
 * corridors simple enough to work out by hand. Each test builds its document directly, types the
 * command and its answers, then reads the messages, the entities drawn and the files written. PDF
 * and spreadsheet contents are read through outside tools, and those parts are skipped where a
 * tool is not installed, after the checks that need none. Most figures follow from a terrain level
 * at 100.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/geometry/alignment/alignment.h"
#include "core/geometry/tin/surface.h"
#include "core/host/process_state.h"
#include "core/survey/commands/survey_report.h"
#include "support/label_overlaps.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"
#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"

namespace kztest {
namespace {

// A level plane of four corners, triangulated.
kz::Surface levelPlane(const std::string& name, double x0, double y0, double x1, double y1, double z) {
    kz::Surface s;
    s.name = name;
    for (kz::Vec2 p : {kz::Vec2{x0, y0}, kz::Vec2{x1, y0}, kz::Vec2{x1, y1}, kz::Vec2{x0, y1}})
        s.vertices.push_back({p.x, p.y, z});
    // Three indices make a triangle; the two share the diagonal from corner 0 to corner 2.
    // Vertices and triangles must both be in place before the border is built from them.
    s.triangles = {0, 1, 2, 0, 2, 3};
    s.buildBorder();
    return s;
}

class EarthworkCommands : public SurveySession {
protected:
    void addTerrain() {
        // A design surface first: the terrain is the first surface that is not one.
        ed->doc.surfaces.push_back(levelPlane("NIV-PLATO", 0, 0, 10, 10, 500));
        // The terrain measures 300 by 400 m, which is the 120000 m2 the volume tests expect, and
        // it reaches well past the axes laid on it.
        ed->doc.surfaces.push_back(levelPlane("TN", -50, -200, 250, 200, 100));
        ed->doc.assignIds();
    }
    // With an empty comparison the volume is measured against the level; with a named comparison
    // surface the callers pass 0 as level.
    void addVolume(const std::string& name, const std::string& base, const std::string& comparison, double level) {
        kz::VolumeRow v;
        v.name = name;
        v.base = base;
        v.comparison = comparison;
        v.level = level;
        ed->doc.volumeRows.push_back(v);
    }
    // The axis runs along X from the origin. Both grade points have the same elevation, so the
    // height over the level terrain is the same at every station. The elements are rebuilt from
    // the intersection points, so those are set first.
    void addAxis(double length, double grade) {
        kz::Alignment a;
        a.name = "EIXO-1";
        a.pis = {{0, 0}, {length, 0}};
        a.rebuildElements();
        a.pvis = {{0, grade, 0}, {length, grade, 0}};
        ed->doc.alignments.push_back(a);
    }
    // A design surface under the terrain, a level above it and a definition without its base.
    void threeVolumes() {
        addTerrain();
        // PLAT is 60 by 60 m and lies 2 m under the terrain: 3600 m2 and 7200 m3 of cut. The level
        // 101 is 1 m above the whole terrain: 120000 m3 of fill. The name "=Soma;x" is chosen for
        // the CSV, since it holds the field separator and starts like a formula.
        ed->doc.surfaces.push_back(levelPlane("PLAT", 20, 20, 80, 80, 98));
        addVolume("Plato A", "TN", "PLAT", 0);
        addVolume("=Soma;x", "TN", "", 101);
        addVolume("Sem base", "NADA", "", 0);
    }
    size_t countOn(const std::string& layer) const {
        size_t n = 0;
        for (const kz::Entity& e : ed->doc.entities) n += e.layer == layer;
        return n;
    }
    TempFolder dir;
};

// ---- RELVOLUMES ----

TEST_F(EarthworkCommands, VolumeReportNeedsVolumes) {
    line("RELVOLUMES");
    EXPECT_FALSE(running());
    EXPECT_EQ(lastLine(), "Nenhum volume no desenho (crie com PLATAFORMA, NIVELAR, MAPACORTE ou no painel VOLUMES).");
}

// One of the three definitions cannot be calculated. It must be warned about and listed with its
// reason, but must not stop the report or enter the totals.
TEST_F(EarthworkCommands, VolumeReportWritesPdfAndCsv) {
    threeVolumes();
    // The second dot in the name shows that only the last extension is replaced: the spreadsheet
    // is rel.v1.csv.
    const std::string pdf = dir / "rel.v1.pdf";
    line("RELVOLUMES");
    EXPECT_EQ(prompt(), "Arquivo PDF do relatorio de volumes");
    const size_t from = mark();
    line(pdf);
    EXPECT_FALSE(running());
    EXPECT_TRUE(printedSince(from, "Volume nao calculado: Sem base: superficie base \"NADA\" nao encontrada."));
    EXPECT_EQ(kindOf("Volume nao calculado: Sem base: superficie base \"NADA\" nao encontrada."), kz::LineKind::Warning);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(lastLine(), "Relatorio de volumes gravado: " + pdf +
                              " (2 volume(s); corte 7200,0 m3, aterro 120000,0 m3) e planilha .csv ao lado.");
    const std::string csv = readFile(dir / "rel.v1.csv");
    // The net is cut minus fill, so the total is 7200 - 120000 = -112800, over 3600 + 120000 =
    // 123600 m2. The row that failed keeps its place with dashes, and its reason is quoted with
    // the inner quotes doubled. The name starting with "=" gets an apostrophe in front and is
    // quoted because of its ";".
    EXPECT_EQ(csv, "Nome;Terreno;Projeto;Area (m2);Corte (m3);Aterro (m3);Liquido (m3);Fatores\n"
                   "Plato A;TN;PLAT;3600,0;7200,0;0,0;7200,0;1,00 / 1,00\n"
                   "\"'=Soma;x\";TN;cota 101,00;120000,0;0,0;120000,0;-120000,0;1,00 / 1,00\n"
                   "Sem base;NADA;cota 0,00;-;-;-;\"superficie base \"\"NADA\"\" nao encontrada\";1,00 / 1,00\n"
                   "TOTAL;;;123600,0;7200,0;120000,0;-112800,0;\n");
    // The report writes the outcome back into the document's own rows.
    EXPECT_TRUE(ed->doc.volumeRows[0].valid);
    EXPECT_FALSE(ed->doc.volumeRows[2].valid);
    // Cut at the last "." of the file name: a dot in a folder name never cuts the folder.
    EXPECT_EQ(kz::volumeCsvPath("/a.b/rel"), "/a.b/rel.csv");
    EXPECT_EQ(kz::volumeCsvPath("c:\\a.b\\rel.x.pdf"), "c:\\a.b\\rel.x.csv");
    EXPECT_EQ(kz::volumeCsvPath("rel"), "rel.csv");
#ifndef _WIN32
    // The messages, the CSV and the flags have been checked by now; only the reading of the PDF
    // depends on these tools.
    for (const char* t : {"qpdf", "pdftotext"})
        if (!haveTool(t)) GTEST_SKIP() << t << " not installed";
    const ToolRun check = runTool("qpdf --check " + quoted(pdf));
    EXPECT_EQ(check.status, 0) << check.out;
    const ToolRun text = runTool("pdftotext -layout " + quoted(pdf) + " -");
    ASSERT_EQ(text.status, 0);
    // The report's own words accented, capitals included; the volumes' names as the user typed them,
    // a platform's ("Plato " + its name) in the program's words; one decimal separator, the comma.
    for (const char* s :
         {"RELATÓRIO DE VOLUMES DE CORTE E ATERRO", "RESUMO POR PLATAFORMA / ÁREA",
          "Líquido (corte - aterro) = -112800,0 m3: saldo negativo, falta material (empréstimo).",
          "MAPA DE CORTE E ATERRO - Platô A", "cota 101,00", "1,00 / 1,00", "MAPA DE CORTE E ATERRO - =Soma;x",
          "Maior corte / aterro", "Altura (m)", "corte 2,00 a 1,60", "Página 3"})
        EXPECT_NE(text.out.find(s), std::string::npos) << s << "\n" << text.out;
    // A volume that failed has no map page, so the summary and two maps make three pages. The
    // searches after this one make sure that unaccented words and decimal points do not appear
    // beside the right forms.
    EXPECT_EQ(text.out.find("MAPA DE CORTE E ATERRO - Sem base"), std::string::npos);
    EXPECT_EQ(text.out.find("Página 4"), std::string::npos);
    EXPECT_EQ(text.out.find("RELATORIO"), std::string::npos);
    EXPECT_EQ(text.out.find("1.00 / 1.00"), std::string::npos);
    EXPECT_EQ(text.out.find("cota 101.00"), std::string::npos);
#endif
}

// The largest cut and fill a map page prints are those of the whole overlap, where the
// difference has its corners: a ridge over a valley crossing it has 5 m of fill where the
// diagonals cross (3.33 m at the design's centroids, 0 at every vertex), a peak of the terrain
// inside a design triangle a cut of 6 m.
TEST_F(EarthworkCommands, VolumeReportGivesTheLargestCutAndFillOfTheWholeOverlap) {
    auto square = [](const std::string& name, double x0, double y0, std::vector<kz::Vec3> corners, bool otherDiagonal) {
        kz::Surface s;
        s.name = name;
        for (const kz::Vec3& c : corners) s.vertices.push_back({x0 + c.x, y0 + c.y, c.z});
        // The corners are the same for both squares; only the diagonal that splits them differs.
        // With heights 100, 105, 100, 105 the diagonal 0-2 joins the low corners and forms a
        // valley, and the diagonal 1-3 joins the high ones and forms a ridge.
        s.triangles = otherDiagonal ? std::vector<int32_t>{0, 1, 3, 1, 2, 3} : std::vector<int32_t>{0, 1, 2, 0, 2, 3};
        s.buildBorder();
        return s;
    };
    const std::vector<kz::Vec3> valley = {{0, 0, 100}, {10, 0, 105}, {10, 10, 100}, {0, 10, 105}};
    kz::Surface peak;
    peak.name = "TN-PICO";
    // The fifth vertex stands at 108 inside the square whose corners are at 100. Against the plane
    // at 102 that gives 108 - 102 = 6 m of cut and 102 - 100 = 2 m of fill.
    peak.vertices = {{300, 0, 100}, {310, 0, 100}, {310, 10, 100}, {300, 10, 100}, {306, 4, 108}};
    peak.triangles = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
    peak.buildBorder();
    ed->doc.surfaces.push_back(square("PROJ-CRISTA", 0, 0, valley, true));
    ed->doc.surfaces.push_back(square("TN", 0, 0, valley, false));
    ed->doc.surfaces.push_back(peak);
    ed->doc.surfaces.push_back(levelPlane("PROJ-PLANO", 300, 0, 310, 10, 102));
    ed->doc.assignIds();
    addVolume("Crista", "TN", "PROJ-CRISTA", 0);
    addVolume("Pico", "TN-PICO", "PROJ-PLANO", 0);
    // The same peak against a level instead of a surface: 108 - 103 = 5 m of cut and 103 - 100 = 3
    // m of fill.
    addVolume("Cota", "TN-PICO", "", 103);
    const std::string pdf = dir / "maiores.pdf";
    line("RELVOLUMES");
    line(pdf);
    ASSERT_TRUE(std::filesystem::exists(pdf)) << lastLine();
#ifndef _WIN32
    if (!haveTool("pdftotext")) GTEST_SKIP() << "pdftotext not installed";
    const ToolRun text = runTool("pdftotext " + quoted(pdf) + " -");
    ASSERT_EQ(text.status, 0);
    // The extremes are written cut first, then fill.
    const struct {
        const char* page;
        const char* extremes;
    } cases[] = {
        {"MAPA DE CORTE E ATERRO - Crista", "0,00 m / 5,00 m"},
        {"MAPA DE CORTE E ATERRO - Pico", "6,00 m / 2,00 m"},
        {"MAPA DE CORTE E ATERRO - Cota", "5,00 m / 3,00 m"},
    };
    for (const auto& c : cases) {
        const size_t at = text.out.find(c.page);
        ASSERT_NE(at, std::string::npos) << c.page << "\n" << text.out;
        // The search is limited to one map's text, from its title to the next title or the end, so
        // that one volume's figures cannot satisfy another's case.
        const size_t next = text.out.find("MAPA DE CORTE E ATERRO - ", at + 1);
        const std::string page = text.out.substr(at, next == std::string::npos ? std::string::npos : next - at);
        std::string flat;
        for (char ch : page) // pdftotext's blanks and line breaks between the label and its value
            if (ch != ' ' && ch != '\n') flat += ch;
        // The expected text loses its blanks as well, so both sides are compared in the same form.
        std::string want;
        for (const char* p = c.extremes; *p; ++p)
            if (*p != ' ') want += *p;
        EXPECT_NE(flat.find(want), std::string::npos) << c.page << ": " << c.extremes << "\n" << page;
    }
#endif
}

// What a spreadsheet reads from the CSV: the cells LibreOffice made of it, committed with the
// CRC-32 of the file (tests/data/earthwork/make_volume_cells.py), and a live run where it is.
TEST_F(EarthworkCommands, VolumeReportCsvAsASpreadsheetReadsIt) {
    // The figures must arrive as numbers: "3600,0" in the file is the cell 3600, while "cota
    // 101,00" stays a text.
    threeVolumes();
    line("RELVOLUMES");
    line(dir / "volume_report.pdf");
    const std::string csvPath = dir / "volume_report.csv";
    const std::string csv = readFile(csvPath);
    const std::string relative = "earthwork/volume_report.libreoffice.txt";
    // When the peer tables are being rewritten, the CSV of this run replaces the committed one
    // before the checks, so the script can be run on it afterwards.
    if (writePeerTables()) std::filesystem::copy_file(csvPath, dataPath("earthwork/volume_report.csv"),
                                                      std::filesystem::copy_options::overwrite_existing);
    const auto check = [&](const PeerTable& t) {
        ASSERT_TRUE(t.found);
        // The checksum ties the committed cells to the exact bytes of the CSV. Any change in the
        // report's output fails here first, instead of being compared with cells made from an
        // older file.
        EXPECT_EQ(t.crc, hex8(crc32(csv))) << "the CSV changed: run make_volume_cells.py on it again";
        const auto has = [&](const std::string& cell) {
            return std::find(t.lines.begin(), t.lines.end(), cell) != t.lines.end();
        };
        // Rows and columns count from 0, the header being row 0 and the total row 4.
        for (const char* cell : {"cell 0 0 Nome", "cell 1 3 3600", "cell 1 4 7200", "cell 2 2 cota 101,00",
                                 "cell 2 6 -120000", "cell 3 3 -", "cell 3 6 superficie base \"NADA\" nao encontrada",
                                 "cell 4 0 TOTAL", "cell 4 6 -112800", "cell 4 3 123600"})
            EXPECT_TRUE(has(cell)) << cell;
        // The name keeps its ";" and its "=" stays a text, never a formula.
        EXPECT_TRUE(has("cell 2 0 '=Soma;x") || has("cell 2 0 =Soma;x"));
        // Had the ";" split the name, its "x" would be in column 1 of row 2, where the terrain's
        // name belongs.
        EXPECT_FALSE(has("cell 2 1 x"));
    };
    check(readPeerTable(dataPath(relative)));
#ifndef _WIN32
    if (!haveTool("soffice") || !std::filesystem::exists(debianPython())) GTEST_SKIP() << "LibreOffice not installed";
    const std::string fresh = dir / "fresh.txt";
    const ToolRun run = runTool(std::string(debianPython()) + " " + quoted(dataPath("earthwork/make_volume_cells.py")) +
                                " " + quoted(csvPath) + " " + quoted(fresh));
    ASSERT_EQ(run.status, 0) << run.out;
    // The same checks run on the fresh cells, and the fresh table is offered for keeping only
    // after them.
    check(readPeerTable(fresh));
    keepFreshTable(fresh, relative);
#endif
}

// The only volume lacks its base, yet both files are written, with zero totals. A balance of
// exactly zero is worded as positive, and without a map the report is a single page.
TEST_F(EarthworkCommands, VolumeReportBalanceOfZeroAndAllFailing) {
    addVolume("A", "NADA", "", 0);
    const std::string pdf = dir / "zero.pdf";
    line("RELVOLUMES");
    line(pdf);
    EXPECT_EQ(lastLine(), "Relatorio de volumes gravado: " + pdf +
                              " (0 volume(s); corte 0,0 m3, aterro 0,0 m3) e planilha .csv ao lado.");
    EXPECT_NE(readFile(dir / "zero.csv").find("TOTAL;;;0,0;0,0;0,0;0,0;\n"), std::string::npos);
#ifndef _WIN32
    if (!haveTool("pdftotext")) GTEST_SKIP() << "pdftotext not installed";
    const ToolRun text = runTool("pdftotext " + quoted(pdf) + " -");
    EXPECT_NE(text.out.find("Líquido (corte - aterro) = 0,0 m3: saldo positivo, sobra material (bota-fora)."), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("Página 2"), std::string::npos);
#endif
}

TEST_F(EarthworkCommands, VolumeReportThroughTheDialog) {
    addTerrain();
    addVolume("Nivel", "TN", "", 100.5);
    DialogHost host;
    const std::string pdf = dir / "dialogo.pdf";
    // There is one answer for two runs: the first takes the path, and the second finds none left
    // and counts as cancelled.
    host.answers = {pdf};
    ed->host = &host;
    line("RELVOLUMES");
    EXPECT_FALSE(running());
    ASSERT_EQ(host.titles, std::vector<std::string>{"Salvar relatorio de volumes"});
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_TRUE(std::filesystem::exists(dir / "dialogo.csv"));
    line("RELVOLUMES"); // cancelled: nothing
    EXPECT_FALSE(running());
    // The host is local to this test while the editor belongs to the fixture, so the pointer is
    // cleared before the host goes out of scope.
    ed->host = nullptr;
}

TEST_F(EarthworkCommands, VolumeReportSaysWhenTheCsvIsNotWritten) {
    addTerrain();
    addVolume("Nivel", "TN", "", 100.5);
    // A folder of that name makes writing the file fail on any platform. The PDF must still be
    // there, and the message must name the CSV's path; the system's reason after the bracket is
    // not compared.
    std::filesystem::create_directory(dir / "x.csv"); // a folder where the CSV should go
    const std::string pdf = dir / "x.pdf";
    line("RELVOLUMES");
    line(pdf);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_NE(lastLine().find("; planilha ao lado: nao foi possivel gravar " + (dir / "x.csv") + " ("),
              std::string::npos)
        << lastLine();
}

// ---- BRUCKNER ----

TEST_F(EarthworkCommands, BrucknerNeedsStationVolumes) {
    line("BRUCKNER");
    EXPECT_FALSE(running());
    EXPECT_EQ(lastLine(), "Sem volumes por estaca: crie um CORREDOR ou um eixo com greide sobre a superficie.");
}

TEST_F(EarthworkCommands, BrucknerDrawsTheCorridorDiagramAndTable) {
    kz::Corridor k;
    k.name = "COR-7";
    // The last two values of a station are cut and fill. The running sum is 0, 100, -100 and
    // crosses zero halfway between 20 and 40, at 30 m, which is written 1+10.00 with stations of
    // 20 m.
    k.stations = {{0, 0, 0, 0, 0}, {20, 0, 0, 100, 0}, {40, 0, 0, 0, 200}};
    ed->doc.corridors.push_back(k);
    line("BRUCKNER");
    EXPECT_EQ(prompt(), "Fator de homogeneizacao do aterro (volume de corte por m3 de aterro compactado) <1>");
    // A value that is not a number does not end the command; the factor is asked for again and the
    // 1 below answers it.
    line("nan");
    EXPECT_TRUE(running()); // refused
    line("1");
    EXPECT_EQ(prompt(), "Ponto de insercao do diagrama (canto inferior esquerdo)");
    line("1000,2000");
    EXPECT_FALSE(running());
    EXPECT_EQ(lastLine(), "Bruckner (corredor COR-7): 2 trecho(s) de compensacao; falta 100,0 m3 (emprestimo).");
    // The factor is kept in the document, to be the default of the next run.
    EXPECT_EQ(ed->numSetting("LEV:FH", 0), 1.0);
    // Balance line, axis, curve, three ticks and two closing marks.
    EXPECT_EQ(countOn("BRUCKNER"), 3u + 3u + 2u);
    std::vector<std::string> texts;
    int32_t brucknerGroup = 0;
    // Ids are looked up by the group's name; 0 stands for not found and is ruled out before the
    // entities are compared with it.
    for (const auto& [id, name] : ed->doc.groups)
        if (name == "Bruckner") brucknerGroup = id;
    ASSERT_NE(brucknerGroup, 0);
    for (const kz::Entity& e : ed->doc.entities) {
        if (e.type == kz::EntText) texts.push_back(e.text);
        if (e.layer == "BRUCKNER" || e.layer == "BRUCKNER-TEXTO") {
            EXPECT_EQ(e.group, brucknerGroup);
        }
        if (e.layer == "LEV-TABELAS") {
            EXPECT_NE(e.group, brucknerGroup); // the table keeps its own
        }
    }
    const auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    // The first haul is a triangle of base 30 m and height 100 m3: 30 x 100 / 2 = 1500, and 1500 /
    // 100 gives the mean distance of 15 m. The second has base 10 m: 500 / 100 = 5 m. The 200 m3
    // of fill exceed the 100 m3 of cut by the 100 m3 reported as missing.
    for (const char* t : {"C1  V=100 m3  DMT=15 m", "C2  V=100 m3  DMT=5 m", "0+0", "1+0", "2+0",
                          "DIAGRAMA DE BRUCKNER - corredor COR-7 (fh 1,00, escala vertical 1 m = 14 m3)",
                          "DISTRIBUI\xC3\x87\xC3\x83O DE TERRAPLENAGEM", "corte -> aterro (avante)", "aterro <- corte (ré)", "1500",
                          "Falta", "empréstimo", "corte 100,0 / aterro 200,0", "1+10.00"})
        EXPECT_TRUE(has(t)) << t;
}

// Hauls a few metres long under a large text: where no step away from the axis frees a haul's
// label, it stands at its first place over the labels beside it, and the diagram says which and
// where; at the drawing's own text height every label finds room and nothing is said.
TEST_F(EarthworkCommands, ABrucknerLabelWithNoFreePlaceIsSaid) {
    kz::Corridor k;
    k.name = "COR-7";
    // Fill and cut of 60 m3 alternate every 5 m, so the curve turns back at each station and
    // yields many short hauls side by side.
    for (int i = 0; i <= 40; ++i) k.stations.push_back({5.0 * i, 0, 0, i % 2 ? 60.0 : 0.0, i % 2 ? 0.0 : 60.0});
    ed->doc.corridors.push_back(k);
    for (double height : {0.1, 12.0}) {
        SCOPED_TRACE(height);
        ed->doc.labelHeight = height;
        // Only the lines added from here on are searched, so a notice from the other text height
        // is not taken for this one's.
        const size_t before = ed->history.size();
        line("BRUCKNER");
        line("1");
        line("1000,2000");
        std::vector<kz::Entity> hauls;
        for (const kz::Entity& e : ed->doc.entities)
            if (e.type == kz::EntText && e.layer == "BRUCKNER-TEXTO" && e.text.find("  V=") != std::string::npos)
                hauls.push_back(e);
        // This guards the checks below, which would mean little with few or no labels found.
        ASSERT_GE(hauls.size(), 10u);
        const std::vector<std::string> covering = textsCovering(hauls);
        std::string said;
        for (size_t i = before; i < ed->history.size(); ++i)
            if (ed->history[i].find("rótulos de trecho do diagrama de Bruckner") != std::string::npos) said = ed->history[i];
        // The notice must appear exactly when labels really overlap. The next check then fixes
        // which case is which: no overlap at height 0.1, some at height 12.
        EXPECT_EQ(said.empty(), covering.empty()) << said;
        EXPECT_EQ(covering.empty(), height < 1) << covering.size() << " pairs";
        if (!covering.empty()) {
            EXPECT_EQ(said.rfind("Aviso: ", 0), 0u) << said;
            EXPECT_NE(said.find(" ficaram no primeiro lugar que tinham, sem lugar livre (medido pelas caixas dos textos do "
                                "diagrama): \"C"),
                      std::string::npos)
                << said;
        }
        // The entities are removed so that the next height is measured on its own diagram.
        ed->doc.entities.clear();
    }
}

// At a text height the 20 m ticks are too close for, their station labels stand apart, measured:
// every other tick is labelled, the first among them.
TEST_F(EarthworkCommands, BrucknerStationLabelsStandApart) {
    kz::Corridor k;
    k.name = "COR-7";
    k.stations = {{0, 0, 0, 0, 0}, {20, 0, 0, 100, 0}, {40, 0, 0, 0, 200}};
    ed->doc.corridors.push_back(k);
    for (double height : {1.5, 12.0}) {
        SCOPED_TRACE(height);
        ed->doc.labelHeight = height;
        line("BRUCKNER");
        line("1");
        line("1000,2000");
        // Station labels are told from the other texts of the layer by having a "+" and no blank,
        // as in "1+0".
        std::vector<kz::Entity> stations;
        for (const kz::Entity& e : ed->doc.entities)
            if (e.type == kz::EntText && e.layer == "BRUCKNER-TEXTO" && e.text.find('+') != std::string::npos &&
                e.text.find(' ') == std::string::npos)
                stations.push_back(e);
        ASSERT_GE(stations.size(), 2u);
        EXPECT_EQ(stations.front().text, "0+0");
        const std::vector<std::string> covering = textsCovering(stations);
        // The streamed part is evaluated only when the check fails, and then the list has a first
        // element; front() is not called on an empty list.
        EXPECT_TRUE(covering.empty()) << covering.size() << " pairs, first " << covering.front();
        // Every text the diagram writes beside another keeps apart from it.
        std::vector<kz::Entity> all;
        for (const kz::Entity& e : ed->doc.entities)
            if (e.type == kz::EntText && e.layer == "BRUCKNER-TEXTO") all.push_back(e);
        const std::vector<std::string> anyCovering = textsCovering(all);
        EXPECT_TRUE(anyCovering.empty()) << anyCovering.size() << " pairs, first " << anyCovering.front();
        ed->doc.entities.clear();
    }
}

TEST_F(EarthworkCommands, BrucknerSingleStationAndStoredFactor) {
    kz::Corridor k;
    // Both entries are at position 10, so there is no length to draw along although there are two
    // of them.
    k.stations = {{10, 0, 0, 5, 0}, {10, 0, 0, 0, 5}};
    ed->doc.corridors.push_back(k);
    ed->setNumSetting("LEV:FH", 1.25);
    line("BRUCKNER");
    // The stored factor is offered as the default, with three decimals.
    EXPECT_EQ(prompt(), "Fator de homogeneizacao do aterro (volume de corte por m3 de aterro compactado) <1.250>");
    // In a number the comma is the decimal sign, so this is 0.8; in the next line it separates the
    // two coordinates of a point.
    line("0,8");
    line("0,0");
    EXPECT_EQ(lastLine(), "Volumes com uma so estaca.");
    // The factor is stored even though the command then ends without drawing anything.
    EXPECT_DOUBLE_EQ(ed->numSetting("LEV:FH", 0), 0.8);
    EXPECT_TRUE(ed->doc.entities.empty());
}

// With no corridor in the drawing the volumes come from sections along the axis, using the default
// 7 m section that the message names. The grade at 101 over a terrain at 100 gives fill all along.
TEST_F(EarthworkCommands, BrucknerFromTheSectionsOfAnAxis) {
    addTerrain();
    addAxis(100, 101);
    line("BRUCKNER");
    line("");
    line("0,0");
    EXPECT_NE(lastLine().find("Bruckner (eixo EIXO-1 (secao-tipo padrao de 7 m)): "), std::string::npos) << lastLine();
}

// ---- NOTASERVICO ----

TEST_F(EarthworkCommands, ServiceNoteNeedsAxisAndTerrain) {
    line("NOTASERVICO");
    EXPECT_EQ(lastLine(), "Precisa de um eixo com greide e de uma superficie do terreno.");
    // The axis added next is complete, so the refusal that follows can only be about the terrain.
    ed->doc.surfaces.push_back(levelPlane("COR-1", 0, 0, 10, 10, 5)); // a design surface is no terrain
    addAxis(50, 102.09);
    line("NOTASERVICO");
    EXPECT_EQ(lastLine(), "Precisa de um eixo com greide e de uma superficie do terreno.");
}

TEST_F(EarthworkCommands, ServiceNoteTableAndCsv) {
    addTerrain();
    addAxis(50, 102.09);
    kz::Corridor k;
    // The corridor belongs to the axis, so its section supplies the defaults: half width 3.5 + 1 =
    // 4.5 m, and a crossfall of -2 % offered as -0.020.
    k.name = "COR-A";
    k.alignmentName = "EIXO-1";
    k.laneWidth = 3.5;
    k.shoulderWidth = 1;
    k.laneCrossfall = -2;
    ed->doc.corridors.push_back(k);
    line("NOTASERVICO");
    const size_t from = mark();
    line("");
    EXPECT_TRUE(printedSince(from, "Secao do corredor COR-A."));
    EXPECT_EQ(prompt(), "Meia largura da plataforma (m) <4.500>");
    // A refused value leaves the command at the same question, so each wrong answer here is
    // followed by an empty one that accepts the default.
    line("-1");
    EXPECT_EQ(lastLine(), "A meia largura nao pode ser negativa.");
    line("");
    EXPECT_EQ(prompt(), "Caimento transversal (m/m, negativo = cai para fora) <-0.020>");
    line("inf");
    EXPECT_EQ(lastLine(), "Valor invalido.");
    line("");
    line("0");
    EXPECT_EQ(lastLine(), "O talude deve ser maior que zero (H:V).");
    EXPECT_EQ(prompt(), "Talude de corte H:V <1>");
    line("");
    line("");
    EXPECT_EQ(prompt(), "Intervalo entre estacas (m) <20>");
    line("0");
    EXPECT_EQ(lastLine(), "O intervalo deve ser maior que zero.");
    line("");
    line("0,-20");
    // With an interval of 20 m the 50 m axis has stations at 0, 20, 40 and its end at 50, which
    // makes four.
    EXPECT_EQ(lastLine(), "Nota de servico: 4 estacas. Afastamentos dos off-sets medidos a partir do eixo (C = corte, "
                          "A = aterro).");
    bool title = false;
    for (const kz::Entity& e : ed->doc.entities)
        title = title || e.text == "NOTA DE SERVI\xC3\x87O DE TERRAPLENAGEM - EIXO-1 (plataforma 2 x 4,50 m, i -2,0 %, corte "
                                   "1,00:1, aterro 1,50:1)";
    EXPECT_TRUE(title);
    EXPECT_GT(countOn("LEV-TABELAS"), 40u);
    const std::string csv = dir / "nota.csv";
    line(csv);
    EXPECT_FALSE(running());
    EXPECT_EQ(lastLine(), "Nota de servico gravada em " + csv + ".");
    // Only the header and the first station are compared in full: the inner find gives the end of
    // the header, the outer one the end of the next line. At the axis h is 102.09 - 100 = 2.09.
    // The platform's edge is at 102.09 - 4.5 x 0.02 = 102.00, so the 1.5:1 fill slope runs 2.00 x
    // 1.5 = 3 m further out, to 4.5 + 3 = 7.5 m on each side.
    const std::string text = readFile(csv);
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
              "estaca;cota_tn;greide;h;esq_afast;esq_cota;esq_ca;dir_afast;dir_cota;dir_ca\n"
              "0+0.00;100,000;102,090;2,090;-7,500;100,000;A;7,500;100,000;A\n");
    // The end of the axis, 2 x 20 + 10 = 50 m, has its own row although it is no multiple of the
    // interval.
    EXPECT_NE(text.find("\n2+10.00;"), std::string::npos);
}

TEST_F(EarthworkCommands, ServiceNoteWithoutGradeOrCsv) {
    addTerrain();
    addAxis(50, 102.09);
    // A single grade point defines no grade line, so the axis is refused once it is chosen.
    ed->doc.alignments[0].pvis.resize(1);
    line("NOTASERVICO");
    line("");
    EXPECT_EQ(lastLine(), "O eixo EIXO-1 nao tem greide (GREIDE).");
    EXPECT_FALSE(running());
    ed->doc.alignments[0].pvis = {{0, 101, 0}, {50, 101, 0}};
    line("NOTASERVICO");
    // The six empty answers take the axis, the half width, the crossfall, the two slopes and the
    // interval; the last one places the table.
    answer({"", "", "", "", "", "", "0,0"});
    EXPECT_EQ(prompt(), "Gravar tambem em CSV (caminho, Enter = nao)");
    // The folder does not exist, and the command reports that instead of creating it.
    const std::string csv = dir / "semfolder/x.csv";
    line(csv);
    EXPECT_EQ(lastLine(), "Erro: nao foi possivel gravar " + csv + " (pasta inexistente)");
}

} // namespace
} // namespace kztest
