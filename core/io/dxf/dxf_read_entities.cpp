/*
 * Maps the reader's current DXF object to drawing entities or mesh triangles, added to the
 * caller's result. Most types have their groups gathered in one pass and are then built by type; a
 * POLYLINE also reads on through its VERTEX objects. For types given in their own plane, a
 * downward extrusion is undone on the groups before building, while a tilted one is applied to the
 * finished entities afterwards. MTEXT and ellipses deal with the tilt themselves. A type can be
 * marked known and still add nothing, for example when it has too few points.
 */
#include "core/io/dxf/dxf_read_entities.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/geometry/base/geom2d.h"
#include "core/io/dxf/dxf_read_curves.h"
#include "core/io/dxf/dxf_read_hatch.h"
#include "core/io/dxf/dxf_read_ocs.h"
#include "core/io/dxf/dxf_read_props.h"
#include "core/io/dxf/dxf_read_text.h"

namespace kz {

namespace {

constexpr double kDeg = kPi / 180.0;

// The groups the simple entity types share, read in one pass.
struct Groups {
    // Long text comes as code 3 pieces followed by the rest in code 1, so the full string is
    // prefix + text.
    std::string text, prefix;
    // Points of codes 10 to 13, with y in 20 to 23 and z in 30 to 33; the index is the code's last
    // digit.
    Vec3 p[4];
    bool has13 = false;
    double elevation = 0;
    double g40 = 0;
    bool has40 = false;
    double g41 = 0, g42 = 0;
    bool has42 = false;
    // The defaults make an arc without angles a full turn.
    double g50 = 0, g51 = 360;
    int32_t flags = 0, g71 = 0, g72 = 0, g73 = 0;
    // The default extrusion is straight up, so an object without these codes is upright.
    double extX = 0, extY = 0, extZ = 1;
    double dirX = 0, dirY = 0;
    bool hasDir = false;
    // LWPOLYLINE vertices and bulges; SPLINE control and fit points, knots and weights.
    std::vector<Vec3> verts;
    // Parallel to verts: bulges[i] bends the segment that leaves vertex i.
    std::vector<double> bulges;
    std::vector<Vec3> fit;
    std::vector<double> knots, weights;
};

// Tells readGroups which codes repeat. Code 42 is a bulge per vertex in an LWPOLYLINE, code 40 a
// knot in a SPLINE; in a Plain object each is a single value.
enum class Kind { Plain, LwPolyline, Spline };

// The entity types this step maps, named once per object instead of by a chain of comparisons.
enum class Type { Other, Line, Point, Circle, Arc, Text, MText, Solid, Trace, Face, Ellipse, Spline, LwPolyline };

Type typeOf(const std::string& t) {
    // Switching on the length first leaves at most three string comparisons for a name.
    switch (t.size()) {
    case 3: return t == "ARC" ? Type::Arc : Type::Other;
    case 4: return t == "LINE" ? Type::Line : (t == "TEXT" ? Type::Text : Type::Other);
    case 5:
        if (t == "POINT") return Type::Point;
        if (t == "MTEXT") return Type::MText;
        if (t == "SOLID") return Type::Solid;
        return t == "TRACE" ? Type::Trace : Type::Other;
    case 6:
        if (t == "CIRCLE") return Type::Circle;
        if (t == "3DFACE") return Type::Face;
        return t == "SPLINE" ? Type::Spline : Type::Other;
    case 7: return t == "ELLIPSE" ? Type::Ellipse : Type::Other;
    case 10: return t == "LWPOLYLINE" ? Type::LwPolyline : Type::Other;
    default: return Type::Other;
    }
}

void readGroups(const std::vector<DxfPair>& pairs, Kind kind, Groups& g) {
    // In the two list kinds a continue moves on to the next pair, so a repeating code never
    // reaches the shared switch below; the other codes, such as flags and extrusion, fall through
    // to it.
    for (const DxfPair& pr : pairs) {
        const int32_t c = pr.code;
        if (kind == Kind::LwPolyline) {
            if (c == 10) {
                g.verts.push_back({dxfNumber(pr.value), 0, 0});
                // Each vertex starts with a straight segment, which keeps both lists the same
                // length when code 42 is absent.
                g.bulges.push_back(0);
                continue;
            }
            if (c == 20) {
                // A y that comes before any x has no vertex to go to and is dropped.
                if (!g.verts.empty()) g.verts.back().y = dxfNumber(pr.value);
                continue;
            }
            if (c == 42) {
                if (!g.bulges.empty()) g.bulges.back() = dxfNumber(pr.value);
                continue;
            }
        } else if (kind == Kind::Spline) {
            switch (c) {
            case 10: g.verts.push_back({dxfNumber(pr.value), 0, 0}); continue;
            case 20:
                if (!g.verts.empty()) g.verts.back().y = dxfNumber(pr.value);
                continue;
            case 30:
                if (!g.verts.empty()) g.verts.back().z = dxfNumber(pr.value);
                continue;
            case 11: g.fit.push_back({dxfNumber(pr.value), 0, 0}); continue;
            case 21:
                if (!g.fit.empty()) g.fit.back().y = dxfNumber(pr.value);
                continue;
            case 31:
                if (!g.fit.empty()) g.fit.back().z = dxfNumber(pr.value);
                continue;
            case 40: g.knots.push_back(dxfNumber(pr.value)); continue;
            case 41: g.weights.push_back(dxfNumber(pr.value)); continue;
            default: break;
            }
        }
        switch (c) {
        case 1: g.text = pr.value; break;
        case 3: g.prefix += pr.value; break;
        case 10:
        case 11:
        case 12:
        case 13:
            g.p[c - 10].x = dxfNumber(pr.value);
            // Set by code 11 of any type, a LINE's end point included; it is read as a direction
            // for MTEXT alone.
            if (c == 11) g.hasDir = true, g.dirX = g.p[1].x;
            if (c == 13) g.has13 = true;
            break;
        case 20:
        case 21:
        case 22:
        case 23:
            g.p[c - 20].y = dxfNumber(pr.value);
            if (c == 21) g.dirY = g.p[1].y;
            break;
        case 30:
        case 31:
        case 32:
        case 33: g.p[c - 30].z = dxfNumber(pr.value); break;
        case 38: g.elevation = dxfNumber(pr.value); break;
        case 40:
            g.g40 = dxfNumber(pr.value);
            g.has40 = true;
            break;
        case 41: g.g41 = dxfNumber(pr.value); break;
        case 42:
            g.g42 = dxfNumber(pr.value);
            g.has42 = true;
            break;
        case 50: g.g50 = dxfNumber(pr.value); break;
        case 51: g.g51 = dxfNumber(pr.value); break;
        case 70: g.flags = dxfInt(pr.value); break;
        case 71: g.g71 = dxfInt(pr.value); break;
        case 72: g.g72 = dxfInt(pr.value); break;
        case 73: g.g73 = dxfInt(pr.value); break;
        case 210: g.extX = dxfNumber(pr.value); break;
        case 220: g.extY = dxfNumber(pr.value); break;
        case 230: g.extZ = dxfNumber(pr.value); break;
        default: break;
        }
    }
    // Without a fourth corner the third is repeated, which the SOLID and 3DFACE branches recognise
    // as a triangle.
    if (!g.has13) g.p[3] = g.p[2];
}

// An extrusion pointing down mirrors the object's own coordinate system in x (and z).
void mirrorPlanar(Type type, Groups& g) {
    for (Vec3& p : g.p) {
        p.x = -p.x;
        p.z = -p.z;
    }
    for (Vec3& v : g.verts) v.x = -v.x;
    // Mirroring reverses the sense of turning, so an arc that bent left now bends right.
    for (double& b : g.bulges) b = -b;
    g.elevation = -g.elevation;
    if (type == Type::Arc) {
        // An angle a becomes 180 - a, and start and end swap because the arc must still run
        // counter-clockwise: 0 to 60 becomes 120 to 180.
        const double s = g.g50, e = g.g51;
        g.g50 = 180 - e;
        g.g51 = 180 - s;
    } else if (type == Type::Text) {
        g.g50 = 180 - g.g50;
    }
}

// Vertices with the arcs of their bulges: vertex i, then the inner arc points to the next one.
std::vector<Vec3> withBulges(const std::vector<Vec3>& v, const std::vector<double>& b, bool closed) {
    std::vector<Vec3> out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        out.push_back(v[i]);
        // On a closed outline the last vertex's bulge leads back to vertex 0; on an open one it
        // has no segment and is ignored.
        const bool hasNext = i + 1 < v.size() || closed;
        if (hasNext && std::fabs(b[i]) > 1e-9 && std::isfinite(b[i]))
            bulgeArcPoints(v[i], v[(i + 1) % v.size()], b[i], out);
    }
    return out;
}

Entity base(int32_t type, const std::vector<DxfPair>& pairs) {
    Entity e = makeEntity(type, "0");
    applyDxfCommonProperties(pairs, e);
    return e;
}

void mapText(const std::vector<DxfPair>& pairs, const Groups& g, DxfEntityResult& out) {
    Entity e = base(EntText, pairs);
    e.height = g.g40 > 0 ? g.g40 : 2.5;
    e.rotation = g.g50 * kDeg;
    const int32_t h = g.g72, v = g.g73;
    // Left, aligned and fit text (0, 3, 5) on the baseline stands at the first point; any other
    // justification is anchored at the second point.
    if ((h != 0 && h != 3 && h != 5) || (h == 0 && v != 0)) {
        e.vertices = {g.p[1]};
        // Tens hold the vertical and units the horizontal alignment: h = 1 with v = 2 gives 21.
        e.style = 10 * std::clamp(v, 0, 3) + std::clamp(h, 0, 4);
    } else {
        e.vertices = {g.p[0]};
    }
    e.text = decodeDxfSpecialChars(g.prefix + g.text);
    out.entities.push_back(std::move(e));
}

void mapMText(const std::vector<DxfPair>& pairs, const Groups& g, const DxfOcs& ocs, DxfEntityResult& out) {
    const double height = g.g40 > 0 ? g.g40 : 2.5;
    std::vector<std::string> lines = mtextPlainLines(g.prefix + g.text);
    // The reference width wraps the lines as they are drawn.
    if (g.g41 > 0 && height > 0) lines = wrapMtextLines(lines, g.g41, height);
    double r = g.hasDir ? std::atan2(g.dirY, g.dirX) : g.g50 * kDeg;
    // In a tilted plane the lines run along the world direction (given, or the rotation in the
    // plane) and stack along direction x N; the insertion point is a world point.
    Vec3 down{std::sin(r), -std::cos(r), 0};
    if (ocs.tilted()) {
        // A given direction is already a world vector, while the rotation angle lies in the
        // object's plane and has to be carried out of it first.
        const Vec3 dir = dxfUnit(g.hasDir ? g.p[1] : ocs.axes.direction({std::cos(r), std::sin(r), 0}));
        down = dxfUnit(dxfCross(dir, ocs.axes.z));
        // Lines that run straight up in the world have no angle in plan, so the angle is taken
        // back from the stacking direction, using down = (sin r, -cos r).
        r = std::hypot(dir.x, dir.y) > 1e-12 ? std::atan2(dir.y, dir.x) : std::atan2(down.x, -down.y);
    }
    int32_t col = 0, row = 0;
    if (g.g71 >= 1 && g.g71 <= 9) {
        // Attachment points 1 to 9 go row by row from the top left: 5 gives column 1, row 1, the
        // middle centre. Any other value stays at top left.
        col = (g.g71 - 1) % 3;
        row = (g.g71 - 1) / 3;
    }
    const double pitch = 1.6667 * height;
    const double n = double(lines.size());
    // Offset of the first line from the insertion point. Three lines at pitch P sit at 0, P, 2P
    // for top, -P, 0, P for middle and -2P, -P, 0 for bottom.
    const double b = row == 0 ? 0 : (row == 1 ? -(n - 1) * pitch / 2 : -(n - 1) * pitch);
    const int32_t vertical = row == 0 ? 3 : (row == 1 ? 2 : 1);
    Entity proto = base(EntText, pairs);
    for (size_t i = 0; i < lines.size(); ++i) {
        // An empty line makes no entity, but i still counts it, so the gap stays in the text.
        if (lines[i].empty()) continue;
        Entity e = proto;
        e.height = height;
        e.rotation = r;
        const double off = double(i) * pitch + b;
        e.vertices = {ocs.tilted() ? g.p[0] + down * off
                                   : Vec3{g.p[0].x + off * std::sin(r), g.p[0].y - off * std::cos(r), g.p[0].z}};
        e.style = 10 * vertical + col;
        e.text = decodeDxfSpecialChars(lines[i]);
        out.entities.push_back(std::move(e));
    }
}

// Centre and major axis are world points; the minor axis is N x major scaled by the ratio, so an
// ellipse drawn from below runs clockwise in plan and a tilted one leaves the plan (its z kept).
void mapEllipse(const std::vector<DxfPair>& pairs, const Groups& g, const DxfOcs& ocs, DxfEntityResult& out) {
    const Vec3 c = g.p[0];
    const double ratio = g.has40 ? g.g40 : 1.0;
    double s = g.g41, e = g.has42 ? g.g42 : kTwoPi;
    // Parameters that are not finite or are absurdly large give no entity, though the type still
    // counts as known.
    if (!std::isfinite(s) || !std::isfinite(e) || std::fabs(s) > 1e6 || std::fabs(e) > 1e6) return;
    if (e > 6.3) e = kTwoPi;
    // An end at or before the start lies in the next turn: 5 to 1 becomes 5 to 7.283, a sweep of
    // 2.283.
    if (s >= e) e += kTwoPi;
    const double sweep = e - s;
    const bool closed = std::fabs(sweep - kTwoPi) < 1e-6;
    Entity ent = base(EntPolyline, pairs);
    // Both cases step by a 72nd of the sweep. A closed ellipse leaves out the last point, which
    // would repeat the first; an open one needs it as its end.
    const int count = closed ? 72 : 73;
    ent.vertices.reserve(size_t(count));
    if (ocs.tilted()) {
        const Vec3 major = g.p[1];
        const Vec3 minor = dxfCross(ocs.axes.z, major) * ratio;
        for (int i = 0; i < count; ++i) {
            const double t = s + i * sweep / 72;
            ent.vertices.push_back(c + major * std::cos(t) + minor * std::sin(t));
        }
    } else {
        const double a = std::hypot(g.p[1].x, g.p[1].y);
        const double phi = std::atan2(g.p[1].y, g.p[1].x);
        // With the normal pointing down, N x major points the other way in plan, hence the
        // negative minor axis.
        const double b = (ocs.kind == DxfOcsKind::Mirrored ? -ratio : ratio) * a;
        for (int i = 0; i < count; ++i) {
            const double t = s + i * sweep / 72;
            const double ex = a * std::cos(t), ey = b * std::sin(t);
            ent.vertices.push_back(
                {c.x + ex * std::cos(phi) - ey * std::sin(phi), c.y + ex * std::sin(phi) + ey * std::cos(phi), c.z});
        }
    }
    ent.closed = closed;
    out.entities.push_back(std::move(ent));
}

// A POLYLINE and its VERTEX objects up to SEQEND. An object that is neither ends the vertices
// without being consumed, so a missing SEQEND never swallows the rest of the file.
void mapPolyline(DxfObjectReader& reader, bool inBlocks, DxfEntityResult& out) {
    // A copy, because the reader moves on through the vertices while the polyline's own properties
    // are still needed at the end.
    const std::vector<DxfPair> own = reader.current().pairs;
    Groups g;
    readGroups(own, Kind::Plain, g);
    const int32_t f = g.flags;
    std::vector<Vec3> verts, meshVerts;
    std::vector<double> bulges;
    std::vector<int32_t> vflags;
    std::vector<std::array<int32_t, 4>> faces;
    while (reader.advance()) {
        const DxfObject& o = reader.current();
        if (o.type == "SEQEND") break;
        if (o.type != "VERTEX") {
            reader.hold();
            break;
        }
        Vec3 p;
        double bulge = 0;
        int32_t vf = 0;
        std::array<int32_t, 4> idx{0, 0, 0, 0};
        for (const DxfPair& pr : o.pairs) {
            switch (pr.code) {
            case 10: p.x = dxfNumber(pr.value); break;
            case 20: p.y = dxfNumber(pr.value); break;
            case 30: p.z = dxfNumber(pr.value); break;
            case 42: bulge = dxfNumber(pr.value); break;
            case 70: vf = dxfInt(pr.value); break;
            case 71:
            case 72:
            case 73:
            case 74: idx[size_t(pr.code - 71)] = dxfInt(pr.value); break;
            default: break;
            }
        }
        // Bit 64 marks a polyface mesh. Its VERTEX objects are either positions (128 and 64 both
        // set) or faces (128 alone) that refer to the positions by number.
        if (f & 64) {
            if ((vf & 128) && (vf & 64)) meshVerts.push_back(p);
            else if (vf & 128) faces.push_back(idx);
        } else {
            verts.push_back(p);
            bulges.push_back(bulge);
            vflags.push_back(vf);
        }
    }
    if (f & 64) {
        // Checked after the loop, so the vertices are already consumed and the caller does not
        // meet them as separate objects.
        if (inBlocks || faces.empty()) return;
        // A face that names a vertex past the last one is damaged and left out, rather than
        // given a corner at the origin.
        const auto vertex = [&](int32_t i, Vec3& v) {
            // Numbers start at 1, and a negative one names the same vertex with a hidden edge: -3
            // is meshVerts[2]. Widening first keeps the negation of the smallest int32_t from
            // overflowing.
            const int64_t k = i < 0 ? -int64_t(i) : int64_t(i);
            if (k < 1 || size_t(k) > meshVerts.size()) return false;
            v = meshVerts[size_t(k - 1)];
            return true;
        };
        for (const auto& ix : faces) {
            if (ix[0] == 0 || ix[1] == 0 || ix[2] == 0) continue;
            DxfTriangle t;
            if (!vertex(ix[0], t.p[0]) || !vertex(ix[1], t.p[1]) || !vertex(ix[2], t.p[2])) continue;
            out.faces.push_back(t);
            DxfTriangle u;
            // A four-cornered face is split along the diagonal from corner 0 to corner 2. If the
            // fourth number is out of range, the first triangle is kept alone.
            if (ix[3] != 0 && vertex(ix[3], u.p[2])) {
                u.p[0] = t.p[0];
                u.p[1] = t.p[2];
                out.faces.push_back(u);
            }
        }
        out.mesh = true;
        out.faceLayer = dxfLayerOf(own);
        return;
    }
    // Polygon meshes (bit 16) add nothing, but their vertices have been read past.
    if (f & 16) return;
    const bool flat = !(f & 8);
    double elevation = g.p[0].z;
    const DxfOcs ocs = dxfOcs(g.extX, g.extY, g.extZ);
    const bool mirrored = flat && ocs.kind == DxfOcsKind::Mirrored;
    std::vector<Vec3> kept;
    std::vector<double> keptBulges;
    for (size_t i = 0; i < verts.size(); ++i) {
        // Vertices with bit 16 are control points of a spline frame, not points on the curve.
        if (vflags[i] & 16) continue;
        Vec3 v = verts[i];
        double b = bulges[i];
        if (mirrored) {
            // Done here rather than by mirrorPlanar, since these vertices come from separate
            // objects and are not in g.
            v.x = -v.x;
            b = -b;
        }
        kept.push_back(v);
        // Filtered together with the vertices, so that bulge i still belongs to vertex i.
        keptBulges.push_back(b);
    }
    if (mirrored) elevation = -elevation;
    // A flat polyline takes its height from the polyline's own point, whatever z its vertices
    // carry; a 3D one (bit 8) keeps each z.
    if (flat)
        for (Vec3& v : kept) v.z = elevation;
    if (kept.size() < 2) return;
    Entity e = base(EntPolyline, own);
    e.closed = (f & 1) != 0;
    e.vertices = withBulges(kept, keptBulges, e.closed);
    // The arcs must be expanded before this step, because bulges are defined in the object's
    // plane. The points of a 3D polyline are world points already.
    if (flat && ocs.tilted())
        for (Vec3& v : e.vertices) v = ocs.toWorld(v);
    out.entities.push_back(std::move(e));
}

// Entities made in an object's own plane, carried into the world by its tilted system.
void placeInWorld(const DxfOcs& ocs, std::vector<Entity>& entities, size_t first) {
    // Moved out first because the results go back into the same vector, which may reallocate while
    // it grows. Entities before first came from earlier calls and are left as they are.
    std::vector<Entity> made(std::make_move_iterator(entities.begin() + std::ptrdiff_t(first)),
                             std::make_move_iterator(entities.end()));
    entities.resize(first);
    for (const Entity& e : made) placeDxfEntity(e, ocs.axes, entities);
}

} // namespace

void mapDxfEntity(DxfObjectReader& reader, bool inBlocks, DxfEntityResult& out) {
    // These references follow the reader's current object; the POLYLINE branch, which advances the
    // reader, returns without using them again.
    const DxfObject& obj = reader.current();
    const std::string& type = obj.type;
    const std::vector<DxfPair>& pairs = obj.pairs;
    if (type == "POLYLINE") {
        out.known = true;
        mapPolyline(reader, inBlocks, out);
        return;
    }
    if (type == "HATCH" || type == "MPOLYGON") {
        out.known = true;
        Entity h = readDxfHatch(pairs, type == "MPOLYGON", out.patternText);
        // A hatch without loops is dropped together with its pattern text, so that no text is left
        // without its hatch.
        if (!h.loops.empty()) out.entities.push_back(std::move(h));
        else out.patternText.clear();
        return;
    }
    const Type t = typeOf(type);
    // Leaves known untouched, so the caller can tell an unmapped type from one that gave nothing.
    if (t == Type::Other) return;
    out.known = true;
    const Kind kind = t == Type::LwPolyline ? Kind::LwPolyline : (t == Type::Spline ? Kind::Spline : Kind::Plain);
    Groups g;
    readGroups(pairs, kind, g);
    // These types give their points in their own plane; the rest give world points. Upright
    // objects, nearly all of a file, need not ask.
    const DxfOcs ocs = dxfOcs(g.extX, g.extY, g.extZ);
    const bool planar = ocs.kind != DxfOcsKind::Upright &&
        (t == Type::Circle || t == Type::Arc || t == Type::Text || t == Type::LwPolyline || t == Type::Solid ||
         t == Type::Trace);
    // Must come before the entities are built, as they copy their points and angles from g.
    if (planar && ocs.kind == DxfOcsKind::Mirrored) mirrorPlanar(t, g);
    // Marks where this object's entities begin, so that placeInWorld moves them and nothing added
    // earlier.
    const size_t first = out.entities.size();

    if (t == Type::Line) {
        Entity e = base(EntLine, pairs);
        e.vertices = {g.p[0], g.p[1]};
        out.entities.push_back(std::move(e));
    } else if (t == Type::Point) {
        Entity e = base(EntPoint, pairs);
        e.vertices = {g.p[0]};
        out.entities.push_back(std::move(e));
    } else if (t == Type::Circle || t == Type::Arc) {
        Entity e = base(t == Type::Circle ? EntCircle : EntArc, pairs);
        e.vertices = {g.p[0]};
        e.radius = g.g40;
        if (t == Type::Arc) {
            // A mirrored angle can be negative at this point, as in 180 - 270 = -90.
            e.angle1 = normAngle(g.g50 * kDeg);
            e.angle2 = normAngle(g.g51 * kDeg);
        }
        out.entities.push_back(std::move(e));
    } else if (t == Type::Text) {
        mapText(pairs, g, out);
    } else if (t == Type::MText) {
        mapMText(pairs, g, ocs, out);
    } else if (t == Type::Solid) {
        Entity e = base(EntPolyline, pairs);
        // SOLID stores its corners in zigzag order, so the last two are swapped to go round the
        // outline: (0,0) (1,0) (0,1) (1,1) becomes (0,0) (1,0) (1,1) (0,1).
        e.vertices = {g.p[0], g.p[1], g.p[3], g.p[2]};
        // For a triangle p[3] equals p[2], so removing the last vertex leaves three distinct
        // corners.
        if (!g.has13 || g.p[3] == g.p[2]) e.vertices.pop_back();
        e.closed = true;
        out.entities.push_back(std::move(e));
    } else if (t == Type::Face) {
        const bool quad = std::fabs(g.p[3].x - g.p[2].x) > 1e-9 || std::fabs(g.p[3].y - g.p[2].y) > 1e-9;
        // Inside a block a face becomes a closed outline among the entities; outside it goes to
        // the triangle list with its layer.
        if (inBlocks) {
            Entity e = base(EntPolyline, pairs);
            e.vertices = {g.p[0], g.p[1], g.p[2]};
            if (quad) e.vertices.push_back(g.p[3]);
            e.closed = true;
            out.entities.push_back(std::move(e));
        } else {
            out.faceLayer = dxfLayerOf(pairs);
            out.faces.push_back({{g.p[0], g.p[1], g.p[2]}});
            if (quad) out.faces.push_back({{g.p[0], g.p[2], g.p[3]}});
        }
    } else if (t == Type::Ellipse) {
        mapEllipse(pairs, g, ocs, out);
    } else if (t == Type::Spline) {
        // Fit points win when there are at least two; otherwise the control points are used, with
        // degree 3 if none is given.
        std::vector<Vec3> pts = g.fit.size() >= 2 ? fitPointCurve(g.fit)
                                                  : bsplinePoints(g.verts, g.g71 > 0 ? g.g71 : 3, g.knots, g.weights);
        if (pts.size() < 2) return;
        Entity e = base(EntPolyline, pairs);
        e.closed = (g.flags & 1) != 0;
        e.vertices = std::move(pts);
        out.entities.push_back(std::move(e));
    } else if (t == Type::LwPolyline) {
        // The elevation has its mirrored sign by now, and setting it before withBulges gives the
        // arc points the same height.
        for (Vec3& v : g.verts) v.z = g.elevation;
        Entity e = base(EntPolyline, pairs);
        e.closed = (g.flags & 1) != 0;
        e.vertices = withBulges(g.verts, g.bulges, e.closed);
        // A single vertex gains no arc points even when closed, since its chord has no length, and
        // so is dropped here.
        if (e.vertices.size() < 2) return;
        out.entities.push_back(std::move(e));
    }
    // TRACE is mirrored with the other planar types but makes no entity.
    if (planar && ocs.tilted()) placeInWorld(ocs, out.entities, first);
}

} // namespace kz
