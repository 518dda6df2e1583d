/*
 * Checks loading source text into the interpreter: from files in different encodings, through the
 * LOAD builtin, and from the built-in library. Fixed sources come from the test data folder, while
 * texts whose exact bytes or line numbers matter to one test are written to a temporary folder
 * first. Failures are compared as whole messages, because the file name and line in them are what
 * a user has to go by. Several tests also look at the globals afterwards, since expressions that
 * ran before an error keep their effect.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/scripting/lisp/lisp_engine.h"
#include "tests/scripting/lisp/lisp_fixture.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

std::string fixture(const std::string& name) { return std::string(KZ_TEST_DATA) + "/lisp/" + name; }

// The same source saved in Latin-1 (by iconv) and in UTF-8 gives the same UTF-8 strings.
TEST(LispLoad, Latin1AndUtf8TwinsLoadAlike) {
    for (const char* name : {"good/acentos_utf8.lsp", "good/acentos_latin1.lsp"}) {
        kz::Lisp lisp;
        std::string error;
        ASSERT_TRUE(lisp.loadFile(fixture(name), error)) << name << ": " << error;
        // The literal is split after \xA7 because a hex escape takes in all hex digits that
        // follow, and the "a" of the next syllable is one. Mode 1 prints a string without its
        // quotes.
        EXPECT_EQ(kz::Lisp::print(lisp.globals.get("NOME"), 1), "Pra\xC3\xA7" "a S\xC3\xA3o Jo\xC3\xA3o") << name;
        EXPECT_EQ(kz::Lisp::print(lisp.globals.get("C-CEDILHA"), 1), "\xC3\xA7") << name;
        EXPECT_TRUE(lisp.globals.has("C:ACENTO")) << name;
    }
}

TEST(LispLoad, GoodFilesAndTheirEdges) {
    kz::Lisp lisp;
    std::string error;
    EXPECT_TRUE(lisp.loadFile(fixture("good/vazio.lsp"), error));
    EXPECT_TRUE(lisp.loadFile(fixture("good/comentarios.lsp"), error));
    // The byte-order mark reads as a symbol with no value, which evaluates to nil.
    EXPECT_TRUE(lisp.loadFile(fixture("good/bom_utf8.lsp"), error)) << error;
    // The mark must not stop the load: the assignment in the file still takes effect.
    EXPECT_EQ(kz::Lisp::print(lisp.globals.get("MARCA"), 0), "1");
}

// An error names the file and the line where the failing expression starts; what ran before it
// stays.
TEST(LispLoad, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* file;
        const char* error;
    };
    // The message starts with the bare file name, although the load is given the full path.
    const Case cases[] = {
        {"broken/terceira.lsp", "terceira.lsp:4: funcao nao definida: FUNCAO-QUE-NAO-EXISTE"},
        {"broken/aberto.lsp", "aberto.lsp:2: parentese nao fechado"},
    };
    for (const Case& c : cases) {
        kz::Lisp lisp;
        std::string error;
        EXPECT_FALSE(lisp.loadFile(fixture(c.file), error)) << c.file;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(kz::Lisp::print(lisp.globals.get("A"), 0), "1") << c.file;
    }
    kz::Lisp lisp;
    std::string error;
    EXPECT_FALSE(lisp.loadFile(fixture("broken/terceira.lsp"), error));
    // Text is evaluated one expression at a time, so a command defined above the failing line
    // exists, while D, set below it, does not.
    EXPECT_TRUE(lisp.globals.has("C:SEGUNDA"));
    EXPECT_FALSE(lisp.globals.has("D")) << "the text stops at the failing expression";
}

TEST_F(LispTest, LoadBuiltin) {
    TempFolder dir;
    const std::string inner = (dir.path() / "dentro.lsp").string();
    std::ofstream(inner, std::ios::binary) << "(setq dentro 5)\n\n(car 1 2 (sem-funcao))\n";
    const std::string good = (dir.path() / "bom.lsp").string();
    std::ofstream(good, std::ios::binary) << "(setq bom (+ 1 2))";

    EXPECT_EQ(run("(load \"" + good + "\")"), "T");
    EXPECT_EQ(run("bom"), "3");
    EXPECT_EQ(run("(load \"" + inner + "\")"), "ERR: dentro.lsp:3: funcao nao definida: SEM-FUNCAO");
    EXPECT_EQ(run("dentro"), "5");
    EXPECT_EQ(run("(load \"/nao/existe.lsp\")"), "ERR: nao foi possivel abrir /nao/existe.lsp");
    EXPECT_EQ(run("(load 5)"), "ERR: LOAD: string esperada");
    EXPECT_EQ(run("(load)"), "ERR: LOAD: string esperada");
    // A name that is not UTF-8 is a Lisp error like any other, not an exception of its own.
    EXPECT_EQ(run("(load \"caminho\xE7.lsp\")"), "ERR: nao foi possivel abrir caminho\xC3\xA7.lsp (nome que nao e UTF-8)");
}

// A file loaded inside a run shares its count; a file loaded by itself starts afresh.
TEST_F(LispTest, LoadingSharesTheRunningCount) {
    TempFolder dir;
    const std::string file = (dir.path() / "laco.lsp").string();
    // The file sets i back to 0 itself; otherwise a second load would find the loop already
    // finished and cost almost nothing.
    std::ofstream(file, std::ios::binary) << "(setq i 0) (while (< i 2000) (setq i (1+ i)))";
    lisp.evalLimit = 20000;
    std::string error;
    EXPECT_TRUE(lisp.loadFile(file, error)) << error;
    EXPECT_EQ(run("(load \"" + file + "\")"), "T");
    // One load fits within 20000 evaluations, as the two lines above show, but three in a single
    // run do not. The count belongs to the outer run and is not reset by LOAD.
    EXPECT_EQ(run("(repeat 3 (load \"" + file + "\"))"), "ERR: laco.lsp:1: execucao interrompida (laco muito longo)");
    EXPECT_TRUE(lisp.loadFile(file, error)) << "the next load is not refused: " << error;
}

TEST(LispLibrary, DefinesTheListTheHelpersAndTenCommandsAlikeTwice) {
    kz::LispEngine engine(nullptr);
    // The second pass redefines everything in the same engine, so names or descriptions that were
    // added again instead of replaced would lengthen the lists.
    for (int pass = 0; pass < 2; ++pass) {
        engine.evalSource(kz::lispLibraryText(), "biblioteca");
        EXPECT_EQ(engine.commandNames(), (std::vector<std::string>{"ALTTXT", "AZDIST", "GIRA2P", "INCTXT", "NUMPT",
                                                                    "POLIGONAL", "ROTCOORD", "ROTCOTA", "SOMACOMP",
                                                                    "SOMATXT"}));
        // Command names come out in alphabetical order, but descriptions have an order of their
        // own, from GIRA2P to POLIGONAL.
        const auto pairs = engine.routineDescriptions();
        ASSERT_EQ(pairs.size(), 10u);
        EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>{
                                "GIRA2P", "Girar objetos: ponto base + direcao de referencia + nova direcao"}));
        EXPECT_EQ(pairs[9].first, "POLIGONAL");
        EXPECT_EQ(engine.globals.get("KZ:TXT")->type, kz::LType::Usubr);
    }
    // Angles that would put text upside down are turned by half a turn: 1.0 and 1.6 * pi stay as
    // they are, while pi becomes 2 * pi, printed as 6.28319.
    EXPECT_EQ(kz::Lisp::print(engine.evalString("(kz:legivel 1.0)"), 0), "1.0");
    EXPECT_EQ(kz::Lisp::print(engine.evalString("(kz:legivel pi)"), 0), "6.28319");
    EXPECT_EQ(kz::Lisp::print(engine.evalString("(kz:legivel (* 1.6 pi))"), 0), "5.02655");
    // The cast matters where char is signed: a byte of 0x80 or more would be negative and would
    // pass the comparison.
    for (char c : kz::lispLibraryText()) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "plain ASCII";
}

} // namespace
} // namespace kztest
