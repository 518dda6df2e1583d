/*
 * Moves, copies, rotates, scales, mirrors and erases the selection. Steps are numbered from 0 in
 * the order they are added; a handler stays, advances, finishes or returns the number of the step
 * to jump to, and the previews test stepIndex against the same numbers, so inserting a step means
 * renumbering both. The transforming commands first check that coordinates stay finite, then push
 * the undo step, then change the document.
 */
#include <cmath>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/commands/edit/edit_commands.h"
#include "core/commands/snap/dynamic_input.h"
#include "core/document/editor/editor.h"
#include "core/document/model/xform.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/geom2d.h"
#include "core/document/model/document.h"
#include "core/document/model/owned_objects.h"

namespace kz {

namespace {

// In radians, counter-clockwise from the positive x axis, between -pi and pi; coinciding points
// give 0.
double angleOf(Vec2 from, Vec2 to) { return std::atan2(to.y - from.y, to.x - from.x); }

// False, with the refusal printed, when x would take a coordinate of the selection past the
// range of numbers: the caller then changes nothing.
bool keepsFinite(Editor& e, const Xform& x) {
    // Callers ask this before pushUndo, so a refused transform leaves the undo stack alone.
    if (e.doc.transformKeepsFinite(selectionIds(e), {x})) return true;
    e.warn(kTransformNotFiniteText);
    return false;
}

// The selection transformed in place, or copies of it transformed, as one change; the selection
// stays. Copies of one placement share their new groups.
void applyToSelection(Editor& e, const Xform& x, bool copy) {
    const std::vector<int32_t> ids = selectionIds(e);
    if (copy) {
        // Emptied for each placement, so that a second COPIAR click does not put its copies into
        // the groups made by the first.
        e.doc.copyGroupMap.clear();
        e.doc.duplicateObjects(ids, x);
    } else {
        e.doc.transformObjects(ids, x);
    }
}

// A point step answer that becomes the command's base point.
W::Handler takeBase(Vec2* where, Command* self) {
    // The point goes to two places: the command's own field, which stays fixed, and base, which
    // cRotate moves for a while during its reference steps.
    return [where, self](Editor&, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kStay;
        *where = self->base = in.point;
        self->hasBase = true;
        return kNext;
    };
}

} // namespace

std::unique_ptr<Command> cMoveCopy(bool copy) {
    struct C : W {
        Vec2 basePoint;
        bool copy = false;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->copy = copy;
    c->addSel([](Editor& e) {
        e.print(std::to_string(e.selection.size()) + " objeto(s)");
        return kNext;
    });
    c->addP("Ponto base", takeBase(&self->basePoint, self));
    c->addP(copy ? "Segundo ponto (Enter p/ terminar)" : "Segundo ponto",
            [self](Editor& e, const Input& in) -> int32_t {
                if (in.kind != kInputPoint) return kFinish;
                // Measured from the base point, not from the previous copy: with the base at 0,0,
                // clicks at 10,0 and 20,0 place copies displaced by 10 and by 20.
                const Xform move = Xform::move(in.point - self->basePoint);
                if (!keepsFinite(e, move)) return kStay;
                e.pushUndo();
                applyToSelection(e, move, self->copy);
                // Staying here keeps the selection as the source of the next copy; each placement
                // has pushed its own undo step.
                if (self->copy) return kStay;
                e.selection.clear();
                return kFinish;
            });
    c->previewFn = [self](Editor& e, Painter& p, Vec2 cursor) {
        if (self->stepIndex != 2) return;
        drawRubberBand(e, p, self->basePoint, cursor);
        const Vec2 d = cursor - self->basePoint;
        e.drawTransformedSelection(p, [d](Entity& x) { x.move(d); });
    };
    return c;
}

std::unique_ptr<Command> cRotate() {
    struct C : W {
        Vec2 basePoint, firstReference;
        double referenceAngle = 0;
        bool copy = false;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    // Shared by the direct angle (step 2) and the new angle after a reference (step 5). The angle
    // is in radians and is turned into degrees only for the message.
    auto rotateBy = [self](Editor& e, double angle) -> int32_t {
        // A whole number of turns (typed "-0", "360", a new angle equal to the reference) moves
        // nothing: no undo step for it, and no rounding noise in the coordinates.
        if (self->copy || normAngle(angle) != 0) {
            // Reached with a zero angle too when copying, because a copy in the same place is
            // still a change.
            const Xform rotation = Xform::rotate(self->basePoint, angle);
            if (!keepsFinite(e, rotation)) return kStay;
            e.pushUndo();
            applyToSelection(e, rotation, self->copy);
        }
        e.print("Rotacionado " + formatComma(angle * 180 / kPi, 4) + " graus" + (self->copy ? " (copia)." : "."));
        e.selection.clear();
        return kFinish;
    };
    c->addSel();
    c->addP("Ponto base", takeBase(&self->basePoint, self));
    c->addStep(
         kStepPoint,
         [self] {
             return std::string("Angulo de rotacao (graus) [Referencia/Copiar]") + (self->copy ? " <copiando>" : "");
         },
         [self, rotateBy](Editor& e, const Input& in) -> int32_t {
             if (in.kind == kInputPoint) return rotateBy(e, angleOf(self->basePoint, in.point));
             if (in.kind != kInputText) return kStay;
             const std::string word = upperAscii(trim(in.text));
             // Jumps to step 3, the reference angle. The option words are tested before the text
             // is parsed as an angle.
             if (word == "R" || word == "REFERENCIA") return 3;
             if (word == "C" || word == "COPIAR") {
                 // A toggle: typing the option again switches copying off, and the prompt shows
                 // the current state.
                 self->copy = !self->copy;
                 return kStay;
             }
             double angle = 0;
             if (!parseTypedAngle(in.text, angle) || !std::isfinite(angle)) return kStay;
             return rotateBy(e, angle);
         })
        .acceptsNumber = true;
    c->addStep(
         kStepPoint, [] { return std::string("Angulo de referencia (clique 2 pontos ou digite o valor)"); },
         [self](Editor&, const Input& in) -> int32_t {
             if (in.kind == kInputPoint) {
                 // base follows the first reference point while the second is awaited; basePoint
                 // still holds the centre of rotation.
                 self->firstReference = self->base = in.point;
                 return kNext;
             }
             double angle = 0;
             if (in.kind != kInputText || !parseTypedAngle(in.text, angle) || !std::isfinite(angle)) return kStay;
             self->referenceAngle = angle;
             self->base = self->basePoint;
             // A typed reference needs no second point, so step 4 is skipped; base goes back to
             // the centre first, as it does after step 4.
             return 5;
         })
        .acceptsNumber = true;
    c->addP("Segundo ponto da referencia", [self](Editor&, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kStay;
        self->referenceAngle = angleOf(self->firstReference, in.point);
        self->base = self->basePoint;
        return kNext;
    });
    c->addStep(
         kStepPoint, [] { return std::string("Novo angulo (clique a nova direcao ou digite o valor)"); },
         [self, rotateBy](Editor& e, const Input& in) -> int32_t {
             // The turn is the difference of two directions: with a reference of 30 degrees and a
             // new direction of 90, the selection rotates by 60.
             if (in.kind == kInputPoint) return rotateBy(e, angleOf(self->basePoint, in.point) - self->referenceAngle);
             double angle = 0;
             if (in.kind != kInputText || !parseTypedAngle(in.text, angle) || !std::isfinite(angle)) return kStay;
             return rotateBy(e, angle - self->referenceAngle);
         })
        .acceptsNumber = true;
    c->previewFn = [self](Editor& e, Painter& p, Vec2 cursor) {
        const int32_t step = self->stepIndex;
        // While the reference is being measured only the line between its points is drawn, as
        // there is no rotation to show yet.
        if (step == 4) {
            drawRubberBand(e, p, self->firstReference, cursor);
            return;
        }
        if (step != 2 && step != 5) return;
        drawRubberBand(e, p, self->basePoint, cursor);
        const double angle = angleOf(self->basePoint, cursor) - (step == 5 ? self->referenceAngle : 0.0);
        const Vec2 centre = self->basePoint;
        e.drawTransformedSelection(p, [centre, angle](Entity& x) { x.rotate(centre, angle); });
    };
    return c;
}

std::unique_ptr<Command> cScale() {
    struct C : W {
        Vec2 basePoint;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->addSel();
    c->addP("Ponto base", takeBase(&self->basePoint, self));
    // A typed number is the factor ("1,5" is 1.5), not a point; a click gives its distance.
    c->addP("Fator de escala", [self](Editor& e, const Input& in) -> int32_t {
         double factor = 0;
         // The distance in drawing units is taken directly as the factor, so a click 2.5 units
         // from the base point enlarges 2.5 times.
         if (in.kind == kInputPoint) factor = distance(self->basePoint, in.point);
         else if (in.kind != kInputText || !parseNum(in.text, factor)) return kStay;
         // Zero, negative, NaN and infinite factors are ignored and the step keeps waiting.
         if (!(factor > 0) || !std::isfinite(factor)) return kStay;
         if (factor != 1) { // a factor of 1 changes nothing: no undo step for it
             const Xform scale = Xform::scale(self->basePoint, factor);
             if (!keepsFinite(e, scale)) return kStay;
             e.pushUndo();
             e.doc.transformObjects(selectionIds(e), scale);
         }
         e.selection.clear();
         return kFinish;
     }).acceptsNumber = true;
    c->previewFn = [self](Editor& e, Painter& p, Vec2 cursor) {
        if (self->stepIndex != 2) return;
        double factor = distance(self->basePoint, cursor);
        // With the cursor on the base point the factor would be 0; the preview uses a tiny
        // positive one instead.
        if (!(factor > 1e-6)) factor = 1e-6;
        const Vec2 centre = self->basePoint;
        e.drawTransformedSelection(p, [centre, factor](Entity& x) { x.scale(centre, factor); });
    };
    return c;
}

std::unique_ptr<Command> cMirror() {
    struct C : W {
        Vec2 first, second;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->addSel();
    c->addP("Primeiro ponto da linha de espelho", takeBase(&self->first, self));
    c->addP("Segundo ponto da linha de espelho", [self](Editor&, const Input& in) -> int32_t {
        // Two points closer than 1e-9 give the mirror line no usable direction, so another point
        // is awaited.
        if (in.kind != kInputPoint || distance(in.point, self->first) < 1e-9) return kStay;
        self->second = in.point;
        return kNext;
    });
    c->addStep(
        kStepNumber, [] { return std::string("Apagar objetos de origem? [Sim/Nao] <N>"); },
        [self](Editor& e, const Input& in) -> int32_t {
            // Input that is not text leaves the word empty, which counts as No and keeps the
            // sources; "s" and "Sim" both count as yes.
            const std::string word = in.kind == kInputText ? upperAscii(trim(in.text)) : std::string();
            const bool eraseSources = !word.empty() && word[0] == 'S';
            const Xform mirror = Xform::mirror(self->first, self->second);
            // Finishes instead of staying: this step only takes the yes or no, so the line that
            // caused the refusal could not be changed here.
            if (!keepsFinite(e, mirror)) return kFinish;
            e.pushUndo();
            e.doc.copyGroupMap.clear();
            // Nothing is deleted on yes: the sources themselves are mirrored in place, while no
            // leaves them and mirrors copies.
            applyToSelection(e, mirror, !eraseSources);
            e.selection.clear();
            return kFinish;
        });
    c->previewFn = [self](Editor& e, Painter& p, Vec2 cursor) {
        if (self->stepIndex != 2 || !(distance(cursor, self->first) > 1e-9)) return;
        drawRubberBand(e, p, self->first, cursor);
        const Vec2 a = self->first;
        e.drawTransformedSelection(p, [a, cursor](Entity& x) { x.mirror(a, cursor); });
    };
    return c;
}

std::unique_ptr<Command> cErase() {
    auto c = std::make_unique<W>();
    c->addSel([](Editor& e) {
        e.pushUndo();
        const std::vector<int32_t> ids = selectionIds(e);
        // The alignment lookups come before eraseObjects, while the objects with these ids are
        // still in the document. The resulting lines are held back so that they print after the
        // count.
        const std::vector<std::string> left = drawingsLeftByAlignments(e.doc, ids);
        forgetAlignmentRecords(e.doc, ids);
        e.doc.eraseObjects(ids);
        e.selection.clear();
        e.print(std::to_string(ids.size()) + " objeto(s) apagado(s).");
        for (const std::string& line : left) e.print(line);
        return kFinish;
    });
    return c;
}

} // namespace kz
