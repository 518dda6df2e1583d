#include <algorithm>
#include <iterator>
#include <new>
#include <string>
#include <utility>

#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/host/host.h"

namespace kz {

namespace {

// Restores the newest snapshot of `from` into the editor after moving the current state onto
// `to`: what the current state shares with it stays in place (restoreSnapshotOver), the live
// drawing's file and recovery copy too (a snapshot taken before a Save As must not send the next
// Save back to the old file). Everything that can fail happens before the editor changes.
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

// After a step was pushed: numbers it, lets the oldest steps go while the count or memory limit
// is passed, clears the redo list and retitles the window.
void keepUndoLimits(Editor& ed, std::vector<UndoSnapshot>& letGo) {
    // The first step holds what the baseline shared with it; the rest of the baseline is let go.
    ed.undoBaseline.clear();
    std::vector<UndoSnapshot>& undoStack = ed.undoStack;
    undoStack.back().serial = ed.revision;
    const uint64_t budget = ed.undoBudgetMB > 50 ? uint64_t(ed.undoBudgetMB * 1048576.0) : uint64_t(52428800);
    uint64_t total = 0;
    for (const UndoSnapshot& s : undoStack) total += s.estimatedBytes;
    // The oldest steps above the pinned ones go first; the newest never does.
    const size_t from = std::min(ed.undoPinned, undoStack.size() - 1);
    size_t drop = 0;
    while (from + drop < undoStack.size() - 1 && (total > budget || undoStack.size() - drop > kUndoMaxSnapshots)) {
        total -= undoStack[from + drop].estimatedBytes;
        ++drop;
    }
    if (drop > 0) {
        const auto first = undoStack.begin() + std::ptrdiff_t(from), last = first + std::ptrdiff_t(drop);
        letGo.insert(letGo.end(), std::make_move_iterator(first), std::make_move_iterator(last));
        undoStack.erase(first, last);
    }

    ed.redoStack.clear();
    editorHooks().updateTitle(ed);
}

} // namespace

void Editor::pushUndo() {
    std::vector<UndoSnapshot> letGo;
    pushUndo(letGo);
}

void Editor::pushUndo(std::vector<UndoSnapshot>& letGo) {
    const bool wasSaved = !modified;
    markChanged(Change::Checkpoint);
    pushSnapshot(undoStack, snapshotForUndo());
    undoStack.back().asSaved = wasSaved;
    keepUndoLimits(*this, letGo);
}

UndoSnapshot Editor::snapshotForUndo() {
    return makeUndoSnapshot(*this, undoStack.empty() ? undoBaseline : undoStack, redoStack);
}

void Editor::takeUndoBaseline() {
    undoBaseline.clear();
    try {
        undoBaseline.push_back(makeUndoSnapshot(*this, undoStack, redoStack));
        // Nothing holds a reference into a drawing just put in place: the chunks not written
        // from now on are shared by the next snapshot without being compared.
        doc.entities.recordAgain();
    } catch (const std::bad_alloc&) {
        undoBaseline.clear();
    }
}

void Editor::pushUndo(UndoSnapshot&& before) {
    pushSnapshot(undoStack, std::move(before));
    markChanged(Change::Checkpoint);
    std::vector<UndoSnapshot> letGo;
    keepUndoLimits(*this, letGo);
}

void Editor::markSaved() {
    modified = false;
    // No step holds the saved drawing any more but the live one.
    for (UndoSnapshot& s : undoStack) s.asSaved = false;
    for (UndoSnapshot& s : redoStack) s.asSaved = false;
}

void Editor::undo() {
    // A replay gathering its commands under one step of its own pins the history it started
    // with, that step included: what it replays undoes its own work, never the user's.
    if (undoStack.size() <= undoPinned) {
        print("Nada para desfazer.");
        return;
    }
    exchange(*this, undoStack, redoStack);
    print("Desfeito.");
}

void Editor::redo() {
    if (redoStack.empty()) {
        print("Nada para refazer.");
        return;
    }
    exchange(*this, redoStack, undoStack);
    print("Refeito.");
}

} // namespace kz
