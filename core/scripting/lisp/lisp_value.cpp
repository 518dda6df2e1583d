#include "core/scripting/lisp/lisp_value.h"

#include <cmath>
#include <utility>

#include "core/document/text/text.h"

namespace kz {

namespace {

// A pointer whose release would run a cell's destructor, which would release its own car and cdr
// in turn: one frame per cell of a long list or a deep nest.
bool releasesChildren(const LPtr& p) { return p && p.use_count() == 1 && (p->car || p->cdr); }

// Releases a cell held only here, with all it alone holds, in constant stack and no allocation:
// a car that would recurse is rotated up (its cdr takes its place, the cell hangs off its cdr),
// and a cell whose car is harmless is freed and its cdr followed.
void releaseAlone(LPtr x) {
    while (x) {
        if (releasesChildren(x->car)) {
            LPtr left = std::move(x->car);
            x->car = std::move(left->cdr);
            left->cdr = std::move(x);
            x = std::move(left);
        } else {
            LPtr next = releasesChildren(x->cdr) ? std::move(x->cdr) : LPtr();
            x.reset();
            x = std::move(next);
        }
    }
}

} // namespace

LObj::~LObj() {
    if (releasesChildren(car)) releaseAlone(std::move(car));
    if (releasesChildren(cdr)) releaseAlone(std::move(cdr));
}

LPtr LObj::clone() const {
    auto copy = std::make_shared<LObj>();
    copy->type = type;
    copy->integer = integer;
    copy->real = real;
    copy->text = text;
    copy->car = car;
    copy->cdr = cdr;
    if (extra) copy->extra = std::make_unique<LObjExtra>(*extra);
    return copy;
}

const std::vector<int32_t>& LObj::pickset() const {
    static const std::vector<int32_t> none;
    return extra ? extra->pickset : none;
}

LPtr lispInt(int32_t value) {
    auto v = std::make_shared<LObj>();
    v->integer = value;
    return v;
}

LPtr lispReal(double value) {
    auto v = std::make_shared<LObj>();
    v->type = LType::Real;
    v->real = value;
    return v;
}

LPtr lispString(std::string text) {
    auto v = std::make_shared<LObj>();
    v->type = LType::Str;
    v->text = std::move(text);
    return v;
}

LPtr lispEname(int32_t id) {
    auto v = std::make_shared<LObj>();
    v->type = LType::Ename;
    v->integer = id;
    return v;
}

LPtr lispPickset(std::vector<int32_t> ids) {
    auto v = std::make_shared<LObj>();
    v->type = LType::Pickset;
    v->extra = std::make_unique<LObjExtra>();
    v->extra->pickset = std::move(ids);
    return v;
}

LPtr lispSymbol(std::string name) {
    auto v = std::make_shared<LObj>();
    v->type = LType::Sym;
    v->integer = -1;
    v->text = std::move(name);
    return v;
}

LPtr lispT() { return lispSymbol("T"); }

LPtr lispCons(LPtr car, LPtr cdr) {
    auto v = std::make_shared<LObj>();
    v->type = LType::List;
    v->car = std::move(car);
    v->cdr = std::move(cdr);
    return v;
}

LPtr lispList(const std::vector<LPtr>& values) {
    LPtr list;
    for (size_t i = values.size(); i-- > 0;) list = lispCons(values[i], std::move(list));
    return list;
}

LPtr lispPointList(Vec2 p) { return lispList({lispReal(p.x), lispReal(p.y), lispReal(0.0)}); }

LPtr lispSubr(std::string name, std::shared_ptr<const LispBuiltin> fn) {
    auto v = std::make_shared<LObj>();
    v->type = LType::Subr;
    v->text = std::move(name);
    v->extra = std::make_unique<LObjExtra>();
    v->extra->builtin = std::move(fn);
    return v;
}

void lispNeedArgs(const LispArgs& args, size_t n, const char* name) {
    if (args.size() < n) throw LispError(std::string(name) + ": poucos argumentos");
}

std::string lispStringArg(const LispArgs& args, size_t i, const char* name) {
    if (i >= args.size() || !args[i] || args[i]->type != LType::Str)
        throw LispError(std::string(name) + ": string esperada");
    return args[i]->text;
}

double lispNumber(const LPtr& v) {
    if (v && v->type == LType::Int) return v->integer;
    if (v && v->type == LType::Real) return v->real;
    throw LispError("tipo de argumento errado: numero esperado");
}

int32_t lispEntityId(const LPtr& v) {
    if (v && v->type == LType::Ename) return v->integer;
    throw LispError("nome de entidade esperado");
}

std::string toUpperAscii(std::string text) { return upperAscii(std::move(text)); }

int32_t lispTruncate(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

} // namespace kz
