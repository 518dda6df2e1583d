// The feature-line module's commands are typed like every other: each has its catalog row
// with its aliases and description, each of its words reaches the module's factory, and the
// typed word starts the command at its first step.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/commands/api/command_catalog.h"
#include "core/design/featurelines/feature_line_commands.h"
#include "core/document/model/document.h"
#include "design/grading/terrain_fixtures.h"
#include "support/editor_session.h"

namespace {

struct BuiltCommand {
    const char* name;
    const char* aliases;
    const char* description;
    const char* firstPrompt; // on a drawing with a terrain and nothing selected
};

const BuiltCommand kBuilt[] = {
    {"LINHARECURSO", "LR FEATURELINE",
     "Linha de recurso (feature line): linha 3D com cota em cada vertice; converte polilinhas",
     "Primeiro ponto da linha de recurso [Objeto = converter polilinhas]"},
    {"LRELEV", "COTASLINHA ELEVEDIT",
     "Planilha de cotas da linha de recurso ou do greide do alinhamento (cota, rampa, terreno, corte/aterro)",
     "Selecione a linha de recurso, polilinha ou alinhamento"},
    {"LRSUP", "", "Cotas da linha pela superficie (com vertices intermediarios)",
     "Selecione objetos (Enter p/ terminar, T = todos)"},
    {"LRDECLIV", "", "Rampa constante entre dois vertices da linha de recurso",
     "Selecione a linha de recurso / polilinha"},
    {"LROFFSET", "", "Offset escalonado: linha paralela com desnivel ou rampa transversal",
     "Selecione a linha de recurso / polilinha"},
    {"TALUDELR", "GRADING", "Talude de corte/aterro a partir de uma linha de recurso ate o terreno",
     "Selecione a linha do topo do talude (linha, polilinha ou linha de recurso)"},
    {"GOTA", "WATERDROP FLUXO", "Gota d'agua: caminho do escoamento sobre a superficie",
     "Clique onde cai a gota d'agua (Enter = fim)"},
    {"SETASDECLIV", "SETAS", "Setas de declividade (sentido do escoamento e rampa %)",
     "Espacamento das setas (m) <10>"},
    {"BACIA", "CATCHMENT", "Bacia de contribuicao ate um ponto de saida (area, talvegue, desnivel)",
     "Raio de captura em torno do ponto de saida (m) <66.667>"},
    {"NIVELAREIXO", "NIVEIXO",
     "Nivelamento pelo eixo: alinhamento ou linha, com cota constante, greide ou cota por vertice (planilha)",
     "Selecione o alinhamento, a linha de recurso ou a polilinha"},
    // Without a window the calculators work out their remembered values at once and end.
    {"MANNING", "", "Dimensionamento de tubo, canal/valeta ou sarjeta (Manning)", "<none>"},
    {"RACIONAL", "", "Vazao de projeto pelo metodo racional (IDF, Kirpich)", "<none>"},
};

class FeatureLineCatalog : public kztest::EditorSession {};

TEST_F(FeatureLineCatalog, EveryBuiltCommandIsTypedWithItsAliases) {
    ed->doc.surfaces.push_back(kztest::flatTerrain());
    ed->doc.assignIds();
    for (const BuiltCommand& c : kBuilt) {
        const kz::CatalogRow* row = kz::findCatalogRow(c.name);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->aliases, c.aliases) << c.name;
        EXPECT_EQ(row->description, c.description) << c.name;
        EXPECT_NE(kz::makeFeatureTool(c.name), nullptr) << c.name;
        std::istringstream words(std::string(c.name) + " " + c.aliases);
        for (std::string word; words >> word;) {
            // A shared alias goes to the earlier row: "GRADING" is TALUDE's first.
            const std::string want = word == "GRADING" ? "TALUDE" : c.name;
            EXPECT_EQ(kz::resolveAlias(word), want) << word;
            if (want != c.name) continue;
            ed->selection.clear();
            line(word);
            EXPECT_EQ(prompt(), c.firstPrompt) << word;
            ed->cancelCommand();
        }
    }
    EXPECT_EQ(kz::makeFeatureTool("LINHA"), nullptr);
    EXPECT_EQ(kz::makeFeatureTool("LR"), nullptr) << "aliases are resolved before the factory is asked";
}

} // namespace
