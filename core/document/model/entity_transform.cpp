/*
 * Moves, turns, scales and mirrors an entity in place. The x and y of the vertices are mapped for
 * every type while z stays as it is; a switch on the type then adjusts the fields whose meaning
 * differs between types, such as angles, heights and a hatch's loops. A type that keeps a
 * direction or a length in a field needs that field handled in each of these switches, or it stays
 * behind while the vertices change.
 */
#include <cmath>

#include "core/document/model/entity.h"
#include "core/document/model/entity_fields.h"
#include "core/document/text/text_metrics.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

void Entity::move(Vec2 d) {
    for (Vec3& v : vertices) {
        v.x += d.x;
        v.y += d.y;
    }
    // Loops and origin are shifted whatever the type, whereas the other transforms touch them for
    // hatches alone.
    for (auto& loop : loops)
        for (Vec2& p : loop) p += d;
    origin += d;
}

void Entity::rotate(Vec2 c, double t) {
    for (Vec3& v : vertices) {
        Vec2 r = rotateAbout(v.xy(), c, t);
        v.x = r.x;
        v.y = r.y;
    }
    switch (type) {
    case EntHatch:
        for (auto& loop : loops)
            for (Vec2& p : loop) p = rotateAbout(p, c, t);
        origin = rotateAbout(origin, c, t);
        rotation = normAngle(rotation + t);
        break;
    case EntArc:
        angle1 = normAngle(angle1 + t);
        angle2 = normAngle(angle2 + t);
        break;
    case EntDimension:
        if (style == 5) {
            angle1 = normAngle(angle1 + t);
            angle2 = normAngle(angle2 + t);
        }
        rotation = normAngle(rotation + t);
        break;
    case EntText:
    case EntInsert: rotation = normAngle(rotation + t); break;
    default: break;
    }
}

void Entity::scale(Vec2 c, double s) {
    auto scaled = [&](Vec2 p) { return c + (p - c) * s; };
    for (Vec3& v : vertices) {
        Vec2 r = scaled(v.xy());
        v.x = r.x;
        v.y = r.y;
    }
    // angle1 is a length or a factor for hatches and inserts and must grow with s; for an arc it
    // is a direction, which a uniform scale keeps.
    switch (type) {
    case EntHatch:
        for (auto& loop : loops)
            for (Vec2& p : loop) p = scaled(p);
        origin = scaled(origin);
        height *= s; // pattern scale
        angle1 *= s; // USER spacing (hatchUserSpacing); the transparency stays
        break;
    case EntInsert:
        height *= s; // X scale
        angle1 *= s; // Y scale
        break;
    default:
        radius *= s;
        if (type == EntText) height *= s;
        break;
    }
}

void Entity::mirror(Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    // The angle of the mirror line: a reflection turns a direction t into 2 * phi - t, so a line
    // at 45 degrees takes direction 0 to 90.
    double phi = std::atan2(d.y, d.x);
    bool hadPoint = !vertices.empty();
    // Taken before the vertices are reflected, because the text case needs the baseline as it was
    // drawn.
    Vec2 oldAnchor = hadPoint ? vertices[0].xy() : Vec2{};

    for (Vec3& v : vertices) {
        Vec2 r = mirrorPoint(v.xy(), a, b);
        v.x = r.x;
        v.y = r.y;
    }
    switch (type) {
    case EntHatch:
        for (auto& loop : loops) {
            for (Vec2& p : loop) p = mirrorPoint(p, a, b);
            // Reversing the order after the reflection keeps each loop's orientation.
            std::vector<Vec2> rev(loop.rbegin(), loop.rend());
            loop.swap(rev);
        }
        origin = mirrorPoint(origin, a, b);
        rotation = normAngle(2 * phi - rotation);
        break;
    case EntArc: {
        // A reflection reverses the sense of the arc, so start and end trade places to keep it
        // counter-clockwise. Mirrored in a vertical line (phi = 90 degrees), an arc from 0 to 90
        // runs from 180 - 90 = 90 to 180 - 0 = 180.
        double a1 = angle1;
        angle1 = normAngle(2 * phi - angle2);
        angle2 = normAngle(2 * phi - a1);
        break;
    }
    case EntDimension:
        if (style == 5) {
            double a1 = angle1;
            angle1 = normAngle(2 * phi - angle2);
            angle2 = normAngle(2 * phi - a1);
        }
        rotation = normAngle(2 * phi - rotation);
        break;
    case EntInsert: {
        rotation = normAngle(2 * phi - rotation);
        // A rotation alone cannot express a reflection, so the sign of the Y scale carries it;
        // mirroring twice in the same line restores both.
        setInsertScales(*this, insertScaleX(*this), -insertScaleY(*this));
        break;
    }
    case EntText: {
        if (!hadPoint) break;
        // Kept readable: the mirrored text runs left to right between the mirrored
        // ends of its baseline as drawn (its widest line).
        double w = widestLineWidth(text, height);
        Vec2 endOld = oldAnchor + Vec2{std::cos(rotation), std::sin(rotation)} * w;
        Vec2 e = mirrorPoint(endOld, a, b);
        Vec2 p = vertices[0].xy();
        // The left end becomes the anchor, which keeps rotation between -90 and 90 degrees. A text
        // from x = 0 to 10 mirrored in the line x = 20 has its ends at 40 and 30, so the anchor
        // goes to 30 and the rotation is 0.
        if (p.x <= e.x) {
            rotation = std::atan2(e.y - p.y, e.x - p.x);
        } else {
            vertices[0].x = e.x;
            vertices[0].y = e.y;
            rotation = std::atan2(p.y - e.y, p.x - e.x);
        }
        break;
    }
    default: break;
    }
}

} // namespace kz
