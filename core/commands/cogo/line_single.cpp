/*
 * Draws single lines from a measured or picked geometry and lengthens existing ones. Each factory
 * builds a step machine with its own struct C, where one step leaves the answers that later steps
 * compute with. Steps are numbered from 0 in the order they are added, and handlers return such a
 * number to jump, kNext to go on, kStay to repeat or kFinish to end. Points are plan coordinates
 * with x east and y north, and azimuths run clockwise from north.
 */
#include <cmath>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/commands/cogo/chain.h"
#include "core/commands/cogo/line_commands.h"
#include "core/commands/cogo/line_input.h"
#include "core/commands/snap/dynamic_input.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_segments.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/edit/entity_end.h"
#include "core/paint/painter.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

bool isEnter(const Input& in) { return in.kind == kInputEnter || (in.kind == kInputText && in.text.empty()); }
// A click that hit no object also counts as a pick, so that a miss keeps the command at its step
// instead of ending it.
bool isPick(const Input& in) { return in.kind == kInputPicked || in.kind == kInputPoint; }

double dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The point of segment ab nearest to p.
Vec2 nearestOnSegment(Vec2 a, Vec2 b, Vec2 p) {
    const Vec2 d = b - a;
    const double len2 = d.x * d.x + d.y * d.y;
    // A segment of no length has no direction, and the division below would be by zero.
    if (len2 <= 0) return a;
    // The clamp keeps the result on the segment. With a (0,0), b (10,0) and p (14,3), t is 140/100
    // = 1.4, becomes 1 and gives b.
    const double t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0, 1.0);
    return {a.x + t * d.x, a.y + t * d.y};
}

} // namespace

std::unique_ptr<Command> cLineSideShot() {
    struct C : W {
        Vec2 station;
        Vec2 backsight;
        double angle = 0;
        double distance = 0;
        // Ids of the lines drawn in this run, newest last, which is the order undo removes them
        // in.
        std::vector<int32_t> shots;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->addP("Ponto da estacao (ocupado)", [self](Editor&, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        self->station = in.point;
        // readDistance measures a clicked point from the base, so the base must be the station.
        self->hasBase = true;
        self->base = in.point;
        return kNext;
    });
    c->addP("Ponto de re (orientacao)", [self](Editor&, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        self->backsight = in.point;
        // A click at the distance step measures from the station, not from the backsight.
        self->base = self->station;
        return kNext;
    });
    c->addStep(
        kStepNumber, [] { return std::string("Angulo horario a partir da re [Desfazer]"); },
        [self](Editor& e, const Input& in) -> int32_t {
            if (isEnter(in) || in.kind != kInputText) return kFinish;
            if (isUndoWord(in.text)) {
                // Undo reaches only the shots of this run; with none left it does nothing and asks
                // for the angle again.
                if (!self->shots.empty()) {
                    e.doc.eraseObject(self->shots.back());
                    self->shots.pop_back();
                    e.markChanged(Change::Shown);
                }
                return kStay;
            }
            // Step 3 is the distance. That step returns 2, which is this one, so further shots use
            // the same station and backsight.
            if (readAngle(in.text, self->angle)) return 3;
            e.warn("Angulo invalido.");
            return kStay;
        });
    c->addP("Distancia", [self](Editor& e, const Input& in) -> int32_t {
         const int32_t r = readDistance(*self, e, in, self->distance);
         // Only kNext comes with a distance set; kStay and kFinish go straight back to the step
         // machine.
         if (r != kNext) return r;
         const Vec2 s = self->station;
         // The angle is added to the azimuth of the backsight, and sine goes with x because
         // azimuths start at north. With station (0,0), backsight (0,10), a right angle and
         // distance 5, the azimuth is 0 + 90 degrees and the shot lands on (5,0).
         const double az = normAngle(azimuthOf(self->backsight.x - s.x, self->backsight.y - s.y) + self->angle);
         const Vec2 t{s.x + self->distance * std::sin(az), s.y + self->distance * std::cos(az)};
         self->shots.push_back(addPlainLine(e, toVec3(s), toVec3(t)));
         e.print("Irradiacao: Az " + withDecimalComma(formatAzimuth(az)) + "  D=" + coordText(self->distance) +
                 "  -> E=" + coordText(t.x) + "  N=" + coordText(t.y));
         // The step was added as a point step, yet its answer may be a typed distance, so numbers
         // have to be accepted as well.
         return 2;
     }).acceptsNumber = true;
    c->previewFn = [self](Editor& e, Painter& painter, Vec2 cursor) {
        if (self->stepIndex == 1) drawRubberBand(e, painter, self->station, cursor);
        // The orientation line waits for step 2, since the backsight is not set before that.
        if (self->stepIndex >= 2) {
            const Vec2 a = e.worldToScreen(self->station), b = e.worldToScreen(self->backsight);
            painter.setPen(0xffffb478u, 1, true);
            painter.line(a.x, a.y, b.x, b.y);
        }
    };
    return c;
}

std::unique_ptr<Command> cLineExtend() {
    struct C : W {
        // The id is kept, not a pointer, because the entity is looked up again after the user has
        // typed the distance.
        int32_t object = 0;
        Vec2 click;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->addStep(
        kStepPick, [] { return std::string("Selecione a linha perto da extremidade a estender"); },
        [self](Editor& e, const Input& in) -> int32_t {
            if (!isPick(in)) return kFinish;
            const Entity* picked = in.objectId != 0 ? e.doc.findEntity(in.objectId) : nullptr;
            // A closed polyline has no free end to move, and fewer than two vertices give no
            // direction to move along.
            if (!picked || !(picked->type == EntLine || (picked->type == EntPolyline && !picked->closed)) ||
                picked->vertices.size() < 2) {
                e.print("Selecione linha ou polilinha aberta.");
                return kStay;
            }
            self->object = in.objectId;
            // The click is kept because it decides in the next step which end moves.
            self->click = in.point;
            e.selection.insert(in.objectId);
            return kNext;
        });
    c->addStep(
        kStepNumber, [] { return std::string("Distancia (+ estende / - encurta)"); },
        [self](Editor& e, const Input& in) -> int32_t {
            // Cleared before any return, so the line does not stay selected when the answer is
            // Enter or no number.
            e.selection.clear();
            double d = 0;
            if (in.kind != kInputText || !parseNum(in.text, d)) return kFinish;
            // This lookup is for reading only. The writable one comes after pushUndo, so that the
            // undo step holds the line as it was.
            const Entity* found = static_cast<const Document&>(e.doc).findEntity(self->object);
            Vec3 end;
            Vec2 u;
            // An entity that is gone, or has no usable end near the click, sends the user back to
            // the pick.
            if (!found || !entityEndNear(*found, self->click, end, u)) return 0;
            const size_t n = found->vertices.size();
            // The end nearer to the click moves; at equal distances it is the first vertex.
            const bool last =
                dist(found->vertices[n - 1].xy(), self->click) < dist(found->vertices[0].xy(), self->click);
            if (d != 0) { // a distance of zero changes nothing: no undo step for it
                e.pushUndo();
                Entity* entity = e.doc.findEntity(self->object);
                // u points outward from the end. For a line from (0,0) to (10,0) clicked near the
                // right end, u is (1,0) and -3 moves that end to (7,0). The elevation of the
                // vertex stays.
                Vec3& v = entity->vertices[last ? n - 1 : 0];
                v.x += d * u.x;
                v.y += d * u.y;
                // The length printed below must be that of the changed entity.
                found = entity;
            }
            e.print("Novo comprimento: " + formatComma(found->length(), 3));
            return 0;
        });
    return c;
}

std::unique_ptr<Command> cLineTangentPerp(bool tangent) {
    struct C : W {
        Vec2 start;
        bool tangent = false;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    self->tangent = tangent;
    c->addP("Ponto inicial", [self](Editor&, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        self->start = in.point;
        self->hasBase = true;
        self->base = in.point;
        return kNext;
    });
    c->addStep(
        kStepPick,
        [self] {
            return std::string(self->tangent ? "Selecione o circulo/arco (do lado da tangencia)"
                                             : "Selecione a linha, polilinha ou arco");
        },
        [self](Editor& e, const Input& in) -> int32_t {
            if (!isPick(in)) return kFinish;
            const Entity* picked = in.objectId != 0 ? e.doc.findEntity(in.objectId) : nullptr;
            // A circle or arc keeps its centre in vertices[0], so one without vertices is not
            // accepted as round.
            const bool round =
                picked && (picked->type == EntCircle || picked->type == EntArc) && !picked->vertices.empty();
            Vec2 target;
            if (self->tangent) {
                if (!round) {
                    e.print("Selecione circulo ou arco.");
                    return kStay;
                }
                const Vec2 centre = picked->vertices[0].xy();
                const double r = picked->radius, l = dist(self->start, centre);
                // A tangent needs a start outside the circle; a start on the rim is refused as
                // well. This also keeps r / l below 1 for acos. The negated form catches a NaN
                // too.
                if (!(l > r + 1e-9)) {
                    e.warn("O ponto esta dentro do circulo.");
                    return kStay;
                }
                const double phi = std::atan2(self->start.y - centre.y, self->start.x - centre.x);
                // The centre, the start and the touch point form a right triangle, so alpha is the
                // angle at the centre. With centre (0,0), radius 5 and start (10,0), phi is 0 and
                // alpha 60 degrees, giving touch points (2.5, 4.33) and (2.5, -4.33).
                const double alpha = std::acos(r / l);
                const Vec2 t1{centre.x + r * std::cos(phi + alpha), centre.y + r * std::sin(phi + alpha)};
                const Vec2 t2{centre.x + r * std::cos(phi - alpha), centre.y + r * std::sin(phi - alpha)};
                // Of the two tangents, the one that touches nearer to the click is drawn.
                target = dist(t1, in.point) < dist(t2, in.point) ? t1 : t2;
            } else if (round) {
                const Vec2 centre = picked->vertices[0].xy();
                // A line perpendicular to a circle runs through its centre, so the target is the
                // rim point in the direction of the start. A start exactly on the centre gives
                // angle 0, the rim point due east.
                const double phi = std::atan2(self->start.y - centre.y, self->start.x - centre.x);
                target = {centre.x + picked->radius * std::cos(phi), centre.y + picked->radius * std::sin(phi)};
            } else if (picked && (picked->type == EntLine || picked->type == EntPolyline)) {
                const std::vector<Segment> segments = entitySegments(*picked);
                if (segments.empty()) return kStay;
                // The click chooses the segment and the start does not: the user may want the
                // perpendicular to a side that is not the nearest one to the start.
                size_t best = 0;
                double bestDistance = INFINITY;
                for (size_t i = 0; i < segments.size(); ++i) {
                    const double d = dist(nearestOnSegment(segments[i].a, segments[i].b, in.point), in.point);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = i;
                    }
                }
                const Vec2 a = segments[best].a, d = segments[best].b - a;
                const double len2 = d.x * d.x + d.y * d.y;
                target = a;
                if (len2 > 1e-9) {
                    // Unlike nearestOnSegment, t is not clamped, so the foot may fall on the
                    // extension of the segment. With a (0,0), d (10,0) and start (14,3), t is 1.4
                    // and the target (14,0). A segment of almost no length keeps a as its target.
                    const double t = ((self->start.x - a.x) * d.x + (self->start.y - a.y) * d.y) / len2;
                    target = {a.x + t * d.x, a.y + t * d.y};
                }
            } else {
                return kStay;
            }
            addPlainLine(e, toVec3(self->start), toVec3(target));
            const Vec2 v = target - self->start;
            e.print(std::string("Linha ") + (self->tangent ? "tangente" : "perpendicular") +
                    ": D=" + coordText(std::hypot(v.x, v.y)) + "  Az " + withDecimalComma(formatAzimuth(azimuthOf(v.x, v.y))));
            // The next step is the start point of a new line, which must not be measured from the
            // old one.
            self->hasBase = false;
            return 0;
        });
    return c;
}

} // namespace kz
