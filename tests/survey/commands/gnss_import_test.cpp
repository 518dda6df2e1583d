/*
 * Feeds the IMPGNSS command to a scripted survey session and checks what it leaves behind: the
 * points, the drawing's zone, the undo stack and the printed lines. Nearly all tests take the same
 * path: prepare the document, write or name an input file, send the command and then its path as
 * two lines, and inspect the result. A position in the output log is taken before the command
 * where a test must read that run's messages alone. Expected coordinates come from peer tables
 * produced by other tools, so the projection is not checked against itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/coords/crs_def.h"
#include "core/coords/utm_range.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/model/point_mark.h"
#include "core/document/text/number_text.h"
#include "core/survey/commands/lat_lon_text.h"
#include "support/peer_table.h"
#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"

namespace kztest {
namespace {

// One table row: its first word, then its numbers in order. As checkAgainst reads them, an ECEF
// row holds easting, northing and elevation in v[3] to v[5]; other rows hold latitude, longitude,
// easting and northing in v[0] to v[3]. Nothing checks the length, so a table must supply at least
// six numbers and four numbers respectively.
struct Peer {
    std::string kind;
    std::vector<double> v;
};

std::vector<Peer> peers(const PeerTable& t) {
    std::vector<Peer> out;
    for (const std::string& l : t.lines) {
        std::istringstream in(l);
        Peer p;
        in >> p.kind;
        // Reading stops at the first word that is not a number, so whatever follows it on the row
        // is dropped.
        double x = 0;
        while (in >> x) p.v.push_back(x);
        out.push_back(p);
    }
    return out;
}

class Gnss : public SurveySession {
protected:
    // Gives null when no point has the number. The pointer leads into the document's own list, so
    // look the point up again after an import or undo.
    const kz::CogoPoint* point(int32_t number) const {
        for (const kz::CogoPoint& p : ed->doc.points)
            if (p.number == number) return &p;
        return nullptr;
    }
    // Imports the geographic peer positions and checks them against the table.
    void checkAgainst(const PeerTable& table) {
        // A failed ASSERT here leaves only this helper; the test that called it carries on with
        // its next statement.
        ASSERT_TRUE(table.found);
        std::string csv = "Nome;Latitude;Longitude;h\n";
        std::vector<Peer> list = peers(table);
        // Only the CS2CS rows become points, named G1, G2 and so on. The other tool's rows repeat
        // the same positions and serve purely for comparison, so n is the number of distinct
        // positions.
        int n = 0;
        for (const Peer& p : list)
            if (p.kind == "CS2CS")
                csv.append("G")
                    .append(std::to_string(++n))
                    .append(";")
                    .append(formatted(p.v[0]))
                    .append(";")
                    .append(formatted(p.v[1]))
                    .append(";1\n");
        // A fresh document with its zone already set keeps earlier points out of the count and
        // makes the import project into zone 23, the zone of the expected values.
        ed->doc = kz::Document();
        ed->doc.utmZone = 23;
        line("IMPGNSS");
        line(writeFile(dir, "peers.csv", csv));
        ASSERT_EQ(ed->doc.points.size(), size_t(n));
        size_t checked = 0;
        for (const Peer& p : list) {
            if (p.kind == "ECEF") continue;
            const std::string lat = formatted(p.v[0]), lon = formatted(p.v[1]);
            // Points are paired with rows by converting them back to degrees, so neither import
            // order nor numbering matters. The pairing tolerance of 1e-7 degree is about 1 cm on
            // the ground, wider than the 1 mm then demanded of the grid coordinates, so a point 5
            // mm off is still paired and reported.
            for (const kz::CogoPoint& c : ed->doc.points) {
                double la = 0, lo = 0;
                ASSERT_TRUE(kz::drawingToGeo(ed->doc, c.easting, c.northing, la, lo));
                if (std::fabs(la - p.v[0]) > 1e-7 || std::fabs(lo - p.v[1]) > 1e-7) continue;
                EXPECT_NEAR(c.easting, p.v[2], 0.001) << p.kind << " " << lat << " " << lon;
                EXPECT_NEAR(c.northing, p.v[3], 0.001) << p.kind << " " << lat << " " << lon;
                ++checked;
            }
        }
        // An unpaired row is skipped silently above, and this count is what exposes it. Each
        // position must be met once per tool: 3 positions give 6 checks.
        EXPECT_EQ(checked, size_t(2 * n));
        // The RINEX header's approximate position.
        for (const Peer& p : list) {
            if (p.kind != "ECEF") continue;
            ed->doc = kz::Document();
            ed->doc.utmZone = 23;
            line("IMPGNSS");
            line(std::string(KZ_TEST_DATA) + "/rinex/braz_211.24o");
            ASSERT_EQ(ed->doc.points.size(), 1u);
            EXPECT_NEAR(ed->doc.points[0].easting, p.v[3], 0.001);
            EXPECT_NEAR(ed->doc.points[0].northing, p.v[4], 0.001);
            EXPECT_NEAR(ed->doc.points[0].elevation, p.v[5], 0.001);
        }
    }
    static std::string formatted(double v) {
        // Ten decimals of a degree are about 0.01 mm, so rounding the text cannot use up the 1 mm
        // tolerance.
        char b[40];
        std::snprintf(b, sizeof b, "%.10f", v);
        return b;
    }
    TempFolder dir;
};

TEST_F(Gnss, CollectorPointsPrecisionsWarningsAndTable) {
    // Occupies number 2 before the import, so that the file's point 2 collides with it.
    addCogoPoint(ed->doc, 2, 0, 0, 0, "ocupado");
    // Row 1 has a horizontal precision of exactly 0.50, from sqrt(0.3² + 0.4²), and must not be
    // warned about. Row 2 gives sqrt(0.3² + 0.41²) = 0.508 and must be, though neither part alone
    // exceeds 0.50. In the last column only "Float" counts as not fixed: "fix" passes for fixed
    // and a blank is not reported.
    const std::string csv = "Nome;Codigo;Latitude;Longitude;Altura elipsoidal;Sigma E;Sigma N;Sigma h;Solucao\n"
                            "1;MARCO;-22,9;-47,06;650,5;0,3;0,4;0,05;FIXED\n"
                            "2;MARCO;-22,901;-47,061;651;0,3;0,41;;Float\n"
                            "3;CERCA;-22,902;-47,062;;;;;fix\n"
                            "4;CERCA;-22,903;-47,063;652;;;;\n";
    const std::string path = writeFile(dir, "coletora.csv", csv);
    const size_t undo = ed->undoStack.size();
    const size_t from = mark();
    line("IMPGNSS");
    EXPECT_EQ(prompt(), "Importar pontos GNSS (CSV da coletora ou RINEX) - caminho do arquivo");
    line(path);
    EXPECT_FALSE(running());
    EXPECT_EQ(ed->doc.utmZone, 23);
    EXPECT_TRUE(ed->doc.utmSouth);
    // The four points, their precisions and the table must together form a single undo step.
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    ASSERT_EQ(ed->doc.points.size(), 5u);
    EXPECT_NE(point(1), nullptr);
    // "2" was taken: it alone gets a free number (3 and 4 keep theirs), its name kept ahead of its code.
    ASSERT_NE(point(5), nullptr);
    EXPECT_EQ(point(5)->description, "2 MARCO");
    EXPECT_EQ(point(3)->description, "CERCA");
    // The precisions are held by the points themselves, none under a number.
    const auto sigmas = [&](int32_t number) {
        // Turns a point's precisions into one comparable text, or "none" when it holds none. The
        // point must exist, since the result of the lookup is dereferenced.
        double e = -1, n = -1, h = -1;
        if (!kz::markSigmas(ed->doc, *point(number), e, n, h)) return std::string("none");
        return kz::formatComma(e, 3) + ";" + kz::formatComma(n, 3) + ";" + kz::formatComma(h, 3);
    };
    EXPECT_EQ(sigmas(1), "0,300;0,400;0,050");
    // A single blank precision reads as zero once the others are given; points 3 and 4, with all
    // three blank, hold none at all.
    EXPECT_EQ(sigmas(5), "0,300;0,410;0,000");
    EXPECT_EQ(sigmas(3), "none");
    EXPECT_EQ(sigmas(4), "none");
    EXPECT_EQ(sigmas(2), "none"); // the drawing's own point 2 is another job's
    for (const auto& [key, value] : ed->doc.meta) EXPECT_NE(key.rfind("SIG:", 0), 0u) << key;
    EXPECT_DOUBLE_EQ(point(4)->elevation, 652);
    // Row 3 has no height, and the point is still imported, at elevation 0.
    EXPECT_DOUBLE_EQ(point(3)->elevation, 0);
    EXPECT_TRUE(printedSince(from,
                             "ATENCAO: 1 ponto(s) renumerado(s): o numero ja estava em uso; o nome original "
                             "esta na descricao."));
    EXPECT_TRUE(printedSince(from,
                             "4 ponto(s) GNSS importados (SIRGAS 2000 / UTM 23S), 2 com precisoes guardadas para "
                             "a planilha SIGEF e a monografia."));
    EXPECT_TRUE(printedSince(from,
                             "ATENCAO: 1 ponto(s) com precisao horizontal acima de 0,50 m (limite do INCRA para "
                             "limites artificiais)."));
    EXPECT_TRUE(printedSince(from, "ATENCAO: 1 ponto(s) sem solucao FIXA."));
    EXPECT_TRUE(printedSince(from,
                             "A cota e a altura do arquivo (geralmente elipsoidal no GNSS): use ALTGEOIDE para "
                             "converter em ortometrica."));
    // The import also draws a table as text entities. Its title carries the file name without the
    // extension, and a cell shows the second row's 0,41 with three decimals.
    bool title = false, row = false;
    for (const kz::Entity& e : ed->doc.entities) {
        if (e.type != kz::EntText) continue;
        title |= e.text == "PONTOS GNSS - coletora" && e.layer == "LEV-TABELAS";
        row |= e.text == "0,410";
    }
    EXPECT_TRUE(title);
    EXPECT_TRUE(row);
    ed->undo();
    EXPECT_EQ(ed->doc.points.size(), 1u);
    EXPECT_EQ(sigmas(2), "none");
}

TEST_F(Gnss, PointsTheDrawingCannotPlaceAreLeftOut) {
    kz::CrsDef local;
    local.kind = 9;
    kz::setDrawingCrs(ed->doc, local);
    ed->doc.utmZone = 23;
    // A has only latitude and longitude and needs a conversion this drawing's system does not
    // give; B already has grid coordinates, which are taken as they stand.
    const std::string path = writeFile(dir, "g.csv", "Nome;Latitude;Longitude;E;N\nA;-22.9;-47.06;;\nB;;;1000;2000\n");
    const size_t from = mark();
    line("IMPGNSS");
    line(path);
    ASSERT_EQ(ed->doc.points.size(), 1u);
    EXPECT_DOUBLE_EQ(ed->doc.points[0].easting, 1000);
    EXPECT_TRUE(printedSince(from,
                             "ATENCAO: 1 ponto(s) deixados de fora: suas coordenadas nao convertem no sistema do "
                             "desenho."));
    for (const kz::CogoPoint& p : ed->doc.points) EXPECT_TRUE(std::isfinite(p.easting) && std::isfinite(p.northing));
}

// The usable range of a zone covers the strip across the equator a Brazilian zone is used in
// (Macapa, Oiapoque, the northern border): such points are kept where cs2cs puts them; beyond
// 1,000 km on the zone's other side they are left out and counted (equator_cs2cs.txt, made by
// the script beside it).
TEST_F(Gnss, TheStripAcrossTheEquatorIsInTheZone) {
    std::ifstream table(dataPath("gnss/equator_cs2cs.txt"));
    ASSERT_TRUE(table) << "equator_cs2cs.txt";
    int rows = 0;
    for (std::string row; std::getline(table, row);) {
        if (row.empty() || row[0] == '#') continue;
        std::istringstream in(row);
        int32_t zone = 0, keep = 0;
        // Latitude and longitude stay as text so that they reach the CSV exactly as the table
        // writes them.
        std::string hemisphere, lat, lon;
        double e = 0, n = 0;
        ASSERT_TRUE(in >> zone >> hemisphere >> lat >> lon >> keep >> e >> n) << row;
        ed->doc = kz::Document();
        ed->doc.utmZone = zone;
        ed->doc.utmSouth = hemisphere == "S";
        const size_t from = mark();
        line("IMPGNSS");
        line(writeFile(dir, "equador.csv", "Nome;Latitude;Longitude;h\nA;" + lat + ";" + lon + ";1\n"));
        EXPECT_FALSE(running());
        // keep is 1 or 0 and doubles as the expected number of points.
        ASSERT_EQ(ed->doc.points.size(), size_t(keep)) << row;
        if (keep) {
            EXPECT_NEAR(ed->doc.points[0].easting, e, 1e-3) << row;
            EXPECT_NEAR(ed->doc.points[0].northing, n, 1e-3) << row;
        } else {
            bool counted = false;
            // Only the start of the message is compared, because the zone and limits after it
            // change from row to row.
            for (const std::string& l : since(from))
                counted |= l.rfind("ATENCAO: 1 ponto(s) deixados de fora: fora da faixa util do fuso", 0) == 0;
            EXPECT_TRUE(counted) << row;
        }
        ++rows;
    }
    // Without this count, a table that lost its rows would pass with nothing checked.
    EXPECT_EQ(rows, 11);
}

TEST_F(Gnss, PointsOffTheZoneAndUnreadLinesAreCounted) {
    // The limits quoted are those of zone 23 south. Its central meridian is -45, so longitude 100
    // lies 145 degrees away; in the grid case an easting of 4230250 is past 1500000.
    const std::string off = "ATENCAO: 1 ponto(s) deixados de fora: fora da faixa util do fuso 23S (E de -500000 a "
                            "1500000 m, N de 0 a 11000000 m); confira a longitude e o fuso.";
    struct Case {
        const char* what;
        std::string csv;
        size_t imported;
        // Each text must be among the lines printed for the case. In the third case the count is
        // 3: one line without a name, one without latitude, one without longitude. The blank line
        // between them is not counted.
        std::vector<std::string> said;
    } cases[] = {
        {"a longitude 145 degrees off the central meridian",
         "Nome;Latitude;Longitude;h\nA;-22.9;-47.06;1\nB;-22.9;100.0;1\nC;-22.91;-47.07;1\n", 2,
         {"2 ponto(s) GNSS importados (SIRGAS 2000 / UTM 23S), 0 com precisoes guardadas para a planilha SIGEF e a "
          "monografia.",
          off}},
        {"grid coordinates beyond the zone", "Nome;E;N\nA;250000;7500000\nB;4230250;7500000\n", 1, {off}},
        {"lines without a name or coordinates",
         "Nome;Latitude;Longitude;h\nA;-22.9;-47.06;1\n;-22.9;-47.0;1\nC;;-47.0;1\n\nD;-22.9;;2\n", 1,
         {"ATENCAO: 3 linha(s) do arquivo nao lidas: sem nome do ponto ou sem coordenadas legiveis."}},
        // A coordinate that is no number refuses the list at its line: nothing is imported.
        {"a coordinate that is no number",
         "Nome;Latitude;Longitude;h\nA;-22.9;-47.06;1\n;-22.9;-47.0;1\nC;abc;-47.0;1\n\nD;-22.9;;2\n", 0,
         {"Erro: linha 4: latitude invalida"}},
        {"a last line the end of the file cut", "Nome;E;N;h\nA;250000;7500000;812.5\nB;250010;75", 1,
         {"ATENCAO: " + (dir / "fora.csv") +
          ": linha 3 cortada pelo fim do arquivo (sem fim de linha) deixada de fora."}},
    };
    // The cut-file case ends in "B;250010;75" with no line end. The 75 would read as a valid
    // northing, so the missing line end is the only sign that digits were lost, and the line is
    // left out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ed->doc = kz::Document();
        ed->doc.utmZone = 23;
        ed->doc.utmSouth = true;
        const size_t from = mark();
        line("IMPGNSS");
        line(writeFile(dir, "fora.csv", c.csv));
        EXPECT_FALSE(running());
        EXPECT_EQ(ed->doc.points.size(), c.imported);
        for (const kz::CogoPoint& p : ed->doc.points) EXPECT_TRUE(kz::withinUtmRange(p.easting, p.northing, true));
        for (const std::string& text : c.said) EXPECT_TRUE(printedSince(from, text)) << text;
    }
}

TEST_F(Gnss, RinexHeaderGivesOneApproximatePoint) {
    const size_t from = mark();
    line("IMPGNSS");
    line(std::string(KZ_TEST_DATA) + "/rinex/braz_211.24o");
    EXPECT_TRUE(printedSince(from,
                             "RINEX 2.11: marco BRAZ, receptor TRIMBLE NETR9, antena TRM59800.00     SCIS (altura "
                             "0,008 m), inicio 2024     1    15     0     0    0.0000000, intervalo 15,0 s."))
        << [&] {
               // Runs only when the expectation fails, and then shows everything the command
               // printed.
               std::string s;
               for (auto& l : since(from)) s += l + "\n";
               return s;
           }();
    ASSERT_EQ(ed->doc.points.size(), 1u);
    const kz::CogoPoint& p = ed->doc.points[0];
    EXPECT_EQ(p.description, "BRAZ RINEX BRAZ (aprox.)"); // the name leads, as for every named survey point
    EXPECT_EQ(ed->doc.utmZone, 23);
    const kz::PointMark* station = kz::markOf(ed->doc, p);
    ASSERT_NE(station, nullptr);
    EXPECT_TRUE(station->hasStation);
    EXPECT_EQ(station->receiver, "TRIMBLE NETR9");
    EXPECT_DOUBLE_EQ(station->antennaHeight, 0.008);
    // Both fragments must be on the same line. The text between them is left open, and \xC2\xB0 is
    // the degree sign in UTF-8.
    bool pointLine = false;
    for (const std::string& l : since(from))
        pointLine |= l.find(" criado com a posicao APROXIMADA do cabecalho (precisao de metros): 15\xC2\xB0") !=
                std::string::npos &&
            l.find(", h 1106,01 m.") != std::string::npos;
    EXPECT_TRUE(pointLine);
}

TEST_F(Gnss, RinexWithoutPositionAndUnreadableFiles) {
    // RINEX headers have fixed columns, with the label starting at column 61, so the runs of
    // spaces matter. The marker name is blank and there is no position line.
    const std::string header = "     3.04           OBSERVATION DATA    M                   RINEX VERSION / TYPE\n"
                               "                                                            MARKER NAME\n"
                               "                                                            END OF HEADER\n";
    line("IMPGNSS");
    line(writeFile(dir, "x.24o", header));
    EXPECT_EQ(lastLine(),
              "O cabecalho nao traz a posicao aproximada (APPROX POSITION XYZ): processe o arquivo no "
              "IBGE-PPP e importe o resultado.");
    EXPECT_TRUE(printed("RINEX 3.04: marco (sem nome), receptor , antena  (altura 0,000 m)."));
    EXPECT_TRUE(ed->doc.points.empty());
    // A comment that mentions the label sends the file to the RINEX reader.
    line("IMPGNSS");
    line(writeFile(dir, "c.csv", "# RINEX VERSION / TYPE\nNome;E;N\nA;1;2\n"));
    // Only the "Erro: " prefix is required, leaving the reader's wording free.
    EXPECT_EQ(lastLine().rfind("Erro: ", 0), 0u);
    EXPECT_TRUE(ed->doc.points.empty());
    const std::string missing = dir / "nao_existe.csv";
    line("IMPGNSS");
    line(missing);
    EXPECT_EQ(lastLine(), "Erro: nao foi possivel ler " + missing);
    line("IMPGNSS");
    // A file holding just a line break counts as empty.
    line(writeFile(dir, "v.csv", "\n"));
    EXPECT_EQ(lastLine(), "Erro: arquivo vazio");
}

TEST_F(Gnss, AnUnnamedStationAndADrawingThatKeepsItsZone) {
    // The station's longitude is about -47.878, and (180 - 47.878) / 6 = 22.02 puts it just inside
    // zone 23. The point is therefore projected beyond the edge of zone 22.
    ed->doc.utmZone = 22; // the station lies in zone 23: the drawing's zone stays
    const std::string header = "     2.11           OBSERVATION DATA    G (GPS)             RINEX VERSION / TYPE\n"
                               "                                                            MARKER NAME\n"
                               "  4115014.0842 -4550641.5491 -1741443.9979                  APPROX POSITION XYZ\n"
                               "                                                            END OF HEADER\n";
    const size_t from = mark();
    line("IMPGNSS");
    line(writeFile(dir, "sem_nome.24o", header));
    EXPECT_TRUE(printedSince(from, "RINEX 2.11: marco (sem nome), receptor , antena  (altura 0,000 m)."));
    ASSERT_EQ(ed->doc.points.size(), 1u);
    EXPECT_EQ(ed->doc.utmZone, 22);
    const kz::CogoPoint& p = ed->doc.points[0];
    // With no marker name, "RINEX" leads in its place, and the two spaces before the bracket are
    // where the name would stand.
    EXPECT_EQ(p.description, "RINEX RINEX  (aprox.)");
    double lat = 0, lon = 0;
    ASSERT_TRUE(kz::drawingToGeo(ed->doc, p.easting, p.northing, lat, lon));
    // The longitude follows from the header's X and Y alone, as atan2(Y, X). Converting back
    // through the drawing's zone 22 must return it, which shows that the point was projected in
    // the zone the drawing kept.
    EXPECT_NEAR(lon, -47.87786898720694, 1e-8);
}

// A drawing with no zone takes the zone of the first point imported; that zone is part of the
// import's undo step, so an undo takes it back with the points (it was set before the step and
// stayed behind, the drawing then in a zone no point of its own had brought).
TEST_F(Gnss, TheZoneAnImportTakesGoesBackWithItsUndo) {
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"CSV", writeFile(dir, "zona.csv", "Nome;Latitude;Longitude;h\nG1;-22,9;-47,06;650\n")},
        {"RINEX", std::string(KZ_TEST_DATA) + "/rinex/braz_211.24o"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ed->doc = kz::Document();
        // Replacing the document does not touch the stacks. Without clearing them, the steps of an
        // earlier case could upset the count of one expected below.
        ed->undoStack.clear();
        ed->redoStack.clear();
        line("IMPGNSS");
        line(c.file);
        EXPECT_EQ(ed->doc.utmZone, 23);
        EXPECT_TRUE(ed->doc.utmSouth);
        ASSERT_EQ(ed->doc.points.size(), 1u);
        ASSERT_EQ(ed->undoStack.size(), 1u);
        ed->undo();
        EXPECT_TRUE(ed->doc.points.empty());
        // Zone 0 is the state of a drawing that has no zone yet.
        EXPECT_EQ(ed->doc.utmZone, 0);
    }
}

TEST(LatLonText, DegreeMinuteSecondMarks) {
    // The sign becomes the letter S or W, and the flag selects longitude. The expected text is
    // split after the degree sign because a hex escape takes in all the hex digits that follow, so
    // "\xB032" would be read as one escape.
    EXPECT_EQ(kz::latLonText(-(23 + 32.0 / 60 + 51.123 / 3600), false),
              "23\xC2\xB0"
              "32'51,123\" S");
    // The half degree becomes 30 minutes, and the zero seconds are still written with three
    // decimals.
    EXPECT_EQ(kz::latLonText(-47.5, true),
              "47\xC2\xB0"
              "30'00,000\" W");
}

// Needs no outside tool, so the positions are checked on machines without them too.
TEST_F(Gnss, PositionsMatchCs2csAndGeoConvertByTheCommittedTable) {
    checkAgainst(readPeerTable(dataPath("gnss/utm_peers.txt")));
}

TEST_F(Gnss, PositionsMatchTheInstalledCs2csAndGeoConvert) {
#ifdef _WIN32
    GTEST_SKIP() << "the tools are not reachable under Wine; the committed table stands for them";
#else
    if (!haveTool("cs2cs") || !haveTool("GeoConvert")) GTEST_SKIP() << "PROJ or GeographicLib not installed";
    const std::string fresh = dir / "utm_peers.txt";
    // The script writes its table into the test's temporary folder, leaving the committed one
    // untouched during the comparison.
    const ToolRun made = runTool("sh " + quoted(dataPath("gnss/make_utm_table.sh").string()) + " " + quoted(fresh));
    ASSERT_EQ(made.status, 0) << made.out;
    checkAgainst(readPeerTable(fresh));
    // Reached even when the comparison fails, since a fatal failure inside checkAgainst returns
    // only from that helper.
    keepFreshTable(fresh, "gnss/utm_peers.txt");
#endif
}

} // namespace
} // namespace kztest
