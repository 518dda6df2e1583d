// Entities as association lists of group codes: ENTGET, ENTMOD, ENTMAKE, ENTDEL, ENTLAST, HANDENT
// and ENTSEL. Every change takes one undo step, and only after the whole list has been checked.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/shell/lisp/lisp_editor_builtins.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/base/vec.h"
#include "core/scripting/lisp/lisp.h"
#include "core/scripting/lisp/lisp_points.h"

namespace kz {

namespace {

LPtr group(int32_t code, LPtr value) { return lispCons(lispInt(code), std::move(value)); }
// Consing the code onto the coordinate list gives (10 x y z), so the cdr of the group is itself
// the point list that groupPoint reads back.
LPtr pointGroup(int32_t code, Vec3 p) {
    return lispCons(lispInt(code), lispList({lispReal(p.x), lispReal(p.y), lispReal(p.z)}));
}

bool isString(const LPtr& v) { return v && v->type == LType::Str; }

// The cdr of a point group as a point: at least two numbers.
Vec3 groupPoint(int32_t code, const LPtr& value, const char* name) {
    if (!isLispPoint(value)) throw LispError(std::string(name) + ": ponto invalido no grupo " + std::to_string(code));
    return lispToPoint(value);
}

// Takes a Lisp number but refuses NaN and infinities, so neither reaches a field of the record.
double groupNumber(int32_t code, const LPtr& value, const char* name) {
    if (!lispIsNumber(value)) throw LispError(std::string(name) + ": numero esperado no grupo " + std::to_string(code));
    const double v = lispNumber(value);
    if (!std::isfinite(v)) throw LispError(std::string(name) + ": numero invalido no grupo " + std::to_string(code));
    return v;
}

// A type ENTMAKE can create: its group 0 name, and how many vertices the new record has before the
// groups are applied.
struct MadeType {
    const char* name;
    int32_t type;
    int vertices;
};
// Polylines start with one vertex on purpose: if the list brings fewer than two points, the count
// stays below two and ENTMAKE can tell.
const MadeType kMadeTypes[] = {{"LINE", EntLine, 2},     {"LWPOLYLINE", EntPolyline, 1}, {"POLYLINE", EntPolyline, 1},
                               {"CIRCLE", EntCircle, 1}, {"ARC", EntArc, 1},             {"TEXT", EntText, 1},
                               {"MTEXT", EntText, 1},    {"POINT", EntPoint, 1}};

// The entity group list as ENTMAKE and ENTMOD read the entity's own id.
LPtr lastGroup(const LPtr& list, int32_t code) {
    // The search goes on past a match, so of several groups with the same code the last one wins;
    // nil when there is none.
    LPtr found;
    for (const LObj* c = list.get(); c && c->type == LType::List; c = c->cdr.get()) {
        const LPtr& g = c->car;
        if (lispIsCons(g) && g->car && g->car->type == LType::Int && g->car->integer == code) found = g;
    }
    return found;
}

void checkRange(const Entity& e, const char* name) {
    if (!entityInRange(e)) throw LispError(std::string(name) + ": coordenada fora do alcance");
}

// SOLID: a filled hatch of the four corners, p12 and p13 swapped as the format orders them.
LPtr makeSolid(Editor& ed, const LPtr& list) {
    Vec3 p[4];
    std::string layer = ed.doc.currentLayer;
    const int32_t codes[4] = {10, 11, 12, 13};
    for (const LObj* c = list.get(); c && c->type == LType::List; c = c->cdr.get()) {
        const LPtr& g = c->car;
        // Elements that are not a pair headed by an integer code are passed over, not treated as
        // errors.
        if (!lispIsCons(g) || !g->car || g->car->type != LType::Int) continue;
        const int32_t code = g->car->integer;
        for (int k = 0; k < 4; ++k)
            if (code == codes[k]) p[k] = groupPoint(code, g->cdr, "ENTMAKE");
        if (code == 8 && isString(g->cdr)) layer = g->cdr->text;
    }
    Entity e = makeEntity(EntHatch, layer);
    e.text = "SOLID";
    // Corners (0,0) (1,0) (0,1) (1,1) in groups 10 to 13 become the loop (0,0) (1,0) (1,1) (0,1),
    // which runs round the square instead of crossing itself.
    std::vector<Vec2> loop{{p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[3].x, p[3].y}};
    // When groups 12 and 13 coincide, the fourth corner would only repeat the third, so the loop
    // stays a triangle.
    if (std::hypot(p[3].x - p[2].x, p[3].y - p[2].y) >= 1e-12) loop.push_back({p[2].x, p[2].y});
    e.loops.push_back(std::move(loop));
    // Checked before the first change to the document, so a refused list leaves no layer, undo
    // step or entity behind.
    checkRange(e, "ENTMAKE");
    ed.doc.ensureLayer(layer, 7);
    ed.pushUndo();
    ed.doc.addEntity(std::move(e));
    ed.markChanged();
    return list;
}

} // namespace

// Not an exact inverse of ENTMAKE's names: an entity made as POLYLINE reads back as LWPOLYLINE,
// one made as MTEXT as TEXT. A type without a case is reported as POINT.
const char* lispEntityTypeName(int32_t type) {
    switch (type) {
    case EntLine: return "LINE";
    case EntPolyline: return "LWPOLYLINE";
    case EntCircle: return "CIRCLE";
    case EntArc: return "ARC";
    case EntText: return "TEXT";
    case EntPoint: return "POINT";
    case EntDimension: return "DIMENSION";
    case EntHatch: return "HATCH";
    case EntInsert: return "INSERT";
    default: return "POINT";
    }
}

// Collects the groups in a fixed order: id, type and layer, then the ones that depend on the type,
// with color and lineweight present only when they differ from 256 and -1. A line on layer "A"
// gives (-1 . ename) (0 . "LINE") (8 . "A") (10 x y z) (11 x y z).
LPtr lispEntityList(const Entity& e) {
    std::vector<LPtr> g;
    g.push_back(group(-1, lispEname(e.id)));
    g.push_back(group(0, lispString(lispEntityTypeName(e.type))));
    g.push_back(group(8, lispString(e.layer)));
    if (e.color != 256) g.push_back(group(62, lispInt(e.color)));
    const std::vector<Vec3>& v = e.vertices;
    // Groups of vertices the entity lacks are left out.
    auto vertex = [&](int32_t code, size_t i) {
        if (i < v.size()) g.push_back(pointGroup(code, v[i]));
    };
    switch (e.type) {
    case EntLine:
        vertex(10, 0);
        vertex(11, 1);
        break;
    case EntPolyline:
        // The count is capped before the cast, so a huge size cannot wrap to a negative number.
        g.push_back(group(90, lispInt(int32_t(std::min<size_t>(v.size(), INT32_MAX)))));
        g.push_back(group(70, lispInt(e.closed ? 1 : 0)));
        for (size_t i = 0; i < v.size(); ++i) vertex(10, i);
        break;
    case EntCircle:
        vertex(10, 0);
        g.push_back(group(40, lispReal(e.radius)));
        break;
    case EntArc:
        vertex(10, 0);
        g.push_back(group(40, lispReal(e.radius)));
        g.push_back(group(50, lispReal(e.angle1)));
        g.push_back(group(51, lispReal(e.angle2)));
        break;
    case EntText:
        vertex(10, 0);
        // Group 40 is the height here but the radius for circles and arcs, and 50 the rotation
        // instead of a start angle; lispApplyGroups makes the same choice when reading.
        g.push_back(group(40, lispReal(e.height)));
        g.push_back(group(1, lispString(e.text)));
        g.push_back(group(50, lispReal(e.rotation)));
        break;
    case EntDimension:
        g.push_back(group(70, lispInt(e.style)));
        g.push_back(group(1, lispString(e.text)));
        vertex(13, 0);
        vertex(14, 1);
        vertex(10, 2);
        break;
    default: vertex(10, 0); break;
    }
    if (e.lineweight != -1) g.push_back(group(370, lispInt(e.lineweight)));
    return lispList(g);
}

// One pass writes the scalar groups straight into the record and only collects the points, whose
// use depends on the entity type and is settled after the loop. A repeated scalar group keeps its
// last value. Codes without a case are ignored, -1 and 0 among them, so id and type do not change
// here.
void lispApplyGroups(Entity& e, const LPtr& list, const char* name) {
    std::vector<Vec3> points;
    bool hasSecond = false;
    Vec3 second;
    for (const LObj* c = list.get(); c && c->type == LType::List; c = c->cdr.get()) {
        const LPtr& g = c->car;
        if (!lispIsCons(g) || !g->car || g->car->type != LType::Int) continue;
        const int32_t code = g->car->integer;
        const LPtr& value = g->cdr;
        switch (code) {
        case 1:
            // A value that is not a string is skipped here and in group 8, whereas a bad point or
            // number throws.
            if (isString(value)) e.text = value->text;
            break;
        case 8:
            if (isString(value)) e.layer = value->text;
            break;
        case 10: points.push_back(groupPoint(code, value, name)); break;
        case 11:
            second = groupPoint(code, value, name);
            hasSecond = true;
            break;
        case 40: (e.type == EntText ? e.height : e.radius) = groupNumber(code, value, name); break;
        case 50: (e.type == EntText ? e.rotation : e.angle1) = groupNumber(code, value, name); break;
        case 51: e.angle2 = groupNumber(code, value, name); break;
        case 62: e.color = lispTruncate(groupNumber(code, value, name)); break;
        // Only the lowest bit decides: 1 and 129 close the polyline, 0 and 128 open it.
        case 70: e.closed = (lispTruncate(groupNumber(code, value, name)) & 1) != 0; break;
        default: break;
        }
    }
    if (e.type == EntLine) {
        // Makes both indexes below valid even for a record with fewer vertices. An end whose group
        // is absent keeps its present position.
        if (e.vertices.size() < 2) e.vertices.resize(2);
        if (!points.empty()) e.vertices[0] = points[0];
        if (hasSecond) e.vertices[1] = second;
    } else if (e.type == EntPolyline) {
        // The vertices are replaced as a whole, not patched: three group 10 entries turn a
        // five-vertex polyline into one of three. With fewer than two points the old vertices
        // stay.
        if (points.size() >= 2) e.vertices = points;
    } else if (!points.empty() && !e.vertices.empty()) {
        // Only the first group 10 counts; later ones are ignored and the other vertices stay where
        // they are.
        e.vertices[0] = points[0];
    }
}

void defineEntityBuiltins(Lisp& lisp) {
    lisp.defineBuiltin("ENTGET", [](Lisp& l, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 1, "ENTGET");
        const int32_t id = lispEntityId(args[0]);
        const Editor& ed = lispEditorOf(l, "ENTGET");
        const Entity* e = std::as_const(ed.doc).findEntity(id);
        return e ? lispEntityList(*e) : nullptr;
    });
    lisp.defineBuiltin("ENTMOD", [](Lisp& l, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 1, "ENTMOD");
        // Group -1 says which entity to change; without it, or when the entity no longer exists,
        // the answer is nil.
        const LPtr target = lastGroup(args[0], -1);
        if (!target) return nullptr;
        const int32_t id = lispEntityId(target->cdr);
        Editor& ed = lispEditorOf(l, "ENTMOD");
        const Entity* found = std::as_const(ed.doc).findEntity(id);
        if (!found) return nullptr;
        // The groups go onto a copy, so an exception halfway through the list leaves the drawing
        // untouched.
        Entity copy = *found;
        lispApplyGroups(copy, args[0], "ENTMOD");
        checkRange(copy, "ENTMOD");
        copy.type = found->type;
        copy.id = found->id;
        // Nothing to change, so no undo step is spent. The layer must exist as well: if it does
        // not, the code goes on so that ensureLayer can create it.
        if (copy == *found && ed.doc.findLayer(copy.layer)) return args[0];
        ed.pushUndo();
        ed.doc.ensureLayer(copy.layer, 7);
        // Looked up again by id, because found is a read-only pointer taken before the undo step
        // and the layer call.
        if (Entity* e = ed.doc.findEntity(id)) *e = std::move(copy);
        ed.markChanged();
        return args[0];
    });
    lisp.defineBuiltin("ENTMAKE", [](Lisp& l, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 1, "ENTMAKE");
        const LPtr& list = args[0];
        std::string type;
        for (const LObj* c = list.get(); c && c->type == LType::List; c = c->cdr.get()) {
            const LPtr& g = c->car;
            // The name is uppercased, so "line" works like "LINE"; if group 0 is repeated, the
            // last string wins.
            if (lispIsCons(g) && g->car && g->car->type == LType::Int && g->car->integer == 0 && isString(g->cdr))
                type = toUpperAscii(g->cdr->text);
        }
        Editor& ed = lispEditorOf(l, "ENTMAKE");
        if (type == "LAYER") {
            std::string layer;
            int32_t color = 7;
            for (const LObj* c = list.get(); c && c->type == LType::List; c = c->cdr.get()) {
                const LPtr& g = c->car;
                if (!lispIsCons(g) || !g->car || g->car->type != LType::Int) continue;
                if (g->car->integer == 2 && isString(g->cdr)) layer = g->cdr->text;
                if (g->car->integer == 62) color = lispTruncate(groupNumber(62, g->cdr, "ENTMAKE"));
            }
            if (layer.empty()) return nullptr;
            // A color outside 1 to 255 falls back to 7: 0 and 300 both give 7, while 30 is kept.
            ed.doc.ensureLayer(layer, color >= 1 && color <= 255 ? color : 7);
            ed.markChanged();
            return list;
        }
        if (type == "SOLID") return makeSolid(ed, list);
        const MadeType* made = nullptr;
        for (const MadeType& m : kMadeTypes)
            if (type == m.name) made = &m;
        if (!made) throw LispError("ENTMAKE: tipo nao suportado: " + type);
        Entity e = makeEntity(made->type, ed.doc.currentLayer);
        // Must come before the groups are applied: for circles, arcs, texts and points
        // lispApplyGroups only overwrites a first vertex that already exists.
        e.vertices.assign(size_t(made->vertices), Vec3{});
        lispApplyGroups(e, list, "ENTMAKE");
        // Happens when the list held fewer than two group 10 points; nil is returned before any
        // undo step is taken.
        if (e.type == EntPolyline && e.vertices.size() < 2) return nullptr;
        checkRange(e, "ENTMAKE");
        ed.pushUndo();
        ed.doc.addEntity(std::move(e));
        ed.markChanged();
        return list;
    });
    lisp.defineBuiltin("ENTDEL", [](Lisp& l, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 1, "ENTDEL");
        const int32_t id = lispEntityId(args[0]);
        Editor& ed = lispEditorOf(l, "ENTDEL");
        if (!std::as_const(ed.doc).findEntity(id)) return nullptr;
        ed.pushUndo();
        ed.doc.eraseObject(id);
        // The id leaves the selection too, so the selection does not go on naming an erased
        // entity.
        ed.selection.erase(id);
        ed.markChanged();
        return args[0];
    });
    lisp.defineBuiltin("ENTLAST", [](Lisp& l, LispArgs&) -> LPtr {
        const Editor& ed = lispEditorOf(l, "ENTLAST");
        const auto& items = ed.doc.entities.items();
        // The last item in the document's own order, whatever its type; nil for an empty drawing.
        return items.empty() ? nullptr : lispEname(items.back().id);
    });
    lisp.defineBuiltin("HANDENT", [](Lisp&, LispArgs&) -> LPtr { return nullptr; });
    // Asks for a pick through interact and returns the entity name with the picked point, as
    // (ename point). A first argument that is missing or not a string gives the default prompt.
    // Any other kind of input, or a pick that hit no object (id 0), gives nil.
    lisp.defineBuiltin("ENTSEL", [](Lisp& l, LispArgs& args) -> LPtr {
        const std::string prompt = !args.empty() && isString(args[0]) ? args[0]->text : "Selecione o objeto";
        const Input in = l.interact(kStepPick, prompt, false, {});
        if (in.kind != kInputPicked || in.objectId == 0) return nullptr;
        return lispList({lispEname(in.objectId), lispPointList(in.point)});
    });
}

} // namespace kz
