/*
 * Tests what the survey commands have in common: finding a tool by name, matching typed options,
 * cutting file names, numeric settings kept in the drawing, and the order in which file, option,
 * text and save questions are asked. The first tests call the functions directly; the rest type
 * lines into a SurveySession and follow its prompts. Settings travel through ed->doc.meta:
 * CONFIGLEVANTAMENTO writes them as text, and numSetting and traverseParams read them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/text/typed_values.h"
#include "core/survey/commands/survey_steps.h"
#include "core/survey/commands/survey_tool.h"
#include "core/survey/traverse/traverse.h"
#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"

namespace kztest {
namespace {

using kz::matchOption;

// The name is compared as it stands: neither lower case nor a trailing blank is forgiven, so a
// caller has to bring it into form first. Null means that the name is no survey tool, which also
// holds for names such as MEMORIAL.
TEST(SurveyTool, AnswersItsNineteenNamesExactly) {
    for (const char* name : {"CADERNETA", "NIVGEOMETRICO", "CONFIGLEVANTAMENTO", "CONVERTERDATUM", "ALTGEOIDE", "PTL",
                             "PLANILHASIGEF", "QUADROAREAS", "BRUCKNER", "NOTASERVICO", "IMPLAS", "IMPMDT", "IMPGNSS",
                             "RELPOLIGONAL", "MONOGRAFIA", "TABPONTOS", "RELVOLUMES", "FOLHASERIE", "PLANTASITUACAO"})
        EXPECT_NE(kz::makeSurveyTool(name), nullptr) << name;
    for (const char* name : {"caderneta", "CADERNETA ", "ESTACAOTOTAL", "", "MEMORIAL", "IMPPONTOS"})
        EXPECT_EQ(kz::makeSurveyTool(name), nullptr) << name;
}

struct OptionCase {
    std::vector<std::string> options;
    const char* answer;
    int chosen; // -1: "Opcao invalida."
};

// An answer chooses the first option that begins with it, letter case aside, so the order of the
// list decides between several. "I" begins IP, IIP, IIIP and IVP and takes IP at 1; "II" skips IP
// and takes IIP at 2; "A" takes A1. An answer longer than the option, or one found just inside it
// as "1" in "A1", matches nothing.
TEST(SurveyTool, OptionMatching) {
    const std::vector<std::string> compensation = {"Bowditch", "Transito"};
    const std::vector<std::string> classes = {"Desenho", "IP", "IIP", "IIIP", "IVP", "VP"};
    const std::vector<std::string> formats = {"A1", "A3", "A2", "A0"};
    const OptionCase cases[] = {
        {compensation, "b", 0},  {compensation, "BOW", 0}, {compensation, "bowditch", 0}, {compensation, "t", 1},
        {compensation, "tr", 1}, {compensation, "x", -1},  {compensation, "bowditchx", -1}, {classes, "I", 1},
        {classes, "II", 2},      {classes, "IV", 4},       {classes, "d", 0},           {classes, "V", 5},
        {formats, "1", -1},      {formats, "a2", 2},       {formats, "A", 0},
    };
    for (const OptionCase& c : cases) EXPECT_EQ(matchOption(c.options, c.answer), c.chosen) << c.answer;
}

// The folder ends at the last slash of either kind, and the extension is cut at the last dot after
// it. A dot in a folder name therefore cuts nothing, a second dot in the file name stays, and
// ".csv" leaves an empty stem.
TEST(SurveyTool, FileStem) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\obras\\obra.gsi", "obra"},         {"/home/u/pasta.v2/arquivo", "arquivo"},
        {"levantamento.final.csv", "levantamento.final"}, {".csv", ""},
        {"sem_pasta", "sem_pasta"},              {"a/b\\c.txt", "c"},
    };
    for (const auto& [path, stem] : cases) EXPECT_EQ(kz::fileStem(path), stem) << path;
}

using SurveyCommands = SurveySession;

TEST_F(SurveyCommands, NumSettingReadsLocaleFreeAndFallsBack) {
    ed->doc.meta["LEV:A"] = "15,5";
    ed->doc.meta["LEV:B"] = "  20 ";
    // Text after the number makes the whole value unreadable: the fallback of 1 is returned, not
    // the 20 in front.
    ed->doc.meta["LEV:C"] = "20 graus";
    ed->doc.meta["LEV:D"] = "";
    EXPECT_DOUBLE_EQ(ed->numSetting("LEV:A", 1), 15.5);
    EXPECT_DOUBLE_EQ(ed->numSetting("LEV:B", 1), 20);
    EXPECT_DOUBLE_EQ(ed->numSetting("LEV:C", 1), 1);
    EXPECT_DOUBLE_EQ(ed->numSetting("LEV:D", 7), 7);
    EXPECT_DOUBLE_EQ(ed->numSetting("LEV:NADA", 3), 3);
    // Settings are stored with a decimal point and six decimals, so 0.000001 is the smallest step
    // a stored value can hold. Storing one also marks the drawing as modified.
    ed->setNumSetting("LEV:X", 0.05);
    EXPECT_EQ(ed->doc.meta["LEV:X"], "0.050000");
    EXPECT_TRUE(ed->modified);
}

TEST_F(SurveyCommands, ConfigWritesTheSixTolerances) {
    line("CONFIGLEVANTAMENTO");
    EXPECT_EQ(prompt(), "Tolerancia angular da poligonal: k segundos x raiz(n) <20>");
    line("");
    EXPECT_EQ(prompt(), "Precisao linear minima 1:N <10000>");
    const size_t from = mark();
    // The first question was answered above; these five Enters take the remaining defaults and end
    // the command.
    answer({"", "", "", "", ""});
    EXPECT_FALSE(running());
    const std::pair<const char*, const char*> keys[] = {{"LEV:ANGK", "20.000000"},  {"LEV:LINREL", "10000.000000"},
                                                        {"LEV:NIVK", "12.000000"},  {"LEV:TRIGK", "0.000000"},
                                                        {"LEV:SIGMAH", "0.050000"}, {"LEV:SIGMAV", "0.100000"}};
    for (const auto& [key, value] : keys) EXPECT_EQ(ed->doc.meta[key], value) << key;
    EXPECT_TRUE(printedSince(from, "Tolerancias gravadas no desenho: angular 20\" x raiz(n), linear 1:10000, "
                                   "nivelamento 12 mm x raiz(km). Confira os valores da classe exigida na NBR 13133."));
    EXPECT_EQ(ed->doc.meta.count("LEV:FH"), 0u);

    // A setting written with a decimal comma is still read, and it becomes the default offered in
    // the prompt.
    ed->doc.meta["LEV:ANGK"] = "7,5";
    line("CONFIGLEVANTAMENTO");
    EXPECT_EQ(prompt(), "Tolerancia angular da poligonal: k segundos x raiz(n) <7.500>");
    // Text that is no number leaves the question standing with the same default.
    line("abc");
    EXPECT_EQ(prompt(), "Tolerancia angular da poligonal: k segundos x raiz(n) <7.500>");
    const size_t second = mark();
    answer({"15", "20000", "", "", "", ""});
    EXPECT_TRUE(printedSince(second, "Tolerancias gravadas no desenho: angular 15\" x raiz(n), linear 1:20000, "
                                     "nivelamento 12 mm x raiz(km). Confira os valores da classe exigida na NBR 13133."));
    // The traverse options pick up the values just stored: the method is the argument, while 15,
    // 20000 and 0 come from the drawing's settings.
    const kz::TraverseOptions t = ed->traverseParams(1);
    EXPECT_EQ(t.method, 1);
    EXPECT_DOUBLE_EQ(t.angularK, 15);
    EXPECT_DOUBLE_EQ(t.linearRatio, 20000);
    EXPECT_DOUBLE_EQ(t.trigK, 0);
    EXPECT_TRUE(t.useHeights);
}

struct LimitCase {
    size_t step; // 0 angular, 1 linear, 2 levelling, 3 trigonometric, 4 sigma H, 5 sigma V
    const char* typed;
    const char* refusal; // null: taken
};

// A limit that cannot be one (0, negative) is refused where it is typed; 0 stays the documented
// "not checked" of the trigonometric levelling alone.
TEST_F(SurveyCommands, ConfigRefusesLimitsThatAreNone) {
    const char* positive = "A tolerancia deve ser maior que zero.";
    const char* sigma = "O sigma deve ser maior que zero.";
    // A value below 0.000001 is refused with a message of its own, as it is positive and yet would
    // be lost: 0,0000004 written with six decimals is 0.000000. At the trigonometric step that
    // would silently turn the check off, since 0 means just that there. 0,000001 itself is taken.
    const LimitCase cases[] = {
        {0, "0", positive}, {0, "-20", positive},
        {1, "0", positive}, {1, "-10000", positive},
        {2, "0", positive}, {3, "-5", "A tolerancia nao pode ser negativa (0 = nao verifica)."},
        {3, "0", nullptr},  {4, "0", sigma},
        {5, "-0,1", sigma}, {1, "5000", nullptr},
        // Positive, but below what the drawing keeps: it would be kept as 0, no limit.
        {0, "1e-300", "A tolerancia deve ser de pelo menos 0,000001."},
        {3, "0,0000004", "A tolerancia deve ser de pelo menos 0,000001 (0 = nao verifica)."},
        {4, "1e-9", "O sigma deve ser de pelo menos 0,000001."},
        {2, "0,000001", nullptr},
    };
    const char* keys[] = {"LEV:ANGK", "LEV:LINREL", "LEV:NIVK", "LEV:TRIGK", "LEV:SIGMAH", "LEV:SIGMAV"};
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(std::string(keys[c.step]) + " " + c.typed);
        // Each case starts from the built-in defaults; otherwise a key stored by an earlier case
        // would spoil the count of 0 expected after a refusal.
        ed->doc.meta.clear();
        line("CONFIGLEVANTAMENTO");
        // Enter accepts the defaults of the questions before the one under test.
        for (size_t i = 0; i < c.step; ++i) line("");
        const std::string asked = prompt();
        const size_t from = mark();
        line(c.typed);
        if (c.refusal) {
            EXPECT_TRUE(printedSince(from, c.refusal));
            EXPECT_EQ(prompt(), asked); // asked again
            // Cancelled here, because answering the rest would store all six keys, this one
            // included.
            ed->cancelCommand();
            EXPECT_EQ(ed->doc.meta.count(keys[c.step]), 0u);
            continue;
        }
        EXPECT_NE(prompt(), asked);
        while (running()) line("");
        // Both texts are parsed before they are compared, since the stored one has a point and six
        // decimals and the typed one may have a comma.
        double stored = 0;
        EXPECT_TRUE(kz::parseNum(ed->doc.meta[keys[c.step]], stored));
        double typed = 0;
        EXPECT_TRUE(kz::parseNum(c.typed, typed));
        EXPECT_DOUBLE_EQ(stored, typed);
    }
}

// The smallest limits taken are said as they were set, never as a limit of 0.0.
TEST_F(SurveyCommands, ConfigSaysTheSmallestLimitsAsSet) {
    line("CONFIGLEVANTAMENTO");
    const size_t from = mark();
    // Angular limit first, levelling limit third. The message gives both with a decimal comma and
    // without trailing zeros, unlike the stored text.
    answer({"0,000001", "", "7,25", "", "", ""});
    EXPECT_FALSE(running());
    EXPECT_TRUE(printedSince(from, "Tolerancias gravadas no desenho: angular 0,000001\" x raiz(n), linear 1:10000, "
                                   "nivelamento 7,25 mm x raiz(km). Confira os valores da classe exigida na NBR 13133."));
}

TEST_F(SurveyCommands, ConfigCancelledStoresNothing) {
    line("CONFIGLEVANTAMENTO");
    // Two valid answers are given before the cancel. The limits are written together after the
    // last question, so a run broken off halfway leaves none of them changed.
    answer({"30", "5000"});
    ed->cancelCommand();
    EXPECT_EQ(ed->doc.meta.count("LEV:ANGK"), 0u);
}

TEST_F(SurveyCommands, FileFirstWithoutDialogsAsksForThePath) {
    line("CADERNETA");
    EXPECT_EQ(prompt(), "Abrir caderneta de estacao total - caminho do arquivo");
    // Enter at the path question gives up without reading a file.
    line("");
    EXPECT_FALSE(running());

    TempFolder dir;
    line("CADERNETA");
    // The path is answered before the options are asked. A wrong option repeats its question,
    // while a valid one, here the start of Transito, finishes the command.
    line(writeFile(dir, "obra.csv", squareBook()));
    EXPECT_EQ(prompt(), "Compensacao [Bowditch/Transito] <Bowditch>");
    const size_t from = mark();
    line("x");
    EXPECT_TRUE(printedSince(from, "Opcao invalida."));
    EXPECT_EQ(prompt(), "Compensacao [Bowditch/Transito] <Bowditch>");
    line("tr");
    EXPECT_FALSE(running());
}

TEST_F(SurveyCommands, FileFirstWithDialogs) {
    DialogHost host;
    ed->host = &host;
    const size_t from = mark();
    line("CADERNETA"); // cancelled dialog: ends without a word
    EXPECT_FALSE(running());
    ASSERT_EQ(host.titles.size(), 1u);
    EXPECT_EQ(host.titles[0], "Abrir caderneta de estacao total");
    for (const std::string& l : since(from)) EXPECT_EQ(l.find("Erro"), std::string::npos) << l;

    TempFolder dir;
    // A chosen file leads to the same question as a typed path, so the two ways of naming the file
    // join here.
    host.answers = {writeFile(dir, "obra.csv", squareBook())};
    line("CADERNETA");
    EXPECT_EQ(prompt(), "Compensacao [Bowditch/Transito] <Bowditch>");
    ed->cancelCommand();

    // A leading "-" asks on the command line, the dialog never opens.
    host.titles.clear();
    line("-CADERNETA");
    EXPECT_EQ(prompt(), "Abrir caderneta de estacao total - caminho do arquivo");
    EXPECT_TRUE(host.titles.empty());
    ed->cancelCommand();
    // The host is a local of this test while the editor belongs to the fixture, so the pointer is
    // cleared before the host goes out of scope.
    ed->host = nullptr;
}

TEST_F(SurveyCommands, TextAndSaveSteps) {
    addCogoPoint(ed->doc, 1, 0, 0, 0, "M1"); // a drawing without points has no monument to describe
    line("MONOGRAFIA");
    EXPECT_EQ(prompt(), "Numeros dos pontos dos marcos (ex.: 1,5,10-12)");
    // Enter is accepted for the point numbers and the command goes on to the monument type.
    line("");
    EXPECT_EQ(prompt(), "Tipo de marco <Marco de concreto>");
    line("Pino de aco");
    EXPECT_EQ(prompt(), "Descricao do local e itinerario de acesso");
    line("");
    line("");
    EXPECT_EQ(prompt(), "Arquivo PDF da monografia");
    line(""); // Enter at a save step writes nothing and ends
    EXPECT_FALSE(running());

    // The save step never writes over the open drawing.
    ed->doc.filePath = "/obras/planta.kzd";
    // One row with default values is enough for the command to reach its save question.
    ed->doc.volumeRows.push_back(kz::VolumeRow{});
    line("RELVOLUMES");
    EXPECT_EQ(prompt(), "Arquivo PDF do relatorio de volumes");
    const size_t from = mark();
    // The same file as the open drawing but spelled differently, so comparing the two texts would
    // not catch it.
    line("/obras/./planta.kzd");
    EXPECT_FALSE(running());
    EXPECT_TRUE(printedSince(from, "Erro ao gravar /obras/./planta.kzd (e o desenho aberto ou o arquivo lido)"));
}

TEST_F(SurveyCommands, ClassOptionsFollowTheSurveyClasses) {
    TempFolder dir;
    const std::string book = writeFile(dir, "obra.csv", squareBook());
    line("RELPOLIGONAL");
    line(book);
    line("");
    EXPECT_EQ(prompt(), "Classe de tolerancia (Desenho = valores do CONFIGLEVANTAMENTO) [Desenho/IP/IIP/IIIP/IVP/VP] <Desenho>");
    // Two letters in lower case are enough to choose IVP, as no option before it in the list
    // begins with them.
    line("iv");
    EXPECT_EQ(prompt(), "Arquivo PDF do relatorio");
    // The report may not replace the field book it reads.
    const size_t from = mark();
    line(book);
    EXPECT_TRUE(printedSince(from, "Erro ao gravar " + book + " (e o desenho aberto ou o arquivo lido)"));
}

} // namespace
} // namespace kztest
