/*
 * Tests the commands that change colour, layer, lineweight, linetype, point style and surface
 * style. They follow one pattern: select something or nothing, type the command and its answers,
 * check the document and the printed line, and often type U to see the change go back in one step.
 * What is selected decides the target: a lineweight or linetype goes to the selected objects, and
 * without a selection to the current setting or to a layer. Refused answers matter as much as
 * accepted ones, because they must leave the document as it was.
 */
#include <string>
#include <vector>

#include "core/commands/layers/layer_commands.h"
#include "core/document/model/document.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

using Layers = CommandSession;

struct ColorCase {
    const char* typed;
    int32_t color; // 0: refused
};

TEST_F(Layers, ColorAnswers) {
    // 256 is ByLayer, also reached by name in either case or by a prefix such as "Cam". A fraction
    // is dropped, so "3,5" gives 3.
    const ColorCase cases[] = {{"camada", 256}, {"CAMADA", 256}, {"Cam", 256}, {"256", 256}, {"BYLAYER", 256},
                               {"3,5", 3},      {"12", 12},      {"0", 0},     {"257", 0},   {"azul", 0}};
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const int32_t id = addLine();
        // 5 is not an expected value in the table, so a refused answer can be told from an applied
        // one.
        ed->doc.findEntity(id)->color = 5;
        ed->selection = {id};
        line("COR");
        const size_t from = mark();
        line(c.typed);
        if (c.color == 0) {
            EXPECT_TRUE(printedSince(from, "Cor invalida."));
            EXPECT_EQ(running(), "COR");
            EXPECT_EQ(ed->doc.findEntity(id)->color, 5);
            // A refused colour leaves COR asking; without Esc the next case would type into the
            // old command.
            key(kz::Key::Esc);
        } else {
            EXPECT_EQ(running(), "");
            EXPECT_EQ(ed->doc.findEntity(id)->color, c.color);
            EXPECT_TRUE(ed->selection.empty());
        }
    }
}

// COGO points are stored apart from the entities. Having one in the selection must not stop the
// line from being coloured.
TEST_F(Layers, ColorSkipsCogoPointsAndUndoesAsOneStep) {
    const int32_t lineId = addLine();
    addCogo(1, 0, 0, 0);
    const int32_t pointId = ed->doc.points.back().id;
    ed->selection = {lineId, pointId};
    line("COR");
    line("4");
    EXPECT_EQ(ed->doc.findEntity(lineId)->color, 4);
    line("U");
    EXPECT_EQ(ed->doc.findEntity(lineId)->color, 256);
    line("REFAZER");
    EXPECT_EQ(ed->doc.findEntity(lineId)->color, 4);
}

TEST_F(Layers, ToLayerMakesTheLayerAndCounts) {
    const int32_t a = addLine(), b = addLine();
    ed->selection = {a, b};
    line("PARACAMADA");
    // The whole answer is the layer name, space included.
    line("Cerca Nova");
    EXPECT_TRUE(printed("2 objeto(s) movido(s) para Cerca Nova"));
    ASSERT_NE(ed->doc.findLayer("Cerca Nova"), nullptr);
    EXPECT_EQ(ed->doc.findLayer("Cerca Nova")->color, 7);
    EXPECT_EQ(ed->doc.findEntity(a)->layer, "Cerca Nova");
    // One undo takes back both the move and the new layer.
    line("U");
    EXPECT_EQ(ed->doc.findLayer("Cerca Nova"), nullptr);
    EXPECT_EQ(ed->doc.findEntity(a)->layer, "0");
}

TEST_F(Layers, LayerTableOnTheCommandLine) {
    line("-CAMADA");
    EXPECT_EQ(running(), "CAMADA");
    // N creates the layer with the given colour and makes it current.
    line("N RUA 3");
    ASSERT_NE(ed->doc.findLayer("RUA"), nullptr);
    EXPECT_EQ(ed->doc.findLayer("RUA")->color, 3);
    EXPECT_EQ(ed->doc.currentLayer, "RUA");
    line("A 0");
    // N on an existing layer keeps its colour, 3 rather than 5, but still makes it current.
    line("N RUA 5");
    EXPECT_EQ(ed->doc.findLayer("RUA")->color, 3);
    EXPECT_EQ(ed->doc.currentLayer, "RUA");
    line("C RUA 5");
    EXPECT_EQ(ed->doc.findLayer("RUA")->color, 5);
    line("D RUA");
    EXPECT_FALSE(ed->doc.findLayer("RUA")->on);
    size_t from = mark();
    // L alone lists the layers; with a name, as below, it turns that layer on.
    line("L");
    EXPECT_TRUE(printedSince(from, "  0  cor 7"));
    EXPECT_TRUE(printedSince(from, "  RUA  cor 5  (desligada)  <atual>"));
    line("L RUA");
    EXPECT_TRUE(ed->doc.findLayer("RUA")->on);
    from = mark();
    line("RUA");
    EXPECT_TRUE(printedSince(from, "Informe o nome da camada."));
    line("X RUA");
    EXPECT_TRUE(printedSince(from, "Opcao invalida."));
    // Without a colour, C changes nothing.
    line("C RUA");
    EXPECT_EQ(ed->doc.findLayer("RUA")->color, 5);
    // A layer that does not exist is not created by turning it off, and the command goes on
    // asking.
    line("D NADA");
    EXPECT_EQ(ed->doc.findLayer("NADA"), nullptr);
    EXPECT_EQ(running(), "CAMADA");
    line("");
    EXPECT_EQ(running(), "");
}

TEST_F(Layers, LayerColourTakesOnlyAnIndex) {
    // Stricter than COR: 256 and fractions are refused here, since a layer has no ByLayer to fall
    // back on. A refused colour also stops N and C from creating the layer.
    for (const char* answer : {"N X 0", "N X -1", "N X 256", "N X 3,5", "N X sete", "C Y -7", "C Y 300"}) {
        SCOPED_TRACE(answer);
        line("-CAMADA");
        const size_t from = mark();
        line(answer);
        EXPECT_TRUE(printedSince(from, "Cor invalida: use um numero de 1 a 255."));
        EXPECT_EQ(ed->doc.findLayer("X"), nullptr);
        EXPECT_EQ(ed->doc.findLayer("Y"), nullptr);
        line("");
    }
    int32_t color = 0;
    EXPECT_TRUE(kz::parseLayerColor("255", color));
    EXPECT_EQ(color, 255);
}

struct WeightCase {
    const char* typed;
    // The marker for refusal is -100 because -1 (by layer) and -3 (default) are real results.
    int32_t value; // -100: refused
};

TEST_F(Layers, LineweightAnswers) {
    // Millimetres are stored in hundredths: 0,35 becomes 35, and 0.005 is half a hundredth,
    // rounded up to 1. 2.11 is accepted and 2.12 refused.
    const WeightCase cases[] = {{"0,35", 35},   {"2.11", 211},     {"0", 0},        {"0.005", 1},
                                {"c", -1},      {"PorCamada", -1}, {"P", -3},       {"default", -3},
                                {"2.12", -100}, {"-0.1", -100},    {"grossa", -100}};
    for (const WeightCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const int32_t id = addLine();
        ed->doc.findEntity(id)->lineweight = 50;
        ed->selection = {id};
        line("ESPESSURA");
        const size_t from = mark();
        line(c.typed);
        if (c.value == -100) {
            EXPECT_TRUE(printedSince(from, "Valor invalido."));
            EXPECT_EQ(ed->doc.findEntity(id)->lineweight, 50);
            key(kz::Key::Esc);
        } else {
            EXPECT_EQ(ed->doc.findEntity(id)->lineweight, c.value);
            // Unlike COR, which clears the selection once it succeeds.
            EXPECT_EQ(ed->selection.size(), 1u); // the selection stays
        }
        ed->selection.clear();
    }
}

// With nothing selected the value becomes the document's current lineweight, and that too can be
// undone.
TEST_F(Layers, LineweightWithoutSelectionSetsTheCurrentOne) {
    line("ESPESSURA");
    line("0,5");
    EXPECT_EQ(ed->doc.currentLineweight, 50);
    EXPECT_TRUE(printed("Espessura atual: 0,50 mm."));
    line("U");
    EXPECT_EQ(ed->doc.currentLineweight, -1);
}

TEST_F(Layers, LinetypeOfTheSelectionAndOfALayer) {
    // Guards the index 1 used below.
    ASSERT_GE(ed->doc.linetypes.size(), 2u);
    const std::string dashed = ed->doc.linetypes[1].name;
    const int32_t id = addLine();
    ed->selection = {id};
    answer({"TIPOLINHA", dashed, "2", "0"}); // a global scale of 0 keeps the one there is
    EXPECT_EQ(ed->doc.findEntity(id)->linetype, dashed);
    EXPECT_EQ(ed->doc.findEntity(id)->linetypeScale, 2);
    EXPECT_EQ(ed->doc.linetypeScale, 1);
    EXPECT_TRUE(printed("Tipo de linha " + dashed + " aplicado a 1 objeto(s)."));
    line("U");
    EXPECT_EQ(ed->doc.findEntity(id)->linetype, "");

    ed->selection.clear();
    ed->doc.ensureLayer("MURO", 2).linetype = dashed;
    // With nothing selected there is a fourth question, the layer. "C" is taken as CONTINUOUS,
    // which shows because the layer started out dashed.
    answer({"TIPOLINHA", "C", "", "", "MURO"});
    EXPECT_EQ(ed->doc.findLayer("MURO")->linetype, "CONTINUOUS");
    EXPECT_TRUE(printed("Camada MURO: tipo de linha CONTINUOUS."));

    const size_t from = mark();
    // An unknown name is reported and the command keeps asking.
    answer({"TIPOLINHA", "NAOEXISTE"});
    EXPECT_EQ(running(), "TIPOLINHA");
    EXPECT_EQ(since(from).back().rfind("Tipo de linha inexistente: NAOEXISTE.", 0), 0u);
}

TEST_F(Layers, GlobalLinetypeScale) {
    line("ESCALATL");
    // Zero is refused here, while in TIPOLINHA it keeps the present scale. The command stays open,
    // so the next line is its second answer.
    line("0");
    EXPECT_TRUE(printed("Valor invalido."));
    line("2,5");
    EXPECT_EQ(ed->doc.linetypeScale, 2.5);
    EXPECT_TRUE(printed("LTSCALE = 2,5000."));
    line("U");
    EXPECT_EQ(ed->doc.linetypeScale, 1);
}

TEST_F(Layers, PointStyleIgnoresCase) {
    ASSERT_GE(ed->doc.pointStyles.size(), 2u);
    const std::string name = ed->doc.pointStyles[1].name;
    line("ESTILOPONTO");
    line("nenhum");
    EXPECT_EQ(lastLine().rfind("Estilos de ponto: ", 0), 0u);
    EXPECT_EQ(running(), "ESTILOPONTO");
    std::string lower = name;
    // The cast is needed because std::tolower is undefined for negative char values. The document
    // must end up with the name as the style spells it, not as typed.
    for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    line(lower);
    EXPECT_EQ(ed->doc.currentPointStyle, name);
    EXPECT_TRUE(printed("Estilo de ponto ativo: " + name + "."));
    line("U");
    EXPECT_EQ(ed->doc.currentPointStyle, "Padrao");
}

TEST_F(Layers, SurfaceStyle) {
    // Without a surface the command says so and asks nothing.
    line("ESTILOSUP");
    EXPECT_EQ(lastLine(), "Nenhuma superficie.");
    addPlanePoints(4, 10, 100, 0.1, 0);
    answer({"SUPERFICIE", "", "", ""});
    ASSERT_EQ(ed->doc.surfaces.size(), 1u);
    ASSERT_GE(ed->doc.surfaceStyles.size(), 2u);
    const std::string style = ed->doc.surfaceStyles[1].name;
    line("ESTILOSUP");
    line("nada disso");
    EXPECT_EQ(lastLine().rfind("Estilos: ", 0), 0u);
    line(style);
    EXPECT_EQ(ed->doc.surfaces.front().styleName, style);
    EXPECT_TRUE(printed("Estilo " + style + " aplicado a TN."));
    // Undoes the style alone; the surface made earlier is still there for the next line to read.
    line("U");
    EXPECT_EQ(ed->doc.surfaces.front().styleName, "Padrao");
}

} // namespace
} // namespace kztest
