// Shapefile import: the sets GDAL made (tests/data/shp/good), round trips through the program's
// own export, the coordinate rules, and a table of damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/coords/prj_text.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/point_source.h"
#include "core/io/files/same_path.h"
#include "core/document/model/drawing_crs.h"
#include "core/exchange/exchange_readers.h"
#include "core/exchange/shp/shp_layout.h"
#include "core/exchange/shp/shp_read.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

std::string good(const std::string& name) { return dataPath("shp/good/" + name).string(); }

TEST(ShpImport, PointZFromGdal) {
    kz::Document doc;
    kz::ShpImport read;
    std::string error;
    ASSERT_TRUE(kz::parseShpFile(doc, good("pontosz.shp"), read, error)) << error;
    ASSERT_EQ(read.points.size(), 2u);
    EXPECT_EQ(read.points[0].easting, 333010);
    EXPECT_EQ(read.points[0].northing, 7394050);
    EXPECT_EQ(read.points[0].elevation, 654.25);
    EXPECT_EQ(read.points[0].description, "M1"); // NOME before COTA
    EXPECT_EQ(read.points[1].number, 2);
    EXPECT_TRUE(read.setsCrs); // a drawing without a system takes the file's
    EXPECT_EQ(read.layer, "SHP-pontosz");
    kz::applyShp(doc, std::move(read));
    EXPECT_EQ(doc.utmZone, 23);
    EXPECT_TRUE(doc.utmSouth);
    ASSERT_EQ(doc.points.size(), 2u);
    // The points record the set they came from, without a name: each answers to its label.
    ASSERT_NE(kz::sourceOf(doc, doc.points[0]), nullptr);
    EXPECT_TRUE(kz::samePath(kz::sourceOf(doc, doc.points[0])->file, good("pontosz.shp")));
    EXPECT_EQ(kz::recordName(doc, doc.points[0]), "");
}

TEST(ShpImport, MultiPointZAndPolygonZWithAHoleInLatin1) {
    kz::Document doc;
    kz::ShpImport read;
    std::string error;
    ASSERT_TRUE(kz::parseShpFile(doc, good("multipontosz.shp"), read, error)) << error;
    ASSERT_EQ(read.points.size(), 3u);
    EXPECT_EQ(read.points[2].elevation, 3);
    EXPECT_EQ(read.points[2].description, "7");
    ASSERT_TRUE(kz::parseShpFile(doc, good("poligonoz_latin1.shp"), read, error)) << error;
    EXPECT_EQ(read.polygonCount, 2);
    ASSERT_EQ(read.polylines.size(), 2u);
    EXPECT_TRUE(read.polylines[0].closed);
    EXPECT_EQ(read.polylines[0].vertices.size(), 4u); // the repeated first vertex dropped
    EXPECT_EQ(read.polylines[0].vertices[0].z, 10);
    EXPECT_EQ(read.polylines[1].vertices.size(), 3u);
    EXPECT_TRUE(read.encodingNote.empty());
}

TEST(ShpImport, TextEncodings) {
    EXPECT_EQ(kz::dbfText("Pra\xE7" "a", kz::dbfEncodingOf("ISO-8859-1")), "Pra\xC3\xA7" "a");
    EXPECT_EQ(kz::dbfText("\x80 \x93", kz::dbfEncodingOf("1252")), "\xE2\x82\xAC \xE2\x80\x9C");
    EXPECT_EQ(kz::dbfText("Pra\xC3\xA7" "a", kz::dbfEncodingOf("UTF-8")), "Pra\xC3\xA7" "a");
    EXPECT_EQ(kz::dbfText("Pra\xE7" "a", kz::dbfEncodingOf("")), "Pra\xC3\xA7" "a");
}

// One drawing's lots, lines and points exported and read back into a fresh drawing.
struct RoundTrip {
    kz::Document doc;
    kz::ShpImport read;
};

void writeSet(const std::filesystem::path& base, const std::string& prj) {
    std::vector<kz::ShpRecord> records(1);
    records[0].parts = {{{500000, 7400000}, {500000, 7400010}, {500010, 7400010}, {500010, 7400000}, {500000, 7400000}}};
    records[0].attributes = {"LOTES", "L01", "", "100.000", "40.000"};
    std::string error;
    const kz::DbfDate date{2026, 1, 2};
    ASSERT_TRUE(kz::writeShapefileSet(base.string(), kz::kShapePolygon, records,
                                      {{"CAMADA", 'C', 40, 0}, {"NOME", 'C', 40, 0}, {"QUADRA", 'C', 20, 0},
                                       {"AREA_M2", 'N', 18, 3}, {"PERIM_M", 'N', 18, 3}},
                                      prj, error, &date))
        << error;
}

TEST(ShpImport, LocalExportComesBackInPlace) {
    TempFolder folder;
    writeSet(folder.path() / "local", "");
    kz::Document doc;
    kz::ShpImport read;
    std::string error;
    ASSERT_TRUE(kz::parseShpFile(doc, (folder.path() / "local.shp").string(), read, error)) << error;
    ASSERT_EQ(read.polylines.size(), 1u);
    EXPECT_EQ(read.polylines[0].vertices[0].x, 500000);
    EXPECT_EQ(read.polylines[0].vertices[0].y, 7400000);
    EXPECT_FALSE(read.setsCrs);
    EXPECT_FALSE(read.setsZone);
    // Without a .prj, numbers that look like degrees are still taken as they are.
    std::vector<kz::ShpRecord> small(1);
    small[0].point = {-47.9, -15.8};
    ASSERT_TRUE(kz::writeShapefileSet((folder.path() / "graus").string(), kz::kShapePoint, small, {}, "", error));
    ASSERT_TRUE(kz::parseShpFile(doc, (folder.path() / "graus.shp").string(), read, error)) << error;
    EXPECT_EQ(read.points[0].easting, -47.9);
    EXPECT_FALSE(read.setsZone);
}

TEST(ShpImport, GeographicPointsSetTheZoneOrFollowTheDrawings) {
    TempFolder folder;
    std::vector<kz::ShpRecord> points(1);
    points[0].point = {-47.9, -15.8};
    std::string error;
    const std::string wgs = "GEOGCS[\"GCS_SIRGAS_2000\",DATUM[\"D_SIRGAS_2000\",SPHEROID[\"GRS_1980\",6378137.0,"
                            "298.257222101]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";
    ASSERT_TRUE(kz::writeShapefileSet((folder.path() / "geo").string(), kz::kShapePoint, points, {}, wgs, error));
    kz::Document fresh;
    kz::ShpImport read;
    ASSERT_TRUE(kz::parseShpFile(fresh, (folder.path() / "geo.shp").string(), read, error)) << error;
    EXPECT_TRUE(read.setsZone);
    EXPECT_EQ(read.zone, 23);
    EXPECT_TRUE(read.south);
    EXPECT_NEAR(read.points[0].easting, 190000, 30000);
    kz::Document zone22;
    zone22.utmZone = 22;
    zone22.utmSouth = true;
    ASSERT_TRUE(kz::parseShpFile(zone22, (folder.path() / "geo.shp").string(), read, error)) << error;
    EXPECT_EQ(read.zone, 22);
    EXPECT_FALSE(read.setsZone);
    EXPECT_GT(read.points[0].easting, 700000);
}

// Geographic points projected into the drawing's zone keep to the zone's usable range, the strip
// across the equator a southern zone of Brazil really uses included; the rest are left out and
// counted, and a file with nothing inside says so.
TEST(ShpImport, PointsBeyondTheZonesRangeAreLeftOutAndCounted) {
    TempFolder folder;
    const std::string wgs = "GEOGCS[\"GCS_SIRGAS_2000\",DATUM[\"D_SIRGAS_2000\",SPHEROID[\"GRS_1980\",6378137.0,"
                            "298.257222101]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";
    const struct {
        double lon, lat;
        bool kept;
    } places[] = {
        {-47.9, -15.8, true}, // Brasilia
        {-45.1, 1.1, true},   // 1.1 degrees north of the equator, in the strip
        {-45.0, 4.5, true},   // near the country's northern border
        {-2.9, -15.8, false}, // 42 degrees east of the central meridian
        {-45.0, 40.0, false}, // far into the other hemisphere
    };
    std::vector<kz::ShpRecord> points;
    for (const auto& p : places) {
        kz::ShpRecord r;
        r.point = {p.lon, p.lat};
        points.push_back(r);
    }
    std::string error;
    ASSERT_TRUE(kz::writeShapefileSet((folder.path() / "faixa").string(), kz::kShapePoint, points, {}, wgs, error));
    kz::Document zone23;
    zone23.utmZone = 23;
    zone23.utmSouth = true;
    kz::ShpImport read;
    ASSERT_TRUE(kz::parseShpFile(zone23, (folder.path() / "faixa.shp").string(), read, error)) << error;
    int32_t kept = 0;
    for (const auto& p : places) kept += p.kept;
    EXPECT_EQ(read.pointCount, kept);
    EXPECT_EQ(read.outOfZone, int32_t(std::size(places)) - kept);
    for (const kz::CogoPoint& p : read.points) EXPECT_LT(p.easting, 1500000) << p.number;

    std::vector<kz::ShpRecord> far(1);
    far[0].point = {-2.9, -15.8};
    ASSERT_TRUE(kz::writeShapefileSet((folder.path() / "longe").string(), kz::kShapePoint, far, {}, wgs, error));
    kz::ShpImport none;
    EXPECT_FALSE(kz::parseShpFile(zone23, (folder.path() / "longe.shp").string(), none, error));
    EXPECT_NE(error.find("fora da faixa util do fuso 23S"), std::string::npos) << error;
}

// A shape with one vertex beyond the zone's usable range is left out whole and counted once, as a
// point beyond it is: a polygon of five vertices never comes in as one of four, nor a polygon
// without its hole; the other records come in as they are.
TEST(ShpImport, AShapeWithOneVertexBeyondTheRangeIsLeftOutWhole) {
    TempFolder folder;
    const std::string wgs = "GEOGCS[\"GCS_SIRGAS_2000\",DATUM[\"D_SIRGAS_2000\",SPHEROID[\"GRS_1980\",6378137.0,"
                            "298.257222101]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";
    // At 23 S, -30 lies 1,540 km east of meridian 45 W: beyond; -44 is inside.
    const std::vector<kz::Vec2> five = {{-45.2, -23.2}, {-44.8, -23.2}, {-30, -23},
                                        {-44.8, -22.8}, {-45.2, -22.8}, {-45.2, -23.2}};
    const std::vector<kz::Vec2> square = {
        {-45.2, -23.2}, {-45.2, -22.8}, {-44.8, -22.8}, {-44.8, -23.2}, {-45.2, -23.2}};
    const std::vector<kz::Vec2> hole = {{-45.1, -23.1}, {-30, -23}, {-45.1, -22.9}, {-45.1, -23.1}};
    const struct Case {
        const char* what;
        int32_t type;
        std::vector<std::vector<std::vector<kz::Vec2>>> shapes;
        int32_t polygons, lines, outOfZone;
    } cases[] = {
        {"a polygon of five vertices, one beyond, beside one inside", kz::kShapePolygon, {{five}, {square}}, 1, 0, 1},
        {"a polygon whose hole has a vertex beyond", kz::kShapePolygon, {{square, hole}, {square}}, 1, 0, 1},
        {"a line with its middle vertex beyond",
         kz::kShapePolyline,
         {{{{-45, -23}, {-30, -23}, {-44, -23}}}, {{{-45, -23}, {-44, -23}}}},
         0,
         1,
         1},
        {"a line of two parts, the second with a vertex beyond",
         kz::kShapePolyline,
         {{{{-45, -23}, {-44, -23}}, {{-45, -22}, {-30, -22}}}, {{{-45, -23}, {-44, -23}}}},
         0,
         1,
         1},
    };
    for (const Case& c : cases) {
        std::vector<kz::ShpRecord> records;
        for (const auto& parts : c.shapes) {
            kz::ShpRecord r;
            r.parts = parts;
            records.push_back(r);
        }
        std::string error;
        ASSERT_TRUE(kz::writeShapefileSet((folder.path() / "faixa").string(), c.type, records, {}, wgs, error))
            << error;
        kz::Document zone23;
        zone23.utmZone = 23;
        zone23.utmSouth = true;
        kz::ShpImport read;
        ASSERT_TRUE(kz::parseShpFile(zone23, (folder.path() / "faixa.shp").string(), read, error))
            << c.what << ": " << error;
        EXPECT_EQ(read.polygonCount, c.polygons) << c.what;
        EXPECT_EQ(read.lineCount, c.lines) << c.what;
        EXPECT_EQ(read.outOfZone, c.outOfZone) << c.what;
        ASSERT_EQ(read.polylines.size(), size_t(c.polygons + c.lines)) << c.what;
        const size_t corners = c.polygons ? 4 : 2; // the closing vertex of a ring is not repeated
        EXPECT_EQ(read.polylines[0].vertices.size(), corners) << c.what;
    }
}

// The same with a set GDAL wrote (tests/data/shp/good/faixa_geo): the pentagon with a vertex at
// 30 W stays out whole, the square comes in with its four corners.
TEST(ShpImport, GdalsPentagonWithAVertexBeyondTheRangeStaysOut) {
    kz::Document zone23;
    zone23.utmZone = 23;
    zone23.utmSouth = true;
    kz::ShpImport read;
    std::string error;
    ASSERT_TRUE(kz::parseShpFile(zone23, good("faixa_geo.shp"), read, error)) << error;
    EXPECT_EQ(read.polygonCount, 1);
    EXPECT_EQ(read.outOfZone, 1);
    ASSERT_EQ(read.polylines.size(), 1u);
    EXPECT_EQ(read.polylines[0].vertices.size(), 4u);
    for (const kz::Vec3& v : read.polylines[0].vertices) EXPECT_LT(std::fabs(v.x - 500000), 25000);
}

// Geographic coordinates out to 1,000 km from the central meridian land where PROJ puts them
// (tests/data/proj/utm_far.txt, SIRGAS 2000 rows), to the millimetre, in a southern and a
// northern zone.
TEST(ShpImport, PointsAcrossTheUsableRangeLandWherePROJPutsThem) {
    const PeerTable table = readPeerTable(dataPath("proj/utm_far.txt"));
    ASSERT_TRUE(table.found);
    const std::string wgs = "GEOGCS[\"GCS_SIRGAS_2000\",DATUM[\"D_SIRGAS_2000\",SPHEROID[\"GRS_1980\",6378137.0,"
                            "298.257222101]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";
    TempFolder folder;
    for (const bool south : {true, false}) {
        std::vector<kz::ShpRecord> points;
        std::vector<kz::Vec2> expected;
        int zone = 0;
        for (const std::string& row : table.lines) {
            std::istringstream in(row);
            std::string kind, hemisphere;
            int datum = 0;
            double lon = 0, lat = 0, e = 0, n = 0;
            ASSERT_TRUE(in >> kind >> datum >> zone >> hemisphere >> lon >> lat >> e >> n);
            if (datum != 0 || (hemisphere == "S") != south) continue;
            kz::ShpRecord r;
            r.point = {lon, lat};
            points.push_back(r);
            expected.push_back({e, n});
        }
        ASSERT_GE(points.size(), 20u);
        std::string error;
        const std::string base = (folder.path() / (south ? "sul" : "norte")).string();
        ASSERT_TRUE(kz::writeShapefileSet(base, kz::kShapePoint, points, {}, wgs, error)) << error;
        kz::Document doc;
        doc.utmZone = south ? 23 : 10;
        doc.utmSouth = south;
        kz::ShpImport read;
        ASSERT_TRUE(kz::parseShpFile(doc, base + ".shp", read, error)) << error;
        ASSERT_EQ(read.points.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(read.points[i].easting, expected[i].x, 1e-3) << i;
            EXPECT_NEAR(read.points[i].northing, expected[i].y, 1e-3) << i;
        }
    }
}

TEST(ShpImport, ProjectedDataIsReprojectedIntoAnotherZone) {
    TempFolder folder;
    kz::CrsDef zone23;
    zone23.zone = 23;
    writeSet(folder.path() / "z23", kz::crsToWkt(zone23));
    kz::Document doc;
    doc.utmZone = 22;
    doc.utmSouth = true;
    kz::ShpImport read;
    std::string error;
    ASSERT_TRUE(kz::parseShpFile(doc, (folder.path() / "z23.shp").string(), read, error)) << error;
    EXPECT_TRUE(read.reprojected);
    EXPECT_GT(read.polylines[0].vertices[0].x, 1000000);
    doc.utmZone = 23;
    ASSERT_TRUE(kz::parseShpFile(doc, (folder.path() / "z23.shp").string(), read, error)) << error;
    EXPECT_FALSE(read.reprojected);
    EXPECT_EQ(read.polylines[0].vertices[0].x, 500000);
}

// A .prj that does not read leaves the coordinates as they are, in the drawing's system, and says
// so with what the .prj held: a central meridian of "-45X" was read -45 (and "Z" 0, a transverse
// Mercator on Greenwich reprojected thousands of kilometres away), and a .prj of no system the
// reader holds was passed over without a word. A drawing in zone 22 and one without a system.
TEST(ShpImport, APrjThatDoesNotReadIsSaidAndTheCoordinatesStayAsTheyAre) {
    TempFolder folder;
    kz::CrsDef zone23;
    zone23.zone = 23;
    std::string wkt = kz::crsToWkt(zone23);
    const size_t cm = wkt.find("-45]");
    ASSERT_NE(cm, std::string::npos);
    const struct {
        const char* file;
        std::string prj;
        const char* why;
    } cases[] = {
        {"letra", wkt.substr(0, cm) + "-45X" + wkt.substr(cm + 3),
         "linha 1: parâmetro Central_Meridian \"-45X\" não é um número"},
        {"letra_so", wkt.substr(0, cm) + "Z" + wkt.substr(cm + 3),
         "linha 1: parâmetro Central_Meridian \"Z\" não é um número"},
        {"cortado", wkt.substr(0, cm + 2), "linha 1: parâmetro Central_Meridian sem fim: o texto acaba no número"},
        {"nad83", "PROJCS[\"NAD83 / UTM zone 18N\",GEOGCS[\"NAD83\",DATUM[\"North_American_Datum_1983\"]]]",
         "datum que não é SIRGAS 2000, SAD 69, Córrego Alegre nem WGS 84"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        writeSet(folder.path() / c.file, c.prj);
        for (const int32_t zone : {22, 0}) {
            kz::Document doc;
            doc.utmZone = zone;
            doc.utmSouth = true;
            kz::ShpImport read;
            std::string error;
            ASSERT_TRUE(kz::parseShpFile(doc, (folder.path() / (std::string(c.file) + ".shp")).string(), read, error))
                << error;
            EXPECT_FALSE(read.reprojected);
            EXPECT_FALSE(read.setsCrs);
            ASSERT_EQ(read.polylines.size(), 1u);
            EXPECT_EQ(read.polylines[0].vertices[0].x, 500000);
            EXPECT_EQ(read.polylines[0].vertices[0].y, 7400000);
            const std::string said = std::string(c.file) + ".prj não pôde ser lido (" + c.why +
                "): as coordenadas ficam como estão, no sistema do desenho (" +
                (zone ? "SIRGAS 2000 / UTM fuso 22S (MC -51)" : "Local (sem georreferencia)") + ")";
            EXPECT_NE(std::find(read.notes.begin(), read.notes.end(), said), read.notes.end())
                << (read.notes.empty() ? std::string("no notes") : read.notes.front());
        }
    }
}

// Without a .prj (or with an empty one) the coordinates are taken in the drawing's system, and the
// import says which: it took them so without a word.
TEST(ShpImport, NoPrjSaysWhichSystemTheCoordinatesAreTakenIn) {
    TempFolder folder;
    writeSet(folder.path() / "sem", "");
    for (const int32_t zone : {22, 0}) {
        SCOPED_TRACE(zone);
        kz::Document doc;
        doc.utmZone = zone;
        doc.utmSouth = true;
        kz::ShpImport read;
        std::string error;
        ASSERT_TRUE(kz::parseShpFile(doc, (folder.path() / "sem.shp").string(), read, error)) << error;
        EXPECT_FALSE(read.reprojected);
        ASSERT_EQ(read.polylines.size(), 1u);
        EXPECT_EQ(read.polylines[0].vertices[0].x, 500000);
        const std::string said = std::string("sem.prj não existe ou está vazio: as coordenadas ficam como estão, "
                                             "no sistema do desenho (") +
            (zone ? "SIRGAS 2000 / UTM fuso 22S (MC -51)" : "Local (sem georreferencia)") + ")";
        EXPECT_EQ(read.systemNote, said);
    }
}

// Damaged copies of a good set: refused whole with the file, the record and what is wrong.
TEST(ShpImport, DamagedFilesAreRefusedWithTheirRecord) {
    TempFolder folder;
    writeSet(folder.path() / "bom", "");
    const std::string shp = readWhole(folder.path() / "bom.shp"), dbf = readWhole(folder.path() / "bom.dbf");
    auto withInt = [](std::string b, size_t at, int32_t v, bool big) {
        for (int k = 0; k < 4; ++k) b[at + size_t(k)] = char((uint32_t(v) >> (big ? 24 - 8 * k : 8 * k)) & 0xFF);
        return b;
    };
    struct Case {
        std::string shp, dbf, error;
    } cases[] = {
        {shp.substr(0, 99), "", "x.shp: arquivo .shp invalido"},
        {withInt(shp, 0, 9995, true), "", "x.shp: arquivo .shp invalido"},
        {shp.substr(0, shp.size() - 8), "",
         "x.shp: registro 1: comprimento fora do arquivo (120 de 128 bytes no arquivo)"},
        {withInt(shp, 104, 1000000, true), "", "x.shp: registro 1: comprimento fora do arquivo"},
        {withInt(shp, 108 + 36, 1000, false), "", "x.shp: registro 1: partes ou pontos fora do registro"},
        {withInt(shp, 108 + 40, -1, false), "", "x.shp: registro 1: contagem negativa"},
        {withInt(shp, 108 + 44, 7, false), "",
         "x.shp: registro 1: indice de parte invalido: a parte 1 comeca no ponto 7, nao no 0"},
        {withInt(shp, 108, 0, false), "", "x.shp: nenhuma geometria suportada no shapefile"},
        {shp, dbf.substr(0, 20), "x.dbf: cabecalho incompleto"},
    };
    for (const Case& c : cases) {
        kz::Document doc;
        kz::ShpImport read;
        std::string error;
        EXPECT_FALSE(kz::parseShp(doc, "pasta/x.shp", c.shp, c.dbf, "", "", read, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

// Part starts: the first at point 0, each after the one before, all before the last point. A
// shape whose starts break that is damaged, and the file is refused naming the record and the
// part. Where ogrinfo is installed, GDAL calls the same files corrupted, but for a first start
// past 0: that one it reads without the points before it, saying only that a ring is not closed.
// Those points are in the file, so the import refuses it rather than lose them.
TEST(ShpImport, DamagedPartStartsAreRefusedAsGdalRefusesThem) {
    TempFolder folder;
    std::vector<kz::ShpRecord> records(1);
    records[0].parts = {{{0, 0}, {0, 30}, {30, 30}, {30, 0}, {0, 0}},
                        {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}},
                        {{40, 0}, {40, 5}, {45, 5}, {45, 0}, {40, 0}}};
    std::string error;
    const std::string base = (folder.path() / "tres").string();
    ASSERT_TRUE(kz::writeShapefileSet(base, kz::kShapePolygon, records, {}, "", error)) << error;
    const std::string shp = readWhole(base + ".shp"), shx = readWhole(base + ".shx");
    ASSERT_EQ(shp[108 + 36], 3); // three parts of 15 points
    ASSERT_EQ(shp[108 + 40], 15);
    const auto withStarts = [&shp](std::vector<int32_t> starts) {
        std::string b = shp;
        for (size_t i = 0; i < starts.size(); ++i)
            for (int k = 0; k < 4; ++k) b[108 + 44 + 4 * i + size_t(k)] = char((uint32_t(starts[i]) >> (8 * k)) & 0xFF);
        return b;
    };
    const std::string prefix = "x.shp: registro 1: indice de parte invalido: ";
    const char* corrupted = "Corrupted .shp file";
    struct Case {
        const char* what;
        std::string shp;
        std::string error;
        const char* gdalSays;
    } cases[] = {
        {"GDAL's buggymultipoly2: starts 5, 5, 10", readWhole(dataPath("shp/broken/buggymultipoly2.shp")),
         prefix + "a parte 1 comeca no ponto 5, nao no 0", corrupted},
        {"first start past 0", withStarts({1, 5, 10}), prefix + "a parte 1 comeca no ponto 1, nao no 0",
         "Non closed ring detected"},
        {"a start repeated", withStarts({0, 5, 5}), prefix + "a parte 3 comeca no ponto 5, nao depois da parte 2 (ponto 5)",
         corrupted},
        {"starts falling", withStarts({0, 10, 5}), prefix + "a parte 3 comeca no ponto 5, nao depois da parte 2 (ponto 10)",
         corrupted},
        {"a start at the point count", withStarts({0, 5, 15}), prefix + "a parte 3 comeca no ponto 15, alem dos 15 pontos",
         corrupted},
        {"a negative start", withStarts({0, -1, 10}), prefix + "a parte 2 comeca no ponto -1, nao depois da parte 1 (ponto 0)",
         corrupted},
    };
#ifdef _WIN32
    const bool gdal = false; // ogrinfo is not reachable under Wine; the messages stand for it
#else
    const bool gdal = haveTool("ogrinfo");
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kz::Document doc;
        kz::ShpImport read;
        EXPECT_FALSE(kz::parseShp(doc, "pasta/x.shp", c.shp, "", "", "", read, error));
        EXPECT_EQ(error, c.error);
        if (!gdal) continue;
#ifndef _WIN32
        const std::string damaged = (folder.path() / "x").string();
        std::ofstream(damaged + ".shp", std::ios::binary) << c.shp;
        std::ofstream(damaged + ".shx", std::ios::binary) << (c.shp.size() == shp.size() ? shx : readWhole(dataPath("shp/broken/buggymultipoly2.shx")));
        const ToolRun run = runTool("ogrinfo -ro -al -q " + quoted(damaged + ".shp"));
        EXPECT_NE(run.out.find(c.gdalSays), std::string::npos) << run.out;
#endif
    }
    // The sound starts read all three rings.
    kz::Document doc;
    kz::ShpImport read;
    ASSERT_TRUE(kz::parseShp(doc, "pasta/x.shp", shp, "", "", "", read, error)) << error;
    EXPECT_EQ(read.polygonCount, 3);
}

// Empty shapes (a point with NaN coordinates as some writers store an empty one, a null shape)
// are skipped and counted, their .dbf records used; a point that is not a number in one way but
// damaged in another is still refused.
TEST(ShpImport, EmptyShapesAreSkippedAndCounted) {
    const std::string shp = readWhole(good("ponto_vazio.shp")), dbf = readWhole(good("ponto_vazio.dbf"));
    const size_t second = 100 + 8 + 28 + 8; // the content of the second PointZ record
    auto withDouble = [](std::string b, size_t at, double v) {
        std::memcpy(b.data() + at, &v, sizeof v);
        return b;
    };
    auto withType = [](std::string b, size_t at, int32_t type) {
        for (int k = 0; k < 4; ++k) b[at + size_t(k)] = char((uint32_t(type) >> (8 * k)) & 0xFF);
        return b;
    };
    const double nan = std::nan(""), inf = HUGE_VAL;
    const std::string finite = withDouble(withDouble(shp, second + 4, 333015), second + 12, 7394055);
    struct Case {
        const char* what;
        std::string shp;
        std::string error; // empty: read, with two points and one empty shape
    } cases[] = {
        {"NaN point, as GDAL reads it: POINT Z EMPTY", shp, ""},
        {"NaN northing only", withDouble(finite, second + 12, nan), ""},
        {"null shape", withType(shp, second, kz::kShapeNull), ""},
        {"infinite easting", withDouble(finite, second + 4, inf), "ponto_vazio.shp: registro 2: coordenada invalida"},
        {"NaN elevation", withDouble(finite, second + 20, nan), "ponto_vazio.shp: registro 2: cota invalida"},
    };
    for (const Case& c : cases) {
        kz::Document doc;
        kz::ShpImport read;
        std::string error;
        const bool ok = kz::parseShp(doc, "pasta/ponto_vazio.shp", c.shp, dbf, "", "UTF-8", read, error);
        if (!c.error.empty()) {
            EXPECT_FALSE(ok) << c.what;
            EXPECT_EQ(error, c.error) << c.what;
            continue;
        }
        ASSERT_TRUE(ok) << c.what << ": " << error;
        EXPECT_EQ(read.pointCount, 2) << c.what;
        EXPECT_EQ(read.emptyCount, 1) << c.what;
        ASSERT_EQ(read.points.size(), 2u) << c.what;
        EXPECT_EQ(read.points[0].description, "M1") << c.what;
        EXPECT_EQ(read.points[1].description, "M3") << c.what; // the empty shape used the second record
        EXPECT_EQ(read.points[1].number, 2) << c.what;
        EXPECT_EQ(read.points[1].elevation, 655.5) << c.what;
    }
}

std::string broken(const std::string& name) { return dataPath("shp/broken/" + name).string(); }

// Headers that lie about the records (tests/data/shp/broken/make_lying.py): the records are read
// while a whole one remains in the file, whatever their numbers, a record cut by the end of the file is left out, a .dbf
// count below its records still gives every record its name, one above them (a table cut short)
// names the shapes it has records for, and each disagreement is said.
TEST(ShpImport, HeadersThatLieAboutTheirRecordsAreReadByTheirBytesAndSaid) {
    struct Case {
        const char* file;
        std::vector<std::string> names; // of the points read, in order
        std::vector<std::string> notes;
    } cases[] = {
        {"comprimento_curto.shp",
         {"M1", "M2", "M3"},
         {"comprimento_curto.shp: o cabecalho declara 128 bytes e o arquivo tem 184: 2 registro(s) lido(s) alem do "
          "comprimento declarado"}},
        // Numbered 1, 7, 3: every whole record is read, as ogrinfo reads three through the .shx.
        {"comprimento_curto_numeros.shp",
         {"M1", "M2", "M3"},
         {"comprimento_curto_numeros.shp: o cabecalho declara 128 bytes e o arquivo tem 184: 2 registro(s) lido(s) "
          "alem do comprimento declarado",
          "comprimento_curto_numeros.shp: 1 registro(s) com numero fora da sequencia (lidos na ordem do arquivo)"}},
        {"cortado.shp",
         {"M1", "M2"},
         {"cortado.shp: o cabecalho declara 184 bytes e o arquivo tem 174",
          "cortado.shp: registro 3: comprimento fora do arquivo (10 de 20 bytes no arquivo): deixado de fora"}},
        {"dbf_conta_curta.shp",
         {"M1", "M2", "M3"},
         {"dbf_conta_curta.dbf: o cabecalho conta 1 registro(s) e o arquivo tem 3: todos foram lidos"}},
        {"dbf_curto.shp",
         {"M1", "", ""},
         {"2 forma(s) alem dos 1 registro(s) de dbf_curto.dbf: sem nome nem cota do .dbf"}},
        {"dbf_cortado.shp",
         {"M1", "M2", ""},
         {"dbf_cortado.dbf: o cabecalho conta 3 registro(s) e o arquivo tem so 2 inteiro(s): lidos esses",
          "1 forma(s) alem dos 2 registro(s) de dbf_cortado.dbf: sem nome nem cota do .dbf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        kz::Document doc;
        kz::ShpImport read;
        std::string error;
        ASSERT_TRUE(kz::parseShpFile(doc, broken(c.file), read, error)) << error;
        std::vector<std::string> names;
        for (const kz::CogoPoint& p : read.points) names.push_back(p.description);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(read.notes, c.notes);
    }
}

// The .dbf's record count is an unsigned 32-bit number: a count of 0, of 2^31 or of 2^32 - 1 over
// a table of three records reads the three and says the count, as any other wrong count (one of
// 2^31 and above was refused as negative).
TEST(ShpImport, DbfCountsAtTheirEdgesAreReadByTheRecords) {
    const std::string shp = readWhole(broken("dbf_conta_curta.shp"));
    const std::string dbf = readWhole(broken("dbf_conta_curta.dbf"));
    for (const uint32_t count : {0u, 3u, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(count);
        std::string table = dbf;
        for (int k = 0; k < 4; ++k) table[4 + size_t(k)] = char((count >> (8 * k)) & 0xFF);
        kz::Document doc;
        kz::ShpImport read;
        std::string error;
        ASSERT_TRUE(kz::parseShp(doc, "pasta/x.shp", shp, table, "", "", read, error)) << error;
        std::vector<std::string> names;
        for (const kz::CogoPoint& p : read.points) names.push_back(p.description);
        EXPECT_EQ(names, (std::vector<std::string>{"M1", "M2", "M3"}));
        const std::vector<std::string> notes =
            count == 3 ? std::vector<std::string>{}
            : count == 0
                ? std::vector<std::string>{"x.dbf: o cabecalho conta 0 registro(s) e o arquivo tem 3: todos foram lidos"}
                : std::vector<std::string>{"x.dbf: o cabecalho conta " + std::to_string(count) +
                                           " registro(s) e o arquivo tem so 3 inteiro(s): lidos esses"};
        EXPECT_EQ(read.notes, notes);
    }
}

// Without a .cpg, the .dbf's language byte names the code page of its texts
// (tests/data/shp/good/make_code_pages.py): 850 as MiraMon writes, GBK as GDAL's chinese.dbf, the
// field names too, and 1252's own letters. Where ogrinfo is installed it reads the same texts.
TEST(ShpImport, TextsInTheCodePageOfTheLanguageByte) {
    struct Case {
        const char* file;
        const char* column;
        std::vector<std::string> names;
    } cases[] = {
        {"cp850_sem_cpg.shp",
         "NOME",
         {"tem\xC3\xA0tica", "\xC3\x80rea de protecci\xC3\xB3",
          "\xC3\x91"
          "and\xC3\xBA"}},
        {"cp936_sem_cpg.shp",
         "\xE5\x90\x8D\xE7\xA7\xB0",
         {"\xE4\xB8\xAD\xE6\x96\x87", "\xE6\xB5\x8B\xE8\xAF\x95\xE7\x82\xB9"}},
        {"cp1252_sem_cpg.shp",
         "NOME",
         {"Pra\xC3\xA7"
          "a \xE2\x80\x93 \xE2\x80\x9CS\xC3\xA9\xE2\x80\x9D"}},
    };
#ifdef _WIN32
    const bool gdal = false; // ogrinfo is not reachable under Wine
#else
    const bool gdal = haveTool("ogrinfo");
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        kz::Document doc;
        kz::ShpImport read;
        std::string error;
        ASSERT_TRUE(kz::parseShpFile(doc, good(c.file), read, error)) << error;
        std::vector<std::string> names;
        for (const kz::CogoPoint& p : read.points) names.push_back(p.description);
        EXPECT_EQ(names, c.names);
        EXPECT_TRUE(read.encodingNote.empty()) << read.encodingNote; // the table said its page: no guess
        EXPECT_TRUE(read.notes.empty());
        const std::string dbf =
            readWhole(dataPath("shp/good/" + std::string(c.file).replace(std::string(c.file).size() - 3, 3, "dbf")));
        kz::DbfTable table;
        ASSERT_TRUE(kz::parseDbf(dbf, "t.dbf", kz::DbfEncoding::Guess, table, error)) << error;
        ASSERT_EQ(table.names.size(), 1u);
        EXPECT_EQ(table.names[0], c.column);
        if (!gdal) continue;
#ifndef _WIN32
        const ToolRun run = runTool("ogrinfo -ro -al -q " + quoted(good(c.file)));
        for (const std::string& name : c.names)
            EXPECT_NE(run.out.find(std::string(c.column) + " (String) = " + name + "\n"), std::string::npos) << run.out;
#endif
    }
    // A .cpg that names an encoding holds over the language byte; one that names none lets it speak.
    const std::string dbf = readWhole(dataPath("shp/good/cp850_sem_cpg.dbf"));
    kz::DbfTable table;
    std::string error;
    ASSERT_TRUE(kz::parseDbf(dbf, "t.dbf", kz::dbfEncodingOf("ISO-8859-1"), table, error));
    EXPECT_EQ(table.records[0][0], "tem\xC2\x85tica");
    EXPECT_EQ(table.codePage, 0u);
    ASSERT_TRUE(kz::parseDbf(dbf, "t.dbf", kz::dbfEncodingOf("desconhecido"), table, error));
    EXPECT_EQ(table.records[0][0], "tem\xC3\xA0tica");
    EXPECT_EQ(table.codePage, 850u);
    // A text that is not text in the page (a double-byte letter cut by the field's width) is read
    // by the rule without one, and counted.
    std::string cut = readWhole(dataPath("shp/good/cp936_sem_cpg.dbf"));
    const size_t first = cut.find("\xD6\xD0\xCE\xC4");
    ASSERT_NE(first, std::string::npos);
    cut[first + 3] = ' ';
    ASSERT_TRUE(kz::parseDbf(cut, "t.dbf", kz::DbfEncoding::Guess, table, error));
    EXPECT_EQ(table.records[0][0], "\xC3\x96\xC3\x90\xC3\x8E"); // D6 D0 CE as Latin-1
    EXPECT_EQ(table.undecodedTexts, 1);
    kz::Document doc;
    kz::ShpImport read;
    ASSERT_TRUE(
        kz::parseShp(doc, "pasta/x.shp", readWhole(dataPath("shp/good/cp936_sem_cpg.shp")), cut, "", "", read, error))
        << error;
    EXPECT_EQ(read.notes,
              (std::vector<std::string>{"x.dbf: 1 texto(s) fora da pagina de codigo 936 lidos como UTF-8, "
                                        "ou Latin-1 onde nao forem UTF-8"}));
}

// A .cpg that names a code page (as a GIS writes it: "936", "CP936", "GBK", "ANSI 850", ...) is
// read in that page, whatever the language byte says or leaves unsaid; one that names a page the
// system does not convert is a .cpg of no known encoding, and the language byte speaks.
TEST(ShpImport, ACpgThatNamesACodePageIsReadInIt) {
    const struct {
        const char* file;
        uint8_t languageByte;
        const char* cpg;
        const char* first;
        const char* note;
    } cases[] = {
        {"cp936_sem_cpg", 0x00, "936", "\xE4\xB8\xAD\xE6\x96\x87", ""},
        {"cp936_sem_cpg", 0x02, "CP936", "\xE4\xB8\xAD\xE6\x96\x87", ""},
        {"cp936_sem_cpg", 0x57, " gbk\r\n", "\xE4\xB8\xAD\xE6\x96\x87", ""},
        {"cp850_sem_cpg", 0x00, "ANSI 850", "tem\xC3\xA0tica", ""},
        {"cp850_sem_cpg", 0x4D, "OEM 850", "tem\xC3\xA0tica", ""},
        {"cp850_sem_cpg", 0x00, "IBM850", "tem\xC3\xA0tica", ""},
        {"cp850_sem_cpg", 0x00, "88591", "tem\xC2\x85tica", ""},
        {"cp850_sem_cpg", 0x02, "CP99999", "tem\xC3\xA0tica",
         ".cpg desconhecido: textos lidos na pagina de codigo 850 que o .dbf indica"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.cpg);
        std::string dbf = readWhole(dataPath("shp/good/" + std::string(c.file) + ".dbf"));
        dbf[29] = char(c.languageByte);
        kz::Document doc;
        kz::ShpImport read;
        std::string error;
        ASSERT_TRUE(kz::parseShp(doc, "pasta/x.shp", readWhole(dataPath("shp/good/" + std::string(c.file) + ".shp")),
                                 dbf, "", c.cpg, read, error))
            << error;
        ASSERT_FALSE(read.points.empty());
        EXPECT_EQ(read.points[0].description, c.first);
        EXPECT_EQ(read.encodingNote, c.note);
    }
}

// The language drivers and their pages; 0x57 ("ANSI") and unknown drivers name none.
TEST(ShpImport, LanguageBytesAndTheirCodePages) {
    const std::pair<uint8_t, uint32_t> cases[] = {{0x00, 0},   {0x01, 437},  {0x02, 850},  {0x03, 1252},
                                                  {0x4D, 936}, {0x57, 0},    {0x58, 1252}, {0x64, 852},
                                                  {0x7B, 932}, {0xC8, 1250}, {0xCC, 1257}, {0xFF, 0}};
    for (const auto& [byte, page] : cases) EXPECT_EQ(kz::dbfLanguageCodePage(byte), page) << int(byte);
}

TEST(ShpImport, ReadShpOpensWholeAndRefusesLeavingTheDrawing) {
    TempFolder folder;
    writeSet(folder.path() / "bom", "");
    kz::Document doc;
    kz::ExchangeImportResult result;
    std::string error;
    ASSERT_TRUE(kz::readSHP(doc, (folder.path() / "bom.shp").string(), result, error)) << error;
    EXPECT_EQ(result.polygons, 1);
    EXPECT_EQ(doc.entities.size(), 1u);
    std::ofstream(folder.path() / "ruim.shp", std::ios::binary) << "nada";
    kz::Document untouched;
    EXPECT_FALSE(kz::readSHP(untouched, (folder.path() / "ruim.shp").string(), result, error));
    EXPECT_EQ(error, "ruim.shp: arquivo .shp invalido");
    EXPECT_TRUE(untouched.entities.empty());
    EXPECT_TRUE(untouched.layers.size() == 1);
}

} // namespace
} // namespace kztest
