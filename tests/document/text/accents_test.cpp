#include "core/document/text/accents.h"
#include "core/document/text/text.h"
#include "core/host/process_state.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

struct WordCase {
    std::string in, out;
};

// Restores processState().accentsEnabled / processState().accentSuppressDepth even when a check fails.
struct AccentState {
    bool enabled = kz::processState().accentsEnabled;
    int depth = kz::processState().accentSuppressDepth;
    ~AccentState() {
        kz::processState().accentsEnabled = enabled;
        kz::processState().accentSuppressDepth = depth;
    }
};

TEST(Accents, WordTableIsWellFormed) {
    ASSERT_EQ(kz::detail::kAccentWordCount, 424u);
    std::set<std::string> keys;
    int selfMapped = 0;
    for (size_t i = 0; i < kz::detail::kAccentWordCount; ++i) {
        const std::string plain = kz::detail::kAccentWords[i].plain;
        const std::string accented = kz::detail::kAccentWords[i].accented;
        EXPECT_TRUE(keys.insert(plain).second) << "duplicate " << plain;
        for (char c : plain) EXPECT_TRUE(c >= 'a' && c <= 'z') << plain;
        EXPECT_EQ(kz::ensureUtf8(accented), accented) << plain;
        // Folding the accents back gives the plain word (the hyphen of anti-horário aside).
        std::string folded = kz::stripAccents(accented);
        std::erase(folded, '-');
        EXPECT_EQ(folded, plain);
        if (plain == accented) ++selfMapped;
    }
    EXPECT_EQ(selfMapped, 11);
}

TEST(Accents, AccentWordTableSpotChecksAndSuffixRules) {
    const WordCase cases[] = {
        // table
        {"area", "área"},
        {"Area", "Área"},
        {"AREA", "AREA"},
        {"aRea", "aRea"},
        {"DESCRICAO", "DESCRI\xC3\x87\xC3\x83O"},
        {"PERIMETRO", "PER\xC3\x8DMETRO"},
        {"NAO", "N\xC3\x83O"},
        {"PE", "PE"}, // two capitals: an abbreviation (a state, a unit)
        {"AReA", "AReA"},
        {"nao", "não"},
        {"Nao", "Não"},
        {"antihorario", "anti-horário"},
        {"Antihorario", "Anti-horário"},
        {"superficies", "superfícies"},
        {"acucar", "açúcar"},
        {"Espaco", "Espaço"},
        {"orgaos", "órgãos"},
        {"Ultimo", "Último"},
        {"bau", "baú"},
        {"equidistancia", "equidistância"},
        // table entries that map to themselves stop the suffix rules
        {"tambor", "tambor"},
        {"opcional", "opcional"},
        {"sequencial", "sequencial"},
        {"alias", "alias"},
        // the twelve suffix rules, in order
        {"configuracoes", "configurações"},
        {"opcoes", "opções"},
        {"funcao", "função"},
        {"Funcao", "Função"},
        {"linhoes", "linhões"},
        {"feijao", "feijão"},
        {"potencias", "potências"},
        {"potencia", "potência"},
        {"abundancias", "abundâncias"},
        {"abundancia", "abundância"},
        {"visiveis", "visíveis"},
        {"aceitaveis", "aceitáveis"},
        {"visivel", "visível"},
        {"aceitavel", "aceitável"},
        // minimum lengths and exempt words
        {"cao", "cao"},
        {"mao", "mao"},
        {"coes", "coes"},
        {"oes", "oes"},
        {"avel", "avel"},
        {"ivel", "ivel"},
        {"leao", "leao"},
        {"ao", "ao"},
        {"aos", "aos"},
        {"dao", "dao"},
        {"Leao", "Leao"},
        // no rule, odd input
        {"linha", "linha"},
        {"a", "a"},
        {"", ""},
        {"x1", "x1"},
        {"pa_o", "pa_o"},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::accentWord(c.in), c.out) << c.in;
}

TEST(Accents, AccentuateWordByWord) {
    const WordCase cases[] = {
        {"Nova area", "Nova área"},
        {"camada_area", "camada_area"},
        {"area2", "area2"},
        {"2area", "2area"},
        {"AREA", "AREA"},
        {"Opcoes de superficie: (padrao)", "Opções de superfície: (padrão)"},
        {"área nao", "área não"}, // already accented words are copied
        {"maçarea", "maçarea"},   // a letter run next to a non-ASCII byte is kept
        {"Calculo-de-area", "Cálculo-de-área"},
        {"Numero do ponto\tVertices", "Número do ponto\tVértices"},
        {"", ""},
        {"123", "123"},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::accentuate(c.in), c.out) << c.in;
}

// One rule for every text a person reads. In a title of capitals every word is a word, a command
// name or alias too ("SECOES", "ANALISE", "NIVEL", "SITUACAO" are all commands or aliases); a
// command named inside a sentence, or alone, stays exact, since the user types it; a word whose
// accent hangs on its neighbours follows them.
TEST(Accents, TitlesOfCapitalsSentencesNamingCommandsAndWordsInContext) {
    const WordCase cases[] = {
        // titles of capitals
        {"AREAS DAS SECOES", "ÁREAS DAS SEÇÕES"},
        {"SECOES TRANSVERSAIS - NIV-EIXO-1", "SEÇÕES TRANSVERSAIS - NIV-EIXO-1"},
        {"AREA TOTAL DO LOTE", "ÁREA TOTAL DO LOTE"},
        {"ANALISE ESTRUTURAL", "ANÁLISE ESTRUTURAL"},
        {"ROTULO DO PONTO", "RÓTULO DO PONTO"},
        {"NIVEL DA ÁGUA", "NÍVEL DA ÁGUA"},
        {"PLATO PELO EIXO - RESUMO", "PLATÔ PELO EIXO - RESUMO"},
        {"PLANTA DE SITUACAO", "PLANTA DE SITUAÇÃO"},
        {"RESUMO POR PLATAFORMA / AREA", "RESUMO POR PLATAFORMA / ÁREA"},
        // command names alone or only with their aliases: they name the commands
        {"AREA", "AREA"},
        {"SECOES", "SECOES"},
        {"AREA (AA)", "AREA (AA)"},
        {"SITUACAO", "SITUACAO"},
        // commands named inside a sentence
        {"Rode ANALISE para ver", "Rode ANALISE para ver"},
        {"Use AREA ou AA", "Use AREA ou AA"},
        {"Use SECOES para ver as secoes", "Use SECOES para ver as seções"},
        {"Use COPIAR de novo", "Use COPIAR de novo"},
        // a word whose accent hangs on its neighbours
        {"Salvamento automatico (copia de recuperacao).", "Salvamento automático (cópia de recuperação)."},
        {"Grava uma copia na pasta", "Grava uma cópia na pasta"},
        {"Copia paralela de linha", "Cópia paralela de linha"},
        {"Copia os valores", "Copia os valores"},
        {"copia o ativo", "copia o ativo"},
        {"Apagar as copias", "Apagar as cópias"},
        {"COPIA DE SEGURANCA", "CÓPIA DE SEGURANÇA"},
        {"lotes iguais (sobra redistribuida)", "lotes iguais (sobra redistribuída)"},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::accentuate(c.in), c.out) << c.in;
}

// "ha" is the verb "há" unless the text says it is the hectare: a unit after a number or named
// as one. The first rows are the interface's own sentences, which came out without the accent.
TEST(Accents, TheVerbHaAndTheHectareAreToldApartByTheText) {
    const WordCase cases[] = {
        // the verb
        {"O programa foi fechado sem salvar (falha ou desligamento). Ha copias automaticas:",
         "O programa foi fechado sem salvar (falha ou desligamento). Há cópias automáticas:"},
        {"Nao ha superficie de terreno.", "Não há superfície de terreno."},
        {"Nao ha superficie para ler as cotas.", "Não há superfície para ler as cotas."},
        {"Nao ha superficie.", "Não há superfície."},
        {"Ainda nao ha codigo: escreva o pedido e clique em Gerar.",
         "Ainda não há código: escreva o pedido e clique em Gerar."},
        {"Defina o greide (GREIDE) antes - sem greide nao ha volumes.",
         "Defina o greide (GREIDE) antes - sem greide não há volumes."},
        {"Nao ha bloco no desenho (crie com BLOCO ou importe um arquivo).",
         "Não há bloco no desenho (crie com BLOCO ou importe um arquivo)."},
        {"Nao ha pontos COGO.", "Não há pontos COGO."},
        {"NAO HA SUPERFICIE", "NÃO HÁ SUPERFÍCIE"},
        {"ha", "há"},
        // the hectare
        {"Area = 1320.000 m2  (0.1320 ha)", "Área = 1320.000 m2  (0.1320 ha)"},
        {"12 ha", "12 ha"},
        {"12,5 ha de mata", "12,5 ha de mata"},
        {"A = 3,2500 ha", "A = 3,2500 ha"},
        {"Q = C . i . A / 360   (i em mm/h, A em ha)", "Q = C . i . A / 360   (i em mm/h, A em ha)"},
        {"Area da bacia A (ha)", "Área da bacia A (ha)"},
        {"A acum (ha)", "A acum (ha)"},
        {"Rural (area em ha)", "Rural (área em ha)"},
        {"10 m3/ha por ano", "10 m3/ha por ano"},
        {"custo por ha", "custo por ha"},
        {"12ha", "12ha"},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::accentuate(c.in), c.out) << c.in;
}

// Words of the interface that came out without their accents, and "esta", the verb "está" where
// it says where or how something is and the demonstrative before a noun.
TEST(Accents, WordsTheInterfaceWroteWithoutAccents) {
    const WordCase cases[] = {
        {"pasta temporaria indisponivel para converter o DWG", "pasta temporária indisponível para converter o DWG"},
        {"agua de chuva pode empocar; use CAIMENTOPLATAFORMA", "água de chuva pode empoçar; use CAIMENTOPLATAFORMA"},
        {"tendo como datum vertical o Maregrafo de Imbituba-SC", "tendo como datum vertical o Marégrafo de Imbituba-SC"},
        {"A selecao contem o proprio bloco", "A seleção contém o próprio bloco"},
        {"O desenho ja esta no PTL", "O desenho já está no PTL"},
        {"o MDT esta no fuso 23S", "o MDT está no fuso 23S"},
        {"Nao esta no editor de blocos.", "Não está no editor de blocos."},
        {"Camada (quando nada esta selecionado)", "Camada (quando nada está selecionado)"},
        {"a linha esta fora da superficie", "a linha está fora da superfície"},
        {"fica como esta (apague-o)", "fica como está (apague-o)"},
        {"esta visivel na tela", "está visível na tela"},
        {"Esta plataforma", "Esta plataforma"},
        {"esta camada", "esta camada"},
        {"vante para esta)", "vante para esta)"},
        {"Esta lista", "Esta lista"},
        // The two catalog descriptions that wrote the verb without its accent.
        {"Importa pontos GNSS (CSV da coletora com precisoes) ou le o cabecalho RINEX",
         "Importa pontos GNSS (CSV da coletora com precisões) ou lê o cabeçalho RINEX"},
        {"com a ponte qb (le o desenho e devolve comandos)", "com a ponte qb (lê o desenho e devolve comandos)"},
        // The structures' own words.
        {"Ø6,3 c/ 10 (vao menor) / Ø5 c/ 8 (vao maior)", "Ø6,3 c/ 10 (vão menor) / Ø5 c/ 8 (vão maior)"},
        {"Ø6,3 c/ 10 (vao menor) / Ø5 c/ 20 (distribuicao)", "Ø6,3 c/ 10 (vão menor) / Ø5 c/ 20 (distribuição)"},
        {"OK (armadura minima)", "OK (armadura mínima)"},
        {"Tubulao", "Tubulão"},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::accentuate(c.in), c.out) << c.in;
}

// A text the program writes around names the user gave: its words are accented, each name put in
// as given, whatever a word of it would become ("nivel", "area", "estacao" are names here).
TEST(Accents, TheUsersNamesArePutInAfterTheWordsAreAccented) {
    const struct {
        const char* pattern;
        std::vector<std::string> names;
        const char* out;
    } cases[] = {
        {"NIVELAMENTO GEOMETRICO - {}", {"nivel"}, "NIVELAMENTO GEOMÉTRICO - nivel"},
        {"PONTOS GNSS - {}", {"estacao"}, "PONTOS GNSS - estacao"},
        {"POLIGONAL - {}", {"poligonal area"}, "POLIGONAL - poligonal area"},
        {"VOLUMES - {} / {}  (area da secao em m2)", {"nivel", "Plato"}, "VOLUMES - nivel / Plato  (área da seção em m2)"},
        {"{} TN", {"Funcao"}, "Funcao TN"},
        {"Estacao {} sem cota", {}, "Estação {} sem cota"}, // no name left: the slot stays
        {"sem nome", {"area"}, "sem nome"},                  // no slot: the name goes nowhere
    };
    for (const auto& c : cases) {
        const std::vector<std::string_view> views(c.names.begin(), c.names.end());
        std::string out;
        switch (views.size()) {
        case 0: out = kz::accentuateAround(c.pattern, {}); break;
        case 1: out = kz::accentuateAround(c.pattern, {views[0]}); break;
        default: out = kz::accentuateAround(c.pattern, {views[0], views[1]}); break;
        }
        EXPECT_EQ(out, c.out) << c.pattern;
    }
    // As an OwnText: shown accented around the name, written as given for a record made of it.
    const kz::OwnText title("NIVELAMENTO GEOMETRICO - {}", {"nivel"});
    EXPECT_EQ(title.shown(), "NIVELAMENTO GEOMÉTRICO - nivel");
    EXPECT_EQ(title.words(), "NIVELAMENTO GEOMETRICO - nivel");
    EXPECT_EQ(kz::OwnText("QUADRO DE AREAS").shown(), "QUADRO DE ÁREAS");
}

TEST(Accents, SwitchesTurnAccentuationOff) {
    AccentState keep;
    kz::processState().accentsEnabled = true;
    kz::processState().accentSuppressDepth = 0;
    {
        kz::AccentSuppressScope userText;
        EXPECT_EQ(kz::processState().accentSuppressDepth, 1);
        EXPECT_EQ(kz::accentuate("Nova area"), "Nova area");
    }
    EXPECT_EQ(kz::processState().accentSuppressDepth, 0);
    kz::processState().accentsEnabled = false;
    EXPECT_EQ(kz::accentuate("Nova area"), "Nova area");
    kz::processState().accentsEnabled = true;
    EXPECT_EQ(kz::accentuate("Nova area"), "Nova área");
}

TEST(Accents, CacheSkipsTextsWithoutLettersAndEmptiesPastItsLimit) {
    AccentState keep;
    kz::processState().accentsEnabled = true;
    kz::processState().accentSuppressDepth = 0;

    const size_t before = kz::accentCacheSize();
    EXPECT_EQ(kz::accentuate("12 - 34 (5)"), "12 - 34 (5)");
    EXPECT_EQ(kz::accentCacheSize(), before);

    // Fill the cache to exactly 20001 entries with texts no other test uses.
    int k = 0;
    while (kz::accentCacheSize() < 20001) kz::accentuate("cache area " + std::to_string(k++));
    EXPECT_EQ(kz::accentCacheSize(), 20001u);
    EXPECT_EQ(kz::accentuate("cache area 0"), "cache área 0"); // a hit stores nothing new
    EXPECT_EQ(kz::accentCacheSize(), 20001u);
    EXPECT_EQ(kz::accentuate("texto novo de area"), "texto novo de área");
    EXPECT_EQ(kz::accentCacheSize(), 1u);
}

TEST(Accents, ConcurrentCallersGetTheSameTexts) {
    std::vector<std::string> inputs, expected;
    for (int i = 0; i < 300; ++i) {
        inputs.push_back("Distancia " + std::to_string(i) + " ate o vertice");
        expected.push_back("Distância " + std::to_string(i) + " até o vértice");
    }
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round)
                for (size_t i = 0; i < inputs.size(); ++i)
                    if (kz::accentuate(inputs[i]) != expected[i]) ++failures[size_t(t)];
        });
    }
    for (auto& th : threads) th.join();
    for (int f : failures) EXPECT_EQ(f, 0);
}

} // namespace
