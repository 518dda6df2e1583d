/*
 * Runs the command that starts when a grip is dragged, as a machine of four steps whose indices
 * equal the GripMode values. The first step moves or inserts a vertex through the Editor; the
 * other three share one answer handler that builds a transform of the whole selection about the
 * grip. A handler returns the index of the next step, or kStay to ask again, or kFinish to end, so
 * typing an option word is just a jump to another step. The preview reads the current step and
 * draws the result that a click at the cursor would give.
 */
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/grip_command.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/document/model/document.h"
#include "core/document/model/xform.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/geom2d.h"
#include "core/paint/painter.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

// The grip command keeps the grip it was started from.
class C : public W {
public:
    // The object that owns the grip. Only stretching, inserting and removing use it; the other
    // modes act on the whole selection.
    int32_t objectId = 0;
    // For a vertex grip, the vertex's position in editPoints; for a midpoint grip, the position of
    // the segment's first vertex, after which a new one is inserted.
    int32_t gripIndex = 0;
    bool midpoint = false;
};

// The grip's modes, one step each: stretching the grabbed point, then moving, rotating and
// scaling the whole selection about it.
enum GripMode : int32_t { kStretch = 0, kMove = 1, kRotate = 2, kScale = 3 };

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// accented bytes have where char is signed.
std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The mode an option word asks for; -1 when the word is no mode.
int32_t modeOf(const std::string& word) {
    // The single letters are the capitals shown in the prompts. E belongs to Escala, so esTicar
    // answers to T.
    if (word == "T" || word == "ESTICAR") return kStretch;
    if (word == "M" || word == "MOVER") return kMove;
    if (word == "G" || word == "GIRAR") return kRotate;
    if (word == "E" || word == "ESCALA") return kScale;
    return -1;
}

std::vector<int32_t> selected(const Editor& ed) { return {ed.selection.begin(), ed.selection.end()}; }

// One change of the selection about the grip, as one undo step; the selection stays, so the
// grips follow the objects. A transform that moves nothing (a whole turn, a factor of 1) is only
// reported: it takes no undo step.
int32_t transformSelection(Editor& ed, const Xform& x, const std::string& said, bool changes = true) {
    if (changes) {
        // Checked before pushUndo, so a transform refused for giving coordinates that are not
        // finite leaves neither a changed object nor an undo step.
        if (!ed.doc.transformKeepsFinite(selected(ed), {x})) {
            ed.warn(kTransformNotFiniteText);
            return kFinish;
        }
        ed.pushUndo();
        ed.doc.transformObjects(selected(ed), x);
        ed.markChanged();
    }
    ed.print(said);
    return kFinish;
}

// Takes the angle in radians and reports it in degrees: kPi / 2 is reported as 90. An angle that
// normAngle brings to 0 is not applied.
int32_t rotateSelection(Editor& ed, Vec2 base, double angle) {
    return transformSelection(ed, Xform::rotate(base, angle),
                              "Rotacionado " + formatComma(angle * 180 / kPi, 4) + " graus.", normAngle(angle) != 0);
}

int32_t scaleSelection(Editor& ed, Vec2 base, double factor) {
    return transformSelection(ed, Xform::scale(base, factor), "Escala " + formatComma(factor, 4) + ".", factor != 1);
}

// The point handler of the first step. A midpoint grip inserts a vertex after gripIndex, a vertex
// grip moves its own; text may change the mode or remove the vertex, and whatever remains ends the
// command.
int32_t stretch(W& m, Editor& ed, const Input& in) {
    const C& g = static_cast<const C&>(m);
    if (in.kind == kInputPoint) {
        // Must come before the edit, so that the undo step holds the drawing as it was.
        ed.pushUndo();
        if (g.midpoint) ed.insertVertex(g.objectId, g.gripIndex, in.point);
        else ed.moveVertex(g.objectId, g.gripIndex, in.point);
        ed.markChanged();
        return kFinish;
    }
    if (in.kind != kInputText) return kFinish;
    const std::string word = upper(in.text);
    // Only the three transform modes jump from here; kStretch and -1 fall through to the removal
    // test.
    if (const int32_t mode = modeOf(word); mode > kStretch) return mode;
    // A midpoint grip stands for no existing vertex, so removal is not accepted for it, and its
    // prompt does not offer it.
    if (!g.midpoint && (word == "R" || word == "REMOVER")) {
        // Removal can be refused, unlike the edits above, so a checkpoint is used that can be
        // dropped when removeVertex returns false.
        RunCheckpoint step(ed);
        if (ed.removeVertex(g.objectId, g.gripIndex)) {
            ed.markChanged();
            step.keep();
            ed.print("Vertice removido.");
        } else {
            step.drop(); // nothing changed: no empty undo step
            ed.warn("Nao e possivel remover (minimo 2 vertices).");
        }
    }
    return kFinish;
}

// The answer of a move, rotate or scale step: a point, a typed value, another mode, or the end.
int32_t transformAnswer(W& m, Editor& ed, const Input& in, int32_t mode) {
    const Vec2 base = m.base;
    if (in.kind == kInputPoint) {
        if (mode == kMove) return transformSelection(ed, Xform::move(in.point - base), "Objeto(s) movido(s).");
        // The angle runs from the positive x axis at the grip to the clicked point: a click
        // straight above the grip turns the selection by 90 degrees.
        if (mode == kRotate) return rotateSelection(ed, base, std::atan2(in.point.y - base.y, in.point.x - base.x));
        // The distance from the grip, in drawing units, is the factor itself: a click 2 units away
        // doubles the selection, one 0.5 away halves it.
        const double f = distance(base, in.point);
        // Written as a negated comparison so that a NaN distance is refused too, along with a
        // click on the grip itself.
        if (!(f > 1e-12)) {
            ed.warn("Fator de escala deve ser maior que zero.");
            return kStay;
        }
        return scaleSelection(ed, base, f);
    }
    if (in.kind != kInputText) return kFinish;
    const std::string word = upper(in.text);
    if (word.empty() || word == "S" || word == "SAIR") return kFinish;
    // Tested before any number is parsed, so an option word is never reported as an invalid value.
    if (const int32_t other = modeOf(word); other >= 0) return other;
    double v = 0;
    // Text that does not parse, or parses to a value that is not finite, falls through to the
    // message at the end, and the step asks again.
    if (mode == kRotate && parseTypedAngle(in.text, v) && std::isfinite(v)) return rotateSelection(ed, base, v);
    if (mode == kScale && parseNum(in.text, v)) {
        if (v > 0 && std::isfinite(v)) return scaleSelection(ed, base, v);
        ed.warn("Fator de escala deve ser maior que zero.");
        return kStay;
    }
    ed.warn("Valor invalido.");
    return kStay;
}

} // namespace

// The start point serves both as the base of every transform and as the anchor of the preview
// line, which is why both agree.
std::unique_ptr<Command> gripCommand(int32_t objectId, int32_t gripIndex, bool midpoint, Vec2 start) {
    auto c = std::make_unique<C>();
    c->objectId = objectId;
    c->gripIndex = gripIndex;
    c->midpoint = midpoint;
    c->base = start;
    c->hasBase = true;
    const std::string text = midpoint ? "Novo vertice (alca do meio) [Mover/Girar/Escala/Sair]"
                                      : "Novo local do vertice [Remover/Mover/Girar/Escala/Sair]";
    // The steps must be added in the order of GripMode: handlers return a mode as the next step's
    // index, and the preview switches on stepIndex by the same values.
    c->addStep(
         kStepPoint, [text] { return text; }, nullptr)
        .machineHandler = stretch;
    c->addStep(
         kStepPoint, [] { return std::string("Mover para [esTicar/Girar/Escala/Sair]"); }, nullptr)
        .machineHandler = [](W& m, Editor& ed, const Input& in) { return transformAnswer(m, ed, in, kMove); };
    W::Step& rotate = c->addStep(
        kStepPoint, [] { return std::string("Angulo de rotacao (graus) [esTicar/Mover/Escala/Sair]"); }, nullptr);
    rotate.machineHandler = [](W& m, Editor& ed, const Input& in) { return transformAnswer(m, ed, in, kRotate); };
    rotate.acceptsNumber = true;
    W::Step& scale = c->addStep(
        kStepPoint, [] { return std::string("Fator de escala [esTicar/Mover/Girar/Sair]"); }, nullptr);
    scale.machineHandler = [](W& m, Editor& ed, const Input& in) { return transformAnswer(m, ed, in, kScale); };
    scale.acceptsNumber = true;
    // The preview is stored inside the command it points to, and moving the unique_ptr out does
    // not move the object, so the raw pointer stays valid for as long as the callback exists.
    C* self = c.get();
    c->previewFn = [self, objectId, gripIndex, midpoint, start](Editor& ed, Painter& painter, Vec2 cursor) {
        painter.setPen(0xFFC8C8C8u, 1, true);
        ed.drawWorldLine(painter, start, cursor);
        switch (self->stepIndex) {
        case kMove: {
            const Vec2 d = cursor - start;
            ed.drawTransformedSelection(painter, [d](Entity& x) { x.move(d); });
            break;
        }
        case kRotate: {
            // The same formula as in transformAnswer; the two must change together or the preview
            // would no longer match the click.
            const double a = std::atan2(cursor.y - start.y, cursor.x - start.x);
            ed.drawTransformedSelection(painter, [start, a](Entity& x) { x.rotate(start, a); });
            break;
        }
        case kScale: {
            // Kept at 1e-6 or more so the preview never scales by zero with the cursor on the
            // grip. The click has its own test and refuses such a point.
            const double f = std::fmax(distance(start, cursor), 1e-6);
            ed.drawTransformedSelection(painter, [start, f](Entity& x) { x.scale(start, f); });
            break;
        }
        default: ed.drawVertexPreview(painter, objectId, gripIndex, midpoint, cursor);
        }
    };
    return c;
}

} // namespace kz
