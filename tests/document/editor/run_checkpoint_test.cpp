#include "core/document/editor/run_checkpoint.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/host/process_state.h"

using namespace kz;

namespace {

struct RunCheckpointTest : ::testing::Test {
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }
};

int32_t addLine(Editor& ed, double x) {
    Entity e = makeEntity(EntLine, "0");
    e.vertices = {{x, 0, 0}, {x + 1, 1, 0}};
    return ed.doc.addEntity(e).id;
}

// A drawing of two lines, saved (not modified), with one undone step waiting on the redo list and
// one line selected.
void savedWithRedo(Editor& ed) {
    addLine(ed, 0);
    ed.pushUndo();
    addLine(ed, 10);
    ed.undo();
    ed.pushUndo();
    addLine(ed, 20);
    ed.undo();
    ed.modified = false;
    ed.selection = {ed.doc.entities[0].id};
}

} // namespace

TEST_F(RunCheckpointTest, RestorePutsBackTheDrawingTheRedoListAndTheModifiedFlag) {
    Editor ed;
    savedWithRedo(ed);
    ASSERT_EQ(ed.redoStack.size(), 1u);
    const size_t undoDepth = ed.undoStack.size();
    const size_t count = ed.doc.entities.size();
    ed.doc.filePath = std::string("antes.kzd");

    RunCheckpoint checkpoint(ed);
    EXPECT_TRUE(ed.redoStack.empty()); // a run's own pushes must not share with or clear it
    EXPECT_EQ(ed.undoStack.size(), undoDepth + 1);
    addLine(ed, 30);
    ed.doc.entities[0].move({5, 5});
    ed.doc.meta.emplace("run.key", "1");
    ed.doc.filePath = std::string("depois.kzd"); // a Save As inside the run stays
    ed.print("linha da corrida");
    ed.modified = true;
    ed.documentReplaced = false;
    checkpoint.restore();

    EXPECT_EQ(ed.doc.entities.size(), count);
    EXPECT_EQ(ed.doc.entities[0].vertices[0].x, 0);
    EXPECT_EQ(ed.doc.meta.count("run.key"), 0u);
    EXPECT_EQ(ed.doc.filePath, "depois.kzd");
    EXPECT_EQ(ed.undoStack.size(), undoDepth);
    ASSERT_EQ(ed.redoStack.size(), 1u);
    EXPECT_FALSE(ed.modified);
    EXPECT_TRUE(ed.documentReplaced);
    EXPECT_EQ(ed.selection.size(), 1u);
    ASSERT_FALSE(ed.history.empty());
    EXPECT_EQ(ed.history.back(), "linha da corrida");

    // The redo list given back still works.
    ed.redo();
    EXPECT_EQ(ed.doc.entities.size(), count + 1);
}

TEST_F(RunCheckpointTest, KeepLeavesTheStepAndDropsTheRedoList) {
    Editor ed;
    savedWithRedo(ed);
    const size_t undoDepth = ed.undoStack.size();
    const size_t count = ed.doc.entities.size();

    RunCheckpoint checkpoint(ed);
    addLine(ed, 30);
    checkpoint.keep();
    EXPECT_EQ(ed.doc.entities.size(), count + 1);
    EXPECT_EQ(ed.undoStack.size(), undoDepth + 1);
    EXPECT_TRUE(ed.redoStack.empty());
    EXPECT_TRUE(ed.modified);

    ed.undo();
    EXPECT_EQ(ed.doc.entities.size(), count);
}

TEST_F(RunCheckpointTest, RestoreFindsItsStepInAFullStack) {
    Editor ed;
    addLine(ed, 0);
    for (size_t i = 0; i < kUndoMaxSnapshots; ++i) ed.pushUndo();
    ASSERT_EQ(ed.undoStack.size(), kUndoMaxSnapshots);
    std::vector<uint64_t> before;
    for (const UndoSnapshot& s : ed.undoStack) before.push_back(s.serial);

    RunCheckpoint checkpoint(ed);
    ASSERT_EQ(ed.undoStack.size(), kUndoMaxSnapshots);
    addLine(ed, 10);
    checkpoint.restore();
    EXPECT_EQ(ed.doc.entities.size(), 1u);
    // The step the limit let go to make room for the run's own comes back: the history is whole.
    std::vector<uint64_t> after;
    for (const UndoSnapshot& s : ed.undoStack) after.push_back(s.serial);
    EXPECT_EQ(after, before);
}

// At a full stack, however the run ends, the history below its own step is the one it found:
// whole after restore() and drop(), short of the oldest step after keep(). The steps the limit
// let go come back where they stood, above the floor of a routine open around the run (whose
// steps above its floor fill the stack); the steps a gathering run's inner commands push never
// reach below its own.
TEST_F(RunCheckpointTest, AFullStackKeepsItsHistoryHoweverTheRunEnds) {
    enum class End { Keep, Restore, Drop };
    const struct {
        const char* what;
        size_t below; // the steps under a routine open around the run; 0: none open
        RunCheckpoint::InnerSteps inner;
        size_t innerSteps;
        End end;
    } cases[] = {
        {"restore above a routine's floor", 10, RunCheckpoint::InnerSteps::Stand, 0, End::Restore},
        {"drop above a routine's floor", 10, RunCheckpoint::InnerSteps::Stand, 0, End::Drop},
        {"drop", 0, RunCheckpoint::InnerSteps::Stand, 0, End::Drop},
        {"gathered steps restored", 0, RunCheckpoint::InnerSteps::Gather, kUndoMaxSnapshots + 3, End::Restore},
        {"gathered steps kept", 0, RunCheckpoint::InnerSteps::Gather, kUndoMaxSnapshots + 3, End::Keep},
        {"gathered steps kept above a routine's floor", 10, RunCheckpoint::InnerSteps::Gather, 4, End::Keep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Editor ed;
        addLine(ed, 0);
        std::unique_ptr<RunCheckpoint> routine;
        for (size_t i = 0; i < c.below; ++i) ed.pushUndo();
        if (c.below > 0) routine = std::make_unique<RunCheckpoint>(ed, RunCheckpoint::InnerSteps::Routine);
        for (size_t i = 0; i < kUndoMaxSnapshots; ++i) ed.pushUndo();
        const size_t floor = ed.undoFloor();
        ASSERT_EQ(floor, c.below > 0 ? c.below + 1 : 0) << "the user's steps and the routine's own";
        ASSERT_EQ(ed.undoStack.size(), floor + kUndoMaxSnapshots);
        std::vector<uint64_t> before;
        for (const UndoSnapshot& s : ed.undoStack) before.push_back(s.serial);
        const size_t count = ed.doc.entities.size();

        uint64_t own = 0;
        {
            RunCheckpoint checkpoint(ed, c.inner);
            own = ed.undoStack.back().serial;
            for (size_t i = 0; i < c.innerSteps; ++i) {
                ed.pushUndo();
                addLine(ed, double(i + 1));
            }
            if (c.end == End::Keep) checkpoint.keep();
            else if (c.end == End::Restore) checkpoint.restore();
            else checkpoint.drop();
        }
        EXPECT_EQ(ed.undoFloor(), floor);
        std::vector<uint64_t> after;
        for (const UndoSnapshot& s : ed.undoStack) after.push_back(s.serial);
        if (c.end == End::Keep) {
            std::vector<uint64_t> expected = before;
            expected.erase(expected.begin() + std::ptrdiff_t(floor));
            expected.push_back(own);
            EXPECT_EQ(after, expected);
            EXPECT_EQ(ed.doc.entities.size(), count + c.innerSteps);
            ed.undo(); // the run's own step takes the whole run back
            EXPECT_EQ(ed.doc.entities.size(), count);
        } else {
            EXPECT_EQ(after, before);
            EXPECT_EQ(ed.doc.entities.size(), count);
        }
    }
}

TEST_F(RunCheckpointTest, KeepAtAFullStackLetsTheOldestGo) {
    Editor ed;
    addLine(ed, 0);
    for (size_t i = 0; i < kUndoMaxSnapshots; ++i) ed.pushUndo();
    const uint64_t second = ed.undoStack[1].serial;
    RunCheckpoint checkpoint(ed);
    addLine(ed, 10);
    checkpoint.keep();
    ASSERT_EQ(ed.undoStack.size(), kUndoMaxSnapshots);
    EXPECT_EQ(ed.undoStack.front().serial, second);
}

TEST_F(RunCheckpointTest, AStepTheStackAlreadyDroppedIsNotPutBack) {
    Editor ed;
    addLine(ed, 0);
    ed.modified = false;
    RunCheckpoint checkpoint(ed);
    // The run pushes steps of its own until its first one falls off the stack's far end.
    for (size_t i = 0; i <= kUndoMaxSnapshots; ++i) {
        addLine(ed, double(i + 1));
        ed.pushUndo();
    }
    const size_t count = ed.doc.entities.size();
    const size_t undoDepth = ed.undoStack.size();
    checkpoint.restore();
    // Another step's snapshot would put back a state the run never started from: nothing is undone.
    EXPECT_EQ(ed.doc.entities.size(), count);
    EXPECT_EQ(ed.undoStack.size(), undoDepth);
    EXPECT_FALSE(ed.modified);
}

// A gathering run's undo steps reach its own work only: with the user's three steps below it,
// a run of `drawn` steps that undoes `undone` times and redoes `redone` times leaves the user's
// objects, nothing to redo, and its own step, which one undo then takes back.
TEST_F(RunCheckpointTest, AGatheringRunUndoesOnlyItsOwnSteps) {
    struct Case {
        int drawn, undone, redone;
        size_t left; // of the run's lines when it ends
    } cases[] = {{3, 6, 0, 0}, {3, 2, 0, 1}, {3, 3, 1, 1}, {0, 2, 0, 0}, {2, 1, 4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.drawn) + " " + std::to_string(c.undone) + " " + std::to_string(c.redone));
        Editor ed;
        for (int i = 0; i < 3; ++i) {
            ed.pushUndo();
            addLine(ed, -10.0 * (i + 1));
        }
        {
            RunCheckpoint run(ed, RunCheckpoint::InnerSteps::Gather);
            for (int i = 0; i < c.drawn; ++i) {
                ed.pushUndo();
                addLine(ed, 10.0 * i);
            }
            for (int i = 0; i < c.undone; ++i) ed.undo();
            for (int i = 0; i < c.redone; ++i) ed.redo();
            EXPECT_EQ(ed.doc.entities.size(), 3 + c.left);
            run.keep();
        }
        EXPECT_EQ(ed.undoStack.size(), 4u);
        EXPECT_TRUE(ed.redoStack.empty());
        EXPECT_EQ(ed.undoFloor(), 0u);
        ed.undo();
        EXPECT_EQ(ed.doc.entities.size(), 3u) << "one undo takes the run back";
        ed.undo();
        EXPECT_EQ(ed.doc.entities.size(), 2u) << "and the next the user's own last step";
    }
}

// A routine takes its own step in a drawing only when it first takes a step there: one that takes
// none leaves the history and the redo list as they were, and its floor holds all the same.
TEST_F(RunCheckpointTest, ARoutineThatTakesNoStepLeavesTheHistoryAsItWas) {
    Editor ed;
    savedWithRedo(ed);
    const size_t undoDepth = ed.undoStack.size();
    {
        RunCheckpoint routine(ed, RunCheckpoint::InnerSteps::Routine);
        EXPECT_EQ(ed.undoStack.size(), undoDepth) << "no step taken yet";
        EXPECT_FALSE(ed.canUndo());
        ed.undo();
        ed.redo();
        EXPECT_EQ(ed.history.back(), "Nada para refazer.") << "the user's undone step is out of its reach";
        routine.keep();
    }
    EXPECT_EQ(ed.undoStack.size(), undoDepth);
    ASSERT_EQ(ed.redoStack.size(), 1u);
    EXPECT_FALSE(ed.modified);
    const size_t count = ed.doc.entities.size();
    ed.redo();
    EXPECT_EQ(ed.doc.entities.size(), count + 1) << "the user's redo list still works";
}

// In each tab a routine works in, its floor is the history it found there and its steps there
// become one step of that tab, kept when the routine ends in another tab.
TEST_F(RunCheckpointTest, ARoutineGathersItsStepsInEveryTabItWorksIn) {
    Editor ed;
    for (int i = 0; i < 3; ++i) {
        ed.pushUndo();
        addLine(ed, -10.0 * (i + 1));
    }
    {
        RunCheckpoint routine(ed, RunCheckpoint::InnerSteps::Routine);
        ed.pushUndo();
        addLine(ed, 1);
        ed.newTab();
        ASSERT_EQ(ed.tabStrip.current, 1);
        for (int i = 0; i < 2; ++i) {
            ed.pushUndo();
            addLine(ed, 10.0 * i);
        }
        ed.undo();
        ed.undo();
        ed.undo();
        EXPECT_EQ(ed.history.back(), "Nada para desfazer.");
        EXPECT_EQ(ed.doc.entities.size(), 0u);
        ed.pushUndo();
        addLine(ed, 5);
        ed.switchTab(0);
        ed.pushUndo();
        addLine(ed, 2);
        ed.undo();
        ed.undo();
        EXPECT_EQ(ed.doc.entities.size(), 3u);
        ed.undo();
        EXPECT_EQ(ed.history.back(), "Nada para desfazer.") << "the user's steps in the first tab";
        ed.redo();
        ed.switchTab(1);
        routine.keep();
    }
    EXPECT_EQ(ed.undoStack.size(), 1u) << "the new tab: one step";
    EXPECT_EQ(ed.doc.entities.size(), 1u);
    ed.undo();
    EXPECT_EQ(ed.doc.entities.size(), 0u);
    ed.switchTab(0);
    EXPECT_EQ(ed.undoStack.size(), 4u) << "the first tab: its three steps and the routine's";
    EXPECT_EQ(ed.doc.entities.size(), 4u);
    ed.undo();
    EXPECT_EQ(ed.doc.entities.size(), 3u);
}

// A change recorded by a snapshot taken before it (a dialog's) is gathered like any other: the
// routine's own step holds the drawing as the snapshot does.
TEST_F(RunCheckpointTest, ASnapshotTakenBeforeAChangeIsGatheredToo) {
    Editor ed;
    ed.pushUndo();
    addLine(ed, 0);
    {
        RunCheckpoint routine(ed, RunCheckpoint::InnerSteps::Routine);
        UndoSnapshot before = makeUndoSnapshot(ed, ed.undoStack, ed.redoStack);
        addLine(ed, 10);
        ed.pushUndo(std::move(before));
        ASSERT_EQ(ed.undoStack.size(), 3u) << "the user's step, the routine's own and the change";
        ed.undo();
        EXPECT_EQ(ed.doc.entities.size(), 1u);
        ed.undo();
        EXPECT_EQ(ed.history.back(), "Nada para desfazer.");
        ed.redo();
        routine.keep();
    }
    ASSERT_EQ(ed.undoStack.size(), 2u);
    ed.undo();
    EXPECT_EQ(ed.doc.entities.size(), 1u);
}

// When a routine ends while one opened inside it is still open, what the inner one did so far is
// the outer one's step, and the inner one finds its history afresh above it.
TEST_F(RunCheckpointTest, AnInnerRoutineLeftOpenFindsItsHistoryAfresh) {
    Editor ed;
    ed.pushUndo();
    addLine(ed, 0);
    auto outer = std::make_unique<RunCheckpoint>(ed, RunCheckpoint::InnerSteps::Routine);
    auto inner = std::make_unique<RunCheckpoint>(ed, RunCheckpoint::InnerSteps::Routine);
    ed.pushUndo();
    addLine(ed, 1);
    outer->keep();
    outer.reset();
    EXPECT_EQ(ed.undoStack.size(), 2u);
    EXPECT_FALSE(ed.canUndo()) << "the inner one's floor is now above the outer one's step";
    ed.pushUndo();
    addLine(ed, 2);
    ed.undo();
    EXPECT_EQ(ed.doc.entities.size(), 2u);
    ed.undo();
    EXPECT_EQ(ed.history.back(), "Nada para desfazer.");
    inner->keep();
    inner.reset();
    EXPECT_EQ(ed.undoFloor(), 0u);
    // The inner one undid all it did: it took no step, and the next undo takes the outer one back.
    EXPECT_EQ(ed.undoStack.size(), 2u);
    ed.undo();
    EXPECT_EQ(ed.doc.entities.size(), 1u);
    ed.undo();
    EXPECT_EQ(ed.doc.entities.size(), 0u);
}
