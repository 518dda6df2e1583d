/*
 * Builds and tears down the editor, and runs its timer step and change detection. The constructor
 * makes the document current before it loads the LISP library; the destructor ends running work
 * before it withdraws the process-wide pointers. The timer step polls background services, settles
 * delayed view and tracking changes and answers whether to repaint. InputGuard compares the
 * document's fingerprint before and after a handler to decide how far markChanged goes.
 */
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

#include "core/document/editor/doc_tab.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"

#include <algorithm>
#include <string>

#include "core/commands/api/command.h"
#include "core/document/model/block_insert.h"
#include "core/host/clock.h"
#include "core/document/editor/settings_file.h"
#include "core/imagery/base_map_engine.h"
#include "core/scripting/lisp/lisp_engine.h"
#include "core/commands/api/dialog.h"
#include "core/host/process_state.h"

namespace kz {

namespace {

// The common hash-combine step; 11400714819323198485 is 2^64 divided by the golden ratio.
void combine(uint64_t& h, uint64_t v) { h ^= v + 11400714819323198485ull + (h << 6) + (h >> 2); }
// Negative values wrap, -1 to 2^64 - 1. Callers cast an int32_t first, because the three overloads
// would be ambiguous for it.
void combine(uint64_t& h, int64_t v) { combine(h, uint64_t(v)); }
void combine(uint64_t& h, bool v) { combine(h, uint64_t(v ? 1 : 0)); }

} // namespace

// doc refers into docStorage_, so the storage has to stay declared ahead of it: members are
// initialised in declaration order.
Editor::Editor() : docStorage_(std::make_unique<Document>()), doc(*docStorage_) {
    tabStrip.tabs.emplace_back();
    tabStrip.tabs.back().number = 1;
    makeCurrent();
    updateTopBand();
    layout.accentColor = accentColorOf(accent);

    print("Gardelmoran 3D 0.28.0 - CAD com foco em topografia. Digite AJUDA para a lista de comandos.");

    lisp.engine = std::make_unique<LispEngine>(this);
    lisp.engine->console = [this](const std::string& text) { printAsStored(text); };
    {
        // Interactive functions cannot ask anyone while the editor is being built.
        LispHandlerAside aside(*lisp.engine);
        // A LispError stops the loading of the library, not the editor: it is shown as a warning
        // and construction goes on.
        try {
            lisp.engine->evalSource(lispLibraryText(), "biblioteca");
        } catch (const LispError& e) {
            warn(std::string("; erro na biblioteca LISP: ") + e.what());
        }
    }
    print(std::to_string(lisp.engine->commandNames().size()) + " rotinas LISP carregadas (digite ROTINAS).");
}

Editor::~Editor() {
    if (baseMaps.engine) baseMaps.engine->stop();
    // A routine waiting for an answer ends here, before anything it may touch goes away.
    if (lisp.engine) lisp.engine->cancel();
    // Its undo step goes while the histories it gathers in are still there; nothing is shown any
    // more, so no title is set for it.
    host = nullptr;
    lisp.routineStep.reset();
    ProcessState& state = processState();
    // Each pointer is cleared only while it is still this editor's own, so that another editor
    // made current since then keeps its pointers.
    if (state.currentEditor == this) state.currentEditor = nullptr;
    if (state.currentDocument == &doc) state.currentDocument = nullptr;
    if (state.currentBlocks == &doc.blocks) state.currentBlocks = nullptr;
}

void Editor::makeCurrent() {
    ProcessState& state = processState();
    state.currentEditor = this;
    state.currentDocument = &doc;
    state.currentBlocks = &doc.blocks;
}

std::string Editor::runningCommandName() const {
    if (!activeCommand) return {};
    if (!activeCommand->shownName.empty()) return activeCommand->shownName;
    // With shownName empty, a command named LISP is shown as lastCommand instead of under its own
    // name.
    return activeCommand->name == "LISP" ? lastCommand : activeCommand->name;
}

void Editor::repeatOnEnter(const std::string& name) {
    lastCommand = activeCommand && !activeCommand->shownName.empty() ? activeCommand->shownName : name;
}

// With bars of 30 and 24, a ribbon of 90 and tabs of 26 the band is 170, or 80 while ribbonMin is
// set; call it again after any of these changes.
void Editor::updateTopBand() {
    layout.topBandHeight =
        layout.topBarHeight + layout.ribbonTabsHeight + (ribbonMin ? 0.0 : layout.ribbonHeight) + layout.docTabsHeight;
}

bool Editor::trackingDue(double now, bool& keep) const {
    keep = false;
    if (otrack2 && snapEngine.kind != 0 && snapEngine.kind != 16 && snapEngine.kind != 32 && snapEngine.kind != 2048) {
        // A candidate that is due makes the result true even when no hover point is ready or the
        // point is already tracked.
        if (now - snapEngine.candidateSinceMs >= trackDelay) keep = snapEngine.candidatePending;
    }
    bool ready = snapEngine.hoverPointCode != 0 && now - snapEngine.hoverPointSinceMs >= trackDelay;
    if (!ready) return keep;
    // The code packs both numbers as 4 * id + index: 27 gives id 6 and index 3.
    int32_t id = snapEngine.hoverPointCode / 4, index = snapEngine.hoverPointCode % 4;
    size_t n = std::min(snapEngine.trackedIds.size(), snapEngine.trackedIndices.size());
    for (size_t i = 0; i < n; ++i)
        if (snapEngine.trackedIds[i] == id && snapEngine.trackedIndices[i] == index) return keep;
    return true;
}

bool Editor::tick() {
    bool repaint = false;

    if (paperSpace.viewChangeMs > 0 && steadyMs() - paperSpace.viewChangeMs >= 300) {
        paperSpace.viewChangeMs = 0;
        markChanged(Change::Shown);
        repaint = true;
    }

    if (activeCommand && activeCommand->kind == kStepPoint && osnap && dialogs.empty()) {
        bool keep = false;
        if (trackingDue(steadyMs(), keep)) {
            // Computed again after updateSnap to see whether tracking changed: 2 points and 1 id
            // give 102, a third point 103, hence a repaint.
            size_t measure = snapEngine.trackedPoints.size() + 100 * snapEngine.trackedIds.size();
            editorHooks().updateSnap(*this);
            if (measure != snapEngine.trackedPoints.size() + 100 * snapEngine.trackedIds.size() || keep) repaint = true;
        }
    }

    // Separate statements and not one || chain, so that each poll runs even when an earlier one
    // already asked for a repaint.
    if (editorHooks().aiPoll(*this)) repaint = true;
    if (pollBaseMap()) repaint = true;
    if (editorHooks().takeBackgroundFrames(*this)) repaint = true;

    // The view rests: a quick image it showed is replaced by the full drawing. The drawing itself
    // did not change, so its stamps stay (the images kept of it serve on); the view's stamp moves.
    if (frameState.fastDraw && steadyMs() - frameState.fastDrawMs > 140) {
        frameState.fastDraw = false;
        // When no quick image was shown there is nothing to replace, and only the flag drops.
        if (frameState.quickShown) {
            ++frameState.quickEnded;
            markChanged(Change::Display);
            return true;
        }
    }
    return repaint;
}

// Reads no coordinates or texts. A moved vertex leaves the counts as they were and is noticed only
// if revision or modified moves too, so an edit in place depends on markChanged.
uint64_t Editor::docFingerprint() const {
    uint64_t h = 1469598103934665603ull;
    combine(h, uint64_t(doc.entities.size()));
    combine(h, uint64_t(doc.points.size()));
    combine(h, int64_t(doc.nextId));
    combine(h, uint64_t(doc.surfaces.size()));
    combine(h, uint64_t(doc.alignments.size()));
    combine(h, uint64_t(doc.blocks.size()));
    combine(h, uint64_t(doc.meta.size()));
    combine(h, uint64_t(undoStack.size()));
    combine(h, uint64_t(redoStack.size()));
    combine(h, revision);
    combine(h, modified);
    combine(h, int64_t(paperSpace.currentSheet));
    combine(h, uint64_t(doc.layers.size()));
    for (const Layer& l : doc.layers) {
        combine(h, int64_t(l.color));
        combine(h, l.on);
        combine(h, l.locked);
        combine(h, int64_t(l.lineweight));
    }
    for (const Surface& s : doc.surfaces) {
        combine(h, s.showElevationColours);
        combine(h, s.showContours);
        combine(h, uint64_t(s.triangles.size()));
    }
    return h;
}

InputGuard::InputGuard(Editor& e) : editor(&e), fingerprint(e.docFingerprint()) { ++e.inputDepth; }

// Runs on an early return as well. With nested guards, an inner change also differs from the outer
// guard's fingerprint, so both report it.
InputGuard::~InputGuard() {
    --editor->inputDepth;
    // The input itself is counted in the display stamp; the drawing's image only when it changed.
    editor->markChanged(editor->docFingerprint() != fingerprint ? Change::Shown : Change::Display);
}

} // namespace kz
