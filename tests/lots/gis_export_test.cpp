// EXPSHP and EXPGEOJSON: the byte layout of the shapefile members, the features collected from
// the drawing, and GDAL's ogrinfo and Shapely reading what was written (tests/data/lots/
// gis_peer.sh made the table beside it from the files this test writes).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/coords/crs_def.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/exchange/shp/shp_layout.h"
#include "core/host/process_state.h"
#include "core/lots/gis_export.h"
#include "core/lots/lot_records.h"
#include "lots/lot_fixture.h"
#include "support/file_bytes.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

int32_t bigAt(const std::string& b, size_t at) {
    return int32_t(uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
                   uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3])));
}
int32_t littleAt(const std::string& b, size_t at) {
    return int32_t(uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
                   uint32_t(uint8_t(b[at + 3])) << 24);
}
double doubleAt(const std::string& b, size_t at) {
    double v = 0;
    std::memcpy(&v, b.data() + at, 8);
    return v;
}

TEST(ShpLayout, HeadersRecordsAndIndex) {
    std::vector<kz::ShpRecord> two(2);
    two[0].parts = {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}};
    two[1].parts = {{{20, 0}, {20, 5}, {25, 0}, {20, 0}}};
    std::string index;
    const std::string shp = kz::encodeShp(kz::kShapePolygon, two, &index);
    EXPECT_EQ(index.size(), 116u);
    EXPECT_EQ(bigAt(index, 0), 9994);
    EXPECT_EQ(bigAt(index, 24), 58);
    EXPECT_EQ(littleAt(index, 28), 1000);
    EXPECT_EQ(littleAt(index, 32), 5);
    const int32_t first = bigAt(index, 104);
    EXPECT_EQ(bigAt(index, 100), 50);
    EXPECT_EQ(bigAt(index, 108), 50 + 4 + first);
    EXPECT_EQ(first, (4 + 32 + 4 + 4 + 4 + 5 * 16) / 2);
    EXPECT_EQ(bigAt(shp, 24) * 2, int32_t(shp.size()));
    EXPECT_EQ(doubleAt(shp, 36), 0);
    EXPECT_EQ(doubleAt(shp, 52), 25);
    EXPECT_EQ(bigAt(shp, 100), 1);
    std::vector<kz::ShpRecord> point(1);
    point[0].point = {3, 4};
    const std::string p = kz::encodeShp(kz::kShapePoint, point, nullptr);
    EXPECT_EQ(bigAt(p, 104), 10);
    EXPECT_EQ(p.size(), 100u + 28u);
}

TEST(ShpLayout, DbfHeaderFieldsAndCutTexts) {
    std::vector<kz::ShpRecord> records(1);
    records[0].attributes = {"ab", "12.500", std::string(39, 'x') + "\xC3\xA9"};
    const std::string dbf = kz::encodeDbf(records, {{"NOME_MUITO_LONGO", 'C', 4, 0}, {"AREA", 'N', 8, 3}, {"T", 'C', 40, 0}},
                                          {2026, 12, 19});
    EXPECT_EQ(uint8_t(dbf[0]), 3);
    EXPECT_EQ(uint8_t(dbf[1]), 126); // years since 1900
    EXPECT_EQ(uint8_t(dbf[2]), 12);
    EXPECT_EQ(uint8_t(dbf[3]), 19);
    EXPECT_EQ(littleAt(dbf, 4), 1);
    EXPECT_EQ(uint8_t(dbf[8]) | uint8_t(dbf[9]) << 8, 32 * 3 + 33);
    EXPECT_EQ(uint8_t(dbf[10]) | uint8_t(dbf[11]) << 8, 1 + 4 + 8 + 40);
    EXPECT_EQ(dbf.substr(32, 11), std::string("NOME_MUITO\0", 11));
    EXPECT_EQ(dbf[32 + 11], 'C');
    EXPECT_EQ(uint8_t(dbf[32 + 16]), 4);
    EXPECT_EQ(uint8_t(dbf[128]), 0x0D);
    const std::string record = dbf.substr(129, 53);
    EXPECT_EQ(record.substr(0, 13), " ab    12.500");
    // 39 bytes and a two-byte letter: the letter does not fit in 40 and is left out whole.
    EXPECT_EQ(record.substr(13), std::string(39, 'x') + " ");
    EXPECT_EQ(uint8_t(dbf.back()), 0x1A);
}

// The year of a .dbf header counts from 1900, as dBASE and GDAL count it: a file written in 2026
// reads as of 2026, never of 1926 (tests/data/shp/dates/dbf_dates.sh made the table beside it with
// ogrinfo from the files this test writes).
TEST(ShpLayout, DbfYearIsCountedFrom1900AsGdalReadsIt) {
    const struct Case {
        const char* set;
        kz::DbfDate date;
        int byte;
        const char* gdal;
    } cases[] = {
        {"ano_1999", {1999, 12, 31}, 99, "1999-12-31"},  {"ano_2000", {2000, 1, 1}, 100, "2000-01-01"},
        {"ano_2026", {2026, 1, 2}, 126, "2026-01-02"},   {"ano_2099", {2099, 6, 30}, 199, "2099-06-30"},
        {"ano_2155", {2155, 12, 31}, 255, "2155-12-31"},
    };
    TempFolder folder;
    std::vector<kz::ShpRecord> point(1);
    point[0].point = {333000, 7394000};
    point[0].attributes = {"M1"};
    std::string dbfs;
    for (const Case& c : cases) {
        const std::string dbf = kz::encodeDbf(point, {{"NOME", 'C', 10, 0}}, c.date);
        EXPECT_EQ(uint8_t(dbf[1]), c.byte) << c.set;
        EXPECT_EQ(uint8_t(dbf[2]), c.date.month) << c.set;
        EXPECT_EQ(uint8_t(dbf[3]), c.date.day) << c.set;
        std::string error;
        ASSERT_TRUE(kz::writeShapefileSet((folder.path() / c.set).string(), kz::kShapePoint, point,
                                          {{"NOME", 'C', 10, 0}}, "", error, &c.date))
            << error;
        dbfs += readWhole(folder.path() / (std::string(c.set) + ".dbf"));
    }
    auto check = [&](const PeerTable& t) {
        ASSERT_TRUE(t.found);
        EXPECT_EQ(t.crc, hex8(crc32(dbfs))) << "the table speaks of other files: make it again";
        for (const Case& c : cases)
            EXPECT_NE(std::find(t.lines.begin(), t.lines.end(), std::string(c.set) + " " + c.gdal), t.lines.end())
                << c.set;
    };
    check(readPeerTable(dataPath("shp/dates/dbf_dates.txt")));
#ifndef _WIN32
    if (runTool("ogrinfo --version").status != 0) return;
    const std::filesystem::path fresh = folder.path() / "dbf_dates.txt";
    const ToolRun run = runTool("sh " + quoted(dataPath("shp/dates/dbf_dates.sh").string()) + " " +
                                quoted(folder.path().string()) + " " + quoted(fresh.string()));
    ASSERT_EQ(run.status, 0) << run.out;
    check(readPeerTable(fresh));
    keepFreshTable(fresh, "shp/dates/dbf_dates.txt");
#endif
}

class GisExport : public LotSession {
protected:
    // A lot drawn counter-clockwise with its record, a closed two-vertex polyline, an open
    // polyline, a polyline on a layer that is off, and a COGO point, near Sao Paulo in UTM 23S.
    void fill() {
        ed->doc.utmZone = 23;
        ed->doc.utmSouth = true;
        const std::vector<kz::Vec2> ring{{333000, 7394000}, {333020, 7394000}, {333020, 7394030}, {333000, 7394030}};
        lot = addLot(ring);
        ed->doc.meta[kz::lotRecordKey(lot)] = kz::lotRecordText("Q\"1", std::string(45, 'L'), 20, 30, ring);
        kz::Entity two = kz::makeEntity(kz::EntPolyline, "DIVISA");
        two.closed = true;
        two.vertices = {{333100, 7394000, 5}, {333110, 7394000, 5}};
        ed->doc.addEntity(two);
        kz::Entity open = kz::makeEntity(kz::EntPolyline, "ESTRADA");
        open.vertices = {{333000, 7394100, 702.5}, {333050, 7394100, 703}, {333050, 7394140, 704}};
        ed->doc.addEntity(open);
        ed->doc.ensureLayer("OCULTA", 7).on = false;
        kz::Entity hidden = kz::makeEntity(kz::EntPolyline, "OCULTA");
        hidden.vertices = {{0, 0, 0}, {1, 1, 0}};
        ed->doc.addEntity(hidden);
        kz::CogoPoint p;
        p.number = 12;
        p.easting = 333010;
        p.northing = 7394050;
        p.elevation = 654.321;
        p.description = "MARCO\tM1";
        ed->doc.points.push_back(p);
        ed->doc.assignIds();
    }
    int32_t lot = 0;
};

TEST_F(GisExport, ShapefileSetsFromTheDrawing) {
    fill();
    TempFolder folder;
    const std::string path = (folder.path() / "quadras.shp").string();
    int32_t polygons = 0, lines = 0, points = 0;
    std::string error;
    ASSERT_TRUE(kz::writeShapefiles(*ed, path, polygons, lines, points, error, nullptr)) << error;
    EXPECT_EQ(polygons, 1);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(points, 1);
    for (const char* set : {"quadras_poligonos", "quadras_linhas", "quadras_pontos"})
        for (const char* ext : {".shp", ".shx", ".dbf", ".cpg", ".prj"})
            EXPECT_TRUE(std::filesystem::exists(folder.path() / (std::string(set) + ext))) << set << ext;
    EXPECT_EQ(readWhole(folder.path() / "quadras_linhas.cpg"), "UTF-8");
    // The lot is written clockwise and closed.
    const std::string shp = readWhole(folder.path() / "quadras_poligonos.shp");
    ASSERT_EQ(littleAt(shp, 148), 5); // points
    EXPECT_EQ(doubleAt(shp, 156), 333000);
    EXPECT_EQ(doubleAt(shp, 164), 7394030);
    EXPECT_EQ(doubleAt(shp, 172), 333020); // then east along the top: clockwise
    EXPECT_EQ(doubleAt(shp, 180), 7394030);
    EXPECT_EQ(doubleAt(shp, 156 + 64), 333000);
    EXPECT_EQ(doubleAt(shp, 164 + 64), 7394030);
    // Only the selection when one is given.
    const std::set<int32_t> only{lot};
    ASSERT_TRUE(kz::writeShapefiles(*ed, (folder.path() / "so").string(), polygons, lines, points, error, &only));
    EXPECT_EQ(polygons + lines + points, 1);
    const std::set<int32_t> none{999999};
    EXPECT_FALSE(kz::writeShapefiles(*ed, (folder.path() / "nada").string(), polygons, lines, points, error, &none));
    EXPECT_EQ(error, "nada para exportar (linhas, polilinhas ou pontos)");
}

// A set refused when others were written before it (the points' .dbf another program holds open,
// here through the test seam) says which sets stand new and which old set stayed whole: the
// message named only the refused file.
TEST_F(GisExport, ASetRefusedAfterOthersSaysWhatWasWritten) {
    fill();
    TempFolder folder;
    const std::string path = (folder.path() / "quadras.shp").string();
    int32_t polygons = 0, lines = 0, points = 0;
    std::string error;
    ASSERT_TRUE(kz::writeShapefiles(*ed, path, polygons, lines, points, error, nullptr)) << error;
    const std::string held = (folder.path() / "quadras_pontos.dbf").string();
    kz::processState().heldOpenForTest = held;
    EXPECT_FALSE(kz::writeShapefiles(*ed, path, polygons, lines, points, error, nullptr));
    kz::processState().heldOpenForTest.clear();
    EXPECT_EQ(error,
              "nao foi possivel gravar " + held +
                  " (arquivo em uso por outro programa); 5 arquivo(s) anterior(es) do conjunto ficaram como "
                  "estavam; já gravado(s) antes da falha: quadras_poligonos (1 polígono(s)), quadras_linhas (2 "
                  "linha(s))");
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST_F(GisExport, GeoJsonFromTheDrawing) {
    fill();
    TempFolder folder;
    ed->doc.filePath = "C:\\obras\\projeto.final.kzd";
    const std::string path = (folder.path() / "x.geojson").string();
    int32_t count = 0;
    std::string error;
    ASSERT_TRUE(kz::writeGeoJSON(*ed, path, count, error, nullptr)) << error;
    EXPECT_EQ(count, 4);
    const std::string text = readWhole(path);
    EXPECT_EQ(text.rfind("{\"type\":\"FeatureCollection\",\"name\":\"projeto.final\",\"features\":[\n", 0), 0u);
    EXPECT_NE(text.find("\"quadra\":\"Q\\\"1\""), std::string::npos);
    EXPECT_NE(text.find("\"descricao\":\"MARCO M1\""), std::string::npos);
    EXPECT_NE(text.find("\"num\":12,"), std::string::npos);
    EXPECT_NE(text.find("\"cota\":654.321}"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "\n]}\n");
    EXPECT_EQ(text.find("nan"), std::string::npos);
    ed->doc.utmZone = 0;
    EXPECT_FALSE(kz::writeGeoJSON(*ed, path, count, error, nullptr));
    EXPECT_EQ(error, "defina o sistema de coordenadas do desenho (MAPCORD) para exportar em lat/long");
}

// A block polygon takes a block name: its own label (a text inside it and inside none of its
// lots), or none; never the label of one of its lots. Lots with and without records keep theirs.
TEST_F(GisExport, BlocksTakeTheirOwnLabelNeverALots) {
    ed->doc.utmZone = 23;
    ed->doc.utmSouth = true;
    const double x = 333000, y = 7394000;
    // Block Q1 with its label in the street strip along its top, two lots under it.
    addLot({{x, y}, {x + 40, y}, {x + 40, y + 40}, {x, y + 40}}, "QUADRAS");
    addText({x + 20, y + 35}, "Q1", "QUADRAS-TEXTO");
    addLot({{x, y}, {x + 20, y}, {x + 20, y + 30}, {x, y + 30}});
    addText({x + 10, y + 15}, "L01");
    const std::vector<kz::Vec2> second{{x + 20, y}, {x + 40, y}, {x + 40, y + 30}, {x + 20, y + 30}};
    const int32_t recorded = addLot(second);
    ed->doc.meta[kz::lotRecordKey(recorded)] = kz::lotRecordText("", "L02", 20, 30, second);
    addText({x + 30, y + 15}, "L02");
    // A block divided to its edges: every text inside it lies in a lot, so it has no name.
    addLot({{x + 100, y}, {x + 140, y}, {x + 140, y + 30}, {x + 100, y + 30}}, "QUADRAS");
    addLot({{x + 100, y}, {x + 120, y}, {x + 120, y + 30}, {x + 100, y + 30}});
    addText({x + 110, y + 15}, "L03");
    addLot({{x + 120, y}, {x + 140, y}, {x + 140, y + 30}, {x + 120, y + 30}});
    addText({x + 130, y + 15}, "L04");
    ed->doc.assignIds();
    TempFolder folder;
    line("-EXPGEOJSON");
    line((folder.path() / "q.geojson").string());
    const std::string text = readWhole(folder.path() / "q.geojson");
    std::vector<std::string> blocks, lots;
    for (size_t at = text.find("\"camada\":\""); at != std::string::npos; at = text.find("\"camada\":\"", at + 1)) {
        const size_t layerEnd = text.find('"', at + 10);
        const std::string layer = text.substr(at + 10, layerEnd - at - 10);
        const size_t name = text.find("\"nome\":\"", layerEnd) + 8;
        (layer == "QUADRAS" ? blocks : lots).push_back(text.substr(name, text.find('"', name) - name));
    }
    EXPECT_EQ(blocks, (std::vector<std::string>{"Q1", ""}));
    EXPECT_EQ(lots, (std::vector<std::string>{"L01", "L02", "L03", "L04"}));
    // The shapefile's table names them alike: each lot label once, the block label once.
    line("-EXPSHP");
    line((folder.path() / "q.shp").string());
    const std::string dbf = readWhole(folder.path() / "q_poligonos.dbf");
    auto times = [&dbf](const std::string& word) {
        size_t n = 0;
        for (size_t at = dbf.find(word); at != std::string::npos; at = dbf.find(word, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(times("L01"), 1u);
    EXPECT_EQ(times("L03"), 1u);
    EXPECT_EQ(times("Q1 "), 1u);
}

// A polygon's NOME comes only from its own kinds of label (a lot's, a block's, the memorial's
// property name for its perimeter); a station label, a spot height or a note inside it is no
// name, and a polygon without one has an empty NOME.
TEST_F(GisExport, PolygonsAreNamedOnlyByTheirOwnLabels) {
    ed->doc.utmZone = 23;
    ed->doc.utmSouth = true;
    const double x = 333000, y = 7394000;
    const struct Case {
        const char* polygonLayer;
        const char* textLayer; // null: no text
        const char* text;
        bool perimeter; // the memorial's polygon of a sheet
        const char* nome;
    } cases[] = {
        {"LOTES", "LOTES-TEXTO", "L01", false, "L01"},
        {"LOTES", "C-EIXO-ESTACAS", "0+0", false, ""},
        {"LOTES", "COTAS", "849.76", false, ""},
        {"LOTES", "0", "nota", false, ""},
        {"LOTES", "LOTES-COTAS", "12,00", false, ""},
        {"QUADRAS", "QUADRAS-TEXTO", "Q7", false, "Q7"},
        {"QUADRAS", "LOTES-TEXTO", "L02", false, ""},
        {"PERIMETRO", "C-EIXO-ESTACAS", "0+0", true, "Fazenda Boa Vista"},
        {"PERIMETRO", "0", "849.76", false, ""},
        {"PERIMETRO", nullptr, "", false, ""},
    };
    TempFolder folder;
    int n = 0;
    for (const Case& c : cases) {
        ed = std::make_unique<kz::Editor>();
        ed->doc.utmZone = 23;
        ed->doc.utmSouth = true;
        ed->doc.memorial.propertyName = "Fazenda Boa Vista";
        const int32_t id = addLot({{x, y}, {x + 40, y}, {x + 40, y + 40}, {x, y + 40}}, c.polygonLayer);
        if (c.textLayer) addText({x + 20, y + 20}, c.text, c.textLayer);
        if (c.perimeter) {
            ed->doc.sheets.emplace_back();
            ed->doc.sheets.back().perimeterId = id;
        }
        const std::string path = (folder.path() / ("n" + std::to_string(n++) + ".shp")).string();
        int32_t polygons = 0, lines = 0, points = 0;
        std::string error;
        ASSERT_TRUE(kz::writeShapefiles(*ed, path, polygons, lines, points, error, nullptr)) << error;
        ASSERT_EQ(polygons, 1);
        const std::string dbf = readWhole(folder.path() / ("n" + std::to_string(n - 1) + "_poligonos.dbf"));
        // Header of 5 fields (32 + 5 * 32 + 1 bytes), then the deletion flag and CAMADA (40).
        const size_t nomeAt = 32 + 5 * 32 + 1 + 1 + 40;
        ASSERT_GE(dbf.size(), nomeAt + 40);
        std::string nome = dbf.substr(nomeAt, 40);
        nome.erase(nome.find_last_not_of(' ') + 1);
        EXPECT_EQ(nome, c.nome) << c.polygonLayer << " / " << (c.textLayer ? c.textLayer : "-") << " " << c.text;
    }
}

TEST_F(GisExport, EscapesControlBytesQuotesAndBackslashes) {
    EXPECT_EQ(kz::geoJsonEscape("a\"b\\c\td\x01\xC3\xA9"), "a\\\"b\\\\c d \xC3\xA9");
}

TEST_F(GisExport, CommandsTypedAndThroughTheDialog) {
    fill();
    TempFolder folder;
    line("-EXPSHP");
    EXPECT_EQ(prompt(), "Arquivo .shp de saida (usa a selecao ou o desenho todo)");
    line((folder.path() / "a.shp").string());
    EXPECT_EQ(lastLine().rfind("Shapefile exportado (", 0), 0u) << lastLine();
    EXPECT_NE(lastLine().find("): 1 poligono(s), 2 linha(s), 1 ponto(s) em arquivos"), std::string::npos);
    ed->doc.utmZone = 0;
    line("-EXPGEOJSON");
    line((folder.path() / "a.geojson").string());
    EXPECT_EQ(lastLine(), "Erro: defina o sistema de coordenadas do desenho (MAPCORD) para exportar em lat/long");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "a.geojson"));
    // A folder that is not there: the reason, and no word of an export.
    line("-EXPSHP");
    line((folder.path() / "nao-existe" / "b.shp").string());
    EXPECT_EQ(lastLine().rfind("Erro: nao foi possivel gravar ", 0), 0u) << lastLine();
}

// What GDAL's ogrinfo and Shapely read in the files this test writes (CRC-32 of the polygons'
// .shp and of the GeoJSON in the table).
class GisPeer : public GisExport {
protected:
    std::string write(const std::filesystem::path& folder) {
        fill();
        ed->doc.filePath = "projeto.kzd";
        int32_t a = 0, b = 0, c = 0, n = 0;
        std::string error;
        EXPECT_TRUE(kz::writeShapefiles(*ed, (folder / "peer.shp").string(), a, b, c, error, nullptr)) << error;
        EXPECT_TRUE(kz::writeGeoJSON(*ed, (folder / "peer.geojson").string(), n, error, nullptr)) << error;
        // The .shp's set mark (header bytes 4 to 15) holds the CRC of the .dbf, which holds the
        // day of the write: left out, the table speaks of the same bytes on every day.
        std::string shp = readWhole(folder / "peer_poligonos.shp");
        if (shp.size() >= 16) shp.replace(4, 12, 12, '\0');
        return hex8(crc32(shp + readWhole(folder / "peer.geojson")));
    }
    void check(const PeerTable& t, const std::string& crc) {
        ASSERT_TRUE(t.found);
        EXPECT_EQ(t.crc, crc) << "the table speaks of other files: make it again";
        const std::vector<std::string> expected{
            "poligonos count 1",
            "poligonos extent 333000 7394000 333020 7394030",
            "poligonos field CAMADA String 40",
            "poligonos field NOME String 40",
            "poligonos field QUADRA String 20",
            "poligonos field AREA_M2 Real 18.3",
            "poligonos field PERIM_M Real 18.3",
            "poligonos value NOME " + std::string(40, 'L'),
            "poligonos value AREA_M2 600.000",
            "linhas count 2",
            "linhas field COMPR_M Real 18.3",
            "linhas value COMPR_M 20.000",
            "linhas value COMPR_M 90.000",
            "linhas value COTA 702.500",
            "pontos count 1",
            "pontos field NUM Integer 10",
            "pontos value DESCR MARCO\tM1",
            "pontos srs 31983",
            "geojson count 4",
            "geojson polygon 0 valid 1 ccw 1",
        };
        for (const std::string& e : expected)
            EXPECT_NE(std::find(t.lines.begin(), t.lines.end(), e), t.lines.end()) << e;
    }
};

TEST_F(GisPeer, OgrinfoAndShapelyReadTheFiles) {
    TempFolder folder;
    const std::string crc = write(folder.path());
    check(readPeerTable(dataPath("lots/gis_peer.txt")), crc);
#ifndef _WIN32
    if (runTool("ogrinfo --version").status != 0) return;
    const std::filesystem::path fresh = folder.path() / "gis_peer.txt";
    const ToolRun run = runTool("sh " + quoted(dataPath("lots/gis_peer.sh").string()) + " " +
                                quoted(folder.path().string()) + " " + quoted(fresh.string()));
    ASSERT_EQ(run.status, 0) << run.out;
    check(readPeerTable(fresh), crc);
    keepFreshTable(fresh, "lots/gis_peer.txt");
#endif
}

} // namespace
} // namespace kztest
