/*
 * Turns a window drag into a selection of entities, COGO points, alignments and surfaces. Objects
 * are tested in the screen-aligned frame, where the dragged rectangle is an upright box even in a
 * rotated plan, while the spatial index is queried in drawing coordinates. Every object taken
 * lands in the editor's selection; a final pass widens that selection to whole groups, and the
 * totals are then printed.
 */
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_segments.h"
#include "core/document/input/picking.h"
#include "core/document/view/view.h"
#include "core/document/view/pick_index.h"

namespace kz {

namespace {

// The rectangle of a window selection in the screen-aligned frame.
struct Frame {
    double c = 1, s = 0;
    bool turned = false;

    // Rotation by the plan angle from drawing to screen frame; out() applies the transpose, which
    // for a rotation is the inverse, so out(in(p)) gives p back up to rounding. With no turn both
    // return p untouched and cost no trigonometry.
    Vec2 in(Vec2 p) const { return turned ? Vec2{p.x * c - p.y * s, p.x * s + p.y * c} : p; }
    Vec2 out(Vec2 p) const { return turned ? Vec2{p.x * c + p.y * s, -p.x * s + p.y * c} : p; }
};

bool inside(const Box& inner, const Box& outer) {
    return inner.xmin >= outer.xmin && inner.xmax <= outer.xmax && inner.ymin >= outer.ymin && inner.ymax <= outer.ymax;
}

// Proper intersection of ab and cd with both parameters in [0, 1].
bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    // Solves a + t*r = c + u*q. Parallel segments have no single solution and count as not
    // crossing, collinear overlap included.
    Vec2 r = b - a, q = d - c;
    double den = cross(r, q);
    if (std::fabs(den) < 1e-12) return false;
    double t = cross(c - a, q) / den, u = cross(c - a, r) / den;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

// Catches a segment that passes right through with both ends outside. With R from (0,0) to
// (10,10), the segment (-5,5) to (15,5) is parallel to the bottom edge but meets the right one at
// t = 0.75, u = 0.5.
bool crossesEdge(Vec2 a, Vec2 b, const Box& R) {
    Vec2 k[4] = {{R.xmin, R.ymin}, {R.xmax, R.ymin}, {R.xmax, R.ymax}, {R.xmin, R.ymax}};
    for (int i = 0; i < 4; ++i)
        if (segmentsCross(a, b, k[i], k[(i + 1) % 4])) return true;
    return false;
}

// The result encloses the turned box, so it can be larger than the object itself; selectWindow
// uses it as a last resort.
Box turnedBox(const Frame& f, const Box& b) {
    Box t;
    t.add(f.in({b.xmin, b.ymin}));
    t.add(f.in({b.xmax, b.ymin}));
    t.add(f.in({b.xmax, b.ymax}));
    t.add(f.in({b.xmin, b.ymax}));
    return t;
}

} // namespace

void Editor::selectWindow(Vec2 c2) {
    mouseDrag.windowPending = false;
    Frame f;
    if (planRotation != 0) {
        f.turned = true;
        f.c = std::cos(planRotation);
        f.s = std::sin(planRotation);
    }
    Vec2 a = f.in(mouseDrag.windowCorner), b = f.in(c2);
    Box R;
    R.add(a);
    R.add(b);
    // Dragging leftwards on screen makes a crossing selection, which also takes objects partly
    // inside; dragging rightwards takes enclosed ones. The comparison needs the screen frame,
    // since in a rotated plan drawing x does not run along the screen.
    bool crossing = b.x < a.x;

    // The drawing-space box around the turned rectangle covers more than the rectangle, so index
    // hits are only candidates and are tested again against R.
    Box query;
    if (f.turned) {
        query.add(f.out({R.xmin, R.ymin}));
        query.add(f.out({R.xmax, R.ymin}));
        query.add(f.out({R.xmax, R.ymax}));
        query.add(f.out({R.xmin, R.ymax}));
    } else {
        query = R;
    }

    size_t found = 0;
    auto take = [&](int32_t id) {
        selection.insert(id);
        ++found;
    };

    std::vector<int32_t> hits;
    queryRect(query, hits);
    std::vector<Segment> segs;
    for (int32_t i : hits) {
        const Entity& e = std::as_const(doc.entities)[size_t(i)];
        if (!doc.isVisible(e)) continue;
        const Box& world = pickIndex->entityGrid.boxes[size_t(i)];
        bool needSegments = f.turned || crossing;
        // Left stale from an earlier entity when not needed; the only later read is in the
        // crossing branch, which implies a fresh fill.
        if (needSegments) segs = entitySegments(e);
        Box B = world;
        if (f.turned) {
            // Turning the stored box would inflate it and could miss an enclosed entity, so the
            // box is rebuilt from the turned geometry.
            B = Box{};
            for (const Segment& s : segs) {
                B.add(f.in(s.a));
                B.add(f.in(s.b));
            }
            for (const Vec3& v : e.vertices) B.add(f.in(v.xy()));
            if (!B.valid()) B = turnedBox(f, world);
        }
        if (!B.valid()) continue;
        if (inside(B, R)) {
            take(e.id);
            continue;
        }
        if (!crossing || !B.intersects(R)) continue;
        // The first vertex lets an entity without segments be hit too.
        bool hit = !e.vertices.empty() && R.contains(f.in(e.vertices[0].xy()));
        for (size_t k = 0; !hit && k < segs.size(); ++k) {
            Vec2 p = f.in(segs[k].a), q = f.in(segs[k].b);
            hit = R.contains(p) || R.contains(q) || crossesEdge(p, q, R);
        }
        if (hit) take(e.id);
    }

    assignIdsForWindow(*this, query);
    queryPointRect(query, hits);
    for (int32_t i : hits) {
        const CogoPoint& p = doc.points[size_t(i)];
        if (!R.contains(f.in({p.easting, p.northing}))) continue;
        const PointGroup* g = doc.groupOfPoint(p);
        if (g && !g->visible) continue;
        take(p.id);
    }

    for (const Alignment& al : doc.alignments) {
        if (al.pis.empty()) continue;
        bool all = true, any = false;
        for (Vec2 v : al.pis) {
            bool in = R.contains(f.in(v));
            all = all && in;
            any = any || in;
        }
        // An alignment is tested on its PIs and the straight legs between them; the legs are
        // checked only when no PI lies inside.
        bool hit = crossing ? any : all;
        for (size_t k = 1; crossing && !hit && k < al.pis.size(); ++k)
            hit = crossesEdge(f.in(al.pis[k - 1]), f.in(al.pis[k]), R);
        if (hit) take(al.id);
    }

    for (const Surface& s : doc.surfaces) {
        if (s.vertices.empty()) continue;
        Box B;
        for (const Vec3& v : s.vertices) B.add(f.in(v.xy()));
        if (inside(B, R)) {
            take(s.id);
            continue;
        }
        if (!crossing || !B.intersects(R)) continue;
        for (const auto& edge : s.borderEdges) {
            if (edge.first < 0 || size_t(edge.first) >= s.vertices.size()) continue;
            if (R.contains(f.in(s.vertices[size_t(edge.first)].xy()))) {
                take(s.id);
                // Stops at the first hit, or found would count the surface once per border vertex.
                break;
            }
        }
    }

    selectGroupMembers();
    // found counts objects hit, including those selected before, and leaves out members added
    // through groups, so the two totals may differ.
    print(std::to_string(found) + " encontrado(s), " + std::to_string(selection.size()) + " selecionado(s)");
}

void Editor::selectGroupMembers() {
    // Groups that no entity carries are removed, so a drawing without groups needs no scan.
    if (doc.groups.empty() || selection.empty()) return;
    const EntityList& entities = doc.entities;
    // Two passes, because a member drawn before the selected entity would be missed in one. Group
    // 0 means no group.
    std::set<int32_t> groups;
    for (const Entity& e : entities)
        if (e.group != 0 && selection.count(e.id)) groups.insert(e.group);
    if (groups.empty()) return;
    for (const Entity& e : entities)
        if (e.group != 0 && groups.count(e.group) && doc.isVisible(e)) selection.insert(e.id);
}

} // namespace kz
