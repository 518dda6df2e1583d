// COTAANGULAR: the angle of an arc, of two points about a circle's centre, between two lines, or
// of a vertex and two points.
#include <cmath>
#include <string>
#include <utility>

#include "core/commands/api/step_machine.h"
#include "core/commands/dims/dim_builders.h"
#include "core/commands/dims/dim_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/text.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

// Whichever way the angle is given, step 7 is reached with the vertex and one point on each leg
// filled in. The ends of the first line are needed only until the second line is picked.
class AngDim : public W {
public:
    Vec2 vertex, side1, side2;
    Vec2 line1Start, line1End;
    std::string textOverride;
};

// The foot of p on the infinite line through a and b; a when the line has no length.
Vec2 footOnLine(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    // The squared length serves both as the zero test and as the divisor of the projection. For p
    // (3, 4) on the line from (0, 0) to (10, 0) the fraction is 30 / 100, giving (3, 0).
    const double l2 = dot(d, d);
    return l2 <= 1e-9 ? a : a + d * (dot(p - a, d) / l2);
}

int32_t firstPick(AngDim& c, Editor& ed, const Input& in) {
    // Enter chooses the three-point route: steps 3, 4 and 5 ask for the vertex and both sides,
    // then step 7 places the arc.
    if (in.kind == kInputEnter) return 3;
    if (in.kind != kInputPicked) return kFinish;
    const Entity* e = std::as_const(ed.doc).findEntity(in.objectId);
    if (!e) {
        ed.warn("Nada encontrado.");
        return kStay;
    }
    if ((e->type == EntArc || e->type == EntCircle) && !e->vertices.empty()) {
        const Vec2 centre = e->vertices[0].xy();
        c.vertex = centre;
        if (e->type == EntArc) { // the arc's own angle
            c.side1 = polarPoint(centre, e->angle1, e->radius);
            c.side2 = polarPoint(centre, e->angle2, e->radius);
            return 7;
        }
        // On a circle the click also gives the first leg: its direction from the centre, carried
        // out to the radius. Step 2 then asks for the second leg.
        c.side1 = polarPoint(centre, std::atan2(in.point.y - centre.y, in.point.x - centre.x), e->radius);
        c.base = centre;
        c.hasBase = true;
        return 2;
    }
    Vec2 a, b;
    if (ed.pickedSegment(in, a, b)) {
        c.line1Start = a;
        c.line1End = b;
        // The foot of the click records which side of the coming intersection was meant;
        // secondLine needs it once the crossing is known.
        c.side1 = footOnLine(in.point, a, b);
        return 1;
    }
    ed.print("Selecione linha, arco ou circulo.");
    return kStay;
}

// Of a segment's two ends the one farther from the vertex (the second when they tie).
Vec2 fartherEnd(Vec2 v, Vec2 a, Vec2 b) { return distance(a, v) > distance(b, v) ? a : b; }

int32_t secondLine(AngDim& c, Editor& ed, const Input& in) {
    if (in.kind != kInputPicked) return kFinish;
    Vec2 b, e;
    if (!ed.pickedSegment(in, b, e)) {
        ed.print("Selecione uma linha.");
        return kStay;
    }
    const Vec2 cs = c.line1Start, d = c.line1End;
    const double den = cross(d - cs, e - b);
    if (std::fabs(den) < 1e-12) {
        ed.warn("Linhas paralelas.");
        return kStay;
    }
    // The fraction along the first line at which the second crosses it. For (0, 0)-(10, 0) and (5,
    // -5)-(5, 5) it is 50 / 100, so the vertex is (5, 0). Parallel lines were refused above, as
    // they would divide by zero.
    c.vertex = cs + (d - cs) * (cross(b - cs, e - b) / den);
    // A click on a segment's own side of the crossing takes the whole segment as the leg.
    const Vec2 end1 = fartherEnd(c.vertex, cs, d);
    // A positive dot product means the click and the far end lie on the same side of the vertex.
    // Otherwise the click was on the line's extension, and its foot stays as the leg, so the
    // opposite angle can be measured.
    if (dot(c.side1 - c.vertex, end1 - c.vertex) > 0) c.side1 = end1;
    Vec2 foot = footOnLine(in.point, b, e);
    const Vec2 end2 = fartherEnd(c.vertex, b, e);
    if (dot(foot - c.vertex, end2 - c.vertex) > 0) foot = end2;
    c.side2 = foot;
    // A leg that ends at the vertex has no direction and so gives no angle.
    if (distance(c.side1, c.vertex) <= 1e-9 || distance(c.side2, c.vertex) <= 1e-9) {
        ed.print("Clique longe da intersecao.");
        return kStay;
    }
    return 7;
}

// Used by both the preview and the final placement, so the two agree. The order of the vertices is
// fixed: vertex, first side, second side, then the point the arc passes through.
Entity angularAt(const Editor& ed, const AngDim& c, Vec2 p) {
    Entity e = newDimension(ed, 2);
    e.vertices = {toVec3(c.vertex), toVec3(c.side1), toVec3(c.side2), toVec3(p)};
    e.text = c.textOverride;
    return e;
}

int32_t position(AngDim& c, Editor& ed, const Input& in) {
    if (in.kind == kInputPoint) {
        // An arc through the vertex would have no radius, so the step waits for another point.
        if (distance(in.point, c.vertex) <= 1e-9) return kStay;
        ed.addDimension(angularAt(ed, c, in.point));
        return kFinish;
    }
    if (in.kind != kInputText) return kFinish;
    const std::string t = upperAscii(in.text);
    if (t == "T" || t == "TEXTO") return 6;
    ed.warn("Opcao invalida.");
    return kStay;
}

// A point step that stores its point and goes to `next`; any other answer finishes.
W::MachineHandler pointInto(Vec2 AngDim::*field, int32_t next, int base) {
    // The field is a pointer to member, so one handler body serves the four point steps. The
    // arguments are captured by value, since they must outlast this call.
    return [field, next, base](W& m, Editor&, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        AngDim& c = static_cast<AngDim&>(m);
        c.*field = in.point;
        if (base > 0) {
            c.base = in.point;
            c.hasBase = true;
        } else if (base < 0) {
            c.hasBase = false;
        }
        return next;
    };
}

} // namespace

std::unique_ptr<Command> angDim() {
    auto c = std::make_unique<AngDim>();
    AngDim* self = c.get();
    const auto with = [](int32_t (*fn)(AngDim&, Editor&, const Input&)) {
        return [fn](W& m, Editor& ed, const Input& in) { return fn(static_cast<AngDim&>(m), ed, in); };
    };
    const auto text = [](const char* t) { return [t] { return std::string(t); }; };
    // The calls below number the steps from 0 to 7 in order, and the handlers return those
    // numbers, so a step inserted in between shifts its successors.
    c->addStep(kStepPick, text("Selecione linha, arco ou circulo (Enter = por 3 pontos)"), nullptr).machineHandler =
        with(firstPick);
    c->addStep(kStepPick, text("Selecione a segunda linha"), nullptr).machineHandler = with(secondLine);
    // base: +1 set to the point, -1 cleared, 0 left as it is.
    c->addStep(kStepPoint, text("Segundo ponto do angulo"), nullptr).machineHandler = pointInto(&AngDim::side2, 7, -1);
    c->addStep(kStepPoint, text("Vertice do angulo"), nullptr).machineHandler = pointInto(&AngDim::vertex, kNext, 1);
    c->addStep(kStepPoint, text("Ponto no 1o lado"), nullptr).machineHandler = pointInto(&AngDim::side1, kNext, 0);
    c->addStep(kStepPoint, text("Ponto no 2o lado"), nullptr).machineHandler = pointInto(&AngDim::side2, 7, -1);
    // The text step gets 7 as its way back, so the arc position is asked again after the text.
    c->addStep(kStepText, text(kDimTextPrompt), nullptr).machineHandler = [](W& m, Editor&, const Input& in) {
        return dimTextStep(static_cast<AngDim&>(m).textOverride, in, 7);
    };
    c->addStep(kStepPoint, text("Posicao do arco de cota [Texto]"), nullptr).machineHandler = with(position);
    c->previewFn = [self](Editor& ed, Painter& p, Vec2 cursor) {
        if (self->stepIndex == 7 && distance(cursor, self->vertex) > 1e-9)
            drawDimPreview(ed, p, angularAt(ed, *self, cursor));
    };
    return c;
}

} // namespace kz
