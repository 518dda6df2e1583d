#include "core/document/model/drawn_footprint.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <string_view>
#include <utility>

#include "core/document/model/document.h"
#include "core/document/model/owned_objects.h"
#include "core/document/model/xform.h"
#include "core/document/text/number_text.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

// A drawing file keeps coordinates to the micrometre: what a reopened drawing may differ by.
constexpr double kPlaceTolerance = 1e-5;

std::string drawnKey(const std::string& owner) { return "drawn." + owner; }
std::string staleKey(const std::string& owner) { return "stale." + owner; }
std::string partKey(const std::string& owner) { return "partof." + owner; }

// What an object's shape comes to, in numbers a move, rotation or scale of the object changes as
// its own transform says: the anchor (the first vertex, loop point or the origin), the centroid
// of every point with the spread about it, the length along its vertices and loops, the sum of
// the elevations, the size and angle fields, and the signed area its points sweep about the
// centroid in their order, which a mirror turns over and a rotation does not (a record of before
// it has none: NaN).
enum : size_t {
    kAx,
    kAy,
    kCx,
    kCy,
    kSpread,
    kLength,
    kZ,
    kRadius,
    kAngle1,
    kAngle2,
    kHeight,
    kRotation,
    kLtScale,
    kArea,
    kNumbers
};
using Numbers = std::array<double, kNumbers>;

struct Footprint {
    int32_t id = 0;
    uint32_t kind = 0, text = 0, part = 0, attributes = 0;
    Numbers n{};
};

uint32_t fold(uint64_t h) { return uint32_t(h ^ (h >> 32)); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isWordChar(char c) {
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (static_cast<unsigned char>(c) & 0x80);
}

// The text with each run of figures left out but the number of its decimals, its sign with it:
// the same label of another station, another area or another height is the same kind of object,
// also where an edit turns a fill into a cut ("1.20" and "-0.80"), a level's "99.5" and a band's
// "100.00" are not. A sign stands before figures and after no word ("E 0+020" is a station).
void hashShape(Fnv64& h, const std::string& text) {
    bool digits = false, decimals = false;
    int run = 0;
    auto endRun = [&] {
        if (!digits) return;
        h.byte('#');
        if (decimals) h.byte(uint8_t('0' + std::min(run, 9)));
        digits = decimals = false;
        run = 0;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            digits = true;
            ++run;
            continue;
        }
        if ((c == '-' || c == '+') && !digits && i + 1 < text.size() && isDigit(text[i + 1]) &&
            (i == 0 || !isWordChar(text[i - 1])))
            continue;
        const bool point = (c == '.' || c == ',') && digits && !decimals && i + 1 < text.size() && text[i + 1] >= '0' &&
            text[i + 1] <= '9';
        endRun();
        h.byte(uint8_t(c));
        if (point) decimals = digits = true;
    }
    endRun();
}

// The text with the name of what the drawing is drawn from (its alignment's) put by a mark
// wherever it stands as a word of its own (a layer's "PRF-EIXO-1-TXT", a title's "PERFIL
// LONGITUDINAL - EIXO-1"): that source renamed, its drawing is still the same kinds of objects. A
// word is not inside another ("EIXO-10", "EIXO-1.5" are not "EIXO-1"); a name without a letter
// could be a figure of a label and is left alone.
std::string withoutName(const std::string& text, std::string_view name) {
    if (std::none_of(name.begin(), name.end(), [](char c) { return isWordChar(c) && !isDigit(c); }) ||
        text.find(name) == std::string::npos)
        return text;
    auto numberGoesOn = [&text](size_t i) {
        return i + 1 < text.size() && (text[i] == '.' || text[i] == ',') && isDigit(text[i + 1]);
    };
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const size_t end = at + name.size();
        if (at < from || (at > 0 && isWordChar(text[at - 1])) ||
            (end < text.size() && (isWordChar(text[end]) || numberGoesOn(end))))
            continue;
        out.append(text, from, at - from).append(1, '\x01');
        from = end;
    }
    return out.append(text, from, std::string::npos);
}

// One object of a recorded drawing as it stands now: an entity, or a surface (a map drawn from
// other surfaces), whose vertices are its points.
struct Shape {
    const Entity* entity = nullptr;
    const Surface* surface = nullptr;
    explicit operator bool() const { return entity || surface; }
    int32_t id() const { return entity ? entity->id : surface ? surface->id : 0; }
    bool isText() const { return entity && entity->type == EntText; }
};

// A surface is one object of its kind: what the user makes of its look (style, layer, what it
// shows) is the user's and no part of its drawing.
constexpr uint32_t kSurfaceKind = 0x5355u;

// Of a drawing as its command draws it, before any turn: the type, the layer, the text's shape
// and, for a text, its height and angle, which tell a label's role (a band's values stand on end).
uint32_t kindOf(const Entity& e, std::string_view name) {
    Fnv64 h;
    h.i64(e.type);
    h.str(withoutName(e.layer, name));
    hashShape(h, withoutName(e.text, name));
    if (e.type == EntText) {
        h.i64(std::llround(e.height * 1e6));
        h.i64(std::llround(std::remainder(e.rotation, 2 * kPi) * 1e6));
    }
    return fold(h.value);
}

uint32_t textOf(const Entity& e, std::string_view name) {
    Fnv64 h;
    h.str(withoutName(e.text, name));
    return fold(h.value);
}

DrawnPlace placeOf(const Shape& s, std::string_view name, uint32_t part) {
    if (s.surface) return {s.surface->id, kSurfaceKind, 0, part};
    return {s.entity->id, kindOf(*s.entity, name), textOf(*s.entity, name), part};
}

// Everything a move, rotation or scale leaves exactly as it is.
uint32_t attributesOf(const Entity& e) {
    Fnv64 h;
    h.i64(e.type);
    h.str(e.layer);
    h.i64(e.color);
    h.u64(e.closed ? 1 : 0);
    h.str(e.text);
    h.i64(e.style);
    h.i64(e.lineweight);
    h.str(e.linetype);
    h.str(e.dimStyle);
    h.u64(e.vertices.size());
    h.u64(e.loops.size());
    for (const std::vector<Vec2>& loop : e.loops) h.u64(loop.size());
    return fold(h.value);
}

uint32_t attributesOf(const Shape& s) {
    if (s.entity) return attributesOf(*s.entity);
    Fnv64 h;
    h.u64(kSurfaceKind);
    h.u64(s.surface->vertices.size());
    h.u64(s.surface->triangles.size());
    return fold(h.value);
}

size_t pointCount(const Entity& e) {
    size_t n = e.vertices.size() + (e.type == EntHatch ? 1 : 0);
    for (const std::vector<Vec2>& loop : e.loops) n += loop.size();
    return n;
}

size_t pointCount(const Shape& s) { return s.entity ? pointCount(*s.entity) : s.surface->vertices.size(); }

// The numbers of a shape given its points (the anchor first), the length along its vertices and
// loops and the sum of its elevations.
Numbers numbersOfPoints(const std::vector<Vec2>& points, double length, double z) {
    Numbers n{};
    Vec2 c;
    for (Vec2 p : points) c += p;
    if (!points.empty()) c = c / double(points.size());
    double spread = 0;
    for (Vec2 p : points) spread += dot(p - c, p - c);
    if (!points.empty()) spread = std::sqrt(spread / double(points.size()));
    double area = 0;
    for (size_t i = 1; i < points.size(); ++i) area += cross(points[i - 1] - c, points[i] - c);
    const Vec2 anchor = points.empty() ? Vec2{} : points.front();
    n[kArea] = area / 2;
    n[kAx] = anchor.x;
    n[kAy] = anchor.y;
    n[kCx] = c.x;
    n[kCy] = c.y;
    n[kSpread] = spread;
    n[kLength] = length;
    n[kZ] = z;
    return n;
}

Numbers numbersOf(const Entity& e) {
    std::vector<Vec2> points;
    points.reserve(pointCount(e));
    for (const Vec3& v : e.vertices) points.push_back(v.xy());
    for (const std::vector<Vec2>& loop : e.loops) points.insert(points.end(), loop.begin(), loop.end());
    if (e.type == EntHatch) points.push_back(e.origin);
    double length = 0, z = 0;
    for (size_t i = 1; i < e.vertices.size(); ++i) length += distance(e.vertices[i - 1].xy(), e.vertices[i].xy());
    for (const Vec3& v : e.vertices) z += v.z;
    for (const std::vector<Vec2>& loop : e.loops)
        for (size_t i = 0; i < loop.size(); ++i) length += distance(loop[i], loop[(i + 1) % loop.size()]);
    Numbers n = numbersOfPoints(points, length, z);
    n[kRadius] = e.radius;
    n[kAngle1] = e.angle1;
    n[kAngle2] = e.angle2;
    n[kHeight] = e.height;
    n[kRotation] = e.rotation;
    n[kLtScale] = e.linetypeScale;
    return n;
}

// A surface's vertices taken by `to` (where given): its points have no angle of their own.
Numbers numbersOf(const Surface& s, const std::function<Vec2(Vec2)>& to) {
    std::vector<Vec2> points;
    points.reserve(s.vertices.size());
    double z = 0;
    for (const Vec3& v : s.vertices) {
        points.push_back(to ? to(v.xy()) : v.xy());
        z += v.z;
    }
    double length = 0;
    for (size_t i = 1; i < points.size(); ++i) length += distance(points[i - 1], points[i]);
    return numbersOfPoints(points, length, z);
}

Numbers numbersOf(const Shape& s) { return s.entity ? numbersOf(*s.entity) : numbersOf(*s.surface, {}); }

bool near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

// Equal as a drawing file gives them back: points to 10 micrometres (and the rounding of each
// vertex in a length or a sum), sizes and angles to their ten figures, the linetype scale to six.
bool sameShape(const Numbers& a, const Numbers& b, size_t points) {
    const double perPoint = 1e-6 * double(points);
    for (size_t i : {kAx, kAy, kCx, kCy})
        if (!near(a[i], b[i], kPlaceTolerance + 1e-12 * std::fabs(a[i]))) return false;
    for (size_t i : {kSpread, kLength, kZ})
        if (!near(a[i], b[i], kPlaceTolerance + perPoint + 1e-9 * std::fabs(a[i]))) return false;
    for (size_t i : {kRadius, kHeight})
        if (!near(a[i], b[i], 1e-9 + 1e-8 * std::fabs(a[i]))) return false;
    for (size_t i : {kAngle1, kAngle2, kRotation}) {
        const double d = std::remainder(a[i] - b[i], 2 * kPi);
        // Angles, or a hatch's spacing in angle1: either way equal within the figures kept.
        if (!near(a[i], b[i], 1e-9 + 1e-8 * std::fabs(a[i])) && !(std::fabs(d) <= 1e-7)) return false;
    }
    // Each point off by the tolerance moves the swept area by about the tolerance times its distance
    // from the centroid, twice.
    if (!std::isnan(a[kArea]) && !std::isnan(b[kArea]) &&
        !near(a[kArea], b[kArea],
              2 * (kPlaceTolerance + 1e-6) * a[kSpread] * double(points) + 1e-9 * std::fabs(a[kArea])))
        return false;
    return near(a[kLtScale], b[kLtScale], 1e-5 * (1 + std::fabs(a[kLtScale])));
}

// ---- the record's text ----
// "2,bx,by,scale,angle,rx,ry" then, each after a blank, "id,kind,text,part,attributes,n..." per
// object (points less the reference r) or "0,kind,text,part" for an object the user erased. A
// record headed "1" (of before the parts) has no part field: its objects are all of part 0.

// Numbers as from_chars reads them back, written without the C library's formatting: a record
// of a few thousand objects is written on every refresh.
void putNumber(std::string& out, double v, int digits) {
    char b[40];
    b[0] = ',';
    const auto end = v == 0 ? (b[1] = '0', std::to_chars_result{b + 2, std::errc()})
                            : std::to_chars(b + 1, b + sizeof b, v, std::chars_format::general, digits);
    out.append(b, end.ptr);
}

void putHex(std::string& out, uint32_t v) {
    char b[16];
    b[0] = ',';
    const auto end = std::to_chars(b + 1, b + sizeof b, v, 16);
    out.append(b, end.ptr);
}

struct Record {
    Vec2 base;
    double scale = 1, angle = 0;
    // Where its command put it (UserWork::placed): written only when it is not the base and turn.
    Vec2 placed;
    double placedScale = 1, placedAngle = 0;
    std::vector<Footprint> objects; // id 0: erased
};

bool parseDouble(std::string_view s, double& v) {
    const auto got = std::from_chars(s.data(), s.data() + s.size(), v);
    return got.ec == std::errc() && got.ptr == s.data() + s.size() && std::isfinite(v);
}

bool parseHex(std::string_view s, uint32_t& v) {
    const auto got = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    return got.ec == std::errc() && got.ptr == s.data() + s.size();
}

std::vector<std::string_view> split(std::string_view s, char by) {
    std::vector<std::string_view> out;
    size_t from = 0;
    for (;;) {
        const size_t at = s.find(by, from);
        out.push_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

// A record that does not read is none: the drawing came from elsewhere and is treated as older.
bool readRecord(const std::string& text, Record& r) {
    const std::vector<std::string_view> items = split(text, ' ');
    const std::vector<std::string_view> head = split(items.front(), ',');
    double rx = 0, ry = 0;
    const bool parted = !head.empty() && head[0] == "2";
    if ((head.size() != 7 && !(parted && head.size() == 11)) || (head[0] != "1" && !parted) ||
        !parseDouble(head[1], r.base.x) || !parseDouble(head[2], r.base.y) || !parseDouble(head[3], r.scale) ||
        !parseDouble(head[4], r.angle) || !parseDouble(head[5], rx) || !parseDouble(head[6], ry) || !(r.scale > 0))
        return false;
    r.placed = r.base;
    r.placedScale = r.scale;
    r.placedAngle = r.angle;
    if (head.size() == 11 &&
        (!parseDouble(head[7], r.placed.x) || !parseDouble(head[8], r.placed.y) ||
         !parseDouble(head[9], r.placedScale) || !parseDouble(head[10], r.placedAngle) || !(r.placedScale > 0)))
        return false;
    r.objects.reserve(items.size() - 1);
    for (size_t i = 1; i < items.size(); ++i) {
        const std::vector<std::string_view> f = split(items[i], ',');
        Footprint o;
        int64_t id = 0;
        const auto got = std::from_chars(f[0].data(), f[0].data() + f[0].size(), id);
        if (got.ec != std::errc() || got.ptr != f[0].data() + f[0].size() || id < 0 || id > INT32_MAX) return false;
        o.id = int32_t(id);
        const size_t at = parted ? 4 : 3; // the first field after the part
        if (f.size() < at || !parseHex(f[1], o.kind) || !parseHex(f[2], o.text) || (parted && !parseHex(f[3], o.part)))
            return false;
        if (o.id == 0) {
            if (f.size() != at) return false;
        } else {
            // A record of before the parts holds no swept area.
            const size_t numbers = parted ? kNumbers : kArea;
            if (f.size() != at + 1 + numbers || !parseHex(f[at], o.attributes)) return false;
            for (size_t k = 0; k < numbers; ++k)
                if (!parseDouble(f[at + 1 + k], o.n[k])) return false;
            if (!parted) o.n[kArea] = NAN;
            for (size_t k : {kAx, kCx}) o.n[k] += rx;
            for (size_t k : {kAy, kCy}) o.n[k] += ry;
        }
        r.objects.push_back(o);
    }
    return true;
}

std::string recordText(const Record& r) {
    Vec2 ref;
    for (const Footprint& o : r.objects)
        if (o.id != 0) {
            ref = {o.n[kAx], o.n[kAy]};
            break;
        }
    std::string out = "2";
    for (double v : {r.base.x, r.base.y, r.scale, r.angle, ref.x, ref.y}) putNumber(out, v, 17);
    if (!(r.placed == r.base) || r.placedScale != r.scale || r.placedAngle != r.angle)
        for (double v : {r.placed.x, r.placed.y, r.placedScale, r.placedAngle}) putNumber(out, v, 17);
    out.reserve(out.size() + r.objects.size() * 96);
    for (const Footprint& o : r.objects) {
        out += ' ';
        out += std::to_string(o.id);
        putHex(out, o.kind);
        putHex(out, o.text);
        putHex(out, o.part);
        if (o.id == 0) continue;
        putHex(out, o.attributes);
        for (size_t k = 0; k < kNumbers; ++k) {
            const double shift = k == kAx || k == kCx ? ref.x : k == kAy || k == kCy ? ref.y : 0;
            putNumber(out, o.n[k] - shift, 13);
        }
    }
    return out;
}

// The objects of the ids (none where none is): the entities found by the ascending ids of the list
// and by one pass over it for the ids that search misses, then the surfaces, which are few.
std::vector<Shape> shapesOf(const Document& doc, const std::vector<int32_t>& ids) {
    const std::vector<Entity>& items = doc.entities.items();
    std::vector<Shape> out(ids.size());
    std::vector<std::pair<int32_t, size_t>> missed;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == 0) continue;
        const auto at =
            std::lower_bound(items.begin(), items.end(), ids[i], [](const Entity& e, int32_t id) { return e.id < id; });
        if (at != items.end() && at->id == ids[i]) out[i].entity = &*at;
        else missed.push_back({ids[i], i});
    }
    if (missed.empty()) return out;
    std::sort(missed.begin(), missed.end());
    auto fill = [&missed, &out](int32_t id, auto set) {
        for (auto at = std::lower_bound(missed.begin(), missed.end(), std::pair{id, size_t(0)});
             at != missed.end() && at->first == id; ++at)
            set(out[at->second]);
    };
    for (const Entity& e : items) fill(e.id, [&e](Shape& s) { s.entity = &e; });
    for (const Surface& sf : doc.surfaces)
        fill(sf.id, [&sf](Shape& s) {
            if (!s.entity) s.surface = &sf;
        });
    return out;
}

// The user's move from two anchors far apart: a turn too small to tell from a drawing file's
// rounding at that distance is none, and so is a shift below the tolerance; a shift is kept to
// the micrometre, as the file keeps it.
Similarity fitMove(Vec2 a, Vec2 a2, Vec2 b, Vec2 b2) {
    Similarity m;
    const Vec2 v = b - a, w = b2 - a2;
    const double d = length(v);
    if (d > 1e-3 && length(w) > 0) {
        const double tolerance = 4 * kPlaceTolerance / d;
        m.scale = length(w) / d;
        m.angle = std::atan2(cross(v, w), dot(v, w));
        if (std::fabs(m.scale - 1) <= tolerance) m.scale = 1;
        if (std::fabs(m.angle) <= tolerance) m.angle = 0;
    }
    const double c = std::cos(m.angle) * m.scale, s = std::sin(m.angle) * m.scale;
    m.shift = a2 - Vec2{c * a.x - s * a.y, s * a.x + c * a.y};
    if (!m.turns())
        for (double* t : {&m.shift.x, &m.shift.y})
            *t = std::fabs(*t) <= kPlaceTolerance ? 0 : std::round(*t * 1e6) / 1e6;
    return m;
}

// The move of a mirror of the whole: the anchors reflected about the x axis first, so that the
// move found takes the recorded anchors, reflected, to where they stand.
Similarity fitMirror(Vec2 a, Vec2 a2, Vec2 b, Vec2 b2) {
    Similarity m = fitMove({a.x, -a.y}, a2, {b.x, -b.y}, b2);
    m.mirrored = true;
    return m;
}

// An entity as it was before the move: the inverse of m, through the entity's own transforms.
Entity movedBack(const Entity& e, const Similarity& m) {
    Entity back = e;
    if (m.shift.x != 0 || m.shift.y != 0) back.move(-m.shift);
    if (m.angle != 0) back.rotate({0, 0}, -m.angle);
    if (m.scale != 1) back.scale({0, 0}, 1 / m.scale);
    if (m.mirrored) back.mirror({0, 0}, {1, 0});
    return back;
}

// A point as it was before the move.
Vec2 movedBack(Vec2 p, const Similarity& m) {
    p = p - m.shift;
    const double c = std::cos(-m.angle) / m.scale, s = std::sin(-m.angle) / m.scale;
    p = {c * p.x - s * p.y, s * p.x + c * p.y};
    return m.mirrored ? Vec2{p.x, -p.y} : p;
}

// The numbers of an object as it was before the move m.
Numbers numbersMovedBack(const Shape& s, const Similarity& m) {
    if (s.surface) return numbersOf(*s.surface, [&m](Vec2 p) { return movedBack(p, m); });
    return numbersOf(movedBack(*s.entity, m));
}

bool moves(const Similarity& m) { return m.turns() || m.shift.x != 0 || m.shift.y != 0; }

} // namespace

Vec2 Similarity::apply(Vec2 p) const {
    if (mirrored) p.y = -p.y;
    if (!turns()) return p + shift;
    const double c = std::cos(angle) * scale, s = std::sin(angle) * scale;
    return Vec2{c * p.x - s * p.y, s * p.x + c * p.y} + shift;
}

namespace {

UserWork readUserWorkOf(const Document& doc, const Record& r, UserWork w);

} // namespace

UserWork readUserWork(const Document& doc, const std::string& ownerKey, Vec2 base) {
    UserWork w;
    w.base = base;
    Record r;
    const auto it = doc.meta.find(drawnKey(ownerKey));
    if (it == doc.meta.end() || !readRecord(it->second, r)) {
        const std::vector<int32_t> ids = ownedObjectIds(doc, ownerKey);
        for (const Shape& s : shapesOf(doc, ids)) w.standing = w.standing || bool(s);
        return w;
    }
    return readUserWorkOf(doc, r, w);
}

std::string userWorkText(const UserWork& work) {
    if (!work.recorded || !work.standing) return {};
    std::vector<std::string> parts;
    if (!work.carried) {
        parts.push_back(work.mirrored ? "espelhado" : "com objetos editados à parte");
    } else {
        // From where its command put it to where it stands now.
        double angle = std::remainder(work.angle - work.placedAngle, 2 * kPi);
        double scale = work.scale / work.placedScale;
        if (std::fabs(angle) <= 1e-12) angle = 0;
        if (std::fabs(scale - 1) <= 1e-12) scale = 1;
        const double shift = distance(work.base, work.placed);
        if (shift > 1e-5 && angle == 0 && scale == 1) parts.push_back("movido " + formatComma(shift, 2) + " m");
        if (angle != 0) parts.push_back("girado " + formatComma(angle * 180 / kPi, 1) + "°");
        if (scale != 1) parts.push_back("em escala " + formatComma(scale, 3));
    }
    size_t erased = 0;
    for (const DrawnPlace& p : work.places) erased += p.id == 0;
    if (erased > 0)
        parts.push_back(std::to_string(erased) + " de seus " + std::to_string(work.places.size()) +
                        " objetos apagados");
    std::string out;
    for (const std::string& p : parts) out.append(out.empty() ? "" : ", ").append(p);
    return out;
}

UserWork readUserWork(const Document& doc, const std::vector<AsDrawn>& drawn, Vec2 base, double scale, double angle) {
    Record r;
    r.base = r.placed = base;
    r.scale = r.placedScale = scale;
    r.angle = r.placedAngle = angle;
    r.objects.reserve(drawn.size());
    for (const AsDrawn& d : drawn) {
        Entity turned = d.entity;
        if (scale != 1) turned.scale(base, scale);
        if (angle != 0) turned.rotate(base, angle);
        r.objects.push_back(
            {d.id, kindOf(d.entity, {}), textOf(d.entity, {}), d.part, attributesOf(turned), numbersOf(turned)});
    }
    UserWork w;
    w.base = base;
    return readUserWorkOf(doc, r, w);
}

namespace {

UserWork readUserWorkOf(const Document& doc, const Record& r, UserWork w) {
    w.recorded = true;
    w.scale = r.scale;
    w.angle = r.angle;
    w.placed = r.placed;
    w.placedScale = r.placedScale;
    w.placedAngle = r.placedAngle;
    std::vector<int32_t> ids;
    ids.reserve(r.objects.size());
    for (const Footprint& o : r.objects) ids.push_back(o.id);
    const std::vector<Shape> now = shapesOf(doc, ids);
    w.places.reserve(r.objects.size());
    std::vector<size_t> kept;
    for (size_t i = 0; i < r.objects.size(); ++i) {
        const Footprint& o = r.objects[i];
        w.places.push_back({now[i] ? o.id : 0, o.kind, o.text, o.part});
        if (now[i]) kept.push_back(i);
    }
    w.standing = !kept.empty();
    if (!w.standing) {
        w.base = r.base;
        return w;
    }
    auto anchor = [](const Numbers& n) { return Vec2{n[kAx], n[kAy]}; };
    auto centre = [](const Numbers& n) { return Vec2{n[kCx], n[kCy]}; };
    // Two points far apart, as recorded and as they stand: the anchors of two standing objects
    // (texts left out when asked), or of one alone its anchor and its centre.
    struct Pair {
        Vec2 a, a2, b, b2;
    };
    auto anchorsOf = [&](bool texts, Pair& pair) {
        size_t a = r.objects.size(), b = a;
        double far = -1;
        for (size_t i : kept) {
            if (!texts && now[i].isText()) continue;
            if (a == r.objects.size()) a = i;
            if (const double d = distance(anchor(r.objects[i].n), anchor(r.objects[a].n)); d > far) {
                far = d;
                b = i;
            }
        }
        if (a == r.objects.size()) return false;
        const Numbers na = numbersOf(now[a]);
        pair.a = anchor(r.objects[a].n);
        pair.a2 = anchor(na);
        if (far > 1e-3) {
            pair.b = anchor(r.objects[b].n);
            pair.b2 = anchor(numbersOf(now[b]));
        } else {
            pair.b = centre(r.objects[a].n);
            pair.b2 = centre(na);
        }
        return distance(pair.a, pair.b) > 1e-3 || texts;
    };
    // Every standing object (but the texts when asked) where the move m takes it.
    auto where = [&](const Similarity& m, bool texts) {
        const bool moved = moves(m);
        for (size_t i : kept) {
            if (!texts && now[i].isText()) continue;
            const Footprint& o = r.objects[i];
            const Numbers n = moved ? numbersMovedBack(now[i], m) : numbersOf(now[i]);
            if (attributesOf(now[i]) != o.attributes || !sameShape(n, o.n, pointCount(now[i]))) return false;
        }
        return true;
    };
    Pair pair;
    anchorsOf(true, pair);
    w.moved = fitMove(pair.a, pair.a2, pair.b, pair.b2);
    if (!where(w.moved, true)) {
        w.carried = false;
        w.why = kEditedApart;
        // A mirror keeps texts readable, each where its own length puts it: the rest tells it.
        if (anchorsOf(false, pair) && where(fitMirror(pair.a, pair.a2, pair.b, pair.b2), false)) {
            w.mirrored = true;
            w.why = kMirroredWhole;
        }
        return w;
    }
    w.base = w.moved.apply(r.base);
    if (w.moved.turns()) {
        w.scale = r.scale * w.moved.scale;
        w.angle = std::remainder(r.angle + w.moved.angle, 2 * kPi);
        if (std::fabs(w.scale - 1) <= 1e-12) w.scale = 1;
        if (std::fabs(w.angle) <= 1e-12) w.angle = 0;
    }
    return w;
}

// The fresh objects of one kind (their places in the fresh drawing) matched to the erased ones of
// the recorded drawing (the places of work.places of that kind): by number while the kind keeps
// its number, else by text. False when they cannot be matched.
bool matchErased(const std::vector<DrawnPlace>& recorded, const std::vector<DrawnPlace>& fresh,
                 const std::vector<size_t>& nowOfKind, const std::vector<size_t>& wasOfKind,
                 std::vector<size_t>& doomed, bool textKind) {
    size_t erased = 0;
    for (size_t at : wasOfKind) erased += recorded[at].id == 0;
    if (erased == 0) return true;
    if (erased == wasOfKind.size()) {
        doomed.insert(doomed.end(), nowOfKind.begin(), nowOfKind.end());
        return true;
    }
    if (nowOfKind.empty()) return true;
    if (nowOfKind.size() == wasOfKind.size()) {
        for (size_t k = 0; k < wasOfKind.size(); ++k)
            if (recorded[wasOfKind[k]].id == 0) doomed.push_back(nowOfKind[k]);
        return true;
    }
    // Texts that name themselves: each recorded one (the n-th of its text) to the n-th fresh one
    // of the same text; every standing one must be found again, or they are not such texts.
    if (!textKind) return false;
    std::map<uint32_t, std::vector<size_t>> freshOfText;
    for (size_t at : nowOfKind) freshOfText[fresh[at].text].push_back(at);
    std::map<uint32_t, size_t> seen;
    for (size_t at : wasOfKind) {
        const size_t n = seen[recorded[at].text]++;
        const auto f = freshOfText.find(recorded[at].text);
        const bool found = f != freshOfText.end() && n < f->second.size();
        if (recorded[at].id != 0 && !found) return false;
        if (recorded[at].id == 0 && found) doomed.push_back(f->second[n]);
    }
    return true;
}

} // namespace

bool carryUserWork(Document& doc, const UserWork& work, const std::vector<int32_t>& fresh, const DrawnParts& parts,
                   std::vector<DrawnPlace>& places, std::string_view named) {
    places.clear();
    places.reserve(fresh.size());
    // A drawing recorded as one part is matched as one part.
    const bool parted = std::any_of(work.places.begin(), work.places.end(), [](const DrawnPlace& p) { return p.part; });
    auto groupOf = [](const DrawnPlace& p) { return uint64_t(p.part) << 32 | p.kind; };
    std::map<uint64_t, std::vector<size_t>> freshOfKind, recordedOfKind;
    std::map<uint64_t, bool> textKinds;
    std::map<uint32_t, std::vector<size_t>> freshOfPart;
    const std::vector<Shape> shapes = shapesOf(doc, fresh);
    for (const Shape& shape : shapes) {
        if (!shape) continue;
        const DrawnPlace place = placeOf(shape, named, parted ? parts.partOf(shape.id()) : 0);
        freshOfKind[groupOf(place)].push_back(places.size());
        freshOfPart[place.part].push_back(places.size());
        textKinds[groupOf(place)] = shape.isText() && !shape.entity->text.empty();
        places.push_back(place);
    }
    // What the user erased of a drawn part whole goes whole, whatever that part holds now.
    std::map<uint32_t, bool> partStands;
    for (size_t i = 0; i < work.places.size(); ++i) {
        recordedOfKind[groupOf(work.places[i])].push_back(i);
        partStands[work.places[i].part] = partStands[work.places[i].part] || work.places[i].id != 0;
    }
    // Fresh kinds the record does not know: where the user thinned a kind the fresh drawing no
    // longer holds, its objects may have become those (a style changed their height).
    std::map<uint32_t, bool> newKinds;
    for (const auto& [kind, now] : freshOfKind)
        if (!recordedOfKind.count(kind)) newKinds[uint32_t(kind >> 32)] = true;
    std::vector<size_t> doomed;
    for (const auto& [part, stands] : partStands)
        if (!stands)
            if (const auto now = freshOfPart.find(part); now != freshOfPart.end())
                doomed.insert(doomed.end(), now->second.begin(), now->second.end());
    for (const auto& [kind, was] : recordedOfKind) {
        if (!partStands[uint32_t(kind >> 32)]) continue;
        const auto now = freshOfKind.find(kind);
        static const std::vector<size_t> none;
        const bool thinned = std::any_of(was.begin(), was.end(), [&](size_t at) { return work.places[at].id == 0; });
        const bool gone = now == freshOfKind.end() && thinned && newKinds[uint32_t(kind >> 32)];
        if (!gone &&
            matchErased(work.places, places, now == freshOfKind.end() ? none : now->second, was, doomed,
                        textKinds[kind]))
            continue;
        std::vector<int32_t> all = fresh;
        std::sort(all.begin(), all.end());
        doc.eraseObjects(all);
        places.clear();
        return false;
    }
    if (work.turns()) {
        std::vector<int32_t> turned;
        turned.reserve(places.size());
        for (const DrawnPlace& p : places) turned.push_back(p.id);
        std::sort(turned.begin(), turned.end());
        if (work.scale != 1) doc.transformObjects(turned, Xform::scale(work.base, work.scale));
        if (work.angle != 0) doc.transformObjects(turned, Xform::rotate(work.base, work.angle));
    }
    std::vector<int32_t> ids;
    ids.reserve(doomed.size());
    for (size_t at : doomed) ids.push_back(places[at].id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    doc.eraseObjects(ids);
    for (size_t at : doomed) places[at].id = 0;
    return true;
}

bool carryUserWork(Document& doc, const UserWork& work, const std::vector<int32_t>& fresh,
                   std::vector<DrawnPlace>& places, std::string_view named) {
    return carryUserWork(doc, work, fresh, DrawnParts{}, places, named);
}

void recordDrawn(Document& doc, const std::string& ownerKey, const std::vector<DrawnPlace>& places, Vec2 base,
                 double scale, double angle, const UserWork* kept) {
    Record r;
    r.base = base;
    r.scale = scale;
    r.angle = angle;
    r.placed = kept && kept->recorded ? kept->placed : base;
    r.placedScale = kept && kept->recorded ? kept->placedScale : scale;
    r.placedAngle = kept && kept->recorded ? kept->placedAngle : angle;
    std::vector<int32_t> ids;
    ids.reserve(places.size());
    for (const DrawnPlace& p : places) ids.push_back(p.id);
    const std::vector<Shape> now = shapesOf(doc, ids);
    r.objects.reserve(places.size());
    // The kinds as the places give them: of the drawing before its turn.
    for (size_t i = 0; i < places.size(); ++i) {
        Footprint o{0, places[i].kind, places[i].text, places[i].part, 0, {}};
        if (now[i]) {
            o.id = now[i].id();
            o.attributes = attributesOf(now[i]);
            o.n = numbersOf(now[i]);
        }
        r.objects.push_back(o);
    }
    doc.meta[drawnKey(ownerKey)] = recordText(r);
    doc.meta.erase(staleKey(ownerKey));
}

void recordDrawn(Document& doc, const std::string& ownerKey, const std::vector<int32_t>& ids, Vec2 base,
                 std::string_view named, const DrawnParts& parts) {
    std::vector<DrawnPlace> places;
    places.reserve(ids.size());
    for (const Shape& s : shapesOf(doc, ids))
        if (s) places.push_back(placeOf(s, named, parts.partOf(s.id())));
    recordDrawn(doc, ownerKey, places, base, 1, 0);
}

bool hasDrawnRecord(const Document& doc, const std::string& ownerKey) {
    return doc.meta.count(drawnKey(ownerKey)) != 0;
}

uint32_t drawnPartOf(std::string_view name) {
    Fnv64 h;
    h.str(name);
    return std::max<uint32_t>(fold(h.value), 1);
}

void DrawnParts::begin(const Document& doc, std::string_view name) {
    const uint32_t part = drawnPartOf(name);
    if (!starts.empty() && starts.back().first == doc.nextId) starts.back().second = part;
    else starts.emplace_back(doc.nextId, part);
}

uint32_t DrawnParts::partOf(int32_t id) const {
    const auto at = std::upper_bound(starts.begin(), starts.end(), std::pair{id, UINT32_MAX});
    return at == starts.begin() ? 0 : std::prev(at)->second;
}

// The mark: the reason, then what it is and its command, a line each.
bool markOutOfDate(Document& doc, const std::string& ownerKey, const std::string& reason, const std::string& what,
                   const std::string& command) {
    std::string& mark = doc.meta[staleKey(ownerKey)];
    const bool fresh = mark.empty();
    mark = reason.empty() ? std::string("1") : reason;
    if (!what.empty() || !command.empty()) mark.append("\n").append(what).append("\n").append(command);
    return fresh;
}

std::vector<OutOfDateDrawing> outOfDateDrawings(const Document& doc) {
    std::vector<OutOfDateDrawing> out;
    const std::string prefix = staleKey("");
    for (auto it = doc.meta.lower_bound(prefix);
         it != doc.meta.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
        OutOfDateDrawing d;
        d.key = it->first.substr(prefix.size());
        const std::string& mark = it->second;
        const size_t a = mark.find('\n'), b = a == std::string::npos ? a : mark.find('\n', a + 1);
        d.why = mark.substr(0, a);
        if (b != std::string::npos) {
            d.what = mark.substr(a + 1, b - a - 1);
            d.command = mark.substr(b + 1);
        }
        if (d.why == "1") d.why.clear();
        // A drawing recorded with its sources names itself there (marks of older drawings).
        const auto sources = doc.meta.find("sources." + d.key);
        if (d.what.empty() && sources != doc.meta.end()) {
            const std::string& t = sources->second;
            const size_t x = t.find('\n'), y = x == std::string::npos ? x : t.find('\n', x + 1);
            if (y != std::string::npos) {
                d.what = t.substr(x + 1, y - x - 1);
                d.command = t.substr(y + 1, t.find('\n', y + 1) - y - 1);
            }
        }
        if (d.what.empty()) d.what = d.key;
        out.push_back(std::move(d));
    }
    return out;
}

std::vector<OutOfDateDrawing> outOfDateDrawingsOf(const Document& doc, const std::vector<int32_t>& ids) {
    std::vector<OutOfDateDrawing> out;
    if (ids.empty()) return out;
    for (OutOfDateDrawing& d : outOfDateDrawings(doc)) {
        bool holds = false;
        for (int32_t id : drawingObjectIds(doc, d.key))
            if (std::binary_search(ids.begin(), ids.end(), id)) holds = true;
        // A drawing that is a surface (a cut and fill map) holds it as its object too.
        if (!isTableKey(d.key))
            for (int32_t id : ownedObjectIds(doc, d.key))
                if (doc.findSurface(id) && std::binary_search(ids.begin(), ids.end(), id)) holds = true;
        if (holds) out.push_back(std::move(d));
    }
    return out;
}

std::string outOfDateText(const OutOfDateDrawing& d) {
    std::string out = d.what + " (";
    if (!d.why.empty()) out.append(d.why).append("; ");
    out.append("para desenhá-lo de novo: ").append(d.command.empty() ? std::string("o comando que o fez") : d.command);
    return out + ")";
}

bool isOutOfDate(const Document& doc, const std::string& ownerKey) { return doc.meta.count(staleKey(ownerKey)) != 0; }

void clearOutOfDate(Document& doc, const std::string& ownerKey) { doc.meta.erase(staleKey(ownerKey)); }

void forgetDrawn(Document& doc, const std::string& ownerKey) {
    doc.meta.erase(drawnKey(ownerKey));
    doc.meta.erase(staleKey(ownerKey));
    doc.meta.erase(partKey(ownerKey));
}

void markPartOf(Document& doc, const std::string& ownerKey, const std::string& wholeKey) {
    doc.meta[partKey(ownerKey)] = wholeKey;
}

bool isPartOf(const Document& doc, const std::string& ownerKey) { return doc.meta.count(partKey(ownerKey)) != 0; }

std::string outOfDateMessage(const std::string& what, const std::string& why, const std::string& command) {
    return "Desenho desatualizado: " + what + " (" + why + "); ficou como estava. Para desenhá-lo de novo: " + command +
        ".";
}

} // namespace kz
