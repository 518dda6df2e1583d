/*
 * Builds small documents by hand and compares the findings of checkPlatforms on them. A platform
 * is a "VOLEIXO:n" record in doc.meta together with the surface "NIV-EIXO-n", and its heights are
 * judged against the terrain surface "TN". The record refers to its source lines by entity id, so
 * the axis has to be added to the document before the record can be written. Findings are mostly
 * read by position, which makes their order part of the tested behaviour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/norms/project_checks.h"
#include "tests/norms/norm_mesh.h"

namespace {

TEST(PlatformChecks, ConsistencyTextsAndUnplacedFallbacks) {
    kz::Document doc;
    // The document holds no entities, so whatever ids the records give are dangling. Platform 5 is
    // built from side lines and platform 6 from a contour, which decides the words in the
    // parentheses of the message.
    doc.meta["VOLEIXO:5"] = "axis=999;lines=1;left=998;right=997;slope=2;";
    doc.meta["VOLEIXO:6"] = "axis=0;contour=1;left=0;lines=1;slope=2;";
    const kz::NormProfile p;
    const auto five = kz::checkPlatforms(doc, p, 5);
    ASSERT_EQ(five.size(), 2u);
    EXPECT_EQ(five[0].problem,
              "Linha de origem apagada (eixo e linha lateral): a plataforma n\xC3\xA3o pode ser refeita, corrigida nem movida; redesenhe a linha e use EDITARPLATAFORMA");
    // The literal is split before letters such as c, e and a because a hex escape takes in all hex
    // digits that follow: "\xADc" would be read as one escape.
    EXPECT_EQ(five[1].problem,
              "Superf\xC3\xAD" "cie NIV-EIXO-5 n\xC3\xA3o encontrada (apagada ou renomeada): volumes, se\xC3\xA7\xC3\xB5" "es e verifica\xC3\xA7\xC3\xA3o de taludes ficam sem base; refa\xC3\xA7" "a com EDITARPLATAFORMA");
    for (const kz::CheckIssue& c : five) {
        EXPECT_EQ(c.object, "Plataforma NIV-EIXO-5");
        EXPECT_EQ(c.unit, "");
        // With neither a line nor a surface to take a position from, the finding stays unplaced
        // and its view radius falls back to 10.
        EXPECT_DOUBLE_EQ(c.viewRadius, 10);
        EXPECT_FALSE(c.placed);
    }
    const auto six = kz::checkPlatforms(doc, p, 6);
    ASSERT_FALSE(six.empty());
    EXPECT_NE(six[0].problem.find("(eixo e contorno)"), std::string::npos);
    // Id 0 asks for all platforms at once; an id without a record gives an empty list.
    EXPECT_EQ(kz::checkPlatforms(doc, p, 0).size(), five.size() + six.size());
    EXPECT_TRUE(kz::checkPlatforms(doc, p, 7).empty());
}

TEST(PlatformChecks, EdgeStepsFallsAndSideSlopes) {
    kz::Document doc;
    // Both grids are flat squares of 10 x 10 m, so the platform lies 9 m above the terrain
    // everywhere.
    doc.surfaces.push_back(kztest::gridOf("TN", 10, 1, [](double, double) { return 0.0; }));
    doc.surfaces.push_back(kztest::gridOf("NIV-EIXO-1", 10, 1, [](double, double) { return 9.0; }));
    kz::Entity axis;
    axis.type = kz::EntLine;
    axis.vertices = {{0, 0, 0}, {10, 0, 0}};
    const int32_t id = doc.addEntity(axis).id;
    doc.meta["VOLEIXO:1"] = "axis=" + std::to_string(id) + ";slope=0;";
    kz::NormProfile p;
    auto list = kz::checkPlatforms(doc, p, 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].severity, 3); // 9 m above the berm height of 8
    EXPECT_EQ(list[0].problem.rfind("Plataforma sem taludes: borda em aterro com degrau vertical de 9,00 m", 0), 0u);
    EXPECT_EQ(list[1].problem, "Plataforma sem caimento (< 0,5%): \xC3\xA1gua de chuva pode empo\xC3\xA7" "ar; use CAIMENTOPLATAFORMA");
    EXPECT_TRUE(list[1].placed);
    // A berm height of 0 switches the comparison with it off, so the same 9 m step drops from
    // severity 3 to 2.
    p.alturaBerma = 0;
    EXPECT_EQ(kz::checkPlatforms(doc, p, 1)[0].severity, 2);
    p.taludes = false;
    p.rodovia = false;
    list = kz::checkPlatforms(doc, p, 1);
    ASSERT_EQ(list.size(), 0u); // no switch on: no falls either

    // A fresh profile brings back the switches turned off above.
    p = kz::NormProfile{};
    // Each value aims at one finding: the cut ratio 0.5 is steeper than 1.0, the fall of 12 %
    // exceeds 5 %, and the cross fall of 3.01 % only just passes 3 %. The fill ratio 1.5 equals
    // its limit, so the fill can fail by its safety factor alone.
    doc.meta["VOLEIXO:1"] = "axis=" + std::to_string(id) + ";talude=1;tCut=0.5;tFill=1.5;slope=12;cross=1;xs=3.01;";
    p.acessibilidade = true;
    p.aterroCoesao = 0; // the fill side reaches fs_min only at a gentler ratio than 1.5
    list = kz::checkPlatforms(doc, p, 1);
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[0].problem, "Talude de corte 0,50H:1V mais \xC3\xADngreme que 1,00H:1V do perfil (CORRIGIRTALUDES ajusta)");
    EXPECT_EQ(list[1].severity, 2);
    EXPECT_NE(list[1].problem.find("n\xC3\xA3o atinge o FS m\xC3\xADnimo 1,40"), std::string::npos);
    EXPECT_EQ(list[2].problem, "Caimento longitudinal de 12,00% acima do m\xC3\xA1ximo 5,00%");
    EXPECT_EQ(list[2].severity, 3);
    // Read from the back, since the list may hold further findings between the third and the last.
    EXPECT_EQ(list.back().problem, "Caimento transversal de 3,01% acima de 3% (piso externo)");
}

// The vertical step of a platform without side slopes is its largest cut or fill against the
// terrain, found where the difference has its corners (vertices and edge crossings) as every
// report finds it: a ridge over a valley steps 5 m where the diagonals cross with no vertex there,
// a terrain peak inside a platform triangle 6 m.
TEST(PlatformChecks, EdgeStepsAtVerticesAndEdgeCrossings) {
    // The corners are at 0, 5, 0 and 5 m, so the diagonal decides the height at the centre (5, 5):
    // split along corners 0-2 it is a valley at 0 m, split along 1-3 a ridge at 5 m. Two surfaces
    // over these points agree at every vertex and differ by 5 m only where the diagonals cross.
    const std::vector<kz::Vec3> valley = {{0, 0, 0}, {10, 0, 5}, {10, 10, 0}, {0, 10, 5}};
    const struct Case {
        const char* what;
        std::vector<kz::Vec3> terrain;
        std::vector<int32_t> terrainTriangles;
        std::vector<kz::Vec3> platform;
        std::vector<int32_t> platformTriangles;
        std::vector<std::string> steps;
    } cases[] = {
        {"a ridge over a valley",
         valley,
         {0, 1, 2, 0, 2, 3},
         valley,
         {0, 1, 3, 1, 2, 3},
         {"Plataforma sem taludes: borda em aterro com degrau vertical de 5,00 m"}},
        {"a valley under a ridge",
         valley,
         {0, 1, 3, 1, 2, 3},
         valley,
         {0, 1, 2, 0, 2, 3},
         {"Plataforma sem taludes: borda em corte com degrau vertical de 5,00 m"}},
        {"a terrain peak inside a platform triangle",
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {6, 4, 8}},
         {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4},
         {{0, 0, 2}, {10, 0, 2}, {10, 10, 2}, {0, 10, 2}},
         {0, 1, 2, 0, 2, 3},
         {"Plataforma sem taludes: borda em corte com degrau vertical de 6,00 m",
          "Plataforma sem taludes: borda em aterro com degrau vertical de 2,00 m"}},
    };
    // In the third case the platform lies at 2 m: the peak of 8 m gives a cut of 8 - 2 = 6 m and
    // the terrain corners at 0 m a fill of 2 m, with the cut listed first.
    for (const Case& c : cases) {
        kz::Document doc;
        doc.surfaces.push_back(kztest::meshOf("TN", c.terrain, c.terrainTriangles));
        doc.surfaces.push_back(kztest::meshOf("NIV-EIXO-1", c.platform, c.platformTriangles));
        kz::Entity axis;
        axis.type = kz::EntLine;
        axis.vertices = {{0, 0, 0}, {10, 0, 0}};
        const int32_t id = doc.addEntity(axis).id;
        doc.meta["VOLEIXO:1"] = "axis=" + std::to_string(id) + ";slope=2;";
        kz::NormProfile p;
        // Leaves the slope checks on, which are the ones that report steps.
        p.rodovia = p.acessibilidade = false;
        std::vector<std::string> steps;
        // Other categories are dropped so that the count below concerns steps alone.
        for (const kz::CheckIssue& issue : kz::checkPlatforms(doc, p, 1))
            if (issue.category == "Talude da plataforma") steps.push_back(issue.problem);
        ASSERT_EQ(steps.size(), c.steps.size()) << c.what;
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_EQ(steps[i].rfind(c.steps[i], 0), 0u) << c.what << ": " << steps[i];
    }
}

} // namespace
