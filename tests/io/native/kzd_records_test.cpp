// Old, short and unknown records: what the reader makes of each.
#include "core/io/native/kzd_file.h"

#include <gtest/gtest.h>

#include <functional>

namespace kz {
namespace {

Document readText(const std::string& body, std::vector<std::string>* warnings = nullptr) {
    Document d;
    std::string error;
    KzdReadOptions options;
    options.warnings = warnings;
    EXPECT_TRUE(readKZD(d, "VORLANDIX|1\n" + body, error, options)) << error;
    return d;
}

// One reading to check: the body goes without the signature, which readText adds, and what labels
// a failure.
struct Case {
    const char* what;
    const char* body;
    std::function<void(const Document&)> check;
};

// Each row is read into a Document of its own, so rows do not affect each other and may stand in
// any order. The field counts in the names include the record's kind: "VOL|0|1|1|1|V|TN" has 7.
const Case kCases[] = {
    {"a file of only the signature keeps the presets", "",
     [](const Document& d) {
         // The preset lists are compared with a new Document rather than with numbers, so adding a
         // preset does not break this row.
         const Document fresh;
         EXPECT_EQ(d.layers.size(), 1u);
         EXPECT_EQ(d.annotationScale, 1000);
         EXPECT_EQ(d.surfaceStyles.size(), fresh.surfaceStyles.size());
         EXPECT_EQ(d.pointStyles.size(), fresh.pointStyles.size());
         EXPECT_EQ(d.linetypes.size(), fresh.linetypes.size());
         EXPECT_EQ(d.dimStyles.size(), 1u);
     }},
    {"STYLE of 14 fields gets the newer fields' defaults", "STYLE|Velho|1|0|1|1|1|2|10|0|0|3|0|0\n",
     [](const Document& d) {
         // One style, not the presets plus one: styles read from a file take the place of the
         // presets.
         ASSERT_EQ(d.surfaceStyles.size(), 1u);
         const SurfaceStyle& s = d.surfaceStyles[0];
         EXPECT_DOUBLE_EQ(s.reliefShading, 1);
         EXPECT_EQ(s.smoothingPasses, 0);
         EXPECT_DOUBLE_EQ(s.minorLineweightMm, 0.18);
         EXPECT_DOUBLE_EQ(s.majorLineweightMm, 0.35);
         EXPECT_DOUBLE_EQ(s.labelSpacing, 150);
         EXPECT_DOUBLE_EQ(s.elevationMapOpacity, 0.8);
         // This one is in the record, unlike the values above, and shows that filling in missing
         // fields does not disturb those that were read.
         EXPECT_EQ(s.colorScheme, 3);
     }},
    {"STYLE intervals 0 and 0 read as 1 and 5", "STYLE|A|1|0|1|1|1|0|0|0|0|0|0|0\n",
     [](const Document& d) {
         EXPECT_DOUBLE_EQ(d.surfaceStyles[0].minorInterval, 1);
         EXPECT_DOUBLE_EQ(d.surfaceStyles[0].majorInterval, 5);
     }},
    {"STYLE intervals 2 and -1 read as 2 and 5", "STYLE|A|1|0|1|1|1|2|-1|0|0|0|0|0\n",
     [](const Document& d) {
         // Each interval is judged alone: the 2 is positive and stays, and only the -1 gives way
         // to its default 5.
         EXPECT_DOUBLE_EQ(d.surfaceStyles[0].minorInterval, 2);
         EXPECT_DOUBLE_EQ(d.surfaceStyles[0].majorInterval, 5);
     }},
    {"STYLE opacity is held to 0.1..1",
     "STYLE|A|1|0|1|1|1|1|5|0|0|0|0|0|1|0|0.18|0.35|-1|150|0|0|0|0|2|0.05\n"
     "STYLE|B|1|0|1|1|1|1|5|0|0|0|0|0|1|0|0.18|0.35|-1|150|0|0|0|0|2|3\n",
     [](const Document& d) {
         // Out of range means the nearest limit, not the default 0.8: 0.05 becomes 0.1, and 3
         // becomes 1.
         EXPECT_DOUBLE_EQ(d.surfaceStyles[0].elevationMapOpacity, 0.1);
         EXPECT_DOUBLE_EQ(d.surfaceStyles[1].elevationMapOpacity, 1);
     }},
    {"STYLE with an empty name leaves the presets", "STYLE||1|0|1|1|1|1|5|0|0|0|0|0\n",
     [](const Document& d) { EXPECT_EQ(d.surfaceStyles.size(), Document{}.surfaceStyles.size()); }},
    {"PSTYLE clamps marker, size, decimals and unit", "PSTYLE|P|9|0|0|1|1|1|10|0|0|0|0||5\n",
     [](const Document& d) {
         ASSERT_EQ(d.pointStyles.size(), 1u);
         // Marker 9, decimals 10 and unit 5 fall to their upper limits 7, 6 and 2. Size 0 is
         // different: it is replaced by 7, since no smallest size is taken from it.
         EXPECT_EQ(d.pointStyles[0].marker, 7);
         EXPECT_DOUBLE_EQ(d.pointStyles[0].size, 7);
         EXPECT_EQ(d.pointStyles[0].elevationDecimals, 6);
         EXPECT_EQ(d.pointStyles[0].sizeUnit, 2);
     }},
    {"DIMSTYLE of 17 fields replaces Padrao and becomes current",
     "DIMSTYLE|2|1|0.5|0.5|0.4|3|1|0|0|0|256|0|0|||COTAS\n",
     [](const Document& d) {
         // A record this short has no name field, so it is read under the preset's name and
         // replaces it instead of standing beside it. It also becomes current, as no DIMCUR says
         // otherwise.
         ASSERT_EQ(d.dimStyles.size(), 1u);
         EXPECT_EQ(d.dimStyles[0].name, "Padrao");
         EXPECT_DOUBLE_EQ(d.dimStyles[0].textHeight, 2);
         EXPECT_EQ(d.currentDimStyleName, "Padrao");
     }},
    {"a later DIMCUR names another style", "DIMSTYLE|2|1|0.5|0.5|0.4|3|1|0|0|0|256|0|0|||COTAS\nDIMCUR|Outro\n",
     [](const Document& d) { EXPECT_EQ(d.currentDimStyleName, "Outro"); }},
    {"two DIMSTYLE of one name leave the second",
     "DIMSTYLE|2|1|0.5|0.5|0.4|3|1|0|0|0|256|1|0|||COTAS|0|0|X|1|0|0|256|0|0|0|0|0\n"
     "DIMSTYLE|3|1|0.5|0.5|0.4|3|1|0|0|0|256|1|0|||COTAS|0|0|X|1|0|0|256|0|0|0|0|0\n",
     [](const Document& d) {
         // The later record replaces the earlier one of the same name, so the height is 3 and not
         // 2. Point sources and marks work the other way round: there the first holds.
         ASSERT_EQ(d.dimStyles.size(), 1u);
         EXPECT_DOUBLE_EQ(d.dimStyles[0].textHeight, 3);
     }},
    {"LTYPE dash lists: empty, and with an empty piece", "LTYPE|A|solida|\nLTYPE|B|x|1,,-0.5\n",
     [](const Document& d) {
         ASSERT_EQ(d.linetypes.size(), 2u);
         EXPECT_TRUE(d.linetypes[0].dashes.empty());
         // The empty piece between the commas is left out, not read as a dash of 0.
         EXPECT_EQ(d.linetypes[1].dashes, (std::vector<double>{1, -0.5}));
     }},
    {"ANNO scale 0 and an empty list", "ANNO|0|\n",
     [](const Document& d) {
         // The scale 0 is raised to 1 and does not fall back to the preset 1000. An empty list, in
         // contrast, keeps the preset list.
         EXPECT_EQ(d.annotationScale, 1);
         EXPECT_EQ(d.annotationScales, Document{}.annotationScales);
     }},
    {"ANNO list without a positive value", "ANNO|500|-1,0,abc\n",
     [](const Document& d) {
         EXPECT_EQ(d.annotationScale, 500);
         // -1 and 0 are not positive and "abc" is no number, so nothing is left of the list and
         // the presets stay.
         EXPECT_EQ(d.annotationScales, Document{}.annotationScales);
     }},
    {"LTSCALE 0 or negative keeps 1", "LTSCALE|0\nLTSCALE|-2\n",
     [](const Document& d) { EXPECT_DOUBLE_EQ(d.linetypeScale, 1); }},
    {"META with an unescaped bar joins the value again", "META|a|b|c\n",
     [](const Document& d) { EXPECT_EQ(d.meta.at("a"), "b|c"); }},
    {"LAYER of 5 and of 7 fields", "LAYER|A|1|1|0\nLAYER|B|2|1|0|25|\n",
     [](const Document& d) {
         ASSERT_EQ(d.layers.size(), 2u);
         // -3 and CONTINUOUS stand in for fields the record lacks. Layer B does have a linetype
         // field, but an empty one gets the same default.
         EXPECT_EQ(d.layers[0].lineweight, -3);
         EXPECT_EQ(d.layers[0].linetype, "CONTINUOUS");
         EXPECT_EQ(d.layers[1].lineweight, 25);
         EXPECT_EQ(d.layers[1].linetype, "CONTINUOUS");
     }},
    {"ENT of 12 fields, the oldest form", "ENT|0|0|256|0|0|0|0|2.5|0|2|\n1 2 3\n4 5 6\n",
     [](const Document& d) {
         // The bar at the end makes the twelfth, empty field. Without it the record has 11 fields
         // and is refused with its vertex lines, as
         // ATooShortEntityAndItsVertexLinesAreSkippedWithOneWarning shows.
         ASSERT_EQ(d.entities.size(), 1u);
         const Entity& e = d.entities[0];
         EXPECT_EQ(e.style, 0);
         EXPECT_EQ(e.lineweight, -1);
         EXPECT_EQ(e.group, 0);
         EXPECT_TRUE(e.linetype.empty());
         EXPECT_DOUBLE_EQ(e.linetypeScale, 1);
         // The record carries no id, so the entity gets the first one free, 1.
         EXPECT_EQ(e.id, 1);
         EXPECT_EQ(e.vertices[1], (Vec3{4, 5, 6}));
     }},
    {"ENT linetype scale 0 reads as 1", "ENT|0|0|256|0|0|0|0|2.5|0|0||0|-1|0|X|0|4\n",
     [](const Document& d) { EXPECT_DOUBLE_EQ(d.entities[0].linetypeScale, 1); }},
    {"duplicate, zero and negative ids get new ones above every id read",
     "ENT|5|0|256|0|0|0|0|2.5|0|0||0|-1|0||1|7\nENT|5|0|256|0|0|0|0|2.5|0|0||0|-1|0||1|7\n"
     "ENT|5|0|256|0|0|0|0|2.5|0|0||0|-1|0||1|0\nENT|5|0|256|0|0|0|0|2.5|0|0||0|-1|0||1|-5\n"
     "ENT|5|0|256|0|0|0|0|2.5|0|0||0|-1|0||1|3\n",
     [](const Document& d) {
         // The ids read are 7, 7, 0, -5 and 3, the highest being 7. The first 7 is kept, the
         // second becomes 8, then 0 becomes 9 and -5 becomes 10. The 3 is kept though it comes
         // last, and nextId ends one above the highest, at 11.
         ASSERT_EQ(d.entities.size(), 5u);
         EXPECT_EQ(d.entities[0].id, 7);
         EXPECT_EQ(d.entities[1].id, 8);
         EXPECT_EQ(d.entities[2].id, 9);
         EXPECT_EQ(d.entities[3].id, 10);
         EXPECT_EQ(d.entities[4].id, 3);
         EXPECT_EQ(d.nextId, 11);
     }},
    {"a pending BLOCK count still takes an entity after other records",
     "BLOCK|0|0|3|B\nENT|0|0|256|0|0|0|0|2.5|0|0|\nENT|0|0|256|0|0|0|0|2.5|0|0|\nGROUP|1|G\n"
     "ENT|0|0|256|0|0|0|0|2.5|0|0|\nENT|0|0|256|0|0|0|0|2.5|0|0|\n",
     [](const Document& d) {
         // The block announces 3 entities. Two come at once, GROUP does not end the count, and the
         // third ENT still goes to the block; only the fourth reaches the model.
         EXPECT_EQ(d.blocks[0].entities.size(), 3u);
         EXPECT_EQ(d.entities.size(), 1u);
     }},
    {"HLOOPS after a line gives it loops; at the start it is ignored",
     "HLOOPS|1|0|0\n2\n0 0\n1 1\nENT|0|0|256|0|0|0|0|2.5|0|0|\nHLOOPS|1|5|6\n2\n0 0\n1 1\n",
     [](const Document& d) {
         // The first HLOOPS has no entity before it to belong to. The second goes to the entity
         // just read, whatever its type, and its last two fields are the origin.
         ASSERT_EQ(d.entities.size(), 1u);
         EXPECT_EQ(d.entities[0].loops.size(), 1u);
         EXPECT_EQ(d.entities[0].origin, (Vec2{5, 6}));
     }},
    {"a dimension of 18 fields keeps an empty style name", "ENT|6|0|256|0|0|0|0|2.5|0|0|<>|0|-1|0||1|4\n",
     [](const Document& d) { EXPECT_TRUE(d.entities[0].dimStyle.empty()); }},
    {"SHEET of 16 fields, the oldest form", "SHEET|3|1|500|0|1|2|1|1|F|p|c|t|d|n|x\n",
     [](const Document& d) {
         ASSERT_EQ(d.sheets.size(), 1u);
         const Sheet& s = d.sheets[0];
         // The fields after the sixteenth get these values. A sheet with no perimeter named has id
         // 0.
         EXPECT_EQ(s.perimeterId, 0);
         EXPECT_TRUE(s.perimeterSides);
         EXPECT_TRUE(s.mainPlan);
         EXPECT_EQ(s.plotStyle, 0);
         EXPECT_EQ(s.revision, "00");
         EXPECT_TRUE(s.owner.empty());
     }},
    {"a perimeter position past the model entities gives none",
     "SHEET|3|1|500|0|1|2|1|1|F|p|c|t|d|n|x|3\nENT|0|0|256|0|0|0|0|2.5|0|0|\nENT|0|0|256|0|0|0|0|2.5|0|0|\n",
     [](const Document& d) { EXPECT_EQ(d.sheets[0].perimeterId, 0); }},
    {"SVIEW before a sheet is ignored; width 1 reads as 5",
     "SVIEW|0|0|90|65|0|0|100|0|1|V\nSHEET|3|1|500|0|1|2|1|1|F|p|c|t|d|n|x\nSVIEW|0|0|1|65|0|0|100|0|1|V\n",
     [](const Document& d) {
         // The sheet holds only the view written after it, and that view's width of 1 is raised to
         // 5.
         ASSERT_EQ(d.sheets[0].views.size(), 1u);
         EXPECT_DOUBLE_EQ(d.sheets[0].views[0].width, 5);
     }},
    {"SPENTS naming a missing sheet places entities as if it were not there",
     "SHEET|3|1|500|0|1|2|1|1|F|p|c|t|d|n|x\nSPENTS|5|1\nENT|0|0|256|0|0|0|0|2.5|0|0|\n",
     [](const Document& d) {
         // There is no sheet for index 5, so the count of 1 is not applied and the entity goes to
         // the model rather than being lost.
         EXPECT_TRUE(d.sheets[0].paperEntities.empty());
         EXPECT_EQ(d.entities.size(), 1u);
     }},
    {"SURF of 11 fields shows the elevation map with style Padrao", "SURF|S|1|5|0|1|1|0|C-TOPO|0|0\n",
     [](const Document& d) {
         ASSERT_EQ(d.surfaces.size(), 1u);
         EXPECT_TRUE(d.surfaces[0].showElevationColours);
         EXPECT_EQ(d.surfaces[0].styleName, "Padrao");
     }},
    {"SURFBND right after the triangles, without SURFDEF",
     "SURF|S|1|5|0|1|1|0|C-TOPO|3|1\n0 0 1\n1 0 1\n0 1 1\n0 1 2\nSURFBND|1|3\n0 0 0\n1 0 0\n0 1 0\n",
     [](const Document& d) {
         // The surface announces 3 vertices and 1 triangle, so the next four lines are its own and
         // SURFBND follows directly. Its fields are the kind, 1, and the number of points, 3.
         ASSERT_EQ(d.surfaces.size(), 1u);
         EXPECT_EQ(d.surfaces[0].boundaries.size(), 1u);
         EXPECT_EQ(d.surfaces[0].boundaryKinds, (std::vector<int32_t>{1}));
     }},
    {"VOL grid spacing 0 reads as 0.05", "VOL|0|1|1|0|V|TN|\n",
     [](const Document& d) { EXPECT_DOUBLE_EQ(d.volumeRows[0].gridSpacing, 0.05); }},
    {"VOL of 7 fields is skipped", "VOL|0|1|1|1|V|TN\n", [](const Document& d) { EXPECT_TRUE(d.volumeRows.empty()); }},
    {"VOL of 8 fields: a level definition ends in an empty comparison",
     "VOL|812.500000|1.25|0.9|0.01|Corte do lote|TN|\n",
     [](const Document& d) {
         ASSERT_EQ(d.volumeRows.size(), 1u);
         const VolumeRow& v = d.volumeRows[0];
         EXPECT_DOUBLE_EQ(v.level, 812.5);
         EXPECT_DOUBLE_EQ(v.cutFactor, 1.25);
         EXPECT_DOUBLE_EQ(v.fillFactor, 0.9);
         // The record says 0.01, which is raised to the smallest spacing, 0.05.
         EXPECT_DOUBLE_EQ(v.gridSpacing, 0.05);
         EXPECT_EQ(v.name, "Corte do lote");
         EXPECT_EQ(v.base, "TN");
         // The bar at the end of the record supplies this empty eighth field; without it the
         // record would have 7 fields and be skipped.
         EXPECT_TRUE(v.comparison.empty());
         // The record holds only inputs, so the results stay at zero and the row is not valid
         // after reading.
         EXPECT_EQ(v.area + v.cut + v.fill, 0);
         EXPECT_FALSE(v.valid);
     }},
    {"VOL with a text for a number reads 0 there", "VOL|cota|x|1|2|V|TN|PROJ\n",
     [](const Document& d) {
         EXPECT_EQ(d.volumeRows[0].level, 0);
         // A text where a factor belongs gives 0, not the factor's usual 1.
         EXPECT_EQ(d.volumeRows[0].cutFactor, 0);
         EXPECT_EQ(d.volumeRows[0].comparison, "PROJ");
     }},
    {"two PT of one number give two points", "PT|1|1|2|3|A\nPT|1|4|5|6|B\n",
     [](const Document& d) { EXPECT_EQ(d.points.size(), 2u); }},
    {"ALIGN of 7 fields, the oldest form", "ALIGN|E|0|20|C-EIXO|2|0\n0 0 0\n100 0 0\n",
     [](const Document& d) {
         // The last two fields count the lines that follow: 2 PIs and no PVIs. The PIs are 100
         // apart and the first station is 0, so the end station is 100.
         ASSERT_EQ(d.alignments.size(), 1u);
         const Alignment& a = d.alignments[0];
         EXPECT_FALSE(a.profilePlaced);
         EXPECT_DOUBLE_EQ(a.profileVScale, 10);
         EXPECT_DOUBLE_EQ(a.profileHScale, 1);
         EXPECT_NEAR(a.endStation(), 100, 1e-9);
     }},
    {"ALIGN horizontal factor 0 keeps 1", "ALIGN|E|0|20|C-EIXO|0|0|1|0|0|10|0|0\n",
     [](const Document& d) { EXPECT_DOUBLE_EQ(d.alignments[0].profileHScale, 1); }},
    {"ASPIRAL with more values than PIs, and with fewer",
     "ALIGN|E|0|20|C-EIXO|3|0\n0 0 0\n100 0 50\n100 100 0\nASPIRAL|0|10|0|5|7\n"
     "ALIGN|F|0|20|C-EIXO|3|0\n0 0 0\n100 0 50\n100 100 0\nASPIRAL|0|10\n",
     [](const Document& d) {
         // One length per PI, whatever the record holds: five values are cut to the three PIs, and
         // two values are filled up with a 0.
         EXPECT_EQ(d.alignments[0].spiralLengths, (std::vector<double>{0, 10, 0}));
         EXPECT_EQ(d.alignments[1].spiralLengths, (std::vector<double>{0, 10, 0}));
     }},
    {"APROF announcing 3 entries with 2 pairs", "ALIGN|E|0|20|C-EIXO|0|0\nAPROF|2|T|3|10|A|20|B\n",
     [](const Document& d) { EXPECT_EQ(d.alignments[0].profileMarks.size(), 2u); }},
    {"CORRREG of a missing corridor is ignored; of a shared name goes to the later",
     "CORR|3.5|-2|1|-5|0|0.5|1|1.5|10|C|E|TN\nCORR|3.5|-2|1|-5|0|0.5|1|1.5|10|C|E|TN\n"
     "CORRREG|C|0|10|M|3|-2|1|-5|0|2|0|7|1|1.5|0|0.5\nCORRREG|X|0|10|M|3|-2|1|-5|0|2|0|0|1|1.5|0|0.5\n",
     [](const Document& d) {
         // Regions find their corridor by name. Two corridors are called C, and the region goes to
         // the second, read last; the region of X finds none and is dropped.
         ASSERT_EQ(d.corridors.size(), 2u);
         EXPECT_TRUE(d.corridors[0].regions.empty());
         ASSERT_EQ(d.corridors[1].regions.size(), 1u);
         // The record gives 7, which is held to 2.
         EXPECT_EQ(d.corridors[1].regions[0].stripSides, 2);
     }},
    {"CORR of 13 fields", "CORR|3.5|-2|1|-5|0|0.5|1|1.5|10|C|E|TN\n",
     [](const Document& d) {
         // With 13 fields the record ends at the surface name, so the values checked here are
         // defaults and not read from it.
         const Corridor& c = d.corridors[0];
         EXPECT_DOUBLE_EQ(c.stripWidth, 0);
         EXPECT_DOUBLE_EQ(c.stripCrossfall, 2);
         EXPECT_DOUBLE_EQ(c.benchWidth, 2);
         EXPECT_FALSE(c.superelevation);
         EXPECT_EQ(c.leftEdgeId, 0);
     }},
    {"SECSTYLE 0 per column and PRFSTYLE exaggeration 0",
     "SECSTYLE|0|1|0|0|1|1|1|1|1|8|30|1|7\nPRFSTYLE|0|0|0|0|0|1|1|1|1|1|0|1|1|8|30|1|7|\n",
     [](const Document& d) {
         // Two ways of treating 0: the sections per column are raised to the minimum 1, while the
         // exaggeration goes back to its default 10.
         EXPECT_EQ(d.sectionStyle.sectionsPerColumn, 1);
         EXPECT_DOUBLE_EQ(d.profileStyle.verticalExaggeration, 10);
     }},
    {"NORM with no known key keeps the default profile", "NORM|qualquer=1\n",
     [](const Document& d) { EXPECT_EQ(d.norm.nome, NormProfile{}.nome); }},
    {"records after END are still read", "END\nPT|1|1|2|3|A\n",
     [](const Document& d) { EXPECT_EQ(d.points.size(), 1u); }},
    {"CR LF line ends", "SET|Vias|2.000000|23|1\r\nPT|1|1|2|3|A\r\n",
     [](const Document& d) {
         EXPECT_EQ(d.currentLayer, "Vias");
         // The CR has to be removed with the line end, or the last field of the record would read
         // "A\r".
         EXPECT_EQ(d.points[0].description, "A");
     }},
    {"a record of an unknown kind is skipped", "FUTURO|1|2|3\nPT|1|1|2|3|A\n",
     [](const Document& d) { EXPECT_EQ(d.points.size(), 1u); }},
    {"ids of points, surfaces and alignments come back; older records have none",
     "PT|1|1|2|3|A|40\nPT|2|1|2|3|B\nSURF|TN|1|5|0|1|1|0|C-TOPO|0|0|1|Padrao|41\n"
     "ALIGN|EIXO-1|0|20|C-EIXO|0|0|0|0|0|10|0|1|42\nALIGN|EIXO-2|0|20|C-EIXO|0|0|0|0|0|10|0|1\n",
     [](const Document& d) {
         // Reading leaves 0 where a point, surface or alignment had no id; it does not give one,
         // as it does for entities. nextId is one above the highest id read: 40, 41 and 42 give
         // 43.
         ASSERT_EQ(d.points.size(), 2u);
         EXPECT_EQ(d.points[0].id, 40);
         EXPECT_EQ(d.points[1].id, 0); // given by assignIds, above every id read
         ASSERT_EQ(d.surfaces.size(), 1u);
         EXPECT_EQ(d.surfaces[0].id, 41);
         ASSERT_EQ(d.alignments.size(), 2u);
         EXPECT_EQ(d.alignments[0].id, 42);
         EXPECT_EQ(d.alignments[1].id, 0);
         EXPECT_EQ(d.nextId, 43);
     }},
    {"the surface a drawn profile follows comes back when it names a surface read; else the terrain",
     "SURF|PROJ|1|5|0|1|1|0|C-TOPO|0|0|1|Padrao|41\n"
     "ALIGN|EIXO-1|0|20|C-EIXO|0|0|1|0|0|10|0|1|42|41\nALIGN|EIXO-2|0|20|C-EIXO|0|0|1|0|0|10|0|1|43|99\n"
     "ALIGN|EIXO-3|0|20|C-EIXO|0|0|1|0|0|10|0|1|44\n",
     [](const Document& d) {
         ASSERT_EQ(d.alignments.size(), 3u);
         // The last field is a surface id and is kept only if a surface with that id was read: 41
         // is there, 99 is not, and the third record has no such field. 0 stands for the terrain.
         EXPECT_EQ(d.alignments[0].profileSurfaceId, 41);
         EXPECT_EQ(d.alignments[1].profileSurfaceId, 0); // no surface 99
         EXPECT_EQ(d.alignments[2].profileSurfaceId, 0); // an older file
     }},
    {"an id taken already, not positive or out of range is dropped",
     "ENT|5|0|256|0|0|0|0|2.5|0|1||0|25|0||1|7|\n1 2 0\nPT|1|1|2|3|A|7\nPT|2|1|2|3|B|-3\n"
     "PT|3|1|2|3|C|2000000000\nSURF|TN|1|5|0|1|1|0|C-TOPO|0|0|1|Padrao|8\nSURF|T2|1|5|0|1|1|0|C-TOPO|0|0|1|Padrao|8\n",
     [](const Document& d) {
         // Ids are shared by entities, points and surfaces. The entity holds 7, so the first point
         // loses it, and of the two surfaces with 8 the first keeps it.
         ASSERT_EQ(d.entities.size(), 1u);
         EXPECT_EQ(d.entities[0].id, 7);
         ASSERT_EQ(d.points.size(), 3u);
         for (const CogoPoint& p : d.points) EXPECT_EQ(p.id, 0) << p.number;
         ASSERT_EQ(d.surfaces.size(), 2u);
         EXPECT_EQ(d.surfaces[0].id, 8);
         EXPECT_EQ(d.surfaces[1].id, 0);
         // Follows 8, the highest id kept. The dropped 2000000000 has no part in it, so one
         // damaged record cannot use up the range of ids.
         EXPECT_EQ(d.nextId, 9);
     }},
};

TEST(KzdRecords, OldShortAndUnknownRecords) {
    for (const Case& c : kCases) {
        // Puts the row's text into a failure message; the lambdas' own lines do not say which body
        // was read.
        SCOPED_TRACE(c.what);
        // An ASSERT that fails inside check leaves only that lambda, so the remaining rows are
        // still run.
        c.check(readText(c.body));
    }
}

// Only the inputs of a definition are saved, each text with "|" and line breaks as "/".
TEST(KzdRecords, VolumeDefinitionsSaveTheirInputsOnly) {
    // A row with both inputs and results, so that the record written can be seen to leave the
    // results out.
    Document d;
    VolumeRow v;
    v.name = "Lote|1";
    v.base = "TN\nnovo";
    v.comparison = "PROJ";
    v.level = 812.5;
    v.cutFactor = 1.25;
    v.area = 10;
    v.cut = 20;
    v.valid = true;
    d.volumeRows.push_back(v);
    std::string text;
    writeKZD(d, text);
    // The line break ahead of VOL and the one at the end make the match a whole record. The level
    // has six decimals, while the factors are written without trailing zeros.
    EXPECT_NE(text.find("\nVOL|812.500000|1.25|1|1|Lote/1|TN/novo|PROJ\n"), std::string::npos) << text;
    // The text written starts with its own signature line; it is cut off because readText puts one
    // in front.
    const Document back = readText(text.substr(text.find('\n') + 1));
    ASSERT_EQ(back.volumeRows.size(), 1u);
    // The slash stays: replacing "|" loses the original character, and reading does not bring it
    // back.
    EXPECT_EQ(back.volumeRows[0].name, "Lote/1");
    EXPECT_EQ(back.volumeRows[0].area, 0);
    EXPECT_FALSE(back.volumeRows[0].valid);
}

// The record has 11 fields, one fewer than the oldest form accepted. Its vertex count can still be
// read, which is how the two lines after it are skipped as well.
TEST(KzdRecords, ATooShortEntityAndItsVertexLinesAreSkippedWithOneWarning) {
    std::vector<std::string> warnings;
    const Document d = readText("ENT|0|0|256|0|0|0|0|2.5|0|2\n1 2 3\n4 5 6\nEND\n", &warnings);
    EXPECT_TRUE(d.entities.empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("linha 2: 3 linha(s)", 0), 0u) << warnings[0];
}

} // namespace
} // namespace kz

namespace kz {
namespace {

struct SourceCase {
    const char* what;
    const char* body;
    // A position in pointSources counted from 1, not the number in the file: a lone PSRC numbered
    // 3 gives source 1.
    int32_t source;     // of the last point
    const char* record; // its recordName
    const char* warning; // the end of the one warning, or null for none
};

// Which file drew a point: a point of a file saved before points kept their source is of unknown
// source; the fields name none, unknown or a PSRC record; damage gives a point of unknown source
// (the rules of older drawings), said, and never a record that points nowhere.
TEST(KzdRecords, PointsKeepTheFileTheyCameFrom) {
    // The fields after a point's id are the source's number in the file and the point's name in
    // that source. A name may hold a bar, written as 0x1b followed by "p". "007" must come back as
    // it is, because as the number 7 it would lose its zeros.
    const SourceCase cases[] = {
        {"a point written before", "PT|5|1|2|3|d|9\n", kSourceUnknown, "", nullptr},
        {"a point without a source", "PT|5|1|2|3|d|9|0|\n", kNoSource, "", nullptr},
        {"a point of unknown source saved again", "PT|5|1|2|3|d|9|-1|\n", kSourceUnknown, "", nullptr},
        {"a point of a book, named by a number", "PSRC|3|/campo/a.gsi|fnv64:1\nPT|42|1|2|3|5 d|9|3|5\n", 1, "5",
         nullptr},
        {"a point of a book, named by a name", "PSRC|3|/campo/a.gsi|fnv64:1\nPT|42|1|2|3|d|9|3|E\x1bp" "1\n", 1, "E|1",
         nullptr},
        {"a point of a book, the record without a name", "PSRC|2|/campo/a.gsi|\nPT|42|1|2|3|d|9|2|\n", 1, "", nullptr},
        {"a name that spells a number with a zero ahead", "PSRC|1|/a|\nPT|42|1|2|3|d|9|1|007\n", 1, "007", nullptr},
        {"a source the file does not define", "PSRC|3|/campo/a.gsi|\nPT|42|1|2|3|d|9|4|5\n", kSourceUnknown, "",
         "ponto de uma origem que o arquivo nao define: origem desconhecida"},
        {"a source named 0", "PSRC|0|/campo/a.gsi|\nPT|42|1|2|3|d|9|0|5\n", kNoSource, "",
         "origem de pontos repetida ou sem numero deixada de fora"},
        {"a source twice: the first holds", "PSRC|2|/a.gsi|\nPSRC|2|/b.gsi|\nPT|42|1|2|3|d|9|2|B\n", 1, "B",
         "origem de pontos repetida ou sem numero deixada de fora"},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> warnings;
        const Document d = readText(std::string(c.body) + "END\n", &warnings);
        ASSERT_FALSE(d.points.empty());
        EXPECT_EQ(d.points.back().source, c.source);
        EXPECT_EQ(recordName(d, d.points.back()), c.record);
        if (c.warning) {
            // Exactly one: a repeated or undefined source is reported once and not again for the
            // point using it.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        } else {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        }
    }
    // A source no point names any more is not written again.
    Document d = readText("PSRC|1|/a.gsi|\nPSRC|2|/b.gsi|\nPT|1|1|2|3|d|9|2|B\n");
    std::string text;
    writeKZD(d, text);
    EXPECT_EQ(text.find("PSRC|1|/a.gsi|"), std::string::npos);
    // The source left keeps number 2 although the first is no longer written, so the point's field
    // still matches. The 0 at the end of the point record means it has no mark.
    EXPECT_NE(text.find("PSRC|2|/b.gsi|\nPT|1|1.000000|2.000000|3.000000|d|9|2|B|0\n"), std::string::npos);
}

// Checks the last field of a point record, the number of a PMARK record in the same file; 0 or a
// missing field means no mark.
struct MarkCase {
    const char* what;
    const char* body;
    int32_t sigmas;      // how many precisions the last point's mark gives; -1 no mark
    const char* warning; // part of the one warning, or nullptr for none
};

// What surveys measured of a point comes back with the point; a mark record the file repeats or
// a point naming one it does not define is said and read without it, never another's.
TEST(KzdRecords, PointsKeepWhatSurveysMeasuredOfThem) {
    // For a repeated mark the first record holds, so the count is 1 and not 3. A count of 9 is
    // held to 3, the number of precisions a mark has, and gives no warning.
    const MarkCase cases[] = {
        {"a mark", "PMARK|2|3|0.012|0.015|0.031|0||||0|\nPT|5|1|2|3|d|9|0||2\n", 3, nullptr},
        {"a point written before marks", "PT|5|1|2|3|d|9|0|\n", -1, nullptr},
        {"no mark", "PMARK|2|3|0.012|0.015|0.031|0||||0|\nPT|5|1|2|3|d|9|0||0\n", -1, nullptr},
        {"a mark the file does not define", "PT|5|1|2|3|d|9|0||4\n", -1, "medida que o arquivo nao define"},
        {"a mark repeated", "PMARK|2|1|0.1|0|0|0||||0|\nPMARK|2|3|0.2|0|0|0||||0|\nPT|5|1|2|3|d|9|0||2\n", 1,
         "medida de ponto repetida"},
        {"a count beyond three", "PMARK|1|9|0.1|0.2|0.3|0||||0|\nPT|5|1|2|3|d|9|0||1\n", 3, nullptr},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> warnings;
        const Document d = readText(std::string(c.body) + "END\n", &warnings);
        ASSERT_EQ(d.points.size(), 1u);
        // Null for a point without a mark, which the next line turns into -1 so that it differs
        // from a mark with 0 precisions.
        const PointMark* m = markOf(d, d.points.back());
        EXPECT_EQ(m ? m->sigmaCount : -1, c.sigmas);
        if (c.warning) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        } else {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        }
    }
}

struct ObservedCase {
    const char* what;
    const char* source;              // the PSRC record
    const char* observed;            // what the source reads as having observed
    std::vector<uint64_t> sights;    // and the digests of its observations
};

// A field book's source keeps what the book observed and the digest of each observation, saved
// and read back exactly; a source written before books were known by their observations, or
// whose digests are damaged, reads as observing nothing known (the rules of such sources hold).
TEST(KzdRecords, ABooksSourceKeepsWhatItObserved) {
    // Digests are 16 lower-case hexadecimal digits each, joined without a separator: the 32 digits
    // of the second row give 1 and 0x0123456789abcdef. Damage empties the whole list. The third
    // row has 22 digits, one digest and 6 more, and even the complete one is not kept.
    const ObservedCase cases[] = {
        {"written before", "PSRC|1|/campo/a.gsi|fnv64:1\n", "", {}},
        {"a book", "PSRC|1|/campo/a.gsi|fnv64:1|obs1:00ff|00000000000000010123456789abcdef\n", "obs1:00ff",
         {1, 0x0123456789abcdefull}},
        {"digests cut short", "PSRC|1|/campo/a.gsi|fnv64:1|obs1:00ff|0000000000000001012345\n", "obs1:00ff", {}},
        {"a digest that is no hexadecimal", "PSRC|1|/campo/a.gsi|fnv64:1|obs1:00ff|000000000000000g\n", "obs1:00ff", {}},
        {"upper-case digits", "PSRC|1|/campo/a.gsi|fnv64:1|obs1:00ff|000000000000000A\n", "obs1:00ff", {}},
    };
    for (const ObservedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The point is needed for the second half of the check: a source that no point names is
        // not written, and there would be nothing to read again.
        const Document d = readText(std::string(c.source) + "PT|42|1|2|3|d|9|1|5\nEND\n");
        ASSERT_EQ(d.pointSources.size(), 1u);
        EXPECT_EQ(d.pointSources[0]->observed, c.observed);
        EXPECT_EQ(d.pointSources[0]->sights, c.sights);
        std::string text;
        writeKZD(d, text);
        const Document again = readText(text.substr(text.find('\n') + 1));
        ASSERT_EQ(again.pointSources.size(), 1u);
        // Compared with the same expected values as the first reading, so a loss in writing shows
        // here and not above.
        EXPECT_EQ(again.pointSources[0]->observed, c.observed);
        EXPECT_EQ(again.pointSources[0]->sights, c.sights);
    }
}

} // namespace
} // namespace kz
