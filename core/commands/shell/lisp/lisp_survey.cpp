// COGO points and the measurements the drawing answers: PONTOS, ADDPONTO, PROXPONTO, COMPRIMENTO,
// AREAENT, COTA and ESTACA.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/shell/lisp/lisp_editor_builtins.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/point_numbers.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/geometry/base/geom2d.h"
#include "core/scripting/lisp/lisp.h"
#include "core/scripting/lisp/lisp_points.h"

namespace kz {

namespace {

const Entity* entityArg(Lisp& l, const LispArgs& args, const char* name) {
    lispNeedArgs(args, 1, name);
    const int32_t id = lispEntityId(args[0]);
    return std::as_const(lispEditorOf(l, name).doc).findEntity(id);
}

double finiteArg(const LPtr& v, const char* name) {
    const double d = lispNumber(v);
    if (!std::isfinite(d) || std::fabs(d) > kCoordinateLimit) throw LispError(std::string(name) + ": valor invalido");
    return d;
}

} // namespace

void defineSurveyLispBuiltins(Lisp& lisp) {
    lisp.defineBuiltin("PONTOS", [](Lisp& l, LispArgs&) -> LPtr {
        const Editor& ed = lispEditorOf(l, "PONTOS");
        std::vector<LPtr> out;
        out.reserve(ed.doc.points.size());
        for (const CogoPoint& p : ed.doc.points)
            out.push_back(lispList({lispInt(p.number), lispReal(p.easting), lispReal(p.northing), lispReal(p.elevation),
                                    lispString(p.description)}));
        return lispList(out);
    });
    lisp.defineBuiltin("ADDPONTO", [](Lisp& l, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 4, "ADDPONTO");
        Editor& ed = lispEditorOf(l, "ADDPONTO");
        // A number another point holds or beyond a 32-bit number is refused, as the spreadsheet
        // refuses it: clamped, 3000000000 would be a second 2147483647.
        const double wanted = lispNumber(args[0]);
        const std::string refused = pointNumberRefusal(ed.doc.points, wanted, nullptr);
        if (!refused.empty()) throw LispError("ADDPONTO: " + refused);
        CogoPoint p;
        p.number = lispTruncate(wanted);
        p.easting = finiteArg(args[1], "ADDPONTO");
        p.northing = finiteArg(args[2], "ADDPONTO");
        p.elevation = finiteArg(args[3], "ADDPONTO");
        if (args.size() > 4 && args[4] && args[4]->type == LType::Str) p.description = args[4]->text;
        ed.pushUndo();
        p.id = ed.doc.nextId++;
        ed.doc.points.push_back(std::move(p));
        ed.markChanged();
        return lispInt(ed.doc.points.back().number);
    });
    // (PROXPONTO): the number the next new point gets. (PROXPONTO n): the first number from n up
    // (from 1 for an n below 1) that no point holds, nil when none is left, for a routine that
    // numbers points one after another from n: a taken number is stepped over, as the commands
    // that add points never hand one out twice.
    lisp.defineBuiltin("PROXPONTO", [](Lisp& l, LispArgs& args) -> LPtr {
        const Editor& ed = lispEditorOf(l, "PROXPONTO");
        PointNumbers numbers(ed.doc.points);
        if (args.empty() || !args[0]) {
            const int32_t next = numbers.next();
            return next == 0 ? nullptr : lispInt(next);
        }
        const double from = lispNumber(args[0]);
        // Any 32-bit number: the one (1+ 2147483647) turns into as well, from which the lowest free
        // number follows.
        if (!std::isfinite(from) || std::trunc(from) > 2147483647.0 || std::trunc(from) < -2147483648.0)
            throw LispError("PROXPONTO: numero de ponto fora do intervalo");
        const int32_t free = numbers.takeFrom(lispTruncate(from));
        return free == 0 ? nullptr : lispInt(free);
    });
    lisp.defineBuiltin("COMPRIMENTO", [](Lisp& l, LispArgs& args) -> LPtr {
        const Entity* e = entityArg(l, args, "COMPRIMENTO");
        return e ? lispReal(e->length()) : nullptr;
    });
    lisp.defineBuiltin("AREAENT", [](Lisp& l, LispArgs& args) -> LPtr {
        const Entity* e = entityArg(l, args, "AREAENT");
        if (!e) return nullptr;
        if (e->type == EntCircle) return lispReal(kPi * e->radius * e->radius);
        const std::vector<Vec3>& v = e->vertices;
        double sum = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            const Vec3& a = v[i];
            const Vec3& b = v[(i + 1) % v.size()];
            sum += a.x * b.y - b.x * a.y;
        }
        return lispReal(std::fabs(sum) / 2);
    });
    lisp.defineBuiltin("COTA", [](Lisp& l, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 1, "COTA");
        const Editor& ed = lispEditorOf(l, "COTA");
        if (ed.doc.surfaces.empty()) return nullptr;
        const Vec3 p = lispToPoint(args[0]);
        double z = 0;
        if (!ed.doc.surfaces.front().elevationAt({p.x, p.y}, z)) return nullptr;
        return lispReal(z);
    });
    lisp.defineBuiltin("ESTACA", [](Lisp& l, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 1, "ESTACA");
        const Editor& ed = lispEditorOf(l, "ESTACA");
        const Vec3 p = lispToPoint(args[0]);
        const int index = nearestAlignmentIndex(ed.doc.alignments, {p.x, p.y});
        if (index < 0) return nullptr;
        double station = 0, offset = 0;
        if (!ed.doc.alignments[size_t(index)].stationOffsetOf({p.x, p.y}, station, offset)) return nullptr;
        return lispList({lispReal(station), lispReal(offset)});
    });
}

} // namespace kz
