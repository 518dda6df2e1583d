#include <cctype>
#include <memory>
#include <string>

#include "core/commands/api/grip_command.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/paint/painter.h"

namespace kz {

namespace {

// The grip command keeps the grip it was started from.
class C : public W {
public:
    int32_t objectId = 0;
    int32_t gripIndex = 0;
    bool midpoint = false;
};

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::unique_ptr<Command> gripCommand(int32_t objectId, int32_t gripIndex, bool midpoint, Vec2 start) {
    auto c = std::make_unique<C>();
    c->objectId = objectId;
    c->gripIndex = gripIndex;
    c->midpoint = midpoint;
    c->base = start;
    c->hasBase = true;
    const std::string text = midpoint ? "Novo vertice (alca do meio)" : "Novo local do vertice [Remover/Sair]";
    c->addStep(
         kStepPoint, [text] { return text; }, nullptr)
        .machineHandler = [](W& m, Editor& ed, const Input& in) -> int32_t {
        const C& g = static_cast<const C&>(m);
        if (in.kind == kInputPoint) {
            ed.pushUndo();
            if (g.midpoint) ed.insertVertex(g.objectId, g.gripIndex, in.point);
            else ed.moveVertex(g.objectId, g.gripIndex, in.point);
            ed.modified = true;
        } else if (in.kind == kInputText && !g.midpoint) {
            const std::string word = upper(in.text);
            if (word == "R" || word == "REMOVER") {
                const bool wasModified = ed.modified;
                ed.pushUndo();
                if (ed.removeVertex(g.objectId, g.gripIndex)) {
                    ed.modified = true;
                    ed.print("Vertice removido.");
                } else {
                    ed.undoStack.pop_back(); // nothing changed: no empty undo step
                    ed.modified = wasModified;
                    ed.print("Nao e possivel remover (minimo 2 vertices).");
                }
            }
        }
        return kFinish;
    };
    c->previewFn = [objectId, gripIndex, midpoint, start](Editor& ed, Painter& painter, Vec2 cursor) {
        painter.setPen(0xFFC8C8C8u, 1, true);
        ed.drawWorldLine(painter, start, cursor);
        ed.drawVertexPreview(painter, objectId, gripIndex, midpoint, cursor);
    };
    return c;
}

} // namespace kz
