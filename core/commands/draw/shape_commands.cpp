/*
 * Builds the circle, rectangle and polygon commands as step machines, together with the plain
 * geometry they rest on. A step handler stores its pick in the command's own struct and returns
 * the index of the step to go to, kNext, kStay to ask again, or kFinish. Handlers and previews
 * reach that struct through the raw pointer self, which stays valid when the owning unique_ptr is
 * handed on, because the object itself does not move. Preview and commit build their entities with
 * the same functions, so the shape under the cursor matches the one added. The document changes
 * only through addShape, in the closing step of a branch, so leaving earlier adds nothing.
 */
#include "core/commands/draw/shape_commands.h"

#include <cmath>
#include <string>

#include "core/commands/api/step_machine.h"
#include "core/commands/snap/dynamic_input.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/document/text/typed_values.h"
#include "core/document/view/draw_entity.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

constexpr uint32_t kPreviewColor = 0xFFEBEBEB;

// A circle keeps its centre as its single vertex. The layer stays empty here, because
// previewEntity and addShape both fill it in, and the radius is not checked, so a preview may pass
// 0.
Entity circleEntity(Vec2 centre, double radius) {
    Entity c = makeEntity(EntCircle, "");
    c.vertices = {toVec3(centre)};
    c.radius = radius;
    return c;
}

// Takes the entity by value so that the current layer can be set on a copy; the document and its
// undo history are not touched.
void previewEntity(Editor& e, Painter& p, Entity entity) {
    entity.layer = e.doc.currentLayer;
    drawEntity(e, p, entity, kPreviewColor, 1.0);
}

// The layer is read at the moment of adding. pushUndo has to come before addEntity, or undoing
// would return to a state that already holds the shape.
void addShape(Editor& e, Entity entity) {
    entity.layer = e.doc.currentLayer;
    e.pushUndo();
    e.doc.addEntity(std::move(entity));
}

Vec2 midpoint(Vec2 a, Vec2 b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Input that is not text gives the same empty string as blank text, so callers that must tell them
// apart check in.kind first. Typing " 3p " gives "3P".
std::string upperText(const Input& in) { return in.kind == kInputText ? upperAscii(trim(in.text)) : std::string(); }

// Sets the base point that relative typed points and the dynamic display measure from.
void setBase(Command& c, Vec2 p) {
    c.base = p;
    c.hasBase = true;
}

} // namespace

void addCircle(Editor& editor, Vec2 centre, double radius) {
    // Written as a negated comparison so that NaN, which fails every ordering test, is refused as
    // well. Returning before addShape also avoids an undo step that would undo nothing.
    if (!(radius > 0) || !std::isfinite(radius)) return;
    addShape(editor, circleEntity(centre, radius));
}

bool circleThroughPoints(Vec2 p1, Vec2 p2, Vec2 p3, Vec2& centre, double& radius) {
    // With b = p2 - p1 and c = p3 - p1 the centre is p1 + u, |u| = |u - b| = |u - c|:
    // u = (|b|^2 (cy, -cx) + |c|^2 (-by, bx)) / h with h = 2 (bx cy - by cx).
    Vec2 b{p2.x - p1.x, p2.y - p1.y}, c{p3.x - p1.x, p3.y - p1.y};
    // h is four times the signed area of the triangle, so it is 0 for collinear or coincident
    // points, and the limit below is absolute, not relative to their spacing. With (0,0), (2,0)
    // and (0,2), h = 8 and sb = sc = 4, so u = (1,1) and the radius is about 1.414.
    double h = 2 * (b.x * c.y - b.y * c.x);
    if (std::fabs(h) < 1e-12) return false;
    double sb = b.x * b.x + b.y * b.y, sc = c.x * c.x + c.y * c.y;
    Vec2 u{(sb * c.y - sc * b.y) / h, (sc * b.x - sb * c.x) / h};
    // Catches an overflow in the squares or the division. centre and radius are written only after
    // this test, so a false result leaves the caller's values as they were.
    if (!std::isfinite(u.x) || !std::isfinite(u.y)) return false;
    centre = {p1.x + u.x, p1.y + u.y};
    radius = std::hypot(u.x, u.y);
    return true;
}

Entity makeRectangleEntity(Vec2 corner, double rotation, Vec2 opposite) {
    Vec2 e1{std::cos(rotation), std::sin(rotation)}, e2{-std::sin(rotation), std::cos(rotation)};
    Vec2 d{opposite.x - corner.x, opposite.y - corner.y};
    // Projects the diagonal onto the rotated axes. u and v keep their signs, so the opposite
    // corner may lie in any quadrant. For corner (0,0), rotation 90 degrees and opposite (3,4), u
    // = 4 and v = -3, giving (0,0), (0,4), (3,4), (3,0).
    double u = dot(d, e1), v = dot(d, e2);
    Entity r = makeEntity(EntPolyline, "");
    r.closed = true;
    // The order matters to cRectangle, which reads the width between vertices 0 and 1 and the
    // height between 0 and 3.
    r.vertices = {toVec3(corner), toVec3({corner.x + u * e1.x, corner.y + u * e1.y}),
                  toVec3({corner.x + u * e1.x + v * e2.x, corner.y + u * e1.y + v * e2.y}),
                  toVec3({corner.x + v * e2.x, corner.y + v * e2.y})};
    return r;
}

Entity makePolygonEntity(Vec2 centre, double sides, bool inscribed, Vec2 p) {
    double rounded = std::isfinite(sides) ? std::round(sides) : 3;
    // The limits are applied while the value is still a double, since converting one outside the
    // range of int is undefined. So 2.4 gives 3 sides, 6.5 gives 7 and 5000 gives 1024.
    int n = rounded < 3 ? 3 : rounded > kMaxPolygonSides ? kMaxPolygonSides : int(rounded);
    double r = std::hypot(p.x - centre.x, p.y - centre.y);
    double phi = std::atan2(p.y - centre.y, p.x - centre.x);
    // Here p is the middle of a side, so r is the distance to the side and the vertices lie
    // farther out and half a step round. For a square about (0,0) with p = (1,0), r becomes 1.414
    // and phi 45 degrees, which puts the vertices at (±1,±1). With n at least 3 the cosine is
    // never below 0.5.
    if (!inscribed) {
        r /= std::cos(kPi / n);
        phi += kPi / n;
    }
    Entity poly = makeEntity(EntPolyline, "");
    poly.closed = true;
    poly.vertices.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // Each angle is computed from i rather than by adding up steps, so rounding errors do not
        // build up over many sides.
        double a = phi + 2 * kPi * i / n;
        poly.vertices.push_back(toVec3({centre.x + r * std::cos(a), centre.y + r * std::sin(a)}));
    }
    return poly;
}

// Three paths share one list of steps: 0, 1 for centre and size, 0, 2, 3, 4 for three points, and
// 0, 5, 6 for a diameter. The returned numbers and the tests in previewFn are positions in the
// order of the add calls, so inserting or moving a step means renumbering both.
std::unique_ptr<Command> cCircle() {
    struct C : W {
        Vec2 center, firstPoint, secondPoint;
        bool diameterMode = false;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->addP("Centro [3P/2P]", [self](Editor& e, const Input& in) -> int32_t { // step 0
        if (in.kind == kInputPoint) {
            self->center = in.point;
            setBase(*self, in.point);
            return 1;
        }
        if (in.kind != kInputText) return kFinish;
        std::string word = upperText(in);
        if (word == "3P" || word == "3") return 2;
        if (word == "2P" || word == "2") return 5;
        e.warn("Opcao invalida.");
        return kStay;
    });
    c->addStep(
         kStepPoint, [self] { return std::string(self->diameterMode ? "Diametro" : "Raio [Diametro]"); },
         [self](Editor& e, const Input& in) -> int32_t { // step 1
             // Clicked distances and typed numbers are both scaled by this factor: 10 in diameter
             // mode makes a radius of 5. After "D" the step stays put, and its prompt is a
             // function so that the wording follows the mode.
             double factor = self->diameterMode ? 0.5 : 1.0;
             if (in.kind == kInputPoint) {
                 addCircle(e, self->center, distance(self->center, in.point) * factor);
                 return kFinish;
             }
             if (in.kind != kInputText) return kStay;
             if (upperText(in) == "D") {
                 self->diameterMode = true;
                 return kStay;
             }
             double v = 0;
             if (!parseNum(in.text, v)) return kStay;
             addCircle(e, self->center, v * factor);
             return kFinish;
         })
        .acceptsNumber = true;
    c->addP("Primeiro ponto do circulo", [self](Editor&, const Input& in) -> int32_t { // step 2
        if (in.kind != kInputPoint) return kFinish;
        self->firstPoint = in.point;
        setBase(*self, in.point);
        return 3;
    });
    c->addP("Segundo ponto", [self](Editor&, const Input& in) -> int32_t { // step 3
        if (in.kind != kInputPoint) return kFinish;
        self->secondPoint = in.point;
        setBase(*self, in.point);
        return 4;
    });
    c->addP("Terceiro ponto", [self](Editor& e, const Input& in) -> int32_t { // step 4
        if (in.kind != kInputPoint) return kFinish;
        Vec2 centre;
        double r = 0;
        // Staying here keeps the first two points, so only the third has to be picked again.
        if (!circleThroughPoints(self->firstPoint, self->secondPoint, in.point, centre, r)) {
            e.warn("Pontos colineares.");
            return kStay;
        }
        addCircle(e, centre, r);
        return kFinish;
    });
    c->addP("Primeira extremidade do diametro", [self](Editor&, const Input& in) -> int32_t { // step 5
        if (in.kind != kInputPoint) return kFinish;
        self->firstPoint = in.point;
        setBase(*self, in.point);
        return 6;
    });
    c->addP("Segunda extremidade do diametro", [self](Editor& e, const Input& in) -> int32_t { // step 6
        // Two coincident ends give a radius of 0, which addCircle ignores; the command ends all
        // the same.
        if (in.kind == kInputPoint)
            addCircle(e, midpoint(self->firstPoint, in.point), distance(self->firstPoint, in.point) / 2);
        return kFinish;
    });
    // The cases follow the step indices above. A third point collinear with the first two draws
    // nothing, without the warning a click would give.
    c->previewFn = [self](Editor& e, Painter& p, Vec2 x) {
        if (self->stepIndex == 1) {
            double r = distance(self->center, x) * (self->diameterMode ? 0.5 : 1.0);
            previewEntity(e, p, circleEntity(self->center, r));
        } else if (self->stepIndex == 3) {
            drawRubberBand(e, p, self->firstPoint, x);
        } else if (self->stepIndex == 4) {
            Vec2 centre;
            double r = 0;
            if (circleThroughPoints(self->firstPoint, self->secondPoint, x, centre, r))
                previewEntity(e, p, circleEntity(centre, r));
        } else if (self->stepIndex == 6) {
            previewEntity(e, p, circleEntity(midpoint(self->firstPoint, x), distance(self->firstPoint, x) / 2));
        }
    };
    return c;
}

std::unique_ptr<Command> cRectangle() {
    struct C : W {
        Vec2 corner;
        double width = 10, height = 5, rotation = 0;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    // The opposite corner of a width-by-height rectangle in the quadrant of q (0 counts as positive).
    auto quadrantCorner = [self](Vec2 q) {
        Vec2 e1{std::cos(self->rotation), std::sin(self->rotation)},
            e2{-std::sin(self->rotation), std::cos(self->rotation)};
        Vec2 d{q.x - self->corner.x, q.y - self->corner.y};
        // Only the side of each rotated axis on which q lies counts, not its distance. With corner
        // (0,0), no rotation and 10 by 5, a click at (-3,2) gives (-10,5).
        double su = dot(d, e1) < 0 ? -1 : 1, sv = dot(d, e2) < 0 ? -1 : 1;
        return Vec2{self->corner.x + su * self->width * e1.x + sv * self->height * e2.x,
                    self->corner.y + su * self->width * e1.y + sv * self->height * e2.y};
    };
    c->addP("Primeiro canto", [self](Editor&, const Input& in) -> int32_t { // step 0
        if (in.kind != kInputPoint) return kFinish;
        self->corner = in.point;
        setBase(*self, in.point);
        return 1;
    });
    c->addP("Canto oposto (ou @dx,dy) [Dimensoes/Rotacao]", [self](Editor& e, const Input& in) -> int32_t { // 1
        if (in.kind == kInputPoint) {
            Entity r = makeRectangleEntity(self->corner, self->rotation, in.point);
            // Measured on the finished vertices because the sides may be rotated, and before the
            // move below hands the entity over.
            double u = distance(r.vertices[0].xy(), r.vertices[1].xy());
            double v = distance(r.vertices[0].xy(), r.vertices[3].xy());
            addShape(e, std::move(r));
            e.print("Retangulo " + formatComma(u, 3) + " x " + formatComma(v, 3));
            return kFinish;
        }
        if (in.kind != kInputText) return kFinish;
        std::string word = upperText(in);
        // The first letter is enough. D leads through steps 2 to 4, while R goes to step 5 and
        // comes back here, so a rotation set first applies to both ways of giving the size.
        if (!word.empty() && word[0] == 'D') return 2;
        if (!word.empty() && word[0] == 'R') return 5;
        return kStay;
    });
    // The fields are bound by address, so quadrantCorner reads the values typed here when step 4
    // runs.
    c->addNum("Largura", &self->width); // step 2
    c->addNum("Altura", &self->height); // step 3
    c->addP("Clique o quadrante (lado) do retangulo", [self, quadrantCorner](Editor& e, const Input& in) -> int32_t {
        if (in.kind == kInputPoint)
            addShape(e, makeRectangleEntity(self->corner, self->rotation, quadrantCorner(in.point)));
        return kFinish;
    }); // step 4
    c->addP("Angulo de rotacao (graus ou clique)",
            [self](Editor&, const Input& in) -> int32_t { // step 5
                if (in.kind == kInputPoint) {
                    // The angle from the first corner to the click, in radians like the typed one;
                    // a click on the corner itself gives 0.
                    self->rotation = std::atan2(in.point.y - self->corner.y, in.point.x - self->corner.x);
                    return 1;
                }
                double a = 0;
                if (in.kind == kInputText && parseTypedAngle(trim(in.text), a)) {
                    self->rotation = a;
                    return 1;
                }
                return kStay;
            })
        .acceptsNumber = true;
    c->previewFn = [self, quadrantCorner](Editor& e, Painter& p, Vec2 x) {
        if (self->stepIndex == 1) previewEntity(e, p, makeRectangleEntity(self->corner, self->rotation, x));
        else if (self->stepIndex == 4)
            previewEntity(e, p, makeRectangleEntity(self->corner, self->rotation, quadrantCorner(x)));
        else if (self->stepIndex == 5) drawRubberBand(e, p, self->corner, x);
    };
    return c;
}

std::unique_ptr<Command> cPolygon() {
    struct C : W {
        double sides = 6;
        Vec2 center;
        bool inscribed = true;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->addWholeNum("Numero de lados", &self->sides);                            // step 0
    c->addP("Centro do poligono", [self](Editor&, const Input& in) -> int32_t { // step 1
        if (in.kind != kInputPoint) return kFinish;
        self->center = in.point;
        setBase(*self, in.point);
        return kNext;
    });
    c->addStep(
        kStepNumber, [] { return std::string("[Inscrito/Circunscrito] no circulo <I>"); },
        [self](Editor&, const Input& in) -> int32_t { // step 2
            std::string word = upperText(in);
            // Only a word starting with C selects circumscribed. Enter and any other word mean
            // inscribed, so this step never asks twice.
            self->inscribed = word.empty() || word[0] != 'C';
            return kNext;
        });
    c->addP("Raio (clique define tambem a rotacao)",
            [self](Editor& e, const Input& in) -> int32_t { // step 3
                if (in.kind == kInputPoint) {
                    addShape(e, makePolygonEntity(self->center, self->sides, self->inscribed, in.point));
                    return kFinish;
                }
                double v = 0;
                if (in.kind != kInputText || !parseNum(in.text, v) || !(v > 0)) return kStay;
                // A typed radius carries no direction, so a point straight above the centre stands
                // in for the click. An inscribed polygon then has a vertex at the top, a
                // circumscribed one the middle of a side.
                Vec2 north{self->center.x, self->center.y + v};
                addShape(e, makePolygonEntity(self->center, self->sides, self->inscribed, north));
                return kFinish;
            })
        .acceptsNumber = true;
    c->previewFn = [self](Editor& e, Painter& p, Vec2 x) {
        // With the cursor on the centre there is neither a radius nor a direction to draw from.
        if (self->stepIndex == 3 && distance(self->center, x) > 1e-9)
            previewEntity(e, p, makePolygonEntity(self->center, self->sides, self->inscribed, x));
    };
    return c;
}

} // namespace kz
