// Drawing tabs and recovery copies in their least form until they are built. A new tab keeps the
// drawing it replaces in its record, so nothing is lost even though switching back is not there
// yet; there are no recovery copies to write, delete or offer.
#include <string>
#include <utility>

#include "core/document/editor/doc_tab.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

namespace kz {

void Editor::newTab() {
    cancelCommand();
    DocTab& stored = tabs[size_t(currentTab)];
    stored.document = std::move(doc);
    stored.undoStack = std::move(undoStack);
    stored.redoStack = std::move(redoStack);
    stored.selection = selection;
    stored.modified = modified;
    stored.planRotation = planRotation;
    stored.activeSheet = activeSheet;
    stored.blockName = blockEditName;
    tabs.emplace_back();
    currentTab = int32_t(tabs.size() - 1);
    doc = Document();
    undoStack.clear();
    redoStack.clear();
    selection.clear();
    modified = false;
    activeSheet = -1;
    planRotation = 0;
    blockEditName.clear();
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
