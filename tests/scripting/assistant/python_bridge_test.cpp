// The bridge with the real python3: qb.py against fixture scripts, desenho.json read by json.load,
// the replay of the command lines under one undo step, and the failures told apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/document/editor/doc_tab.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/scripting/assistant/assistant_state.h"
#include "core/scripting/assistant/python_bridge.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"
#include "tests/scripting/assistant/loopback_host.h"

namespace kztest {
namespace {

TEST(PythonBridge, EmptyDrawingSnapshot) {
    kz::Document doc;
    EXPECT_EQ(kz::drawingSnapshotJson(doc), R"({"pontos":[],"entidades":[],"alinhamentos":[],"superficie":null})");
}

TEST(PythonBridge, EchoAndReplayLines) {
    std::string out;
    for (int i = 0; i < 100; ++i) out += "linha " + std::to_string(i) + "\r\n" + (i == 3 ? "\n" : "");
    const std::vector<std::string> echo = kz::pythonEchoLines(out + "\xE7\n");
    ASSERT_EQ(echo.size(), 59u) << "60 lines looked at, the empty one skipped";
    EXPECT_EQ(echo[0], "py> linha 0");
    EXPECT_EQ(kz::pythonEchoLines("a\xE7\n"), (std::vector<std::string>{"py> a\xC3\xA7"})) << "mended into UTF-8";
    EXPECT_EQ(kz::pythonReplayLines("LINHA\r\n0,0\r\r\n\n10,5\n"),
              (std::vector<std::string>{"LINHA", "0,0", "", "10,5"}));
}

#ifndef _WIN32
class Bridge : public ::testing::Test {
protected:
    void SetUp() override {
        if (runTool(std::string(debianPython()) + " -c 'import json'").status != 0) GTEST_SKIP() << "no python3";
        kz::resetProcessState();
        host.folder = folder.text();
        ed = std::make_unique<kz::Editor>();
        ed->host = &host;
        ed->osnap = false;
        ed->polar = false;
        ed->history.clear();
    }
    void TearDown() override {
        ed.reset();
        kz::resetProcessState();
    }
    // A new editor whose history holds `steps` steps of the user's, each a point of its own.
    void freshEditorWithHistory(size_t steps) {
        ed = std::make_unique<kz::Editor>();
        ed->host = &host;
        ed->osnap = false;
        ed->polar = false;
        for (size_t i = 0; i < steps; ++i) {
            ed->pushUndo();
            kz::Entity p = kz::makeEntity(kz::EntPoint, "0");
            p.vertices = {{double(i), -10, 0}};
            ed->doc.addEntity(p);
        }
    }
    bool printed(const std::string& line) const {
        for (const std::string& l : ed->history)
            if (l == line) return true;
        return false;
    }
    // How many times the line was printed from history line `from` on.
    size_t printedCount(const std::string& line, size_t from) const {
        size_t n = 0;
        for (size_t i = from; i < ed->history.size(); ++i) n += ed->history[i] == line ? 1 : 0;
        return n;
    }
    // A script that draws `lines` lines (one LINHA each) and then types DESFAZER `undos` times.
    static std::string drawAndUndo(int lines, int undos, const std::string& first = {}) {
        return "import qb\n" + first + "for i in range(" + std::to_string(lines) +
            "):\n    qb.cmd('LINHA', qb.pt(i, 0), qb.pt(i, 5), '')\n"
            "for i in range(" +
            std::to_string(undos) + "):\n    qb.cmd('DESFAZER')\n";
    }
    // The script run by the bridge, or from the assistant's window as the user runs it there.
    void runScript(const std::string& script, bool assistant) {
        if (assistant) {
            ed->assistant->code = script;
            ed->assistant->language = 1;
            ed->assistantAction("run");
        } else {
            ASSERT_TRUE(kz::runPythonBridge(*ed, script));
        }
    }
    TempFolder folder;
    LoopbackHost host;
    std::unique_ptr<kz::Editor> ed;
};

TEST_F(Bridge, SnapshotReadsBackThroughTheModule) {
    kz::CogoPoint p;
    p.number = 7;
    p.easting = 1.5;
    p.northing = 2.25;
    p.elevation = 3;
    p.description = "PV \"1\" \\ fim\nc\xC3\xA7";
    p.id = ed->doc.nextId++;
    ed->doc.points.push_back(p);
    kz::Entity e = kz::makeEntity(kz::EntLine, "EIXO");
    e.vertices = {{0, 0, 0}, {0.1 + 0.2, 1e-20, std::nan("")}};
    ed->doc.addEntity(e);
    const std::string script = "import qb, json\n"
                               "p = qb.pontos()[0]\n"
                               "print(p['n'], p['x'], p['y'], p['z'], json.dumps(p['desc']))\n"
                               "e = qb.entidades()[0]\n"
                               "print(e['tipo'], e['camada'], e['fechada'], e['pts'][1])\n"
                               "print(qb.superficie(), qb.alinhamentos(), qb.cota(0, 0))\n"
                               "print('a\\u00e7\\u00e3o')\n";
    ASSERT_TRUE(kz::runPythonBridge(*ed, script));
    EXPECT_TRUE(printed("py> 7 1.5 2.25 3 \"PV \\\"1\\\" \\\\ fim\\nc\\u00e7\"")) << ed->history.back();
    EXPECT_TRUE(printed("py> LINHA EIXO False [0.3, 1e-20, None]"));
    EXPECT_TRUE(printed("py> None [] None"));
    EXPECT_TRUE(printed("py> a\xC3\xA7\xC3\xA3o")) << "UTF-8 output stays UTF-8";
    EXPECT_TRUE(printed("Script Python executado: 0 linha(s) de comando."));
    EXPECT_TRUE(ed->undoStack.empty()) << "a replay that changes nothing takes no step";
}

TEST_F(Bridge, CommandLinesReplayUnderOneUndoStep) {
    const std::string script = "import qb\n"
                               "qb.cmd('LINHA', qb.pt(0, 0), qb.pt(10, 5), '')\n"
                               "qb.cmd('LINHA', qb.pt(0, 0), qb.pt(0, 7), '')\n"
                               "qb.cmd('LINHA', '1,1')\n";
    ASSERT_TRUE(kz::runPythonBridge(*ed, script));
    const std::string saida = readWhole(folder.path() / "saida.txt");
    EXPECT_EQ(saida.substr(0, 40), "LINHA\n0.000000,0.000000\n10.000000,5.0000");
    ASSERT_EQ(ed->doc.entities.size(), 2u);
    EXPECT_EQ(ed->doc.entities.items()[0].vertices[1].x, 10);
    EXPECT_FALSE(ed->activeCommand) << "a command left waiting is cancelled";
    EXPECT_TRUE(printed("Script Python executado: 10 linha(s) de comando."));
    ed->undo();
    EXPECT_EQ(ed->doc.entities.size(), 0u) << "one undo takes the whole replay back";
}

TEST_F(Bridge, OneUndoTakesBackAReplayOfAnyLengthAndKeepsTheHistory) {
    struct Case {
        size_t history; // the user's steps before the script
        int lines;      // LINHA commands the script hands back
    } cases[] = {{5, 3}, {5, 60}, {kz::kUndoMaxSnapshots, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.history) + " steps, " + std::to_string(c.lines) + " commands");
        freshEditorWithHistory(c.history);
        ASSERT_EQ(ed->undoStack.size(), c.history);
        const uint64_t newest = ed->undoStack.back().serial;
        const std::string script = "import qb\nfor i in range(" + std::to_string(c.lines) +
            "):\n    qb.cmd('LINHA', qb.pt(i, 0), qb.pt(i, 5), '')\n";
        ASSERT_TRUE(kz::runPythonBridge(*ed, script));
        ASSERT_EQ(ed->doc.entities.size(), c.history + size_t(c.lines));
        // One step for the whole replay on top of the history; a full history lets its oldest
        // go for it, as for any other command.
        ASSERT_EQ(ed->undoStack.size(), std::min(c.history + 1, kz::kUndoMaxSnapshots));
        EXPECT_EQ(ed->undoStack[ed->undoStack.size() - 2].serial, newest);
        ed->undo();
        EXPECT_EQ(ed->doc.entities.size(), c.history) << "one undo takes the whole replay back";
        const size_t left = ed->undoStack.size();
        for (size_t i = 0; i < left; ++i) ed->undo();
        EXPECT_EQ(ed->doc.entities.size(), c.history - left) << "the earlier history still undoes step by step";
    }
}

TEST_F(Bridge, AReplayUndoesOnlyItsOwnWorkAndOneUndoTakesItBack) {
    struct Case {
        int lines;   // LINHA commands the script draws
        int undos;   // DESFAZER typed after them
        int redos;   // REFAZER typed after those
        size_t left; // of the script's lines when it ends
    } cases[] = {{3, 6, 0, 0}, {3, 2, 0, 1}, {3, 3, 1, 1}, {0, 2, 0, 0}, {2, 1, 5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, " + std::to_string(c.undos) + " undos, " +
                     std::to_string(c.redos) + " redos");
        constexpr size_t kUser = 4; // the user's own points, one step each
        freshEditorWithHistory(kUser);
        const uint64_t newest = ed->undoStack.back().serial;
        const std::string script = "import qb\nfor i in range(" + std::to_string(c.lines) +
            "):\n    qb.cmd('LINHA', qb.pt(i, 0), qb.pt(i, 5), '')\n"
            "for i in range(" +
            std::to_string(c.undos) +
            "):\n    qb.cmd('DESFAZER')\n"
            "for i in range(" +
            std::to_string(c.redos) + "):\n    qb.cmd('REFAZER')\n";
        ASSERT_TRUE(kz::runPythonBridge(*ed, script));
        EXPECT_EQ(ed->doc.entities.size(), kUser + c.left) << "the user's own objects stay";
        // A replay that took no step of its own (it drew nothing, or undid all it drew) leaves the
        // history as it was.
        const size_t own = c.left > 0 ? 1 : 0;
        ASSERT_EQ(ed->undoStack.size(), kUser + own) << "the history it started with and the replay's own step";
        EXPECT_EQ(ed->undoStack[kUser - 1].serial, newest);
        EXPECT_TRUE(ed->redoStack.empty()) << "what the script undid inside itself is nothing to redo";
        if (own) {
            ed->undo();
            EXPECT_EQ(ed->doc.entities.size(), kUser) << "one undo goes back to the drawing before the replay";
        }
        ed->undo();
        EXPECT_EQ(ed->doc.entities.size(), kUser - 1) << "the next undoes the user's own last step";
    }
}

// The replay's DESFAZER undoes its own steps, however deep the history below it: the step cap
// counts only the steps above the history it found (60 of its own steps: the 50 newest undo).
// Run directly and from the assistant's window.
TEST_F(Bridge, AReplayUndoesItsOwnStepsWhateverTheHistoryBelowIt) {
    struct Case {
        size_t history; // the user's steps before the script
        int lines, undos;
        size_t undone; // "Desfeito." printed; the other undos say "Nada para desfazer."
    } cases[] = {{0, 3, 3, 3}, {10, 3, 3, 3}, {49, 3, 3, 3}, {50, 3, 3, 3}, {49, 60, 60, 50}, {49, 3, 6, 3}};
    for (const bool assistant : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.history) + " steps, " + std::to_string(c.lines) + " lines, " +
                         std::to_string(c.undos) + " undos" + (assistant ? ", from the assistant" : ""));
            freshEditorWithHistory(c.history);
            const size_t from = ed->history.size();
            runScript(drawAndUndo(c.lines, c.undos), assistant);
            if (HasFatalFailure()) return;
            EXPECT_EQ(printedCount("Desfeito.", from), c.undone);
            EXPECT_EQ(printedCount("Nada para desfazer.", from), size_t(c.undos) - c.undone);
            const size_t left = size_t(c.lines) - c.undone;
            EXPECT_EQ(ed->doc.entities.size(), c.history + left) << "the user's objects and the lines left";
            // One step on top of the history, a full one letting its oldest go for it; none for a
            // replay that undid all it drew, whose every undo then takes back a step of the user.
            const size_t own = left > 0 ? 1 : 0;
            ASSERT_EQ(ed->undoStack.size(), std::min(c.history + own, kz::kUndoMaxSnapshots));
            ed->undo();
            EXPECT_EQ(ed->doc.entities.size(), c.history - (own ? 0 : std::min<size_t>(c.history, 1)))
                << "one undo takes the whole replay back, or the user's own last step";
        }
}

// A replay, run directly or from the assistant, that undoes all it drew takes no step: at any depth
// of history, at the step cap too, every step left is the user's and each DESFAZER takes one back.
TEST_F(Bridge, AReplayThatNetsNoChangeTakesNoStep) {
    for (const bool assistant : {false, true})
        for (const size_t history : {size_t(0), size_t(10), size_t(49), kz::kUndoMaxSnapshots})
            for (const auto& [lines, undos] : {std::pair{3, 3}, std::pair{1, 4}}) {
                SCOPED_TRACE(std::to_string(history) + " steps, " + std::to_string(lines) + " lines, " +
                             std::to_string(undos) + " undos" + (assistant ? ", from the assistant" : ""));
                freshEditorWithHistory(history);
                runScript(drawAndUndo(lines, undos), assistant);
                if (HasFatalFailure()) return;
                EXPECT_EQ(ed->doc.entities.size(), history);
                ASSERT_EQ(ed->undoStack.size(), std::min(history, kz::kUndoMaxSnapshots));
                for (size_t i = 0; i < history; ++i) ed->undo();
                EXPECT_EQ(ed->doc.entities.size(), 0u) << "every step of the user taken back";
            }
}

// A replay that opens a new drawing tab works there on that tab's own history: its DESFAZER
// undoes what it drew there, its steps there are one step of that tab, and the first tab keeps
// its drawing and its history as they were.
TEST_F(Bridge, AReplayInANewTabHasItsFloorThere) {
    struct Case {
        int lines, undos;
        size_t undone;
    } cases[] = {{3, 5, 3}, {3, 1, 1}, {0, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, " + std::to_string(c.undos) + " undos");
        constexpr size_t kUser = 10;
        freshEditorWithHistory(kUser);
        const size_t from = ed->history.size();
        ASSERT_TRUE(kz::runPythonBridge(*ed, drawAndUndo(c.lines, c.undos, "qb.cmd('NOVO')\n")));
        ASSERT_EQ(ed->tabStrip.tabs.size(), 2u);
        ASSERT_EQ(ed->tabStrip.current, 1);
        EXPECT_EQ(printedCount("Desfeito.", from), c.undone);
        EXPECT_EQ(printedCount("Nada para desfazer.", from), size_t(c.undos) - c.undone);
        const size_t left = size_t(c.lines) - c.undone;
        EXPECT_EQ(ed->doc.entities.size(), left);
        EXPECT_EQ(ed->undoStack.size(), left > 0 ? 1u : 0u) << "what it did in the new tab is one step there";
        if (left > 0) {
            ed->undo();
            EXPECT_EQ(ed->doc.entities.size(), 0u);
        }
        const kz::DocTab& first = ed->tabStrip.tabs[0];
        EXPECT_EQ(first.document.entities.size(), kUser);
        EXPECT_EQ(first.undoStack.size(), kUser) << "no step taken in the first tab";
        ed->switchTab(0);
        for (size_t i = 0; i < kUser; ++i) ed->undo();
        EXPECT_EQ(ed->doc.entities.size(), 0u) << "the first tab's history undoes as before";
    }
}

// A drawing the replay opens in place of an unused one starts a history of its own: what the
// replay does to it is one step there, undone by the replay down to the drawing as opened.
TEST_F(Bridge, AReplayThatOpensADrawingFindsItsHistoryThere) {
    const std::string path = folder / "aberto.kzd";
    {
        kz::Editor other;
        kz::Entity p = kz::makeEntity(kz::EntPoint, "0");
        p.vertices = {{1, 1, 0}};
        other.doc.addEntity(p);
        ASSERT_TRUE(other.saveDrawing(path));
    }
    // A line drawn and undone: the tab is unused, with a step to redo.
    for (const char* l : {"LINHA", "0,0", "1,1", "", "DESFAZER"}) ed->submitLine(l);
    ASSERT_FALSE(ed->currentTabInUse());
    const size_t from = ed->history.size();
    ASSERT_TRUE(kz::runPythonBridge(*ed,
                                    drawAndUndo(2, 3, "qb.cmd('-ABRIR', '" + path + "')\n") +
                                        "qb.cmd('REFAZER')\nqb.cmd('REFAZER')\nqb.cmd('REFAZER')\n"));
    EXPECT_EQ(ed->tabStrip.tabs.size(), 1u) << "opened in place";
    EXPECT_EQ(printedCount("Desfeito.", from), 2u);
    EXPECT_EQ(printedCount("Nada para desfazer.", from), 1u);
    EXPECT_EQ(printedCount("Refeito.", from), 2u);
    EXPECT_EQ(printedCount("Nada para refazer.", from), 1u) << "the line undone before the drawing was opened is gone";
    EXPECT_EQ(ed->doc.entities.size(), 3u);
    ASSERT_EQ(ed->undoStack.size(), 1u);
    ed->undo();
    EXPECT_EQ(ed->doc.entities.size(), 1u) << "the drawing as opened";
}

// A Lisp expression the replay types is a routine inside the replay: its DESFAZER stops at the
// replay's own lines, and once it ends the replay's DESFAZER takes it back as one step.
TEST_F(Bridge, ALispRoutineInsideAReplayIsOneStepOfIt) {
    freshEditorWithHistory(3);
    const size_t from = ed->history.size();
    const std::string script =
        "import qb\n"
        "qb.cmd('LINHA', qb.pt(0, 0), qb.pt(0, 5), '')\n"
        "qb.cmd('(setq p (getpoint \"P\"))')\n"
        "qb.cmd('3,3')\n"
        "qb.cmd('(progn (command \"LINHA\" p (list 5 5) \"\") (command \"LINHA\" p (list 6 6) \"\") "
        "(command \"DESFAZER\") (command \"DESFAZER\") (command \"DESFAZER\")'\n"
        "       ' (command \"LINHA\" p (list 7 7) \"\"))')\n"
        "qb.cmd('DESFAZER')\nqb.cmd('DESFAZER')\nqb.cmd('DESFAZER')\n";
    ASSERT_TRUE(kz::runPythonBridge(*ed, script));
    EXPECT_EQ(printedCount("Desfeito.", from), 4u) << "two in the routine, then the routine and the replay's line";
    EXPECT_EQ(printedCount("Nada para desfazer.", from), 2u);
    EXPECT_EQ(ed->doc.entities.size(), 3u);
    EXPECT_EQ(ed->undoStack.size(), 3u) << "the replay undid all it drew: no step";
}

// A replay that closes the tab it works in: what it did in a tab closed is gone with the tab, the
// drawing shown then is met afresh (its history is the floor there), and the user's history of the
// tab it returns to is whole. Closing a changed drawing, the host's question is answered Discard.
TEST_F(Bridge, AReplayThatClosesItsTabKeepsTheHistoryOfTheOthers) {
    struct DiscardingHost : LoopbackHost {
        int askChoice(const std::string&, const std::string&, const std::vector<std::string>&) override { return 1; }
    } discarding;
    discarding.folder = host.folder;
    struct Case {
        const char* what;
        std::string script;
        size_t tabs, entities, steps; // when the replay ends, in the tab shown (none for what it undid)
        size_t undone, refused;       // "Desfeito." and "Nada para desfazer." printed by the replay
    };
    const std::string lines2 = "for i in range(2):\n    qb.cmd('LINHA', qb.pt(i, 0), qb.pt(i, 5), '')\n";
    const std::string undo3 = "for i in range(3):\n    qb.cmd('DESFAZER')\n";
    const Case cases[] = {
        {"a new tab drawn in and closed, then undo in the first",
         "import qb\nqb.cmd('NOVAABA')\n" + lines2 + "qb.cmd('FECHARABA')\n" + undo3, 1, 10, 10, 0, 3},
        {"lines in the first, a new tab closed, a line and undo in the first",
         "import qb\n" + lines2 + "qb.cmd('NOVAABA')\nqb.cmd('FECHARABA')\nqb.cmd('LINHA', '0,9', '9,9', '')\n" +
             undo3 + "qb.cmd('DESFAZER')\n",
         1, 10, 10, 3, 1},
        {"its only tab closed, a line in the new drawing and undo",
         "import qb\n" + lines2 + "qb.cmd('FECHARABA')\nqb.cmd('LINHA', '0,9', '9,9', '')\n" + undo3, 1, 0, 0, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshEditorWithHistory(10);
        ed->host = &discarding;
        const size_t from = ed->history.size();
        ASSERT_TRUE(kz::runPythonBridge(*ed, c.script));
        EXPECT_EQ(ed->tabStrip.tabs.size(), c.tabs);
        EXPECT_EQ(printedCount("Desfeito.", from), c.undone);
        EXPECT_EQ(printedCount("Nada para desfazer.", from), c.refused);
        EXPECT_EQ(ed->doc.entities.size(), c.entities);
        EXPECT_EQ(ed->undoStack.size(), c.steps);
        EXPECT_TRUE(ed->gatheringRuns.empty());
        const size_t steps = ed->undoStack.size();
        for (size_t i = 0; i < steps; ++i) ed->undo();
        EXPECT_EQ(ed->doc.entities.size(), 0u) << "every step undoes";
    }
}

TEST_F(Bridge, AScriptThatEndsWithACodeAndPrintsNothingIsReportedByItsCode) {
    struct Case {
        const char* script;
        const char* line;
    } cases[] = {
        {"import sys\nsys.exit(3)\n",
         "; Python: o script terminou com o codigo 3 sem escrever nada; nenhum comando foi executado."},
        {"import os\nos._exit(7)\n",
         "; Python: o script terminou com o codigo 7 sem escrever nada; nenhum comando foi executado."},
        {"print()\nimport sys\nsys.exit(2)\n",
         "; Python: o script terminou com o codigo 2 sem escrever nada; nenhum comando foi executado."},
        {"import sys\nprint('parei')\nsys.exit(4)\n", "py> parei"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ed->history.clear();
        ASSERT_FALSE(kz::runPythonBridge(*ed, c.script));
        EXPECT_EQ(ed->history.back(), c.line);
        EXPECT_FALSE(
            printed("; Nao foi possivel executar o Python. Instale o Python 3 (https://www.python.org) marcando "
                    "\"Add to PATH\"."))
            << "Python ran";
        EXPECT_TRUE(ed->undoStack.empty());
    }
}

TEST_F(Bridge, AFailingScriptReplaysNothing) {
    ASSERT_FALSE(kz::runPythonBridge(*ed, "import qb\nqb.cmd('LINHA', '0,0', '1,1', '')\nraise ValueError('ruim')\n"));
    EXPECT_TRUE(printed("; Python: o script terminou com erro; nenhum comando foi executado:"));
    EXPECT_TRUE(printed("py> ValueError: ruim"));
    EXPECT_EQ(ed->doc.entities.size(), 0u);
    EXPECT_TRUE(ed->undoStack.empty());
}

TEST_F(Bridge, PythonMissingOrNoFolder) {
    host.pythonPath = folder / "sem-python";
    ASSERT_FALSE(kz::runPythonBridge(*ed, "print(1)\n"));
    EXPECT_EQ(ed->history.back().rfind("; Nao foi possivel executar o Python. Instale o Python 3 (", 0), 0u);
    host.folder.clear();
    ASSERT_FALSE(kz::runPythonBridge(*ed, "print(1)\n"));
    EXPECT_EQ(ed->history.back(), "; Python: indisponivel nesta plataforma.");
}

TEST_F(Bridge, AnUnwritableFolderRunsNothing) {
    host.folder = folder / "nao-existe";
    ASSERT_FALSE(kz::runPythonBridge(*ed, "print(1)\n"));
    EXPECT_EQ(ed->history.back().rfind("; Python: nao foi possivel gravar ", 0), 0u) << ed->history.back();
}

// The files of a run are written whole before any replaces its old copy: a disk that fills up
// on one of them leaves every file of the run before as it was, and nothing runs.
TEST_F(Bridge, AFullDiskLeavesTheLastRunsFilesWhole) {
    ASSERT_TRUE(kz::runPythonBridge(*ed, "print(1)\n")) << ed->history.back();
    const char* names[] = {"qb.py", "desenho.json", "macro.py", "saida.txt"};
    std::vector<std::string> before;
    for (const char* name : names) before.push_back(readWhole(folder.path() / name));
    for (int i = 0; i < 3000; ++i) {
        kz::Entity e = kz::makeEntity(kz::EntLine, "0");
        e.vertices = {{double(i), 0, 0}, {10, 10, 0}};
        ed->doc.addEntity(e);
    }
    // Room for qb.py whole, not for the new drawing.
    kz::processState().saveFaultAfterBytes = int64_t(std::max(before[0].size(), before[1].size())) + 10;
    EXPECT_FALSE(kz::runPythonBridge(*ed, "print(2)\n"));
    kz::processState().saveFaultAfterBytes = -1;
    EXPECT_EQ(ed->history.back(), "; Python: nao foi possivel gravar " + (folder / "desenho.json") + " (disco cheio)");
    EXPECT_FALSE(printed("py> 2"));
    for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(readWhole(folder.path() / names[i]), before[i]) << names[i];
}

TEST_F(Bridge, CotaTakesTheFirstTriangleOnASharedEdge) {
    kz::Surface s;
    s.vertices = {{0, 0, 1}, {10, 0, 1}, {0, 10, 1}, {10, 10, 5}};
    s.triangles = {0, 1, 2, 1, 3, 2};
    ed->doc.surfaces.push_back(s);
    kz::Surface flat = s;
    flat.triangles = {2, 1, 3};
    for (auto& v : flat.vertices) v.z = 9;
    ed->doc.surfaces.push_back(flat);
    ASSERT_TRUE(kz::runPythonBridge(
        *ed, "import qb\nprint(qb.cota(5, 5), round(qb.cota(9, 9), 9), qb.cota(20, 20), qb.cota(2, 2))\n"));
    EXPECT_TRUE(printed("py> 1.0 4.2 None 1.0")) << ed->history[ed->history.size() - 2];
}

TEST_F(Bridge, PythonCommandReadsTheTypedPath) {
    const std::string script = folder / "s.py";
    {
        std::ofstream out(script, std::ios::binary);
        out << "import qb\nqb.cmd('LINHA', '0,0', '3,4', '')\n";
    }
    ed->submitLine("PYTHON");
    ASSERT_TRUE(ed->activeCommand);
    EXPECT_EQ(ed->activeCommand->prompt, "Arquivo .py") << "no file dialog without one";
    ed->submitLine(script);
    EXPECT_EQ(ed->doc.entities.size(), 1u);
    ed->submitLine("PY");
    ed->submitLine(folder / "nada.py");
    EXPECT_TRUE(printed("Arquivo nao encontrado."));
}
#endif

} // namespace
} // namespace kztest
