/*
 * Turns a click in the model view into one action, trying the possible takers in a fixed order:
 * the 3D orbit, the step the active command waits on, a grip of the current selection, and last a
 * pick or a selection window. State that outlives the click sits in ed.mouseDrag, where a window
 * opened by one call is closed by a later one.
 */
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/commands/api/command.h"
#include "core/commands/api/grip_command.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/document.h"
#include "core/document/input/mouse.h"
#include "core/document/input/picking.h"

namespace kz {

namespace {

void handToCommand(Editor& ed, const Input& in) {
    editorHooks().deliverInput(ed, in);
    editorHooks().pumpQueuedInputs(ed);
}

void startGripEdit(Editor& ed, const Grip& g) {
    ed.activeCommand = editorHooks().gripCommand(g.objectId, g.index, g.midpoint, g.point);
    ed.activeCommand->name = "ESTICAR";
    // The depth is raised only while start runs; the two hooks below see the old value again.
    ++ed.commandDepth;
    ed.activeCommand->start(ed);
    --ed.commandDepth;
    editorHooks().afterCommandStep(ed);
    editorHooks().updateSnap(ed);
}

void pickOrWindow(Editor& ed, Vec2 p, Vec2 screen, bool shift) {
    if (ed.mouseDrag.windowPending) {
        ed.selectWindow(p);
        return;
    }
    assignIdsForPick(ed, p);
    std::vector<int32_t> hits = pickAt(ed, p, ed.pickbox2);
    // A miss opens a window: its corner is kept in world and in screen units, and windowPending
    // sends the next call that gets here to selectWindow.
    if (hits.empty()) {
        ed.mouseDrag.windowPending = true;
        ed.mouseDrag.windowByDrag = true;
        ed.mouseDrag.windowCorner = p;
        ed.mouseDrag.windowCornerScreen = screen;
        return;
    }
    int32_t id = hits.front();
    if (!shift) {
        ed.selection.insert(id);
        ed.selectGroupMembers();
        return;
    }
    ed.selection.erase(id);
    const Entity* e = std::as_const(ed.doc).findEntity(id);
    if (!e || e->group == 0) return;
    // The whole group leaves the selection, members on hidden layers too.
    int32_t group = e->group;
    for (const Entity& other : std::as_const(ed.doc.entities))
        if (other.group == group) ed.selection.erase(other.id);
}

} // namespace

void modelSpaceClick(Editor& ed, Vec2 screen, bool shift) {
    Vec2 p = ed.screenToWorld(screen);
    if (ed.view3dActive) {
        ed.mouseDrag.orbit = true;
        return;
    }
    Command* cmd = ed.activeCommand.get();
    if (cmd && cmd->kind == kStepPoint) {
        // The one-shot snap and the Tab cycle serve one clicked point only.
        ed.snapEngine.oneShotMode = 0;
        ed.snapEngine.cycleIndex = 0;
        handToCommand(ed, Input{kInputPoint, ed.cursorPoint, {}, 0, shift});
        return;
    }
    if (cmd && cmd->kind == kStepPick) {
        std::vector<int32_t> ids = pickNearest(ed, p, ed.pickbox2);
        // A miss is delivered too, with id 0, so the command has to handle that value.
        handToCommand(ed, Input{kInputPicked, p, {}, ids.empty() ? 0 : ids.front(), shift});
        return;
    }
    if (cmd && (cmd->kind == kStepNumber || cmd->kind == kStepText)) return;
    // Grips need an idle editor and a selection; a command at some other kind of step falls
    // through to the pick below.
    if (!cmd && !ed.mouseDrag.windowPending && !ed.selection.empty()) {
        Grip g;
        if (editorHooks().gripAt(ed, screen, g)) {
            startGripEdit(ed, g);
            return;
        }
    }
    pickOrWindow(ed, p, screen, shift);
}

} // namespace kz
