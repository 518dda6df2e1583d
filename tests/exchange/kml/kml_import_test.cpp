/*
 * Builds small KML texts and KMZ archives in memory, hands them to the reader as const documents
 * plus text, and checks the counts, layers, entities, points and messages that come back. Other
 * cases read data files and compare the resulting positions with tables made by outside tools.
 * Parsing fills an import record and leaves the drawing alone; a separate apply step, or the
 * reader that works from a path, changes the drawing. Most expected names and messages derive from
 * the path argument, and expected line numbers count from the shared two-line header, so changing
 * either constant shifts literals in distant tests.
 */
#include "core/exchange/kml/kml_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/coords/transverse_mercator.h"
#include "core/coords/utm_range.h"
#include "core/document/model/drawing_crs.h"
#include "core/exchange/exchange_readers.h"
#include "core/exchange/zip/zip_archive.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace {

const std::string kHead = "<?xml version=\"1.0\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n";
const std::string kTail = "</Document></kml>\n";

// Gathers the return value and both out-parameters of one parse, so a test can print the error
// beside a failed ok. A Read that has not been filled counts as failed.
struct Read {
    bool ok = false;
    std::string error;
    kz::KmlImport in;
};

// The path is a label for text already in memory. It begins the error messages, and its stem names
// the default layer: "dados.kml" gives "KML-dados", which the layer checks below spell out. With
// wrap false the body goes to the parser exactly as given.
Read readText(const kz::Document& doc, const std::string& body, const std::string& path = "dados.kml",
              bool wrap = true) {
    Read r;
    const std::string text = wrap ? kHead + body + kTail : body;
    r.ok = kz::parseKml(doc, text, path, r.in, r.error);
    return r;
}

// Longitude -47.9, which most bodies use, lies in this zone: (180 - 47.9) / 6 = 22.02, so the
// 23rd. Its central meridian is 45 W, from which the range cases below measure.
kz::Document zone23() {
    kz::Document d;
    d.utmZone = 23;
    d.utmSouth = true;
    return d;
}

std::string placemark(const std::string& inner) { return "<Placemark>" + inner + "</Placemark>\n"; }

// An empty layer matches an entity on whatever layer. The pointer looks into in.entities, so it
// holds while that import lives unchanged; null means no match, and callers test for it before
// they use it where a missing entity would be the failure.
const kz::Entity* firstOf(const kz::KmlImport& in, int32_t type, const std::string& layer = "") {
    for (const kz::Entity& e : in.entities)
        if (e.type == type && (layer.empty() || e.layer == layer)) return &e;
    return nullptr;
}

// Takes longitude first, as KML writes a pair, and swaps the two for the projection, which wants
// latitude first. Zone 23 south is fixed to match zone23(), so the result compares directly with
// what a read into that drawing gives.
kz::Vec2 utm(double lon, double lat) {
    double e = 0, n = 0;
    kz::utmForwardOnDatum(0, 23, true, lat, lon, e, n);
    return {e, n};
}

} // namespace

// The second inner folder has no name of its own and does not borrow "Fazenda" from its parent:
// its point falls to the layer named after the file. "Fazenda" holds no geometry directly and so
// yields no layer, which is why two are expected and not three.
TEST(KmlImport, FoldersGiveLayersInnermostNameOnly) {
    const std::string point = placemark("<Point><coordinates>-47.9,-15.8</coordinates></Point>");
    const Read r = readText(zone23(), "<Folder><name>Fazenda</name><Folder><name>Lotes</name>" + point +
                                          "</Folder><Folder>" + point + "</Folder></Folder>",
                            "/x/Sitio Novo.kml");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.in.layers.size(), 2u);
    EXPECT_EQ(r.in.layers[0].name, "Lotes");
    // The directory and the extension are cut from "/x/Sitio Novo.kml" and the blank inside the
    // name stays.
    EXPECT_EQ(r.in.layers[1].name, "KML-Sitio Novo");
    EXPECT_EQ(r.in.layer, "KML-Sitio Novo");
    EXPECT_EQ(r.in.pointCount, 2);
}

TEST(KmlImport, PolygonWithHoleAndItsLabel) {
    const Read r = readText(zone23(), placemark(
        "<name>Lote 1</name><Polygon><outerBoundaryIs><LinearRing><coordinates>-47.932,-15.782,5 -47.930,-15.782,5 "
        "-47.930,-15.780,5 -47.932,-15.780,5 -47.932,-15.782,5</coordinates></LinearRing></outerBoundaryIs>"
        "<innerBoundaryIs><LinearRing><coordinates>-47.9315,-15.7815 -47.9315,-15.7805 -47.9305,-15.7805 "
        "-47.9315,-15.7815</coordinates></LinearRing></innerBoundaryIs></Polygon>"));
    ASSERT_TRUE(r.ok) << r.error;
    // The count is of rings, not of Polygon elements: one outer boundary and one hole make 2.
    EXPECT_EQ(r.in.polygonCount, 2);
    const kz::Entity* outer = firstOf(r.in, kz::EntPolyline, "KML-dados");
    const kz::Entity* hole = firstOf(r.in, kz::EntPolyline, "KML-dados-FURO");
    ASSERT_TRUE(outer && hole);
    EXPECT_TRUE(outer->closed);
    EXPECT_EQ(outer->vertices.size(), 4u) << "the repeated closing vertex goes";
    // The third number of each tuple becomes the vertex height.
    EXPECT_EQ(outer->vertices[0].z, 5);
    // Four tuples with the last repeating the first leave three corners, the fewest a ring may
    // have.
    EXPECT_EQ(hole->vertices.size(), 3u);
    const kz::Entity* label = firstOf(r.in, kz::EntText);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->layer, "KML-dados-TXT");
    EXPECT_EQ(label->text, "Lote 1");
    // Midpoint of the segment from vertex 1 to vertex 2 (five tuples: m = 2), its direction folded.
    const kz::Vec2 a = utm(-47.930, -15.782), b = utm(-47.930, -15.780);
    EXPECT_NEAR(label->vertices[0].x, (a.x + b.x) / 2, 1e-6);
    EXPECT_NEAR(label->vertices[0].y, (a.y + b.y) / 2, 1e-6);
    // Folding the direction into a quarter turn either way keeps the text from being drawn upside
    // down. This segment runs almost due north, close to the limit itself, hence the small slack
    // for rounding.
    EXPECT_LE(std::fabs(label->rotation), 3.14159265358979 / 2 + 1e-12);
    for (const auto& l : r.in.layers) {
        if (l.name == "KML-dados-FURO") {
            EXPECT_EQ(l.color, 1);
        }
        if (l.name == "KML-dados-TXT") {
            EXPECT_EQ(l.color, 7);
        }
    }
}

// A ring under three corners is dropped; a line with a latitude of 95 degrees is left out whole
// (drawn without that vertex it would be another line), each counted once.
TEST(KmlImport, RingsUnderThreePointsAndFailedConversionsAreDropped) {
    kz::Document doc = zone23();
    // The ring has three tuples, but the last repeats the first, so two corners remain. The good
    // point at the end shows that the losses before it do not stop the read.
    const Read r = readText(doc,
                            placemark("<LinearRing><coordinates>-47.9,-15.8 -47.8,-15.8 -47.9,-15.8"
                                      "</coordinates></LinearRing>") +
                                placemark("<LineString><coordinates>-47.9,-15.8 -47.8,95 -47.7,-15.8"
                                          "</coordinates></LineString>") +
                                placemark("<Point><coordinates>-47.9,-15.8</coordinates></Point>"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.in.polygonCount, 0);
    EXPECT_EQ(r.in.lineCount, 0);
    EXPECT_EQ(r.in.pointCount, 1);
    EXPECT_EQ(r.in.dropped, 2); // the ring and the line with the latitude of 95 degrees
    // A latitude of 95 degrees cannot be converted at all, which is a different loss from a real
    // place too far from the zone. It adds to dropped and not to outOfZone.
    EXPECT_EQ(r.in.outOfZone, 0);
    EXPECT_EQ(firstOf(r.in, kz::EntPolyline), nullptr);
}

// A line, a ring or a polygon with one vertex beyond the zone's usable range is left out whole
// and counted once, as a point beyond it is; the rest of the file comes in unchanged.
TEST(KmlImport, AShapeWithOneVertexBeyondTheRangeIsLeftOutWhole) {
    // 1,500 km east of meridian 45 W at 23 S lies near 31.5 W: -30 is beyond, -44 inside.
    const std::string ring5 = "-45.2,-23.2 -44.8,-23.2 -30,-23.0 -44.8,-22.8 -45.2,-22.8 -45.2,-23.2";
    // The same ring as above without its vertex at -30, so the case that uses it alone differs
    // from the first by that vertex and nothing else.
    const std::string inside = "-45.2,-23.2 -44.8,-23.2 -44.8,-22.8 -45.2,-22.8 -45.2,-23.2";
    // Each body pairs the shape under test with a separate point, so every case also shows that a
    // neighbour's loss does not touch the rest. In the last case the roles are reversed: the
    // polygon stays and the point goes.
    const struct Case {
        const char* what;
        std::string body;
        // A shape beyond the range adds to both outOfZone and dropped, so the default of -1 lets
        // dropped follow outOfZone. The track with the impossible height sets its own value: 0 out
        // of zone, 1 dropped.
        int32_t points, lines, polygons, outOfZone, polylines, dropped = -1; // -1: outOfZone
    } cases[] = {
        {"a polygon of five vertices, one beyond",
         placemark("<Polygon><outerBoundaryIs><LinearRing><coordinates>" + ring5 +
                   "</coordinates></LinearRing></outerBoundaryIs></Polygon>") +
             placemark("<Point><coordinates>-45,-23</coordinates></Point>"),
         1, 0, 0, 1, 0},
        {"a polygon whose hole has a vertex beyond",
         placemark("<Polygon><outerBoundaryIs><LinearRing><coordinates>" + inside +
                   "</coordinates></LinearRing></outerBoundaryIs><innerBoundaryIs><LinearRing><coordinates>"
                   "-45.1,-23.1 -30,-23.0 -45.1,-22.9 -45.1,-23.1</coordinates></LinearRing></innerBoundaryIs>"
                   "</Polygon>") +
             placemark("<Point><coordinates>-45,-23</coordinates></Point>"),
         1, 0, 0, 1, 0},
        {"a line with its middle vertex beyond",
         placemark("<name>Estrada</name><LineString><coordinates>-45,-23 -30,-23 -44,-23</coordinates></LineString>") +
             placemark("<Point><coordinates>-45,-23</coordinates></Point>"),
         1, 0, 0, 1, 0},
        {"a track with one vertex beyond",
         placemark("<gx:Track><gx:coord>-45 -23 0</gx:coord><gx:coord>-30 -23 0</gx:coord>"
                   "<gx:coord>-44 -23 0</gx:coord></gx:Track>") +
             placemark("<Point><coordinates>-45,-23</coordinates></Point>"),
         1, 0, 0, 1, 0},
        {"a track with a height no coordinate can have (the fuzz target's find)",
         placemark("<gx:Track><gx:coord>-45 -23 0</gx:coord><gx:coord>-44.9 -23 8.8e44</gx:coord>"
                   "<gx:coord>-44 -23 0</gx:coord></gx:Track>") +
             placemark("<Point><coordinates>-45,-23</coordinates></Point>"),
         1, 0, 0, 0, 0, 1},
        {"the same polygon wholly inside, beside a point beyond",
         placemark("<Polygon><outerBoundaryIs><LinearRing><coordinates>" + inside +
                   "</coordinates></LinearRing></outerBoundaryIs></Polygon>") +
             placemark("<Point><coordinates>-30,-23</coordinates></Point>"),
         0, 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const Read r = readText(zone23(), c.body);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_EQ(r.in.pointCount, c.points) << c.what;
        EXPECT_EQ(r.in.lineCount, c.lines) << c.what;
        EXPECT_EQ(r.in.polygonCount, c.polygons) << c.what;
        EXPECT_EQ(r.in.outOfZone, c.outOfZone) << c.what;
        EXPECT_EQ(r.in.dropped, c.dropped < 0 ? c.outOfZone : c.dropped) << c.what;
        // The counters alone could hide a leftover, so the entities are searched too. A polygon
        // refused for its hole must not leave the outer ring, and the refused line named "Estrada"
        // must not leave its name as text.
        int32_t polylines = 0;
        for (const kz::Entity& e : r.in.entities) {
            // The comparison adds 1 for a polyline and 0 for anything else.
            polylines += e.type == kz::EntPolyline;
            EXPECT_NE(e.layer, "KML-dados-FURO") << c.what;
            EXPECT_NE(e.type, kz::EntText) << c.what << ": the label of a shape left out";
        }
        EXPECT_EQ(polylines, c.polylines) << c.what;
        // Five tuples minus the repeated closing one make 4 vertices.
        if (c.polygons) {
            EXPECT_EQ(firstOf(r.in, kz::EntPolyline)->vertices.size(), 4u) << c.what;
        }
    }
}

// Geographic coordinates out to 1,000 km from the central meridian land where PROJ puts them
// (tests/data/proj/utm_far.txt, SIRGAS 2000 rows), to the millimetre, in a southern and a
// northern zone.
TEST(KmlImport, PointsAcrossTheUsableRangeLandWherePROJPutsThem) {
    const kztest::PeerTable table = kztest::readPeerTable(kztest::dataPath("proj/utm_far.txt"));
    ASSERT_TRUE(table.found);
    int32_t checked = 0;
    for (const std::string& row : table.lines) {
        std::istringstream in(row);
        std::string kind, hemisphere;
        int datum = 0, zone = 0;
        double lon = 0, lat = 0, e = 0, n = 0;
        // One row holds kind, datum, zone, hemisphere, longitude, latitude, easting and northing,
        // in that order. A row that does not read in full stops the test instead of being skipped.
        ASSERT_TRUE(in >> kind >> datum >> zone >> hemisphere >> lon >> lat >> e >> n);
        // The table also carries rows for other datums. Datum 0 is the one the import projects
        // onto here, so the others have no expected value to offer.
        if (datum != 0) continue;
        kz::Document doc;
        // The zone comes from the row and not from the longitude. A point 1,000 km from the
        // central meridian lies in a neighbouring zone by longitude, and a drawing without a zone
        // would have chosen that one and given other coordinates.
        doc.utmZone = zone;
        doc.utmSouth = hemisphere == "S";
        char coordinates[96];
        // Seventeen significant digits bring a double back exactly, so the text adds no error to
        // the millimetre being checked. Each number takes at most 24 characters, so the pair, its
        // comma and the terminator fit in 96.
        std::snprintf(coordinates, sizeof coordinates, "%.17g,%.17g", lon, lat);
        const Read r =
            readText(doc, placemark(std::string("<Point><coordinates>") + coordinates + "</coordinates></Point>"));
        ASSERT_TRUE(r.ok) << row << ": " << r.error;
        ASSERT_EQ(r.in.points.size(), 1u) << row;
        EXPECT_NEAR(r.in.points[0].easting, e, 1e-3) << row;
        EXPECT_NEAR(r.in.points[0].northing, n, 1e-3) << row;
        ++checked;
    }
    // Without this floor a table emptied of datum 0 rows would pass with nothing compared.
    EXPECT_GE(checked, 60);
}

// The zone's usable range holds for KML as for every import into the drawing's zone: a polygon
// 45 degrees from the zone the first coordinate chose is left out and counted, not put km off its
// place; the strip across the equator that a southern zone of Brazil is used in stays.
TEST(KmlImport, CoordinatesBeyondTheZonesRangeAreLeftOutAndCounted) {
    // The equator cases work because northings may run past their usual ends. In a southern zone
    // latitude 4.4 N lies some 486 km beyond the 10,000 km of the equator and stays, while 23.5 N
    // lies some 2,600 km beyond and goes. In a northern zone latitude -0.0099 gives a northing
    // about 1.1 km below zero and stays.
    const struct Case {
        const char* what;
        // In the case with 0 the first point, at -45.5, picks zone 23, and the polygon between 0
        // and 1 E is then judged against that choice rather than choosing again.
        int32_t zone; // 0: the drawing has none
        bool south;
        std::string body;
        int32_t points, polygons, outOfZone;
    } cases[] = {
        {"a polygon 45 degrees off the zone chosen", 0, true,
         placemark("<Point><coordinates>-45.5,-23.0</coordinates></Point>") +
             placemark("<Polygon><outerBoundaryIs><LinearRing><coordinates>0,-23 1,-23 1,-22 0,-22 0,-23"
                       "</coordinates></LinearRing></outerBoundaryIs></Polygon>"),
         1, 0, 1},
        {"Macapa and Oiapoque in zone 22 south", 22, true,
         placemark("<Point><coordinates>-51.0694,0.0345</coordinates></Point>") +
             placemark("<Point><coordinates>-51.5,4.4</coordinates></Point>"),
         2, 0, 0},
        {"a latitude of the wrong sign", 23, true,
         placemark("<Point><coordinates>-46.6,-23.5</coordinates></Point>") +
             placemark("<Point><coordinates>-46.6,23.5</coordinates></Point>"),
         1, 0, 1},
        {"just south of the equator in a northern zone", 22, false,
         placemark("<Point><coordinates>-51.1,-0.0099</coordinates></Point>"), 1, 0, 0},
    };
    for (const Case& c : cases) {
        kz::Document doc;
        doc.utmZone = c.zone;
        doc.utmSouth = c.south;
        const Read r = readText(doc, c.body);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_EQ(r.in.pointCount, c.points) << c.what;
        EXPECT_EQ(r.in.polygonCount, c.polygons) << c.what;
        EXPECT_EQ(r.in.outOfZone, c.outOfZone) << c.what;
        // Whatever is out of the zone is counted in dropped as well, so dropped can be larger but
        // not smaller.
        EXPECT_GE(r.in.dropped, c.outOfZone) << c.what;
        // The hemisphere is taken from the import and not from the document, since a drawing
        // without a zone gets both from the file.
        for (const kz::CogoPoint& p : r.in.points)
            EXPECT_TRUE(kz::withinUtmRange(p.easting, p.northing, r.in.south)) << c.what;
    }
}

TEST(KmlImport, PointNumbersDescriptionsAndElevations) {
    kz::Document doc = zone23();
    // A point already in the drawing occupies number 12 before the import starts, which makes the
    // first placemark's name a taken number.
    kz::CogoPoint existing;
    existing.number = 12;
    doc.points.push_back(existing);
    const std::string body =
        placemark("<name>12</name><description>marco</description><Point><coordinates>-47.9,-15.8,3</coordinates></Point>") +
        placemark("<name>20</name><description>marco de concreto com chapa numerada do INCRA</description>"
                  "<Point><coordinates>-47.9,-15.8,3</coordinates></Point>") +
        placemark("<name>P-3</name><ExtendedData><Data name=\"Cota\"><value>812.5</value></Data></ExtendedData>"
                  "<Point><coordinates>-47.9,-15.8,3</coordinates></Point>") +
        placemark("<name>21</name><ExtendedData><SchemaData><SimpleData name=\"codigo\">MC</SimpleData>"
                  "</SchemaData></ExtendedData><Point><coordinates>-47.9,-15.8</coordinates></Point>");
    const Read r = readText(doc, body);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.in.points.size(), 4u);
    // The names that spell a free number keep it (20, 21); then 12, taken, and P-3, no number,
    // take the next free ones in the file's order, 12 keeping its name ahead of its description:
    // the one rule of every import, which a field book and a GNSS list number the same by.
    EXPECT_EQ(r.in.points[0].number, 22);
    EXPECT_EQ(r.in.points[0].description, "12 marco");
    EXPECT_EQ(r.in.points[0].elevation, 3);
    EXPECT_EQ(r.in.points[1].number, 20);
    // The cut falls after the 40th byte, which here is the blank behind "do". The blank is kept,
    // so the literal has to end with it.
    EXPECT_EQ(r.in.points[1].description, "marco de concreto com chapa numerada do " /* 40 bytes */);
    EXPECT_EQ(r.in.points[2].number, 23);
    EXPECT_EQ(r.in.points[2].description, "P-3");
    // The "Cota" value of the extended data wins over the height 3 in the coordinates of the same
    // point.
    EXPECT_EQ(r.in.points[2].elevation, 812.5);
    EXPECT_EQ(r.in.points[3].number, 21) << "21 is never given to P-3 ahead of the point named 21";
    // With no description element, the "codigo" field of the schema data serves as the
    // description.
    EXPECT_EQ(r.in.points[3].description, "MC");
    // Counts names that were numbers and could not be kept, here 12. P-3 was never a number, so
    // giving it 23 is not a renumbering.
    EXPECT_EQ(r.in.renumbered, 1u);
}

// The style address by itself marks the placemark as a label; no Style with that id is defined in
// the text. The name becomes the text of the entity, and the point does not enter pointCount.
TEST(KmlImport, TextStyledPointsAreLabels) {
    const std::string label =
        placemark("<name>0+020,00</name><styleUrl>#txt_C7_S10</styleUrl><Point><coordinates>-47.9,-15.8</coordinates></Point>");
    Read r = readText(zone23(), label);
    // A label is no geometry for this purpose, so a file holding nothing else is refused. One real
    // point beside it, in the second read, is enough for the label to come in.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "dados.kml: nenhuma geometria encontrada");
    r = readText(zone23(), label + placemark("<Point><coordinates>-47.9,-15.8</coordinates></Point>"));
    ASSERT_TRUE(r.ok);
    const kz::Entity* t = firstOf(r.in, kz::EntText);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text, "0+020,00");
    EXPECT_EQ(r.in.pointCount, 1);
}

TEST(KmlImport, CoordinateTuples) {
    const kz::Document doc = zone23();
    // This lower-level entry does no zone choice for the caller: the zone is filled in by hand,
    // and the document is held by pointer and must outlive the conversion.
    kz::KmlConversion c;
    c.doc = &doc;
    c.zone = 23;
    int32_t dropped = 0;
    // Adds each call's unplaced tuples to the running total and returns just the points. A second
    // call on the same text, as below to look at a height, would count its losses again.
    auto parse = [&](const std::string& t) {
        const kz::KmlTuples tuples = kz::parseKmlCoordinates(t, c);
        dropped += tuples.unplaced;
        return tuples.points;
    };
    // One blank on each side of a comma still belongs to the tuple, so this is one place and not
    // three pieces.
    ASSERT_EQ(parse("-47.1 , -15.2 , 800").size(), 1u);
    EXPECT_EQ(parse("-47.1 , -15.2 , 800")[0].z, 800);
    ASSERT_EQ(parse("-47.1,-15.2").size(), 1u);
    EXPECT_EQ(parse("-47.1,-15.2")[0].z, 0);
    EXPECT_EQ(dropped, 0);
    EXPECT_TRUE(parse("-47.1  ,-15.2").empty()) << "two blanks before a comma split the tuple";
    EXPECT_EQ(dropped, 2) << "each piece left is no tuple, and is counted";
    // Newline, tab and CRLF separate tuples just as a blank does, and leading or trailing ones
    // make no empty tuple.
    EXPECT_EQ(parse("\n  -47.1,-15.2,1\t-47.2,-15.3,2\r\n").size(), 2u);
    // Starts the count afresh, so the 4 below are the pieces of the next text alone: "abc",
    // "-47.1", "nan,1" and "inf,2".
    dropped = 0;
    EXPECT_TRUE(parse("abc -47.1 nan,1 inf,2").empty());
    EXPECT_EQ(dropped, 4);
}

// A tuple is read whole or not at all: a letter, "nan" or an exponent past a turn in a longitude
// or a latitude never gives the number it begins with (-15.2 of "-15.2abc" put a place 0 m from
// where the file says nothing); what does not read is counted, never passed over.
TEST(KmlImport, ATupleIsReadWholeOrCounted) {
    const kz::Document doc = zone23();
    kz::KmlConversion c;
    c.doc = &doc;
    c.zone = 23;
    // The height is held to the same rule as the other two: "8e2x" spoils the tuple. A trailing
    // comma with nothing after it is accepted as a tuple without a height, whereas a fourth number
    // or an empty longitude is not.
    const struct {
        const char* tuple;
        bool placed;
    } cases[] = {
        {"-47.1,-15.2", true},        {"-47.1,-15.2,800", true},   {"-47.1,-15.2,", true}, {"-47.1,-15.2abc", false},
        {"-47.1x,-15.2", false},      {"-47.1,1.1a", false},       {"-47.1,nan", false},   {"nan,-15.2", false},
        {"-47.1,-15.2,800,9", false}, {"-47.1,-15.2,8e2x", false}, {"-47.1,1e9", false},   {",-15.2", false},
    };
    for (const auto& t : cases) {
        const kz::KmlTuples tuples = kz::parseKmlCoordinates(t.tuple, c);
        EXPECT_EQ(tuples.points.size(), t.placed ? 1u : 0u) << t.tuple;
        EXPECT_EQ(tuples.unplaced, t.placed ? 0 : 1) << t.tuple;
    }
    // The zone of a drawing without one is the first tuple's that reads whole.
    kz::Document blank;
    // Longitude -5.5 would mean zone 30. Had the spoiled tuple chosen the zone, the good point at
    // -47.9 would lie far outside it and be lost, so zone 23 with one point shows that the choice
    // waited.
    const Read r = readText(blank,
                            placemark("<Point><coordinates>-5.5,-15.2abc</coordinates></Point>") +
                                placemark("<Point><coordinates>-47.9,-15.8</coordinates></Point>"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.in.zone, 23);
    EXPECT_EQ(r.in.pointCount, 1);
    EXPECT_EQ(r.in.dropped, 1);
}

// KML writes colours as alpha, blue, green, red, so ff0000ff is opaque red and ff00ff00 opaque
// green. They arrive as the drawing's colour numbers 1 and 3.
TEST(KmlImport, StyleColoursDirectAndThroughStyleMaps) {
    const Read r = readText(
        zone23(),
        "<Style id=\"v\"><LineStyle><color>ff0000ff</color></LineStyle></Style>"
        "<StyleMap id=\"m\"><Pair><key>normal</key><styleUrl>#v</styleUrl></Pair></StyleMap>" +
            placemark("<styleUrl>#v</styleUrl><LineString><coordinates>-47.9,-15.8 -47.8,-15.8</coordinates></LineString>") +
            placemark("<styleUrl>#m</styleUrl><LineString><coordinates>-47.9,-15.8 -47.8,-15.8</coordinates></LineString>") +
            placemark("<styleUrl>#nada</styleUrl><LineString><coordinates>-47.9,-15.8 -47.8,-15.8</coordinates></LineString>") +
            placemark("<Style><PolyStyle><color>ff00ff00</color></PolyStyle></Style>"
                      "<LineString><coordinates>-47.9,-15.8 -47.8,-15.8</coordinates></LineString>"));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.in.entities.size(), 4u);
    EXPECT_EQ(r.in.entities[0].color, 1);
    // The second line reaches the same red in two steps, from the StyleMap through its "normal"
    // pair to the Style.
    EXPECT_EQ(r.in.entities[1].color, 1);
    // A style address that matches nothing is no error: the line is kept and takes 256 for its
    // colour.
    EXPECT_EQ(r.in.entities[2].color, 256);
    // An inline Style needs no id, and with no LineStyle in it the PolyStyle colour is used for
    // the line.
    EXPECT_EQ(r.in.entities[3].color, 3);
}

// The parse takes the document as const and so can only report the zone it chose; setsZone carries
// that choice to applyKml, which writes it into the drawing. South follows from the negative
// latitude.
TEST(KmlImport, DrawingWithoutZoneTakesTheFirstCoordinatesZone) {
    kz::Document doc;
    doc.utmZone = 0;
    Read r = readText(doc, placemark("<Point><coordinates> -47.9 , -15.8 </coordinates></Point>"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.in.setsZone);
    EXPECT_EQ(r.in.zone, 23);
    EXPECT_TRUE(r.in.south);
    // The import is moved from here, so nothing of r.in may be read until r is assigned again
    // below.
    kz::applyKml(doc, std::move(r.in));
    EXPECT_EQ(doc.utmZone, 23);
    EXPECT_TRUE(doc.utmSouth);
    EXPECT_EQ(kz::drawingCrs(doc).zone, 23);
    EXPECT_TRUE(kz::isUtmSirgas(doc));
    // Without a single coordinate there is nothing to choose a zone from. The message differs from
    // the one for a file whose coordinates give nothing but labels.
    r = readText(kz::Document(), "<Placemark><name>x</name></Placemark>");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "dados.kml: KML sem coordenadas");
}

// A track goes through the drawing's own system like every other coordinate.
TEST(KmlImport, TracksUseTheDrawingsSystem) {
    kz::Document doc;
    kz::CrsDef ltm;
    ltm.kind = 1;
    // Longitude comes first here, whereas geoToDrawing below wants latitude first.
    ltm.setDefaults(-47.9, -15.8);
    kz::setDrawingCrs(doc, ltm);
    ASSERT_TRUE(kz::isGeoreferenced(doc));
    // The check matters for what follows: in a SIRGAS UTM drawing a track converted by the plain
    // UTM path would land in the same place, and the test could not tell the two apart.
    ASSERT_FALSE(kz::isUtmSirgas(doc));
    const Read r = readText(doc,
                            "<Placemark><gx:Track><gx:coord>-47.93 -15.78 1010</gx:coord>"
                            "<gx:coord>-47.92 -15.77</gx:coord></gx:Track></Placemark>"
                            "<Placemark><gx:Track><gx:coord>-47.93 -15.78 1010</gx:coord>"
                            "<gx:coord>-47.92 -15.77</gx:coord><gx:coord>1</gx:coord></gx:Track></Placemark>"
                            "<Placemark><gx:Track><gx:coord>-47.93 -15.78 1010</gx:coord>"
                            "<gx:coord>-47.92 -15.77abc</gx:coord></gx:Track></Placemark>"
                            "<Placemark><LineString><coordinates>-47.93,-15.78</coordinates></LineString></Placemark>");
    ASSERT_TRUE(r.ok) << r.error;
    // The first track is the one line that comes in. The LineString with a single tuple gives no
    // line, and the 2 dropped below are the two spoiled tracks.
    ASSERT_EQ(r.in.lineCount, 1);
    // A coordinate of one number, or one with a letter in it, leaves its track out whole, counted.
    EXPECT_EQ(r.in.dropped, 2);
    const kz::Entity* track = firstOf(r.in, kz::EntPolyline);
    ASSERT_EQ(track->vertices.size(), 2u);
    double e = 0, n = 0;
    ASSERT_TRUE(kz::geoToDrawing(doc, -15.78, -47.93, e, n));
    EXPECT_NEAR(track->vertices[0].x, e, 1e-6);
    EXPECT_NEAR(track->vertices[0].y, n, 1e-6);
    EXPECT_EQ(track->vertices[0].z, 1010);
    // The second coordinate of the track has no height and gets 0, not the 1010 of the one before
    // it.
    EXPECT_EQ(track->vertices[1].z, 0);
}

TEST(KmlImport, DamagedTextSaysWhereAndLeavesTheDrawing) {
    kz::Document doc = zone23();
    const std::string text = kHead + "\n\n" + placemark("<Point><coordinates>-47.9,-15.8</coordinates></Point>") +
        "<Placemark><Point><coordinates>-47.9,-15.8</coordinates></Point>\n";
    kz::KmlImport in;
    std::string error;
    EXPECT_FALSE(kz::parseKml(doc, text, "/dados/x.kml", in, error));
    EXPECT_EQ(error, "/dados/x.kml:6: Placemark sem </Placemark>");
    // Through readKML the drawing keeps what it had.
    const kztest::TempFolder folder;
    const std::string path = folder.text() + "/x.kml";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // readKML opens the file. Binary mode keeps the bytes the same on every platform.
    std::ofstream(path, std::ios::binary) << text;
    kz::ExchangeImportResult result;
    // The text has a good placemark ahead of the damaged one. A reader that added to the drawing
    // while it parsed would leave a layer and a point behind, and these two checks would see them.
    const size_t layers = doc.layers.size();
    EXPECT_FALSE(kz::readKML(doc, path, result, error));
    EXPECT_EQ(doc.layers.size(), layers);
    EXPECT_TRUE(doc.points.empty());
    EXPECT_FALSE(kz::readKML(doc, folder.text() + "/nao.kml", result, error));
    EXPECT_EQ(error, "nao foi possivel abrir " + folder.text() + "/nao.kml");
}

namespace {

// Entries are handed to the writer in the order given, and the tests on reading order rely on
// that. The archive comes back as a string because the parser takes KML text and KMZ bytes through
// the same argument.
std::string zipOf(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<kz::ZipEntry> entries;
    for (const auto& [name, data] : files) entries.push_back({name, std::vector<uint8_t>(data.begin(), data.end())});
    const std::vector<uint8_t> z = kz::writeZipDeflated(entries);
    return std::string(z.begin(), z.end());
}

// A complete document with one point in one named folder. Since the folder name becomes the layer,
// the list of layers in an import tells which documents were read and in what order.
std::string named(const std::string& name) {
    return kHead + "<Folder><name>" + name + "</name>" +
        placemark("<Point><coordinates>-47.9,-15.8</coordinates></Point>") + "</Folder>" + kTail;
}

} // namespace

// A KMZ whose end record counts its image and not the document after it
// (tests/data/kml/broken/make_broken.py) is read whole, and the short count is said.
TEST(KmlImport, KmzEntriesPastTheEndRecordsCountAreRead) {
    Read r;
    const std::string path = kztest::dataPath("kml/broken/conta_curta.kmz").string();
    r.ok = kz::parseKmlFile(zone23(), path, r.in, r.error);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.in.pointCount, 1);
    // The mismatch is a note and not an error: the read succeeds, and the message, headed by the
    // path, tells the user that the count in the end record was short.
    EXPECT_EQ(r.in.notes,
              (std::vector<std::string>{path +
                                        ": zip: o registro final conta 1 entrada(s) e o diretorio "
                                        "central tem 2: todas lidas"}));
}

TEST(KmlImport, KmzEntriesAndTheirOrder) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> layers;
    };
    // A doc.kml at the root is read first even when it is stored second, giving D before B. The
    // one under "files/" has no such precedence and keeps its place after a.kml. The .png entry
    // contributes nothing.
    const std::vector<Case> cases = {
        {{{"a.kml", named("A")}, {"files/doc.kml", named("F")}}, {"A", "F"}},
        {{{"b.kml", named("B")}, {"doc.kml", named("D")}, {"files/m0.png", "png"}}, {"D", "B"}},
    };
    for (const Case& c : cases) {
        Read r;
        r.ok = kz::parseKml(zone23(), zipOf(c.files), "mapa.kmz", r.in, r.error);
        ASSERT_TRUE(r.ok) << r.error;
        std::vector<std::string> layers;
        for (const auto& l : r.in.layers) layers.push_back(l.name);
        EXPECT_EQ(layers, c.layers);
    }
    // A .kml file that begins with "PK" is an archive.
    Read r;
    // The content decides, not the extension: the path says .kml and the bytes are still opened as
    // an archive. The same Read serves the calls that follow, which look at ok and error alone.
    r.ok = kz::parseKml(zone23(), zipOf({{"doc.kml", named("Z")}}), "mapa.kml", r.in, r.error);
    EXPECT_TRUE(r.ok) << r.error;
    r.ok = kz::parseKml(zone23(), zipOf({{"leia.txt", "x"}}), "mapa.kmz", r.in, r.error);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "mapa.kmz: KMZ sem arquivo .kml");
    // The bytes begin with a zip signature, so they are treated as an archive and not as KML text,
    // and the refusal then speaks of the missing central directory.
    r.ok = kz::parseKml(zone23(), "PK\3\4" + std::string(40, ' '), "mapa.kmz", r.in, r.error);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "mapa.kmz: zip sem diretorio central");
    // A damaged entry's message names the entry inside the archive.
    r.ok = kz::parseKml(zone23(), zipOf({{"doc.kml", kHead + "<Placemark>"}}), "mapa.kmz", r.in, r.error);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "mapa.kmz/doc.kml:3: Placemark sem </Placemark>");
}

// A KMZ whose deflated doc.kml has a bit flipped is refused by the check that fails, its CRC-32
// (tests/data/zip/make_damaged.py): one whose flip makes the stream longer than declared was
// refused as "entrada doc.kml grande demais".
TEST(KmlImport, AKmzWithAFlippedBitIsRefusedByItsCrc) {
    // The three files fail in different ways: the stream gives more bytes than declared, gives
    // data whose check value is wrong, or cannot be decoded past byte 3642. Each must name its own
    // cause and still call the entry corrupt.
    const struct {
        const char* file;
        const char* error;
    } cases[] = {
        {"kmz_bit_deflate_mais_longo.kmz",
         "zip: entrada doc.kml corrompida (o CRC-32 não confere: os dados descompactados passam dos 20363 bytes "
         "declarados)"},
        {"kmz_bit_deflate_1_2.kmz", "zip: entrada doc.kml corrompida (o CRC-32 não confere)"},
        {"kmz_bit_deflate_1_4.kmz",
         "zip: entrada doc.kml corrompida (o fluxo deflate não decodifica: falha após 3642 de 20363 bytes)"},
    };
    // The undamaged archive is read first. Its 200 points show that the refusals below come from
    // the flipped bits and not from something the reader dislikes in the archive itself.
    const std::string whole = kztest::readWhole(kztest::dataPath("zip/damaged/kmz.kmz"));
    Read good;
    good.ok = kz::parseKml(zone23(), whole, "mapa.kmz", good.in, good.error);
    ASSERT_TRUE(good.ok) << good.error;
    EXPECT_EQ(good.in.pointCount, 200);
    for (const auto& c : cases) {
        Read r;
        r.ok = kz::parseKml(zone23(), kztest::readWhole(kztest::dataPath(std::string("zip/damaged/") + c.file)),
                            "mapa.kmz", r.in, r.error);
        EXPECT_FALSE(r.ok) << c.file;
        EXPECT_EQ(r.error, "mapa.kmz: " + std::string(c.error)) << c.file;
    }
}

// A KMZ whose document inflates past what a KML document may hold is refused by the size its
// entry declares, before it is inflated; entries that are no KML (an image bomb) are never
// unpacked; a document within the limit, UTF-8 or Latin-1, reads as the plain file does.
TEST(KmlImport, KmzDocumentsWithinTheirLimit) {
    // Four megabytes of blanks deflate to very little. Placed after the closing tag they change
    // the size of a document and nothing in what it says.
    const std::string blanks(size_t(4) << 20, ' ');
    // The byte E3 is the Latin-1 letter and is not valid UTF-8 in front of an "o". The header
    // declares no encoding, so the reader has to tell from the bytes; the layer name is expected
    // as UTF-8, C3 A3.
    const std::string latin1 = kHead + "<Folder><name>Jo\xE3o</name>" +
        placemark("<Point><coordinates>-47.9,-15.8</coordinates></Point>") + "</Folder>" + kTail;
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        uint64_t limit;
        std::string error; // empty: read, giving the layer
        std::string layer;
    };
    const std::vector<Case> cases = {
        {"a document inflating past the limit", {{"doc.kml", named("A") + blanks}}, 1 << 20,
         "mapa.kmz: zip: entrada doc.kml grande demais (limite de 1 MB)", ""},
        {"a second document past the limit", {{"doc.kml", named("A")}, {"b.kml", blanks}}, 1 << 20,
         "mapa.kmz: zip: entrada b.kml grande demais (limite de 1 MB)", ""},
        {"an image past the limit is left packed", {{"doc.kml", named("A")}, {"files/m0.png", blanks}}, 1 << 20,
         "", "A"},
        {"a document just within the limit", {{"doc.kml", named("B") + blanks}}, 5 << 20, "", "B"},
        {"a Latin-1 document", {{"doc.kml", latin1}}, 1 << 20, "", "Jo\xC3\xA3o"},
    };
    for (const Case& c : cases) {
        const std::string kmz = zipOf(c.files);
        // Keeps the archives themselves small, so a refusal cannot be put down to the size of the
        // packed file.
        ASSERT_LT(kmz.size(), size_t(64) << 10) << c.what;
        Read r;
        r.ok = kz::parseKml(zone23(), kmz, "mapa.kmz", r.in, r.error, c.limit);
        EXPECT_EQ(r.ok, c.error.empty()) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
        if (!r.ok) continue;
        ASSERT_FALSE(r.in.layers.empty()) << c.what;
        EXPECT_EQ(r.in.layers[0].name, c.layer) << c.what;
        EXPECT_EQ(r.in.pointCount, 1) << c.what;
        // the same document as a plain file reads the same
        Read plain;
        // The first entry is the one the layer is expected from, so its text alone, given
        // unpacked, must yield the same name.
        plain.ok = kz::parseKml(zone23(), c.files[0].second, "mapa.kml", plain.in, plain.error);
        ASSERT_TRUE(plain.ok) << c.what << " " << plain.error;
        EXPECT_EQ(plain.in.layers[0].name, c.layer) << c.what;
    }
}

// Files made by ogr2ogr -f KML and -f LIBKML and one written by hand with folders, a StyleMap,
// CDATA and a gx:Track, compared with what ogrinfo read of them and with cs2cs positions.
TEST(KmlImport, AgreesWithOgrinfoAndCs2cs) {
    for (const std::string name : {"ogr_kml", "ogr_libkml", "styled", "ogr_libkml_arquivo"}) {
        const auto path = kztest::dataPath("kml/good/" + name + (name == "ogr_libkml_arquivo" ? ".kmz" : ".kml"));
        const kztest::PeerTable t = kztest::readPeerTable(kztest::dataPath("kml/good/" + name + ".ogrinfo.txt"));
        ASSERT_TRUE(t.found) << name;
        // The table records the check value of the file it was made from. An input edited without
        // remaking its table stops here, instead of failing later as a wrong position.
        ASSERT_EQ(t.crc, kztest::hex8(kztest::crc32(kztest::readWhole(path)))) << name;
        kz::Document doc;
        // Left without a zone so that the file has to supply it; the last check of the loop
        // expects 23.
        doc.utmZone = 0;
        kz::ExchangeImportResult result;
        std::string error;
        ASSERT_TRUE(kz::readKML(doc, path.string(), result, error)) << error;
        // The import result has no count of holes, so they are found by the layer suffix. The
        // length test comes first because size() - 5 is unsigned and would wrap on a shorter name.
        int holes = 0;
        for (const kz::Entity& e : doc.entities)
            if (e.layer.size() > 5 && e.layer.compare(e.layer.size() - 5, 5, "-FURO") == 0) ++holes;
        // These must match the first four lines of the table in order and wording. RINGS includes
        // the holes, since polygons are counted by ring.
        std::vector<std::string> lines = {"POINTS " + std::to_string(result.points),
                                          "LINES " + std::to_string(result.lines),
                                          "RINGS " + std::to_string(result.polygons),
                                          "HOLES " + std::to_string(holes)};
        ASSERT_GE(t.lines.size(), 4u) << name;
        EXPECT_EQ(std::vector<std::string>(t.lines.begin(), t.lines.begin() + 4), lines) << name;
        // After the four counts the table has one POINT line for each point, in the drawing's
        // order, so row 4 + k is compared with point k.
        ASSERT_EQ(t.lines.size() - 4, doc.points.size()) << name;
        for (size_t k = 0; k < doc.points.size(); ++k) {
            double e = 0, n = 0;
            ASSERT_EQ(std::sscanf(t.lines[4 + k].c_str(), "POINT %lf %lf", &e, &n), 2);
            EXPECT_NEAR(doc.points[k].easting, e, 1e-3) << name << " point " << k;
            EXPECT_NEAR(doc.points[k].northing, n, 1e-3) << name << " point " << k;
        }
        EXPECT_EQ(doc.utmZone, 23);
    }
}

TEST(KmlImport, InstalledOgrinfoAndCs2csGiveTheCommittedTables) {
#ifdef _WIN32
    GTEST_SKIP() << "ogrinfo is not reachable under Wine; the committed tables stand for it";
#else
    // Skips on machines that lack a tool, python3 included since it runs the script. The committed
    // tables are still checked against the import by the test above.
    if (!kztest::haveTool("ogrinfo") || !kztest::haveTool("cs2cs") || !kztest::haveTool("python3"))
        GTEST_SKIP() << "gdal-bin or proj-bin not installed";
    const kztest::TempFolder folder;
    const kztest::ToolRun made =
        kztest::runTool("python3 " + kztest::quoted(kztest::dataPath("kml/make_ogrinfo_tables.py").string()) + " " +
                        kztest::quoted(kztest::dataPath("kml/good").string()) + " " + kztest::quoted(folder.text()));
    // The script's own output goes into the failure message, as the exit status alone would not
    // tell which tool failed.
    ASSERT_EQ(made.status, 0) << made.out;
    for (const std::string name : {"ogr_kml", "ogr_libkml", "styled", "ogr_libkml_arquivo"}) {
        const auto fresh = folder.path() / (name + ".ogrinfo.txt");
        const kztest::PeerTable now = kztest::readPeerTable(fresh);
        const kztest::PeerTable committed = kztest::readPeerTable(kztest::dataPath("kml/good/" + name + ".ogrinfo.txt"));
        // Both tables must describe the same input bytes before their rows are worth comparing.
        EXPECT_EQ(now.crc, committed.crc) << name;
        ASSERT_EQ(now.lines.size(), committed.lines.size()) << name;
        for (size_t k = 0; k < now.lines.size(); ++k) {
            double e1 = 0, n1 = 0, e2 = 0, n2 = 0;
            // Positions are compared to a millimetre, so a difference in the last printed digit
            // between tool installations passes. Rows that are not a POINT on both sides, the
            // counts among them, have to match as text.
            if (std::sscanf(now.lines[k].c_str(), "POINT %lf %lf", &e1, &n1) == 2 &&
                std::sscanf(committed.lines[k].c_str(), "POINT %lf %lf", &e2, &n2) == 2) {
                EXPECT_NEAR(e1, e2, 1e-3) << name;
                EXPECT_NEAR(n1, n2, 1e-3) << name;
            } else {
                EXPECT_EQ(now.lines[k], committed.lines[k]) << name;
            }
        }
        kztest::keepFreshTable(fresh, "kml/good/" + name + ".ogrinfo.txt");
    }
#endif
}
