// What every dimension command shares: the entity template, the store with its report line, the
// memory of the last dimension and the nearest-segment pick.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/commands/api/command.h"
#include "core/commands/api/step_machine.h"
#include "core/commands/dims/dim_builders.h"
#include "core/commands/dims/dim_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/dim_text.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_number.h"
#include "core/document/model/entity_segments.h"
#include "core/document/text/typed_values.h"
#include "core/document/view/draw_entity.h"
#include "core/geometry/base/coordinate_range.h"

namespace kz {

// One stored set of values serves all drawings, which is why a remembered id is kept together with
// the run number of its drawing.
DimensionCommandValues& dimensionCommandValues() { return processState().dimensionCommand; }

// Gives 0 both when nothing was remembered and when the id belongs to another drawing: id 12
// remembered in drawing 1 reads as 0 from drawing 2. Only the drawing is checked, not whether the
// entity still exists.
int32_t lastDimensionId(Editor& editor) {
    const DimensionCommandValues& v = dimensionCommandValues();
    if (v.lastDimensionId == 0 || v.lastDimensionDrawing != drawingRunNumber(editor.doc)) return 0;
    return v.lastDimensionId;
}

void rememberDimension(Editor& editor, int32_t id) {
    DimensionCommandValues& v = dimensionCommandValues();
    v.lastDimensionId = id;
    v.lastDimensionDrawing = drawingRunNumber(editor.doc);
}

// Sets only what the style decides. The caller still has to add the vertices, the text override
// and, for a linear dimension, the rotation.
Entity newDimension(const Editor& editor, int32_t kind) {
    // The current style, or the default one the table would get: previews must not change it.
    const Document& doc = editor.doc;
    const DimStyle* style = nullptr;
    for (const DimStyle& s : doc.dimStyles)
        if (s.name == doc.currentDimStyleName) {
            style = &s;
            break;
        }
    // A current name that matches no style falls back to the first style, so the style pointer is
    // set in every case before it is read below.
    if (!style) style = doc.dimStyles.empty() ? &defaultDimStyle() : &doc.dimStyles.front();
    Entity e;
    e.type = EntDimension;
    e.style = kind;
    e.dimStyle = style->name;
    e.layer = style->layer.empty() ? doc.currentLayer : style->layer;
    e.color = style->color;
    return e;
}

void Editor::addDimension(const Entity& dimension) {
    // The undo step comes first so that a style or layer created below leaves together with the
    // dimension in one undo.
    pushUndo();
    if (doc.dimStyles.empty()) doc.currentDimStyle(); // the default style the dimension names
    // The style's layer, made inside the undo step, in the dimensions' colour.
    if (!doc.findLayer(dimension.layer)) doc.ensureLayer(dimension.layer, 3);
    const Entity& stored = doc.addEntity(dimension);
    // The id is taken from the stored entity; the argument is only a template.
    rememberDimension(*this, stored.id);
    print(dimKindName(stored.style) + ": " + dimText(stored, doc.dimStyleOf(stored)));
}

// Writes a and b only when a segment is found; on false the caller's values are untouched.
bool Editor::pickedSegment(const Input& pick, Vec2& a, Vec2& b) const {
    const Entity* e = doc.findEntity(pick.objectId);
    if (!e || (e->type != EntLine && e->type != EntPolyline)) return false;
    const Vec2 p = pick.point;
    double best = 1e300;
    for (const Segment& s : entitySegments(*e)) {
        const Vec2 d = s.b - s.a;
        const double l2 = dot(d, d);
        Vec2 nearest = s.a;
        // Projects the pick on the segment and clamps it to the ends. For (0,0)-(10,0) a pick at
        // (4,3) gives t = 0.4 and distance 3; a pick at (14,3) gives t = 1.4, clamped to the end,
        // distance 5. A segment of practically no length uses its start, which avoids dividing by
        // zero.
        if (l2 > 1e-9) {
            const double t = dot(p - s.a, d) / l2;
            nearest = t < 0 ? s.a : t > 1 ? s.b : s.a + d * t;
        }
        const double dist = distance(p, nearest);
        // The strict comparison lets the earlier segment win a tie, as at a shared corner.
        if (dist < best) {
            best = dist;
            a = s.a;
            b = s.b;
        }
    }
    return best < 1e299;
}

// The side of the origins' box on which c lies picks the direction. With origins (0,0) and (10,4),
// c = (5,8) is above the box and gives 0; c = (13,2) is beside it and gives vertical. Inside the
// box or off a corner, the larger offset from the middle decides: (13,9) is 8 across and 7 up from
// (5,2), so vertical.
double boxRuleRotation(Vec2 first, Vec2 second, Vec2 c) {
    constexpr double kVertical = 1.5707963267948966;
    const double xmin = std::min(first.x, second.x), xmax = std::max(first.x, second.x);
    const double ymin = std::min(first.y, second.y), ymax = std::max(first.y, second.y);
    const bool inX = c.x >= xmin && c.x <= xmax, inY = c.y >= ymin && c.y <= ymax;
    if (inY && !inX) return kVertical;
    if (inX && !inY) return 0;
    const Vec2 mid = (first + second) * 0.5;
    return std::fabs(c.x - mid.x) <= std::fabs(c.y - mid.y) ? 0 : kVertical;
}

void runWithPick(Editor& editor, const std::string& command, const Input& pick) {
    // The name and the pick are captured by value because the call runs after this function has
    // returned; the editor is captured by reference and must still exist then.
    editor.deferredCall = [&editor, command, pick] {
        editor.runStage(command);
        // The pick is delivered only if that command really is active and waiting at a pick step;
        // otherwise it is dropped.
        if (editor.activeCommand && editor.activeCommand->name == command && editor.activeCommand->kind == kStepPick)
            editor.deliverInput(pick);
    };
}

void drawDimPreview(Editor& editor, Painter& painter, const Entity& dimension) {
    drawEntity(editor, painter, dimension, kDimPreviewColor, 1.0);
}

// Command and state come as separate parameters so that different commands can share the step;
// LinDim is both and passes itself twice. Anything but a point ends the command.
int32_t secondOriginStep(Command& command, LinearDimState& state, Editor& editor, const Input& answer, int32_t next) {
    if (answer.kind != kInputPoint) return kFinish;
    if (distance(answer.point, state.firstPoint) <= 1e-9) {
        editor.warn("Pontos coincidentes.");
        return kStay;
    }
    state.secondPoint = answer.point;
    command.hasBase = false;
    return next;
}

int32_t dimTextStep(std::string& textOverride, const Input& answer, int32_t back) {
    // Any answer other than text, Enter included, clears an earlier override.
    textOverride = answer.kind == kInputText ? answer.text : std::string();
    return back;
}

// The orientation and angle change only together and only for a readable angle in range, so a bad
// entry keeps the previous direction and asks again.
int32_t rotatedAngleStep(DimOrientation& orientation, double& angle, Editor& ed, const Input& in, int32_t back) {
    double a = 0;
    if (in.kind == kInputText && parseTypedAngle(in.text, a) && inCoordinateRange(a)) {
        orientation = DimOrientation::Rotated;
        angle = a;
        return back;
    }
    ed.warn("Angulo invalido.");
    return kStay;
}

} // namespace kz
