/*
 * Checks the help texts and the commands that list and load LISP routines. The help tests compare
 * the catalog, the hints and the tooltips with what AJUDA prints; a position taken with mark()
 * before a command lets since() return just the lines that followed. The routine tests put a fake
 * engine behind the LISP glue, so a "file" is a lambda that registers commands and nothing is read
 * from disk. That glue is set through a free function, not on the editor, so it has to be removed
 * after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/commands/api/command_catalog.h"
#include "core/commands/help/command_hints.h"
#include "core/commands/help/help_text.h"
#include "core/commands/shell/lisp_turn_glue.h"
#include "core/host/host.h"
#include "tests/commands/command_session.h"
#include "tests/commands/shell/fake_lisp_engine.h"

namespace kztest {
namespace {

using Help = CommandSession;

TEST_F(Help, AjudaPrintsOneLinePerCatalogRowBetweenHeadingAndGuide) {
    const size_t from = mark();
    line("AJUDA");
    // Skips one line, the echo of the typed command.
    std::vector<std::string> lines = since(from + 1);
    const size_t rows = kz::catalogRows().size();
    // One heading, a line for each catalog row, and four guide lines, the first of them at index
    // rows + 1.
    ASSERT_EQ(lines.size(), rows + 5);
    EXPECT_EQ(lines[0], "COMANDOS (nome / aliases):");
    EXPECT_EQ(lines[1], "  LINHA  [L LINE]  - Linhas encadeadas");
    EXPECT_TRUE(printedSince(from, "  AJUDA  [? HELP]  - Esta lista"));
    EXPECT_EQ(lines[rows + 1].rfind("Entrada de pontos: x,y", 0), 0u);
    EXPECT_EQ(lines.back(),
              "F3 OSNAP  F7 GRADE  F8 ORTO  F9 SNAP  F10 POLAR  |  Enter/Espaco/botao direito = "
              "confirmar/repetir  Esc = cancelar");
}

// The lookup is case-sensitive: "DIST" with arguments finds its hint, "dist" finds none.
TEST_F(Help, HintsAreExactAndKeyedByTheFirstWord) {
    EXPECT_EQ(kz::commandHint("DIST 10,10 20,20"),
              "Dois pontos: distancia, dE, dN, angulo, azimute e, com superficie, rampa e dZ.");
    EXPECT_EQ(kz::commandHint("dist"), "");
    EXPECT_EQ(kz::commandHint("ID"), "");
    EXPECT_EQ(kz::commandHint("GIRA2P").rfind("Rotina LISP: ", 0), 0u);
    // Adding or removing a hint means changing this number too.
    EXPECT_EQ(kz::commandHints().size(), 119u);
    for (const kz::CommandHint& h : kz::commandHints()) EXPECT_FALSE(h.hint.empty()) << h.name;
}

// Every catalog command explains itself: a description for AJUDA and the tooltips.
TEST_F(Help, EveryCatalogCommandHasAHelpText) {
    for (const kz::CatalogRow& row : kz::catalogRows()) {
        // Needed beside the next check, because searching for an empty description would succeed
        // in any tooltip.
        EXPECT_FALSE(row.description.empty()) << row.name;
        EXPECT_NE(kz::commandTooltip(std::string(row.name)).find(std::string(row.description)), std::string::npos);
    }
}

// A name that is not a catalog command's main name is shown as a LISP routine. That includes the
// alias "L", although LINHA lists it.
TEST_F(Help, TooltipsKeepArgumentsAndTakeOtherNamesForRoutines) {
    EXPECT_EQ(kz::commandTooltip("COR"), "COR   (COLOR)  -  Cor dos objetos");
    EXPECT_EQ(kz::commandTooltip("LINHA 0,0"), "LINHA 0,0   (L LINE)  -  Linhas encadeadas");
    EXPECT_EQ(kz::commandTooltip("GIRA2P"), "GIRA2P   (rotina LISP)");
    EXPECT_EQ(kz::commandTooltip("L"), "L   (rotina LISP)");
}

class Routines : public Help {
protected:
    void SetUp() override {
        // The base must run first: the fake engine is built over *ed.
        Help::SetUp();
        engine = std::make_shared<FakeLispEngine>(*ed);
        kz::setLispGlue(std::make_unique<kz::TurnLispGlue>(engine));
    }
    void TearDown() override {
        // Undoes SetUp in reverse. The glue shares ownership of the engine, so both references go
        // before the base tears down the session the engine refers to.
        kz::setLispGlue(nullptr);
        engine.reset();
        Help::TearDown();
    }
    std::shared_ptr<FakeLispEngine> engine;
};

TEST_F(Routines, RotinasListsRoutinesWithTheLastMatchingDescription) {
    line("ROTINAS");
    EXPECT_EQ(lastLine(), "ROTINAS LISP (0):");
    engine->commands["GIRA2P"] = [](FakeLispEngine&) {};
    engine->commands["MINHA"] = [](FakeLispEngine&) {};
    // Two descriptions match GIRA2P when case is ignored, and the later one is printed. MINHA has
    // none, so its line ends at the name.
    engine->descriptions = {{"gira2p", "Gira"}, {"GIRA2P", "Gira por 2 pontos"}};
    const size_t from = mark();
    line("ROTINAS");
    EXPECT_EQ(since(from + 1),
              (std::vector<std::string>{"ROTINAS LISP (2):", "  GIRA2P  - Gira por 2 pontos", "  MINHA"}));
}

// Records what the dialog was asked and returns a prepared answer; an empty answer stands for
// choosing nothing.
struct DialogHost : kz::Host {
    bool hasFileDialogs() override { return true; }
    std::string openFileDialog(const std::string& title, const std::string& filter) override {
        asked = title + "|" + filter;
        return answer;
    }
    std::string asked, answer;
};

TEST_F(Routines, CarregarUsesTheFileDialogOrTheCommandLine) {
    // Loading this file registers NOVA. The first load reports 1 new command and the second 0,
    // since NOVA exists by then.
    engine->files["/a.lsp"] = [](FakeLispEngine& e) { e.commands["NOVA"] = [](FakeLispEngine&) {}; };
    DialogHost host;
    ed->host = &host;
    line("CARREGAR");
    EXPECT_EQ(host.asked, "Carregar rotina LISP|LISP (*.lsp)|*.lsp|Todos (*.*)|*.*");
    EXPECT_FALSE(ed->activeCommand) << "choosing nothing ends silently";
    host.answer = "/a.lsp";
    line("CARREGAR");
    EXPECT_EQ(lastLine(), "Carregado /a.lsp (1 novo(s) comando(s)).");
    // Typed with "-" no dialog opens.
    host.asked.clear();
    line("-CARREGAR");
    EXPECT_EQ(prompt(), "Arquivo .lsp");
    line("/a.lsp");
    EXPECT_EQ(host.asked, "");
    EXPECT_EQ(lastLine(), "Carregado /a.lsp (0 novo(s) comando(s)).");
    // The host is a local of this test, while TearDown runs after the body, so the editor must not
    // keep its address.
    ed->host = nullptr;
}

} // namespace
} // namespace kztest
