/*
 * Exports a hand-built drawing as LandXML and checks the text piece by piece, against the schema
 * where xmllint is installed, and by reading it back. sampleDrawing supplies the input, text fixes
 * date and time so that output can be compared literally, and expectValid saves it in the test's
 * own folder for the schema check. The tests of the Editor actions judge the outcome by the last
 * history line and the file on disk. Many expected strings follow from sampleDrawing's numbers, so
 * a value changed there must be changed in them too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/commands/files/file_commands.h"
#include "core/coords/crs_def.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/exchange/exchange_readers.h"
#include "core/exchange/exchange_writers.h"
#include "core/exchange/landxml/landxml_export.h"
#include "core/host/host.h"
#include "core/host/process_state.h"
#include "tests/exchange/landxml/landxml_test_support.h"

namespace kztest {
namespace {

using kz::Document;

// A drawing with one of everything the export writes.
Document sampleDrawing() {
    Document doc;
    doc.utmZone = 23;
    doc.utmSouth = true;
    for (int i = 0; i < 3; ++i) {
        kz::CogoPoint p;
        p.number = 10 + i;
        p.easting = 312000.125 + i;
        p.northing = 7412000.5 - i;
        p.elevation = 800.25 + i;
        p.description = i == 0 ? "a<b & \"c\"" : "MC";
        doc.points.push_back(p);
    }
    kz::Surface s;
    s.name = "TN <1>";
    // A 6 by 5 grid at spacing 10 covers 50 * 40 = 2000. Heights run from 800 to 800 + 2.5 + 1 +
    // 0.2 = 803.7 at i = 5, j = 4; the i * j term keeps the surface from being a plane.
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 5; ++j)
            s.vertices.push_back({312000.0 + 10 * i, 7412000.0 + 10 * j, 800 + 0.5 * i + 0.25 * j + 0.01 * i * j});
    // Runs before the breakline is set, so the triangles come from the vertices alone and the
    // breakline is just carried along.
    s.build({}, 0);
    s.breaklines = {{{312000, 7412000, 800}, {312050, 7412040, 803}}};
    doc.surfaces.push_back(s);

    kz::Alignment a;
    a.name = "EIXO-1";
    a.pis = {{312000, 7412000}, {312600, 7412050}, {313000, 7412600}};
    a.radii = {0, 300, 0};
    a.spiralLengths = {0, 60, 0};
    a.startStation = 1000;
    a.pvis = {{1000, 800, 0}, {1300, 806.5, 120}, {1700, 801, 0}};
    // Comes after the fields above are filled, since the elements are worked out from them.
    a.rebuildElements();
    doc.alignments.push_back(a);

    kz::Entity lot = kz::makeEntity(kz::EntPolyline, "LOTES");
    lot.vertices = {{312100, 7412100, 0}, {312120, 7412100, 0}, {312120, 7412130, 0}, {312100, 7412130, 0}};
    lot.closed = true;
    lot.group = 3;
    const int32_t lotId = doc.addEntity(lot).id;
    // The lot is tied to its polyline by the entity id, which is known only after addEntity. Q1
    // and L01 show up in the export as the parcel's description and name.
    doc.meta["LOTE:" + std::to_string(lotId)] = "Q1;L01;20.0000;30.0000";
    // The same outline with group 0, which goes out as a plan feature and not as a parcel.
    kz::Entity square = lot;
    square.group = 0;
    doc.addEntity(square);
    kz::Entity line = kz::makeEntity(kz::EntLine, "CERCA");
    line.vertices = {{312000, 7412000, 5}, {312010, 7412005, 6}};
    doc.addEntity(line);
    // Two lines the export must leave out: this one for its layer, the next for its group.
    kz::Entity profile = line;
    profile.layer = "PRF-EIXO";
    doc.addEntity(profile);
    kz::Entity grouped = line;
    grouped.group = 9;
    doc.addEntity(grouped);
    doc.assignIds();
    return doc;
}

// A surface of -1 means the whole drawing; an index picks that surface alone.
std::string text(const Document& doc, int32_t surface = -1) {
    return kz::landXmlText(doc, surface, "2024-05-06", "07:08:09");
}

bool holds(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

class LandXmlExport : public ::testing::Test {
protected:
    // The simulated disk fault lives in process state: left set by a test that stopped early, it
    // would make later saves in the same process fail.
    void SetUp() override { kz::resetProcessState(); }
    void TearDown() override { kz::resetProcessState(); }
    // Writes the text and checks it against the schema when xmllint is there.
    void expectValid(const std::string& xml, const std::string& name) {
        const std::string path = dir / name;
        writeText(path, xml);
        // Without xmllint the schema check is skipped and the test can still pass, so such a run
        // says nothing about schema validity.
        if (haveXmllint()) {
            EXPECT_EQ(schemaProblems(path, dir), "") << name;
        }
    }
    TempFolder dir;
};

TEST_F(LandXmlExport, TheDrawingsOwnCoordinateSystem) {
    struct Case {
        int code; // 0: the legacy fields below, no stored system
        int zone;
        bool south;
        const char* line; // "" for no CoordinateSystem element
    };
    // Rows with code 0 go by zone and hemisphere: 23 south gives 31983, while 23 north gives 6210,
    // out of sequence with 31973 for 19 north. Zone 0 gives no element. In the other rows the
    // stored system decides: 32619 comes out as 19N though south is true, and 29183 is written as
    // 29193, so the code written need not be the one asked for.
    const Case cases[] = {
        {0, 23, true,
         "<CoordinateSystem name=\"SIRGAS 2000 / UTM zone 23S\" horizontalDatum=\"SIRGAS 2000\" epsgCode=\"31983\"/>"},
        {0, 23, false,
         "<CoordinateSystem name=\"SIRGAS 2000 / UTM zone 23N\" horizontalDatum=\"SIRGAS 2000\" epsgCode=\"6210\"/>"},
        {0, 19, false,
         "<CoordinateSystem name=\"SIRGAS 2000 / UTM zone 19N\" horizontalDatum=\"SIRGAS 2000\" epsgCode=\"31973\"/>"},
        {0, 0, true, ""},
        {29183, 0, true,
         "<CoordinateSystem name=\"SAD69 / UTM zone 23S\" horizontalDatum=\"SAD69\" epsgCode=\"29193\"/>"},
        {29195, 0, true,
         "<CoordinateSystem name=\"SAD69 / UTM zone 25S\" horizontalDatum=\"SAD69\" epsgCode=\"29195\"/>"},
        {32619, 0, true,
         "<CoordinateSystem name=\"WGS84 / UTM zone 19N\" horizontalDatum=\"WGS84\" epsgCode=\"32619\"/>"},
        {5880, 0, true,
         "<CoordinateSystem name=\"SIRGAS 2000 / Policonica do Brasil\" horizontalDatum=\"SIRGAS 2000\" "
         "epsgCode=\"5880\"/>"},
    };
    for (const Case& c : cases) {
        Document doc;
        doc.utmZone = c.zone;
        doc.utmSouth = c.south;
        if (c.code) {
            kz::CrsDef crs;
            ASSERT_TRUE(kz::crsFromEpsg(c.code, crs));
            kz::setDrawingCrs(doc, crs);
        }
        const std::string xml = text(doc);
        if (*c.line) {
            EXPECT_TRUE(holds(xml, std::string("  ") + c.line + "\n")) << xml;
        } else {
            EXPECT_FALSE(holds(xml, "CoordinateSystem")) << xml;
        }
        expectValid(xml, "crs" + std::to_string(c.code) + "_" + std::to_string(c.zone) + ".xml");
    }
    Document local;
    kz::CrsDef crs;
    crs.kind = 9;
    kz::setDrawingCrs(local, crs);
    EXPECT_FALSE(holds(text(local), "CoordinateSystem"));
}

TEST_F(LandXmlExport, TheWholeDrawing) {
    const Document doc = sampleDrawing();
    const std::string xml = text(doc);
    expectValid(xml, "whole.xml");
    // 39 is the length of the XML declaration with its line break; nothing may come before it, not
    // even a byte order mark.
    EXPECT_EQ(xml.substr(0, 39), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    EXPECT_TRUE(holds(xml,
                      "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\" "
                      "date=\"2024-05-06\" time=\"07:08:09\">\n"));
    // The description fills both code and desc, escaped in each. Coordinates are northing,
    // easting, elevation with four decimals.
    EXPECT_TRUE(holds(xml,
                      "    <CgPoint name=\"10\" code=\"a&lt;b &amp; &quot;c&quot;\" "
                      "desc=\"a&lt;b &amp; &quot;c&quot;\">7412000.5000 312000.1250 800.2500</CgPoint>\n"));
    EXPECT_TRUE(holds(xml, "  <Alignments name=\"Eixos\">\n    <Alignment name=\"EIXO-1\" length=\""));
    // INF marks the straight end: the entry spiral goes from INF to 300, the exit spiral from 300
    // back to INF. The axis turns left at the middle PI, hence ccw.
    EXPECT_TRUE(holds(xml, "<Spiral length=\"60.0000\" radiusStart=\"INF\" radiusEnd=\"300.0000\" rot=\"ccw\""));
    EXPECT_TRUE(holds(xml, "<Spiral length=\"60.0000\" radiusStart=\"300.0000\" radiusEnd=\"INF\" rot=\"ccw\""));
    EXPECT_TRUE(holds(xml, "<Curve rot=\"ccw\" radius=\"300.0000\" length=\""));
    // A grade vertex with curve length 0 becomes a PVI, the one with 120 a ParaCurve carrying that
    // length.
    EXPECT_TRUE(holds(xml,
                      "      <Profile name=\"EIXO-1\">\n        <ProfAlign name=\"EIXO-1 - greide\">\n"
                      "          <PVI>1000.0000 800.0000</PVI>\n"
                      "          <ParaCurve length=\"120.0000\">1300.0000 806.5000</ParaCurve>\n"));
    EXPECT_TRUE(holds(xml,
                      "    <Surface name=\"TN &lt;1&gt;\" desc=\"estilo Padrao\">\n      <SourceData>\n"
                      "        <Boundaries><Boundary bndType=\"outer\" edgeTrim=\"true\" name=\"Contorno\">"));
    EXPECT_TRUE(holds(xml,
                      "          <Breakline brkType=\"standard\" name=\"BL1\"><PntList3D>7412000.0000 312000.0000 "
                      "800.0000 7412040.0000 312050.0000 803.0000 </PntList3D></Breakline>\n"));
    // Area and heights follow from the grid in sampleDrawing. Point ids start at 1, one above the
    // vertex index.
    EXPECT_TRUE(holds(xml,
                      "      <Definition surfType=\"TIN\" area2DSurf=\"2000.0000\" elevMax=\"803.7000\" "
                      "elevMin=\"800.0000\">\n        <Pnts>\n          <P id=\"1\">7412000.0000 312000.0000 "
                      "800.0000</P>\n"));
    EXPECT_TRUE(holds(xml, "          <F>"));
    // The ungrouped square is a plan feature of four lines; the lot a parcel with its name; the
    // profile drawing and the grouped line stay out.
    EXPECT_TRUE(holds(xml,
                      "  <PlanFeatures name=\"Desenho\">\n    <PlanFeature name=\"LOTES-1\"><CoordGeom><Line><Start>"
                      "7412100.0000 312100.0000</Start><End>7412100.0000 312120.0000</End></Line>"));
    // The number runs on across layers, so the line after LOTES-1 is CERCA-2, and the grouped line
    // would have been CERCA-3.
    EXPECT_TRUE(holds(xml, "<PlanFeature name=\"CERCA-2\">"));
    EXPECT_FALSE(holds(xml, "PRF-EIXO"));
    EXPECT_FALSE(holds(xml, "CERCA-3"));
    // The area is that of the 20 by 30 outline.
    EXPECT_TRUE(holds(xml,
                      "  <Parcels name=\"Lotes\">\n    <Parcel name=\"L01\" desc=\"Quadra Q1\" area=\"600.0000\">"
                      "<CoordGeom>"));
    // Counts the Line elements between this feature's start and end tags. Three join the four
    // vertices in order, the fourth closes the outline. If the feature is missing, both positions
    // are npos and the count stays 0.
    const size_t from = xml.find("<PlanFeature name=\"LOTES-1\">"), to = xml.find("</PlanFeature>", from);
    size_t lines = 0;
    for (size_t at = xml.find("<Line>", from); at < to; at = xml.find("<Line>", at + 1)) ++lines;
    EXPECT_EQ(lines, 4u);
    EXPECT_EQ(xml.substr(xml.size() - 11), "</LandXML>\n");
}

TEST_F(LandXmlExport, OneSurfaceAndEmptyParts) {
    const Document doc = sampleDrawing();
    // Index 0 is the drawing's one surface. The coordinate system still goes out with it; points,
    // axes, features and parcels do not.
    const std::string one = text(doc, 0);
    expectValid(one, "one.xml");
    EXPECT_TRUE(holds(one, "epsgCode=\"31983\""));
    EXPECT_TRUE(holds(one, "<Surfaces>"));
    EXPECT_FALSE(holds(one, "CgPoints"));
    EXPECT_FALSE(holds(one, "Alignments"));
    EXPECT_FALSE(holds(one, "PlanFeatures"));
    EXPECT_FALSE(holds(one, "Parcels"));

    // Nothing to write: only the header, no empty collections the schema refuses.
    Document empty;
    const std::string bare = text(empty);
    expectValid(bare, "empty.xml");
    EXPECT_FALSE(holds(bare, "<Surfaces"));
    // A surface without triangles, and one whose border makes no chain: no Definition, no
    // empty SourceData.
    Document odd;
    kz::Surface s;
    s.name = "pontos";
    s.vertices = {{0, 0, 1}, {1, 0, 1}};
    odd.surfaces.push_back(s);
    const std::string xml = text(odd);
    expectValid(xml, "odd.xml");
    EXPECT_TRUE(holds(xml, "<Surface name=\"pontos\" desc=\"estilo Padrao\">\n    </Surface>"));
}

TEST_F(LandXmlExport, WritesGoThroughOneAtomicWrite) {
    kz::Editor ed;
    ed.doc = sampleDrawing();
    const std::string path = dir / "saida.xml";
    writeText(path, "old");
    // The export is far longer than 100 bytes, so the fault strikes midway, and the old content
    // must still be there afterwards.
    kz::processState().saveFaultAfterBytes = 100; // the disk fills up 100 bytes in
    kz::exportLandXmlFile(ed, path);
    EXPECT_EQ(ed.history.back(), "Erro: nao foi possivel gravar " + path + " (disco cheio)");
    for (const std::string& line : ed.history) EXPECT_EQ(line.rfind("LandXML gravado", 0), std::string::npos);
    EXPECT_EQ(readText(path), "old");
    // -1 switches the fault off, and the same save now replaces the old file.
    kz::processState().saveFaultAfterBytes = -1;
    kz::exportLandXmlFile(ed, path);
    EXPECT_EQ(ed.history.back(), "LandXML gravado (1 superficies): " + path);
    if (haveXmllint()) {
        EXPECT_EQ(schemaProblems(path, dir), "");
    }
}

// The surface's own export action: the host's save dialog, then that surface alone.
TEST_F(LandXmlExport, ASurfacesOwnExport) {
    // Stands in for the user: it records what the dialog was asked for and returns the preset
    // answer as the chosen path.
    struct DialogHost : kz::Host {
        std::string answer, title, filter, ext;
        bool hasFileDialogs() override { return true; }
        std::string saveFileDialog(const std::string& t, const std::string& f, const std::string& e) override {
            title = t;
            filter = f;
            ext = e;
            return answer;
        }
    } host;
    kz::Editor ed;
    ed.doc = sampleDrawing();
    // The editor gets a plain pointer to the local host, which must stay alive while it is used;
    // the test clears the pointer at its end.
    ed.host = &host;
    host.answer = dir / "sup.xml";
    kz::exportSurfaceLandXml(ed, 0);
    EXPECT_EQ(host.title, "Exportar superficie (LandXML)");
    EXPECT_EQ(host.filter, "LandXML (*.xml)|*.xml");
    EXPECT_EQ(host.ext, "xml");
    EXPECT_EQ(ed.history.back(), "Superficie TN <1> exportada: " + host.answer);
    const std::string xml = readText(host.answer);
    EXPECT_TRUE(holds(xml, "<Surface name=\"TN &lt;1&gt;\""));
    EXPECT_FALSE(holds(xml, "CgPoints"));
    // The dialog may return a path that cannot be written; the error must then name the path and
    // the reason.
    host.answer = "/nao/existe/sup.xml";
    kz::exportSurfaceLandXml(ed, 0);
    EXPECT_EQ(ed.history.back(), "Erro: nao foi possivel gravar /nao/existe/sup.xml (pasta inexistente)");
    ed.host = nullptr;
}

// Written and read back: points, faces, PIs, radii, spirals and grade vertices within 1e-4.
TEST_F(LandXmlExport, ReadsBackWhatItWrote) {
    const Document doc = sampleDrawing();
    const std::string path = dir / "ida_e_volta.xml";
    std::string error;
    ASSERT_TRUE(kz::writeLandXML(doc, path, -1, error)) << error;
    if (haveXmllint()) {
        EXPECT_EQ(schemaProblems(path, dir), "");
    }
    Document back;
    // Zeroed so that the 23 checked below has to come from the file.
    back.utmZone = 0;
    int32_t surfaces = 0, points = 0;
    std::vector<std::string> notes;
    ASSERT_TRUE(kz::readLandXML(back, path, surfaces, points, error, &notes)) << error;
    // notes.front() is evaluated only when the check fails, which means there is a note to show.
    EXPECT_TRUE(notes.empty()) << notes.front();
    EXPECT_EQ(surfaces, 1);
    EXPECT_EQ(points, 3);
    EXPECT_EQ(back.utmZone, 23);
    EXPECT_TRUE(back.utmSouth);

    // Rounding to four decimals is off by at most 0.00005, which fits inside the 1e-4 allowed.
    for (size_t i = 0; i < doc.points.size(); ++i) {
        EXPECT_EQ(back.points[i].number, doc.points[i].number);
        EXPECT_EQ(back.points[i].description, doc.points[i].description);
        EXPECT_NEAR(back.points[i].easting, doc.points[i].easting, 1e-4);
        EXPECT_NEAR(back.points[i].northing, doc.points[i].northing, 1e-4);
        EXPECT_NEAR(back.points[i].elevation, doc.points[i].elevation, 1e-4);
    }
    const kz::Surface &s = doc.surfaces[0], &t = back.surfaces.at(0);
    EXPECT_EQ(t.name, s.name);
    ASSERT_EQ(t.vertices.size(), s.vertices.size());
    for (size_t i = 0; i < s.vertices.size(); ++i) {
        EXPECT_NEAR(t.vertices[i].x, s.vertices[i].x, 1e-4);
        EXPECT_NEAR(t.vertices[i].y, s.vertices[i].y, 1e-4);
        EXPECT_NEAR(t.vertices[i].z, s.vertices[i].z, 1e-4);
    }
    // Compared exactly, index for index, so the order of vertices and faces must survive the trip.
    EXPECT_EQ(t.triangles, s.triangles);
    ASSERT_EQ(t.breaklines.size(), 1u);
    EXPECT_EQ(back.findLayer("C-TOPO-CONTORNO") != nullptr, true);

    const kz::Alignment &a = doc.alignments[0], &b = back.alignments.at(0);
    EXPECT_EQ(b.name, a.name);
    ASSERT_EQ(b.pis.size(), a.pis.size());
    for (size_t i = 0; i < a.pis.size(); ++i) {
        EXPECT_NEAR(b.pis[i].x, a.pis[i].x, 1e-4) << i;
        EXPECT_NEAR(b.pis[i].y, a.pis[i].y, 1e-4) << i;
        // Measured against the fitted radius and spiral length of the source axis, not the
        // requested ones in radii and spiralLengths.
        EXPECT_NEAR(b.radii[i], a.fitRadii[i], 1e-4) << i;
        EXPECT_NEAR(b.spiralLengths[i], a.fitSpiralLengths[i], 1e-4) << i;
    }
    EXPECT_NEAR(b.startStation, a.startStation, 1e-4);
    ASSERT_EQ(b.pvis.size(), a.pvis.size());
    for (size_t i = 0; i < a.pvis.size(); ++i) {
        EXPECT_NEAR(b.pvis[i].station, a.pvis[i].station, 1e-4);
        EXPECT_NEAR(b.pvis[i].elevation, a.pvis[i].elevation, 1e-4);
        EXPECT_NEAR(b.pvis[i].curveLength, a.pvis[i].curveLength, 1e-4);
    }
    // Lines come back as plan features on "LX-" + layer + "-" + number, the lot as a parcel.
    std::vector<std::string> layers;
    // The order is part of the check: the surface's contour, the plan features, then the lot's
    // outline and its label, whose text is the lot name.
    for (const kz::Entity& e : back.entities) layers.push_back(e.layer);
    const std::vector<std::string> expected = {"C-TOPO-CONTORNO", "LX-LOTES-1", "LX-CERCA-2", "LX-LOTES",
                                               "LX-LOTES-TXT"};
    EXPECT_EQ(layers, expected);
    EXPECT_EQ(back.entities.back().text, "L01");
}

} // namespace
} // namespace kztest
