// Drawing tabs and recovery copies in their least form until they are built. A new tab keeps the
// drawing it replaces in its record and switching swaps the live drawing with a record (the block
// editor relies on both); there are no recovery copies to write, delete or offer.
#include <string>
#include <utility>

#include "core/document/editor/block_edit_state.h"
#include "core/document/editor/doc_tab.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

namespace kz {

namespace {

void storeLiveTab(Editor& e) {
    DocTab& stored = e.tabs[size_t(e.currentTab)];
    stored.document = std::move(e.doc);
    stored.undoStack = std::move(e.undoStack);
    stored.redoStack = std::move(e.redoStack);
    stored.selection = e.selection;
    stored.modified = e.modified;
    stored.planRotation = e.planRotation;
    stored.activeSheet = e.activeSheet;
    storeBlockEditState(e, stored);
}

} // namespace

void Editor::switchTab(int32_t index) {
    if (index < 0 || size_t(index) >= tabs.size() || index == currentTab) return;
    cancelCommand();
    storeLiveTab(*this);
    currentTab = index;
    DocTab& tab = tabs[size_t(index)];
    doc = std::move(tab.document);
    tab.document = Document();
    undoStack = std::move(tab.undoStack);
    redoStack = std::move(tab.redoStack);
    tab.undoStack.clear();
    tab.redoStack.clear();
    selection = tab.selection;
    modified = tab.modified;
    planRotation = tab.planRotation;
    activeSheet = tab.activeSheet;
    loadBlockEditState(*this, tab);
    ++documentStamp;
    ++displayStamp;
    documentReplaced = true;
    makeCurrent();
    updateTitle();
}

void Editor::newTab() {
    cancelCommand();
    storeLiveTab(*this);
    tabs.emplace_back();
    currentTab = int32_t(tabs.size() - 1);
    doc = Document();
    undoStack.clear();
    redoStack.clear();
    selection.clear();
    modified = false;
    activeSheet = -1;
    planRotation = 0;
    clearBlockEditState(*this);
    ++documentStamp;
    ++displayStamp;
    documentReplaced = true;
    makeCurrent();
    updateTitle();
}

void Editor::deleteRecoveryCopy() {}
void Editor::offerRecovery() {}
void Editor::writeAllRecoveryCopies() {}
void Editor::deleteSessionRecoveryCopies() {}

} // namespace kz
