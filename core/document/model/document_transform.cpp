#include <algorithm>
#include <cmath>
#include <utility>

#include "core/document/model/document.h"

namespace kz {

namespace {

void transformSurface(Surface& s, const Xform& x) {
    for (Vec3& v : s.vertices) {
        Vec2 p = x.apply(v.xy());
        v.x = p.x;
        v.y = p.y;
    }
    if (x.kind == XformMirror)  // a reflection turns triangles clockwise; swap to keep them counter-clockwise
        for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) std::swap(s.triangles[t + 1], s.triangles[t + 2]);
    for (Contour& c : s.contours) {
        for (Vec2& p : c.points) p = x.apply(p);
        boxContourRuns(c);
    }
    double mirrorAngle = 2 * std::atan2(x.p2.y - x.p1.y, x.p2.x - x.p1.x);
    for (ContourLabel& l : s.contourLabels) {
        Vec2 p = x.apply({l.x, l.y});
        l.x = p.x;
        l.y = p.y;
        if (x.kind == XformRotate) l.angle += x.angle;
        else if (x.kind == XformMirror) l.angle = mirrorAngle - l.angle;
    }
    s.buildBorder();
}

// "name (2)", "name (3)" ... the first that no item of the list is called.
template <class V>
std::string copyName(const V& items, const std::string& name) {
    for (int n = 2;; ++n) {
        std::string candidate = name + " (" + std::to_string(n) + ")";
        bool used = std::any_of(items.begin(), items.end(), [&](const auto& x) { return x.name == candidate; });
        if (!used) return candidate;
    }
}

} // namespace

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
        for (Vec2& p : a->pis) p = x.apply(p);
        if (x.kind == XformScale) {
            for (double& r : a->radii) r *= x.factor;
            for (double& l : a->spiralLengths) l *= x.factor;
        }
        a->rebuildElements();
        return true;
    }
    if (Surface* s = findSurface(id)) {
        transformSurface(*s, x);
        return true;
    }
    return false;
}

int32_t Document::duplicateObject(int32_t id) {
    if (id == 0) return 0;
    if (const Entity* src = std::as_const(*this).findEntity(id)) {
        Entity copy = *src;
        if (copy.group != 0) {
            auto mapped = copyGroupMap.find(copy.group);
            if (mapped != copyGroupMap.end()) {
                copy.group = mapped->second;
            } else {
                auto named = groups.find(copy.group);
                std::string name = (named != groups.end() ? named->second : std::string()) + " (copia)";
                int32_t g = addGroup(name, true);
                copyGroupMap[copy.group] = g;
                copy.group = g;
            }
        }
        return addEntity(std::move(copy)).id;
    }
    if (const CogoPoint* src = findPoint(id)) {
        CogoPoint copy = *src;
        int32_t largest = 0;
        for (const CogoPoint& p : points) largest = std::max(largest, p.number);
        copy.number = largest == INT32_MAX ? largest : std::max(1, largest + 1);
        copy.id = nextId++;
        points.push_back(std::move(copy));
        return points.back().id;
    }
    if (const Alignment* src = findAlignment(id)) {
        Alignment copy = *src;
        copy.id = nextId++;
        copy.profilePlaced = false;
        copy.name = copyName(alignments, src->name);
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
