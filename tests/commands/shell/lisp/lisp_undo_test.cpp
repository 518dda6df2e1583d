// A Lisp routine, typed as an expression, run by its name or loaded from a file, is one undo step
// whose floor is the history it found: its own DESFAZER never reaches the user's steps, whatever
// the step cap and whichever drawing tab it runs in, and one DESFAZER afterwards takes it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/commands/api/key.h"
#include "core/document/editor/doc_tab.h"
#include "core/document/model/block_insert.h"
#include "support/temp_folder.h"
#include "tests/commands/shell/lisp/lisp_drawing_fixture.h"

namespace kztest {
namespace {

class LispUndo : public LispDrawing {
protected:
    // The user's own lines, one LINHA and one undo step each.
    void userLines(size_t n) {
        for (size_t i = 0; i < n; ++i) answer({"LINHA", "0," + std::to_string(i), "5," + std::to_string(i), ""});
    }
    size_t count(const std::string& text, size_t from) const {
        size_t n = 0;
        for (const std::string& l : since(from)) n += l == text ? 1 : 0;
        return n;
    }
    // Runs the body as a typed expression, as a routine typed by its name, or as a file loaded.
    enum class Way { Expression, Routine, File };
    void run(Way way, const std::string& body) {
        if (way == Way::Expression) {
            line("(progn " + body + ")");
        } else if (way == Way::Routine) {
            eval("(defun c:rotina () " + body + " (princ))");
            line("ROTINA");
        } else {
            const std::string path = folder / "rotina.lsp";
            std::ofstream(path, std::ios::binary) << body << "\n";
            ed->loadLispFile(path);
        }
    }
    TempFolder folder;
};

const char* const kWays[] = {"expression", "routine", "file"};

std::string lines(int n) { return "(repeat " + std::to_string(n) + " (command \"LINHA\" '(0 0) '(1 1) \"\"))"; }
std::string undos(int n) { return "(repeat " + std::to_string(n) + " (command \"DESFAZER\"))"; }

TEST_F(LispUndo, ARoutineUndoesOnlyItsOwnStepsAtAnyDepthOfHistory) {
    struct Case {
        size_t user; // the user's lines before the routine
        int drawn, undone;
        size_t taken; // "Desfeito." printed; the other undos say "Nada para desfazer."
    } cases[] = {{10, 3, 6, 3}, {0, 3, 6, 3}, {49, 3, 3, 3}, {50, 3, 3, 3}, {50, 60, 60, 50}};
    for (int way = 0; way < 3; ++way)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kWays[way]) + ": " + std::to_string(c.user) + " lines of the user, " +
                         std::to_string(c.drawn) + " drawn, " + std::to_string(c.undone) + " undone");
            SetUp();
            userLines(c.user);
            const size_t from = mark();
            run(Way(way), lines(c.drawn) + " " + undos(c.undone));
            EXPECT_EQ(count("Desfeito.", from), c.taken);
            EXPECT_EQ(count("Nada para desfazer.", from), size_t(c.undone) - c.taken);
            EXPECT_EQ(entities(), c.user + size_t(c.drawn) - c.taken) << "the user's lines stay";
            // One step for the routine, none for one that undid all it drew.
            const size_t own = size_t(c.drawn) > c.taken ? 1 : 0;
            EXPECT_EQ(undoSteps(), std::min(c.user + own, kz::kUndoMaxSnapshots)) << "one step for the routine";
            TearDown();
        }
}

TEST_F(LispUndo, OneUndoTakesBackARoutineOfAnyLength) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(kWays[way]);
        SetUp();
        userLines(10);
        run(Way(way), lines(60));
        ASSERT_EQ(entities(), 70u);
        ASSERT_EQ(undoSteps(), 11u);
        line("DESFAZER");
        EXPECT_EQ(entities(), 10u) << "the routine's 60 lines go in one step";
        for (int i = 0; i < 10; ++i) line("DESFAZER");
        EXPECT_EQ(entities(), 0u) << "and the user's drawing comes back step by step";
        TearDown();
    }
}

// A routine that waits for the user between its commands is one step from its start to its end.
TEST_F(LispUndo, ARoutineThatWaitsForTheUserIsOneStep) {
    userLines(10);
    eval("(defun c:espera () " + lines(1) + " (setq p (getpoint \"Ponto\")) (command \"LINHA\" p '(5 5) \"\") " +
         undos(4) + " (princ))");
    line("ESPERA");
    ASSERT_TRUE(ed->activeCommand) << "the routine waits for its point";
    EXPECT_EQ(entities(), 11u);
    const size_t from = mark();
    line("3,3");
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_EQ(count("Desfeito.", from), 2u);
    EXPECT_EQ(count("Nada para desfazer.", from), 2u);
    EXPECT_EQ(entities(), 10u);
    EXPECT_EQ(undoSteps(), 10u) << "it undid all it drew: no step";
    eval("(defun c:espera () " + lines(1) + " (setq p (getpoint \"Ponto\")) (command \"LINHA\" p '(5 5) \"\") " +
         undos(1) + " (princ))");
    line("ESPERA");
    line("3,3");
    ASSERT_EQ(undoSteps(), 11u);
    EXPECT_TRUE(ed->redoStack.empty());
}

// In a second tab a routine finds that tab's history: the user's lines there and in the first tab
// stay, and the first tab's history is untouched.
TEST_F(LispUndo, ARoutineInAnotherTabHasItsFloorThere) {
    userLines(10);
    line("NOVAABA");
    ASSERT_EQ(ed->tabStrip.current, 1);
    userLines(2);
    const size_t from = mark();
    run(Way::Expression, lines(3) + " " + undos(6));
    EXPECT_EQ(count("Desfeito.", from), 3u);
    EXPECT_EQ(count("Nada para desfazer.", from), 3u);
    EXPECT_EQ(entities(), 2u);
    EXPECT_EQ(undoSteps(), 2u) << "it undid all it drew: no step";
    run(Way::Expression, lines(4));
    line("DESFAZER");
    EXPECT_EQ(entities(), 2u);
    ed->switchTab(0);
    EXPECT_EQ(entities(), 10u);
    EXPECT_EQ(undoSteps(), 10u);
}

// What changes nothing takes no step and leaves the user's redo list: a value typed, a routine
// that draws nothing, a file of definitions.
TEST_F(LispUndo, ARoutineThatChangesNothingLeavesTheHistoryAsItWas) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(kWays[way]);
        SetUp();
        userLines(3);
        line("DESFAZER");
        run(Way(way), "(setq a 1) (command \"REFAZER\") (command \"REFAZER\")");
        EXPECT_TRUE(printed("Nada para refazer.")) << "nor does it redo what the user undid";
        EXPECT_EQ(undoSteps(), 2u);
        line("REFAZER");
        EXPECT_EQ(entities(), 3u);
        TearDown();
    }
}

// A routine that fails half way keeps what it drew until then as its one step: one DESFAZER
// takes it back, and the user's drawing stays whole below it.
TEST_F(LispUndo, ARoutineThatFailsHalfWayIsOneStep) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(kWays[way]);
        SetUp();
        userLines(10);
        run(Way(way), lines(3) + " (funcao-que-nao-existe) " + lines(2));
        EXPECT_EQ(entities(), 13u) << "what it drew before the error stays";
        EXPECT_EQ(undoSteps(), 11u) << "one step for the routine";
        EXPECT_FALSE(ed->activeCommand);
        line("DESFAZER");
        EXPECT_EQ(entities(), 10u);
        for (int i = 0; i < 10; ++i) line("DESFAZER");
        EXPECT_EQ(entities(), 0u);
        TearDown();
    }
}

// A routine waiting for a point and ended there, by Escape or by a clipboard key, keeps what it
// drew as one step, starts nothing, and the next line typed is a command again; a routine that
// fails after the point is one step too.
TEST_F(LispUndo, ARoutineEndedWhileItWaitsIsOneStep) {
    struct Case {
        const char* what;
        kz::Key key; // Enter: the point is given, then the routine fails
    } cases[] = {{"Escape", kz::Key::Esc},   {"Ctrl+C", kz::Key::CtrlC}, {"Ctrl+X", kz::Key::CtrlX},
                 {"Ctrl+V", kz::Key::CtrlV}, {"Ctrl+Z", kz::Key::CtrlZ}, {"error after the point", kz::Key::Enter}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        userLines(10);
        eval("(defun c:espera () " + lines(2) +
             " (setq p (getpoint \"Ponto\")) (command \"LINHA\" p '(5 5) \"\") (funcao-que-nao-existe) (princ))");
        line("ESPERA");
        ASSERT_TRUE(ed->activeCommand) << "the routine waits for its point";
        if (c.key == kz::Key::Enter) line("3,3");
        else ed->keyDown(c.key);
        EXPECT_FALSE(ed->activeCommand) << "nothing started: " << prompt();
        const size_t drawn = c.key == kz::Key::Enter ? 13 : 12;
        EXPECT_EQ(entities(), drawn);
        EXPECT_EQ(undoSteps(), 11u) << "one step for the routine";
        line("LINHA");
        EXPECT_TRUE(ed->activeCommand && ed->activeCommand->name == "LINHA") << "the next line is a command";
        ed->keyDown(kz::Key::Esc);
        line("DESFAZER");
        EXPECT_EQ(entities(), 10u);
        TearDown();
    }
}

// At the step cap, in a second tab with its own full history: the routine's DESFAZER stops at what
// it found there, one step takes it back, and the first tab's history is untouched.
TEST_F(LispUndo, ARoutineAtTheStepCapInAnotherTab) {
    userLines(kz::kUndoMaxSnapshots);
    line("NOVAABA");
    ASSERT_EQ(ed->tabStrip.current, 1);
    userLines(kz::kUndoMaxSnapshots);
    const size_t from = mark();
    run(Way::Expression, lines(60) + " " + undos(70));
    EXPECT_EQ(count("Desfeito.", from), kz::kUndoMaxSnapshots);
    EXPECT_EQ(count("Nada para desfazer.", from), 70 - kz::kUndoMaxSnapshots);
    EXPECT_EQ(entities(), kz::kUndoMaxSnapshots + 10);
    EXPECT_EQ(undoSteps(), kz::kUndoMaxSnapshots);
    line("DESFAZER");
    EXPECT_EQ(entities(), kz::kUndoMaxSnapshots) << "the user's lines of this tab";
    ed->switchTab(0);
    EXPECT_EQ(entities(), kz::kUndoMaxSnapshots);
    EXPECT_EQ(undoSteps(), kz::kUndoMaxSnapshots);
}

// A routine in the block editor that saves the block twice writes into the drawing the block
// came from twice: one step there for the whole routine, as in the tab it runs in.
TEST_F(LispUndo, ARoutineThatSavesABlockTwiceIsOneStepInItsDrawing) {
    userLines(3);
    kz::Entity leg = kz::makeEntity(kz::EntLine, "0");
    leg.vertices = {{0, 0, 0}, {5, 0, 0}};
    ed->selection = {ed->doc.addEntity(leg).id};
    answer({"BLOCO", "A", "0,0"});
    ed->selection.clear();
    const size_t sourceSteps = undoSteps();
    answer({"EDITARBLOCO", "A"});
    ASSERT_EQ(ed->tabStrip.tabs.size(), 2u);
    ASSERT_EQ(ed->tabStrip.current, 1);
    run(Way::Expression,
        "(command \"LINHA\" '(0 0) '(0 5) \"\") (command \"SALVARBLOCO\") "
        "(command \"LINHA\" '(0 5) '(5 5) \"\") (command \"SALVARBLOCO\")");
    const kz::DocTab& source = ed->tabStrip.tabs[0];
    ASSERT_NE(kz::findBlock(source.document, "A"), nullptr);
    EXPECT_EQ(kz::findBlock(source.document, "A")->entities.size(), 3u);
    EXPECT_EQ(source.undoStack.size(), sourceSteps + 1) << "one step in the drawing the block came from";
    ed->switchTab(0);
    line("DESFAZER");
    ASSERT_NE(kz::findBlock(ed->doc, "A"), nullptr);
    EXPECT_EQ(kz::findBlock(ed->doc, "A")->entities.size(), 1u) << "one undo takes the routine's saves back";
}

// A routine that ends with the drawing as it found it takes no undo step, however it got there,
// at any depth of the history, at the step cap and in another tab: the user's next DESFAZER takes
// back the user's own last line, and after 50 lines of the user all 50 can be taken back. One that
// ends with anything changed is one step.
TEST_F(LispUndo, ARoutineThatNetsNoChangeTakesNoStep) {
    struct Body {
        const char* what;
        std::string code;
        bool changes;
    };
    const std::vector<Body> bodies = {
        {"3 LINHA, 3 DESFAZER", lines(3) + " " + undos(3), false},
        {"1 LINHA, 5 DESFAZER", lines(1) + " " + undos(5), false},
        {"3 LINHA, 3 DESFAZER, REFAZER, DESFAZER", lines(3) + " " + undos(3) + " (command \"REFAZER\") " + undos(1),
         false},
        {"3 LINHA, 2 DESFAZER", lines(3) + " " + undos(2), true},
    };
    for (int way = 0; way < 3; ++way)
        for (const Body& b : bodies)
            for (const size_t user : {size_t(0), size_t(10), size_t(49), kz::kUndoMaxSnapshots})
                for (const bool secondTab : {false, true}) {
                    SCOPED_TRACE(std::string(kWays[way]) + ", " + b.what + ", " + std::to_string(user) +
                                 " lines of the user" + (secondTab ? ", in a second tab" : ""));
                    SetUp();
                    if (secondTab) {
                        userLines(3);
                        line("NOVAABA");
                        ASSERT_EQ(ed->tabStrip.current, 1);
                    }
                    userLines(user);
                    run(Way(way), b.code);
                    const size_t own = b.changes ? 1 : 0;
                    EXPECT_EQ(undoSteps(), std::min(user + own, kz::kUndoMaxSnapshots));
                    EXPECT_EQ(entities(), user + (b.changes ? 1 : 0));
                    // DESFAZER as often as there are steps takes everything back to the empty drawing.
                    const size_t from = mark();
                    const size_t steps = undoSteps();
                    for (size_t i = 0; i < steps; ++i) line("DESFAZER");
                    EXPECT_EQ(count("Desfeito.", from), steps);
                    EXPECT_EQ(entities(), user + own - std::min(user + own, kz::kUndoMaxSnapshots))
                        << "each DESFAZER took something back";
                    if (secondTab) {
                        ed->switchTab(0);
                        EXPECT_EQ(entities(), 3u);
                        EXPECT_EQ(undoSteps(), 3u) << "the first tab's history is untouched";
                    }
                    TearDown();
                }
}

} // namespace
} // namespace kztest

namespace kztest {
namespace {

// A routine that changes one of the user's lines and puts it back as it was (by ENTMOD, by MOVER
// there and back) nets no change at the step cap too: every one of the user's lines can still be
// taken back, the oldest first dropped by the routine's own step included.
TEST_F(LispUndo, ARoutineThatChangesAPointAndRestoresItTakesNoStepAtTheCap) {
    const struct Body {
        const char* what;
        std::string code;
    } bodies[] = {
        {"entmod there and back",
         "(setq e (entlast) d (entget e)) (entmod (subst '(10 7.25 -3.5 851.0) (assoc 10 d) d)) (entmod d)"},
        {"MOVER there and back",
         "(setq e (entlast)) (command \"MOVER\" e \"\" '(0 0) '(5000 7500000)) "
         "(command \"MOVER\" e \"\" '(5000 7500000) '(0 0))"},
    };
    for (int way = 0; way < 3; ++way)
        for (const Body& b : bodies) {
            SCOPED_TRACE(std::string(kWays[way]) + ", " + b.what);
            SetUp();
            userLines(kz::kUndoMaxSnapshots);
            const kz::Entity before = ed->doc.entities.items().back();
            run(Way(way), b.code);
            ASSERT_EQ(ed->doc.entities.items().back().vertices.size(), before.vertices.size());
            EXPECT_EQ(ed->doc.entities.items().back().vertices[0].x, before.vertices[0].x);
            EXPECT_EQ(ed->doc.entities.items().back().vertices[0].y, before.vertices[0].y);
            EXPECT_EQ(undoSteps(), kz::kUndoMaxSnapshots);
            const size_t from = mark();
            for (size_t i = 0; i < kz::kUndoMaxSnapshots; ++i) line("DESFAZER");
            EXPECT_EQ(count("Desfeito.", from), kz::kUndoMaxSnapshots);
            EXPECT_EQ(entities(), 0u) << "each of the user's lines was taken back";
            TearDown();
        }
}

} // namespace
} // namespace kztest
