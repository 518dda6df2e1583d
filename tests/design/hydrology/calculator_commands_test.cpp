#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/design/hydrology/calculator_state.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/text/number_text.h"
#include "core/host/host.h"
#include "support/editor_session.h"

namespace {

// A window host: the calculators open their dialogs.
struct DialogsHost : kz::Host {};

class Calculators : public kztest::EditorSession {
protected:
    void withDialogs() { ed->host = &host; }
    void click(kz::Vec2 p) { ed->deliverInput(kz::Input{kz::kInputPoint, p, {}, 0, false}); }
    // The lines printed since the history held `from` entries, without the echo of commands.
    std::vector<std::string> printedSince(size_t from) const {
        std::vector<std::string> out;
        for (size_t i = from; i < ed->history.size(); ++i)
            if (ed->history[i].rfind("Comando", 0) != 0) out.push_back(ed->history[i]);
        return out;
    }
    std::vector<const kz::Entity*> texts() const {
        std::vector<const kz::Entity*> out;
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.type == kz::EntText) out.push_back(&e);
        return out;
    }
    kz::Dialog& top() { return *ed->dialogs.back(); }
    DialogsHost host;
};

constexpr const char* kMissing =
    "Informe a intensidade i ou os parametros K, a, b, c da IDF e o tempo de concentracao.";

TEST_F(Calculators, ManningDefaultsWithoutAWindow) {
    const size_t from = ed->history.size();
    line("MANNING");
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_EQ(prompt(), "<none>");
    const std::vector<std::string> want = {
        "MANNING - Tubo circular  D = 0,600 m, i = 1,000%, n = 0,0130",
        "Capacidade com lamina 0,450 m: Q = 0,5599 m3/s (559,9 L/s)",
        "Para Q = 0,1000 m3/s: lamina y = 0,164 m (y/D = 0,27), V = 1,60 m/s, Froude = 1,49 (supercritico)",
        "OK: lamina dentro do limite.",
    };
    EXPECT_EQ(printedSince(from), want);
}

TEST_F(Calculators, RationalWithoutAWindowUsesTheRememberedInputs) {
    line("RACIONAL");
    EXPECT_EQ(lastLine(), kMissing);
    EXPECT_EQ(kz::hydrologyCalculators().manning.values[0], 0.1); // nothing handed on
    kz::hydrologyCalculators().rational.intensity = 100;
    line("RACIONAL");
    EXPECT_EQ(lastLine(), "METODO RACIONAL: C = 0,60, i = 100,00 mm/h, A = 1,0000 ha  ->  Q = 0,1667 m3/s (166,7 L/s)");
    // The flow goes to MANNING, as the dialog's ticked box would have it.
    EXPECT_NEAR(kz::hydrologyCalculators().manning.values[0], 0.6 * 100 / 360, 1e-15);
    EXPECT_TRUE(kz::hydrologyCalculators().pendingResultLines.empty());
}

// A negative or empty catchment has no flow: RACIONAL refuses it with its reason and hands
// nothing to MANNING, and MANNING refuses a design flow that is not positive after the capacity
// of its section.
TEST_F(Calculators, NonPositiveAreasIntensitiesAndFlowsAreRefused) {
    struct Case {
        const char* name;
        double area, runoff, intensity;
        const char* said;
    };
    const Case cases[] = {
        {"negative area", -3, 0.6, 100, "; A area da bacia deve ser maior que zero (A = -3,0000 ha)."},
        {"no area", 0, 0.6, 100, "; A area da bacia deve ser maior que zero (A = 0,0000 ha)."},
        {"negative intensity", 1, 0.6, -10,
         "; A intensidade i deve ser maior que zero (0 = calcular pela IDF); i = -10,00 mm/h."},
        {"negative runoff", 1, -0.5, 100,
         "; A vazao nao saiu positiva (Q = -0,1389 m3/s): o coeficiente C deve ser maior que zero."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kz::RationalInputs& r = kz::hydrologyCalculators().rational;
        r.areaHa = c.area;
        r.runoff = c.runoff;
        r.intensity = c.intensity;
        kz::hydrologyCalculators().manning.values[0] = 0.1;
        const size_t from = ed->history.size();
        line("RACIONAL");
        EXPECT_EQ(printedSince(from), std::vector<std::string>{c.said});
        EXPECT_EQ(kz::hydrologyCalculators().manning.values[0], 0.1); // nothing handed on
    }
    for (double q : {-0.5, 0.0}) {
        kz::hydrologyCalculators().manning.values[0] = q;
        const size_t from = ed->history.size();
        line("MANNING");
        const std::vector<std::string> said = printedSince(from);
        ASSERT_EQ(said.size(), 3u);
        EXPECT_EQ(said[1], "Capacidade com lamina 0,450 m: Q = 0,5599 m3/s (559,9 L/s)");
        EXPECT_EQ(said[2],
                  "; A vazao de projeto Q deve ser maior que zero (Q = " + kz::formatComma(q, 4) +
                      " m3/s): lamina e velocidade nao calculadas.");
    }
}

TEST_F(Calculators, RationalDialogContract) {
    withDialogs();
    kz::setRationalCatchment(2.5, 1000, 10); // as BACIA hands them over
    line("RACIONAL");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    const kz::Dialog& d = top();
    EXPECT_EQ(d.title, "Vazao de projeto (Metodo Racional)");
    EXPECT_EQ(d.subtitle, "Q = C . i . A / 360   (i em mm/h, A em ha)  -  bacias pequenas");
    EXPECT_EQ(d.command, "RACIONAL");
    EXPECT_EQ(d.okLabel, "Calcular");
    EXPECT_EQ(d.cancelLabel, "Cancelar");
    EXPECT_EQ(d.width, 600);
    ASSERT_EQ(d.fields.size(), 14u);
    EXPECT_EQ(d.fields[0].value, "2,5");
    EXPECT_EQ(d.fields[0].hint, "O comando BACIA preenche a area, o talvegue e o desnivel");
    EXPECT_EQ(d.fields[3].kind, kz::DialogField::kHeading);
    EXPECT_EQ(d.fields[8].value, "10");
    EXPECT_EQ(d.fields[10].value, "1000");
    EXPECT_EQ(d.fields[11].value, "10");
    EXPECT_EQ(d.fields[12].value, "1");
    EXPECT_EQ(d.fields[13].value, "0");
}

// The IDF i = K T^a / (t + b)^c, the Kirpich time and the 5-minute floor, through the dialog.
TEST_F(Calculators, RationalCasesThroughTheDialog) {
    withDialogs();
    struct Case {
        std::vector<std::pair<size_t, std::string>> fields;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{}, {kMissing}},
        {{{2, "100"}}, {"METODO RACIONAL: C = 0,60, i = 100,00 mm/h, A = 1,0000 ha  ->  Q = 0,1667 m3/s (166,7 L/s)"}},
        // Kirpich for L = 1000 m, H = 10 m: 57 (1 / 10)^0.385 = 23.49 min; K = 1000, a = 0, b = 0, c = 1.
        {{{2, "0"}, {4, "1000"}, {7, "1"}, {10, "1000"}, {11, "10"}},
         {"Tempo de concentracao (Kirpich): tc = 23,49 min (L = 1000,0 m, H = 10,00 m)",
          "Intensidade pela IDF: i = 42,57 mm/h (T = 10 anos, t = 23,49 min)",
          "METODO RACIONAL: C = 0,60, i = 42,57 mm/h, A = 1,0000 ha  ->  Q = 0,0710 m3/s (71,0 L/s)"}},
        // A word in a number field is refused: the window stays open and says which field.
        {{{0, "abc"}, {2, "x"}, {4, "1000"}, {7, "1"}, {9, "2"}},
         {"Valor invalido em \"Area da bacia A (ha)\": \"abc\" nao e um numero."}},
        // A typed 2 minutes is raised to 5; an empty intensity counts as 0, an empty area keeps 1.
        {{{0, ""}, {2, ""}, {4, "1000"}, {7, "1"}, {9, "2"}},
         {"tc adotado = 5 min (minimo usual).", "Intensidade pela IDF: i = 200,00 mm/h (T = 10 anos, t = 5,00 min)",
          "METODO RACIONAL: C = 0,60, i = 200,00 mm/h, A = 1,0000 ha  ->  Q = 0,3333 m3/s (333,3 L/s)"}},
        // Over 200 ha: computed, with the warning.
        {{{0, "250"}, {2, "50"}, {9, "0"}},
         {"METODO RACIONAL: C = 0,60, i = 50,00 mm/h, A = 250,0000 ha  ->  Q = 20,8333 m3/s (20833,3 L/s)",
          "ATENCAO: o metodo racional e indicado para bacias pequenas (ate ~1-2 km2)."}},
    };
    for (const Case& c : cases) {
        kz::hydrologyCalculators() = {};
        line("RACIONAL");
        ASSERT_EQ(ed->dialogs.size(), 1u);
        for (const auto& [i, v] : c.fields) top().fields[i].value = v;
        const size_t from = ed->history.size();
        ed->dialogAction("dlg:ok");
        EXPECT_EQ(ed->dialogs.empty(), c.lines.front().rfind("Valor invalido", 0) != 0);
        EXPECT_EQ(printedSince(from), c.lines);
        ed->dialogs.clear();
    }
    // The intensity and the time are never stored as computed: the next run computes them again.
    EXPECT_EQ(kz::hydrologyCalculators().rational.intensity, 50);
    EXPECT_EQ(kz::hydrologyCalculators().rational.areaHa, 250);
}

// Both boxes ticked: MANNING opens with the flow, and the next click writes the printed lines.
TEST_F(Calculators, RationalHandsItsFlowToManningAndItsLinesToTheDrawing) {
    withDialogs();
    ed->doc.labelHeight = 2;
    line("RACIONAL");
    top().fields[2].value = "100";
    top().fields[13].value = "1";
    ed->dialogAction("dlg:ok");
    ASSERT_TRUE(ed->activeCommand);
    EXPECT_EQ(ed->activeCommand->name, "ESCREVERESULTADO");
    EXPECT_EQ(prompt(), "Clique onde escrever o resultado");
    const size_t undo = ed->undoStack.size();
    click({10, 50});
    EXPECT_EQ(prompt(), "<none>");
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    const std::vector<const kz::Entity*> t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]->text, "METODO RACIONAL: C = 0,60, i = 100,00 mm/h, A = 1,0000 ha  ->  Q = 0,1667 m3/s (166,7 L/s)");
    EXPECT_EQ(t[0]->layer, "TABELAS");
    EXPECT_EQ(t[0]->height, 2);
    EXPECT_EQ(t[0]->color, 256);
    EXPECT_EQ(t[0]->lineweight, -1);
    EXPECT_EQ(t[0]->vertices[0].x, 10);
    EXPECT_EQ(t[0]->vertices[0].y, 50);
    ASSERT_NE(ed->doc.findLayer("TABELAS"), nullptr);
    EXPECT_EQ(ed->doc.findLayer("TABELAS")->color, 7);
    EXPECT_TRUE(kz::hydrologyCalculators().pendingResultLines.empty());

    line("MANNING");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(top().fields[1].value, "0,1667");
    ed->dialogAction("dlg:ok");
    EXPECT_TRUE(printed("Capacidade com lamina 0,450 m: Q = 0,5599 m3/s (559,9 L/s)"));
    // Writing twice: nothing is left to write, and no checkpoint is taken.
    const size_t before = ed->undoStack.size();
    line("ESCREVERESULTADO");
    EXPECT_EQ(prompt(), "<none>");
    EXPECT_EQ(ed->undoStack.size(), before);
    EXPECT_EQ(texts().size(), 1u);
}

TEST_F(Calculators, ManningDialogContractAndBounds) {
    withDialogs();
    line("MANNING");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    {
        const kz::Dialog& d = top();
        EXPECT_EQ(d.title, "Dimensionamento hidraulico (Manning)");
        EXPECT_EQ(d.subtitle, "Tubo, canal/valeta trapezoidal ou sarjeta triangular em escoamento livre");
        EXPECT_EQ(d.command, "MANNING");
        EXPECT_EQ(d.okLabel, "Calcular");
        EXPECT_EQ(d.width, 600);
        ASSERT_EQ(d.fields.size(), 9u);
        EXPECT_EQ(d.fields[0].options,
                  (std::vector<std::string>{"Tubo circular", "Canal / valeta trapezoidal", "Sarjeta triangular"}));
        EXPECT_EQ(d.fields[0].value, "Tubo circular");
        EXPECT_EQ(d.fields[1].value, "0,1");
        EXPECT_EQ(d.fields[3].value, "0,013");
        EXPECT_EQ(d.fields[7].value, "0,75");
        EXPECT_EQ(d.fields[8].value, "0");
    }
    // A gutter without cross slope has no wetted area: capacity 0 and the flow does not fit. An n
    // of 0 is refused with its range, never moved to 0.0001; typed as 0,0001 it is taken.
    top().fields[0].value = "Sarjeta triangular";
    top().fields[3].value = "0";
    top().fields[6].value = "0";
    top().fields[5].value = "nada"; // refused: the window stays
    ed->dialogAction("dlg:ok");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_TRUE(top().fields[5].invalid);
    top().fields[5].value = ""; // keeps 0.5
    ed->dialogAction("dlg:ok");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_TRUE(top().fields[3].invalid);
    EXPECT_EQ(lastLine(), "Valor fora do intervalo em \"Rugosidade n de Manning\": 0 (de 0,0001 ou mais).");
    top().fields[3].value = "0,0001";
    const size_t from = ed->history.size();
    ed->dialogAction("dlg:ok");
    const std::vector<std::string> want = {
        "MANNING - Sarjeta triangular  z = 0,00, i = 1,000%, n = 0,0001",
        "Capacidade com lamina 0,750 m: Q = 0,0000 m3/s (0,0 L/s)",
        "Q = 0,1000 m3/s NAO CABE nesta secao (aumente a secao ou a declividade).",
    };
    EXPECT_EQ(printedSince(from), want);
    line("MANNING");
    EXPECT_EQ(top().fields[0].value, "Sarjeta triangular");
    EXPECT_EQ(top().fields[3].value, "0,0001");
    EXPECT_EQ(top().fields[5].value, "0,5");
    // A section text that is none of the options counts as the pipe; the lines go to the drawing.
    top().fields[0].value = "Aqueduto";
    top().fields[3].value = "0.013";
    top().fields[8].value = "1";
    ed->dialogAction("dlg:ok");
    EXPECT_EQ(prompt(), "Clique onde escrever o resultado");
    ed->doc.labelHeight = 1.5;
    click({0, 0});
    const std::vector<const kz::Entity*> t = texts();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0]->text, "MANNING - Tubo circular  D = 0,600 m, i = 1,000%, n = 0,0130");
    const double ys[] = {0, -2.55, -5.10, -7.65};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(t[i]->vertices[0].y, ys[i], 1e-12) << i;
}

TEST_F(Calculators, WriteResultWithoutLinesEndsSilently) {
    const size_t lines = ed->history.size(), undo = ed->undoStack.size();
    line("ESCREVERESULTADO");
    EXPECT_EQ(prompt(), "<none>");
    EXPECT_EQ(ed->undoStack.size(), undo);
    EXPECT_TRUE(printedSince(lines).empty());
    kz::hydrologyCalculators().pendingResultLines = {"a", "b", "c", "d", "e"};
    line("ESCREVERESULTADO");
    click({10, 10});
    EXPECT_EQ(texts().size(), 5u);
    EXPECT_NEAR(texts()[4]->vertices[0].y, 10 - 4 * 1.7 * ed->doc.labelHeight, 1e-12);
    // Enter instead of the click writes nothing and keeps the lines.
    kz::hydrologyCalculators().pendingResultLines = {"x"};
    line("ESCREVERESULTADO");
    ed->deliverInput(kz::Input{kz::kInputEnter, {}, {}, 0, false});
    EXPECT_EQ(prompt(), "<none>");
    EXPECT_EQ(texts().size(), 5u);
    EXPECT_EQ(kz::hydrologyCalculators().pendingResultLines.size(), 1u);
}

} // namespace
