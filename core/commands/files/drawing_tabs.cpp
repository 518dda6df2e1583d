// The drawing tabs: the live drawing moves (never copies) between the Editor and the tab records,
// so each open drawing exists once in memory.
#include <algorithm>
#include <string>
#include <utility>

#include "core/commands/files/file_names.h"
#include "core/document/editor/block_edit_state.h"
#include "core/document/editor/doc_tab.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/view/background/surface_parts_aside.h"
#include "core/norms/norms_state.h"
#include "core/commands/shell/lisp_glue.h"
#include "core/scripting/lisp/lisp_engine.h"
#include "core/document/view/viewer3d_state.h"

namespace kz {

bool Editor::tabsLocked() {
    if (!lispGlue().busy(*this)) return false;
    warn("Termine a rotina LISP antes de trocar de desenho.");
    return true;
}

void Editor::storeTabState(DocTab& into) {
    finishSurfaceParts(*this); // the drawing leaves with its surfaces whole
    into.document = std::move(doc);
    doc = Document();
    into.undoStack = std::move(undoStack);
    into.redoStack = std::move(redoStack);
    undoStack.clear();
    redoStack.clear();
    undoBaseline.clear(); // of the drawing that leaves the tab
    into.selection = selection;
    into.viewCenter = viewCenter;
    into.viewScale = viewScale;
    into.view3dActive = view3dActive;
    into.yaw = cam3dYaw;
    into.pitch = cam3dPitch;
    into.exaggeration = cam3dExaggeration;
    into.scale3d = cam3dScale;
    into.target = cam3dTarget;
    into.modified = modified;
    into.planRotation = planRotation;
    into.savedPlanRotation = paperSpace.savedPlanRotation;
    into.activeSheet = paperSpace.currentSheet;
    into.sheetViewCenter = paperSpace.paperCenter;
    into.sheetViewScale = paperSpace.paperZoom;
    storeBlockEditState(*this, into);
}

void Editor::loadTabState(DocTab& from) {
    // What belongs to the drawing that was on screen goes with it.
    viewer3d->open = false;
    viewer3d->dragMode = 0; // a drag in the closed viewer would go on steering it
    paperSpace.activeView = -2;
    paperSpace.vpMaxSheet = -1; // a view opened in model space belongs to the tab it was opened in
    paperSpace.pendingWindowSheet = paperSpace.pendingWindowView = -1;
    paperSpace.pendingRotationSheet = paperSpace.pendingRotationView = -1;
    paperSpace.selectedView = -1;
    paperSpace.mainViewSelected = false;
    snapEngine.kind = 0;
    snapEngine.trackingKind = 0;
    snapEngine.trackedPoints.clear();
    snapEngine.trackedIds.clear();
    snapEngine.trackedIndices.clear();
    snapEngine.hoverPointCode = 0;
    hoverId = 0;
    snapEngine = SnapState();

    finishSurfaceParts(*this); // of the drawing before, whose steps may go on in a tab
    doc = std::move(from.document);
    from.document = Document();
    undoBaseline.clear(); // of the drawing before, which a closed tab leaves behind
    undoStack = std::move(from.undoStack);
    redoStack = std::move(from.redoStack);
    from.undoStack.clear();
    from.redoStack.clear();
    selection = from.selection;
    viewCenter = from.viewCenter;
    viewScale = from.viewScale;
    view3dActive = from.view3dActive;
    cam3dYaw = from.yaw;
    cam3dPitch = from.pitch;
    cam3dExaggeration = from.exaggeration;
    cam3dScale = from.scale3d;
    cam3dTarget = from.target;
    modified = from.modified;
    planRotation = from.planRotation;
    paperSpace.savedPlanRotation = from.savedPlanRotation;
    paperSpace.currentSheet = from.activeSheet;
    paperSpace.paperCenter = from.sheetViewCenter;
    paperSpace.paperZoom = from.sheetViewScale;
    loadBlockEditState(*this, from);
    documentReplaced = true;
    norms->drawingReplaced(); // the findings and the alert were of the other tab
    makeCurrent();
}

void Editor::switchTab(int32_t index) {
    if (index < 0 || size_t(index) >= tabStrip.tabs.size() || index == tabStrip.current) return;
    if (tabsLocked()) return;
    cancelCommand();
    storeTabState(tabStrip.tabs[size_t(tabStrip.current)]);
    tabStrip.current = index;
    loadTabState(tabStrip.tabs[size_t(tabStrip.current)]);
    markChanged(Change::Shown);
    updateTitle();
    updateSnap();
}

void Editor::newTab() {
    if (tabsLocked()) return;
    cancelCommand();
    storeTabState(tabStrip.tabs[size_t(tabStrip.current)]);
    tabStrip.tabs.emplace_back();
    tabStrip.tabs.back().number = ++tabStrip.counter;
    tabStrip.current = int32_t(tabStrip.tabs.size() - 1);
    loadTabState(tabStrip.tabs.back());
    markChanged(Change::Shown);
    updateTitle();
}

bool Editor::tabModified(int32_t tab) const {
    if (tab < 0 || size_t(tab) >= tabStrip.tabs.size()) return false;
    return tab == tabStrip.current ? modified : tabStrip.tabs[size_t(tab)].modified;
}

std::string Editor::tabTitle(int32_t tab) const {
    if (tab < 0 || size_t(tab) >= tabStrip.tabs.size()) return {};
    const bool live = tab == tabStrip.current;
    const std::string& block = live ? blockEdit.name : tabStrip.tabs[size_t(tab)].blockEdit.name;
    if (!block.empty()) return "[Bloco] " + block;
    const std::string& path = live ? doc.filePath : tabStrip.tabs[size_t(tab)].document.filePath;
    if (!path.empty()) return fileNameOf(path);
    return "Desenho" + std::to_string(tabStrip.tabs[size_t(tab)].number);
}

} // namespace kz
