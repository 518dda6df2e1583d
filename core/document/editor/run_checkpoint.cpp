#include "core/document/editor/run_checkpoint.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <utility>

#include "core/document/editor/doc_tab.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

namespace {

int32_t liveTab(const Editor& editor) {
    const TabStrip& strip = editor.tabStrip;
    return strip.tabs.empty() ? 0 : strip.tabs[size_t(strip.current)].number;
}

// One drawing's history, the live one's in the editor and a stored one's in its tab record.
struct History {
    std::vector<UndoSnapshot>* undo = nullptr; // null: the tab was closed
    std::vector<UndoSnapshot>* redo = nullptr;
    bool* modified = nullptr;
    Document* document = nullptr;
    bool live = false;
};

History historyOf(Editor& editor, int32_t tab) {
    if (tab == liveTab(editor)) return {&editor.undoStack, &editor.redoStack, &editor.modified, &editor.doc, true};
    for (DocTab& t : editor.tabStrip.tabs)
        if (t.number == tab) return {&t.undoStack, &t.redoStack, &t.modified, &t.document, false};
    return {};
}

std::ptrdiff_t indexOf(const std::vector<UndoSnapshot>& stack, uint64_t serial) {
    if (serial == 0) return -1;
    for (size_t i = stack.size(); i-- > 0;)
        if (stack[i].serial == serial) return std::ptrdiff_t(i);
    return -1;
}

} // namespace

bool routineRuns(const Editor& editor) {
    for (const RunCheckpoint* run : editor.gatheringRuns)
        if (run->routine()) return true;
    return false;
}

RunCheckpoint::RunCheckpoint(Editor& editor, InnerSteps inner) : editor_(editor), inner_(inner) {
    // The runs around this one meet the drawing before its redo list is set aside.
    editor.undoFloor();
    if (inner != InnerSteps::Routine) {
        Held held;
        held.tab = liveTab(editor);
        held.wasModified = editor.modified;
        held.redo = std::move(editor.redoStack);
        editor.redoStack.clear();
        try {
            editor.pushUndo(held.letGo);
        } catch (...) {
            // No step taken (its snapshot did not fit): the history stays as it was found.
            editor.redoStack = std::move(held.redo);
            editor.modified = held.wasModified;
            throw;
        }
        // The limits let go the oldest steps above the floor of the runs around this one.
        held.letGoAt = editor.undoFloor();
        held.serial = editor.undoStack.empty() ? 0 : editor.undoStack.back().serial;
        held_.push_back(std::move(held));
    }
    if (inner != InnerSteps::Stand) {
        editor.gatheringRuns.push_back(this);
        open_ = true;
        heldHere(); // the history it finds where it starts
    }
}

RunCheckpoint::~RunCheckpoint() { end(End::Keep); }

RunCheckpoint::Held& RunCheckpoint::heldHere() {
    const int32_t tab = liveTab(editor_);
    for (Held& h : held_)
        if (h.tab == tab) return h;
    Held& h = held_.emplace_back();
    h.tab = tab;
    h.found = editor_.undoStack.size();
    h.redoFound = editor_.redoStack.size();
    h.wasModified = editor_.modified;
    return h;
}

size_t RunCheckpoint::undoFloorHere() {
    const Held& h = heldHere();
    const std::ptrdiff_t at = indexOf(editor_.undoStack, h.serial);
    return at >= 0 ? size_t(at) + 1 : std::min(h.found, editor_.undoStack.size());
}

size_t RunCheckpoint::redoFloorHere() {
    const Held& h = heldHere();
    // Once its own step is taken the redo list holds only what the run undid itself.
    if (indexOf(editor_.undoStack, h.serial) >= 0) return 0;
    return std::min(h.redoFound, editor_.redoStack.size());
}

size_t RunCheckpoint::undoFloorIn(const std::vector<UndoSnapshot>& stack, int32_t tab) const {
    for (const Held& h : held_) {
        if (h.tab != tab) continue;
        const std::ptrdiff_t at = indexOf(stack, h.serial);
        return at >= 0 ? size_t(at) + 1 : std::min(h.found, stack.size());
    }
    return 0;
}

bool RunCheckpoint::hasStepHere() { return indexOf(editor_.undoStack, heldHere().serial) >= 0; }

bool RunCheckpoint::takesStepHere() {
    if (hasStepHere()) return false;
    Held& h = heldHere();
    if (h.serial != 0) {
        // The history its step was in is gone (a drawing opened in its place): met afresh.
        const int32_t tab = h.tab;
        h = Held();
        h.tab = tab;
        h.found = editor_.undoStack.size();
        h.redoFound = editor_.redoStack.size();
    }
    h.wasModified = editor_.modified;
    h.redo = std::move(editor_.redoStack);
    editor_.redoStack.clear();
    return true;
}

void RunCheckpoint::tookStepHere(std::vector<UndoSnapshot>&& letGo, size_t letGoAt) {
    Held& h = heldHere();
    h.serial = editor_.undoStack.back().serial;
    h.letGo = std::move(letGo);
    h.letGoAt = letGoAt;
}

bool RunCheckpoint::takesStepIn(int32_t tab, const std::vector<UndoSnapshot>& stack, std::vector<UndoSnapshot>& redo,
                                bool modified, uint64_t serial, std::vector<UndoSnapshot>&& letGo, size_t letGoAt) {
    Held* held = nullptr;
    for (Held& h : held_)
        if (h.tab == tab) held = &h;
    // Its own step there still stands below the new one: the new one is gathered into it.
    if (held && indexOf(stack, held->serial) >= 0) return false;
    if (!held) held = &held_.emplace_back();
    *held = Held();
    held->tab = tab;
    held->found = stack.size() - 1;
    held->redoFound = redo.size();
    held->wasModified = modified;
    held->redo = std::move(redo);
    redo.clear();
    held->serial = serial;
    held->letGo = std::move(letGo);
    held->letGoAt = letGoAt;
    return true;
}

void RunCheckpoint::forget(int32_t tab) {
    held_.erase(std::remove_if(held_.begin(), held_.end(), [tab](const Held& h) { return h.tab == tab; }), held_.end());
}

void RunCheckpoint::leave() {
    if (!open_) return;
    std::vector<RunCheckpoint*>& runs = editor_.gatheringRuns;
    runs.erase(std::remove(runs.begin(), runs.end(), this), runs.end());
    open_ = false;
}

void RunCheckpoint::endIn(Held& h, End how) {
    const History history = historyOf(editor_, h.tab);
    if (!history.undo) return;
    std::vector<UndoSnapshot>& stack = *history.undo;
    const std::ptrdiff_t at = indexOf(stack, h.serial);
    // A routine kept whose drawing holds what its own step holds (three LINHA and three DESFAZER)
    // changed nothing there: it ends there as dropped, taking no step.
    if (how == End::Keep && inner_ == InnerSteps::Routine && at >= 0 && history.live &&
        changedNothing(stack[size_t(at)]))
        how = End::Drop;
    if (at >= 0 && inner_ != InnerSteps::Stand) {
        // The gathered steps go: the run's own takes the whole run back. A run still open inside
        // this one meets what is left afresh.
        stack.erase(stack.begin() + at + 1, stack.end());
        std::vector<RunCheckpoint*>& runs = editor_.gatheringRuns;
        const auto self = std::find(runs.begin(), runs.end(), this);
        if (self != runs.end())
            for (auto inner = self + 1; inner != runs.end(); ++inner) (*inner)->forget(h.tab);
    }
    if (h.serial == 0) return; // it took no step here: the history is as it found it
    if (how == End::Keep) {
        // What the run undid inside itself is no state to redo to once its own step stands.
        history.redo->clear();
        return;
    }
    if (at >= 0 && size_t(at) + 1 == stack.size()) {
        if (how == End::Restore && history.live) {
            // What the run left as it found shares the step's blocks and stays in place; the rest
            // is taken from the step, copying nothing of what the run made (a run ended by memory
            // running out could not copy it again).
            const HeldBlocks current = partsHeldAsIn(editor_.doc, stack.back());
            restoreSnapshotOver(editor_.doc, current, std::move(stack.back())); // popped below
            editor_.documentReplaced = true;
        } else if (how == End::Restore) {
            Document restored = restoreSnapshot(stack.back());
            restored.filePath = history.document->filePath;
            restored.recoveryNumber = history.document->recoveryNumber;
            *history.document = std::move(restored);
        }
        stack.pop_back();
        const auto back = stack.begin() + std::ptrdiff_t(std::min(h.letGoAt, stack.size()));
        stack.insert(back, std::make_move_iterator(h.letGo.begin()), std::make_move_iterator(h.letGo.end()));
    }
    *history.redo = std::move(h.redo);
    *history.modified = h.wasModified;
}

bool RunCheckpoint::changedNothing(const UndoSnapshot& own) {
    try {
        return snapshotsHoldTheSameDrawing(makeUndoSnapshot(editor_, editor_.undoStack, editor_.redoStack), own);
    } catch (const std::bad_alloc&) {
        return false; // not known: the step stands
    }
}

void RunCheckpoint::end(End how) {
    if (ended_) return;
    ended_ = true;
    for (Held& h : held_) endIn(h, how);
    leave();
    held_.clear();
    if (how == End::Restore) editor_.markChanged(Change::Shown);
    editorHooks().updateTitle(editor_);
}

void RunCheckpoint::keep() { end(End::Keep); }

void RunCheckpoint::restore() { end(End::Restore); }

void RunCheckpoint::drop() { end(End::Drop); }

} // namespace kz
