/*
 * Drives the CONVERTERDATUM, PTL and ALTGEOIDE commands by typed lines and checks prompts,
 * messages and the document they leave behind. Each conversion is checked three ways: the new
 * coordinates or heights, the system recorded in the drawing, and the refusal to apply the same
 * direction twice. Expected figures come from committed tables, and from a live cs2cs run where
 * the tool is present. The record in the document is the state that ties the runs together, so the
 * order of commands inside a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/coords/crs_def.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/survey/commands/datum_zone_text.h"
#include "core/survey/sigef/height_kind.h"
#include "core/tables/insert_table.h"
#include "core/tables/table_definition.h"
#include "support/peer_table.h"
#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"

namespace kztest {
namespace {

// The datum codes used here are 0 for SIRGAS, 1 for SAD69, 2 for CORREGO and 3 for WGS84. The
// refused texts cover a name with a space in it, an unknown name, zones 0 and 61, and a hemisphere
// written before the number.
TEST(DatumZoneText, AcceptedAndRefusedTexts) {
    struct Case {
        const char* text;
        bool ok;
        int32_t datum, zone;
        bool south;
    };
    const Case cases[] = {
        {"SAD69 23S", true, 1, 23, true},
        {"sad69 23n", true, 1, 23, false},
        {"SAD69 23", true, 1, 23, true},
        {"CORREGO 24S", true, 2, 24, true},
        {"CA 23S", true, 2, 23, true},
        {"SIRGAS2000 22s", true, 0, 22, true},
        {"WGS84", true, 3, 20, true},
        {"  wgs84   21N extra", true, 3, 21, false},
        {"CORREGO ALEGRE 23S", false, 0, 0, true},
        {"SIRGAS 2000 23S", false, 0, 0, true},
        {"", false, 0, 0, true},
        {"UTM 23S", false, 0, 0, true},
        {"SAD69 0S", false, 0, 0, true},
        {"SAD69 61S", false, 0, 0, true},
        {"SAD69 S23", false, 0, 0, true},
    };
    for (const Case& c : cases) {
        // The starting values are part of the test. No case expects datum 9, so an accepted text
        // must have written it, while the bare "WGS84" expects zone 20 because a text without a
        // zone leaves the caller's zone as it was.
        int32_t datum = 9, zone = 20;
        bool south = true;
        EXPECT_EQ(kz::parseDatumZone(c.text, datum, zone, south), c.ok) << c.text;
        // The outputs are compared for accepted texts only; a refused text promises nothing about
        // them here.
        if (!c.ok) continue;
        EXPECT_EQ(datum, c.datum) << c.text;
        EXPECT_EQ(zone, c.zone) << c.text;
        EXPECT_EQ(south, c.south) << c.text;
    }
    EXPECT_EQ(kz::datumZoneText(1, 23, true), "SAD69 23S");
    // Code 7 belongs to no datum of the table above, and the text falls back to SIRGAS.
    EXPECT_EQ(kz::datumZoneText(7, 22, false), "SIRGAS 22N");
    EXPECT_EQ(kz::datumZoneText(2, 24, true), "CORREGO 24S");
}

// Every test starts in zone 23; those about a missing zone set it to 0 themselves.
class Conversions : public SurveySession {
protected:
    void SetUp() override {
        SurveySession::SetUp();
        ed->doc.utmZone = 23;
    }
    // Points are numbered from 1 in list order, so doc.points[k] is the k-th entry of the list,
    // which the tests rely on when they index it.
    void points(const std::vector<kz::Vec3>& list) {
        int n = 1;
        for (const kz::Vec3& p : list) addCogoPoint(ed->doc, n++, p.x, p.y, p.z, "P");
    }
    TempFolder dir;
};

// The refusals come in stages: no points, a source text that does not parse, source equal to
// target, coordinates out of the UTM range, and a drawing already recorded in another kind of
// system. Empty answers take the default shown between angle brackets.
TEST_F(Conversions, DatumDefaultsRefusalsAndUndo) {
    // With no zone in the drawing the prompts still offer 23S.
    ed->doc.utmZone = 0;
    line("CONVERTERDATUM");
    EXPECT_EQ(prompt(),
              "Sistema atual do desenho (SIRGAS, SAD69, CORREGO ou WGS84 + fuso, ex.: SAD69 23S) <SAD69 23S>");
    line("");
    EXPECT_EQ(prompt(), "Converter para (ex.: SIRGAS 23S, ou SIRGAS 22S para trocar de fuso) <SIRGAS 23S>");
    line("");
    EXPECT_EQ(lastLine(), "Desenho vazio.");
    ed->doc.utmZone = 23;
    struct Case {
        std::string source, target, message;
    };
    // The second pair differs in letter case only, so the comparison has to be made on the parsed
    // systems and not on the texts.
    const std::vector<Case> refusals = {
        {"CORREGO ALEGRE 23S", "", "Sistema invalido. Use, por exemplo, SAD69 23S ou SIRGAS 22S."},
        {"SIRGAS 23S", "sirgas 23s", "Origem e destino iguais: nada a fazer."},
    };
    for (const Case& c : refusals) {
        line("CONVERTERDATUM");
        answer({c.source, c.target});
        EXPECT_EQ(lastLine(), c.message) << c.source;
    }
    points({{1000, 2000, 5}, {5000, 9000, 5}});
    line("CONVERTERDATUM");
    answer({"", ""});
    EXPECT_EQ(lastLine(), "As coordenadas nao parecem UTM. Nada foi convertido.");
    EXPECT_EQ(ed->doc.points[0].easting, 1000);
    // A drawing in another kind of system is not taken for UTM.
    kz::CrsDef ptl;
    // Kind 4 is the PTL and kind 0 is UTM, as the PTL tests below read them back.
    ptl.kind = 4;
    ptl.setDefaults(-47.06, -22.9);
    kz::setDrawingCrs(ed->doc, ptl);
    line("CONVERTERDATUM");
    answer({"", ""});
    // rfind with position 0 can match at the start only, so a result of 0 means "begins with". The
    // same idiom is used for the other prefix checks.
    EXPECT_EQ(lastLine().rfind("O desenho esta em SIRGAS 2000 / PTL", 0), 0u) << lastLine();
}

// Every case of the table: the points converted by the command against cs2cs within 1 mm, the
// drawing's zone and recorded datum after it, and one undo step back.
void checkDatumTable(Conversions* self, kz::Editor& ed, const PeerTable& table,
                     const std::function<void(const std::string&)>& typeLine) {
    // A fatal assertion in a void helper leaves the helper, not the test that called it.
    ASSERT_TRUE(table.found);
    size_t cases = 0;
    for (size_t i = 0; i < table.lines.size(); ++i) {
        const std::string& l = table.lines[i];
        if (l.rfind("CASE ", 0) != 0) continue;
        // A header such as "CASE SAD69 23S|SIRGAS 23S" has its bar at index 14, so substr(5, 9)
        // gives "SAD69 23S" and the rest after the bar is the target.
        const std::string source = l.substr(5, l.find('|') - 5), target = l.substr(l.find('|') + 1);
        // A new document drops the datum recorded by the case before, which would otherwise become
        // this one's starting system. The undo stack is emptied too, so that the undo below can
        // only take back this case's conversion.
        ed.doc = kz::Document();
        ed.doc.utmZone = 23;
        ed.undoStack.clear();
        std::vector<std::vector<double>> rows;
        for (size_t k = i + 1; k < table.lines.size() && table.lines[k].rfind("CASE ", 0) != 0; ++k) {
            std::istringstream in(table.lines[k]);
            // A row holds the source easting and northing, then the easting and northing expected
            // after conversion. The height is not in the table: it is set to 7 and must stay 7.
            std::vector<double> v(4);
            in >> v[0] >> v[1] >> v[2] >> v[3];
            rows.push_back(v);
            addCogoPoint(ed.doc, int32_t(rows.size()), v[0], v[1], 7, "P");
        }
        typeLine("CONVERTERDATUM");
        typeLine(source);
        typeLine(target);
        // The count is settled first because the loop indexes the points by row.
        ASSERT_EQ(ed.doc.points.size(), rows.size());
        for (size_t k = 0; k < rows.size(); ++k) {
            EXPECT_NEAR(ed.doc.points[k].easting, rows[k][2], 0.001) << source << " -> " << target;
            EXPECT_NEAR(ed.doc.points[k].northing, rows[k][3], 0.001) << source << " -> " << target;
            EXPECT_EQ(ed.doc.points[k].elevation, 7);
        }
        // The target goes through the same parser as the command's answer; zone 23 and south stand
        // in for whatever the text leaves out, matching the document set up above.
        int32_t datum = 0, zone = 23;
        bool south = true;
        ASSERT_TRUE(kz::parseDatumZone(target, datum, zone, south));
        const kz::CrsDef now = kz::drawingCrs(ed.doc);
        EXPECT_EQ(now.datum, datum) << target; // recorded: a later conversion does not shift it again
        EXPECT_EQ(ed.doc.utmZone, zone);
        EXPECT_EQ(ed.doc.utmSouth, south) << target;
        // One undo must bring back the coordinates and the zone together.
        ed.undo();
        EXPECT_NEAR(ed.doc.points[0].easting, rows[0][0], 1e-9);
        EXPECT_EQ(ed.doc.utmZone, 23);
        ++cases;
    }
    // Without this count a table that is empty or has other headers would pass with nothing
    // compared.
    EXPECT_EQ(cases, 5u);
    (void)self;
}

TEST_F(Conversions, DatumAndZoneChangesMatchCs2csByTheCommittedTable) {
    checkDatumTable(this, *ed, readPeerTable(dataPath("datum/datum_cs2cs.txt")),
                    [this](const std::string& l) { line(l); });
}

TEST_F(Conversions, DatumAndZoneChangesMatchTheInstalledCs2cs) {
#ifdef _WIN32
    GTEST_SKIP() << "cs2cs is not reachable under Wine; the committed table stands for it";
#else
    if (!haveTool("cs2cs")) GTEST_SKIP() << "PROJ not installed";
    const std::string fresh = dir / "datum_cs2cs.txt";
    // The script gets the output path as its argument, so the committed table is not touched by
    // making the new one.
    const ToolRun made = runTool("sh " + quoted(dataPath("datum/make_datum_table.sh").string()) + " " + quoted(fresh));
    ASSERT_EQ(made.status, 0) << made.out;
    checkDatumTable(this, *ed, readPeerTable(fresh), [this](const std::string& l) { line(l); });
    keepFreshTable(fresh, "datum/datum_cs2cs.txt");
#endif
}

TEST_F(Conversions, DatumReportsTheShiftAndTablesMoveWithTheirPoints) {
    points({{290000, 7465000, 1}, {300000, 7470000, 1}});
    // The table is inserted exactly on the second point, so after the conversion the two must
    // still coincide.
    const int32_t table = kz::insertTable(*ed, {300000, 7470000}, "T", {"a"}, {{"1"}}, {5}, 1, "TAB");
    line("CONVERTERDATUM");
    const size_t from = mark();
    answer({"", ""});
    // The match ends at the decimal comma of dE: it fixes the whole metres of the shift and leaves
    // the decimals free.
    bool shift = false;
    for (const std::string& l : since(from))
        shift |= l.rfind("Desenho convertido de SAD69 23S para SIRGAS 23S. "
                         "Deslocamento no centro: dE -45,",
                         0) == 0;
    EXPECT_TRUE(shift);
    EXPECT_TRUE(printedSince(from,
                             "Transformacao por 3 parametros do IBGE (precisao de cerca de 1 a 5 m). Para "
                             "trabalhos de precisao use as grades do ProGriD/IBGE."));
    kz::TableSpec definition;
    // The definition is read back from the document's metadata under the id insertTable returned,
    // so this checks the stored origin, not just the drawn entities.
    ASSERT_TRUE(kz::tableSpecFromText(ed->doc.meta["TABELA:" + std::to_string(table)], definition));
    EXPECT_NEAR(definition.origin.x, ed->doc.points[1].easting, 0.01);
    EXPECT_NEAR(definition.origin.y, ed->doc.points[1].northing, 0.01);
    // The recorded datum is SIRGAS now: the next run offers it as the source.
    line("CONVERTERDATUM");
    EXPECT_EQ(prompt(),
              "Sistema atual do desenho (SIRGAS, SAD69, CORREGO ou WGS84 + fuso, ex.: SAD69 23S) <SIRGAS 23S>");
    line("");
    line("");
    EXPECT_EQ(lastLine(), "Origem e destino iguais: nada a fazer.");
}

// The origin is put on the first point, which must therefore land on the false origin, 150000 and
// 250000. The height offered is the mean of the three elevations, (640 + 660 + 650) / 3 = 650.
TEST_F(Conversions, PtlOriginRoundTripAndRefusals) {
    points({{290000, 7465000, 640}, {290500, 7465800, 660}, {289700, 7464600, 650}});
    // The stored mean undulation is taken up as the last field of the origin text, written -5.120.
    ed->doc.meta["GEOIDE:NMEDIO"] = "-5.12";
    line("PTL");
    line("U");
    EXPECT_EQ(prompt(), "Origem do PTL: clique (Enter = centro do desenho)");
    line("290000,7465000");
    EXPECT_EQ(prompt(), "Altitude ortometrica media da area Ht (m) <650>");
    const size_t from = mark();
    line("");
    EXPECT_FALSE(running());
    EXPECT_NEAR(ed->doc.points[0].easting, 150000, 1e-6);
    EXPECT_NEAR(ed->doc.points[0].northing, 250000, 1e-6);
    EXPECT_EQ(kz::drawingCrs(ed->doc).kind, 4);
    const std::string origin = ed->doc.meta["PTL:ORIGEM"];
    // The tail ";650.000;-5.120" is 15 characters long; latitude and longitude before it are left
    // out of the comparison.
    EXPECT_EQ(origin.substr(origin.size() - 15), ";650.000;-5.120") << origin;
    bool told = false;
    for (const std::string& l : since(from))
        told |= l.rfind("Desenho no PTL (NBR 14166): origem 22 ", 0) == 0 && l.find(", Ht 650,00 m.") != std::string::npos;
    EXPECT_TRUE(told);
    // The same direction again is refused.
    line("PTL");
    answer({"UTM-PTL", "", ""});
    EXPECT_EQ(lastLine(), "O desenho ja esta no PTL: use PTL-UTM para voltar ao UTM.");
    EXPECT_NEAR(ed->doc.points[0].easting, 150000, 1e-6);
    // Back with the stored origin: the UTM coordinates again.
    line("PTL");
    line("P");
    EXPECT_EQ(prompt(), "Origem do PTL (lat;lon;Ht em graus decimais) <" + origin + ">");
    // The empty answer takes the origin stored by the first run. Only that origin brings the
    // points back to their old coordinates.
    line("");
    EXPECT_EQ(lastLine(), "Desenho convertido do PTL para UTM SIRGAS 2000 fuso 23S.");
    EXPECT_NEAR(ed->doc.points[1].easting, 290500, 1e-6);
    EXPECT_NEAR(ed->doc.points[1].northing, 7465800, 1e-6);
    EXPECT_EQ(kz::drawingCrs(ed->doc).kind, 0);
    line("PTL");
    answer({"P", ""});
    EXPECT_EQ(lastLine(), "O desenho ja esta em UTM: use UTM-PTL para passar ao PTL.");
}

TEST_F(Conversions, PtlOriginTexts) {
    points({{290000, 7465000, 640}});
    kz::CrsDef plane;
    plane.kind = 4;
    plane.setDefaults(-47.06, -22.9);
    kz::setDrawingCrs(ed->doc, plane);
    ed->doc.utmZone = 23;
    struct Case {
        std::string text;
        bool ok;
    };
    // The accepted text has to be last: it takes the drawing to UTM, where the direction P is
    // refused. The refused ones have too few fields, no number, a longitude that is not a number,
    // and a latitude beyond -90.
    for (const Case& c : {Case{"-22,9;-47,06", false}, Case{"abc", false}, Case{"-22.9;x;650", false},
                          Case{"-95;-47;650", false}, Case{"-22,9;-47,06;650", true}}) {
        line("PTL");
        answer({"P", c.text});
        if (c.ok) EXPECT_EQ(lastLine(), "Desenho convertido do PTL para UTM SIRGAS 2000 fuso 23S.") << c.text;
        else EXPECT_EQ(lastLine(), "Origem invalida: use lat;lon;Ht (ex.: -22.9;-47.06;650).") << c.text;
    }
    // A failed origin conversion refuses instead of reporting a plane.
    line("PTL");
    // The accepted case above left the drawing in UTM, so U is the direction that applies. After
    // the failure the kind must still be 0.
    answer({"U", "9e9,9e9", "0"});
    EXPECT_EQ(lastLine().rfind("A origem do PTL nao pode ser convertida", 0), 0u) << lastLine();
    EXPECT_EQ(kz::drawingCrs(ed->doc).kind, 0);
    ed->doc.utmZone = 0;
    line("PTL");
    EXPECT_EQ(lastLine(), "Defina antes o fuso UTM do desenho (MAPCORD, ou ao importar KML/SHP).");
}

TEST_F(Conversions, GeoidAgainstTheNumpyBilinearTable) {
    ed->doc.utmZone = 25;
    const PeerTable table = readPeerTable(dataPath("geoid/bilinear.txt"));
    ASSERT_TRUE(table.found);
    std::vector<double> expected;
    for (const std::string& l : table.lines) {
        std::istringstream in(l);
        double lat = 0, lon = 0, n = 0, e = 0, north = 0;
        in >> lat >> lon >> n;
        // The table gives latitude and longitude; each is projected into the drawing's zone 25 and
        // given height 100, so the new elevation minus 100 is the undulation to compare.
        ASSERT_TRUE(kz::geoToDrawing(ed->doc, lat, lon, e, north));
        addCogoPoint(ed->doc, int32_t(expected.size() + 1), e, north, 100, "G");
        expected.push_back(n);
    }
    addCogoPoint(ed->doc, 999, 900000, 9000000, 50, "fora"); // outside the model
    const std::string model = std::string(KZ_TEST_DATA) + "/geoid/nordeste.asc";
    const size_t undo = ed->undoStack.size();
    line("ALTGEOIDE");
    line(model);
    line("Elipsoidal");
    // The whole run is one undo step, however many points it changes.
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    double sum = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(ed->doc.points[i].elevation, 100 + expected[i], 1e-5) << i;
        sum += expected[i];
    }
    EXPECT_EQ(ed->doc.points.back().elevation, 50);
    // The stored mean covers the points inside the model only; the one outside adds neither to the
    // sum nor to the count.
    EXPECT_NEAR(ed->numSetting("GEOIDE:NMEDIO", 0), sum / double(expected.size()), 1e-5);
    EXPECT_NE(lastLine().find("; 1 fora da grade (sem alteracao). Modelo: nordeste.asc."), std::string::npos)
        << lastLine();
    EXPECT_EQ(lastLine().rfind(std::to_string(expected.size()) +
                                   " ponto(s) convertidos para altitude elipsoidal (h = H + N), N de ",
                               0),
              0u);
    // The range of the undulations read is a person's figures: decimal commas, no point.
    const std::string said = lastLine();
    // The searched text is 7 characters long. When it is missing, npos + 7 wraps round to 6, which
    // the next assertion rejects.
    const size_t from = said.find(", N de ") + 7;
    ASSERT_GT(from, 7u) << said;
    const std::string range = said.substr(from, said.find(" m", from) - from);
    EXPECT_NE(range.find(','), std::string::npos) << said;
    EXPECT_EQ(range.find('.'), std::string::npos) << said;
    EXPECT_EQ(kz::drawingHeightKind(ed->doc), kz::HeightKind::Ellipsoidal);
    // The same direction twice is refused; the other way restores the elevations.
    line("ALTGEOIDE");
    answer({model, "E"});
    EXPECT_EQ(lastLine(),
              "As cotas do desenho ja sao altitudes elipsoidais (ALTGEOIDE ja foi aplicado nesse sentido). "
              "Nada foi alterado.");
    line("ALTGEOIDE");
    answer({model, "O"});
    // The way back subtracts the same undulations, so the heights return to 100 almost exactly.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(ed->doc.points[i].elevation, 100, 1e-9) << i;
    EXPECT_EQ(kz::drawingHeightKind(ed->doc), kz::HeightKind::Orthometric);
}

TEST_F(Conversions, GeoidWithoutPointsOrZone) {
    const std::string model = std::string(KZ_TEST_DATA) + "/geoid/nordeste.asc";
    const size_t undo = ed->undoStack.size();
    line("ALTGEOIDE");
    answer({model, ""});
    // The empty answer chooses the orthometric direction.
    EXPECT_EQ(lastLine(), "0 ponto(s) convertidos para altitude ortometrica (H = h - N). Modelo: nordeste.asc.");
    // A run that converts nothing still adds an undo step, but stores no mean and leaves the
    // height kind unknown.
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    EXPECT_EQ(ed->doc.meta.count("GEOIDE:NMEDIO"), 0u);
    EXPECT_EQ(kz::drawingHeightKind(ed->doc), kz::HeightKind::Unknown);
    ed->doc.utmZone = 0;
    line("ALTGEOIDE");
    line(model);
    // The missing zone is reported after the model has been given, not when the command starts.
    EXPECT_EQ(lastLine(), "Defina antes o fuso UTM do desenho (MAPCORD, ou ao importar KML/SHP).");
    ed->doc.utmZone = 23;
    line("ALTGEOIDE");
    line(dir / "nao.asc");
    EXPECT_EQ(lastLine().rfind("Erro: ", 0), 0u);
}

} // namespace
} // namespace kztest
