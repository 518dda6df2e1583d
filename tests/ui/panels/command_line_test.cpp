#include "core/host/process_state.h"
#include "core/paint/rgba.h"
#include "core/ui/theme/ui_theme.h"
#include "ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace kz::test {
namespace {

class CommandLineTest : public ::testing::Test {
protected:
    void TearDown() override { resetProcessState(); }
};

// The history line is drawn, in the colour.
void expectDrawnIn(const RecPainter& p, const std::string& line, uint32_t color) {
    const RecPainter::Op* op = findText(p, line);
    ASSERT_NE(op, nullptr) << line;
    EXPECT_EQ(op->color, color) << line;
}

TEST_F(CommandLineTest, FewLinesSitAtTheBottomOfTheHistory) {
    auto ed = panelEditor();
    ed->cmdRows = 8;
    ed->fitCommandRows();
    for (const char* line : {"a1", "a2", "a3", "a4", "a5"}) ed->print(line);
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawCommandLine(p);
    const double P = ed->cmdFont + 4.5, T = ed->windowHeight - ed->layout.bottomBandHeight;
    const char* lines[] = {"a1", "a2", "a3", "a4", "a5"};
    for (int k = 0; k < 5; ++k) {
        const RecPainter::Op* op = findText(p, lines[k]);
        ASSERT_NE(op, nullptr) << k;
        EXPECT_DOUBLE_EQ(op->b, T + 6 + 0.72 * P + (8 - 5 + k) * P) << k;
        EXPECT_DOUBLE_EQ(op->a, 30 + 14);
    }
}

// A line wider than the history goes on in further rows, broken at blanks: every word is drawn and
// no row runs past the history's right edge; the rows of the older lines move up.
TEST_F(CommandLineTest, LongLinesWrapIntoFurtherRows) {
    auto ed = panelEditor();
    ed->windowWidth = 500;
    ed->cmdRows = 8;
    ed->fitCommandRows();
    std::string longLine = "Comandos desta familia:";
    for (const char* w : {"PLINE", "LINHA", "CIRCULO", "ARCO", "RETANGULO", "POLIGONO", "ELIPSE", "SPLINE", "TEXTO",
                          "MTEXTO", "HACHURA", "COTA", "ESTILOPL"})
        longLine += std::string(" ") + w;
    ed->print("antes");
    ed->print(longLine);
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawCommandLine(p);
    const double L = 30, R = 500 - 30, P = ed->cmdFont + 4.5;
    std::string joined;
    std::vector<double> baselines;
    for (const RecPainter::Op& op : p.ops()) {
        // The history's rows start at its left inset; the prompt and the hints start elsewhere.
        if (op.kind != RecPainter::kText || op.a != L + 14 || op.text == "antes") continue;
        EXPECT_LE(op.a + metric.textWidth(op.text, ed->cmdFont), R - 34) << op.text;
        joined += (joined.empty() ? "" : " ") + op.text;
        baselines.push_back(op.b);
    }
    EXPECT_GE(baselines.size(), 2u);
    EXPECT_NE(joined.find(longLine), std::string::npos) << joined;
    const RecPainter::Op* before = findText(p, "antes");
    ASSERT_NE(before, nullptr);
    EXPECT_DOUBLE_EQ(before->b, baselines.front() - P);
    EXPECT_DOUBLE_EQ(before->a, L + 14);
}

// A command waiting on its file dialog has no prompt yet: the line names it instead of a bare ":",
// as its card does: a stage by the command the user ran, a LISP turn by the routine it runs.
TEST_F(CommandLineTest, ACommandWithoutAPromptYetIsNamed) {
    const struct {
        const char *name, *shownName, *lastCommand, *line;
    } cases[] = {
        {"ABRIR", "", "ABRIR", "ABRIR: "},
        {"VOLEIXO2", "PLATAFORMA", "VOLEIXO2", "PLATAFORMA: "},
        {"LISP", "", "MEUCOMANDO", "MEUCOMANDO: "},
    };
    for (const auto& c : cases) {
        auto ed = panelEditor();
        startWaiting(*ed, c.name, {}, c.shownName);
        ed->lastCommand = c.lastCommand;
        FixedMetric metric;
        RecPainter p(metric);
        ed->drawCommandLine(p);
        EXPECT_NE(findText(p, c.line), nullptr) << c.name;
        EXPECT_EQ(findText(p, ": "), nullptr) << c.name;
    }
}

TEST_F(CommandLineTest, ScrolledHistoryShowsItsNoteAndEndsEarlier) {
    auto ed = panelEditor();
    ed->cmdRows = 3;
    ed->fitCommandRows();
    for (int i = 0; i < 10; ++i) ed->print(std::string("linha").append(std::to_string(i)));
    ed->historyScroll = 3;
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawCommandLine(p);
    EXPECT_NE(findText(p, "^ 3 linha(s) abaixo - role para voltar"), nullptr);
    EXPECT_NE(findText(p, "linha6"), nullptr);
    EXPECT_EQ(findText(p, "linha7"), nullptr);
    EXPECT_EQ(findText(p, "linha3"), nullptr);
}

TEST_F(CommandLineTest, LineColoursFollowTheirFirstMatchingRule) {
    auto ed = panelEditor();
    ed->cmdRows = 8;
    ed->fitCommandRows();
    // Each line of the kind its writer gives it: "Erro: x" and "ERRO grave" are said warnings.
    for (const char* line : {"Comando: LINHA", "Erro: x", "houve um erro", "ERRO grave", "<2 objetos>", "comum",
                             "Comando: CIRCULO"}) {
        const std::string text = line;
        if (text == "Erro: x" || text == "ERRO grave") ed->warn(text);
        else ed->print(text);
    }
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawCommandLine(p);
    const UiPalette& ui = uiPalette();
    const struct {
        const char* line;
        uint32_t color;
    } cases[] = {{"Comando: LINHA", rgba(60, 100, 160)}, {"Erro: x", rgba(180, 90, 0)},
                 {"houve um erro", ui.textSecondary},    {"ERRO grave", rgba(180, 90, 0)},
                 {"<2 objetos>", rgba(0, 120, 70)},      {"comum", ui.textSecondary},
                 {"Comando: CIRCULO", rgba(0, 70, 170)}};
    for (const auto& c : cases) expectDrawnIn(p, c.line, c.color);
}

// A line no writer of ours made (what a routine prints) is a warning by what it says, never by its
// first word: a closure within its tolerance opens with "Erro" and is a figure. A line of ours is
// what its printer said of it.
TEST_F(CommandLineTest, AWarningIsWhatTheLineSaysNotItsFirstWord) {
    auto ed = panelEditor();
    ed->cmdRows = 20;
    ed->fitCommandRows();
    const UiPalette& ui = uiPalette();
    const uint32_t warning = rgba(180, 90, 0);
    const struct {
        const char* line;
        std::optional<LineKind> said; // what its printer said of it, if it did
        uint32_t color;
    } cases[] = {
        {"Erro angular: 0°00'10,0\" em 4 ângulos; tolerância 20\" x raiz(n) = 0°00'40,0\"  OK", std::nullopt,
         ui.textSecondary},
        {"Erro linear: fE 0,010  fN -0,020  total 0,022 m  precisão 1:18000 (mínimo 1:10000)  OK", std::nullopt,
         ui.textSecondary},
        {"Erro de fechamento 3,0 mm; tolerância 12 mm x raiz(0,140 km) = 4,5 mm OK", std::nullopt, ui.textSecondary},
        {"Erro linear: fE 0,050  fN 0,000  total 0,050 m  precisão 1:8000 (mínimo 1:10000)  FORA DA TOLERÂNCIA",
         std::nullopt, warning},
        {"Erro: o arquivo não pôde ser lido", std::nullopt, warning},
        {"Aviso: a ré da estação E2 não é a estação anterior", std::nullopt, warning},
        {"Relatório gravado (FORA das tolerâncias).", LineKind::Warning, warning},
        // A failure said in words after the writer's prefix, in lower case, is still a failure.
        {"Ortofoto: nao foi possivel ler /pasta/com espaco.tif", std::nullopt, warning},
        {"Configurações aplicadas, mas não foi possível gravar config.ini.", std::nullopt, warning},
        {"Carimbo não importado: conversão de DWG falhou", std::nullopt, warning},
        // A value refused for its range is a refusal, whoever printed it.
        {"Valor fora do intervalo: 1e400", std::nullopt, warning},
        {"Tamanho fora do intervalo: 1e10", std::nullopt, warning},
        {"Numero de ponto fora do intervalo (-2147483648 a 2147483647): 3000000000", std::nullopt, warning},
        {"Todos os trechos atendem aos critérios adotados.", std::nullopt, ui.textSecondary},
        {"  Nenhuma não conformidade encontrada com o perfil atual", std::nullopt, ui.textSecondary},
        {"Erro de fechamento 10,0 mm OK", LineKind::Plain, ui.textSecondary},
    };
    for (const auto& c : cases) {
        if (c.said) ed->print(c.line, *c.said);
        else ed->printAsStored(c.line);
    }
    ed->print("comum");
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawCommandLine(p);
    for (const auto& c : cases) expectDrawnIn(p, c.line, c.color);
}

// What the user typed is theirs: an answer echoed after a prompt is a warning only where the writer
// of the prompt or refusal before it says so, never by what was typed ("ERRO", "fora do intervalo").
TEST_F(CommandLineTest, ATypedAnswerNeverMakesItsEchoAWarning) {
    auto ed = panelEditor();
    ed->cmdRows = 12;
    ed->fitCommandRows();
    const UiPalette& ui = uiPalette();
    const uint32_t warning = rgba(180, 90, 0);
    const struct {
        const char* prefix;
        const char* typed;
        uint32_t color;
    } cases[] = {
        {"Nome da nova camada: ", "ERRO", ui.textSecondary},
        {"Descrição do ponto: ", "marco fora do intervalo", ui.textSecondary},
        {"Observação: ", "AVISO de obra", ui.textSecondary},
        {"Numero fora do intervalo: ", "1e400", warning},
        {"Coordenada fora do intervalo: ", "1e300,0", warning},
    };
    for (const auto& c : cases)
        ed->echoTyped(c.prefix, c.typed, c.color == warning ? LineKind::Warning : LineKind::Plain);
    // What a routine prints has no prefix and is read by its own words: the engine's error stays
    // a warning, a plain result plain.
    ed->printAsStored("; erro LISP: divisao por zero\n(12.5 3.0)");
    ed->print("comum");
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawCommandLine(p);
    for (const auto& c : cases) {
        const std::string line = std::string(c.prefix) + c.typed;
        const RecPainter::Op* op = findText(p, c.typed);
        ASSERT_NE(op, nullptr) << line;
        EXPECT_EQ(op->color, c.color) << line;
    }
    const RecPainter::Op* error = findText(p, "; erro LISP: divisao por zero");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->color, warning);
    const RecPainter::Op* result = findText(p, "(12.5 3.0)");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->color, ui.textSecondary);
}

TEST_F(CommandLineTest, PromptOptionsAreClickableAndSendTheirKeys) {
    auto ed = panelEditor();
    WaitingCommand* raw = &startWaiting(*ed, {}, "Apagar [Sim/Nao/Todos os dois/Raio=5]");
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawCommandLine(p);
    const HitRegion* sim = findHit(*ed, "#OPT:S");
    const HitRegion* nao = findHit(*ed, "#OPT:N");
    ASSERT_NE(sim, nullptr);
    ASSERT_NE(nao, nullptr);
    EXPECT_EQ(sim->tooltip, "Clique para escolher: Sim");
    EXPECT_EQ(findHit(*ed, "#OPT:Todos os dois"), nullptr) << "an option with a blank is not clickable";
    EXPECT_EQ(findHit(*ed, "#OPT:R"), nullptr) << "nor one with =";
    EXPECT_NE(findText(p, "odos os dois"), nullptr) << "but it is shown, after its first letter";
    const RecPainter::Op* first = findText(p, "S");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->color, uiPalette().amber);

    const double x = nao->x + nao->w / 2, y = nao->y + nao->h / 2;
    EXPECT_TRUE(ed->uiClick(x, y));
    ASSERT_EQ(raw->answers.size(), 1u);
    EXPECT_EQ(raw->answers[0], "N");
}

TEST_F(CommandLineTest, OptionsSharingAFirstLetterSendTheirWholeText) {
    auto ed = panelEditor();
    startWaiting(*ed, {}, "Fechar [Sim/salvar]");
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawCommandLine(p);
    EXPECT_NE(findHit(*ed, "#OPT:Sim"), nullptr);
    EXPECT_NE(findHit(*ed, "#OPT:salvar"), nullptr);

    ed->hitRegions.clear();
    ed->activeCommand->prompt = "Ponto ]ou[ nada";
    RecPainter q(metric);
    ed->drawCommandLine(q);
    EXPECT_NE(findText(q, "Ponto ]ou[ nada: "), nullptr) << "a ] before the [ leaves the prompt whole";
}

TEST_F(CommandLineTest, GripExpandButtonAndTheirActions) {
    auto ed = panelEditor();
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawCommandLine(p);
    const double T = ed->windowHeight - ed->layout.bottomBandHeight, R = 1200 - 30;
    const HitRegion* grip = findHit(*ed, "#CMDGRIP");
    const HitRegion* expand = findHit(*ed, "#CMDEXP");
    ASSERT_NE(grip, nullptr);
    ASSERT_NE(expand, nullptr);
    EXPECT_EQ(
        *grip,
        (HitRegion{30, T, 1140 - 40, 6, "#CMDGRIP", "Arraste para aumentar ou diminuir o historico de comandos"}));
    EXPECT_EQ(*expand, (HitRegion{R - 32, T + 3, 24, 20, "#CMDEXP", "Expandir o historico (F2)"}));
    const int32_t before = ed->cmdRows;
    EXPECT_TRUE(ed->uiAction("#CMDEXP"));
    EXPECT_GT(ed->cmdRows, before);
}

// While a file dialog is open the line says what it asks, whatever was shown before it: the bare
// command prompt, a command waiting on it with no prompt yet, or the prompt of the step that opened it.
TEST_F(CommandLineTest, WhileAFileDialogIsOpenTheLineSaysWhatItAsks) {
    struct Case {
        const char* what;
        const char* name;   // of the running command; none when empty
        const char* prompt; // of its step
    } cases[] = {
        {"no command", "", ""},
        {"a command with no prompt yet", "RELPOLIGONAL", ""},
        {"the step that opened it", "RELPOLIGONAL", "Classe de tolerancia [Desenho/A/B]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto ed = panelEditor();
        if (*c.name) {
            startWaiting(*ed, c.name, c.prompt);
        }
        processState().fileDialogAsking = "Salvar relatorio da poligonal";
        FixedMetric metric;
        RecPainter p(metric);
        ed->drawCommandLine(p);
        EXPECT_NE(findText(p, "Salvar relatorio da poligonal: "), nullptr);
        EXPECT_EQ(findText(p, "Digite um comando: "), nullptr);
        EXPECT_EQ(findText(p, "RELPOLIGONAL: "), nullptr);
        EXPECT_EQ(findText(p, "Classe de tolerancia "), nullptr);
        EXPECT_EQ(findHit(*ed, "#OPT:A"), nullptr); // the step's options wait for the dialog to close
        processState().fileDialogAsking.clear();
        RecPainter q(metric);
        ed->drawCommandLine(q);
        EXPECT_EQ(findText(q, "Salvar relatorio da poligonal: "), nullptr); // closed: the line as before
    }
}

TEST_F(CommandLineTest, TypedTextKeepsItsAccentsOffAndTheHintNeedsRoom) {
    auto ed = panelEditor();
    ed->commandText = "area";
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawCommandLine(p);
    EXPECT_NE(findText(p, "area"), nullptr);
    EXPECT_NE(findText(p, "Enter repete o ultimo   F2 historico"), nullptr);
    ed->commandText = std::string(200, 'x');
    RecPainter q(metric);
    ed->drawCommandLine(q);
    EXPECT_EQ(findText(q, "Enter repete o ultimo   F2 historico"), nullptr);
}

TEST_F(CommandLineTest, SuggestionsListRowsWithRegionsAndShortenedDescriptions) {
    auto ed = panelEditor();
    ed->commandText = "LI";
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawAutocomplete(p);
    size_t rows = 0;
    for (const HitRegion& h : ed->hitRegions)
        if (h.action.rfind("ac:", 0) == 0) {
            EXPECT_EQ(h.action, std::string("ac:").append(std::to_string(rows)));
            EXPECT_DOUBLE_EQ(h.h, 28);
            ++rows;
        }
    ASSERT_GE(rows, 1u);
    ASSERT_LE(rows, 8u);
    const double e = 28.0 * double(rows) + 30;
    const HitRegion* firstRow = findHit(*ed, "ac:0");
    EXPECT_DOUBLE_EQ(firstRow->y, 800 - ed->layout.statusBarHeight - 36 - e + 4);
    EXPECT_NE(findText(p, "Setas: navegar    Tab: completar    Enter: executar    Esc: limpar"), nullptr);
}

} // namespace
} // namespace kz::test
