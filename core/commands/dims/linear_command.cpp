// COTALINEAR and COTAALINHADA: two origins (or the ends of a picked line, arc or circle) and
// the place of the dimension line.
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

// The handlers return step numbers in the order linDim adds the steps: 0 first origin, 1 object
// pick, 2 second origin, 3 place of the line, 4 angle, 5 text. Steps 1 and 2 are two ways to the
// same pair of points and both lead to 3; 4 and 5 return to 3. Moving a step means changing these
// numbers.
class LinDim : public W, public LinearDimState {
public:
    int32_t kind = 0; // 0 linear, 1 aligned
};

int32_t firstOrigin(LinDim& c, Editor&, const Input& in) {
    // Enter leads to the object pick; a point skips it and goes straight to the second origin.
    if (in.kind == kInputEnter) return 1;
    if (in.kind != kInputPoint) return kStay;
    c.firstPoint = in.point;
    c.base = in.point;
    c.hasBase = true;
    return 2;
}

// The two points a picked object is dimensioned between.
bool objectEnds(const Editor& ed, const Input& in, Vec2& a, Vec2& b) {
    const Entity* e = ed.doc.findEntity(in.objectId);
    if (!e) return false;
    // For a polyline only the segment nearest to the pick is measured, not the whole outline.
    if (e->type == EntLine || e->type == EntPolyline) return ed.pickedSegment(in, a, b);
    if ((e->type != EntArc && e->type != EntCircle) || e->vertices.empty()) return false;
    const Vec2 c = e->vertices[0].xy();
    if (e->type == EntArc) {
        // An arc gives its two end points, so the dimension measures the chord between them.
        a = polarPoint(c, e->angle1, e->radius);
        b = polarPoint(c, e->angle2, e->radius);
    } else {
        // A circle gives the ends of its horizontal diameter: centre (5,5) and radius 2 give (3,5)
        // and (7,5).
        a = {c.x - e->radius, c.y};
        b = {c.x + e->radius, c.y};
    }
    return true;
}

int32_t pickObject(LinDim& c, Editor& ed, const Input& in) {
    if (in.kind != kInputPicked) return kFinish;
    // A miss and an unsuitable object both keep the step waiting; only an answer that is not a
    // pick ends the command.
    if (in.objectId == 0 || !std::as_const(ed.doc).findEntity(in.objectId)) {
        ed.warn("Nada encontrado.");
        return kStay;
    }
    Vec2 a, b;
    if (!objectEnds(ed, in, a, b)) {
        ed.print("Selecione linha, polilinha, arco ou circulo.");
        return kStay;
    }
    c.firstPoint = a;
    c.secondPoint = b;
    // Both origins are known now, so the base point is dropped, just as secondOriginStep does on
    // the other path.
    c.hasBase = false;
    return 3;
}

int32_t position(LinDim& c, Editor& ed, const Input& in) {
    if (in.kind == kInputPoint) {
        // Uses the same linDimAt as the preview, so the stored dimension matches what was drawn
        // under the cursor.
        ed.addDimension(linDimAt(ed, c, c.kind, in.point));
        return kFinish;
    }
    if (in.kind != kInputText) return kFinish;
    const std::string t = upperAscii(in.text);
    if (t == "T" || t == "TEXTO") return 5;
    // The direction options exist only for the linear kind; in an aligned dimension the same words
    // fall through to the warning.
    if (c.kind == 0) {
        if (t == "H" || t == "HORIZONTAL") {
            // Staying in the step lets the preview show the new direction before the place is
            // clicked. The choice replaces the automatic rule for the rest of the command.
            c.orientation = DimOrientation::Horizontal;
            return kStay;
        }
        if (t == "V" || t == "VERTICAL") {
            c.orientation = DimOrientation::Vertical;
            return kStay;
        }
        if (t == "G" || t == "GIRADA" || t == "R") return 4;
    }
    ed.warn("Opcao invalida.");
    return kStay;
}

} // namespace

// Builds the dimension without adding it to the drawing. The vertices are, in order, the first
// origin, the second origin and the place of the line. The rotation is set only for kind 0.
Entity linDimAt(const Editor& editor, const LinearDimState& s, int32_t kind, Vec2 c) {
    Entity e = newDimension(editor, kind);
    e.vertices = {toVec3(s.firstPoint), toVec3(s.secondPoint), toVec3(c)};
    e.text = s.textOverride;
    if (kind == 0) {
        switch (s.orientation) {
        case DimOrientation::Vertical: e.rotation = kPi / 2; break;
        case DimOrientation::Rotated: e.rotation = s.angle; break;
        // Decided anew for each position, so an automatic dimension can turn between horizontal
        // and vertical as the cursor moves round the origins.
        case DimOrientation::Auto: e.rotation = boxRuleRotation(s.firstPoint, s.secondPoint, c); break;
        default: e.rotation = 0; break;
        }
    }
    return e;
}

std::unique_ptr<Command> linDim(int32_t kind) {
    auto c = std::make_unique<LinDim>();
    c->kind = kind;
    // The raw pointer is held by callbacks stored in the command itself, so it remains valid as
    // long as they do.
    LinDim* self = c.get();
    // Adapts a handler written for LinDim to the general signature. The cast is valid because
    // these steps are added only to the LinDim made above.
    const auto with = [](int32_t (*fn)(LinDim&, Editor&, const Input&)) {
        return [fn](W& m, Editor& ed, const Input& in) { return fn(static_cast<LinDim&>(m), ed, in); };
    };
    c->addStep(
         kStepPoint, [] { return std::string("Origem da 1a linha de chamada ou Enter p/ selecionar objeto"); }, nullptr)
        .machineHandler = with(firstOrigin);
    c->addStep(
         kStepPick, [] { return std::string("Selecione a linha, arco ou circulo a cotar"); }, nullptr)
        .machineHandler = with(pickObject);
    c->addStep(
         kStepPoint, [] { return std::string("Origem da 2a linha de chamada"); }, nullptr)
        .machineHandler =
        with([](LinDim& cmd, Editor& ed, const Input& in) { return secondOriginStep(cmd, cmd, ed, in, 3); });
    c->addStep(
         kStepPoint,
         [self] {
             return std::string(self->kind == 1 ? "Posicao da linha de cota [Texto]"
                                                : "Posicao da linha de cota [Horizontal/Vertical/Girada/Texto]");
         },
         nullptr)
        .machineHandler = with(position);
    c->addStep(
         kStepNumber, [] { return std::string("Angulo da linha de cota (graus)"); }, nullptr)
        .machineHandler = [](W& m, Editor& ed, const Input& in) {
        LinDim& cmd = static_cast<LinDim&>(m);
        return rotatedAngleStep(cmd.orientation, cmd.angle, ed, in, 3);
    };
    c->addStep(
         kStepText, [] { return std::string(kDimTextPrompt); }, nullptr)
        .machineHandler = [](W& m, Editor&, const Input& in) {
        return dimTextStep(static_cast<LinDim&>(m).textOverride, in, 3);
    };
    c->previewFn = [self](Editor& ed, Painter& p, Vec2 cursor) {
        // Before step 3 the second origin is not set, so there is nothing to preview yet.
        if (self->stepIndex == 3) drawDimPreview(ed, p, linDimAt(ed, *self, self->kind, cursor));
    };
    return c;
}

} // namespace kz
