/*
 * Checks how triangles in a DXF become terrain surfaces. 3DFACE objects are gathered by layer and
 * a polyface mesh stands by itself, and either gives a Surface only with enough triangles: four on
 * a layer make one while three stay closed polylines, and a mesh or a direct call to
 * buildTinFromTriangles needs two. Corners are joined by a millimetre key. The remaining tests fix
 * how the surfaces are named and in which order they come.
 */
#include "core/io/dxf/dxf_read_tin.h"

#include <gtest/gtest.h>

#include "io/dxf/dxf_test_support.h"

namespace kz {
namespace {

using test::dxfEntities;
using test::dxfPairs;
using test::readDxfText;
using Pairs = std::vector<std::pair<int, std::string>>;

// Takes three or four corners. With three, the last is repeated as the fourth, which is how a
// 3DFACE states a triangle. to_string keeps six decimals, enough for the 20.0004 used below.
std::string face(const std::string& layer, std::vector<Vec3> c) {
    if (c.size() == 3) c.push_back(c[2]);
    Pairs p = {{0, "3DFACE"}, {8, layer}};
    for (int k = 0; k < 4; ++k) {
        const Vec3& v = c[size_t(k)];
        p.insert(p.end(),
                 {{10 + k, std::to_string(v.x)}, {20 + k, std::to_string(v.y)}, {30 + k, std::to_string(v.z)}});
    }
    return dxfPairs(p);
}

TEST(DxfTin, FacesOnALayerBecomeASurface) {
    std::string body;
    body += face("TERRENO", {{0, 0, 1}, {10, 0, 2}, {0, 10, 3}});
    body += face("TERRENO", {{10, 0, 2}, {10, 10, 4}, {0, 10, 3}});
    body += face("TERRENO", {{10, 0, 2}, {20, 0, 5}, {10, 10, 4}});
    body += face("TERRENO", {{20, 0, 5}, {20.0004, 10, 6}, {10, 10, 4}});
    Document doc;
    const auto r = readDxfText(doc, dxfEntities(body));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(doc.surfaces.size(), 1u);
    const Surface& s = doc.surfaces[0];
    EXPECT_EQ(s.name, "TERRENO");
    EXPECT_EQ(s.styleName, doc.surfaceStyles.front().name);
    EXPECT_EQ(s.triangles.size(), 12u);
    // Four triangles name 12 corners, but shared ones are joined, leaving 6 points.
    EXPECT_EQ(s.vertices.size(), 6u);
    EXPECT_FALSE(s.borderEdges.empty());
    // Surfaces have a counter of their own and do not add to this one.
    EXPECT_EQ(r.added, 0);
    EXPECT_EQ(doc.importedSurfaceCount, 1);
    double z = 0;
    EXPECT_TRUE(s.elevationAt({5, 5}, z));
}

TEST(DxfTin, OrientationDuplicatesAndQuads) {
    DxfFaceSet set;
    set.add({{{0, 0, 0}, {0, 10, 0}, {10, 0, 0}}});    // clockwise
    set.add({{{0, 0, 0}, {0.0004, 0, 0}, {5, 5, 0}}}); // two corners on one millimetre key
    ASSERT_EQ(set.triangles.size(), 3u);
    // The corners went in clockwise as 0, 1, 2; they are stored as 0, 2, 1, which is
    // counter-clockwise.
    EXPECT_EQ(set.triangles[1], 2);
    // The second face collapses, since 0 and 0.0004 round to the same millimetre, and stores no
    // indexes. triangleCount still includes it, so it gives 2 while the list holds one triangle.
    EXPECT_EQ(set.triangleCount(), 2u);

    Document doc;
    ASSERT_TRUE(readDxfText(doc,
                            dxfEntities(face("Q", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}) +
                                        face("Q", {{10, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 10, 0}})))
                    .ok);
    ASSERT_EQ(doc.surfaces.size(), 1u);
    // Two quads are split into two triangles each, 4 * 3 = 12 indexes, and so reach the number
    // that makes a surface.
    EXPECT_EQ(doc.surfaces[0].triangles.size(), 12u);
}

TEST(DxfTin, FewFacesBecomePolylines) {
    std::string body;
    for (int k = 0; k < 3; ++k) body += face("RASCUNHO", {{double(k), 0, 0}, {k + 1.0, 0, 0}, {double(k), 1, 0}});
    Document doc;
    const auto r = readDxfText(doc, dxfEntities(body));
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(doc.surfaces.empty());
    ASSERT_EQ(doc.entities.size(), 3u);
    EXPECT_EQ(r.added, 3);
    EXPECT_TRUE(doc.entities.items()[0].closed);
    EXPECT_EQ(doc.entities.items()[0].layer, "RASCUNHO");
}

TEST(DxfTin, UniqueNamesWhateverTheOrder) {
    Document doc;
    Surface a, b;
    a.name = "TIN (2)";
    b.name = "TIN";
    doc.surfaces = {a, b};
    const std::vector<DxfTriangle> t = {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}};
    ASSERT_TRUE(buildTinFromTriangles(doc, "", t));
    // An empty name becomes TIN. TIN and TIN (2) are taken, though listed in reverse order, so the
    // next free number is 3.
    EXPECT_EQ(doc.surfaces.back().name, "TIN (3)");
    ASSERT_TRUE(buildTinFromTriangles(doc, "TIN", t));
    EXPECT_EQ(doc.surfaces.back().name, "TIN (4)");
    // One triangle is too few for a surface.
    EXPECT_FALSE(buildTinFromTriangles(doc, "X", {t[0]}));
}

TEST(DxfTin, PolyfaceMeshes) {
    const auto mesh = [](const std::vector<std::array<int, 4>>& faces) {
        Pairs p = {{0, "POLYLINE"}, {8, "MALHA"}, {66, "1"}, {70, "64"}};
        const double v[4][3] = {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}};
        for (const auto& c : v)
            p.insert(p.end(),
                     {{0, "VERTEX"},
                      {10, std::to_string(c[0])},
                      {20, std::to_string(c[1])},
                      {30, std::to_string(c[2])},
                      {70, "192"}});
        for (const auto& f : faces) {
            p.insert(p.end(), {{0, "VERTEX"}, {70, "128"}});
            for (int k = 0; k < 4; ++k) p.push_back({71 + k, std::to_string(f[size_t(k)])});
        }
        p.push_back({0, "SEQEND"});
        return dxfPairs(p);
    };
    // Face indexes count from 1, and a negative one only hides an edge, so 1, 2, -3, 4 is a full
    // quad. In 1, 2, 0, 4 the 0 must not be skipped over: reading 1, 2, 4 would give a second
    // triangle and so a surface. Index 9 is outside the four vertices, but 1, 2, 3 still counts
    // and with 1, 3, 4 makes two.
    const std::pair<std::vector<std::array<int, 4>>, size_t> cases[] = {{{{1, 2, 3, 0}}, 0},
                                                                        {{{1, 2, -3, 4}}, 1},
                                                                        {{{1, 2, 0, 4}, {1, 2, 3, 0}}, 0},
                                                                        {{{1, 2, 3, 9}, {1, 3, 4, 0}}, 1}};
    for (const auto& [faces, surfaces] : cases) {
        Document doc;
        ASSERT_TRUE(readDxfText(doc, dxfEntities(mesh(faces))).ok);
        EXPECT_EQ(doc.surfaces.size(), surfaces);
        if (surfaces) {
            EXPECT_EQ(doc.surfaces[0].name, "MALHA");
        }
    }
}

// The surfaces come in the order the file first names their layer or gives its mesh, never in
// name order: the terrain a file gives first (TN) stays the first surface, which the terrain
// choices of the profile and cut map take by default.
TEST(DxfTin, SurfacesInTheFilesOrder) {
    // Two quads give four triangles, just enough; with three the layer would come out as polylines
    // and there would be no surface name to compare.
    const auto layerFaces = [](const std::string& layer, double z) {
        std::string out;
        for (int i = 0; i < 2; ++i) {
            const double x = 10.0 * i;
            out += face(layer, {{x, 0, z}, {x + 10, 0, z}, {x + 10, 10, z}, {x, 10, z}});
        }
        return out;
    };
    const std::string mesh = dxfPairs({{0, "POLYLINE"}, {8, "MALHA"}, {66, "1"}, {70, "64"},
                                       {0, "VERTEX"}, {10, "0"}, {20, "0"}, {30, "1"}, {70, "192"},
                                       {0, "VERTEX"}, {10, "9"}, {20, "0"}, {30, "1"}, {70, "192"},
                                       {0, "VERTEX"}, {10, "9"}, {20, "9"}, {30, "1"}, {70, "192"},
                                       {0, "VERTEX"}, {10, "0"}, {20, "9"}, {30, "1"}, {70, "192"},
                                       {0, "VERTEX"}, {70, "128"}, {71, "1"}, {72, "2"}, {73, "3"}, {74, "4"},
                                       {0, "SEQEND"}});
    struct Case {
        std::string body;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {layerFaces("TN", 100) + layerFaces("PROJ", 101), {"TN", "PROJ"}},
        {layerFaces("PROJ", 101) + layerFaces("TN", 100), {"PROJ", "TN"}},
        // A layer's faces need not come together: the layer keeps the place of its first face.
        {face("Z", {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}) + layerFaces("A", 1) +
             face("Z", {{1, 0, 1}, {2, 0, 1}, {2, 1, 1}, {1, 1, 1}}),
         {"Z", "A"}},
        {layerFaces("TN", 100) + mesh + layerFaces("B", 5), {"TN", "MALHA", "B"}},
        {mesh + layerFaces("TN", 100), {"MALHA", "TN"}},
    };
    for (const Case& c : cases) {
        Document doc;
        ASSERT_TRUE(readDxfText(doc, dxfEntities(c.body)).ok);
        std::vector<std::string> names;
        for (const Surface& s : doc.surfaces) names.push_back(s.name);
        // Z has only two triangles in each of its two places, so its name appears here only if
        // both parts are joined before the number is checked.
        EXPECT_EQ(names, c.names);
    }
}

} // namespace
} // namespace kz
