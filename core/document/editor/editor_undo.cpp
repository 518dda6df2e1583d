#include <algorithm>
#include <iterator>
#include <new>
#include <string>
#include <utility>

#include "core/document/editor/editor.h"
#include "core/document/editor/doc_tab.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/host/host.h"

namespace kz {

namespace {

// The live drawing's file and recovery copy stay where they are: a snapshot taken before a
// Save As must not send the next Save back to the old file.
void keepFileState(Document& restored, const Document& live) {
    restored.filePath = live.filePath;
    restored.recoveryNumber = live.recoveryNumber;
}

// Restores the newest snapshot of `from` into the editor after moving the current state onto
// `to`: what the current state shares with it stays in place (restoreSnapshotOver), the live
// drawing's file and recovery copy too. Everything that can fail happens before the editor
// changes.
void exchange(Editor& ed, std::vector<UndoSnapshot>& from, std::vector<UndoSnapshot>& to) {
    UndoSnapshot current = makeUndoSnapshot(ed, ed.undoStack, ed.redoStack);
    if (to.size() == to.capacity()) to.reserve(std::max<size_t>(8, 2 * to.capacity()));
    restoreSnapshotOver(ed.doc, current, from.back());
    pushSnapshot(to, std::move(current));
    // The drawing is modified whenever it differs from what was last saved or opened.
    ed.modified = !from.back().asSaved;
    from.pop_back();
    ed.selection.clear();
    ed.documentReplaced = true;
    editorHooks().updateTitle(ed);
}

} // namespace

void Editor::markChanged(Change what) {
    ++displayStamp;
    if (what == Change::Display) return;
    ++documentStamp;
    doc.noteChanged();
    if (what == Change::Shown) return;
    modified = true;
    if (what == Change::Checkpoint) ++revision;
}

namespace {

// After a step was pushed onto a drawing's stack: lets the oldest steps above the floor go while
// the memory limit is passed or more than the step cap stand above it, and clears the redo list.
// The newest never goes.
void keepUndoLimits(Editor& ed, std::vector<UndoSnapshot>& stack, std::vector<UndoSnapshot>& redo, size_t floor,
                    std::vector<UndoSnapshot>& letGo) {
    // The live drawing's first step holds what the baseline shared with it; the rest of the
    // baseline is let go.
    if (&stack == &ed.undoStack) ed.undoBaseline.clear();
    const uint64_t budget = ed.undoBudgetMB > 50 ? uint64_t(ed.undoBudgetMB * 1048576.0) : uint64_t(52428800);
    uint64_t total = 0;
    for (const UndoSnapshot& s : stack) total += s.estimatedBytes;
    const size_t from = std::min(floor, stack.size() - 1);
    size_t drop = 0;
    while (from + drop < stack.size() - 1 && (total > budget || stack.size() - from - drop > kUndoMaxSnapshots)) {
        total -= stack[from + drop].estimatedBytes;
        ++drop;
    }
    if (drop > 0) {
        const auto first = stack.begin() + std::ptrdiff_t(from), last = first + std::ptrdiff_t(drop);
        letGo.insert(letGo.end(), std::make_move_iterator(first), std::make_move_iterator(last));
        stack.erase(first, last);
    }
    redo.clear();
}

// The live drawing's floor as the first `runs` gathering runs keep it.
size_t floorOfRuns(Editor& ed, size_t runs) {
    size_t floor = 0;
    for (size_t i = 0; i < runs && i < ed.gatheringRuns.size(); ++i)
        floor = std::max(floor, ed.gatheringRuns[i]->undoFloorHere());
    return floor;
}

// Each open gathering run that has no step of its own in the live drawing takes it now, before
// the step about to be pushed, outermost first.
void standInRuns(Editor& ed) {
    for (size_t i = 0; i < ed.gatheringRuns.size(); ++i) {
        RunCheckpoint& run = *ed.gatheringRuns[i];
        if (!run.takesStepHere()) continue;
        const size_t floor = floorOfRuns(ed, i);
        std::vector<UndoSnapshot> letGo;
        pushRunStep(ed, letGo, floor);
        run.tookStepHere(std::move(letGo), std::min(floor, ed.undoStack.size() - 1));
    }
}

} // namespace

void pushRunStep(Editor& ed, std::vector<UndoSnapshot>& letGo, size_t floor) {
    const bool wasSaved = !ed.modified;
    ed.markChanged(Change::Checkpoint);
    pushSnapshot(ed.undoStack, ed.snapshotForUndo());
    ed.undoStack.back().asSaved = wasSaved;
    ed.undoStack.back().serial = ed.revision;
    keepUndoLimits(ed, ed.undoStack, ed.redoStack, floor, letGo);
    editorHooks().updateTitle(ed);
}

size_t Editor::undoFloor() { return floorOfRuns(*this, gatheringRuns.size()); }

bool Editor::canUndo() { return undoStack.size() > undoFloor(); }

void Editor::pushUndo() {
    std::vector<UndoSnapshot> letGo;
    pushUndo(letGo);
}

void Editor::pushUndo(std::vector<UndoSnapshot>& letGo) {
    standInRuns(*this);
    pushRunStep(*this, letGo, undoFloor());
}

UndoSnapshot Editor::snapshotForUndo() {
    return makeUndoSnapshot(*this, undoStack.empty() ? undoBaseline : undoStack, redoStack);
}

void Editor::takeUndoBaseline() {
    undoBaseline.clear();
    try {
        undoBaseline.push_back(makeUndoSnapshot(*this, undoStack, redoStack, true));
        // Nothing holds a reference into a drawing just put in place: the chunks not written
        // from now on are shared by the next snapshot without being compared.
        doc.entities.recordAgain();
    } catch (const std::bad_alloc&) {
        undoBaseline.clear();
    }
}

void Editor::pushUndo(UndoSnapshot&& before) {
    bool standIn = false;
    for (RunCheckpoint* run : gatheringRuns) standIn = standIn || !run->hasStepHere();
    if (standIn) {
        // A routine's own step holds the drawing as it was before the change, as `before` does.
        Document now = std::move(doc);
        doc = restoreSnapshot(before);
        keepFileState(doc, now);
        standInRuns(*this);
        doc = std::move(now);
    }
    pushSnapshot(undoStack, std::move(before));
    markChanged(Change::Checkpoint);
    undoStack.back().serial = revision;
    std::vector<UndoSnapshot> letGo;
    keepUndoLimits(*this, undoStack, redoStack, undoFloor(), letGo);
    editorHooks().updateTitle(*this);
}

void Editor::pushUndo(DocTab& stored, UndoSnapshot&& before) {
    // A routine writing into a drawing that is not shown (a block saved back to the drawing it
    // came from) gathers its writes there into one step, as it does in the live drawing: the
    // first write's step is the routine's own there.
    std::vector<UndoSnapshot> redo = std::move(stored.redoStack);
    stored.redoStack.clear();
    pushSnapshot(stored.undoStack, std::move(before));
    stored.undoStack.back().serial = ++revision;
    size_t floor = 0;
    for (const RunCheckpoint* run : gatheringRuns)
        floor = std::max(floor, run->undoFloorIn(stored.undoStack, stored.number));
    std::vector<UndoSnapshot> letGo;
    keepUndoLimits(*this, stored.undoStack, stored.redoStack, floor, letGo);
    const size_t letGoAt = std::min(floor, stored.undoStack.size() - 1);
    for (RunCheckpoint* run : gatheringRuns)
        if (run->takesStepIn(stored.number, stored.undoStack, redo, stored.modified, stored.undoStack.back().serial,
                             std::move(letGo), letGoAt))
            letGo.clear();
}

void Editor::markSaved() {
    modified = false;
    // No step holds the saved drawing any more but the live one.
    for (UndoSnapshot& s : undoStack) s.asSaved = false;
    for (UndoSnapshot& s : redoStack) s.asSaved = false;
}

void Editor::undo() {
    // A routine gathering its commands under one step of its own keeps the history it found as
    // its floor, that step included: what it runs undoes its own work, never the user's.
    if (!canUndo()) {
        print("Nada para desfazer.");
        return;
    }
    exchange(*this, undoStack, redoStack);
    print("Desfeito.");
}

void Editor::redo() {
    // Nor does it redo what the user had undone before it met this drawing.
    size_t floor = 0;
    for (RunCheckpoint* run : gatheringRuns) floor = std::max(floor, run->redoFloorHere());
    if (redoStack.size() <= floor) {
        print("Nada para refazer.");
        return;
    }
    exchange(*this, redoStack, undoStack);
    print("Refeito.");
}

} // namespace kz
