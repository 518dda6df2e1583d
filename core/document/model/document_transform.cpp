/*
 * Moves, copies, erases and checks the objects of a drawing by id, across entities, COGO points,
 * surfaces and alignments. The batch methods prepare the id list once, as a set and where needed
 * as places in the lists, while transformObject and duplicateObject handle one id through the find
 * methods. After a transform, derived data such as surface borders and alignment elements is built
 * again from the moved geometry. transformKeepsFinite tries the steps on copies and leaves the
 * drawing as it is, so it can be asked before a transform is applied.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "core/document/model/document.h"
#include "core/document/model/group_remap.h"
#include "core/document/model/group_ids.h"
#include "core/document/model/id_places.h"
#include "core/document/model/id_set.h"
#include "core/document/model/point_numbers.h"
#include "core/document/model/point_source.h"

namespace kz {

namespace {

// Only x and y change; elevations keep their value under every transform, scaling included.
void transformSurface(Surface& s, const Xform& x) {
    for (Vec3& v : s.vertices) {
        Vec2 p = x.apply(v.xy());
        v.x = p.x;
        v.y = p.y;
    }
    if (x.kind == XformMirror) // a reflection turns triangles clockwise; swap to keep them counter-clockwise
        for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) std::swap(s.triangles[t + 1], s.triangles[t + 2]);
    for (Contour& c : s.contours) {
        for (Vec2& p : c.points) p = x.apply(p);
        // Has to follow the loop above, since the points have just moved.
        boxContourRuns(c);
    }
    // Twice the direction of the mirror line: a direction a mirrored in a line at m comes out at
    // 2m - a. With a line at 45 degrees, a label at 30 degrees turns to 60.
    double mirrorAngle = 2 * std::atan2(x.p2.y - x.p1.y, x.p2.x - x.p1.x);
    for (ContourLabel& l : s.contourLabels) {
        Vec2 p = x.apply({l.x, l.y});
        l.x = p.x;
        l.y = p.y;
        // Transforms of other kinds leave label angles alone.
        if (x.kind == XformRotate) l.angle += x.angle;
        else if (x.kind == XformMirror) l.angle = mirrorAngle - l.angle;
    }
    s.buildBorder();
}

// "name (2)", "name (3)" ... the first that no item of the list is called.
template <class V> std::string copyName(const V& items, const std::string& name) {
    // Counting starts at 2: with "Eixo" and "Eixo (2)" in the list, copying "Eixo" gives "Eixo
    // (3)", and copying "Eixo (2)" gives "Eixo (2) (2)".
    for (int n = 2;; ++n) {
        std::string candidate = name + " (" + std::to_string(n) + ")";
        bool used = std::any_of(items.begin(), items.end(), [&](const auto& x) { return x.name == candidate; });
        if (!used) return candidate;
    }
}

void transformAlignment(Alignment& a, const Xform& x) {
    for (Vec2& p : a.pis) p = x.apply(p);
    // Radii and spiral lengths are distances, so only a scale changes them.
    if (x.kind == XformScale) {
        for (double& r : a.radii) r *= x.factor;
        for (double& l : a.spiralLengths) l *= x.factor;
    }
    // Comes last, so that the elements are built from the new PIs, radii and lengths.
    a.rebuildElements();
}

// Erases the members from the first one on, found through const access (see eraseId).
template <class V> void eraseMembers(V& items, const IdSet& set) {
    // Searching through a const view leaves a list without members untouched; non-const iterators
    // are asked for only once something is to be erased.
    const V& view = items;
    auto member = [&set](const auto& x) { return set.has(x.id); };
    const auto first = std::find_if(view.begin(), view.end(), member);
    if (first == view.end()) return;
    const auto from = items.begin() + (first - view.begin());
    items.erase(std::remove_if(from, items.end(), member), items.end());
}

// A copy's group is named after its source group, marked as a copy.
std::function<std::string(int32_t)> copiedGroupName(const std::map<int32_t, std::string>& groups) {
    // Holds the map by reference, so groups has to outlive the returned function. A source without
    // a name gives just " (copia)".
    return [&groups](int32_t source) {
        auto named = groups.find(source);
        return (named != groups.end() ? named->second : std::string()) + " (copia)";
    };
}

// The steps applied to a point; false when a coordinate that was finite is no longer.
bool stepsKeepFinite(Vec2 p, const std::vector<Xform>& steps) {
    const bool wasFinite[2] = {std::isfinite(p.x), std::isfinite(p.y)};
    for (const Xform& x : steps) p = x.apply(p);
    // x and y are judged apart: an x that was infinite before passes, while a y that overflows
    // fails.
    return (!wasFinite[0] || std::isfinite(p.x)) && (!wasFinite[1] || std::isfinite(p.y));
}

// Numbers of an entity that a transform may change, in a fixed order.
template <class Visit> void visitNumbers(const Entity& e, Visit&& visit) {
    for (const Vec3& v : e.vertices) {
        visit(v.x);
        visit(v.y);
    }
    for (const auto& loop : e.loops)
        for (const Vec2& p : loop) {
            visit(p.x);
            visit(p.y);
        }
    visit(e.origin.x);
    visit(e.origin.y);
    visit(e.radius);
    visit(e.angle1);
    visit(e.angle2);
    visit(e.height);
    visit(e.rotation);
}

size_t nonFiniteNumbers(const Entity& e) {
    size_t n = 0;
    visitNumbers(e, [&n](double v) { n += std::isfinite(v) ? 0 : 1; });
    return n;
}

// Applies the steps to a copy held in `scratch` (reused, so that its lists keep their room) and
// compares: a step may carry an infinity along, never make a new one.
bool stepsKeepFinite(const Entity& e, const std::vector<Xform>& steps, Entity& scratch) {
    scratch = e;
    for (const Xform& x : steps) x.applyTo(scratch);
    // An entity that came with one infinite radius counts 1 before and 1 after, and passes; a new
    // infinity makes it 2 and fails.
    return nonFiniteNumbers(scratch) <= nonFiniteNumbers(e);
}

bool stepsKeepFinite(const Surface& s, const std::vector<Xform>& steps) {
    for (const Vec3& v : s.vertices)
        if (!stepsKeepFinite(v.xy(), steps)) return false;
    for (const Contour& c : s.contours)
        for (const Vec2& p : c.points)
            if (!stepsKeepFinite(p, steps)) return false;
    return true;
}

bool stepsKeepFinite(const Alignment& a, const std::vector<Xform>& steps) {
    for (const Vec2& p : a.pis)
        if (!stepsKeepFinite(p, steps)) return false;
    // Radii and spiral lengths follow the scale steps.
    const auto scaled = [&steps](double v) {
        // A value that was already infinite or NaN is not held against the steps. A radius of
        // 1e308 scaled by 10 overflows and gives false.
        if (!std::isfinite(v)) return true;
        for (const Xform& x : steps)
            if (x.kind == XformScale) v *= x.factor;
        return std::isfinite(v);
    };
    return std::all_of(a.radii.begin(), a.radii.end(), scaled) &&
        std::all_of(a.spiralLengths.begin(), a.spiralLengths.end(), scaled);
}

// The check over the objects `member` accepts.
template <class Member>
bool objectsKeepFinite(const Document& d, const std::vector<Xform>& steps, const Member& member) {
    Entity scratch;
    for (const Entity& e : d.entities.items())
        if (member(e.id) && !stepsKeepFinite(e, steps, scratch)) return false;
    for (const CogoPoint& p : d.points)
        if (member(p.id) && !stepsKeepFinite(Vec2{p.easting, p.northing}, steps)) return false;
    for (const Surface& s : d.surfaces)
        if (member(s.id) && !stepsKeepFinite(s, steps)) return false;
    for (const Alignment& a : d.alignments)
        if (member(a.id) && !stepsKeepFinite(a, steps)) return false;
    return true;
}

} // namespace

// True for an empty list. Checks only the listed objects, and stops at the first that fails.
bool Document::transformKeepsFinite(const std::vector<int32_t>& ids, const std::vector<Xform>& steps) const {
    if (ids.empty()) return true;
    const IdSet set(ids);
    const IdPlaces at = idPlaces(*this, ids);
    Entity scratch;
    for (size_t i : at.entities)
        if (!stepsKeepFinite(entities.items()[i], steps, scratch)) return false;
    for (size_t i : at.points)
        if (!stepsKeepFinite(Vec2{points[i].easting, points[i].northing}, steps)) return false;
    for (const Surface& s : surfaces)
        if (set.has(s.id) && !stepsKeepFinite(s, steps)) return false;
    for (const Alignment& a : alignments)
        if (set.has(a.id) && !stepsKeepFinite(a, steps)) return false;
    return true;
}

bool Document::transformKeepsFinite(const std::vector<Xform>& steps) const {
    return objectsKeepFinite(*this, steps, [](int32_t) { return true; });
}

// An id may belong to any of the four kinds, so each list is filtered by the same set; ids found
// nowhere are ignored.
void Document::eraseObjects(const std::vector<int32_t>& ids) {
    if (ids.empty()) return;
    const IdSet set(ids);
    eraseMembers(entities, set);
    eraseMembers(points, set);
    eraseMembers(surfaces, set);
    eraseMembers(alignments, set);
}

void Document::transformObjects(const std::vector<int32_t>& ids, const Xform& x) {
    if (ids.empty()) return;
    const IdSet set(ids);
    const IdPlaces at = idPlaces(*this, ids);
    for (size_t i : at.entities) x.applyTo(entities[i]);
    for (size_t i : at.points) {
        CogoPoint& p = points[i];
        Vec2 q = x.apply({p.easting, p.northing});
        p.easting = q.x;
        p.northing = q.y;
    }
    // Walked once against the set, so an id listed twice still transforms its alignment or surface
    // once.
    for (Alignment& a : alignments)
        if (set.has(a.id)) transformAlignment(a, x);
    for (Surface& s : surfaces)
        if (set.has(s.id)) transformSurface(s, x);
}

// The result has one entry per id, in the order of ids, with 0 where nothing was copied. The ids
// are expected in ascending order, because the loop walks the sorted places with cursors that
// never go back: for entities 9 then 4, the cursor has already passed 4 and that entry becomes 0.
// An id listed twice is copied twice.
std::vector<int32_t> Document::duplicateObjects(const std::vector<int32_t>& ids, const Xform& x) {
    std::vector<int32_t> copies;
    if (ids.empty()) return copies;
    const IdSet set(ids);
    // Where each listed entity and COGO point sits, in id order.
    std::vector<std::pair<int32_t, size_t>> at, pointAt;
    const IdPlaces places = idPlaces(*this, ids);
    for (size_t i : places.entities) at.push_back({entities.items()[i].id, i});
    for (size_t i : places.points) pointAt.push_back({points[i].id, i});
    std::sort(at.begin(), at.end());
    std::sort(pointAt.begin(), pointAt.end());
    std::vector<int32_t> others; // surfaces and alignments, few: copied one by one
    for (const Surface& sf : surfaces)
        if (set.has(sf.id)) others.push_back(sf.id);
    for (const Alignment& a : alignments)
        if (set.has(a.id)) others.push_back(a.id);
    // One remap serves the whole loop; duplicateObject makes its own for its single entity, over
    // the same copyGroupMap.
    GroupRemap copyGroup(*this, copyGroupMap, copiedGroupName(groups));
    PointNumbers numbers(points);
    // Copies of points need numbers of their own: none is made when there are not enough left.
    if (!numbers.roomFor(pointAt.size())) return std::vector<int32_t>(ids.size(), 0);

    // No exact reserve: that would make every later addition move the whole list again; the
    // list's own geometric growth moves it at most once here.
    size_t ne = 0, np = 0;
    for (int32_t id : ids) {
        while (ne < at.size() && at[ne].first < id) ++ne;
        while (np < pointAt.size() && pointAt[np].first < id) ++np;
        if (ne < at.size() && at[ne].first == id) {
            // Copied by value and changed before it is added: addEntity may move the list, and a
            // reference into it would no longer hold.
            Entity copy = entities.items()[at[ne].second];
            copy.group = copyGroup(copy.group);
            x.applyTo(copy);
            copies.push_back(addEntity(std::move(copy)).id);
        } else if (np < pointAt.size() && pointAt[np].first == id) {
            CogoPoint copy = points[pointAt[np].second];
            dropPointSource(copy);
            copy.number = numbers.take();
            copy.id = nextId++;
            Vec2 q = x.apply({copy.easting, copy.northing});
            copy.easting = q.x;
            copy.northing = q.y;
            points.push_back(std::move(copy));
            copies.push_back(points.back().id);
        } else if (std::find(others.begin(), others.end(), id) != others.end()) {
            // duplicateObject leaves the copy where the original lies; the transform then moves
            // the copy only.
            const int32_t copy = duplicateObject(id);
            if (copy != 0) transformObject(copy, x);
            copies.push_back(copy);
        } else {
            copies.push_back(0);
        }
    }
    return copies;
}

// The kinds are tried in turn and the first match ends the search; false means that no object has
// the id.
bool Document::transformObject(int32_t id, const Xform& x) {
    if (id == 0) return false;
    if (Entity* e = findEntity(id)) {
        x.applyTo(*e);
        return true;
    }
    if (CogoPoint* p = findPoint(id)) {
        Vec2 q = x.apply({p->easting, p->northing});
        p->easting = q.x;
        p->northing = q.y;
        return true;
    }
    if (Alignment* a = findAlignment(id)) {
        transformAlignment(*a, x);
        return true;
    }
    if (Surface* s = findSurface(id)) {
        transformSurface(*s, x);
        return true;
    }
    return false;
}

// Makes the copy at the place of the original; moving it is left to the caller. Returns the new
// id, or 0 when the id is unknown or no point number is left.
int32_t Document::duplicateObject(int32_t id) {
    if (id == 0) return 0;
    if (const Entity* src = std::as_const(*this).findEntity(id)) {
        Entity copy = *src;
        copy.group = GroupRemap(*this, copyGroupMap, copiedGroupName(groups))(copy.group);
        return addEntity(std::move(copy)).id;
    }
    if (const CogoPoint* src = findPoint(id)) {
        CogoPoint copy = *src;
        dropPointSource(copy);
        copy.number = PointNumbers(points).take();
        if (copy.number == 0) return 0; // no number left for it
        // The id is taken from nextId after this check, so a failed copy uses none up.
        copy.id = nextId++;
        points.push_back(std::move(copy));
        return points.back().id;
    }
    if (const Alignment* src = findAlignment(id)) {
        Alignment copy = *src;
        copy.id = nextId++;
        copy.profilePlaced = false;
        copy.name = copyName(alignments, src->name);
        // src points into this list, so its name is read before push_back, which may move the
        // items.
        alignments.push_back(std::move(copy));
        return alignments.back().id;
    }
    if (const Surface* src = findSurface(id)) {
        Surface copy = *src;
        copy.id = nextId++;
        copy.name = copyName(surfaces, src->name);
        surfaces.push_back(std::move(copy));
        return surfaces.back().id;
    }
    return 0;
}

} // namespace kz
