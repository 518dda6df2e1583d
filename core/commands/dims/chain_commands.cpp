// COTACONTINUA and COTABASE: linear dimensions in a row from a linear or aligned one, each from
// the last; and COTARAPIDA: an aligned dimension of every segment of the selected lines and
// polylines.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/commands/dims/dim_builders.h"
#include "core/commands/dims/dim_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_segments.h"

namespace kz {

namespace {

class ChainDim : public W {
public:
    bool baseline = false;
    // Held as an id, not a pointer, because storing a dimension can move the entity list. It is
    // set at the start, by a pick, and again after each stored link.
    int32_t baseDimId = 0;
};

// A linear or aligned dimension of the current drawing with the points a chain starts from.
const Entity* chainBase(const Editor& ed, int32_t id) {
    const Entity* e = std::as_const(ed.doc).findEntity(id);
    // Three vertices are the minimum because chainedDimension reads both extension-line origins
    // and a point on the dimension line without checking again.
    if (!e || e->type != EntDimension || (e->style != 0 && e->style != 1) || e->vertices.size() < 3) return nullptr;
    return e;
}

int32_t pickBase(ChainDim& c, Editor& ed, const Input& in) {
    if (in.kind != kInputPicked) return kFinish;
    // The id is kept even when the pick is refused; the step then stays, so the next pick
    // overwrites it before any origin is asked for.
    c.baseDimId = in.objectId;
    if (chainBase(ed, in.objectId)) return kNext;
    ed.print("Selecione uma cota linear ou alinhada.");
    return kStay;
}

int32_t nextOrigin(ChainDim& c, Editor& ed, const Input& in) {
    if (in.kind != kInputPoint) return kFinish;
    Entity next;
    // A base erased or changed meanwhile ends the chain, storing nothing.
    if (!chainedDimension(ed, c.baseDimId, c.baseline, in.point, next)) return kFinish;
    ed.addDimension(next);
    // The link was built with id 0, so its real id is read back here; without this the next link
    // would start from the old base again.
    c.baseDimId = lastDimensionId(ed);
    return kStay;
}

bool linearOrPolyline(const Entity* e) { return e && (e->type == EntLine || e->type == EntPolyline); }

} // namespace

// Works on a copy and neither stores nor prints, so the preview can call it on every cursor move
// and show just what a click would store.
bool chainedDimension(Editor& ed, int32_t baseId, bool baseline, Vec2 p, Entity& out) {
    const Entity* base = chainBase(ed, baseId);
    if (!base) return false;
    const Vec2 e1 = base->vertices[0].xy(), e2 = base->vertices[1].xy(), l = base->vertices[2].xy();
    // Unit normal of the dimension line: rotation 0 gives (0, 1), rotation pi/2 gives (-1, 0).
    Vec2 n{-std::sin(base->rotation), std::cos(base->rotation)};
    if (base->style == 1) {
        const Vec2 d = e2 - e1;
        const double t = length(d);
        // Coincident origins have no direction, so the normal falls back to (0, 1) instead of
        // dividing by zero.
        n = t <= 1e-9 ? Vec2{0, 1} : Vec2{-d.y / t, d.x / t};
    }
    // Tells on which side of the first origin the dimension line lies, so that baselines stack
    // away from the object. With e1 (0,0), n (0,1), l (5,-4) and a spacing of 3, side is -1 and
    // the new line passes through (5,-7).
    const double side = dot(l - e1, n) >= 0 ? 1.0 : -1.0;
    Entity next = *base;
    if (baseline) {
        const double spacing = ed.doc.currentDimStyle().baselineSpacing;
        next.vertices = {toVec3(e1), toVec3(p), toVec3(l + n * (side * spacing))};
    } else {
        next.vertices = {toVec3(e2), toVec3(p), toVec3(l)};
    }
    // The copy carries the base's override and id: the text is emptied so that the new link shows
    // its own measure, and the id is zeroed so that it does not pass for the base.
    next.text.clear();
    next.id = 0;
    if (next.style == 1) { // the chain measures along the aligned base's direction
        next.style = 0;
        // Inverts n = (-sin, cos). For a base running from (0,0) to (3,4), n is (-0.8, 0.6) and
        // the rotation atan2(0.8, 0.6), about 53.13 degrees.
        next.rotation = std::atan2(-n.x, n.y);
    }
    out = std::move(next);
    return true;
}

int32_t Editor::quickDimensions(Vec2 c) {
    std::vector<const Entity*> chosen;
    for (int32_t id : selection)
        if (const Entity* e = std::as_const(doc).findEntity(id); linearOrPolyline(e)) chosen.push_back(e);
    // The segment nearest the click gives the side and the distance of them all.
    double best = 1e300, side = 1;
    for (const Entity* e : chosen)
        for (const Segment& s : entitySegments(*e)) {
            const Vec2 d = s.b - s.a;
            const double l2 = dot(d, d);
            // Position of the click's projection along the segment, 0 at its start and 1 at its
            // end; outside that range the nearer end is measured instead.
            const double t = l2 <= 1e-9 ? 0.0 : dot(c - s.a, d) / l2;
            const Vec2 nearest = l2 <= 1e-9 || t < 0 ? s.a : t > 1 ? s.b : s.a + d * t;
            const double dist = distance(c, nearest);
            // Strictly less, so on a tie the first segment met decides the side.
            if (dist < best) {
                best = dist;
                // The side is relative to the segment's own direction, and is later applied to
                // each segment along its own direction too.
                side = cross(d, c - s.a) >= 0 ? 1.0 : -1.0;
            }
        }
    // Still 1e300 when nothing was measured; leaving here comes before the undo checkpoint, so the
    // drawing stays untouched.
    if (!(best < 1e299)) return kFinish;
    const DimStyle& style = doc.currentDimStyle();
    // A click closer than one text height gives no usable distance. With height 2.5 and spacing 4,
    // a click 1 away places the lines at 4, a click 6 away at 6.
    const double offset = best < style.textHeight ? style.baselineSpacing : best;
    // The segments first: storing dimensions moves the entity list under the pointers.
    std::vector<Segment> segments;
    for (const Entity* e : chosen)
        for (const Segment& s : entitySegments(*e)) segments.push_back(s);
    // One checkpoint for the layer and the whole batch, hence addEntity below and not
    // addDimension, which would make one for each dimension.
    pushUndo();
    const Entity templateDim = newDimension(*this, 1);
    if (!doc.findLayer(templateDim.layer)) doc.ensureLayer(templateDim.layer, 3);
    int32_t made = 0;
    for (const Segment& s : segments) {
        const double len = distance(s.a, s.b);
        // A segment without length has no normal to divide out; it is skipped and not counted.
        if (len < 1e-9) continue;
        const Vec2 n{-(s.b.y - s.a.y) / len, (s.b.x - s.a.x) / len};
        Entity dim = templateDim;
        dim.vertices = {toVec3(s.a), toVec3(s.b), toVec3((s.a + s.b) * 0.5 + n * (side * offset))};
        // The last one remembered becomes the base a following COTACONTINUA or COTABASE starts
        // from.
        rememberDimension(*this, doc.addEntity(std::move(dim)).id);
        ++made;
    }
    selection.clear();
    print(std::to_string(made) + " cota(s) alinhada(s) criada(s).");
    return kFinish;
}

std::unique_ptr<Command> chainDim(bool baseline) {
    auto c = std::make_unique<ChainDim>();
    c->baseline = baseline;
    ChainDim* self = c.get();
    // Straight on from the last dimension made, when it is one to chain from in this drawing.
    c->onStart = [self](Editor& ed) {
        self->baseDimId = lastDimensionId(ed);
        // Step 1 skips the pick when the last dimension can serve as base.
        self->firstStep = chainBase(ed, self->baseDimId) ? 1 : 0;
        return true;
    };
    c->addStep(
         kStepPick, [] { return std::string("Selecione a cota linear/alinhada de partida"); }, nullptr)
        .machineHandler = [](W& m, Editor& ed, const Input& in) { return pickBase(static_cast<ChainDim&>(m), ed, in); };
    c->addStep(
         kStepPoint, [] { return std::string("Origem da proxima linha de chamada (Enter p/ terminar)"); }, nullptr)
        .machineHandler = [](W& m, Editor& ed, const Input& in) {
        return nextOrigin(static_cast<ChainDim&>(m), ed, in);
    };
    c->previewFn = [self](Editor& ed, Painter& p, Vec2 cursor) {
        Entity next;
        if (self->stepIndex == 1 && chainedDimension(ed, self->baseDimId, self->baseline, cursor, next))
            drawDimPreview(ed, p, next);
    };
    return c;
}

std::unique_ptr<Command> quickDim() {
    auto c = std::make_unique<W>();
    c->addSel([](Editor& ed) -> int32_t {
        // One line or polyline is enough to go on, since quickDimensions leaves out the other
        // selected objects itself.
        for (int32_t id : ed.selection)
            if (linearOrPolyline(std::as_const(ed.doc).findEntity(id))) return kNext;
        ed.print("Selecione linhas ou polilinhas.");
        return kFinish;
    });
    c->addStep(
        kStepPoint,
        [] { return std::string("Clique o lado e a distancia das cotas (em relacao ao trecho mais proximo)"); },
        [](Editor& ed, const Input& in) { return in.kind == kInputPoint ? ed.quickDimensions(in.point) : kFinish; });
    return c;
}

} // namespace kz
