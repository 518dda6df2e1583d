/*
 * Drives the editor through its public state and a clock that the tests control: registration in
 * the process state, printing to the history, the timed work of tick(), the document fingerprint,
 * the input guard and the fitting of the command rows. The fixture resets the process state before
 * and after each test and installs fakeClock, so time stands still until a test moves fakeNow.
 * Redraws are followed through documentStamp, displayStamp and the result of tick(). TrackingTest
 * adds an editor that is ready for the snap engine to run at the next tick, and its tests then
 * change one condition at a time.
 */
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core/commands/api/command.h"
#include "core/document/model/block_insert.h"
#include "core/host/clock.h"
#include "core/host/process_state.h"
#include "core/imagery/base_map_engine.h"
#include "core/scripting/lisp/lisp_engine.h"
#include "core/document/view/background.h"
#include "core/paint/rgba.h"
#include "core/commands/api/dialog.h"
#include "core/document/editor/doc_tab.h"

namespace {

// In milliseconds. fakeClock is handed over by address and captures nothing, so the time it
// returns lives at file scope.
double fakeNow = 0;
double fakeClock() { return fakeNow; }

// The handlers do nothing: the tests need only an active command whose kind they can set by hand.
struct PointCommand : kz::Command {
    void start(kz::Editor&) override {}
    void input(kz::Editor&, const kz::Input&) override {}
};

struct EditorTest : ::testing::Test {
    void SetUp() override {
        kz::resetProcessState();
        // Starting well above zero keeps times such as fakeNow - 299 positive and apart from the 0
        // that tick() leaves in viewChangeMs when the flash is over.
        fakeNow = 100000;
        kz::setClockSource(&fakeClock);
    }
    void TearDown() override { kz::resetProcessState(); }
};

TEST_F(EditorTest, ConstructionPrintsWelcomeAndLispCountAndRegistersItself) {
    kz::Editor ed;
    // ASSERT, because the lines below index the history and would read past its end if it were
    // shorter.
    ASSERT_EQ(ed.history.size(), 2u);
    EXPECT_EQ(ed.history[0],
              "Gardelmoran 3D 0.28.0 - CAD com foco em topografia. Digite AJUDA para a lista de comandos.");
    EXPECT_EQ(ed.history[1], "10 rotinas LISP carregadas (digite ROTINAS).");
    EXPECT_EQ(kz::processState().currentEditor, &ed);
    EXPECT_EQ(kz::processState().currentBlocks, &ed.doc.blocks);
    EXPECT_EQ(ed.layout.topBandHeight, 176);
    EXPECT_EQ(ed.layout.bottomBandHeight, 116);
    EXPECT_EQ(ed.tabStrip.tabs.size(), 1u);
    EXPECT_TRUE(ed.lisp.engine != nullptr);
    EXPECT_TRUE(ed.lisp.engine->requestHandler) << "put back after the library";
    EXPECT_TRUE(ed.lisp.engine->idle());
    EXPECT_TRUE(ed.documentReplaced);
    EXPECT_EQ(ed.undoBudgetMB, 600);
    EXPECT_EQ(ed.layout.accentColor, kz::rgba(45, 140, 235));
}

TEST_F(EditorTest, DestructionUnregistersOnlyItself) {
    auto first = std::make_unique<kz::Editor>();
    auto second = std::make_unique<kz::Editor>();
    EXPECT_EQ(kz::processState().currentEditor, second.get());
    // The older editor goes first, when the process state already points to the second one. Its
    // destructor must leave both pointers alone, or the living editor would lose its registration.
    first.reset();
    EXPECT_EQ(kz::processState().currentEditor, second.get());
    EXPECT_EQ(kz::processState().currentBlocks, &second->doc.blocks);
    second.reset();
    EXPECT_EQ(kz::processState().currentEditor, nullptr);
    // The block list is part of the editor's document, so a pointer left here would dangle.
    EXPECT_EQ(kz::processState().currentBlocks, nullptr);
}

TEST_F(EditorTest, DestructionStopsTheBaseMapEngine) {
    auto engine = std::make_shared<kz::BaseMapEngine>();
    engine->gatherTiles(1, 3, {0, 0, 1, 1});
    {
        kz::Editor ed;
        ed.baseMaps.engine = engine;
    }
    // The test still holds the engine after the inner scope has destroyed the editor, so the stop
    // comes from the editor's destructor and not from the engine's own.
    EXPECT_TRUE(engine->stopped());
    EXPECT_EQ(engine->queueLength(), 0u);
}

TEST_F(EditorTest, PrintSplitsLinesKeepsTwoThousandAndAdvancesStamps) {
    kz::Editor ed;
    ed.history.clear();
    uint64_t doc = ed.documentStamp, disp = ed.displayStamp;
    // Set away from zero so that the reset made by print can be seen.
    ed.historyScroll = 3;
    // Four line endings, one of them with a carriage return, give five lines. Each stamp moves by
    // one for the whole call, not once per line.
    ed.print("um\r\ndois\n\ntres\n");
    ASSERT_EQ(ed.history.size(), 5u);
    EXPECT_EQ(ed.history[0], "um");
    EXPECT_EQ(ed.history[1], "dois");
    EXPECT_EQ(ed.history[2], "");
    EXPECT_EQ(ed.history[3], "tres");
    EXPECT_EQ(ed.history[4], ""); // a closing line feed ends in an empty line
    EXPECT_EQ(ed.historyScroll, 0);
    EXPECT_EQ(ed.documentStamp, doc + 1);
    EXPECT_EQ(ed.displayStamp, disp + 1);
    // An empty text still adds one line, taking the history from 5 to 6.
    ed.print("");
    EXPECT_EQ(ed.history.size(), 6u);

    // 6 lines plus 2100 make 2106, so the oldest 106 are dropped: the 6 from before and linha 0 to
    // linha 99.
    for (int i = 0; i < 2100; ++i) ed.print("linha " + std::to_string(i));
    EXPECT_EQ(ed.history.size(), 2000u);
    EXPECT_EQ(ed.history.front(), "linha 100");
    EXPECT_EQ(ed.history.back(), "linha 2099");
}

TEST_F(EditorTest, TickExpiresTheViewportFlashAfter300Ms) {
    kz::Editor ed;
    // At 299 ms the flash still stands. One millisecond later it is exactly 300 ms old and ends,
    // so the limit itself counts as expired.
    ed.paperSpace.viewChangeMs = fakeNow - 299;
    EXPECT_FALSE(ed.tick());
    EXPECT_GT(ed.paperSpace.viewChangeMs, 0);
    uint64_t doc = ed.documentStamp, disp = ed.displayStamp;
    fakeNow += 1;
    EXPECT_TRUE(ed.tick());
    EXPECT_EQ(ed.paperSpace.viewChangeMs, 0);
    EXPECT_EQ(ed.documentStamp, doc + 1);
    EXPECT_EQ(ed.displayStamp, disp + 1);
    EXPECT_FALSE(ed.tick());
}

// 140 ms after the view last moved the quick image ends: a frame that showed one is drawn again
// (the view's stamp moves, the drawing's stay), a frame that showed none is left as it is.
TEST_F(EditorTest, TickEndsTheQuickImageAfter140Ms) {
    for (const bool shown : {true, false}) {
        kz::Editor ed;
        ed.frameState.fastDraw = true;
        ed.frameState.quickShown = shown;
        // At exactly 140 ms the quick image still holds and it ends at 141, so here, unlike the
        // viewport flash, the limit itself does not count as expired.
        ed.frameState.fastDrawMs = fakeNow - 140;
        EXPECT_FALSE(ed.tick());
        EXPECT_TRUE(ed.frameState.fastDraw);
        const uint64_t doc = ed.documentStamp, change = ed.doc.changeStamp, view = ed.viewHash();
        fakeNow += 1;
        EXPECT_EQ(ed.tick(), shown);
        EXPECT_FALSE(ed.frameState.fastDraw);
        EXPECT_EQ(ed.viewHash() != view, shown);
        EXPECT_EQ(ed.documentStamp, doc);
        EXPECT_EQ(ed.doc.changeStamp, change);
        EXPECT_FALSE(ed.tick());
    }
}

TEST_F(EditorTest, TickReportsNewBaseMapTilesOnce) {
    kz::Editor ed;
    ed.baseMaps.engine = std::make_shared<kz::BaseMapEngine>();
    ed.baseMaps.seenChanges = ed.baseMaps.engine->changeCount(); // as baseMapEngine() leaves it
    EXPECT_FALSE(ed.tick());
    ed.baseMaps.engine->noteChange();
    EXPECT_TRUE(ed.tick());
    EXPECT_FALSE(ed.tick());
}

// The snap engine clears hoverId at every run, which tells the tests whether the tick ran it.
struct TrackingTest : EditorTest {
    std::unique_ptr<kz::Editor> ed;
    void SetUp() override {
        EditorTest::SetUp();
        ed = std::make_unique<kz::Editor>();
        ed->activeCommand = std::make_unique<PointCommand>();
        ed->activeCommand->kind = kz::kStepPoint;
        // The code packs an object id and a point index as id * 4 + index: 42 * 4 + 2 = 170 is
        // point 2 of object 42, which the tests below look for in trackedIds and trackedIndices.
        ed->snapEngine.hoverPointCode = 42 * 4 + 2;
        // Rested for exactly trackDelay, which is just enough; one millisecond less is not.
        ed->snapEngine.hoverPointSinceMs = fakeNow - ed->trackDelay;
        ed->snapEngine.candidatePending = false;
    }
    void TearDown() override {
        // The editor must go before the process state is reset, because its destructor works on
        // the registration kept there.
        ed.reset();
        EditorTest::TearDown();
    }
    // The real engine also moves the hovered object point; each probe starts from the same one.
    bool snapRan() {
        const int32_t code = ed->snapEngine.hoverPointCode;
        const double since = ed->snapEngine.hoverPointSinceMs;
        ed->hoverId = 7;
        ed->tick();
        const bool ran = ed->hoverId == 0;
        ed->snapEngine.hoverPointCode = code;
        ed->snapEngine.hoverPointSinceMs = since;
        return ran;
    }
};

TEST_F(TrackingTest, RestedHoverPointRunsTheSnapEngineWithoutTracking) {
    EXPECT_FALSE(ed->otrack2);
    EXPECT_TRUE(snapRan());
}

TEST_F(TrackingTest, HoverPointRestingLessThanTheDelayDoesNot) {
    ed->snapEngine.hoverPointSinceMs = fakeNow - ed->trackDelay + 1;
    EXPECT_FALSE(snapRan());
}

TEST_F(TrackingTest, AlreadyAcquiredPointDoesNot) {
    // Ids and indices are matched by position: position 1 holds 42 and 2, the hovered point, so
    // there is nothing left to acquire.
    ed->snapEngine.trackedIds = {5, 42};
    ed->snapEngine.trackedIndices = {2, 2};
    EXPECT_FALSE(snapRan());
    // The same id with another point index is a different object point.
    ed->snapEngine.trackedIndices = {2, 1};
    EXPECT_TRUE(snapRan());
    // Lists of unequal length: only positions inside both count.
    ed->snapEngine.trackedIds = {5, 42};
    // Id 42 stands at position 1, where there is no index, and position 0 belongs to id 5, so the
    // hovered point is not found among the acquired ones.
    ed->snapEngine.trackedIndices = {2};
    EXPECT_TRUE(snapRan());
}

TEST_F(TrackingTest, NothingRunsWithoutAPointStepOsnapOrWithADialog) {
    // Each condition is put back before the next is taken away, so every false has a single cause.
    ed->activeCommand->kind = kz::kStepSelect;
    EXPECT_FALSE(snapRan());
    ed->activeCommand->kind = kz::kStepPoint;
    ed->osnap = false;
    EXPECT_FALSE(snapRan());
    ed->osnap = true;
    ed->dialogs.push_back(std::make_unique<kz::Dialog>());
    EXPECT_FALSE(snapRan());
    ed->dialogs.clear();
    ed->activeCommand.reset();
    EXPECT_FALSE(snapRan());
}

TEST_F(TrackingTest, PendingCandidateRunsAndRepaintsExceptForPerpendicularNearestTangent) {
    // A code of 0 takes the hovered point out of play and leaves the pending candidate as the only
    // reason to run.
    ed->snapEngine.hoverPointCode = 0;
    ed->otrack2 = true;
    ed->snapEngine.candidatePending = true;
    ed->snapEngine.candidateSinceMs = fakeNow - ed->trackDelay;
    // Everything else is ready here, so the refusal comes from the kind alone. Kind 0 is refused
    // along with the three exceptions, while kind 1 below is let through.
    for (int kind : {0, 16, 32, 2048}) {
        ed->snapEngine.kind = kind;
        EXPECT_FALSE(snapRan()) << kind;
    }
    ed->snapEngine.kind = 1;
    // Spelled out instead of calling snapRan, which discards the result of tick(), the sign that a
    // repaint is wanted.
    ed->hoverId = 7;
    EXPECT_TRUE(ed->tick());
    EXPECT_EQ(ed->hoverId, 0);
    // With otrack2 off the candidate never counts.
    ed->otrack2 = false;
    EXPECT_FALSE(snapRan());
}

TEST_F(EditorTest, FingerprintIgnoresSelectionAndFollowsTheDrawing) {
    kz::Editor ed;
    ed.doc.addEntity(kz::Entity{});
    // The entity and the empty surface give the changes below something to work on, since several
    // of them write to surfaces[0].
    ed.doc.surfaces.emplace_back();
    uint64_t base = ed.docFingerprint();
    ed.selection.insert(1);
    ed.hoverId = 1;
    ed.viewScale = 12;
    EXPECT_EQ(ed.docFingerprint(), base);

    // More than the drawing counts: the revision, the depths of undo and redo, the modified flag
    // and the sheet shown must each move the fingerprint too.
    struct Change {
        const char* what;
        void (*apply)(kz::Editor&);
    };
    const Change changes[] = {
        {"entity added", [](kz::Editor& e) { e.doc.addEntity(kz::Entity{}); }},
        {"layer off", [](kz::Editor& e) { e.doc.layers[0].on = false; }},
        {"layer colour", [](kz::Editor& e) { e.doc.layers[0].color = 3; }},
        {"layer locked", [](kz::Editor& e) { e.doc.layers[0].locked = true; }},
        {"layer lineweight", [](kz::Editor& e) { e.doc.layers[0].lineweight = 50; }},
        {"contour switch", [](kz::Editor& e) { e.doc.surfaces[0].showContours = false; }},
        {"elevation colours", [](kz::Editor& e) { e.doc.surfaces[0].showElevationColours = false; }},
        {"triangles",
         [](kz::Editor& e) {
             e.doc.surfaces[0].triangles = {0, 1, 2};
         }},
        {"checkpoint", [](kz::Editor& e) { ++e.revision; }},
        {"undo depth", [](kz::Editor& e) { e.undoStack.emplace_back(); }},
        {"redo depth", [](kz::Editor& e) { e.redoStack.emplace_back(); }},
        {"modified", [](kz::Editor& e) { e.modified = true; }},
        {"sheet shown", [](kz::Editor& e) { e.paperSpace.currentSheet = 0; }},
        {"property", [](kz::Editor& e) { e.doc.meta["x"] = "1"; }},
        {"block", [](kz::Editor& e) { e.doc.blocks.emplace_back(); }},
    };
    for (const Change& c : changes) {
        kz::Editor other;
        other.doc.addEntity(kz::Entity{});
        other.doc.surfaces.emplace_back();
        // A separately built editor with equal content must give the same value, so nothing
        // particular to one object, such as an address, may enter it. Without this check the
        // inequality below would prove nothing.
        ASSERT_EQ(other.docFingerprint(), base);
        c.apply(other);
        EXPECT_NE(other.docFingerprint(), base) << c.what;
    }
}

TEST_F(EditorTest, InputGuardAdvancesDocumentStampOnlyForAChange) {
    kz::Editor ed;
    uint64_t doc = ed.documentStamp, disp = ed.displayStamp;
    {
        kz::InputGuard guard(ed);
        EXPECT_EQ(ed.inputDepth, 1);
        // A selection alters what is shown but not the drawing, so only displayStamp may move when
        // the guard closes.
        ed.selection.insert(3);
    }
    EXPECT_EQ(ed.inputDepth, 0);
    EXPECT_EQ(ed.documentStamp, doc);
    EXPECT_EQ(ed.displayStamp, disp + 1);

    // Nested handlers, the inner one leaving by an exception after changing the drawing.
    {
        kz::InputGuard outer(ed);
        try {
            kz::InputGuard inner(ed);
            EXPECT_EQ(ed.inputDepth, 2);
            ed.doc.addEntity(kz::Entity{});
            // Unwinding destroys the inner guard, which must lower the depth and record the added
            // entity just as on a normal exit.
            throw std::runtime_error("x");
        } catch (const std::runtime_error&) {}
        EXPECT_EQ(ed.inputDepth, 1);
        EXPECT_EQ(ed.documentStamp, doc + 1);
    }
    EXPECT_EQ(ed.inputDepth, 0);
    // The entity was added within the outer guard's life as well, so that guard counts it again:
    // doc + 1 after the inner one, doc + 2 after the outer. displayStamp has moved once for each
    // of the three guards.
    EXPECT_EQ(ed.documentStamp, doc + 2);
    EXPECT_EQ(ed.displayStamp, disp + 3);
}

TEST_F(EditorTest, ClockSourceCanBeReplacedAndRestored) {
    fakeNow = 1234.5;
    EXPECT_EQ(kz::steadyMs(), 1234.5);
    // A null source brings the real clock back. The variables below are initialised from left to
    // right, so a is read before b and b cannot be smaller.
    kz::setClockSource(nullptr);
    double a = kz::steadyMs(), b = kz::steadyMs();
    EXPECT_GE(b, a);
    EXPECT_NE(a, 1234.5);
}

} // namespace

TEST_F(EditorTest, FitCommandRowsCapsByTheWindowButSurvivesAMinimisedOne) {
    kz::Editor ed;
    ed.cmdRows = 8;
    ed.windowHeight = 0; // minimised or not yet sized: the cap is 20, the stored rows stay
    ed.fitCommandRows();
    EXPECT_EQ(ed.cmdRows, 8);
    ed.windowHeight = 800;
    ed.fitCommandRows();
    EXPECT_EQ(ed.cmdRows, 8);
    // The band holds 8 rows, each 4.5 taller than the font, plus the status bar and a fixed 39.
    EXPECT_DOUBLE_EQ(ed.layout.bottomBandHeight, 8 * (ed.cmdFont + 4.5) + ed.layout.statusBarHeight + 39);
    // The height is built backwards from the cap: the bands and a reserve of 140, plus room for
    // 2.5 rows. The half row is dropped, so the stored 8 becomes 2.
    ed.windowHeight = ed.layout.topBandHeight + ed.layout.statusBarHeight + 39 + 140 + 2.5 * (ed.cmdFont + 4.5);
    ed.fitCommandRows();
    EXPECT_EQ(ed.cmdRows, 2);
    // The window still has room for two rows, so it is the lower bound that raises 0 to 1.
    ed.cmdRows = 0;
    ed.fitCommandRows();
    EXPECT_EQ(ed.cmdRows, 1);
}
