#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/commands/api/command_catalog.h"
#include "core/commands/api/dialog.h"
#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"
#include "core/host/host.h"
#include "core/scripting/lisp/lisp_engine.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

// A host whose dialogs and questions fail the test when called from any thread but the one that
// made it: the window that would own them sits on the interface thread, blocked while a routine
// runs, so a call from the routine's thread would never return.
struct InterfaceThreadHost : kz::Host {
    std::thread::id ui = std::this_thread::get_id();
    std::atomic<int> offThread{0};
    std::string lastCommand;
    void check(const char* what) {
        if (std::this_thread::get_id() != ui) {
            ++offThread;
            ADD_FAILURE() << what << " called off the interface thread by " << lastCommand;
        }
    }
    bool hasFileDialogs() override { return true; }
    std::string openFileDialog(const std::string&, const std::string&) override {
        check("openFileDialog");
        return {};
    }
    std::string saveFileDialog(const std::string&, const std::string&, const std::string&) override {
        check("saveFileDialog");
        return {};
    }
    int askChoice(const std::string&, const std::string&, const std::vector<std::string>&) override {
        check("askChoice");
        return -1;
    }
};

class LispCatalog : public CommandSession {};

// Every catalog command started by COMMAND from a routine takes its command-line path, then is
// cancelled; the routine always ends and no host dialog is ever asked for on its thread.
TEST_F(LispCatalog, EveryCommandThroughCommandAsksNoHostDialog) {
    InterfaceThreadHost host;
    for (const kz::CatalogRow& row : kz::catalogRows()) {
        const std::string name(row.name);
        // Leaving the program is no command to drive from a routine in a test.
        if (name == "SAIR") continue;
        ed = std::make_unique<kz::Editor>();
        ed->host = &host;
        host.lastCommand = name;
        ed->lispEval("(progn (command \"" + name + "\") (command) (setq fim 1))");
        if (ed->activeCommand) key(kz::Key::Esc);
        ASSERT_TRUE(ed->lisp.engine->idle()) << name;
        ed->lispEval("fim");
        EXPECT_EQ(lastLine(), "1") << name;
        ed->host = nullptr;
    }
    EXPECT_EQ(host.offThread.load(), 0);
}

// A routine has no one to answer a window: COMMAND opens none of the program's dialogs. A command
// whose window has no command-line form says so on the command line and COMMAND gives nil; one
// that has its steps (EDITESTILO: those of ESTILOSUP) runs them.
TEST_F(LispCatalog, CommandFromARoutineOpensNoDialog) {
    kz::Host host;
    for (const kz::CatalogRow& row : kz::catalogRows()) {
        const std::string name(row.name);
        if (name == "SAIR") continue;
        ed = std::make_unique<kz::Editor>();
        ed->host = &host;
        ed->lispEval("(progn (setq r (command \"" + name + "\")) (command) (setq fim 1))");
        if (ed->activeCommand) key(kz::Key::Esc);
        EXPECT_TRUE(ed->dialogs.empty()) << name << " opened " << ed->dialogs.front()->title;
        ed->host = nullptr;
    }
    for (const char* name : {"FOLHA", "ESTILOCOTA", "PLANILHA", "VOLUMES", "ESTILOSECAO", "DIMVIGA", "DIMPILAR",
                             "ESTRUTURAS", "DIMSAPATA", "DIMLAJE", "DIMTUBULAO", "PERFISSECOES", "NORMAS", "TIPOPONTO"}) {
        ed = std::make_unique<kz::Editor>();
        ed->host = &host;
        ed->lispEval("(setq r (command \"" + std::string(name) + "\"))");
        EXPECT_TRUE(ed->dialogs.empty()) << name;
        EXPECT_FALSE(ed->activeCommand) << name;
        EXPECT_TRUE(printed("O comando " + std::string(name) +
                            " precisa da sua janela e nao tem forma na linha de comando; nada foi feito."))
            << name;
        ed->lispEval("r");
        EXPECT_EQ(lastLine(), "nil") << name;
        // Typed by the user, the same command opens its window.
        ed->runCommand(name);
        EXPECT_EQ(ed->dialogs.size(), 1u) << name;
        ed->host = nullptr;
    }
    ed = std::make_unique<kz::Editor>();
    ed->host = &host;
    kz::Surface s;
    s.name = "TN";
    ed->doc.surfaces.push_back(s);
    ed->lispEval("(command \"EDITESTILO\")");
    EXPECT_TRUE(ed->dialogs.empty());
    ASSERT_TRUE(ed->activeCommand);
    EXPECT_EQ(ed->activeCommand->name, "EDITESTILO");
    key(kz::Key::Esc);
    ed->host = nullptr;
}

} // namespace
} // namespace kztest
