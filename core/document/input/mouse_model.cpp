#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/commands/api/command.h"
#include "core/commands/api/step_machine.h"
#include "core/document/view/draw_entity.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/input/mouse.h"
#include "core/document/input/picking.h"

namespace kz {

namespace {

// The least grip edit: the grip's vertex follows the next point given.
std::unique_ptr<Command> gripCmd(int32_t entityId, int32_t gripIndex, int32_t /*flag*/, Vec2 start) {
    auto cmd = std::make_unique<W>();
    cmd->hasBase = true;
    cmd->base = start;
    cmd->addP("Novo ponto da alca:", [entityId, gripIndex](Editor& ed, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        const Entity* e = std::as_const(ed.doc).findEntity(entityId);
        if (!e || gripIndex < 0 || size_t(gripIndex) >= e->vertices.size()) return kFinish;
        ed.pushUndo();
        Entity* target = ed.doc.findEntity(entityId);
        target->vertices[size_t(gripIndex)].x = in.point.x;
        target->vertices[size_t(gripIndex)].y = in.point.y;
        return kFinish;
    });
    cmd->previewFn = [entityId, gripIndex](Editor& ed, Painter& painter, Vec2 cursor) {
        const Entity* e = std::as_const(ed.doc).findEntity(entityId);
        if (!e || gripIndex < 0 || size_t(gripIndex) >= e->vertices.size()) return;
        Entity moved = *e;
        moved.vertices[size_t(gripIndex)].x = cursor.x;
        moved.vertices[size_t(gripIndex)].y = cursor.y;
        drawEntity(ed, painter, moved, 0xFFFFC896u, 1.0);
    };
    return cmd;
}

void handToCommand(Editor& ed, const Input& in) {
    ed.deliverInput(in);
    ed.pumpQueuedInputs();
}

void startGripEdit(Editor& ed, const Grip& g) {
    ed.activeCommand = gripCmd(g.entityId, g.index, g.flag, g.position);
    ed.activeCommand->name = "ESTICAR";
    ++ed.commandDepth;
    ed.activeCommand->start(ed);
    --ed.commandDepth;
    ed.afterCommandStep();
    ed.updateSnap();
}

void pickOrWindow(Editor& ed, Vec2 p, Vec2 screen, bool shift) {
    if (ed.windowPending) {
        ed.selectWindow(p);
        return;
    }
    assignIdsForPick(ed, p);
    std::vector<int32_t> hits = pickAt(ed, p, ed.pickbox2);
    if (hits.empty()) {
        ed.windowPending = true;
        ed.windowByDrag = true;
        ed.windowCorner = p;
        ed.windowCornerScreen = screen;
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

bool Editor::gripAt(Vec2 screen, Grip& out) const {
    double reach = std::max(0.8 * gripSize, 5.5);
    if (selection.empty()) return false;
    for (const Entity& e : doc.entities) {
        if (!selection.count(e.id)) continue;
        for (size_t i = 0; i < e.vertices.size(); ++i) {
            Vec2 s = worldToScreen(e.vertices[i].xy());
            if (std::fabs(s.x - screen.x) <= reach && std::fabs(s.y - screen.y) <= reach) {
                out = {e.id, int32_t(i), 0, e.vertices[i].xy()};
                return true;
            }
        }
    }
    return false;
}

void modelSpaceClick(Editor& ed, Vec2 screen, bool shift) {
    Vec2 p = ed.screenToWorld(screen);
    if (ed.view3dActive) {
        ed.orbitDrag = true;
        return;
    }
    Command* cmd = ed.activeCommand.get();
    if (cmd && cmd->kind == kStepPoint) {
        // The one-shot snap and the Tab cycle serve one clicked point only.
        ed.snapEngine.oneShotMode = 0;
        ed.snapCycleIndex = 0;
        handToCommand(ed, Input{kInputPoint, ed.cursorPoint, {}, 0, shift});
        return;
    }
    if (cmd && cmd->kind == kStepPick) {
        std::vector<int32_t> ids = pickNearest(ed, p, ed.pickbox2);
        handToCommand(ed, Input{kInputPicked, p, {}, ids.empty() ? 0 : ids.front(), shift});
        return;
    }
    if (cmd && (cmd->kind == kStepNumber || cmd->kind == kStepText)) return;
    if (!cmd && !ed.windowPending && !ed.selection.empty()) {
        Grip g;
        if (ed.gripAt(screen, g)) {
            startGripEdit(ed, g);
            return;
        }
    }
    pickOrWindow(ed, p, screen, shift);
}

} // namespace kz
