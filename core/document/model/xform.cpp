/*
 * Holds one geometric transform as a kind plus its parameters, and applies it either to a point or
 * to an entity. The static makers set the kind and the fields it uses, leaving the others at their
 * defaults.
 */
#include "core/document/model/xform.h"

#include "core/document/model/entity.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

Vec2 Xform::apply(Vec2 p) const {
    switch (kind) {
    case XformMove: return p + delta;
    case XformRotate: return rotateAbout(p, centre, angle);
    // With centre x 10 and factor 2, a point at x 13 goes to 10 + 3 * 2 = 16.
    case XformScale: return centre + (p - centre) * factor;
    // Any kind other than the three above is treated as a mirror, here and in applyTo.
    default: return mirrorPoint(p, p1, p2);
    }
}

void Xform::applyTo(Entity& e) const {
    switch (kind) {
    case XformMove: e.move(delta); break;
    case XformRotate: e.rotate(centre, angle); break;
    case XformScale: e.scale(centre, factor); break;
    default: e.mirror(p1, p2); break;
    }
}

Xform Xform::move(Vec2 d) {
    Xform x;
    x.kind = XformMove;
    x.delta = d;
    return x;
}

Xform Xform::rotate(Vec2 c, double a) {
    Xform x;
    x.kind = XformRotate;
    x.centre = c;
    x.angle = a;
    return x;
}

Xform Xform::scale(Vec2 c, double f) {
    Xform x;
    x.kind = XformScale;
    x.centre = c;
    x.factor = f;
    return x;
}

Xform Xform::mirror(Vec2 a, Vec2 b) {
    Xform x;
    x.kind = XformMirror;
    x.p1 = a;
    x.p2 = b;
    return x;
}

} // namespace kz
