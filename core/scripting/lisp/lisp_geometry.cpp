// Geometry and survey builtins that compute without the drawing: POLAR, DISTANCE, ANGLE, INTERS,
// AZIMUTE, FMTAZ, FMTEST, and the point reading every builtin shares.
#include <cmath>
#include <string>
#include <vector>

#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/geom2d.h"
#include "core/scripting/lisp/lisp.h"
#include "core/scripting/lisp/lisp_builtins.h"
#include "core/scripting/lisp/lisp_points.h"

namespace kz {

namespace {

// Up to four elements of a point candidate; false when one is not a number.
bool pointNumbers(const LPtr& value, double (&out)[3], int& count) {
    // The count is checked before storing, so a fourth element fails the candidate without writing
    // past out[2]. Fewer than two numbers also fail. A dotted tail ends the walk unread: (1 2 . 3)
    // counts as the 2D point (1 2). After false, out may be partly filled.
    count = 0;
    if (!lispIsCons(value)) return false;
    for (const LObj* c = value.get(); c && c->type == LType::List; c = c->cdr.get()) {
        if (count == 3 || !lispIsNumber(c->car)) return false;
        out[count++] = lispNumber(c->car);
    }
    return count >= 2;
}

Vec2 flat(Vec3 p) { return {p.x, p.y}; }

} // namespace

// Uses the same reader as lispToPoint, so a value accepted here converts there without throwing.
bool isLispPoint(const LPtr& value) {
    double xyz[3];
    int n = 0;
    return pointNumbers(value, xyz, n);
}

// Gives a 2D point z = 0, so (3 4) becomes (3, 4, 0); anything pointNumbers rejects ends in a
// LispError.
Vec3 lispToPoint(const LPtr& value) {
    double xyz[3] = {0, 0, 0};
    int n = 0;
    if (!pointNumbers(value, xyz, n)) throw LispError("ponto esperado");
    return {xyz[0], xyz[1], n == 3 ? xyz[2] : 0.0};
}

void defineGeometryBuiltins(Lisp& lisp) {
    lisp.defineBuiltin("POLAR", [](Lisp&, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 3, "POLAR");
        const Vec3 p = lispToPoint(args[0]);
        const double a = lispNumber(args[1]), d = lispNumber(args[2]);
        // The angle is in radians, counterclockwise from +x, and moves the point in plan only; the
        // base point's z is carried over. From (1 2 7), angle 0 and distance 5 give (6 2 7).
        return lispList({lispReal(p.x + d * std::cos(a)), lispReal(p.y + d * std::sin(a)), lispReal(p.z)});
    });
    lisp.defineBuiltin("DISTANCE", [](Lisp&, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 2, "DISTANCE");
        const Vec3 a = lispToPoint(args[0]), b = lispToPoint(args[1]);
        // Measured in space: from (0 0), read with z = 0, to (3 4 12) is 13.
        const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
        return lispReal(std::sqrt(dx * dx + dy * dy + dz * dz));
    });
    lisp.defineBuiltin("ANGLE", [](Lisp&, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 2, "ANGLE");
        const Vec3 a = lispToPoint(args[0]), b = lispToPoint(args[1]);
        // Direction in plan, z ignored. atan2 answers in [-pi, pi] and normAngle moves that to [0,
        // 2 pi): straight down is -pi/2 and comes out as 3 pi/2.
        return lispReal(normAngle(std::atan2(b.y - a.y, b.x - a.x)));
    });
    lisp.defineBuiltin("AZIMUTE", [](Lisp&, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 2, "AZIMUTE");
        const Vec3 a = lispToPoint(args[0]), b = lispToPoint(args[1]);
        // The differences are passed to atan2 in the reverse order of ANGLE, which measures
        // clockwise from +y (north). A point due east gives pi/2 here and 0 from ANGLE.
        return lispReal(normAngle(std::atan2(b.x - a.x, b.y - a.y)));
    });
    lisp.defineBuiltin("INTERS", [](Lisp&, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 4, "INTERS");
        const Vec2 p1 = flat(lispToPoint(args[0])), p2 = flat(lispToPoint(args[1]));
        const Vec2 p3 = flat(lispToPoint(args[2])), p4 = flat(lispToPoint(args[3]));
        // The crossing must lie on both segments unless a fifth argument is given and is nil; then
        // the lines are taken as endless.
        const bool onSegments = args.size() < 5 || args[4];
        const double rx = p2.x - p1.x, ry = p2.y - p1.y, sx = p4.x - p3.x, sy = p4.y - p3.y;
        const double qx = p3.x - p1.x, qy = p3.y - p1.y;
        // Solves p1 + t*r = p3 + u*s with cross products. For (0,0)-(4,0) and (1,-1)-(1,1): den =
        // 4*2 = 8, t = 2/8 = 0.25, u = 4/8 = 0.5, so the crossing is (1, 0).
        const double den = rx * sy - ry * sx;
        // Written as a negated >= because a NaN fails every comparison and so leaves here too,
        // before the division.
        if (!(std::fabs(den) >= 1e-12)) return nullptr; // parallel (or not finite)
        const double t = (qx * sy - qy * sx) / den, u = (qx * ry - qy * rx) / den;
        // t and u run from 0 to 1 along each segment; the 1e-9 slack keeps crossings at an end
        // point that rounding pushed just outside.
        if (onSegments && (t < -1e-9 || t > 1.000000001 || u < -1e-9 || u > 1.000000001)) return nullptr;
        return lispPointList({p1.x + t * rx, p1.y + t * ry});
    });
    lisp.defineBuiltin("FMTAZ", [](Lisp&, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 1, "FMTAZ");
        return lispString(formatDms(normAngle(lispNumber(args[0]))));
    });
    lisp.defineBuiltin("FMTEST", [](Lisp&, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 1, "FMTEST");
        const double d = lispNumber(args[0]);
        // A missing or nil second argument both mean 20.
        const double length = args.size() > 1 && args[1] ? lispNumber(args[1]) : 20.0;
        return lispString(stationText(d, length));
    });
}

} // namespace kz
