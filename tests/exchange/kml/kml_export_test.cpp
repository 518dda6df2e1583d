/*
 * Checks the KML and KMZ writer: its colours, its markup and whether its files can be read back.
 * Most tests build a small drawing around one base point, turn it into text in memory and search
 * that text for exact fragments. Others write real files to a temporary folder, then read them
 * with the program's own reader or compare them with what GDAL's ogrinfo reports. The ogrinfo
 * results are kept as a table tied to the file by its checksum, so a change in the output asks for
 * a new table.
 */
#include "core/exchange/kml/kml_styles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/document/model/drawing_crs.h"
#include "core/document/model/point_source.h"
#include "core/io/files/same_path.h"
#include "core/exchange/exchange_readers.h"
#include "core/exchange/exchange_writers.h"
#include "core/exchange/kml/kml_import.h"
#include "core/exchange/text/color_index.h"
#include "core/exchange/zip/zip_archive.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace {

// A drawing in UTM 23S near Brasilia.
kz::Document brasilia() {
    kz::Document d;
    d.utmZone = 23;
    d.utmSouth = true;
    return d;
}

// Shapes are placed at whole-metre offsets from this base point, so the expected lengths and areas
// can be worked out by hand.
constexpr double kE = 190000, kN = 8250000;

kz::Entity polyline(const std::string& layer, std::vector<kz::Vec3> v, bool closed) {
    kz::Entity e = kz::makeEntity(kz::EntPolyline, layer);
    e.vertices = std::move(v);
    e.closed = closed;
    return e;
}

// Marker images and the count of skipped vertices are dropped here; a test that needs either calls
// kmlText or writeKML itself.
std::string text(const kz::Document& doc, bool kmz = false) {
    std::string t;
    std::set<int32_t> markers;
    int64_t skipped = 0;
    kz::kmlText(doc, "/x/mapa.kml", kmz, t, markers, skipped);
    return t;
}

size_t count(const std::string& s, const std::string& what) {
    size_t n = 0;
    // The search moves on by one character, so overlapping matches count too: "aa" occurs twice in
    // "aaa".
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

} // namespace

TEST(KmlColors, TextsAndPalette) {
    // KML writes colours as alpha, blue, green, red, so opaque red ends in ff.
    EXPECT_EQ(kz::kmlColor(255, 0, 0, 255), "ff0000ff");
    // An alpha out of range is held to 0..255 and not wrapped; 300 taken modulo 256 would give 2c.
    EXPECT_EQ(kz::kmlColor(0, 0, 0, 300).substr(0, 2), "ff");
    EXPECT_EQ(kz::kmlColor(0, 0, 0, -5).substr(0, 2), "00");
    // Read backwards, 007fff is red 255, green 127, blue 0.
    EXPECT_EQ(kz::kmlColorOf(kz::kmlAciColor(30), 255), "ff007fff");
    EXPECT_EQ(kz::kmlColorOf(kz::kmlAciColor(31), 255), "ff7fbfff");
    EXPECT_EQ(kz::kmlColorOf(kz::kmlAciColor(250), 255), "ff333333");
    EXPECT_EQ(kz::kmlColorOf(kz::kmlAciColor(254), 255), "ffd7d7d7");
    // Valid indices run from 1 to 255. Those on either side give -1, which is then written as
    // opaque white.
    EXPECT_EQ(kz::kmlAciColor(0), -1);
    EXPECT_EQ(kz::kmlAciColor(256), -1);
    EXPECT_EQ(kz::kmlColorOf(-1, 255), "ffffffff");
    // One palette for writer and reader: every index comes back as itself.
    std::set<int64_t> seen;
    for (int32_t i = 1; i <= 255; ++i) {
        const int64_t c = kz::kmlAciColor(i);
        // No two indices may share a colour, or the lookup from colour back to index could return
        // only one of them.
        EXPECT_TRUE(seen.insert(c).second) << i;
        // The packed colour is taken apart from its lowest byte upwards, the order in which the
        // lookup expects the three components.
        EXPECT_EQ(kz::nearestColorIndex(int32_t(c & 0xFF), int32_t((c >> 8) & 0xFF), int32_t((c >> 16) & 0xFF)), i);
    }
}

TEST(KmlExport, NeedsTheZoneAndDescribesTheSystem) {
    kz::Document doc;
    // Zone 0 means that no zone is set. Without one the coordinates cannot become latitudes and
    // longitudes, so the writer fails before a file is created.
    doc.utmZone = 0;
    std::string error;
    const kztest::TempFolder folder;
    EXPECT_FALSE(kz::writeKML(doc, folder.text() + "/a.kml", error));
    EXPECT_EQ(error, "defina o fuso UTM do desenho (MAPCORD)");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "a.kml"));
    const std::string t = text(brasilia());
    EXPECT_NE(t.find("<description>Exportado do Gardelmoran 3D - desenho em SIRGAS 2000 / UTM 23S; latitudes e "
                     "longitudes em SIRGAS 2000 (WGS 84)</description>"),
              std::string::npos);
    EXPECT_EQ(t.find("<LookAt>"), std::string::npos) << "an empty drawing has no view";
    EXPECT_EQ(t.find("<Folder>"), std::string::npos);
    // Styles do not depend on there being objects: the layer 0 style and the alignment style are
    // written even for an empty drawing.
    EXPECT_NE(t.find("<Style id=\"L_0\">"), std::string::npos);
    EXPECT_NE(t.find("<Style id=\"eixo\">"), std::string::npos);
    // The closing tags with their two line breaks are 19 characters, so this also shows that
    // nothing follows them.
    EXPECT_EQ(t.substr(t.size() - 19), "</Document>\n</kml>\n");
    // Another system is named as it is.
    kz::Document ltm;
    kz::CrsDef c;
    c.kind = 1;
    // The longitude comes first, then the latitude.
    c.setDefaults(-47.9, -15.8);
    kz::setDrawingCrs(ltm, c);
    // The expected text is built with drawingCrsText, so this checks that the writer uses that
    // wording and not what the wording is.
    EXPECT_NE(text(ltm).find("Exportado do Gardelmoran 3D - desenho em " + kz::drawingCrsText(ltm) +
                             "; latitudes e longitudes em SIRGAS 2000 (WGS 84)"),
              std::string::npos);
    // A SAD69 drawing's file holds SIRGAS 2000 numbers, and says so beside the drawing's system.
    kz::Document sad;
    kz::CrsDef s69;
    // Only the datum is set; the 23S in the expected text comes from the defaults.
    s69.datum = 1;
    kz::setDrawingCrs(sad, s69);
    EXPECT_NE(text(sad).find("<description>Exportado do Gardelmoran 3D - desenho em SAD69 / UTM 23S; latitudes e "
                             "longitudes em SIRGAS 2000 (WGS 84)</description>"),
              std::string::npos);
}

TEST(KmlExport, LayerFoldersAndStyles) {
    kz::Document doc = brasilia();
    // The name holds a slash and a space on purpose, and the layer is off, which must show as
    // visibility 0 on its folder.
    doc.ensureLayer("Vias/Norte 2", 3).on = false;
    doc.ensureLayer("A", 5);
    doc.addEntity(polyline("Vias/Norte 2", {{kE, kN, 0}, {kE + 10, kN, 0}, {kE + 10, kN + 10, 0}, {kE, kN + 10, 0}}, true));
    // Closed, but with only two vertices it encloses nothing, so it must not become a polygon.
    doc.addEntity(polyline("A", {{kE, kN, 0}, {kE + 10, kN, 0}}, true));
    kz::Entity red = polyline("A", {{kE, kN, 0}, {kE + 5, kN, 0}}, false);
    red.color = 1;
    doc.addEntity(red);
    const std::string t = text(doc);
    // Characters that do not suit an id become underscores, while the folder keeps the layer's
    // name as typed. The styleUrl must use the changed form, or it would point at no style.
    EXPECT_NE(t.find("<Style id=\"L_Vias_Norte_2\">"), std::string::npos);
    EXPECT_NE(t.find("<Folder><name>Vias/Norte 2</name><visibility>0</visibility>\n"), std::string::npos);
    // The 10 x 10 m square gives 100 m2, which is 0.0100 ha, and 4 x 10 = 40 m around.
    EXPECT_NE(t.find("<description>Area 100.00 m2 (0.0100 ha) - perimetro 40.00 m</description><styleUrl>#L_Vias_Norte_2"),
              std::string::npos);
    // A closed polyline of two vertices is a line whose length counts the way back.
    EXPECT_NE(t.find("<description>Comprimento 20.00 m</description><styleUrl>#L_A</styleUrl>"), std::string::npos);
    // An entity with its own colour does not use its layer's style; it gets a style named after
    // the colour, which must also be defined in the file.
    EXPECT_NE(t.find("<styleUrl>#C1_W25</styleUrl>"), std::string::npos);
    EXPECT_NE(t.find("<Style id=\"C1_W25\"><LineStyle><color>ff0000ff</color><width>1.0</width>"), std::string::npos);
}

TEST(KmlExport, TextsHatchesAndPointEntitiesInKmz) {
    kz::Document doc = brasilia();
    kz::Entity t = kz::makeEntity(kz::EntText, "0");
    // Angle brackets in a text would break the XML, so they must come out escaped.
    t.text = "Rua <A>";
    t.height = doc.labelHeight;
    t.vertices = {{kE, kN, 0}};
    doc.addEntity(t);
    kz::Entity h = kz::makeEntity(kz::EntHatch, "0");
    h.text = "SOLID";
    h.radius = 50;
    // Three nested squares of side 100, 80 and 10. Loops alternate between filled and empty with
    // depth: the second is a hole in the first, and the third is a filled island inside the hole.
    h.loops = {{{kE, kN}, {kE + 100, kN}, {kE + 100, kN + 100}, {kE, kN + 100}},
               {{kE + 10, kN + 10}, {kE + 90, kN + 10}, {kE + 90, kN + 90}, {kE + 10, kN + 90}},
               {{kE + 20, kN + 20}, {kE + 30, kN + 20}, {kE + 30, kN + 30}, {kE + 20, kN + 30}}};
    doc.addEntity(h);
    kz::Entity p = kz::makeEntity(kz::EntPoint, "0");
    p.vertices = {{kE, kN, 0}};
    doc.addEntity(p);
    std::string out;
    std::set<int32_t> markers;
    int64_t skipped = 0;
    // Called directly and in KMZ mode because the set of markers is checked below.
    kz::kmlText(doc, "m.kmz", true, out, markers, skipped);
    EXPECT_NE(out.find("<name>Rua &lt;A&gt;</name><styleUrl>#txt_C7_S9</styleUrl>"), std::string::npos);
    EXPECT_NE(out.find("<LabelStyle><color>ffffffff</color><scale>0.9</scale>"), std::string::npos);
    EXPECT_NE(out.find("_F100_N\"><LineStyle>"), std::string::npos);
    // The 100 in the style's id is 64 in hexadecimal, the alpha at the front of the fill colour.
    EXPECT_NE(out.find("</width></LineStyle><PolyStyle><color>64"), std::string::npos);
    // The outer square with its hole is one polygon and the island another, held together by a
    // MultiGeometry so that the hatch remains one placemark.
    EXPECT_EQ(count(out, "<Polygon>"), 2u);
    EXPECT_EQ(count(out, "<innerBoundaryIs>"), 1u);
    EXPECT_NE(out.find("<MultiGeometry>"), std::string::npos);
    EXPECT_NE(out.find("area 3700.00 m2"), std::string::npos); // 10000 - 6400 + 100
    // The set tells which marker images the archive has to carry: the entry 0 belongs to the href
    // files/m0.png.
    EXPECT_EQ(markers, (std::set<int32_t>{0}));
    EXPECT_NE(out.find("<href>files/m0.png</href>"), std::string::npos);
}

TEST(KmlExport, PointsByGroupAndTheirStyles) {
    kz::Document doc = brasilia();
    auto point = [&](int32_t n, const std::string& d) {
        kz::CogoPoint p;
        p.number = n;
        // The number shifts the easting, so no two points fall on the same spot.
        p.easting = kE + n;
        p.northing = kN;
        p.elevation = 812.5;
        p.description = d;
        doc.points.push_back(p);
    };
    point(1, "MC");
    point(2, "PV");
    point(3, "XX");
    kz::PointGroup a;
    a.name = "Marcos";
    // Membership comes from the number ranges: point 1 falls in the first group, point 2 in the
    // second and point 3 in neither.
    a.numberRanges = "1";
    kz::PointGroup b;
    b.name = "Visitas";
    b.numberRanges = "2";
    b.visible = false;
    doc.pointGroups = {a, b};
    doc.assignIds();
    const std::string t = text(doc);
    // Line breaks are part of the match, so this pins the nesting: the points folder, then the
    // first group's folder, then its point with nothing in between.
    const size_t folder = t.find("<Folder><name>Pontos</name>\n<Folder><name>Marcos</name>\n<Placemark><name>1</name>");
    ASSERT_NE(folder, std::string::npos) << t;
    EXPECT_NE(t.find("<Folder><name>Visitas</name><visibility>0</visibility>\n"), std::string::npos);
    EXPECT_NE(t.find("</Folder>\n<Placemark><name>3</name>"), std::string::npos) << "the ungrouped point follows";
    // The elevation is added to the description with three decimals, and is also written as a data
    // field of its own.
    EXPECT_NE(t.find("<description>MC Z=812.500</description>"), std::string::npos);
    EXPECT_NE(t.find("<Data name=\"Z\"><value>812.500</value>"), std::string::npos);
}

TEST(KmlExport, ContoursAndAlignments) {
    kz::Document doc = brasilia();
    kz::Surface s;
    s.name = "TN";
    kz::Contour c;
    c.level = 800;
    // This is long enough for the writer to thin the contour; a short one would not show that.
    for (int i = 0; i < 5000; ++i) c.points.push_back({kE + i, kN});
    s.contours.push_back(c);
    doc.surfaces.push_back(s);
    // The copy carries the same contour and differs only in its name, yet just one of the two
    // surfaces may get a contour folder.
    kz::Surface derived = s;
    derived.name = "TN+PLATO";
    doc.surfaces.push_back(derived);
    kz::Alignment a;
    a.name = "E1";
    a.pis = {{kE, kN}, {kE + 100, kN}};
    // The alignment is copied into the document, so its elements are built first; the same
    // variable is then changed and rebuilt for the second one.
    a.rebuildElements();
    doc.alignments.push_back(a);
    a.name = "E2";
    a.startStation = 30;
    a.rebuildElements();
    doc.alignments.push_back(a);
    doc.assignIds();
    const std::string t = text(doc);
    EXPECT_EQ(count(t, "<Folder><name>Curvas de nivel - "), 1u);
    const size_t at = t.find("<name>800</name><styleUrl>#cmin</styleUrl>");
    ASSERT_NE(at, std::string::npos);
    const size_t end = t.find("</coordinates>", at);
    // Each vertex is written as longitude, latitude and altitude with two commas, so commas are
    // counted in pairs. Every second vertex gives 2500, and the last one is added so that the line
    // keeps its end: 2501.
    EXPECT_EQ(count(t.substr(at, end - at), ","), 2u * 2501) << "vertices 0, 2, ... 4998, then 4999";
    const size_t e1 = t.find("<name>E1</name><description>Extensao 100.00 m</description><styleUrl>#eixo</styleUrl>");
    ASSERT_NE(e1, std::string::npos);
    const size_t e1end = t.find("</coordinates>", e1);
    // The straight axis of 100 m is sampled at each metre, both ends included, which gives 101
    // vertices.
    EXPECT_EQ(count(t.substr(e1, e1end - e1), ","), 2u * 101) << "0, 1, ... 99 and 100";
    EXPECT_NE(t.find("<name>0+0.00</name><styleUrl>#txt</styleUrl>"), std::string::npos);
    // Stations are written as a count of 20 m stakes plus the rest: station 100 is 5+0.00 and
    // station 40 is 2+0.00.
    EXPECT_NE(t.find("<name>5+0.00</name><styleUrl>#txt</styleUrl>"), std::string::npos);
    EXPECT_NE(t.find("<name>2+0.00</name><styleUrl>#txt</styleUrl>"), std::string::npos) << "E2 starts at 30: 40";
}

TEST(KmlExport, VerticesThatDoNotConvertAreLeftOutAndCounted) {
    kz::Document doc = brasilia();
    // The middle vertex lies far outside anything the projection can convert; the two around it
    // are good.
    doc.addEntity(polyline("0", {{kE, kN, 0}, {1e12, 1e12, 0}, {kE + 10, kN, 0}}, false));
    const kztest::TempFolder folder;
    std::string error;
    int64_t skipped = 0;
    // One bad vertex does not fail the export. It is left out and counted through the optional
    // last argument, which the other calls omit.
    ASSERT_TRUE(kz::writeKML(doc, folder.text() + "/a.kml", error, &skipped)) << error;
    EXPECT_EQ(skipped, 1);
    const std::string t = kztest::readWhole(folder.path() / "a.kml");
    // A failed conversion must not reach the file as a number that is not one.
    EXPECT_EQ(t.find("nan"), std::string::npos);
}

// Export then import: points keep number, elevation and description, lines their layer and colour.
TEST(KmlExport, RoundTripsThroughTheReader) {
    for (const std::string ext : {"kml", "kmz"}) {
        kz::Document doc = brasilia();
        doc.ensureLayer("Cercas", 30);
        kz::Entity line = polyline("Cercas", {{kE, kN, 5}, {kE + 50, kN + 20, 6}}, false);
        // This differs from the layer's colour, 30, so the reader has to bring back the entity's
        // own colour and not the layer's.
        line.color = 212;
        doc.addEntity(line);
        doc.addEntity(polyline("Cercas", {{kE, kN, 0}, {kE + 30, kN, 0}, {kE + 30, kN + 30, 0}}, true));
        kz::CogoPoint p;
        p.number = 41;
        p.easting = kE + 1.234;
        p.northing = kN + 5.678;
        p.elevation = 812.5;
        p.description = "marco";
        doc.points.push_back(p);
        doc.assignIds();
        const kztest::TempFolder folder;
        const std::string path = folder.text() + "/ida." + ext;
        std::string error;
        ASSERT_TRUE(kz::writeKML(doc, path, error)) << error;
        if (ext == "kmz") {
            std::vector<kz::ZipEntry> entries;
            ASSERT_TRUE(kz::readZip(kztest::readWhole(path), entries, error));
            // The archive holds the KML, which comes first, and a single marker image for the one
            // point.
            ASSERT_EQ(entries.size(), 2u);
            EXPECT_EQ(entries[0].name, "doc.kml");
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(entries[1].name.rfind("files/m", 0), 0u);
        }
        // The receiving drawing needs the same zone, since the file holds only latitudes and
        // longitudes and the reader converts them into the drawing's system.
        kz::Document back = brasilia();
        kz::ExchangeImportResult r;
        ASSERT_TRUE(kz::readKML(back, path, r, error)) << error;
        ASSERT_EQ(back.points.size(), 1u);
        EXPECT_EQ(back.points[0].number, 41);
        // Positions pass through degrees and back, so they may differ by up to a tenth of a
        // millimetre. The elevation is not converted and must be equal.
        EXPECT_NEAR(back.points[0].easting, p.easting, 1e-4);
        EXPECT_NEAR(back.points[0].northing, p.northing, 1e-4);
        EXPECT_EQ(back.points[0].elevation, 812.5);
        // The writer added the elevation to the description and the reader keeps that text whole,
        // so it does not come back as plain "marco".
        EXPECT_EQ(back.points[0].description, "marco Z=812.500");
        // The point records the file it came from and its placemark's name.
        ASSERT_NE(kz::sourceOf(back, back.points[0]), nullptr);
        EXPECT_TRUE(kz::samePath(kz::sourceOf(back, back.points[0])->file, path));
        EXPECT_EQ(kz::recordName(back, back.points[0]), "41");
        // The open polyline counts as a line and the closed one as a polygon.
        EXPECT_EQ(r.lines, 1);
        EXPECT_EQ(r.polygons, 1);
        const kz::Entity* l = nullptr;
        for (const kz::Entity& e : back.entities)
            if (e.type == kz::EntPolyline && !e.closed) l = &e;
        // The pointer stays null if no open polyline came back; the assertion ends the test before
        // the pointer is used.
        ASSERT_TRUE(l);
        EXPECT_EQ(l->layer, "Cercas");
        EXPECT_EQ(l->color, 212);
        EXPECT_NEAR(l->vertices[1].x, kE + 50, 1e-4);
        EXPECT_EQ(l->vertices[1].z, 6);
    }
}

// GDAL reads the exported file: the committed table, and a fresh one where ogrinfo is installed.
namespace {

// Both ogrinfo tests export this drawing, and the table is tied to the resulting bytes. Changing
// anything here changes the checksum, so the committed table must then be made again.
kz::Document peerDrawing() {
    kz::Document doc = brasilia();
    doc.addEntity(polyline("0", {{kE, kN, 1}, {kE + 50, kN + 20, 2}}, false));
    kz::Entity h = kz::makeEntity(kz::EntHatch, "0");
    h.text = "SOLID";
    h.loops = {{{kE, kN}, {kE + 100, kN}, {kE + 100, kN + 100}, {kE, kN + 100}},
               {{kE + 10, kN + 10}, {kE + 90, kN + 10}, {kE + 90, kN + 90}, {kE + 10, kN + 90}}};
    doc.addEntity(h);
    kz::CogoPoint p;
    p.number = 7;
    p.easting = kE;
    p.northing = kN;
    doc.points.push_back(p);
    doc.assignIds();
    return doc;
}

// Asserts end only this function, not the test that called it. The checksum comes before the
// contents, so a table made from other output is reported as out of date and not as a wrong count.
void matchesOgr(const kztest::PeerTable& t, const std::string& file) {
    ASSERT_TRUE(t.found);
    ASSERT_EQ(t.crc, kztest::hex8(kztest::crc32(kztest::readWhole(file))))
        << "the writer's output changed; KZ_WRITE_PEER_TABLES=1 test_exchange --gtest_filter='*KmlExport*Installed*'";
    ASSERT_EQ(t.lines.size(), 5u);
    // These follow from the drawing: one point, one open line, and a hatch whose outer ring and
    // hole make two rings.
    EXPECT_EQ(t.lines[0], "POINTS 1");
    EXPECT_EQ(t.lines[1], "LINES 1");
    EXPECT_EQ(t.lines[2], "RINGS 2");
    EXPECT_EQ(t.lines[3], "HOLES 1");
    double e = 0, n = 0;
    ASSERT_EQ(std::sscanf(t.lines[4].c_str(), "POINT %lf %lf", &e, &n), 2);
    // The table gives the point in metres of the drawing's system, so it can be compared with the
    // base point, here to a millimetre.
    EXPECT_NEAR(e, kE, 1e-3);
    EXPECT_NEAR(n, kN, 1e-3);
}

} // namespace

TEST(KmlExport, ReadByOgrinfoByTheCommittedTable) {
    const kztest::TempFolder folder;
    const std::string path = folder.text() + "/exportado.kml";
    std::string error;
    ASSERT_TRUE(kz::writeKML(peerDrawing(), path, error)) << error;
    // This needs no outside tool: the file is written anew and only its checksum and the stored
    // results are compared.
    matchesOgr(kztest::readPeerTable(kztest::dataPath("kml/written/exportado.ogrinfo.txt")), path);
}

TEST(KmlExport, ReadByTheInstalledOgrinfo) {
#ifdef _WIN32
    GTEST_SKIP() << "ogrinfo is not reachable under Wine; the committed table stands for it";
#else
    // The script needs all three tools, so without any one of them the test is skipped and not
    // failed.
    if (!kztest::haveTool("ogrinfo") || !kztest::haveTool("cs2cs") || !kztest::haveTool("python3"))
        GTEST_SKIP() << "gdal-bin or proj-bin not installed";
    const kztest::TempFolder folder;
    const std::string path = folder.text() + "/exportado.kml";
    std::string error;
    ASSERT_TRUE(kz::writeKML(peerDrawing(), path, error)) << error;
    // The temporary folder is passed twice, and the fresh table is then read from that folder,
    // beside the exported file. The committed table is not touched by this step.
    const kztest::ToolRun made =
        kztest::runTool("python3 " + kztest::quoted(kztest::dataPath("kml/make_ogrinfo_tables.py").string()) + " " +
                        kztest::quoted(folder.text()) + " " + kztest::quoted(folder.text()));
    ASSERT_EQ(made.status, 0) << made.out;
    const auto fresh = folder.path() / "exportado.ogrinfo.txt";
    matchesOgr(kztest::readPeerTable(fresh), path);
    // The committed table is replaced only on request. The folder may not exist yet, and without
    // overwrite_existing the copy would fail when an older table is there.
    if (kztest::writePeerTables()) {
        std::filesystem::create_directories(kztest::dataPath("kml/written"));
        std::filesystem::copy_file(fresh, kztest::dataPath("kml/written/exportado.ogrinfo.txt"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
#endif
}
