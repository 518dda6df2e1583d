#pragma once
#include <cstdint>

#include "core/geometry/base/vec.h"

namespace kz {

struct Entity;

// What a command prints when it refuses a transform whose result would not be finite
// (Document::transformKeepsFinite).
inline constexpr const char* kTransformNotFiniteText =
    "Transformacao recusada: o resultado teria coordenadas infinitas; nada foi alterado.";

enum XformKind : int32_t { XformMove = 0, XformRotate = 1, XformScale = 2, XformMirror = 3 };

// One move, rotation, scaling or mirroring, applied to points and to whole objects.
struct Xform {
    int32_t kind = XformMove;
    Vec2 delta;        // move
    Vec2 centre;       // rotate, scale
    Vec2 p1, p2;       // mirror line
    double angle = 0;  // rotate, radians counter-clockwise
    double factor = 1; // scale

    Vec2 apply(Vec2 p) const;
    // The entity operation of this kind (move, rotate, scale or mirror).
    void applyTo(Entity& e) const;

    static Xform move(Vec2 d);
    static Xform rotate(Vec2 c, double a);
    static Xform scale(Vec2 c, double f);
    static Xform mirror(Vec2 a, Vec2 b);
};

} // namespace kz
