#include <gtest/gtest.h>

#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "tests/commands/shell_fixture.h"

namespace kztest {
namespace {

using Steps = Shell;

TEST_F(Steps, EveryStepKindTakesItsAnswer) {
    int32_t a = addLine(), b = addLine();
    line("TESTEPASSOS");
    EXPECT_EQ(running(), "TESTEPASSOS");
    EXPECT_EQ(prompt(), "Primeiro ponto");
    EXPECT_EQ(ed->activeCommand->kind, kz::kStepPoint);

    line("10,20");
    EXPECT_EQ(prompt(), "Distancia <1>");
    EXPECT_EQ(ed->activeCommand->kind, kz::kStepNumber);
    line("2,5"); // decimal comma

    // A number step that takes a click answers with the distance from the base point.
    EXPECT_EQ(prompt(), "Comprimento <2>");
    EXPECT_EQ(ed->activeCommand->kind, kz::kStepPoint);
    ed->deliverInput(kz::Input{kz::kInputPoint, {13, 24}, {}, 0, false});

    EXPECT_EQ(prompt(), "Talude H:V <1.500>");
    line("1:2"); // one vertical to two horizontal

    EXPECT_EQ(prompt(), "Selecione objetos (Enter p/ terminar, T = todos)");
    EXPECT_EQ(ed->activeCommand->kind, kz::kStepSelect);
    line("t");
    EXPECT_EQ(lastLine(), "2 encontrado(s)");
    EXPECT_EQ(ed->activeCommand->kind, kz::kStepSelect) << "the selection step keeps waiting for Enter";
    line("");

    EXPECT_EQ(prompt(), "Nome");
    EXPECT_EQ(ed->activeCommand->kind, kz::kStepText);
    line("Lote Norte"); // a blank at a text step is typed into the line

    EXPECT_EQ(prompt(), "Selecione o objeto");
    EXPECT_EQ(ed->activeCommand->kind, kz::kStepPick);
    ed->deliverInput(kz::Input{kz::kInputPicked, {1, 1}, {}, b, true});
    EXPECT_FALSE(ed->activeCommand);

    std::vector<std::string> expected = {
        "start",        "ponto 10.000,20.000", "distancia 2.500",   "comprimento 5.000",
        "talude 2.000", "selecao 2",           "nome [Lote Norte]", "objeto " + std::to_string(b) + " shift",
    };
    EXPECT_EQ(log, expected);
    (void)a;
}

TEST_F(Steps, InvalidAnswersKeepTheStep) {
    line("TESTEPASSOS");
    line("abc"); // not a point: handed to the handler as text
    EXPECT_EQ(log.back(), "texto abc");
    EXPECT_EQ(prompt(), "Primeiro ponto");

    // Without a base point the click of a pick-distance step has nothing to measure from.
    ed->activeCommand->hasBase = false;
    line("0,0");
    ed->activeCommand->hasBase = false;
    line(""); // Enter keeps the distance
    EXPECT_EQ(prompt(), "Comprimento <2>");
    ed->deliverInput(kz::Input{kz::kInputPoint, {5, 5}, {}, 0, false});
    EXPECT_EQ(lastLine(), "Valor invalido.");
    EXPECT_EQ(prompt(), "Comprimento <2>");
    line("7"); // no base point: the typed point reader gives nothing, the number is stored as typed
    EXPECT_EQ(log.back(), "comprimento 7.000");

    for (const char* bad : {"0", "-1", "x"}) {
        line(bad);
        EXPECT_EQ(lastLine(), "Valor invalido (ex.: 1,5 ou 1:1,5).") << bad;
        EXPECT_EQ(prompt(), "Talude H:V <1.500>");
    }
    ed->deliverInput(kz::Input{kz::kInputPoint, {1, 1}, {}, 0, false});
    EXPECT_EQ(lastLine(), "Valor invalido (ex.: 1,5 ou 1:1,5).");
    line("2H:1V");
    EXPECT_EQ(ed->activeCommand->kind, kz::kStepSelect);

    // An empty selection ends the command.
    line("");
    EXPECT_EQ(lastLine(), "Nada selecionado.");
    EXPECT_FALSE(ed->activeCommand);
}

TEST_F(Steps, NumberStepRejectsTextItCannotRead) {
    line("TESTEPASSOS");
    line("0,0");
    line("dez");
    EXPECT_EQ(lastLine(), "Valor invalido.");
    EXPECT_EQ(prompt(), "Distancia <1>");
    // A number too large for a double is refused at the prompt; the value stays.
    line("1e400");
    EXPECT_EQ(lastLine(), "Numero fora do intervalo: 1e400");
    EXPECT_EQ(prompt(), "Distancia <1>");
    ed->deliverInput(kz::Input{kz::kInputText, {}, "-1e400", 0, false});
    EXPECT_EQ(lastLine(), "Valor invalido.") << "an answer from elsewhere is read by the step itself";
    EXPECT_EQ(prompt(), "Distancia <1>");
}

TEST_F(Steps, SelectionStepsAnswerThemselvesWhenObjectsAreSelected) {
    ed->selection.insert(addLine());
    line("TESTESEL");
    // Both selection steps were answered before the command had finished starting.
    EXPECT_EQ(log, (std::vector<std::string>{"sel1", "sel2"}));
    EXPECT_EQ(prompt(), "Ponto");
}

TEST_F(Steps, HandlerResultsMoveTheMachine) {
    struct Case {
        std::vector<std::string> answers;
        std::vector<std::string> visited;
        bool finished;
    };
    const Case cases[] = {
        {{"-3", "-3", "-3"}, {"passo 0", "passo 1", "passo 2"}, true}, // next past the last step finishes
        {{"2", "-3"}, {"passo 0", "passo 2"}, true},                   // jump forward, then past the end
        {{"1", "1", "-1"}, {"passo 0", "passo 1", "passo 1"}, false},  // re-enter, stay
        {{"9"}, {"passo 0"}, true},                                    // index out of range
        {{"-2"}, {"passo 0"}, true},
        {{"-7"}, {"passo 0"}, true}, // other negative values finish
        {{"0", "-1"}, {"passo 0", "passo 0"}, false},
    };
    for (const Case& c : cases) {
        log.clear();
        line("TESTEPULO");
        for (const std::string& a : c.answers) line(a);
        EXPECT_EQ(log, c.visited) << c.answers.front();
        EXPECT_EQ(!ed->activeCommand, c.finished) << c.answers.front();
        key(kz::Key::Esc);
    }
}

TEST_F(Steps, CommandsWithoutStepsEndAtStart) {
    line("TESTEVAZIO");
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_EQ(ed->lastCommand, "TESTEVAZIO");

    line("TESTEUM");
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_EQ(log, std::vector<std::string>{"um"});
}

TEST_F(Steps, FinishedCommandIgnoresAnswers) {
    auto c = kztest::makeTestCommand("TESTEPULO");
    c->start(*ed);
    c->input(*ed, kz::Input{kz::kInputText, {}, "-2", 0, false});
    ASSERT_TRUE(c->done);
    c->input(*ed, kz::Input{kz::kInputText, {}, "0", 0, false});
    EXPECT_EQ(log, std::vector<std::string>{"passo 0"});
}

TEST_F(Steps, TextLineShowsItsValueAndKeepsItOnEnter) {
    kz::W w;
    std::string value;
    int calls = 0;
    w.addTextLine("Nome da camada", &value, [&](kz::Editor&) {
        ++calls;
        return kz::kStay;
    });
    w.start(*ed);
    EXPECT_EQ(w.prompt, "Nome da camada");
    w.input(*ed, kz::Input{kz::kInputEnter, {}, {}, 0, false});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(value, "");
    w.input(*ed, kz::Input{kz::kInputText, {}, "Muro de Arrimo", 0, false});
    EXPECT_EQ(w.prompt, "Nome da camada <Muro de Arrimo>");
    EXPECT_EQ(calls, 2);
}

// A whole-number field shows its default as a whole number ("<23>", never "<23.000>", which a
// Brazilian reads as twenty-three thousand), and so does any field whose value is whole
// ("<10000>"); a length that is not whole keeps its three decimals after a point, which the
// command line reads as a number where "2,5" would be a point.
TEST_F(Steps, WholeNumberFieldsShowTheirDefaultAsAWholeNumber) {
    struct Case {
        double value;
        bool whole;
        const char* shown;
    } cases[] = {
        {1, true, "N <1>"},   {23, true, "N <23>"}, {0, true, "N <0>"},      {999999999, true, "N <999999999>"},
        {-3, true, "N <-3>"}, {2.6, true, "N <3>"}, {1, false, "N <1>"},        {2.5, false, "N <2.500>"},
        {10000, false, "N <10000>"}, {-2, false, "N <-2>"}, {0.05, false, "N <0.050>"},
    };
    for (const Case& c : cases) {
        kz::W w;
        double value = c.value;
        if (c.whole) w.addWholeNum("N", &value);
        else w.addNum("N", &value);
        w.start(*ed);
        EXPECT_EQ(w.prompt, c.shown) << c.value;
    }
    // The commands' own whole-number fields.
    kz::setTestCommandFactory({});
    line("-MAPCORD");
    line("UTM");
    EXPECT_EQ(prompt(), "Fuso UTM (1-60) <23>");
    ed->cancelCommand();
    line("POLIGONO");
    EXPECT_EQ(prompt().rfind("Numero de lados <", 0), 0u);
    EXPECT_EQ(prompt().find('.'), std::string::npos) << prompt();
    ed->cancelCommand();
}

TEST_F(Steps, CopyKeepsTheConfiguration) {
    kz::W w;
    w.name = "X";
    w.hasBase = true;
    w.base = {3, 4};
    w.placed = {{1, 1}};
    w.firstStep = 1;
    w.addP("A", [](kz::Editor&, const kz::Input&) { return kz::kFinish; });
    w.addP("B", [](kz::Editor&, const kz::Input&) { return kz::kFinish; });
    kz::W copy = w;
    copy.start(*ed);
    EXPECT_EQ(copy.prompt, "B");
    EXPECT_EQ(copy.base, (kz::Vec2{3, 4}));
    EXPECT_EQ(copy.placed.size(), 1u);
    EXPECT_EQ(w.prompt, "") << "the original is not started";
}

// A picked distance is measured from the base point of the machine that runs the step, so a copy
// works on its own and outlives the original.
TEST_F(Steps, ACopyMeasuresPickedDistancesFromItsOwnBasePoint) {
    double length = 0;
    auto original = std::make_unique<kz::W>();
    original->hasBase = true;
    original->base = {0, 0};
    original->addNum("Comprimento", &length, true, [](kz::Editor&) { return kz::kStay; });
    kz::W copy = *original;
    original.reset();
    copy.base = {3, 4};
    copy.start(*ed);
    copy.input(*ed, kz::Input{kz::kInputPoint, {6, 8}, {}, 0, false});
    EXPECT_DOUBLE_EQ(length, 5);
    copy.hasBase = false;
    copy.input(*ed, kz::Input{kz::kInputPoint, {9, 12}, {}, 0, false});
    EXPECT_EQ(lastLine(), "Valor invalido.");
    EXPECT_DOUBLE_EQ(length, 5);

    kz::W second = copy;
    second.hasBase = true;
    second.base = {6, 8};
    second.input(*ed, kz::Input{kz::kInputPoint, {6, 9}, {}, 0, false});
    EXPECT_DOUBLE_EQ(length, 1);
    EXPECT_FALSE(copy.hasBase) << "the copy it came from is untouched";
}

TEST_F(Steps, EmptyHandlerRaisesBadFunctionCall) {
    kz::W w;
    w.addStep(kz::kStepPoint, nullptr, nullptr);
    w.start(*ed);
    EXPECT_EQ(w.prompt, "");
    EXPECT_THROW(w.input(*ed, kz::Input{}), std::bad_function_call);
}

} // namespace
} // namespace kztest
