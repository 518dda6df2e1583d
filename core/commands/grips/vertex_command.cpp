/*
 * Edits the vertices of one object in a loop of four steps: 0 chooses the object, 1 chooses a
 * vertex or a segment, 2 takes the new place of a vertex and 3 the place of an inserted one. Steps
 * 2 and 3 go back to step 1, while a removal is done within step 1, so the command goes on until
 * the user leaves. The mode decides what a click in step 1 means and can be changed there by an
 * option word. The handlers return these step numbers as literals, so the order in which the steps
 * are added must not change.
 */
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/commands/grips/grip_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/document/input/picking.h"
#include "core/document/model/document.h"
#include "core/paint/painter.h"

namespace kz {

namespace {

class C : public W {
public:
    int32_t objectId = 0;
    int32_t mode = 0; // 0 move, 1 add, 2 remove
    // The vertex to move, or in add mode the first vertex of the segment that receives the new
    // one.
    int32_t vertexIndex = -1;
};

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// An id that belongs to an entity is judged by its type alone; only an id with no entity is looked
// up as an alignment.
bool suitable(const Editor& ed, int32_t id) {
    if (const Entity* e = ed.doc.findEntity(id)) return e->type == EntLine || e->type == EntPolyline;
    return ed.doc.findAlignment(id) != nullptr;
}

// The vertex nearest c within tol (the later of equals); -1 when none.
int32_t nearVertex(const std::vector<Vec2>& p, Vec2 c, double tol) {
    int32_t found = -1;
    double best = tol;
    for (size_t i = 0; i < p.size(); ++i) {
        const double d = distance(p[i], c);
        if (d <= best) {
            best = d;
            found = int32_t(i);
        }
    }
    return found;
}

// An object id that comes with the input is used as it is; otherwise the first suitable object at
// the point is taken, so an unsuitable one lying there does not block the choice. Both ways end in
// the same check.
int32_t chooseObject(C& c, Editor& ed, const Input& in) {
    if (in.kind != kInputPoint && in.kind != kInputPicked) return kFinish;
    int32_t candidate = 0;
    if (in.objectId != 0) {
        candidate = in.objectId;
    } else {
        for (int32_t id : pickAt(ed, in.point, ed.pickbox2))
            if (suitable(ed, id)) {
                candidate = id;
                break;
            }
    }
    if (candidate == 0 || !suitable(ed, candidate)) {
        ed.print("Selecione polilinha, linha ou alinhamento.");
        return kStay;
    }
    c.objectId = candidate;
    ed.selection.insert(candidate);
    return 1;
}

// Returns 2 or 3 to ask for a point, or kStay after a removal, a miss or an option word. Text that
// matches no option is ignored without a message.
int32_t chooseVertex(C& c, Editor& ed, const Input& in) {
    if (in.kind == kInputText) {
        const std::string w = upper(in.text);
        if (w == "M" || w == "MOVER") c.mode = 0;
        if (w == "A" || w == "ADICIONAR") c.mode = 1;
        if (w == "R" || w == "REMOVER") c.mode = 2;
        if (w == "S" || w == "SAIR") return kFinish;
        return kStay;
    }
    if (in.kind != kInputPoint && in.kind != kInputPicked) return kFinish;
    // Dividing by viewScale keeps the reach steady on screen: at a viewScale of 2 it is 5 drawing
    // units, at 10 it is 1.
    const double tol = 10 / ed.viewScale;
    // Read again at every click, because the previous turn of the loop may have moved, added or
    // removed vertices.
    const std::vector<Vec2> p = ed.editPoints(c.objectId);
    if (c.mode == 0 || c.mode == 2) {
        const int32_t i = nearVertex(p, in.point, tol);
        if (i < 0) {
            c.vertexIndex = -1;
            ed.warn("Nenhum vertice perto do clique.");
            return kStay;
        }
        if (c.mode == 0) {
            c.vertexIndex = i;
            c.base = p[size_t(i)];
            c.hasBase = true;
            return 2;
        }
        RunCheckpoint step(ed);
        if (ed.removeVertex(c.objectId, i)) {
            step.keep();
            // Indices count from 0, the message from 1.
            ed.print("Vertice " + std::to_string(i + 1) + " removido.");
        } else {
            step.drop(); // nothing changed: no empty undo step
            ed.warn("Minimo de 2 vertices.");
        }
        return kStay;
    }
    // Only the closed flag is needed, so the const lookup is enough. An alignment gives null here
    // and counts as open.
    const Entity* e = std::as_const(ed.doc).findEntity(c.objectId);
    const size_t closed = e && e->closed ? 1 : 0;
    const size_t n = p.size();
    int32_t found = -1;
    if (n + closed >= 2) {
        // Segments are caught from twice as far as vertices.
        double best = 2 * tol;
        // With 4 vertices, k runs to 2 when open and to 3 when closed, where the modulo joins p[3]
        // to p[0].
        for (size_t k = 0; k + 2 <= n + closed; ++k) {
            const Vec2 a = p[k], d = p[(k + 1) % n] - a;
            // t is the place of the click's projection along the segment. For a segment from (0,0)
            // to (10,0) and a click at (4,3), t is 40 / 100 = 0.4, the nearest point is (4,0) and
            // the distance 3. Values outside 0 to 1 are held to the nearer end, and a segment of
            // almost no length is measured from its first point, which avoids dividing by zero.
            const double len2 = dot(d, d), t = len2 > 1e-9 ? dot(in.point - a, d) / len2 : 0;
            const Vec2 q = (len2 <= 1e-9 || t < 0) ? a : t > 1 ? a + d : a + d * t;
            const double dist = distance(in.point, q);
            if (dist <= best) {
                best = dist;
                found = int32_t(k);
            }
        }
    }
    if (found < 0) {
        ed.print("Clique sobre um trecho do objeto.");
        return kStay;
    }
    // insertVertex puts the new vertex right after this index, so the segment's first vertex is
    // what must be kept.
    c.vertexIndex = found;
    c.base = in.point;
    c.hasBase = true;
    return 3;
}

} // namespace

std::unique_ptr<Command> vertexCommand(int32_t mode) {
    auto c = std::make_unique<C>();
    c->mode = mode;
    C* self = c.get();
    // With exactly one suitable object selected, the command starts at step 1; with none or
    // several, the user must pick.
    c->onStart = [self](Editor& ed) {
        if (ed.selection.size() == 1 && suitable(ed, *ed.selection.begin())) {
            self->objectId = *ed.selection.begin();
            self->firstStep = 1;
        }
        return true;
    };
    c->addStep(
         kStepPick, [] { return std::string("Selecione a polilinha, linha ou alinhamento"); }, nullptr)
        .machineHandler = [](W& m, Editor& ed, const Input& in) { return chooseObject(static_cast<C&>(m), ed, in); };
    c->addStep(
         kStepPoint,
         [self] {
             // Indexed by mode, so mode must stay within 0 to 2. The prompt is built when asked
             // for, and so follows a change of mode.
             static constexpr const char* kPrompts[] = {
                 "Clique no vertice a mover", "Clique no trecho onde inserir o vertice", "Clique no vertice a remover"};
             return std::string(kPrompts[self->mode]) + " [Mover/Adicionar/Remover/Sair]";
         },
         nullptr)
        .machineHandler = [](W& m, Editor& ed, const Input& in) { return chooseVertex(static_cast<C&>(m), ed, in); };
    c->addP("Novo local do vertice", nullptr).machineHandler = [](W& m, Editor& ed, const Input& in) -> int32_t {
        C& v = static_cast<C&>(m);
        if (in.kind == kInputPoint) {
            // One undo step for each vertex moved, not one for the whole command. Input other than
            // a point changes nothing and returns to step 1.
            ed.pushUndo();
            ed.moveVertex(v.objectId, v.vertexIndex, in.point);
        }
        v.hasBase = false;
        return 1;
    };
    c->addP("Posicao do novo vertice", nullptr).machineHandler = [](W& m, Editor& ed, const Input& in) -> int32_t {
        C& v = static_cast<C&>(m);
        v.hasBase = false;
        if (in.kind == kInputPoint) {
            ed.pushUndo();
            ed.insertVertex(v.objectId, v.vertexIndex, in.point);
            ed.print("Vertice inserido.");
        }
        return 1;
    };
    // The vertex marks are sized in screen units, 8 across at any zoom. Steps 2 and 3 also show
    // the object as the click would leave it.
    c->previewFn = [self](Editor& ed, Painter& painter, Vec2 cursor) {
        if (self->objectId == 0) return;
        painter.setPen(0xFF00C8FFu, 1.4, false);
        for (Vec2 p : ed.editPoints(self->objectId)) {
            const Vec2 s = ed.worldToScreen(p);
            painter.polyline({{s.x - 4, s.y - 4}, {s.x + 4, s.y - 4}, {s.x + 4, s.y + 4}, {s.x - 4, s.y + 4}}, true);
        }
        if (self->stepIndex == 2) ed.drawVertexPreview(painter, self->objectId, self->vertexIndex, false, cursor);
        if (self->stepIndex == 3) ed.drawVertexPreview(painter, self->objectId, self->vertexIndex, true, cursor);
    };
    return c;
}

} // namespace kz
