/*
 * Builds the interactive commands for lines, polylines, arcs, texts and points, and looks up the
 * whole drawing family by name in a table. Each builder makes a command, gives it its steps in
 * order and returns it; a step's handler answers kStay to ask again, kNext to go on or kFinish to
 * end. Points gathered between steps live in the command object, which the handlers reach through
 * a raw pointer, while text height and rotation live in the process state. An undo step is pushed
 * right before an entity is added, and previews only paint.
 */
#include "core/commands/draw/draw_commands.h"

#include "core/commands/draw/shape_commands.h"

#include "core/commands/api/make_command.h"

#include <cmath>
#include <vector>

#include "core/commands/snap/dynamic_input.h"
#include "core/commands/api/step_machine.h"
#include "core/document/view/draw_entity.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/text/text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/geom2d.h"
#include "core/document/text/number_text.h"
#include "core/paint/painter.h"

namespace kz {

namespace {

constexpr uint32_t kPreviewColor = 0xFFEBEBEB;

// Does not push an undo step; the caller must do that first, or the line would merge into the step
// before it.
Entity& addLine(Editor& e, Vec2 a, Vec2 b) {
    Entity line = makeEntity(EntLine, e.doc.currentLayer);
    line.vertices = {toVec3(a), toVec3(b)};
    return e.doc.addEntity(std::move(line));
}

// Only builds the entity, so the arc preview can use it without touching the drawing. Angles are
// in radians.
Entity arcEntity(const Editor& e, Vec2 c, double r, double start, double end) {
    Entity arc = makeEntity(EntArc, e.doc.currentLayer);
    arc.vertices = {toVec3(c)};
    arc.radius = r;
    arc.angle1 = start;
    arc.angle2 = end;
    return arc;
}

// The painter works in screen coordinates, so both ends are converted before drawing.
void screenLine(const Editor& e, Painter& p, Vec2 a, Vec2 b) {
    Vec2 sa = e.worldToScreen(a), sb = e.worldToScreen(b);
    p.line(sa.x, sa.y, sb.x, sb.y);
}

} // namespace

TextCommandValues& textCommandValues() { return processState().textCommand; }

// Finds the circle through three points and the angles of the arc that runs through them. On false
// none of the outputs has been written.
bool arcThroughPoints(Vec2 p1, Vec2 p2, Vec2 p3, Vec2& centre, double& radius, double& start, double& end) {
    // This is four times the signed area of the triangle, so it is zero for points on one line or
    // for points that coincide; dividing by it would then be meaningless. For (1,0), (0,1), (-1,0)
    // it is 4, which gives centre (0,0) and radius 1.
    double d = 2 * (p1.x * (p2.y - p3.y) + p2.x * (p3.y - p1.y) + p3.x * (p1.y - p2.y));
    if (std::fabs(d) < 1e-12) return false;
    double s1 = dot(p1, p1), s2 = dot(p2, p2), s3 = dot(p3, p3);
    centre = {(s1 * (p2.y - p3.y) + s2 * (p3.y - p1.y) + s3 * (p1.y - p2.y)) / d,
              (s1 * (p3.x - p2.x) + s2 * (p1.x - p3.x) + s3 * (p2.x - p1.x)) / d};
    radius = distance(p1, centre);
    auto angleOf = [&](Vec2 p) { return std::atan2(p.y - centre.y, p.x - centre.x); };
    double a1 = angleOf(p1), a2 = angleOf(p2), a3 = angleOf(p3);
    // Both angles are measured counter-clockwise from the first point. With the points (1,0),
    // (0,1), (-1,0), s12 is 90 degrees and s13 is 180, so the arc runs from 0 to 180. With (0,-1)
    // as second point s12 is 270, and the ends are swapped: from 180 to 0.
    double s12 = normAngle(a2 - a1), s13 = normAngle(a3 - a1);
    // An end angle practically equal to the start counts as a full turn, and the small margin
    // absorbs rounding when two points nearly share an angle.
    double limit = s13 < 1e-12 ? kTwoPi + 1e-9 : s13 + 1e-9;
    // The arc runs counter-clockwise from start to end and must pass through the second point.
    bool forward = s12 <= limit;
    start = normAngle(forward ? a1 : a3);
    end = normAngle(forward ? a3 : a1);
    return true;
}

// One builder for two commands that store differently: LINHA adds each segment as it is clicked,
// with its own undo step, while PLINE collects points and adds one entity at the end.
std::unique_ptr<Command> cLine(bool polyline) {
    struct C : W {
        std::vector<Vec2> points;
        bool polyline = false;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->polyline = polyline;

    // Enter, closing and Esc end the same way: a polyline is added now; lines already exist.
    auto finish = [self](Editor& e, bool closing) {
        // A polyline of a single point is dropped, and closing takes effect only with three points
        // or more.
        if (self->polyline && self->points.size() >= 2) {
            e.pushUndo();
            Entity pl = makeEntity(EntPolyline, e.doc.currentLayer);
            for (Vec2 p : self->points) pl.vertices.push_back(toVec3(p));
            pl.closed = closing && self->points.size() > 2;
            e.doc.addEntity(std::move(pl));
        }
        // With the list empty, a second call adds nothing.
        self->points.clear();
    };
    auto place = [self](Vec2 p) {
        // The three records of the path move together: the points, the copy in placed and the base
        // from which the next segment starts. Undoing a point below must update all three as well.
        self->points.push_back(p);
        self->placed = self->points;
        self->hasBase = true;
        self->base = p;
    };

    c->addP("Primeiro ponto", [place](Editor&, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kStay;
        place(in.point);
        return kNext;
    });
    c->addStep(
        kStepPoint,
        [self] {
            // Closing is offered from three points on, the same limit the handler tests.
            return std::string(self->points.size() >= 3 ? "Proximo ponto [Fechar/Desfazer]"
                                                        : "Proximo ponto [Desfazer]");
        },
        [self, place, finish](Editor& e, const Input& in) -> int32_t {
            if (in.kind == kInputPoint) {
                if (!self->polyline) {
                    // The line is stored before place() runs, because place() moves the base to
                    // the new point.
                    e.pushUndo();
                    addLine(e, self->base, in.point);
                }
                place(in.point);
                return kStay;
            }
            if (in.kind == kInputEnter) {
                finish(e, false);
                return kFinish;
            }
            std::string word = in.kind == kInputText ? upperAscii(trim(in.text)) : std::string();
            if ((word == "F" || word == "C") && self->points.size() > 2) {
                if (!self->polyline) {
                    e.pushUndo();
                    addLine(e, self->base, self->points.front());
                }
                finish(e, true);
                return kFinish;
            }
            // The first point cannot be removed, so the list never becomes empty here and back()
            // stays valid. With A, B and C placed, undoing removes C, and in LINHA also the line
            // B-C, and the next segment starts at B again.
            if ((word == "D" || word == "U") && self->points.size() >= 2) {
                // A line leaves with its point. Once the undo steps run out (the oldest are
                // dropped past their cap, or a replay's floor is reached) no line can leave, so
                // the point stays with it.
                if (!self->polyline) {
                    if (!e.canUndo()) {
                        e.print("Nada para desfazer.");
                        return kStay;
                    }
                    e.undo();
                }
                self->points.pop_back();
                self->placed = self->points;
                self->base = self->points.back();
                return kStay;
            }
            e.warn("Opcao invalida.");
            return kStay;
        });
    // Esc keeps what was drawn: an unfinished polyline of two or more points is stored, open.
    c->onEsc = [finish](Editor& e) { finish(e, false); };
    c->previewFn = [self](Editor& e, Painter& p, Vec2 cursor) {
        if (self->points.empty()) return;
        p.setPen(kPreviewColor, 1, false);
        // The earlier segments need painting only for a polyline; in line mode they are already
        // entities in the drawing.
        if (self->polyline)
            for (size_t i = 1; i < self->points.size(); ++i) screenLine(e, p, self->points[i - 1], self->points[i]);
        screenLine(e, p, self->base, cursor);
    };
    return c;
}

std::unique_ptr<Command> cArc() {
    struct C : W {
        Vec2 first, second;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->addP("Ponto inicial do arco", [self](Editor&, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kStay;
        // The base follows each point, while first and second keep the values needed for the final
        // calculation.
        self->first = self->base = in.point;
        self->hasBase = true;
        return kNext;
    });
    c->addP("Segundo ponto", [self](Editor&, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kStay;
        self->second = self->base = in.point;
        return kNext;
    });
    c->addP("Ponto final", [self](Editor& e, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kStay;
        Vec2 centre;
        double r = 0, start = 0, end = 0;
        // Points on one line define no arc; the command stays here with the first two kept, so
        // another end point can be tried.
        if (!arcThroughPoints(self->first, self->second, in.point, centre, r, start, end)) {
            e.warn("Pontos colineares.");
            return kStay;
        }
        e.pushUndo();
        e.doc.addEntity(arcEntity(e, centre, r, start, end));
        return kFinish;
    });
    c->previewFn = [self](Editor& e, Painter& p, Vec2 cursor) {
        // With one point there is only a line to the cursor. With two, the cursor serves as the
        // end point, and nothing is drawn while the three are in line.
        if (self->stepIndex == 1) {
            drawRubberBand(e, p, self->first, cursor);
        } else if (self->stepIndex == 2) {
            Vec2 centre;
            double r = 0, start = 0, end = 0;
            if (arcThroughPoints(self->first, self->second, cursor, centre, r, start, end))
                drawEntity(e, p, arcEntity(e, centre, r, start, end), kPreviewColor, 1);
        }
    };
    return c;
}

std::unique_ptr<Command> cText() {
    struct C : W {
        Vec2 insertion;
        std::string text;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    // A reference to the shared values, not a copy: the height and rotation entered here become
    // the defaults of the next text command.
    TextCommandValues& values = textCommandValues();
    c->addP("Ponto de insercao do texto", [self](Editor&, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kStay;
        self->insertion = self->base = in.point;
        self->hasBase = true;
        return kNext;
    });

    // A typed number is the height ("1,5" is 1.5), not a point; a click or typed coordinates
    // give their distance from the insertion point.
    c->addStep(
         kStepPoint, [&values] { return "Altura <" + W::defaultText(values.height, false) + ">"; },
         [self, &values](Editor& e, const Input& in) -> int32_t {
             double h = values.height;
             // Enter keeps the present height, and a point gives its distance from the insertion:
             // (3,4) from (0,0) is 5. Unreadable text and other kinds of input become -1, so the
             // one test below refuses them all.
             if (in.kind == kInputPoint) h = distance(self->base, in.point);
             else if (in.kind == kInputText && !parseNum(in.text, h)) h = -1;
             else if (in.kind != kInputEnter && in.kind != kInputText) h = -1;
             // A text of no height cannot be seen or picked.
             if (!(h > 0) || !std::isfinite(h)) {
                 e.warn("Valor invalido.");
                 return kStay;
             }
             values.height = h;
             return kNext;
         })
        .acceptsNumber = true;

    c->addStep(
        kStepNumber, [&values] { return "Rotacao (graus) <" + W::defaultText(values.rotation * 180 / kPi, false) + ">"; },
        [&values](Editor& e, const Input& in) -> int32_t {
            // Any answer that is not text, Enter included, keeps the present rotation.
            if (in.kind != kInputText) return kNext;
            double r = 0;
            if (!parseTypedAngle(in.text, r) || !std::isfinite(r)) {
                e.warn("Angulo invalido.");
                return kStay;
            }
            // Kept in radians; only the prompt converts it to degrees.
            values.rotation = r;
            return kNext;
        });

    c->addStep(
        kStepText, [] { return std::string("Texto"); },
        [self, &values](Editor& e, const Input& in) -> int32_t {
            // The step repeats, so several lines can be typed in a row. Each becomes its own
            // entity with its own undo step, and an answer that is not text ends the command.
            if (in.kind != kInputText) return kFinish;
            e.pushUndo();
            Entity t = makeEntity(EntText, e.doc.currentLayer);
            t.vertices = {toVec3(self->insertion)};
            t.text = in.text;
            t.height = values.height;
            t.rotation = values.rotation;
            e.doc.addEntity(std::move(t));
            // The next line goes below: 1.6 heights along rotation - 90 degrees.
            self->insertion = polarPoint(self->insertion, values.rotation - kPi / 2, 1.6 * values.height);
            self->base = self->insertion;
            return kStay;
        });
    return c;
}

std::unique_ptr<Command> cPoint() {
    auto c = std::make_unique<W>();
    // One step that repeats: each click adds a point with its own undo step, and anything else
    // ends the command.
    c->addP("Ponto (Enter p/ terminar)", [](Editor& e, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        e.pushUndo();
        Entity pt = makeEntity(EntPoint, e.doc.currentLayer);
        pt.vertices = {toVec3(in.point)};
        e.doc.addEntity(std::move(pt));
        return kStay;
    });
    return c;
}

namespace {

// One row per command of the family.
constexpr CommandRow kDrawCommands[] = {
    {"LINHA", [] { return cLine(false); }},
    {"PLINE", [] { return cLine(true); }},
    {"ARCO", cArc},
    {"TEXTO", cText},
    {"PONTO", cPoint},
    {"ZOOM", cZoom},
    {"VISTA", cVista},
    {"EXAGERO3D", cExaggeration},
    {"CIRCULO", cCircle},
    {"RETANGULO", cRectangle},
    {"POLIGONO", cPolygon},
};

} // namespace

// Adding a command to this family takes a builder and a row in the table above; nothing else in
// this function depends on the names.
std::unique_ptr<Command> makeDrawCommands(const std::string& name) { return buildFromTable(kDrawCommands, name); }

} // namespace kz
