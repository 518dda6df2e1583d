#include <gtest/gtest.h>

#include "core/document/model/document.h"
#include "core/norms/project_checks.h"
#include "tests/norms/norm_mesh.h"

namespace {

TEST(PlatformChecks, ConsistencyTextsAndUnplacedFallbacks) {
    kz::Document doc;
    doc.meta["VOLEIXO:5"] = "axis=999;lines=1;left=998;right=997;slope=2;";
    doc.meta["VOLEIXO:6"] = "axis=0;contour=1;left=0;lines=1;slope=2;";
    const kz::NormProfile p;
    const auto five = kz::checkPlatforms(doc, p, 5);
    ASSERT_EQ(five.size(), 2u);
    EXPECT_EQ(five[0].problem,
              "Linha de origem apagada (eixo e linha lateral): a plataforma nao pode ser refeita, corrigida nem "
              "movida; redesenhe a linha e use EDITARPLATAFORMA");
    EXPECT_EQ(five[1].problem,
              "Superficie NIV-EIXO-5 nao encontrada (apagada ou renomeada): volumes, secoes e verificacao de taludes "
              "ficam sem base; refaca com EDITARPLATAFORMA");
    for (const kz::CheckIssue& c : five) {
        EXPECT_EQ(c.object, "Plataforma NIV-EIXO-5");
        EXPECT_EQ(c.unit, "");
        EXPECT_DOUBLE_EQ(c.viewRadius, 10);
        EXPECT_FALSE(c.placed);
    }
    const auto six = kz::checkPlatforms(doc, p, 6);
    ASSERT_FALSE(six.empty());
    EXPECT_NE(six[0].problem.find("(eixo e contorno)"), std::string::npos);
    EXPECT_EQ(kz::checkPlatforms(doc, p, 0).size(), five.size() + six.size());
    EXPECT_TRUE(kz::checkPlatforms(doc, p, 7).empty());
}

TEST(PlatformChecks, EdgeStepsFallsAndSideSlopes) {
    kz::Document doc;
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
    EXPECT_EQ(list[0].problem.rfind("Plataforma sem taludes: borda em aterro com degrau vertical de 9.00 m", 0), 0u);
    EXPECT_EQ(list[1].problem, "Plataforma sem caimento (< 0.5%): agua de chuva pode empocar; use CAIMENTOPLATAFORMA");
    EXPECT_TRUE(list[1].placed);
    p.alturaBerma = 0;
    EXPECT_EQ(kz::checkPlatforms(doc, p, 1)[0].severity, 2);
    p.taludes = false;
    p.rodovia = false;
    list = kz::checkPlatforms(doc, p, 1);
    ASSERT_EQ(list.size(), 0u); // no switch on: no falls either

    p = kz::NormProfile{};
    doc.meta["VOLEIXO:1"] = "axis=" + std::to_string(id) + ";talude=1;tCut=0.5;tFill=1.5;slope=12;cross=1;xs=3.01;";
    p.acessibilidade = true;
    p.aterroCoesao = 0; // the fill side reaches fs_min only at a gentler ratio than 1.5
    list = kz::checkPlatforms(doc, p, 1);
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[0].problem, "Talude de corte 0.50H:1V mais ingreme que 1.00H:1V do perfil (CORRIGIRTALUDES ajusta)");
    EXPECT_EQ(list[1].severity, 2);
    EXPECT_NE(list[1].problem.find("nao atinge o FS minimo 1.40"), std::string::npos);
    EXPECT_EQ(list[2].problem, "Caimento longitudinal de 12.00% acima do maximo 5.00%");
    EXPECT_EQ(list[2].severity, 3);
    EXPECT_EQ(list.back().problem, "Caimento transversal de 3.01% acima de 3% (piso externo)");
}

} // namespace
