#include "core/commands/api/command_catalog.h"
#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/accents.h"
#include "core/document/text/text.h"
#include "core/host/process_state.h"
#include "core/paint/dark_painter.h"
#include "core/paint/recording_painter.h"
#include "core/ui/theme/ui_theme.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kz::test {
namespace {

std::vector<std::string> texts(const RecPainter& p) {
    std::vector<std::string> out;
    for (const RecPainter::Op& op : p.ops())
        if (op.kind == RecPainter::kText) out.push_back(op.text);
    return out;
}

bool drew(const RecPainter& p, const std::string& text) {
    for (const std::string& t : texts(p))
        if (t == text) return true;
    return false;
}

class Accents : public ::testing::Test {
protected:
    void TearDown() override { resetProcessState(); }
};

// What the user typed comes back in the history as typed; the program's own words get their
// accents, as everywhere in the interface.
TEST_F(Accents, TheHistoryShowsWhatWasTypedAsTyped) {
    auto ed = panelEditor();
    ed->print("Nova area de trabalho");
    ed->echoTyped("Comando: ", "Divisa area");
    ed->echoTyped("Texto: ", "Estao");
    FixedMetric metric;
    RecPainter rec(metric);
    DarkPainter chrome(rec, false);
    ed->drawCommandLine(chrome);
    EXPECT_TRUE(drew(rec, "Nova \xC3\xA1rea de trabalho"));
    EXPECT_TRUE(drew(rec, "Comando: "));
    EXPECT_TRUE(drew(rec, "Divisa area"));
    EXPECT_TRUE(drew(rec, "Estao"));
    EXPECT_FALSE(drew(rec, "Divisa \xC3\xA1rea"));
    EXPECT_FALSE(drew(rec, "Est\xC3\xA3o"));
    // The typed part starts where the program's part ends.
    const RecPainter::Op* head = findText(rec, "Comando: ");
    const RecPainter::Op* typed = findText(rec, "Divisa area");
    ASSERT_NE(head, nullptr);
    ASSERT_NE(typed, nullptr);
    EXPECT_DOUBLE_EQ(typed->a, head->a + metric.textWidth("Comando: ", ed->cmdFont));
    EXPECT_EQ(ed->history.back(), "Texto: Estao");
    EXPECT_EQ(ed->historyMarks.size(), ed->history.size());
}

// A message quoting a name of the drawing shows it as stored, its own words around it accented;
// a name the program made of its own words (a platform's volume, the default style) is shown with
// them accented, the rest of it as stored.
TEST_F(Accents, MessagesShowTheDrawingsNamesAsStored) {
    auto ed = panelEditor();
    ed->doc.surfaces.emplace_back();
    ed->doc.surfaces.back().name = "VOL-Plato NIV-EIXO-1";
    ed->doc.ensureLayer("Area Norte", 1);
    ed->doc.volumeRows.emplace_back();
    ed->doc.volumeRows.back().name = "Plato NIV-EIXO-1";
    struct Case {
        const char* printed;
        std::vector<std::string> drawn;
    } cases[] = {
        {"  Superficie de comparacao VOL-Plato NIV-EIXO-1 (cota = projeto - TN).",
         {"  Superf\xC3\xAD"
          "cie de compara\xC3\xA7\xC3\xA3o ",
          "VOL-Plato NIV-EIXO-1", " (cota = projeto - TN)."}},
        {"Camada Area Norte criada.", {"Camada ", "Area Norte", " criada."}},
        {"Volume Plato NIV-EIXO-1 calculado.", {"Volume ", "Plat\xC3\xB4 NIV-EIXO-1", " calculado."}},
        {"Nova area de trabalho", {"Nova \xC3\xA1rea de trabalho"}},
    };
    for (const Case& c : cases) {
        ed->history.clear();
        ed->historyMarks.clear();
        ed->print(c.printed);
        FixedMetric metric;
        RecPainter rec(metric);
        DarkPainter chrome(rec, false);
        ed->drawCommandLine(chrome);
        for (const std::string& piece : c.drawn) EXPECT_TRUE(drew(rec, piece)) << c.printed << " | " << piece;
        EXPECT_EQ(ed->history.back(), c.printed) << "the history keeps the line as printed";
    }
    // A name the user typed inside an answer stays whole in the typed part.
    ed->history.clear();
    ed->historyMarks.clear();
    ed->echoTyped("Camada: ", "Area Norte");
    FixedMetric metric;
    RecPainter rec(metric);
    DarkPainter chrome(rec, false);
    ed->drawCommandLine(chrome);
    EXPECT_TRUE(drew(rec, "Area Norte"));
}

// A name of the user's that the drawing does not hold comes back as it was given: typed and not
// found, or quoted once its record was removed; the program's words around it get their accents.
TEST_F(Accents, NamesTheDrawingNoLongerHoldsAreShownAsGiven) {
    auto ed = panelEditor();
    const auto shows = [&](const std::vector<std::string>& pieces, const std::string& wrong) {
        FixedMetric metric;
        RecPainter rec(metric);
        DarkPainter chrome(rec, false);
        ed->drawCommandLine(chrome);
        for (const std::string& piece : pieces) EXPECT_TRUE(drew(rec, piece)) << piece;
        for (const std::string& t : texts(rec)) EXPECT_EQ(t.find(wrong), std::string::npos) << t;
    };
    // Typed at a prompt and not found (INSERIR, EDITARBLOCO) in a drawing with another block.
    BlockDef gate;
    gate.name = "PORTAO";
    ed->doc.blocks.push_back(gate);
    for (const char* command : {"INSERIR", "EDITARBLOCO"}) {
        SCOPED_TRACE(command);
        ed->history.clear();
        ed->historyMarks.clear();
        ed->submitLine(command);
        ed->submitLine("Portao Area");
        shows({"Bloco n\xC3\xA3o encontrado: ", "Portao Area"}, "Port\xC3\xA3o");
        ed->cancelCommand();
    }
    // A record's name in the message that says it was removed.
    ed->history.clear();
    ed->historyMarks.clear();
    ed->print("Corredor Acesso Area Sul excluido.", {"Acesso Area Sul"});
    shows({"Corredor ", "Acesso Area Sul",
           " exclu\xC3\xAD"
           "do."},
          "\xC3\x81rea");
    EXPECT_EQ(ed->history.back(), "Corredor Acesso Area Sul excluido.");
}

// A damaged drawing's warnings quote its surfaces and alignments by the names the user gave them:
// shown as stored, the program's words around them accented ("superfície", "só"), as in every
// other message naming the drawing's records. The warnings come once the drawing is the current
// one, whose names they quote (read before, a surface "Area Norte" was shown "Área Norte").
TEST_F(Accents, ADamagedDrawingsWarningsShowItsNamesAsStored) {
    kztest::TempFolder folder;
    const std::string path = folder / "obra.kzd";
    {
        std::ofstream out(path, std::ios::binary);
        out << "VORLANDIX|1\n"
               "SURF|Area Norte|1|5|0|1|1|0|C-TOPO|4|0\n0 0 1\n1 0 1\n"
               "ALIGN|Eixo Area|0|20|C-EIXO|2|0\n0 0 0\n"
               "END\n";
    }
    auto ed = panelEditor();
    ASSERT_TRUE(ed->openDrawing(path));
    ASSERT_EQ(ed->doc.surfaces.size(), 1u);
    ASSERT_EQ(ed->doc.alignments.size(), 1u);
    FixedMetric metric;
    RecPainter rec(metric);
    DarkPainter chrome(rec, false);
    ed->drawCommandLine(chrome);
    const struct {
        const char* name;
        const char* words; // the program's, accented, before the name
    } cases[] = {
        {"Area Norte", "pontos da superf\xC3\xAD" "cie "},
        {"Eixo Area", "PIs do eixo "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(drew(rec, c.name));
        bool words = false;
        for (const std::string& t : texts(rec)) words = words || t.find(c.words) != std::string::npos;
        EXPECT_TRUE(words);
    }
    bool only = false;
    for (const std::string& t : texts(rec)) {
        EXPECT_EQ(t.find("\xC3\x81rea"), std::string::npos) << t;
        only = only || t.find(" anunciou 4 linhas, s\xC3\xB3 2 presentes") != std::string::npos;
    }
    EXPECT_TRUE(only);
}

// The same for the other commands that say a name typed is not in the drawing: a linetype
// (TIPOLINHA) and a point (LINHAPTNUM).
TEST_F(Accents, OtherNamesTypedAndNotFoundAreShownAsTyped) {
    auto ed = panelEditor();
    const struct {
        std::vector<std::string> typed;
        std::string said, wrong;
    } cases[] = {
        {{"TIPOLINHA", "Tracejado Area"}, "Tracejado Area", "\xC3\x81rea"},
        {{"LINHAPTNUM", "Portao Area"}, "Portao Area", "Port\xC3\xA3o"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.front());
        ed->history.clear();
        ed->historyMarks.clear();
        for (const std::string& t : c.typed) ed->submitLine(t);
        FixedMetric metric;
        RecPainter rec(metric);
        DarkPainter chrome(rec, false);
        ed->drawCommandLine(chrome);
        EXPECT_TRUE(drew(rec, c.said));
        for (const std::string& t : texts(rec)) EXPECT_EQ(t.find(c.wrong), std::string::npos) << t;
        ed->cancelCommand();
    }
}

// One rule for the program's words, capitals included: an all-capital word gets its accents as a
// lower-case one does, a plural ending after "-ção" too; command names and their aliases, which
// the user types, and two-letter abbreviations stay as they are.
TEST_F(Accents, CapitalsGetTheirAccentsCommandNamesStay) {
    const std::pair<const char*, const char*> cases[] = {
        {"COMECAR",
         "COME\xC3\x87"
         "AR"},
        {"DESCRICAO DO PERIMETRO", "DESCRI\xC3\x87\xC3\x83O DO PER\xC3\x8DMETRO"},
        {"RESPONSAVEL TECNICO",
         "RESPONS\xC3\x81VEL T\xC3\x89"
         "CNICO"},
        {"TITULO", "T\xC3\x8DTULO"},
        {"COR-1: 2 secao(oes)",
         "COR-1: 2 se\xC3\xA7\xC3\xA3o(\xC3\xB5"
         "es)"},
        {"QUADRO DE AREAS", "QUADRO DE \xC3\x81REAS"},
        {"3. CAIXAS E POCOS", "3. CAIXAS E PO\xC3\x87OS"},
        {"Poco de visita", "Po\xC3\xA7o de visita"},
        {"a re da estacao", "a r\xC3\xA9 da esta\xC3\xA7\xC3\xA3o"},
        {"Use SUPERFICIE para criar a superficie",
         "Use SUPERFICIE para criar a superf\xC3\xAD"
         "cie"},
        {"\"dez\" nao e um numero.", "\"dez\" n\xC3\xA3o \xC3\xA9 um n\xC3\xBAmero."},
        {"NAO E POSSIVEL", "N\xC3\x83O \xC3\x89 POSS\xC3\x8DVEL"},
        {"ruas e lotes, nao e nunca", "ruas e lotes, n\xC3\xA3o \xC3\xA9 nunca"},
        {"Nao e possivel", "N\xC3\xA3o \xC3\xA9 poss\xC3\xADvel"},
        {"Recife/PE", "Recife/PE"},
        {"AREA_VERDE", "AREA_VERDE"},
        {"Mixed AreA", "Mixed AreA"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(accentuate(in), out) << in;
}

// Over every text table of the program: no command name or alias is ever changed, in a catalog
// description or alone; every word of the accent table gets its accents in capitals as well.
TEST_F(Accents, EveryTextTableFollowsTheOneRule) {
    for (const CatalogRow& row : catalogRows()) {
        const std::string name(row.name);
        EXPECT_EQ(accentuate(name), name);
        EXPECT_EQ(accentuate("Use " + name + " antes"), "Use " + name + " antes");
        std::string alias;
        for (char c : std::string(row.aliases) + " ") {
            if (c != ' ') {
                alias += c;
                continue;
            }
            if (!alias.empty()) {
                EXPECT_EQ(accentuate(alias), alias) << row.name;
            }
            alias.clear();
        }
        const std::string described = accentuate(std::string(row.description));
        for (const CatalogRow& other : catalogRows()) {
            const std::string word(other.name);
            const std::string d(row.description);
            for (size_t at = d.find(word); at != std::string::npos; at = d.find(word, at + 1)) {
                const bool whole = (at == 0 || !std::isalnum(uint8_t(d[at - 1]))) &&
                    (at + word.size() == d.size() || !std::isalnum(uint8_t(d[at + word.size()])));
                if (whole) {
                    EXPECT_NE(described.find(word), std::string::npos) << row.name << ": " << word;
                }
            }
        }
    }
    for (size_t i = 0; i < detail::kAccentWordCount; ++i) {
        const std::string plain = detail::kAccentWords[i].plain;
        std::string upper = plain;
        for (char& c : upper) c = char(std::toupper(uint8_t(c)));
        if (plain.size() < 3 || findCatalogRow(upper) || resolveAlias(upper) != upper) continue;
        EXPECT_EQ(accentWord(upper), upperUtf8(detail::kAccentWords[i].accented)) << plain;
    }
}

// A choice that lists the drawing's own names (styles, surfaces, layers) shows them as stored, as
// their text fields do; the program's own options still get their accents. The default style the
// program names "Padrao" reads "Padrão" in every list (CURVAS's and ESTILOCOTA's alike).
TEST_F(Accents, ChoicesShowTheDrawingsNamesAsStored) {
    auto ed = panelEditor();
    ed->doc.surfaceStyles.emplace_back();
    ed->doc.surfaceStyles.back().name = "Estacao";
    ed->doc.surfaceStyles.emplace_back();
    ed->doc.surfaceStyles.back().name = "Padrao";
    auto d = std::make_unique<Dialog>();
    d->title = "Teste";
    d->fields.push_back(choiceField("Estilo", {"Estacao", "Curvas"}, "Estacao"));
    d->fields.push_back(choiceField("Lista", {"Estacao", "Curvas", "Triangulos", "Cotas", "Bordas"}, "Estacao"));
    d->fields.push_back(choiceField("Base", {"Padrao", "Curvas"}, "Padrao"));
    d->fields.push_back(choiceField("Modo", {"Area", "Perimetro"}, "Area"));
    ed->pushDialog(std::move(d));
    FreshPainter p;
    ed->paint(p);
    EXPECT_TRUE(drew(p, "Estacao"));
    EXPECT_FALSE(drew(p, "Esta\xC3\xA7\xC3\xA3o"));
    EXPECT_TRUE(drew(p, "Padr\xC3\xA3o"));
    EXPECT_FALSE(drew(p, "Padrao"));
    EXPECT_TRUE(drew(p, "\xC3\x81rea"));
}

// The group titles of the right-click menu keep their accents when upper-cased.
TEST_F(Accents, ContextMenuTitlesAreUpperCasedWithTheirAccents) {
    auto ed = panelEditor();
    ed->openContextMenu(300, 300);
    FreshPainter p;
    ed->paint(p);
    EXPECT_TRUE(drew(p,
                     "CONFIGURA\xC3\x87\xC3\x95"
                     "ES"));
    EXPECT_FALSE(drew(p, "CONFIGURACOES"));
}

// A drop-down's list shows the options as the field shows its value; lists of names (layers)
// show them as stored.
TEST_F(Accents, ListPopupsShowOptionsLikeTheirFieldAndNamesAsStored) {
    auto ed = panelEditor();
    auto d = std::make_unique<Dialog>();
    d->title = "Teste";
    d->fields.push_back(choiceField("Modo", {"Area", "Perimetro", "Volume", "Cota", "Estacao"}, "Area"));
    ed->pushDialog(std::move(d));
    {
        FreshPainter p;
        ed->paint(p);
        EXPECT_TRUE(drew(p, "\xC3\x81rea")) << "the field's value";
    }
    ed->dialogAction("dlg:dd:0");
    ASSERT_EQ(ed->dialogs.back()->kind, 3);
    FreshPainter p;
    ed->paint(p);
    EXPECT_TRUE(drew(p, "Per\xC3\xADmetro"));
    EXPECT_TRUE(drew(p, "Esta\xC3\xA7\xC3\xA3o"));

    auto names = panelEditor();
    names->doc.ensureLayer("Estacao", 1);
    names->openListPopup(
        300, 300, 200, {"0", "Estacao"}, [](Editor&, int32_t) {}, -1);
    FreshPainter q;
    names->paint(q);
    EXPECT_TRUE(drew(q, "Estacao"));
    EXPECT_FALSE(drew(q, "Esta\xC3\xA7\xC3\xA3o"));
}

// The interface adds accents to its own words only: a path or a file name in a message, and what
// a routine prints or gives back, are drawn exactly as stored; the words around them still get
// their accents.
TEST_F(Accents, PathsAndRoutineOutputAreShownAsStored) {
    auto ed = panelEditor();
    struct Case {
        const char* printed;
        const char* drawn;
    } cases[] = {
        {"Aberto: plato.kzd", "Aberto: plato.kzd"},
        {"Aberto: C:\\obras\\area nova\\plato.kzd", "Aberto: C:\\obras\\area nova\\plato.kzd"},
        {"Relatorio gravado: /home/obras/relatorio.pdf", "Relat\xC3\xB3rio gravado: /home/obras/relatorio.pdf"},
        {"Nao foi possivel abrir analise.csv.", "N\xC3\xA3o foi poss\xC3\xADvel abrir analise.csv."},
        {"Apagar? [Sim/Nao]", "Apagar? [Sim/N\xC3\xA3o]"},
        // A path typed with forward slashes after its drive, inside a sentence.
        {"Pontos nao gravados: C:/Obras/Area Norte/pontos.csv ja existe.",
         "Pontos n\xC3\xA3o gravados: C:/Obras/Area Norte/pontos.csv j\xC3\xA1 existe."},
        {"Mapa corte/aterro: area", "Mapa corte/aterro: \xC3\xA1rea"},
    };
    for (const Case& c : cases) {
        ed->history.clear();
        ed->historyMarks.clear();
        ed->print(c.printed);
        FixedMetric metric;
        RecPainter rec(metric);
        DarkPainter chrome(rec, false);
        ed->drawCommandLine(chrome);
        EXPECT_TRUE(drew(rec, c.drawn)) << c.printed;
    }
    ed->history.clear();
    ed->historyMarks.clear();
    ed->lispEval("(strcat \"Estao\" \" area\")");
    ed->lispEval("(princ \"Estao area\")");
    FixedMetric metric;
    RecPainter rec(metric);
    DarkPainter chrome(rec, false);
    ed->drawCommandLine(chrome);
    EXPECT_TRUE(drew(rec, "\"Estao area\""));
    EXPECT_TRUE(drew(rec, "Estao area"));
    EXPECT_FALSE(drew(rec, "\"Est\xC3\xA3o \xC3\xA1rea\""));
    EXPECT_FALSE(drew(rec, "Est\xC3\xA3o \xC3\xA1rea"));
}

// One rule for the interface's own words: the forms that came out half accented are accented
// whole, as the words beside them are.
TEST_F(Accents, InterfaceWordsAreAccentedAlike) {
    struct Case {
        const char *plain, *shown;
    } cases[] = {
        {"Esforcos", "Esfor\xC3\xA7os"},
        {"Criterios", "Crit\xC3\xA9rios"},
        {"K minimo concava (0 = tabela)", "K m\xC3\xADnimo c\xC3\xB4ncava (0 = tabela)"},
        {"Pre-dimensionamento de viga", "Pr\xC3\xA9-dimensionamento de viga"},
        {"Secao e materiais", "Se\xC3\xA7\xC3\xA3o e materiais"},
        {"Espacamento maximo entre caixas (m)",
         "Espa\xC3\xA7"
         "amento m\xC3\xA1ximo entre caixas (m)"},
        {"Memoria de calculo", "Mem\xC3\xB3ria de c\xC3\xA1lculo"},
    };
    for (const Case& c : cases) EXPECT_EQ(accentuate(c.plain), c.shown) << c.plain;
}

} // namespace
} // namespace kz::test
