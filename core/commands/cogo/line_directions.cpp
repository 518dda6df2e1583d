/*
 * Builds the chain commands that find the next point from a direction, an alignment station or an
 * object's end. Each factory makes a local Chain subclass whose fields carry values from one step
 * to the next, and registers its steps as lambdas. A step reads its input through the line_input
 * readers, stores the result, and the last step of a round turns the stored values into a point
 * for addCogoLeg. Plain numbers returned by steps are zero-based step indexes that jump within the
 * command, so inserting or reordering steps means changing them and the stepIndex tests in the
 * previews.
 */
#include <cmath>
#include <string>

#include "core/commands/cogo/chain.h"
#include "core/commands/cogo/line_commands.h"
#include "core/commands/cogo/line_input.h"
#include "core/commands/snap/dynamic_input.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/edit/entity_end.h"
#include "core/paint/painter.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

constexpr uint32_t kGuidePen = 0xffebebebu;
constexpr uint32_t kBacksightPen = 0xffffb478u;

// An empty text counts as Enter, so both forms end a chain or accept a default alike.
bool isEnter(const Input& in) { return in.kind == kInputEnter || (in.kind == kInputText && in.text.empty()); }

// Scales d to length 1, so (3, 4) gives (0.6, 0.8). Below 1e-9 the division would yield noise or
// NaN, so a fixed direction along x stands in.
Vec2 unitOr(Vec2 d) {
    const double len = std::hypot(d.x, d.y);
    return len < 1e-9 ? Vec2{1, 0} : Vec2{d.x / len, d.y / len};
}

// A guide from `from` along the unit direction, as long as the cursor's projection on it.
void drawGuide(const Editor& e, Painter& painter, Vec3 from, Vec2 direction, Vec2 cursor) {
    // The dot product is a length only if direction is a unit vector. From (0, 0) along (1, 0), a
    // cursor at (30, 40) gives 30, and one at (-5, 2) is clamped to 0, so the guide does not run
    // backwards.
    const double along = std::max(0.0, (cursor.x - from.x) * direction.x + (cursor.y - from.y) * direction.y);
    const Vec2 a = e.worldToScreen(from.xy());
    const Vec2 b = e.worldToScreen({from.x + along * direction.x, from.y + along * direction.y});
    painter.setPen(kGuidePen, 1, false);
    painter.line(a.x, a.y, b.x, b.y);
}

void drawDashed(const Editor& e, Painter& painter, Vec2 from, Vec2 to) {
    const Vec2 a = e.worldToScreen(from);
    const Vec2 b = e.worldToScreen(to);
    painter.setPen(kBacksightPen, 1, true);
    painter.line(a.x, a.y, b.x, b.y);
}

// Azimuths run clockwise from north in radians, hence sine for x and cosine for y: from (100,
// 200), azimuth pi/2 and distance 10 give (110, 200). The height of p is dropped and the result
// lies at z 0.
Vec3 along(Vec3 p, double azimuth, double distance) {
    return {p.x + distance * std::sin(azimuth), p.y + distance * std::cos(azimuth), 0};
}

// The picked object's end: false, after the message, when there is none to start from.
bool pickedEnd(Editor& e, const Input& in, Vec3& end, Vec2& direction) {
    // Id 0 stands for no object. A lookup that finds nothing and an object without a usable end
    // share the same message, and callers stay on the step for another try.
    const Entity* picked = in.objectId != 0 ? e.doc.findEntity(in.objectId) : nullptr;
    if (picked && entityEndNear(*picked, in.point, end, direction)) return true;
    e.print("Selecione linha, polilinha aberta ou arco.");
    return false;
}

// A bare point passes too, so a click that hit no object reaches the message in pickedEnd instead
// of ending the command.
bool isPick(const Input& in) { return in.kind == kInputPicked || in.kind == kInputPoint; }

} // namespace

std::unique_ptr<Command> cLineBearing(bool bearing) {
    struct C : Chain {
        double azimuth = 0;
        double distance = 0;
        bool bearing = false;
    };
    auto c = std::make_unique<C>();
    // The lambdas keep this raw pointer. It stays valid after the return because moving the
    // unique_ptr hands over ownership without moving the object.
    C* self = c.get();
    self->bearing = bearing;
    c->addP("Ponto inicial", [self](Editor& e, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        self->addCogoLeg(e, toVec3(in.point));
        return kNext;
    });
    c->addStep(
        kStepNumber,
        [self] {
            return std::string(self->bearing ? "Rumo (ex.: N45d30'15E, S12.5W/O)"
                                             : "Azimute (ex.: 135d20'10 ou 135.336)") +
                " [Desfazer]";
        },
        [self](Editor& e, const Input& in) -> int32_t {
            if (isEnter(in) || in.kind != kInputText) return kFinish;
            // The undo word is tested before parsing, since it would otherwise be reported as an
            // invalid direction. The step then waits for a new direction from the restored point.
            if (isUndoWord(in.text)) {
                self->undoLeg(e);
                return kStay;
            }
            // Both readers deliver an azimuth in radians, so the distance step need not know which
            // form was typed. On failure the stored azimuth is left as it was.
            const bool ok = self->bearing ? readBearing(in.text, self->azimuth) : readAzimuth(in.text, self->azimuth);
            if (ok) return 2;
            e.warn(self->bearing ? "Rumo invalido: use N/S + angulo de 0 a 90 graus + E/W (L/O)."
                                 : "Azimute invalido.");
            return kStay;
        });
    // Only the length of a click counts, not its direction: with the base at (0, 0) and azimuth
    // pi/2, a click at (3, 4) gives distance 5 and a leg to (5, 0). Success returns to step 1 for
    // the next direction.
    c->addP("Distancia", [self](Editor& e, const Input& in) -> int32_t {
         const int32_t r = readDistance(*self, e, in, self->distance);
         if (r != kNext) return r;
         self->addCogoLeg(e, along(self->points.back(), self->azimuth, self->distance));
         return 1;
     }).acceptsNumber = true;
    c->previewFn = [self](Editor& e, Painter& painter, Vec2 cursor) {
        self->drawCurrentMark(e, painter);
        // The azimuth belongs to the coming leg only while the distance is being asked, so the
        // guide is limited to that step.
        if (self->stepIndex == 2 && !self->points.empty())
            drawGuide(e, painter, self->points.back(), {std::sin(self->azimuth), std::cos(self->azimuth)}, cursor);
    };
    return c;
}

// Steps 0 and 1 fix the first station and its backsight, then steps 2 and 3 repeat as angle and
// distance. The backsight must always belong to the current station, so it moves when a leg is
// added.
std::unique_ptr<Command> cLineAngle() {
    struct C : Chain {
        Vec2 backsight;
        double angle = 0;
        double distance = 0;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->addP("Ponto de estacao (inicio)", [self](Editor& e, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        self->addCogoLeg(e, toVec3(in.point));
        return kNext;
    });
    c->addP("Ponto de re (orientacao)", [self](Editor&, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        self->backsight = in.point;
        return kNext;
    });
    c->addStep(
        kStepNumber, [] { return std::string("Angulo horario a partir da re (ex.: 90d15'30) [Desfazer]"); },
        [self](Editor& e, const Input& in) -> int32_t {
            if (isEnter(in) || in.kind != kInputText) return kFinish;
            if (isUndoWord(in.text)) {
                // With points A, B and C the backsight at C is B. Undoing the last leg returns to
                // B, whose backsight is A, the point before the new last one.
                if (self->undoLeg(e) && self->points.size() >= 2)
                    self->backsight = self->points[self->points.size() - 2].xy();
                return kStay;
            }
            if (readAngle(in.text, self->angle)) return 3;
            e.warn("Angulo invalido.");
            return kStay;
        });
    c->addP("Distancia", [self](Editor& e, const Input& in) -> int32_t {
         const int32_t r = readDistance(*self, e, in, self->distance);
         if (r != kNext) return r;
         const Vec3 station = self->points.back();
         // The azimuth towards the backsight plus the clockwise angle gives the leg. With the
         // station at (0, 0), the backsight at (0, -10) and 90 degrees typed, 180 + 90 = 270, so
         // the leg runs due west.
         const double az =
             normAngle(azimuthOf(self->backsight.x - station.x, self->backsight.y - station.y) + self->angle);
         // A leg too short adds no point. Comparing sizes catches that, as moving the backsight
         // then would put it on the station itself and leave no direction to measure from.
         const size_t before = self->points.size();
         self->addCogoLeg(e, along(station, az, self->distance));
         // As in a traverse, the next angle is read at the new point from this station.
         if (self->points.size() > before) self->backsight = station.xy();
         return 2;
     }).acceptsNumber = true;
    c->previewFn = [self](Editor& e, Painter& painter, Vec2 cursor) {
        self->drawCurrentMark(e, painter);
        if (self->points.empty()) return;
        if (self->stepIndex == 1) drawRubberBand(e, painter, self->points.back().xy(), cursor);
        else if (self->stepIndex >= 2) drawDashed(e, painter, self->points.back().xy(), self->backsight);
    };
    return c;
}

// The reference object supplies the first point and direction. After that, steps 1 and 2 repeat,
// each deflection turning from the direction of the leg before it.
std::unique_ptr<Command> cLineDeflection() {
    struct C : Chain {
        Vec2 direction{1, 0};
        double deflection = 0;
        double distance = 0;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->addStep(
        kStepPick, [] { return std::string("Selecione a linha de referencia (perto da extremidade de onde parte)"); },
        [self](Editor& e, const Input& in) -> int32_t {
            if (!isPick(in)) return kFinish;
            Vec3 end;
            if (!pickedEnd(e, in, end, self->direction)) return kStay;
            self->addCogoLeg(e, end);
            return kNext;
        });
    c->addStep(
        kStepNumber, [] { return std::string("Deflexao (+ direita / - esquerda, ex.: 12d30'00 ou -8.5) [Desfazer]"); },
        [self](Editor& e, const Input& in) -> int32_t {
            if (isEnter(in) || in.kind != kInputText) return kFinish;
            if (isUndoWord(in.text)) {
                if (self->undoLeg(e) && self->points.size() >= 2) {
                    // The direction is taken again from the last leg still standing, so the next
                    // deflection turns from it: points (0, 0) and (0, 5) give (0, 1).
                    const Vec3 a = self->points[self->points.size() - 2], b = self->points.back();
                    self->direction = unitOr({b.x - a.x, b.y - a.y});
                }
                return kStay;
            }
            if (readAngle(in.text, self->deflection)) return 2;
            e.warn("Angulo invalido.");
            return kStay;
        });
    c->addP("Distancia", [self](Editor& e, const Input& in) -> int32_t {
         const int32_t r = readDistance(*self, e, in, self->distance);
         if (r != kNext) return r;
         // Turning clockwise by the deflection adds it to the azimuth.
         const double cd = std::cos(self->deflection), sd = std::sin(self->deflection);
         const Vec2 d = self->direction;
         // A positive deflection turns right: heading north, (0, 1), with 90 degrees gives (1, 0),
         // east. Normalising on each leg keeps rounding from building up, so the distance remains
         // the true leg length.
         self->direction = unitOr({d.x * cd + d.y * sd, -d.x * sd + d.y * cd});
         const Vec3 p = self->points.back();
         self->addCogoLeg(e, {p.x + self->distance * self->direction.x, p.y + self->distance * self->direction.y, 0});
         return 1;
     }).acceptsNumber = true;
    c->previewFn = [self](Editor& e, Painter& painter, Vec2) {
        self->drawCurrentMark(e, painter);
        if (self->points.empty()) return;
        const Vec3 p = self->points.back();
        // Dividing by the view scale keeps the mark equally long on screen at any zoom; at scale 2
        // it spans 30 drawing units.
        const double len = 60 / e.viewScale;
        drawDashed(e, painter, p.xy(), {p.x + len * self->direction.x, p.y + len * self->direction.y});
    };
    return c;
}

// Alternates between picking an end and giving a length, so each pick yields a single independent
// line.
std::unique_ptr<Command> cLineFromEnd() {
    struct C : Chain {
        Vec2 direction{1, 0};
        double length = 0;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->addStep(
        kStepPick, [] { return std::string("Selecione linha/arco perto da extremidade"); },
        [self](Editor& e, const Input& in) -> int32_t {
            if (!isPick(in)) return kFinish;
            Vec3 end;
            if (!pickedEnd(e, in, end, self->direction)) return kStay;
            // Both lists are emptied together, or addCogoLeg would join the previous line's far
            // end to the new pick. Lines already drawn stay in the document; only their ids are
            // forgotten.
            self->points.clear();
            self->lineIds.clear();
            self->addCogoLeg(e, end);
            return kNext;
        });
    c->addP("Comprimento da nova linha", [self](Editor& e, const Input& in) -> int32_t {
         const int32_t r = readDistance(*self, e, in, self->length);
         if (r != kNext) return r;
         const Vec3 end = self->points.back();
         // The new line keeps the height of the picked end, unlike the bearing, angle and
         // deflection legs, which end at z 0.
         self->addCogoLeg(e,
                          {end.x + self->length * self->direction.x, end.y + self->length * self->direction.y, end.z});
         return 0;
     }).acceptsNumber = true;
    c->previewFn = [self](Editor& e, Painter& painter, Vec2 cursor) {
        // At this step the chain holds just the picked end, so front() is where the line will
        // start.
        if (self->stepIndex == 1 && !self->points.empty())
            drawGuide(e, painter, self->points.front(), self->direction, cursor);
    };
    return c;
}

std::unique_ptr<Command> cLineStation() {
    struct C : Chain {
        int32_t alignment = 0;
        double station = 0;
        double offset = 0;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->onStart = [self](Editor& e) {
        if (e.doc.alignments.empty()) {
            e.warn("Nenhum alinhamento.");
            return false;
        }
        // With a single alignment there is nothing to choose: the axis click is skipped and the
        // index keeps its initial 0.
        if (e.doc.alignments.size() == 1) self->firstStep = 1;
        return true;
    };
    c->addP("Clique sobre o eixo", [self](Editor& e, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        const int index = nearestAlignmentIndex(e.doc.alignments, in.point);
        if (index < 0) return kStay;
        self->alignment = index;
        return kNext;
    });
    c->addStep(
        kStepNumber,
        [self] { return "Estaca (m ou n+resto)" + std::string(self->points.empty() ? "" : " [Desfazer]"); },
        [self](Editor& e, const Input& in) -> int32_t {
            if (isEnter(in) || in.kind != kInputText) return kFinish;
            if (isUndoWord(in.text)) {
                self->undoLeg(e);
                return kStay;
            }
            // The index is held between inputs while the list belongs to the document, so its
            // range is checked again before each use.
            if (self->alignment < 0 || size_t(self->alignment) >= e.doc.alignments.size()) return kFinish;
            if (readStation(in.text, e.doc.alignments[size_t(self->alignment)], self->station)) return 2;
            e.warn("Estaca invalida.");
            return kStay;
        });
    c->addStep(
        kStepNumber, [self] { return "Afastamento (+ direita / - esquerda) <" + W::defaultText(self->offset, false) + ">"; },
        [self](Editor& e, const Input& in) -> int32_t {
            // Enter keeps the offset shown in the prompt, 0 at first and then the last one typed.
            // Parsing into a local stops bad text from spoiling that default.
            if (!isEnter(in)) {
                double offset = 0;
                if (in.kind != kInputText || !parseNum(in.text, offset)) return kStay;
                self->offset = offset;
            }
            if (self->alignment < 0 || size_t(self->alignment) >= e.doc.alignments.size()) return kFinish;
            Vec2 p;
            if (!e.doc.alignments[size_t(self->alignment)].pointAtStation(self->station, self->offset, p)) {
                e.warn("Estaca fora do eixo.");
                // A station beyond the axis cannot be cured by another offset, so control goes
                // back to the station step.
                return 1;
            }
            self->addCogoLeg(e, toVec3(p));
            return 1;
        });
    c->previewFn = [self](Editor& e, Painter& painter, Vec2) { self->drawCurrentMark(e, painter); };
    return c;
}

} // namespace kz
