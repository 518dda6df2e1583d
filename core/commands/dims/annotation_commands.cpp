// CHAMADA (a leader with its text), COTADECLIV (a slope label between two points) and COTAAREA
// (area and perimeter inside a closed contour): plain entities drawn with the sizes, colour and
// layer of the current dimension style.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/commands/api/typed_answer.h"
#include "core/commands/dims/dim_builders.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/dim_style.h"
#include "core/document/model/dim_text.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text_metrics.h"
#include "core/geometry/base/geom2d.h"
#include "core/geometry/edit/region_area.h"
#include "core/paint/painter.h"

namespace kz {

namespace {

// An entity of the label on the style's layer (made in the dimensions' colour when missing).
Entity labelEntity(Editor& ed, int32_t type) {
    // This dimension serves only as a pattern for layer and colour and is not added to the
    // document.
    const Entity like = newDimension(ed, 0);
    if (!ed.doc.findLayer(like.layer)) ed.doc.ensureLayer(like.layer, 3);
    Entity e = makeEntity(type, like.layer);
    e.color = like.color;
    return e;
}

// The callers treat the position as the left end of the text, and subtract the width themselves to
// centre it or to place it on the left.
void addText(Editor& ed, const std::string& s, Vec2 at, double height, double rotation) {
    Entity t = labelEntity(ed, EntText);
    t.vertices = {toVec3(at)};
    t.text = s;
    t.height = height;
    t.rotation = rotation;
    ed.doc.addEntity(t);
}

// A filled triangle: the tip, then the two corners of its base, `back` from the tip, each
// `side` off the axis.
void addArrow(Editor& ed, Vec2 tip, Vec2 back, Vec2 side) {
    Entity h = labelEntity(ed, EntHatch);
    h.text = "SOLID";
    h.height = 1.0;
    h.loops = {{tip, tip + back + side, tip + back - side}};
    ed.doc.addEntity(h);
}

// ---- CHAMADA ----
struct Leader : W {
    Vec2 tip, textPoint;
};

void makeLeader(Editor& ed, const Leader& c, const std::string& s) {
    const DimStyle st = ed.doc.currentDimStyle();
    const Vec2 t = c.tip, p = c.textPoint;
    const double d = distance(p, t);
    // Tested before pushUndo, so a leader without length leaves neither entities nor an empty undo
    // step. It also keeps 1 / d below finite.
    if (d < 1e-9) return;
    // g is the side of the tip on which the text lies, 1 for right and -1 for left. With a gap of
    // 1 and a text 10 wide, the shelf is 12 long and the text sits 1 in from each end.
    const double g = p.x >= t.x ? 1 : -1, w = textWidth(s, st.textHeight);
    ed.pushUndo();
    Entity line = labelEntity(ed, EntPolyline);
    line.vertices = {toVec3(t), toVec3(p), {p.x + g * (2 * st.textGap + w), p.y, 0}};
    ed.doc.addEntity(line);
    // The unit vector from the tip towards the text, so the arrow's body lies along the leader.
    // Each half of its base is a sixth of the arrow size: size 3 gives an arrow 3 long and 1 wide.
    const Vec2 v = (p - t) * (1 / d);
    addArrow(ed, t, v * st.arrowSize, Vec2{-v.y, v.x} * (st.arrowSize / 6));
    const Vec2 at = g > 0 ? Vec2{p.x + st.textGap, p.y + st.textGap} : Vec2{p.x - (w + st.textGap), p.y + st.textGap};
    addText(ed, s, at, st.textHeight, 0);
    ed.markChanged();
}

// ---- COTADECLIV ----
struct Slope : W {
    Vec2 firstPoint, secondPoint;
    double firstHeight = 0, secondHeight = 0;
    bool fromSurface = false;
};

// The terrain surface's height at p: the first surface not derived from a design.
bool terrainHeight(const Editor& ed, Vec2 p, double& z) {
    const int i = terrainSurfaceIndex(ed);
    if (i < 0 || size_t(i) >= ed.doc.surfaces.size()) return false;
    double h = 0;
    // The height is written to z only on success, so a failed lookup leaves the caller's value as
    // it was. A height that is not finite counts as none.
    if (!ed.doc.surfaces[size_t(i)].elevationAt(p, h) || !std::isfinite(h)) return false;
    z = h;
    return true;
}

void makeSlope(Editor& ed, const Slope& c) {
    const DimStyle st = ed.doc.currentDimStyle();
    const Vec2 p1 = c.firstPoint, p2 = c.secondPoint;
    const double z1 = c.firstHeight, z2 = c.secondHeight;
    const double len = distance(p1, p2);
    if (len < 1e-9) return;
    const double dh = z2 - z1;
    // The line runs downhill whatever the order of the picks, and the arrow goes at its low end.
    // With equal heights the second point counts as high and the arrow is left out.
    const Vec2 high = dh >= 0 ? p2 : p1, low = dh >= 0 ? p1 : p2;
    const Vec2 u = (low - high) * (1 / len);
    ed.pushUndo();
    Entity line = labelEntity(ed, EntLine);
    line.vertices = {toVec3(high, std::max(z1, z2)), toVec3(low, std::min(z1, z2))};
    ed.doc.addEntity(line);
    if (std::fabs(dh) > 1e-9) addArrow(ed, low, u * -st.arrowSize, Vec2{-u.y, u.x} * (st.arrowSize / 6));
    // The label shows the slope without a sign, while the printed message keeps the sign from
    // first to second point. Heights 100 and 102 over 50 m give 4% and 1:25,0. A nearly level line
    // has no ratio, as that would divide by almost zero.
    const double grade = dh / len * 100, c100 = std::fabs(grade);
    const std::string ratio = c100 > 1e-6 ? " (1:" + formatComma(100 / c100, 1) + ")" : std::string();
    const std::string label = "i = " + formatComma(c100, 2) + "%" + ratio + "   dH = " + formatComma(std::fabs(dh), 3) +
        "   L = " + formatComma(len, 3);
    double g = std::atan2(p2.y - p1.y, p2.x - p1.x);
    // Turns the text by half a turn when it would read upside down: 135 degrees becomes -45. The
    // result lies above -90 and up to 90 degrees, so a vertical label reads upwards.
    if (g > kPi / 2) g -= kPi;
    else if (g <= -kPi / 2) g += kPi;
    const double w = textWidth(label, st.textHeight);
    const Vec2 dir{std::cos(g), std::sin(g)}, left{-dir.y, dir.x};
    // Starts half the text width back from the midpoint along the slope, then moves off the line
    // by the gap.
    addText(ed, label, (p1 + p2) * 0.5 - dir * (w / 2) + left * st.textGap, st.textHeight, g);
    ed.markChanged();
    ed.print("Declividade " + formatComma(grade, 3) + "% (" + formatComma(std::atan(dh / len) * 180 / kPi, 3) +
             " graus), desnivel " + formatComma(dh, 3) + " em " + formatComma(len, 3) + " m" +
             (c.fromSurface ? " - cotas da superficie." : "."));
}

// ---- COTAAREA ----
int32_t areaLabel(Editor& ed, const Input& in) {
    if (in.kind != kInputPicked) return kFinish;
    const Entity* e = ed.doc.findEntity(in.objectId);
    if (!e) return kStay;
    double area = 0, perimeter = 0;
    // The centre of the box is exact for a circle. It also serves hatches, and polylines whose
    // area is too small for a centroid.
    const Box ext = entityExtents(*e);
    Vec2 centre{(ext.xmin + ext.xmax) / 2, (ext.ymin + ext.ymax) / 2};
    if (e->type == EntCircle) {
        area = kPi * e->radius * e->radius;
        perimeter = kTwoPi * e->radius;
    } else if (e->type == EntPolyline && e->vertices.size() >= 3) {
        double s = 0, cx = 0, cy = 0;
        const size_t n = e->vertices.size();
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = e->vertices[i].xy(), b = e->vertices[(i + 1) % n].xy();
            // Shoelace sum: s ends as twice the signed area, and the centroid is the weighted sum
            // over 3 * s. For a square of side 2 at the origin s is 8, the area 4 and the centroid
            // x 24 / 24 = 1. The direction of drawing does not matter, since both signs flip
            // together.
            const double c = a.x * b.y - b.x * a.y;
            s += c;
            cx += (a.x + b.x) * c;
            cy += (a.y + b.y) * c;
        }
        area = std::fabs(s) / 2;
        // The area sum closes the outline, so for an open polyline the missing side is added to
        // the perimeter to match.
        perimeter = e->length() + (e->closed ? 0 : distance(e->vertices.back().xy(), e->vertices.front().xy()));
        if (std::fabs(s) > 1e-12) centre = {cx / (3 * s), cy / (3 * s)};
    } else if (e->type == EntHatch) {
        area = regionArea(e->loops);
        perimeter = e->length();
    } else {
        ed.print("Escolha um contorno fechado.");
        return kStay;
    }
    const DimStyle st = ed.doc.currentDimStyle();
    // Taken after the contour has been accepted, so a wrong pick leaves no undo step.
    ed.pushUndo();
    std::string first = "A = " + formatComma(area, 2) + " m2";
    // From one hectare up the area is also given in hectares: 25000 m2 adds 2,5000 ha.
    if (area >= 10000) first += " (" + formatComma(area / 10000, 4) + " ha)";
    const std::string second = "P = " + formatComma(perimeter, 2) + " m";
    const double h = st.textHeight;
    // The two lines sit on either side of the centre, 0.3 of the text height above it and 1.4
    // below. At height 2 that is 0.6 up and 2.8 down.
    addText(ed, first, {centre.x - textWidth(first, h) / 2, centre.y + 0.3 * h}, h, 0);
    addText(ed, second, {centre.x - textWidth(second, h) / 2, centre.y - 1.4 * h}, h, 0);
    ed.markChanged();
    ed.print(first + "   " + second);
    // Stays on the same step, so several contours can be labelled in a row.
    return kStay;
}

} // namespace

std::unique_ptr<Command> leaderCommand() {
    auto c = std::make_unique<Leader>();
    Leader* self = c.get();
    c->addP("Ponta da seta (o que esta sendo indicado)", [self](Editor&, const Input& in) {
        if (in.kind != kInputPoint) return kFinish;
        self->tip = in.point;
        self->hasBase = true;
        self->base = in.point;
        return kNext;
    });
    c->addP("Posicao do texto", [self](Editor&, const Input& in) {
        if (in.kind != kInputPoint) return kFinish;
        self->textPoint = in.point;
        return kNext;
    });
    c->addStep(kStepText, [] { return std::string("Texto da chamada"); }, [self](Editor& ed, const Input& in) {
        // Nothing is written to the document before this step, so ending without a text leaves the
        // drawing as it was.
        if (typedText(in)) makeLeader(ed, *self, in.text);
        return kFinish;
    });
    c->previewFn = [self](Editor& ed, Painter& p, Vec2 cursor) {
        // The preview line makes sense only at step 1, when the tip is known and the text point is
        // not.
        if (self->stepIndex != 1) return;
        p.setPen(0xFFC8C8C8u, 1.0, true);
        ed.drawWorldLine(p, self->tip, cursor);
    };
    return c;
}

std::unique_ptr<Command> slopeCommand() {
    auto c = std::make_unique<Slope>();
    Slope* self = c.get();
    c->addP("Primeiro ponto", [self](Editor& ed, const Input& in) {
        if (in.kind != kInputPoint) return kFinish;
        self->firstPoint = in.point;
        self->hasBase = true;
        self->base = in.point;
        // Records whether the first height came from the terrain. The command can skip the height
        // questions only if the second point finds one too.
        self->fromSurface = terrainHeight(ed, in.point, self->firstHeight);
        return kNext;
    });
    c->addP("Segundo ponto", [self](Editor& ed, const Input& in) {
        if (in.kind != kInputPoint) return kFinish;
        self->secondPoint = in.point;
        const bool found = terrainHeight(ed, in.point, self->secondHeight);
        if (found && self->fromSurface) {
            makeSlope(ed, *self);
            return kFinish;
        }
        // At least one height is missing, so both are asked. A height that was found already sits
        // in the field its step is bound to. The flag is cleared so that the message does not
        // credit the surface.
        self->fromSurface = false;
        return kNext;
    });
    c->addNum("Cota do primeiro ponto", &self->firstHeight);
    c->addNum("Cota do segundo ponto", &self->secondHeight, false, [self](Editor& ed) {
        makeSlope(ed, *self);
        return kFinish;
    });
    return c;
}

std::unique_ptr<Command> areaLabelCommand() {
    auto c = std::make_unique<W>();
    c->addStep(kStepPick, [] { return std::string("Selecione a polilinha fechada, circulo ou hachura (Enter = fim)"); },
               areaLabel);
    return c;
}

} // namespace kz
