// COTARAIO, COTADIAMETRO and COTAARCO (a picked circle or arc and the text's place), and
// COTAORDENADA (a feature point and the leader's end, again and again).
#include <string>
#include <utility>

#include "core/commands/api/step_machine.h"
#include "core/commands/dims/dim_builders.h"
#include "core/commands/dims/dim_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/text.h"

namespace kz {

namespace {

class CircDim : public W {
public:
    int32_t kind = 3; // 3 radius, 4 diameter, 5 arc length
    Vec2 centre;
    // Copied from the picked curve, so the later steps and the preview no longer look the entity
    // up.
    double radius = 0, startAngle = 0, endAngle = 0;
    // Empty means the measured value is shown.
    std::string textOverride;
};

class OrdDim : public W {
public:
    Vec2 featurePoint;
};

int32_t pickCurve(CircDim& c, Editor& ed, const Input& in) {
    if (in.kind != kInputPicked) return kFinish;
    const Entity* e = std::as_const(ed.doc).findEntity(in.objectId);
    // An arc suits every kind, a circle all but the arc length. The vertex test guards the read of
    // the centre from vertices[0].
    const bool fits = e && !e->vertices.empty() && (e->type == EntArc || (e->type == EntCircle && c.kind != 5));
    if (!fits) {
        ed.print(c.kind == 5 ? "Selecione um arco." : "Selecione arco ou circulo.");
        return kStay;
    }
    c.centre = e->vertices[0].xy();
    c.radius = e->radius;
    c.startAngle = e->angle1;
    c.endAngle = e->angle2;
    // Jumps over step 1, the text prompt, which is entered only through the Texto option of the
    // position step.
    return 2;
}

// Used both by the preview and by the final click, so what is drawn in grey is what gets stored.
// The vertices are the centre, then the place clicked.
Entity curveDimAt(const Editor& ed, const CircDim& c, Vec2 p) {
    Entity e = newDimension(ed, c.kind);
    e.vertices = {toVec3(c.centre), toVec3(p)};
    e.radius = c.radius;
    e.angle1 = c.startAngle;
    e.angle2 = c.endAngle;
    e.text = c.textOverride;
    return e;
}

// A point stores the dimension and ends; an unknown option only warns and asks again; other input,
// such as Enter, ends with nothing stored.
int32_t curvePosition(CircDim& c, Editor& ed, const Input& in) {
    if (in.kind == kInputPoint) {
        ed.addDimension(curveDimAt(ed, c, in.point));
        return kFinish;
    }
    if (in.kind != kInputText) return kFinish;
    const std::string t = upperAscii(in.text);
    // Step 1 comes back to step 2 with the override filled or cleared, and the place is asked for
    // again.
    if (t == "T" || t == "TEXTO") return 1;
    ed.warn("Opcao invalida.");
    return kStay;
}

// The first vertex is the measured point and the second the leader's end; this too serves both
// preview and storing.
Entity ordinateAt(const Editor& ed, const OrdDim& c, Vec2 p) {
    Entity e = newDimension(ed, 6);
    e.vertices = {toVec3(c.featurePoint), toVec3(p)};
    return e;
}

} // namespace

std::unique_ptr<Command> circDim(int32_t kind) {
    auto c = std::make_unique<CircDim>();
    c->kind = kind;
    CircDim* self = c.get();
    // Adapts a function taking CircDim to the handler's signature. The cast holds because these
    // handlers are attached only to the CircDim made above.
    const auto with = [](int32_t (*fn)(CircDim&, Editor&, const Input&)) {
        return [fn](W& m, Editor& ed, const Input& in) { return fn(static_cast<CircDim&>(m), ed, in); };
    };
    c->addStep(
         kStepPick, [kind] { return std::string(kind == 5 ? "Selecione o arco" : "Selecione o arco ou circulo"); },
         nullptr)
        .machineHandler = with(pickCurve);
    c->addStep(
         kStepText, [] { return std::string(kDimTextPrompt); }, nullptr)
        .machineHandler = [](W& m, Editor&, const Input& in) {
        // The 2 is the index of the position step, so it must follow any change in the order of
        // the addStep calls.
        return dimTextStep(static_cast<CircDim&>(m).textOverride, in, 2);
    };
    c->addStep(
         kStepPoint, [] { return std::string("Posicao da cota [Texto]"); }, nullptr)
        .machineHandler = with(curvePosition);
    // The raw pointer stays valid because the command owns this function, and handing over the
    // unique_ptr does not move the object.
    c->previewFn = [self](Editor& ed, Painter& p, Vec2 cursor) {
        if (self->stepIndex == 2) drawDimPreview(ed, p, curveDimAt(ed, *self, cursor));
    };
    return c;
}

std::unique_ptr<Command> ordDim() {
    auto c = std::make_unique<OrdDim>();
    OrdDim* self = c.get();
    c->addStep(
         kStepPoint, [] { return std::string("Ponto a cotar (Enter p/ terminar)"); }, nullptr)
        .machineHandler = [](W& m, Editor&, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        OrdDim& ord = static_cast<OrdDim&>(m);
        // Kept apart from the base point: ordinateAt reads this one, while base and hasBase serve
        // the command's own point input.
        ord.featurePoint = in.point;
        ord.base = in.point;
        ord.hasBase = true;
        return kNext;
    };
    // The base point stays at the feature point until the next one is clicked.
    c->addStep(
         kStepPoint, [] { return std::string("Fim da guia (horizontal = Norte, vertical = Este)"); }, nullptr)
        .machineHandler = [](W& m, Editor& ed, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        ed.addDimension(ordinateAt(ed, static_cast<OrdDim&>(m), in.point));
        // Back to step 0 for another feature point. Each dimension is stored as its leader is
        // clicked, so ending later with Enter keeps those already made.
        return 0;
    };
    c->previewFn = [self](Editor& ed, Painter& p, Vec2 cursor) {
        if (self->stepIndex == 1) drawDimPreview(ed, p, ordinateAt(ed, *self, cursor));
    };
    return c;
}

} // namespace kz
