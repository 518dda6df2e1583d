/*
 * Changes the program-wide state through its usual setters, resets it and compares it with a newly
 * built ProcessState. The state is one shared object, so the tests reset it rather than replace
 * it, and its address has to stay the same.
 */
#include "core/host/process_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/commands/api/make_command.h"
#include "core/commands/draw/draw_commands.h"
#include "core/commands/edit/edit_commands.h"
#include "core/commands/shell/lisp_glue.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/block_insert.h"
#include "core/document/text/accents.h"
#include "core/geometry/base/split_ranges.h"

namespace {

double frozenClock() { return 1234.5; }

std::unique_ptr<kz::Command> noCommand(const std::string&) { return nullptr; }

} // namespace

// Each program-wide value is changed the way the program changes it; after the reset the whole
// state compares equal to a fresh one, which covers any member added later as well.
TEST(ProcessState, ResetLeavesEveryValueFresh) {
    // Other tests in the same program may have left values behind, so the start is made fresh and
    // then asserted.
    kz::resetProcessState();
    ASSERT_TRUE(kz::processState() == kz::ProcessState{});
    {
        // The inner block ends the editor's life after the reset, and the last comparison shows
        // that its destruction leaves nothing in the state.
        kz::Editor editor; // becomes the current editor
        editor.applySettings("acentos=0\nstation=50\ndesenhos2d3d=1\naliases=ZZ=LINHA\n");
        kz::setClockSource(frozenClock);
        kz::maxWorkThreads() = 2;
        kz::textCommandValues().height = 7;
        kz::editCommandValues().offsetDistance = 3;
        kz::processState().surveyCommand.surfaceMaxEdge = 25;
        kz::setTestCommandFactory(noCommand);
        kz::setLispGlue(std::make_unique<kz::LispGlue>());
        kz::processState().blockStamp = 99;
        kz::processCache<int>(kz::processState().insertMemo) = 1;
        kz::processCache<int>(kz::processState().blockBoxes) = 1;
        ++kz::processState().accentSuppressDepth;

        // A reference, not a copy, so the checks read the live state. They prove that the values
        // really changed; without them the comparison after the reset could pass with nothing to
        // undo.
        const kz::ProcessState& s = kz::processState();
        const kz::ProcessState fresh;
        EXPECT_EQ(s.currentEditor, &editor);
        EXPECT_EQ(s.currentDocument, &editor.doc);
        EXPECT_EQ(s.currentBlocks, &editor.doc.blocks);
        EXPECT_FALSE(s.accentsEnabled);
        EXPECT_EQ(s.stationInterval, 50);
        EXPECT_TRUE(s.show2dIn3d);
        EXPECT_EQ(kz::steadyMs(), 1234.5);
        EXPECT_NE(s.userAliases, fresh.userAliases);
        EXPECT_NE(s.userAliasText, fresh.userAliasText);
        EXPECT_NE(s.textCommand, fresh.textCommand);
        EXPECT_NE(s.editCommand, fresh.editCommand);
        EXPECT_NE(s.surveyCommand, fresh.surveyCommand);
        EXPECT_NE(s.maxWorkThreads, fresh.maxWorkThreads);
        EXPECT_NE(s.testCommandFactory, nullptr);
        EXPECT_NE(s.lispGlue, nullptr);

        kz::resetProcessState();
        EXPECT_TRUE(kz::processState() == kz::ProcessState{});
        // The clock source is part of what the reset undoes: time no longer stands at the frozen
        // value.
        EXPECT_NE(kz::steadyMs(), 1234.5);
    }
    EXPECT_TRUE(kz::processState() == kz::ProcessState{});
}

// Settings point at members of the state; a reset must not move them.
TEST(ProcessState, KeepsItsAddressAcrossAReset) {
    const kz::ProcessState* before = &kz::processState();
    kz::resetProcessState();
    EXPECT_EQ(&kz::processState(), before);
}
