/*
 * Runs checkSlopes on a single surface chosen by its index in the document and compares the
 * findings for its steep faces. A face counts as cut or fill by its height against the terrain
 * "TN", and as fill when there is no terrain. The gradient comes from the mesh, unless the surface
 * belongs to a platform whose record has side slopes.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "core/document/model/document.h"
#include "core/norms/project_checks.h"
#include "tests/norms/norm_mesh.h"

namespace {

TEST(SlopeChecks, IndicesOutOfRangeOrEmptySurfacesGiveNothing) {
    kz::Document doc;
    const kz::NormProfile p;
    doc.surfaces.push_back(kz::Surface{});
    // Index 0 is the empty surface; -1 and 1 lie just outside the list.
    for (int index : {-1, 0, 1}) EXPECT_TRUE(kz::checkSlopes(doc, index, p).empty()) << index;
}

TEST(SlopeChecks, WithoutTerrainASteepFaceIsJudgedAsFill) {
    kz::Document doc;
    // z = x is a plane of 45 degrees, 20 m high. Safety factor, gradient and missing berm all
    // fail, yet they share one finding.
    doc.surfaces.push_back(kztest::gridOf("COR-1", 20, 1, [](double x, double) { return x; }));
    const kz::NormProfile p;
    const auto list = kz::checkSlopes(doc, 0, p);
    ASSERT_EQ(list.size(), 1u);
    const kz::CheckIssue& c = list[0];
    EXPECT_EQ(c.category, "Talude de aterro");
    EXPECT_EQ(c.object, "COR-1");
    EXPECT_EQ(c.severity, 2);
    EXPECT_EQ(c.unit, "FS");
    EXPECT_LT(c.value, p.fsMin);
    EXPECT_NE(c.problem.find("FS estimado "), std::string::npos);
    EXPECT_NE(c.problem.find("inclina\xC3\xA7\xC3\xA3o 1V:1,00H mais \xC3\xADngreme que 1V:1,50H"), std::string::npos);
    EXPECT_NE(c.problem.find("m sem berma (limite 8,0 m)"), std::string::npos);
    EXPECT_NE(c.problem.find(" | altura "), std::string::npos);
    EXPECT_LE(c.viewRadius, 25);
    // A low face gives nothing, whatever its slope.
    kz::Document low;
    // Four cells of 0.1 m make a face only 0.4 m high at the same gradient.
    low.surfaces.push_back(kztest::gridOf("COR-1", 4, 0.1, [](double x, double) { return x; }));
    EXPECT_TRUE(kz::checkSlopes(low, 0, p).empty());
}

TEST(SlopeChecks, APlatformWithSlopesIsJudgedAtItsDesignGradient) {
    kz::Document doc;
    // The terrain at 30 m lies above the whole platform, whose top is at 20 m, so the face is a
    // cut.
    doc.surfaces.push_back(kztest::gridOf("TN", 20, 1, [](double, double) { return 30.0; }));
    doc.surfaces.push_back(kztest::gridOf("NIV-EIXO-3", 20, 1, [](double x, double) { return x; }));
    doc.meta["VOLEIXO:3"] = "talude=1;tCut=1.5;";
    const kz::NormProfile p;
    const auto list = kz::checkSlopes(doc, 1, p);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].category, "Talude de corte");
    // The last 8 characters hold the judged ratio: the recorded 1.50 replaces the 1.00 of the
    // mesh.
    EXPECT_EQ(list[0].problem.substr(list[0].problem.size() - 8), "1V:1,50H");
    // Without slopes in the record it is any design surface: the mesh's own gradient.
    doc.meta["VOLEIXO:3"] = "talude=0;tCut=1.5;";
    const auto plain = kz::checkSlopes(doc, 1, p);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].problem.substr(plain[0].problem.size() - 8), "1V:1,00H");
    // "NIV-EIXO-" without a number names no platform, even beside a record without one.
    doc.surfaces[1].name = "NIV-EIXO-";
    doc.meta["VOLEIXO:"] = "talude=1;tCut=1.5;";
    const auto none = kz::checkSlopes(doc, 1, p);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].problem.substr(none[0].problem.size() - 8), "1V:1,00H");
}

TEST(SlopeChecks, AtMostFortyFindingsPerSide) {
    std::vector<kz::Vec3> points;
    std::vector<int32_t> triangles;
    // The sides grow from 4 m to 4.44 m, so no two faces have the same area and their order is
    // fixed. The gaps between the squares keep them 45 separate faces.
    for (int k = 0; k < 45; ++k) kztest::addSquare(points, triangles, 10.0 * k, 0, 4 + 0.01 * k, 1);
    kz::Document doc;
    doc.surfaces.push_back(kztest::meshOf("COR-1", points, triangles));
    const auto list = kz::checkSlopes(doc, 0, kz::NormProfile{});
    ASSERT_EQ(list.size(), 40u);
    // The largest faces first: the last square (the largest) leads.
    EXPECT_GT(list.front().position.x, 10.0 * 44);
}

} // namespace
