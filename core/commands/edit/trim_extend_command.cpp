/*
 * Builds the interactive command that trims or extends objects; one factory serves both
 * directions. The pick step is the hub: its handler returns the number of another step to branch
 * to a fence, a choice of edges, a window or an erase, and those branches return 0 to come back.
 * All the callbacks share one TrimCommand, which holds the edges, the mode, the last point and the
 * undo marks. An operation that changes the drawing is marked with the revision read before it, so
 * Desfazer inside the command can take it back whole.
 */
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/commands/edit/edit_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/entity_segments.h"
#include "core/document/model/extents.h"
#include "core/document/text/text.h"
#include "core/document/view/draw_entity.h"
#include "core/geometry/edit/trim_extend.h"
#include "core/paint/painter.h"
#include "core/document/model/document.h"
#include "core/document/editor/doc_tab.h"

namespace kz {

namespace {

constexpr uint32_t kExtendPreview = 0xff78e650u;
constexpr uint32_t kTrimPreview = 0xff3c46ffu;
constexpr uint32_t kFencePreview = 0xff3c78ffu;
// Above this many part-to-piece distance tests the trim preview is left out: it is redrawn
// on every mouse move, and the pick itself stays quick.
constexpr size_t kTrimPreviewWork = 2000000;

struct TrimCommand : W {
    std::vector<int32_t> edges;
    // The command's own direction. Shift reverses it for a single input, so handlers compare this
    // with in.shift instead of changing it.
    bool extend = false;
    bool quick = true;
    // Set by an Enter given before any cut, so that the next Enter ends the command even if
    // nothing was cut.
    bool allEdgesChosen = false;
    // First point of a fence or first corner of a window, kept for the following step and for the
    // preview.
    Vec2 point;
    int32_t count = 0;
    // Per operation, oldest first: the lowest serial its undo snapshots can have (the revision
    // before it, plus one). Unlike a stack depth it still names the operation's own snapshots
    // once the stack is at its size limit and drops its oldest entry for each new one.
    std::vector<uint64_t> undoMarks;

    // Call with the revision read before the change: 41 gives the mark 42, and snapshots with
    // serial 42 or higher then count as this operation's.
    void markOperation(uint64_t revisionBefore) { undoMarks.push_back(revisionBefore + 1); }
};

void screenLine(const Editor& e, Painter& p, Vec2 a, Vec2 b) {
    const Vec2 sa = e.worldToScreen(a), sb = e.worldToScreen(b);
    p.line(sa.x, sa.y, sb.x, sb.y);
}

// The part of the hovered entity the pick would take away: its segments in eighths, without
// those whose middle lies on a remaining piece.
void previewTrim(Editor& e, Painter& p, const Entity& target, const std::vector<const Entity*>& edges, Vec2 cursor) {
    // When trimEntity leaves this false, no piece counts as remaining and the whole target is
    // painted as going away.
    bool changed = false;
    const std::vector<Entity> pieces = trimEntity(target, edges, cursor, changed);
    const std::vector<Segment> segs = entitySegments(target);
    size_t pieceSegments = 0;
    // The fixed addend keeps a piece with few or no vertices from counting as almost free. A
    // target of 1000 segments with one remaining piece of 178 vertices gives 1000 * 8 * 250 =
    // 2000000, which is still drawn; one more vertex and the preview is skipped.
    for (const Entity& piece : pieces) pieceSegments += piece.vertices.size() + 72;
    if (changed && segs.size() * 8 * pieceSegments > kTrimPreviewWork) return;
    const Box b = entityExtents(target);
    // The tolerance follows the object's size: a 300 by 200 box has span 500 and tolerance 0.0005.
    // A span of 1 or less, or invalid extents, falls back to 1e-6 so it never reaches zero.
    const double span = b.valid() ? (b.xmax - b.xmin) + (b.ymax - b.ymin) : 0;
    const double tol = span > 1 ? span * 1e-6 : 1e-6;
    p.setPen(kTrimPreview, 2.2, true);
    for (const Segment& s : segs)
        for (int k = 0; k < 8; ++k) {
            // An eighth is drawn or left out as a whole by its middle point, so on a straight
            // segment the shown cut can be off by up to a sixteenth of its length.
            const Vec2 a = s.a + (s.b - s.a) * (k / 8.0), c = s.a + (s.b - s.a) * ((k + 1) / 8.0);
            const Vec2 mid = (a + c) * 0.5;
            bool kept = false;
            for (size_t i = 0; changed && !kept && i < pieces.size(); ++i) kept = pieces[i].distanceTo(mid) < tol;
            if (!kept) screenLine(e, p, a, c);
        }
}

} // namespace

// The callbacks capture the raw pointer self because the command owns them. Returning the
// unique_ptr moves only the pointer, so self stays valid for as long as the command exists.
std::unique_ptr<Command> cTrimExtend(bool extend) {
    auto c = std::make_unique<TrimCommand>();
    TrimCommand* self = c.get();
    c->extend = extend;
    EditCommandValues& values = editCommandValues();

    // Objects selected beforehand become the cutting edges and switch quick mode off for this run
    // only; the remembered trimQuick is not touched.
    c->onStart = [self, &values](Editor& e) {
        self->quick = values.trimQuick;
        if (!e.selection.empty()) {
            self->edges = selectionIds(e);
            self->quick = false;
            // Emptied because the later selection steps read the same e.selection: edges left in
            // it would be erased along with the objects picked for apagaR.
            e.selection.clear();
        }
        return true;
    };

    // A fence or window: one undo mark for all its cuts.
    auto fence = [self](Editor& e, Vec2 a, Vec2 b, bool ext) {
        return e.fenceCut(a, b, ext, self->edges, self->quick);
    };
    // With zero cuts no mark is stored, so a later Desfazer is not spent on an operation that did
    // nothing.
    auto finishCuts = [self](Editor& e, uint64_t revisionBefore, int32_t cuts, const char* what) {
        if (cuts > 0) {
            self->markOperation(revisionBefore);
            self->count += cuts;
        }
        e.print(std::to_string(cuts) + what);
    };

    // A function, not a fixed string, because the mode it shows can change while the command runs.
    auto mainPrompt = [self] {
        return std::string(self->extend ? "Selecione o objeto a estender" : "Selecione o objeto a aparar") +
            " ou [Arestas/Cerca/Janela/apagaR/Desfazer/Modo] (" + (self->quick ? "rapido" : "padrao") +
            "; Shift = " + (self->extend ? "aparar" : "estender") + ", arraste no vazio = cerca)";
    };

    auto mainStep = [self, &values](Editor& e, const Input& in) -> int32_t {
        if (in.kind == kInputPicked) {
            // A click on empty space is already the fence's first point, so step 1 is skipped and
            // step 2 asks for the second.
            if (in.objectId == 0) {
                self->point = in.point;
                return 2;
            }
            // Exclusive or: trimming with Shift gives false != true, so it extends; extending with
            // Shift trims.
            const bool ext = self->extend != in.shift;
            const uint64_t before = e.revision;
            const int32_t result = e.trimOrExtendAt(in.objectId, in.point, ext, self->edges, self->quick, true);
            if (result != 0) {
                self->markOperation(before);
                ++self->count;
                if (result == 2) e.print("Objeto sem aresta de corte: apagado (modo rapido).");
            } else if (ext) {
                e.warn("Sem limite na direcao para estender.");
            } else {
                const Entity* t = std::as_const(e.doc).findEntity(in.objectId);
                // The comparison relies on the order of the entity types: those after EntArc, and
                // members of a group, are reported as not trimmable. A new type's place in that
                // order decides which message it gets.
                e.warn(!t || t->type > EntArc || t->group != 0
                            ? "Este objeto nao pode ser aparado (texto, cota, hachura, grupo)."
                            : "Sem intersecao para aparar.");
            }
            return kStay;
        }
        if (in.kind == kInputPoint) {
            self->point = in.point;
            return 2;
        }
        if (in.kind == kInputEnter || in.kind == kInputSelectEnter) {
            // Enter finishes once something was cut. Otherwise the first Enter chooses all edges
            // and the second one finishes.
            if (self->count > 0 || self->allEdgesChosen) return kFinish;
            self->quick = true;
            self->allEdgesChosen = true;
            self->edges.clear();
            e.print("Todas as arestas. Clique nas partes a remover (Enter termina).");
            return kStay;
        }
        if (in.kind != kInputText) return kStay;
        const std::string word = upperAscii(trim(in.text));
        if (word == "A" || word == "ARESTAS") return 3;
        if (word == "C" || word == "CERCA") return 1;
        if (word == "J" || word == "JANELA") return 4;
        if (word == "R" || word == "APAGAR") return 6;
        if (word == "M" || word == "MODO") {
            self->quick = !self->quick;
            // Unlike the other changes of mode, this one is written back, so the next run starts
            // with it.
            values.trimQuick = self->quick;
            if (self->quick) {
                self->edges.clear();
                e.print("Modo rapido: todos os objetos sao arestas de corte.");
            } else {
                e.print("Modo padrao: escolha as arestas (opcao Arestas).");
            }
            // Going to quick mode dropped the edge list, so coming back to standard finds it empty
            // and moves on to step 3 to choose edges.
            return !self->quick && self->edges.empty() ? 3 : kStay;
        }
        if (word == "D" || word == "U" || word == "DESFAZER") {
            if (self->undoMarks.empty()) {
                e.print("Nada para desfazer neste comando.");
                return kStay;
            }
            const uint64_t mark = self->undoMarks.back();
            // The mark is used up even if no snapshot of its operation is left on the stack.
            self->undoMarks.pop_back();
            bool undone = false;
            // One operation may have pushed several snapshots, so all from the mark upwards go.
            // With marks 11 and 15 and serials 11, 15 and 16 on the stack, the first Desfazer
            // removes 16 and 15 and stops at 11.
            while (!e.undoStack.empty() && e.undoStack.back().serial >= mark) {
                const size_t before = e.undoStack.size();
                e.undo();
                if (e.undoStack.size() >= before) break; // a replay's floor: no step below it goes
                undone = true;
            }
            e.print(undone ? "Desfeito." : "Nada para desfazer neste comando.");
            return kStay;
        }
        // A typed point starts a fence, like a point given any other way.
        Vec2 typed;
        // Tried after the option words, so a letter such as C is taken as an option before it can
        // be read as a point.
        if (e.parsePoint(in.text, typed, self)) {
            self->point = typed;
            return 2;
        }
        e.warn("Opcao invalida.");
        return kStay;
    };

    // Steps are numbered in the order they are added: 0 pick, 1 and 2 fence, 3 edges, 4 and 5
    // window, 6 erase. The numbers returned by mainStep and tested in previewFn depend on it, so
    // inserting or moving a step means changing them too.
    c->addStep(kStepPick, mainPrompt, mainStep);
    c->addP("Primeiro ponto da cerca", [self](Editor&, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return 0;
        self->point = in.point;
        return kNext;
    });
    c->addP("Segundo ponto da cerca (tudo o que a linha cruzar sera aparado)",
            [self, fence, finishCuts](Editor& e, const Input& in) -> int32_t {
                if (in.kind != kInputPoint) return 0;
                // Read in a statement of its own: the order in which call arguments are evaluated
                // is unspecified, so beside fence(...) it might see the revision after the cuts.
                const uint64_t before = e.revision;
                finishCuts(e, before, fence(e, self->point, in.point, self->extend != in.shift),
                           " corte(s) pela cerca.");
                return 0;
            });
    c->addStep(
        kStepSelect,
        [self] {
            return std::string(self->extend ? "Selecione os limites (Enter = todos)"
                                            : "Selecione as arestas de corte (Enter = todas)");
        },
        [self](Editor& e, const Input& in) -> int32_t {
            // Other input keeps the step open while the selection grows; only Enter takes it over.
            if (in.kind != kInputEnter && in.kind != kInputSelectEnter) return kStay;
            self->edges.clear();
            if (!e.selection.empty()) {
                self->edges = selectionIds(e);
                self->quick = false;
                e.print(std::to_string(self->edges.size()) + " aresta(s) de corte.");
            } else {
                self->quick = true;
                e.print("Todas as arestas (modo rapido).");
            }
            e.selection.clear();
            return 0;
        });
    c->addP("Primeiro canto da janela", [self](Editor&, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return 0;
        self->point = in.point;
        return kNext;
    });
    c->addP("Canto oposto (apara tudo o que cruza a borda da janela)",
            [self, fence, finishCuts](Editor& e, const Input& in) -> int32_t {
                if (in.kind != kInputPoint) return 0;
                const bool ext = self->extend != in.shift;
                const Vec2 a = self->point, b = in.point;
                // Four fences, one operation: one Desfazer takes back the snapshots of all four.
                const uint64_t before = e.revision;
                // The fences walk the border corner by corner: a (0, 0) and b (4, 3) give (0, 0)
                // to (4, 0), on to (4, 3), on to (0, 3) and back. Each fence works on the drawing
                // as the one before left it.
                int32_t cuts = fence(e, a, {b.x, a.y}, ext);
                cuts += fence(e, {b.x, a.y}, b, ext);
                cuts += fence(e, b, {a.x, b.y}, ext);
                cuts += fence(e, {a.x, b.y}, a, ext);
                finishCuts(e, before, cuts, " corte(s) pela janela.");
                return 0;
            });
    c->addStep(
        kStepSelect, [] { return std::string("Selecione os objetos a apagar (Enter volta)"); },
        [self](Editor& e, const Input& in) -> int32_t {
            if (in.kind != kInputEnter && in.kind != kInputSelectEnter) return kStay;
            if (!e.selection.empty()) {
                // Marked before pushUndo, so the snapshot pushed next falls within the mark.
                self->markOperation(e.revision);
                e.pushUndo();
                const std::vector<int32_t> ids = selectionIds(e);
                e.doc.eraseObjects(ids);
                e.print(std::to_string(ids.size()) + " objeto(s) apagado(s).");
                e.selection.clear();
            }
            return 0;
        });

    c->previewFn = [self](Editor& e, Painter& p, Vec2 cursor) {
        if (self->stepIndex == 2) {
            p.setPen(kFencePreview, 1.4, true);
            screenLine(e, p, self->point, cursor);
            return;
        }
        if (self->stepIndex == 5) {
            p.setPen(kFencePreview, 1.4, true);
            // The rectangle is built in drawing coordinates and each corner converted by itself,
            // so the outline matches the four fences even in a turned view.
            const Vec2 a = e.worldToScreen(self->point), b = e.worldToScreen({cursor.x, self->point.y});
            const Vec2 c2 = e.worldToScreen(cursor), d = e.worldToScreen({self->point.x, cursor.y});
            p.polyline({a, b, c2, d}, true);
            return;
        }
        if (self->stepIndex != 0 || e.hoverId == 0) return;
        const Entity* target = std::as_const(e.doc).findEntity(e.hoverId);
        if (!target || target->type > EntArc || target->group != 0) return;
        const std::vector<const Entity*> edges = e.cuttingEdges(*target, self->edges, self->quick, false);
        if (self->extend) {
            // extendEntity changes the entity it is given, so the preview works on a copy and the
            // drawing stays untouched.
            Entity copy = *target;
            if (extendEntity(copy, edges, cursor)) drawEntity(e, p, copy, kExtendPreview, 2);
        } else {
            previewTrim(e, p, *target, edges, cursor);
        }
    };
    return c;
}

} // namespace kz
