/*
 * Finds ends of lines, open polylines and arcs that come close to other geometry without touching
 * it, marks them, and moves them onto it if the user agrees. The first step takes the largest gap
 * and runs findLooseEnds, which fills the list in the command object and draws the marks; the
 * second passes the answer to joinLooseEnds, which works through that list. Both rely on
 * searchTarget, so an end is judged by the same rules when it is found and when it is moved. Marks
 * live on a layer of their own that the search ignores, and deleteMarks recognises them by tag,
 * position and size.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/commands/checkends/loose_ends.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_segments.h"
#include "core/document/text/number_text.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

constexpr const char* kMarkLayer = "VERIFICACAO";
// The tag in a mark circle's text field: only marks so tagged (and their labels) are ours to delete.
constexpr const char* kMarkTag = "PONTASSOLTAS:";
// Carries the results of the search step over to the question step. Entities are remembered by id,
// since the marks are added to and erased from the drawing in between.
class C : public W {
public:
    double maxGap = 1;
    std::vector<LooseEnd> looseEnds;
    int32_t freeEnds = 0;
};

// Angles are in radians and vertices[0] is the centre, so the arc must have at least one vertex.
Vec2 arcPoint(const Entity& a, double angle) {
    return a.vertices[0].xy() + Vec2{std::cos(angle), std::sin(angle)} * a.radius;
}

// The number beside each point tells joinLooseEnds how to move it: 0 or more is a vertex index, -1
// the start of an arc and -2 its end. An open polyline of 5 vertices gives 0 and 4; closed
// polylines and other types have no ends.
std::vector<std::pair<int32_t, Vec2>> endsOf(const Entity& e) {
    const size_t n = e.vertices.size();
    if (e.type == EntLine && n >= 2) return {{0, e.vertices[0].xy()}, {1, e.vertices[1].xy()}};
    if (e.type == EntPolyline && !e.closed && n >= 2)
        return {{0, e.vertices[0].xy()}, {int32_t(n - 1), e.vertices[n - 1].xy()}};
    if (e.type == EntArc && n >= 1) return {{-1, arcPoint(e, e.angle1)}, {-2, arcPoint(e, e.angle2)}};
    return {};
}

bool candidateLayer(const Document& doc, const Entity& e) { return doc.isVisible(e) && e.layer != kMarkLayer; }

// The nearest connection for one end of entity `self`; joined when something passes exactly through it.
void searchTarget(Editor& ed, const Entity& self, int32_t endIndex, Vec2 p, double g, double& best, Vec2& target,
                  bool& joined) {
    // This huge value means "nothing found", so the callers' test of best against g fails without
    // a separate flag.
    best = 1e300;
    joined = false;
    std::vector<int32_t> hits;
    // The box is a square around p, so hits may lie farther away than g, for instance in its
    // corners. The callers therefore compare best with g again.
    ed.queryRect({p.x - g, p.y - g, p.x + g, p.y + g}, hits);
    const std::vector<Entity>& all = ed.doc.entities.items();
    std::vector<const Entity*> cands;
    for (int32_t i : hits) {
        // Hits are positions in the entity list, not ids.
        if (i < 0 || size_t(i) >= all.size()) continue;
        const Entity& k = all[size_t(i)];
        if (!candidateLayer(ed.doc, k) || k.type == EntText || k.type == EntDimension || k.type == EntHatch) continue;
        cands.push_back(&k);
    }
    for (const Entity* k : cands) {
        std::vector<Vec2> vs;
        if (k->id == self.id) {
            // A polyline may meet its own opposite end, which catches an almost closed outline.
            // With two vertices that end is just the other side of the same segment, so it is left
            // out.
            const size_t n = self.vertices.size();
            if (self.type == EntPolyline && n >= 3) vs.push_back(self.vertices[endIndex == 0 ? n - 1 : 0].xy());
        } else if (k->type == EntLine || k->type == EntPolyline) {
            for (const Vec3& v : k->vertices) vs.push_back(v.xy());
        } else if (k->type == EntArc && !k->vertices.empty()) {
            vs = {arcPoint(*k, k->angle1), arcPoint(*k, k->angle2)};
        } else if (k->type == EntPoint && !k->vertices.empty()) {
            vs.push_back(k->vertices[0].xy());
        }
        for (Vec2 v : vs) {
            const double d = distance(v, p);
            // An exact touch sets the flag but does not end the search, so callers must test
            // joined before they use best or target.
            if (d < 1e-9) joined = true;
            else if (d < best) {
                best = d;
                target = v;
            }
        }
    }
    // Second pass, over the curves and segments between the vertices. It comes after the vertices
    // so that best already holds the nearest one and a vertex can be preferred.
    for (const Entity* k : cands) {
        if (k->id == self.id) continue;
        if ((k->type == EntCircle || k->type == EntArc) && !k->vertices.empty()) {
            const double d = k->distanceTo(p);
            if (d < 1e-9) {
                joined = true;
            } else if (d < best - 1e-12 && d <= g) {
                const Vec2 c = k->vertices[0].xy();
                best = d;
                // The nearest point of the circle lies in the direction from its centre to p:
                // centre (0, 0), radius 5 and p (5.2, 0) give (5, 0).
                target = arcPoint(*k, std::atan2(p.y - c.y, p.x - c.x));
            }
        } else if (k->type == EntLine || k->type == EntPolyline || k->type == EntPoint || k->type == EntInsert) {
            for (const Segment& s : entitySegments(*k)) {
                const Vec2 d = s.b - s.a;
                const double len2 = dot(d, d);
                // Projects p onto the segment and clamps to its ends; a segment of almost no
                // length uses its first point, which avoids dividing by zero. For (0, 0) to (10,
                // 0) and p (4, 0.3), t is 40 / 100 = 0.4, the foot (4, 0) and the distance 0.3.
                const double t = std::clamp(len2 > 1e-9 ? dot(p - s.a, d) / len2 : 0.0, 0.0, 1.0);
                const Vec2 q = s.a + d * t;
                const double dist = distance(q, p);
                if (dist < 1e-9) joined = true;
                else if (dist < 0.999 * best - 1e-12) {
                    best = dist;
                    target = q;
                }
            }
        }
    }
}

bool isOwnCircle(const Entity& e) { return e.type == EntCircle && e.layer == kMarkLayer && e.text == kMarkTag; }

// Deletes the marks of a check: the tagged circles and the labels placed beside them. Anything
// else on the layer is the user's and stays.
void deleteMarks(Editor& ed) {
    // Circles are collected first because a label carries no tag and is known by its place beside
    // one. The pointers stay good because nothing is erased until both loops are done.
    std::vector<const Entity*> circles;
    for (const Entity& e : std::as_const(ed.doc.entities))
        if (isOwnCircle(e)) circles.push_back(&e);
    std::vector<int32_t> doomed;
    for (const Entity& e : std::as_const(ed.doc.entities)) {
        if (isOwnCircle(e)) {
            doomed.push_back(e.id);
            continue;
        }
        if (e.type != EntText || e.layer != kMarkLayer || e.text.rfind("folga ", 0) != 0 || e.vertices.empty())
            continue;
        for (const Entity* c : circles) {
            const double r = c->radius;
            // Offset and height repeat the factors findLooseEnds draws with and must change
            // together with them: radius 2 puts the label at (2.4, 1.2) from the centre with
            // height 1.8. A label that was moved or resized no longer matches and stays.
            const Vec2 at = c->vertices[0].xy() + Vec2{1.2 * r, 0.6 * r};
            if (distance(at, e.vertices[0].xy()) <= 1e-9 * std::max(1.0, r) &&
                std::fabs(e.height - 0.9 * r) <= 1e-9 * std::max(1.0, r)) {
                doomed.push_back(e.id);
                break;
            }
        }
    }
    ed.doc.eraseObjects(doomed);
}

int32_t findLooseEnds(C& c, Editor& ed) {
    // A gap of zero or less becomes this tiny positive one, so the search box never turns inside
    // out.
    const double g = std::max(c.maxGap, 1e-9);
    c.looseEnds.clear();
    c.freeEnds = 0;
    const std::vector<Entity> all = ed.doc.entities.items();
    for (const Entity& e : all) {
        if (!candidateLayer(ed.doc, e)) continue;
        for (const auto& [i, p] : endsOf(e)) {
            double best = 0;
            Vec2 target;
            bool joined = false;
            searchTarget(ed, e, i, p, g, best, target, joined);
            if (joined) continue;
            if (best <= g) {
                // Two ends facing each other are each other's target and turn up twice. The second
                // is dropped, so the pair is marked and counted once.
                bool mirrored = false;
                for (const LooseEnd& l : c.looseEnds)
                    if (distance(l.end, target) <= 1e-9 && distance(l.target, p) <= 1e-9) mirrored = true;
                if (!mirrored) c.looseEnds.push_back({e.id, i, p, target, best});
            } else {
                ++c.freeEnds;
            }
        }
    }
    // Taken after the search and before the first change. joinLooseEnds adds no step of its own,
    // so this one also holds the state from before the joins.
    ed.pushUndo();
    deleteMarks(ed);
    if (c.looseEnds.empty()) {
        ed.print("Nenhuma ponta quase ligada dentro de " + formatComma(g, 4) +
                 ": as ligacoes existentes sao exatas. Pontas livres (sem nada por perto): " +
                 std::to_string(c.freeEnds) + ".");
        return kFinish;
    }
    ed.doc.ensureLayer(kMarkLayer, 1);
    // The marks grow when the view is zoomed out, so that they can still be seen: with a gap of
    // 0.5 and a viewScale of 4 the radius is 2, not 0.5.
    const double r = std::max(g, 8 / ed.viewScale);
    double largest = 0;
    for (const LooseEnd& l : c.looseEnds) {
        largest = std::max(largest, l.gap);
        Entity circle = makeEntity(EntCircle, kMarkLayer);
        circle.vertices = {toVec3(l.end)};
        circle.radius = r;
        circle.text = kMarkTag;
        ed.doc.addEntity(std::move(circle));
        Entity label = makeEntity(EntText, kMarkLayer);
        label.vertices = {toVec3(l.end + Vec2{1.2 * r, 0.6 * r})};
        label.height = 0.9 * r;
        // deleteMarks looks for the same "folga " prefix. Very small gaps get more decimals, since
        // 0.00004 would read as zero with four.
        label.text = "folga " + formatComma(l.gap, l.gap < 0.001 ? 6 : 4);
        ed.doc.addEntity(std::move(label));
    }
    ed.warn(std::to_string(c.looseEnds.size()) + " ponta(s) NAO ligada(s) de verdade (folga maxima " +
             formatComma(largest, 6) +
             "), marcadas em vermelho na camada VERIFICACAO. Pontas livres: " + std::to_string(c.freeEnds) + ".");
    return kNext;
}

// Moves one arc end onto p: the arc through its other end, p and its middle point, so that the
// end really lands there; false when the three points are (nearly) in a line.
bool moveArcEnd(Entity& arc, bool start, Vec2 p) {
    const double sweep = arcSweep(arc);
    const Vec2 other = arcPoint(arc, start ? arc.angle2 : arc.angle1);
    const Vec2 mid = arcPoint(arc, arc.angle1 + sweep / 2);
    // a, b and e follow the arc from its start through the middle to its end, whichever end is
    // being moved.
    const Vec2 a = start ? p : other, b = mid, e = start ? other : p;
    const double d = 2 * cross(b - a, e - a);
    // d is four times the signed area of the triangle and the divisor below. Returning here leaves
    // the arc untouched.
    if (std::fabs(d) < 1e-12) return false;
    const double a2 = dot(a, a), b2 = dot(b, b), e2 = dot(e, e);
    // Centre of the circle through the three points: (1, 0), (0, 1) and (-1, 0) give d = 4 and the
    // centre (0, 0).
    const Vec2 c{(a2 * (b.y - e.y) + b2 * (e.y - a.y) + e2 * (a.y - b.y)) / d,
                 (a2 * (e.x - b.x) + b2 * (a.x - e.x) + e2 * (b.x - a.x)) / d};
    const auto angleOf = [c](Vec2 q) { return normAngle(std::atan2(q.y - c.y, q.x - c.x)); };
    // The middle point keeps the arc on the same side: counter-clockwise from a through b to e.
    const bool ccw = cross(b - a, e - a) > 0;
    arc.vertices[0].x = c.x;
    arc.vertices[0].y = c.y;
    arc.radius = distance(c, a);
    arc.angle1 = angleOf(ccw ? a : e);
    arc.angle2 = angleOf(ccw ? e : a);
    return true;
}

int32_t joinLooseEnds(C& c, Editor& ed, const Input& in) {
    // Input that is not text counts as yes, the default the prompt offers.
    std::string answer = in.kind == kInputText ? in.text : std::string("S");
    for (char& ch : answer) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    // Done before the answer is examined, so the marks go whether the user accepts or declines.
    deleteMarks(ed);
    if (answer != "S" && answer != "SIM") {
        ed.print("Nada alterado (marcas removidas).");
        return kFinish;
    }
    int32_t n = 0;
    const double g = std::max(c.maxGap, 1e-9);
    for (const LooseEnd& l : c.looseEnds) {
        Entity* e = ed.doc.findEntity(l.entityId);
        if (!e) continue;
        // Earlier joins may have moved what this end was to meet: look again from where it is now.
        std::vector<std::pair<int32_t, Vec2>> ends = endsOf(*e);
        Vec2 now = l.end;
        for (const auto& [i, p] : ends)
            if (i == l.endIndex) now = p;
        double best = 0;
        Vec2 target = l.target;
        bool joined = false;
        searchTarget(ed, *e, l.endIndex, now, g, best, target, joined);
        // Moving one end may already have closed this gap, or carried its target out of reach;
        // such an end is left alone and not counted.
        if (joined || best > g) continue;
        if (l.endIndex >= 0 && size_t(l.endIndex) < e->vertices.size()) {
            e->vertices[size_t(l.endIndex)].x = target.x;
            e->vertices[size_t(l.endIndex)].y = target.y;
            ++n;
        } else if (e->type == EntArc && (l.endIndex == -1 || l.endIndex == -2)) {
            // Works on a copy that replaces the arc only on success, so an arc that cannot be bent
            // to the target keeps its shape and is not counted.
            Entity moved = *e;
            if (moveArcEnd(moved, l.endIndex == -1, target)) {
                *e = moved;
                ++n;
            }
        }
    }
    ed.print(std::to_string(n) + " ponta(s) corrigida(s): agora as linhas compartilham exatamente o mesmo ponto.");
    return kFinish;
}

} // namespace

std::unique_ptr<Command> cCheckEnds() {
    auto c = std::make_unique<C>();
    // The handlers are stored in the command and point back to it; handing over the unique_ptr
    // does not move the object, so the pointer stays good.
    C* self = c.get();
    c->onStart = [self](Editor& ed) {
        // The proposed gap follows the zoom, within 0.001 and 1: a viewScale of 100 proposes 0.12,
        // while 4 would give 3 and is cut to 1.
        self->maxGap = std::clamp(12 / ed.viewScale, 0.001, 1.0);
        return true;
    };
    W::Step& gap = c->addNum("Folga maxima considerada \"quase ligada\" (unidades do desenho)", &self->maxGap, false,
                             [self](Editor& ed) { return findLooseEnds(*self, ed); });
    (void)gap;
    c->addStep(
         kStepNumber,
         [] { return std::string("Corrigir (mover cada ponta para o ponto de ligacao)? [Sim/Nao] <Sim>"); }, nullptr)
        .machineHandler = [](W& m, Editor& ed, const Input& in) { return joinLooseEnds(static_cast<C&>(m), ed, in); };
    return c;
}

} // namespace kz
