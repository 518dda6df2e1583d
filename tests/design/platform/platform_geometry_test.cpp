/*
 * Checks the geometry and lookups beneath the platform commands without an editor: small documents
 * are filled by hand and passed straight to the functions. One group covers outlines, edges and
 * intersections. Another builds a platform axis from a record and compares the merged station
 * list, its limits and the errors reported. The lookup tests go the other way, from selected
 * entities, a point, an alignment's name or a table back to the number in the "VOLEIXO:n" key,
 * where 0 means no platform was found.
 */
#include <gtest/gtest.h>

#include "core/design/platform/platform_axis.h"
#include "core/design/platform/platform_geometry.h"
#include "core/design/platform/platform_state.h"
#include "core/document/model/document.h"
#include "core/document/model/platform_records.h"
#include "core/host/process_state.h"

using namespace kz;

namespace {

// Layer "0" and an open polyline are the defaults, so a test states only what matters to it.
Entity poly(std::vector<Vec3> v, bool closed = false, int32_t type = EntPolyline) {
    Entity e = makeEntity(type, "0");
    e.vertices = std::move(v);
    e.closed = closed;
    return e;
}

} // namespace

TEST(PlatformGeometry, ClosedOutlinesEdgesAndSuffixes) {
    // A polyline counts as closed when its last vertex repeats the first, even without the flag;
    // two coincident vertices are not enough, and a line entity is refused even with the flag set.
    // The cast gives the temporary an address, which is valid until the end of the statement.
    EXPECT_TRUE(isClosedPolyline(&static_cast<const Entity&>(poly({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}))));
    EXPECT_FALSE(isClosedPolyline(&static_cast<const Entity&>(poly({{0, 0, 0}, {0, 0, 0}}))));
    EXPECT_FALSE(isClosedPolyline(&static_cast<const Entity&>(poly({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, true, EntLine))));
    EXPECT_FALSE(isClosedPolyline(nullptr));
    const Entity sq = poly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    const OutlineEdge e = nearestOutlineEdge(sq, {5, 5}); // equidistant from all: the first
    EXPECT_EQ(e.a, (Vec2{0, 0}));
    EXPECT_EQ(e.mid, (Vec2{5, 0}));
    EXPECT_EQ(nearestOutlineEdge(sq, {5, 11}).mid, (Vec2{5, 10}));
    // The name must hold something before the suffix, and the case has to match.
    EXPECT_FALSE(hasLayerSuffix("-PROJ", "-PROJ"));
    EXPECT_TRUE(hasLayerSuffix("PRF-EIXO-1-PROJ", "-PROJ"));
    EXPECT_FALSE(hasLayerSuffix("prf-eixo-1-proj", "-PROJ"));
    EXPECT_EQ(nearestRingEdge({}, {0, 0}), -1);
    // The index is that of the edge's first vertex: edge 1 runs from (10,0) to (10,10), half a
    // metre from the point. An empty ring gives -1, so callers must check before indexing.
    EXPECT_EQ(nearestRingEdge({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {10.5, 5}), 1);
    Vec2 x;
    double t = 0, u = 0;
    ASSERT_TRUE(lineSegIntersect({0, 0}, {10, 0}, {5, -5}, {5, 5}, x, t, u));
    EXPECT_EQ(x, (Vec2{5, 0}));
    // t is the fraction along the first segment and u along the second; both cross at their middle
    // here. Parallel segments give no intersection.
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_DOUBLE_EQ(u, 0.5);
    EXPECT_FALSE(lineSegIntersect({0, 0}, {10, 0}, {0, 1}, {10, 1}, x, t, u));
    EXPECT_EQ(nearestPolylineEnd({9, 0}, {{0, 0}, {5, 5}, {10, 0}}), (Vec2{10, 0}));
}

TEST(PlatformGeometry, CurrentParametersBelongToTheRun) {
    // The state is shared by the whole process, so an earlier test could have left values in it;
    // the first reset makes the defaults checked here independent of test order.
    resetProcessState();
    EXPECT_TRUE(platformModule().currentVolAxis.secFit);
    platformModule().currentVolAxis.z0 = 55;
    platformModule().editingPlatform = true;
    resetProcessState();
    EXPECT_EQ(platformModule().currentVolAxis.z0, 0);
    EXPECT_FALSE(platformModule().editingPlatform);
}

// The station list of 12 m and 400 m axes: calculation steps 0.5 and 5, the section and station
// intervals merged, the ends always there.
TEST(PlatformGeometry, StationLists) {
    struct Case {
        double length, secInt, stInt;
        double step;
        size_t count;
    } cases[] = {
        {12, 20, 20, 0.5, 25},
        {400, 20, 20, 5, 81},
        {400, 7, 0, 5, 81 + 58 - 12},    // the multiples of 35 coincide
        {400.03, 20, 20, 5, 81 + 1 - 1}, // 400 drops: 0.03 short of the end
    };
    for (const Case& c : cases) {
        Document doc;
        Entity axis = poly({{0, 0, 0}, {c.length, 0, 0}});
        const int32_t id = doc.addEntity(axis).id;
        VolAxisParams p;
        p.axis = id;
        p.secInt = c.secInt;
        p.stInt = c.stInt;
        PlatformAxis a;
        std::string error;
        ASSERT_TRUE(buildPlatformAxis(doc, p, a, error)) << error;
        EXPECT_DOUBLE_EQ(a.step, c.step);
        EXPECT_EQ(a.stations.front(), 0);
        EXPECT_DOUBLE_EQ(a.stations.back(), c.length);
        EXPECT_EQ(a.stations.size(), c.count) << c.length << " " << c.secInt;
    }
}

TEST(PlatformGeometry, BoundedStationsAndRefusedValues) {
    Document doc;
    const int32_t id = doc.addEntity(poly({{0, 0, 0}, {1000, 0, 0}})).id;
    VolAxisParams p;
    p.axis = id;
    // A millionth of a metre over 1000 m would ask for a thousand million stations. The build
    // still succeeds, with the count held down and a note left for the user.
    p.step = 1e-6;
    PlatformAxis a;
    std::string error;
    ASSERT_TRUE(buildPlatformAxis(doc, p, a, error));
    // The bound applies to the calculation step; the 200 leaves room for the section and station
    // intervals merged in afterwards.
    EXPECT_LE(a.stations.size(), size_t(kMaxPlatformStations) + 200);
    EXPECT_NE(a.note.find("elevado"), std::string::npos);
    p.step = 0;
    // A NaN fails every ordinary comparison, so a plain range test could let it through; it must
    // be refused with the field's name.
    p.wl = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(buildPlatformAxis(doc, p, a, error));
    EXPECT_EQ(error, "Valor invalido no registro da plataforma: wl.");
    // The width is made valid again so that the next error can only come from the 5 mm centre
    // line.
    p.wl = 10;
    const int32_t tiny = doc.addEntity(poly({{0, 0, 0}, {0.005, 0, 0}})).id;
    p.axis = tiny;
    EXPECT_FALSE(buildPlatformAxis(doc, p, a, error));
    EXPECT_EQ(error, "Linha de centro muito curta.");
}

TEST(PlatformLookups, GeometryAndNearestStation) {
    Document doc;
    VolAxisParams a, b;
    // One platform is known by its centre line, the other by its side lines, and a selection of
    // either kind must lead to its record.
    a.axis = 5;
    a.an0 = "EIXO-A";
    b.left = 9;
    b.right = 9;
    b.an0 = "EIXO-B";
    doc.meta["VOLEIXO:10"] = writeVolAxisParams(a);
    doc.meta["VOLEIXO:2"] = writeVolAxisParams(b);
    EXPECT_EQ(platformOfSelectedGeometry(doc, {5}), 10);
    EXPECT_EQ(platformOfSelectedGeometry(doc, {9}), 2);
    EXPECT_EQ(platformOfSelectedGeometry(doc, {3}), 0);
    for (const char* name : {"EIXO-A", "EIXO-B"}) {
        Alignment al;
        al.name = name;
        // Both alignments get the same points so that distance cannot decide; the name held in
        // each record ties it to its alignment.
        al.pis = {{0, 0}, {100, 0}};
        al.rebuildElements();
        doc.alignments.push_back(al);
    }
    double station = -1;
    // Both axes lie at the same distance: the key "VOLEIXO:10" sorts first.
    EXPECT_EQ(nearestPlatformStation(doc, {40, 3}, station), 10);
    EXPECT_NEAR(station, 40, 1e-9);
    EXPECT_EQ(platformUsingAlignment(doc, "EIXO-B"), 2);
}

// S1 at station 35, not drawn, and S2 at station 80 add the stations 35 and 80.
TEST(PlatformGeometry, SectionListAddsItsStations) {
    // The trailing "!" turns the drawing of a section off. An item without "@" is skipped, while
    // "S3@" is kept with station 0, so three of the four items remain.
    const std::vector<PlatformSectionSpec> list = parseSectionList("S1@35.000!/S2@80.000/junk/S3@/");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FALSE(list[0].graphic);
    EXPECT_EQ(list[1].station, 80);
    EXPECT_EQ(list[2].station, 0);
    Document doc;
    VolAxisParams p;
    p.axis = doc.addEntity(poly({{0, 0, 0}, {100, 0, 0}})).id;
    p.secList = "S1@35.000!/S2@80.000/";
    // With both intervals at 0, only the step's 0, 50 and 100 and the listed sections can supply
    // stations. A section that is not drawn still adds its own.
    p.stInt = 0;
    p.secInt = 0;
    p.step = 50;
    PlatformAxis a;
    std::string error;
    ASSERT_TRUE(buildPlatformAxis(doc, p, a, error));
    EXPECT_EQ(a.stations, (std::vector<double>{0, 35, 50, 80, 100}));
}

// A table the build drew belongs to the platform its record names as owner; a damaged record
// (fewer than eight fields) to none.
TEST(PlatformLookups, TablesByTheirOwnerKey) {
    Document doc;
    VolAxisParams a, b;
    doc.meta["VOLEIXO:1"] = writeVolAxisParams(a);
    doc.meta["VOLEIXO:2"] = writeVolAxisParams(b);
    Entity t = makeEntity(EntLine, "TABELAS");
    t.vertices = {{0, 0, 0}, {1, 0, 0}};
    // The group number links the entity to its table's record, "TABELA:7".
    t.group = 7;
    const int32_t id = doc.addEntity(t).id;
    const std::string sep(1, '\x1e');
    doc.meta["TABELA:7"] =
        "Titulo" + sep + "TABELAS" + sep + "VOLEIXO:2" + sep + "0 0" + sep + "1" + sep + "5" + sep + "A" + sep + "x";
    EXPECT_EQ(platformOfSelection(doc, {id}, true, 40), 2);
    // The owner is still readable in the third field, yet the shortened record must not be used to
    // pick a platform.
    doc.meta["TABELA:7"] = "Titulo" + sep + "TABELAS" + sep + "VOLEIXO:2";
    EXPECT_EQ(platformOfSelection(doc, {id}, true, 40), 0);
    EXPECT_EQ(platformOfSelection(doc, {}, false, 40), 0); // two platforms: no default
}
