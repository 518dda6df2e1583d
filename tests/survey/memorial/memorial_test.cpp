/*
 * Checks the memorial's text from the bottom up: how numbers, angles and azimuths are written, how
 * typed neighbour lines are read, how a polyline becomes an ordered vertex list, and how that list
 * becomes fields, table rows and prose. The document tests fill a kz::Document in memory, pass an
 * entity's id to memorialVertices and hand the result to memorialText. Both read the options in
 * doc.memorial, so a test sets these first and calls again after changing them. The last two tests
 * take projected points from peer tables and match vertices to table rows by their plane
 * coordinates, because the memorial may reorder a ring.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/coords/crs_def.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/survey/sigef/height_kind.h"
#include "core/survey/memorial/memorial_numbers.h"
#include "core/survey/memorial/memorial_text.h"
#include "core/survey/memorial/memorial_vertices.h"
#include "core/survey/memorial/memorial_document.h"
#include "core/survey/text/neighbour_lines.h"
#include "support/peer_table.h"

namespace kztest {
namespace {

constexpr double kPi = std::numbers::pi;
// The degree sign is two bytes in UTF-8, so code that steps over it must use kDeg.size() and not
// 1.
const std::string kDeg = "\xC2\xB0";

// Returns the id the document gave the entity, which is what memorialVertices looks up. The z of
// each vertex matters: the tests below expect 0 to be read as no height.
int32_t addPolyline(kz::Document& doc, const std::vector<kz::Vec3>& v, bool closed = true) {
    kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
    e.vertices = v;
    e.closed = closed;
    return doc.addEntity(std::move(e)).id;
}

// The worked example: a 50 m square drawn clockwise from (1000, 2000), two neighbour lines.
int32_t square(kz::Document& doc) {
    // Two lines for four sides: the third and fourth sides are left without a neighbour, which the
    // text tests rely on. A test that wants other neighbours must set them after this call, since
    // it overwrites them.
    doc.memorial.neighbours = "V1-V2: Rua A\nV2-V3: Lote 5";
    return addPolyline(doc, {{1000, 2000, 0}, {1000, 2050, 0}, {1050, 2050, 0}, {1050, 2000, 0}});
}

// Fields are found by label and not by position, because a header field whose texts are empty is
// left out and the later ones move up.
std::string field(const kz::MemorialData& m, const std::string& label) {
    for (const auto& [l, v] : m.fields)
        if (l == label) return v;
    // Tells a missing field from one that is present with an empty text.
    return "<none>";
}

TEST(MemorialNumbers, Texts) {
    const struct {
        double v;
        int d;
        const char* text;
    } numbers[] = {{1234567.891, 2, "1.234.567,89"}, {12.5, 4, "12,5000"}, {999, 0, "999"},   {-0.001, 2, "-0,00"},
                   {1000, 2, "1.000,00"},        {123456, 9, "123.456,000000"}, {-1234.5, 1, "-1.234,5"}, {0, -3, "0"}};
    // The decimals asked for are held to a range: 9 gives six places and -3 gives none. A small
    // negative keeps its sign after rounding, so -0.001 at two places is "-0,00".
    for (const auto& c : numbers) EXPECT_EQ(kz::memorialNumberText(c.v, c.d), c.text) << c.v;
    EXPECT_EQ(kz::memorialDmsText(-48.5), "-48" + kDeg + "30'00,0000\"");
    // The seconds are 59.99994, which four decimals round down to 59,9999: the nearest case that
    // must not carry into the minutes.
    EXPECT_EQ(kz::memorialDmsText(-23.0 - 1.0 / 60 - 59.99994 / 3600), "-23" + kDeg + "01'59,9999\"");
    // Here the value is 1e-10 degrees short of 13, or 0.00000036 seconds. Rounding gives 60
    // seconds, which must carry through the minutes into the degrees and never appear as
    // 59'60,0000.
    EXPECT_EQ(kz::memorialDmsText(12.9999999999), "13" + kDeg + "00'00,0000\"");
    // 0.5 rad is 28.64789 degrees: 0.64789 x 60 = 38.873 minutes, and 0.873 x 60 = 52.4 seconds,
    // written as 52.
    EXPECT_EQ(kz::memorialAzimuthText(0.5), "28" + kDeg + "38'52\"");
    // Just under a full turn rounds up to 360 degrees, which must be written as 0. The next case
    // brings a negative angle into the same range, -90 becoming 270.
    EXPECT_EQ(kz::memorialAzimuthText(2 * kPi - 1e-12), "0" + kDeg + "00'00\"");
    EXPECT_EQ(kz::memorialAzimuthText(-kPi / 2), "270" + kDeg + "00'00\"");
}

TEST(MemorialNeighbours, OneRuleForEveryLine) {
    const std::vector<std::string> got =
        kz::neighbourLines("V1-V2: Rua A\n  Lote 5  \r\nVERTICE-LONGO1-VERTICE2: Chacara\nEstrada: km 3\n");
    // Lines belong to sides by position, so none may be dropped: the line break at the end of the
    // input leaves a fifth, empty entry. The carriage return and the blanks around "Lote 5" go,
    // and a short label such as "Estrada:" is removed with its colon.
    const std::vector<std::string> want = {"Rua A", "Lote 5", "VERTICE-LONGO1-VERTICE2: Chacara", "km 3", ""};
    EXPECT_EQ(got, want);
    // An empty text still gives one empty line, not an empty list.
    EXPECT_EQ(kz::neighbourLines(""), std::vector<std::string>{""});
    EXPECT_EQ(kz::neighbourLines("\tA: B"), std::vector<std::string>{"B"});
}

// Blanks typed before a label must not hide it: the legal text gets the neighbour alone.
TEST(MemorialNeighbours, LabelAfterLeadingBlanks) {
    const struct {
        const char* line;
        const char* neighbour;
    } cases[] = {
        {"  ABCD-P-1-ABCD-P-2: Vizinho", "Vizinho"},
        {"\t ABCD-M-10-ABCD-M-11: Rio Claro ", "Rio Claro"},
        {"   V1-V2: Rua A", "Rua A"},
        {" \tFrente: Estrada", "Estrada"},
        {"   Lote 5", "Lote 5"},
        {"  Um confrontante de nome longo: com dois pontos", "Um confrontante de nome longo: com dois pontos"},
    };
    // Comparing with a list of one entry also checks that a colon or a hyphen never splits a line
    // in two.
    for (const auto& c : cases) EXPECT_EQ(kz::neighbourLines(c.line), std::vector<std::string>{c.neighbour}) << c.line;
}

// Blanks typed between a side label and its colon leave it a label: the neighbour alone reaches
// the legal text, with whatever prefix the vertices have.
TEST(MemorialNeighbours, LabelWithBlanksBeforeItsColon) {
    const struct {
        const char* line;
        const char* neighbour;
    } cases[] = {
        {"ABCD-M-3-ABCD-M-4 :  Rua C", "Rua C"},
        {"ABCD-M-3-ABCD-M-4\t: Rua C", "Rua C"},
        {"  ABCD-M-10-ABCD-M-11   : Rio Claro", "Rio Claro"},
        {"FAZENDA-SANTA-RITA-M-1-FAZENDA-SANTA-RITA-M-2 : Estrada", "Estrada"},
        {"V1-V2 : Rua A", "Rua A"},
        {"Frente : Estrada", "Estrada"},
        {"Um confrontante de nome longo : com dois pontos", "Um confrontante de nome longo : com dois pontos"},
        {"ABCD-M-3-XYZ-M-4 : Rua D", "ABCD-M-3-XYZ-M-4 : Rua D"}, // two prefixes: no label of the dialog's
    };
    for (const auto& c : cases) EXPECT_EQ(kz::neighbourLines(c.line), std::vector<std::string>{c.neighbour}) << c.line;
    kz::Document doc;
    const int32_t id = square(doc);
    // With this prefix the vertices are named ABCD-M-1 and so on, so the labels typed below are
    // the ones that belong to this polygon's sides.
    doc.memorial.vertexPrefix = "ABCD-M-";
    doc.memorial.neighbours = "ABCD-M-1-ABCD-M-2 :  Rua C\nABCD-M-2-ABCD-M-3\t: Lote 5";
    const auto v = kz::memorialVertices(doc, id);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].neighbour, "Rua C");
    EXPECT_EQ(v[1].neighbour, "Lote 5");
    const kz::MemorialData m = kz::memorialText(doc, v);
    // The comma in the searched text matters: it shows that the neighbour's name ends there, with
    // no blanks or label left over.
    EXPECT_NE(m.description.find("confrontando com Rua C,"), std::string::npos) << m.description;
    EXPECT_NE(m.description.find("confrontando com Lote 5,"), std::string::npos) << m.description;
    // Single vertex names do appear in the description, so the search is for the joined pair,
    // which only a label left in place would bring in.
    EXPECT_EQ(m.description.find("ABCD-M-1-ABCD-M-2"), std::string::npos) << m.description;
}

TEST(MemorialVertices, OrientationFirstVertexAndNeighbours) {
    kz::Document doc;
    const int32_t id = square(doc);
    auto v = kz::memorialVertices(doc, id);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].name, "V1");
    EXPECT_EQ(v[0].neighbour, "Rua A");
    EXPECT_EQ(v[1].neighbour, "Lote 5");
    EXPECT_EQ(v[2].neighbour, "");
    // Azimuths run clockwise from north: the first side goes from (1000, 2000) up to (1000, 2050),
    // so it is 0; the second goes east, a quarter turn; the last goes back west, three quarters.
    EXPECT_NEAR(v[0].azimuth, 0, 1e-12);
    EXPECT_NEAR(v[1].azimuth, kPi / 2, 1e-12);
    EXPECT_NEAR(v[3].azimuth, 3 * kPi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(v[0].distance, 50);
    EXPECT_DOUBLE_EQ(kz::memorialPlaneArea(v), 2500);
    EXPECT_DOUBLE_EQ(kz::memorialPlanePerimeter(v), 200);

    // Counter-clockwise asked: reversed, then rotated.
    doc.memorial.clockwise = false;
    doc.memorial.firstVertex = 2;
    doc.memorial.vertexPrefix = "M-";
    // Reversing gives (1050, 2000), (1050, 2050), (1000, 2050), (1000, 2000). The second of these
    // becomes the start, and names are given after the rotation, so M-1 is (1050, 2050).
    v = kz::memorialVertices(doc, id);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].name, "M-1");
    EXPECT_DOUBLE_EQ(v[0].e, 1050);
    EXPECT_DOUBLE_EQ(v[0].n, 2050);
    doc.memorial.firstVertex = 99; // the last of the oriented list comes first
    // 99 is held to the list's length, 4, and the fourth of the reversed list is (1000, 2000).
    EXPECT_DOUBLE_EQ(kz::memorialVertices(doc, id)[0].e, 1000);
    EXPECT_DOUBLE_EQ(kz::memorialVertices(doc, id)[0].n, 2000);
}

TEST(MemorialVertices, ClosingDuplicateAndWhatIsNoPolygon) {
    kz::Document doc;
    const int32_t open = addPolyline(doc, {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}}, false);
    // The first point is repeated at the end although the polyline is also flagged closed. Kept,
    // it would add a side of length zero with no meaningful azimuth; both this ring and the open
    // one must give the same three vertices.
    const int32_t closed = addPolyline(doc, {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}, {0, 0, 0}});
    const auto a = kz::memorialVertices(doc, open), b = kz::memorialVertices(doc, closed);
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(a[i].e, b[i].e);
        EXPECT_DOUBLE_EQ(a[i].azimuth, b[i].azimuth);
    }
    // A triangle drawn counter-clockwise with firstVertex 1: the polyline's last vertex first.
    const int32_t ccw = addPolyline(doc, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
    // The default is clockwise, so the list is reversed before the first vertex is chosen: (0,
    // 10), (10, 0), (0, 0).
    const auto c = kz::memorialVertices(doc, ccw);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_DOUBLE_EQ(c[0].e, 0);
    EXPECT_DOUBLE_EQ(c[0].n, 10);
    kz::Entity line = kz::makeEntity(kz::EntLine, "0");
    line.vertices = {{0, 0, 0}, {1, 1, 0}};
    const int32_t lineId = doc.addEntity(line).id;
    // An entity that is not a polyline, a polyline of two points and an unknown id all give an
    // empty list, so callers must check for it before using the first vertex.
    EXPECT_TRUE(kz::memorialVertices(doc, lineId).empty());
    EXPECT_TRUE(kz::memorialVertices(doc, addPolyline(doc, {{0, 0, 0}, {5, 5, 0}})).empty());
    EXPECT_TRUE(kz::memorialVertices(doc, 9999).empty());
}

TEST(MemorialVertices, SurfaceHeightsWhereTheSurfaceCovers) {
    kz::Document doc;
    const int32_t id = square(doc);
    kz::Surface s;
    s.vertices = {{990, 1990, 100}, {1020, 1990, 100}, {1020, 2060, 100}, {990, 2060, 100}};
    // Triples of indexes into the vertices: two triangles that split the rectangle from x = 990 to
    // 1020. The square's west side, x = 1000, lies on them and its east side, x = 1050, does not.
    s.triangles = {0, 1, 2, 0, 2, 3};
    s.buildBorder();
    doc.surfaces.push_back(s);
    const auto v = kz::memorialVertices(doc, id);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_DOUBLE_EQ(v[0].z, 100); // (1000, 2000) covered
    EXPECT_DOUBLE_EQ(v[1].z, 100);
    // A missing height is NaN, which compares unequal to everything, itself included, so it has to
    // be tested with isnan.
    EXPECT_TRUE(std::isnan(v[2].z)); // (1050, 2050) outside: no height, not 0
}

TEST(MemorialText, TheWorkedSquare) {
    kz::Document doc;
    doc.utmZone = 0;
    doc.utmSouth = false;
    const auto m = kz::memorialText(doc, kz::memorialVertices(doc, square(doc)));
    EXPECT_EQ(m.error, "");
    const std::string az = kDeg + "00'00\"";
    // The whole text is compared, so wording and punctuation are fixed too. The last two sides
    // have no neighbour and leave out "confrontando com", and the last one closes on V1 without
    // repeating its coordinates.
    EXPECT_EQ(m.description,
              "Inicia-se a descri\xC3\xA7\xC3\xA3o deste per\xC3\xADmetro no v\xC3\xA9rtice V1, de coordenadas N 2.000,00 m e E 1.000,00 m; deste, "
              "segue confrontando com Rua A, com azimute de 0" + az + " e dist\xC3\xA2ncia de 50,00 m, at\xC3\xA9 o v\xC3\xA9rtice V2, de "
              "coordenadas N 2.050,00 m e E 1.000,00 m; deste, segue confrontando com Lote 5, com azimute de 90" + az +
              " e dist\xC3\xA2ncia de 50,00 m, at\xC3\xA9 o v\xC3\xA9rtice V3, de coordenadas N 2.050,00 m e E 1.050,00 m; deste, segue com "
              "azimute de 180" + az + " e dist\xC3\xA2ncia de 50,00 m, at\xC3\xA9 o v\xC3\xA9rtice V4, de coordenadas N 2.000,00 m e E "
              "1.050,00 m; deste, segue com azimute de 270" + az + " e dist\xC3\xA2ncia de 50,00 m, at\xC3\xA9 o v\xC3\xA9rtice V1, ponto "
              "inicial da descri\xC3\xA7\xC3\xA3o deste per\xC3\xADmetro.");
    EXPECT_EQ(m.title, "MEMORIAL DESCRITIVO");
    ASSERT_EQ(m.fields.size(), 3u); // all header texts empty
    EXPECT_EQ(field(m, "\xC3\x81rea"), "2.500,00 m\xC2\xB2");
    EXPECT_EQ(field(m, "Per\xC3\xADmetro"), "200,00 m");
    // A drawing without a coordinate system is named for what it is, not zone 23.
    EXPECT_EQ(field(m, "Sistema"), "Sistema local do desenho (sem georreferenciamento)");
    EXPECT_EQ(m.placeDate, "____ de ______________ de ______.");
    ASSERT_EQ(m.rows.size(), 4u);
    // The table gives E before N, while the prose gives N before E.
    EXPECT_EQ(m.rows[0], (std::vector<std::string>{"V1", "1.000,00", "2.000,00", "0" + az, "50,00", "Rua A"}));
    // One width for each of the six columns of a row, 170 in all; a change to the columns has to
    // change both lists.
    EXPECT_EQ(m.columnWidths, (std::vector<double>{16, 30, 32, 26, 22, 44}));
}

// One combination of text model and coordinate system with the texts it must give. Model 0 writes
// the area in square metres; model 1 writes hectares first, 2500 / 10000 = 0,2500 ha, with the
// square metres in brackets.
struct ModelCase {
    int model;
    // The central meridian in the expected texts follows from the zone as 6 x zone - 183: zone 22
    // gives -51, zone 23 gives -45 and zone 24 gives -39.
    int zone;
    int datum;
    const char* area;
    const char* system;
    const char* closingPart;
};

TEST(MemorialText, ModelsAndSystems) {
    const ModelCase cases[] = {
        {0, 23, 0, "2.500,00 m\xC2\xB2", "SIRGAS 2000 - UTM fuso 23S, MC -45\xC2\xB0",
         "Meridiano Central -45\xC2\xB0 WGr, fuso 23,"},
        {1, 24, 0, "0,2500 ha (2.500,00 m\xC2\xB2)", "SIRGAS 2000 - UTM fuso 24S, MC -39\xC2\xB0",
         "Meridiano Central -39\xC2\xB0 WGr, fuso 24,"},
        {0, 22, 1, "2.500,00 m\xC2\xB2", "SAD69 - UTM fuso 22S, MC -51\xC2\xB0", "tendo como Datum o SAD69,"},
        {1, 23, 2, "0,2500 ha (2.500,00 m\xC2\xB2)", "C\xC3\xB3rrego Alegre - UTM fuso 23S, MC -45\xC2\xB0",
         "tendo como Datum o C\xC3\xB3rrego Alegre,"},
    };
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.system);
        kz::Document doc;
        kz::CrsDef crs;
        crs.datum = c.datum;
        crs.zone = c.zone;
        crs.south = true;
        kz::setDrawingCrs(doc, crs);
        doc.memorial.model = c.model;
        const int32_t id = addPolyline(doc, {{500000, 7000000, 0}, {500000, 7000050, 0}, {500050, 7000050, 0},
                                             {500050, 7000000, 0}});
        const auto m = kz::memorialText(doc, kz::memorialVertices(doc, id));
        EXPECT_EQ(field(m, "\xC3\x81rea"), c.area);
        EXPECT_EQ(field(m, "Sistema"), c.system);
        EXPECT_NE(m.closing.find(c.closingPart), std::string::npos) << m.closing;
    }
}

TEST(MemorialText, HeaderPlaceAndDecimals) {
    kz::Document doc;
    const int32_t id = square(doc);
    doc.memorial.registryOffice = "1o CRI";
    doc.memorial.state = "SP";
    doc.memorial.county = "Campinas";
    doc.memorial.coordDecimals = 7;
    auto m = kz::memorialText(doc, kz::memorialVertices(doc, id));
    // A field made of two texts is written when either is filled, and its separator stays: the
    // office alone gives " - 1o CRI", the state alone "/SP".
    EXPECT_EQ(field(m, "Matr\xC3\xAD" "cula"), " - 1o CRI");
    EXPECT_EQ(field(m, "Munic\xC3\xADpio/UF"), "/SP");
    EXPECT_EQ(field(m, "Comarca"), "Campinas");
    EXPECT_EQ(m.placeDate, "____ de ______________ de ______."); // no municipality, no prefix
    EXPECT_EQ(m.rows[0][1], "1.000,0000");                        // 7 decimals read as 4
    doc.memorial.municipality = "Campinas";
    // The result is built from the options at the time of the call, so the new municipality shows
    // only after another call.
    m = kz::memorialText(doc, kz::memorialVertices(doc, id));
    EXPECT_EQ(m.placeDate, "Campinas/SP, ____ de ______________ de ______.");
    doc.memorial.placeAndDate = "10 de maio de 2026";
    // The typed date replaces the blanks to be filled in by hand, and the full stop is added after
    // it.
    EXPECT_EQ(kz::memorialText(doc, kz::memorialVertices(doc, id)).placeDate, "Campinas/SP, 10 de maio de 2026.");
}

TEST(MemorialText, GeographicOutputNeedsAGeoreference) {
    kz::Document doc; // no zone, no coordinate system
    const int32_t id = square(doc);
    // Two ways to ask for geographic coordinates: model 0 with the option on, and model 2 with it
    // off, because that model writes them regardless.
    for (int model : {0, 2}) {
        doc.memorial.model = model;
        doc.memorial.geodeticCoords = model == 0;
        const auto m = kz::memorialText(doc, kz::memorialVertices(doc, id));
        // On this error the description and the rows stay empty, so no half-made memorial can be
        // mistaken for a result.
        EXPECT_EQ(m.error, kz::kMemorialNoGeoreference);
        EXPECT_TRUE(m.description.empty());
        EXPECT_TRUE(m.rows.empty());
    }
}

TEST(MemorialText, GeographicPhrasesAndTheSigefModel) {
    kz::Document doc;
    kz::CrsDef crs;
    kz::setDrawingCrs(doc, crs); // SIRGAS 2000 / UTM 23S
    const int32_t id = addPolyline(doc, {{500000, 7000000, 712.3}, {500000, 7000050, 712.3}, {500050, 7000050, 712.3},
                                         {500050, 7000000, 712.3}});
    // The same square whose vertices have no height anywhere.
    const int32_t flat = addPolyline(doc, {{500000, 7000000, 0}, {500000, 7000050, 0}, {500050, 7000050, 0},
                                           {500050, 7000000, 0}});
    doc.memorial.geodeticCoords = true;
    auto m = kz::memorialText(doc, kz::memorialVertices(doc, flat));
    // Easting 500000 is the central meridian of a UTM zone, so in zone 23 the first vertex has a
    // longitude of exactly -45 degrees.
    EXPECT_NE(m.description.find("de coordenadas Longitude -45" + kDeg), std::string::npos) << m.description;
    EXPECT_EQ(m.description.find(" e Altitude "), std::string::npos);
    EXPECT_EQ(m.rows[0][1], "500.000,00"); // the table keeps plane coordinates

    doc.memorial.model = 2;
    m = kz::memorialText(doc, kz::memorialVertices(doc, id));
    ASSERT_EQ(m.columns.size(), 7u);
    EXPECT_EQ(m.rows[0][3], "712,30"); // no geoid property: h is the elevation
    EXPECT_NE(m.closing.find("Sistema Geod\xC3\xA9sico Local (SGL)"), std::string::npos);
    EXPECT_NE(m.description.find(" e Altitude 712,30 m"), std::string::npos);
    // Vertices without a height have none written: no 0,00, and the figure is the same.
    const kz::MemorialData none = kz::memorialText(doc, kz::memorialVertices(doc, flat));
    for (const auto& row : none.rows) EXPECT_EQ(row[3], "");
    EXPECT_EQ(none.description.find(" e Altitude "), std::string::npos) << none.description;
    // Worked out at h = 0 (no geoid property) as before: the grid area at the central meridian on the ground.
    EXPECT_NEAR(none.area, 2500 / (0.9996 * 0.9996), 0.05) << none.area;
    // Lengths grow by about 712.3 / 6371000 at that height, so the area of some 2502 square metres
    // grows by roughly 0.56.
    EXPECT_GT(m.area, none.area); // 712 m above the ellipsoid the same figure is larger
    doc.meta["GEOIDE:NMEDIO"] = "-5.25 m";
    // The geoid height N is added to the elevation: 712.30 + (-5.25) = 707.05.
    m = kz::memorialText(doc, kz::memorialVertices(doc, id));
    EXPECT_EQ(m.rows[0][3], "707,05");
    EXPECT_EQ(kz::memorialText(doc, kz::memorialVertices(doc, flat)).rows[0][3], ""); // never 0 + N
    // Heights the geoid conversion left ellipsoidal take no N again.
    kz::setDrawingHeightKind(doc, kz::HeightKind::Ellipsoidal);
    // N is still in the document's properties, so only the height kind keeps it from being added a
    // second time.
    m = kz::memorialText(doc, kz::memorialVertices(doc, id));
    EXPECT_EQ(m.rows[0][3], "712,30");
}

// A memorial DMS text back to degrees.
double degreesOf(const std::string& dms) {
    // Works on a copy, because std::stod expects a point as the decimal mark in the default locale
    // and the memorial writes a comma.
    std::string t = dms;
    for (char& c : t)
        if (c == ',') c = '.';
    const size_t deg = t.find(kDeg), min = t.find('\''), sec = t.find('"');
    // The text must hold all three marks, as each number is cut out between two of them.
    const double d = std::stod(t.substr(0, deg));
    const double m = std::stod(t.substr(deg + kDeg.size(), min - deg - kDeg.size()));
    const double s = std::stod(t.substr(min + 1, sec - min - 1));
    const double a = std::fabs(d) + m / 60 + s / 3600;
    // The sign comes from the text and not from the number: "-0" followed by minutes would read as
    // zero and lose it. For "-48", 30 minutes and 0 seconds the sum is 48.5, returned as -48.5.
    return t[0] == '-' ? -a : a;
}

// The geodetic coordinates of the SIGEF table against PROJ's cs2cs for drawings on each datum:
// the UTM rows of tests/data/proj/proj_peer.txt (geographic SIRGAS 2000 to UTM on the datum).
TEST(MemorialText, GeodeticCoordinatesAgreeWithCs2cs) {
    const PeerTable t = readPeerTable(dataPath("proj/proj_peer.txt"));
    ASSERT_TRUE(t.found);
    for (int datum = 0; datum <= 3; ++datum) {
        struct Row {
            double lon, lat, e, n;
        };
        std::vector<Row> rows;
        for (const std::string& l : t.lines) {
            std::istringstream in(l);
            std::string kind, hemi;
            int d = 0, zone = 0;
            Row r{};
            if (!(in >> kind >> d >> zone >> hemi >> r.lon >> r.lat >> r.e >> r.n) || kind != "UTM") continue;
            // Exact comparison works here because whole degrees are read from text without
            // rounding error.
            if (d == datum && zone == 23 && hemi == "S" && (r.lat == -23.0 || r.lat == -12.0)) rows.push_back(r);
        }
        // A polygon needs three points; with fewer, memorialVertices would return nothing to
        // compare.
        ASSERT_GE(rows.size(), 3u) << datum;
        kz::Document doc;
        kz::CrsDef crs;
        crs.datum = datum;
        kz::setDrawingCrs(doc, crs);
        doc.memorial.model = 2;
        std::vector<kz::Vec3> v;
        for (const Row& r : rows) v.push_back({r.e, r.n, 0});
        // Around the box of the points: a simple polygon through all of them.
        std::sort(v.begin(), v.end(), [](const kz::Vec3& a, const kz::Vec3& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
        // Northing 8000000 lies between the two latitudes, about 8.67 million at 12 S and 7.46
        // million at 23 S. The southern points go in from west to east and the northern ones back
        // from east to west; in plain sorted order the ring would jump between the latitudes and
        // cross itself.
        std::vector<kz::Vec3> ring;
        for (const kz::Vec3& p : v)
            if (p.y < 8000000) ring.push_back(p);
        for (auto it = v.rbegin(); it != v.rend(); ++it)
            if (it->y >= 8000000) ring.push_back(*it);
        const auto m = kz::memorialText(doc, kz::memorialVertices(doc, addPolyline(doc, ring)));
        ASSERT_EQ(m.error, "");
        ASSERT_EQ(m.rows.size(), ring.size());
        // The polyline just added is the document's last entity. Its vertices come in the same
        // order as the table's rows, so one index serves both, though the ring may have been
        // reversed.
        const auto vertices = kz::memorialVertices(doc, doc.entities.back().id);
        for (size_t i = 0; i < vertices.size(); ++i) {
            const Row* want = nullptr;
            for (const Row& r : rows)
                if (r.e == vertices[i].e && r.n == vertices[i].n) want = &r;
            ASSERT_NE(want, nullptr);
            // The tolerance is 0.0002 seconds of arc, twice the last decimal written and about 6
            // mm on the ground.
            EXPECT_NEAR(degreesOf(m.rows[i][1]), want->lon, 0.0002 / 3600) << datum << " " << m.rows[i][1];
            EXPECT_NEAR(degreesOf(m.rows[i][2]), want->lat, 0.0002 / 3600) << datum << " " << m.rows[i][2];
        }
    }
}

// Geographic coordinates in a memorial are on the datum its text names: a SAD69 / UTM 23S
// drawing's are SAD69 latitudes and longitudes, some 55 m from the SIRGAS 2000 ones of the same
// grid numbers, in the text and in the RTF copy alike; the SIGEF model keeps SIRGAS 2000, which
// it names. The expected values are cs2cs's inverse on each datum's own ellipsoid
// (tests/data/proj/utm_far.txt, the rows 3.1 and 4.5 degrees from meridian 45 W at 12 S and 23 S).
TEST(MemorialText, GeographicCoordinatesAreOnTheDatumTheTextNames) {
    const PeerTable t = readPeerTable(dataPath("proj/utm_far.txt"));
    ASSERT_TRUE(t.found);
    struct Row {
        // lon and lat only pick the row; lonBack and latBack are the values the memorial has to
        // print.
        double lon = 0, lat = 0, e = 0, n = 0, lonBack = 0, latBack = 0;
    };
    auto rowsOf = [&](int datum) {
        std::vector<Row> rows;
        for (const std::string& l : t.lines) {
            std::istringstream in(l);
            std::string kind, hemi;
            int d = 0, zone = 0;
            Row r;
            if (!(in >> kind >> d >> zone >> hemi >> r.lon >> r.lat >> r.e >> r.n >> r.lonBack >> r.latBack)) continue;
            if (d == datum && zone == 23 && hemi == "S" && (r.lat == -23.0 || r.lat == -12.0) &&
                (r.lon == -49.5 || r.lon == -41.9))
                rows.push_back(r);
        }
        return rows;
    };
    const struct Case {
        const char* what;
        int datum, model;
        const char* named;
    } cases[] = {
        {"SAD69, urban model", 1, 0, "tendo como Datum o SAD69"},
        {"SAD69, rural model", 1, 1, "tendo como Datum o SAD69"},
        {"Corrego Alegre", 2, 0, "tendo como Datum o C"},
        {"SIRGAS 2000", 0, 0, "tendo como Datum o SIRGAS 2000"},
    };
    for (const Case& c : cases) {
        const std::vector<Row> rows = rowsOf(c.datum);
        // Two latitudes by two longitudes: a missing row would leave the ring incomplete.
        ASSERT_EQ(rows.size(), 4u) << c.what;
        kz::Document doc;
        kz::CrsDef crs;
        crs.datum = c.datum;
        kz::setDrawingCrs(doc, crs); // UTM 23S on the datum
        doc.memorial.geodeticCoords = true;
        doc.memorial.model = c.model;
        // The four points in the order that makes a simple ring: 12 S west, 12 S east, 23 S east, 23 S west.
        std::vector<kz::Vec3> ring;
        for (const auto& [lat, lon] : {std::pair{-12.0, -49.5}, {-12.0, -41.9}, {-23.0, -41.9}, {-23.0, -49.5}})
            for (const Row& r : rows)
                if (r.lat == lat && r.lon == lon) ring.push_back({r.e, r.n, 0});
        ASSERT_EQ(ring.size(), 4u);
        const int32_t id = addPolyline(doc, ring);
        const auto vertices = kz::memorialVertices(doc, id);
        const kz::MemorialData m = kz::memorialText(doc, vertices);
        ASSERT_EQ(m.error, "") << c.what;
        EXPECT_NE(m.closing.find(c.named), std::string::npos) << c.what << "\n" << m.closing;
        const std::string rtf = kz::memorialRtf(m, doc.memorial);
        for (const kz::MemorialVertex& v : vertices) {
            const Row* want = nullptr;
            for (const Row& r : rows)
                if (std::fabs(r.e - v.e) < 1e-6 && std::fabs(r.n - v.n) < 1e-6) want = &r;
            ASSERT_NE(want, nullptr);
            // The expected values go through the same formatter, so the comparison is text against
            // text, down to the fourth decimal of the seconds.
            const std::string lat = kz::memorialDmsText(want->latBack), lon = kz::memorialDmsText(want->lonBack);
            EXPECT_NE(m.description.find("Longitude " + lon + ", Latitude " + lat), std::string::npos)
                << c.what << ": " << lon << " " << lat << "\n"
                << m.description;
            // RTF writes characters outside ASCII, such as the degree sign, as escapes, so the
            // expected text is escaped before the search.
            EXPECT_NE(rtf.find(kz::rtfEscape("Longitude " + lon + ", Latitude " + lat)), std::string::npos) << c.what;
            // On SIRGAS 2000 both sets of coordinates are the same, so this check would fail there
            // on a correct text.
            if (c.datum != 0) {
                // Not the SIRGAS 2000 coordinates of the same grid numbers.
                double sLat = 0, sLon = 0;
                ASSERT_TRUE(kz::drawingToGeo(doc, v.e, v.n, sLat, sLon));
                EXPECT_EQ(m.description.find("Latitude " + kz::memorialDmsText(sLat)), std::string::npos) << c.what;
            }
        }
    }
}

} // namespace
} // namespace kztest
