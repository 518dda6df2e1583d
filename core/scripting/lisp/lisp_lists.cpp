// List builtins, predicates and EQUAL's equality. The elements of a list are the cars of the
// cells reached by following cdrs while the value is a cell: a dotted tail is no element.
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/scripting/lisp/lisp.h"
#include "core/scripting/lisp/lisp_builtins.h"

namespace kz {

namespace {

LPtr truth(Lisp& lisp, bool b) { return b ? lisp.t() : nullptr; }

constexpr size_t kMaxAppendLength = 4'000'000;

const LPtr& argOrNil(const LispArgs& args, size_t i) {
    static const LPtr nil;
    return i < args.size() ? args[i] : nil;
}

// Appends cells to a list still being built, front to back.
struct ListBuilder {
    LPtr head;
    LPtr* tail = &head;
    void add(LPtr v) {
        *tail = lispCons(std::move(v), nullptr);
        tail = &(*tail)->cdr;
    }
};

// The car/cdr path a name like CADDR spells, applied right to left.
LPtr walkPath(const LPtr& v, const char* path) {
    LPtr x = v;
    for (size_t i = std::char_traits<char>::length(path); i-- > 0;) x = path[i] == 'A' ? lispCar(x) : lispCdr(x);
    return x;
}

const char* typeName(LType t) {
    switch (t) {
    case LType::Int: return "INT";
    case LType::Real: return "REAL";
    case LType::Str: return "STR";
    case LType::Sym: return "SYM";
    case LType::List: return "LIST";
    case LType::Subr: return "SUBR";
    case LType::Usubr: return "USUBR";
    case LType::Ename: return "ENAME";
    default: return "PICKSET";
    }
}

} // namespace

bool lispEqual(const LPtr& a, const LPtr& b, double tolerance) {
    // The cdr pairs still to compare, innermost last: long lists take constant room, nests one
    // entry per level.
    std::vector<std::pair<const LObj*, const LObj*>> pending;
    // Pairs of cells both reachable by more than one path, already taken up: every mismatch
    // ends the walk at once, so meeting such a pair again means it compared equal. Values hold
    // no cycles, and lists that share their parts would otherwise cost time exponential in size.
    std::set<std::pair<const LObj*, const LObj*>> shared;
    const LObj* x = a.get();
    const LObj* y = b.get();
    for (;;) {
        if (!x || !y) {
            if (x || y) return false;
        } else if (x->type == LType::Int || x->type == LType::Real) {
            if (y->type != LType::Int && y->type != LType::Real) return false;
            const double dx = x->type == LType::Int ? x->integer : x->real;
            const double dy = y->type == LType::Int ? y->integer : y->real;
            if (!(std::fabs(dx - dy) <= tolerance)) return false;
        } else if (x->type != y->type) {
            return false;
        } else {
            switch (x->type) {
            case LType::Str:
            case LType::Sym:
                if (x->text != y->text) return false;
                break;
            case LType::List: {
                auto seen = [&shared](const LPtr& p, const LPtr& q) {
                    return p.use_count() > 1 && q.use_count() > 1 && !shared.emplace(p.get(), q.get()).second;
                };
                if (!seen(x->cdr, y->cdr)) pending.emplace_back(x->cdr.get(), y->cdr.get());
                if (seen(x->car, y->car)) break;
                x = x->car.get();
                y = y->car.get();
                continue;
            }
            case LType::Ename:
                if (x->integer != y->integer) return false;
                break;
            default:
                if (x != y) return false;
                break;
            }
        }
        if (pending.empty()) return true;
        std::tie(x, y) = pending.back();
        pending.pop_back();
    }
}

void defineListBuiltins(Lisp& lisp) {
    const char* const paths[][2] = {{"CAR", "A"},    {"CDR", "D"},    {"CAAR", "AA"},   {"CADR", "AD"},
                                    {"CDAR", "DA"},  {"CDDR", "DD"},  {"CADAR", "ADA"}, {"CADDR", "ADD"},
                                    {"CDDDR", "DDD"}, {"CADDDR", "ADDD"}};
    for (const auto& p : paths) {
        const char* name = p[0];
        const char* path = p[1];
        lisp.defineBuiltin(name, [name, path](Lisp&, LispArgs& args) -> LPtr {
            lispNeedArgs(args, 1, name);
            return walkPath(args[0], path);
        });
    }
    lisp.defineBuiltin("CONS", [](Lisp&, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 2, "CONS");
        return lispCons(args[0], args[1]);
    });
    lisp.defineBuiltin("LIST", [](Lisp&, LispArgs& args) -> LPtr { return lispList(args); });
    lisp.defineBuiltin("APPEND", [](Lisp&, LispArgs& args) -> LPtr {
        ListBuilder out;
        size_t n = 0;
        for (const LPtr& list : args)
            for (const LObj* c = list.get(); c && c->type == LType::List; c = c->cdr.get()) {
                // Appending a list to itself doubles it: a short loop would fill the memory.
                if (++n > kMaxAppendLength) throw LispError("APPEND: lista muito longa");
                out.add(c->car);
            }
        return out.head;
    });
    lisp.defineBuiltin("LENGTH", [](Lisp&, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 1, "LENGTH");
        int64_t n = 0;
        for (const LObj* c = args[0].get(); c && c->type == LType::List; c = c->cdr.get()) ++n;
        return lispInt(lispTruncate(double(n)));
    });
    lisp.defineBuiltin("NTH", [](Lisp&, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 2, "NTH");
        int32_t index = lispTruncate(lispNumber(args[0]));
        if (index < 0) return nullptr;
        for (const LObj* c = args[1].get(); c && c->type == LType::List; c = c->cdr.get())
            if (index-- == 0) return c->car;
        return nullptr;
    });
    lisp.defineBuiltin("LAST", [](Lisp&, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 1, "LAST");
        const LObj* last = nullptr;
        for (const LObj* c = args[0].get(); c && c->type == LType::List; c = c->cdr.get()) last = c;
        return last ? last->car : nullptr;
    });
    lisp.defineBuiltin("REVERSE", [](Lisp&, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 1, "REVERSE");
        LPtr out;
        for (const LObj* c = args[0].get(); c && c->type == LType::List; c = c->cdr.get())
            out = lispCons(c->car, std::move(out));
        return out;
    });
    lisp.defineBuiltin("MEMBER", [](Lisp&, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 2, "MEMBER");
        static const LPtr nil;
        for (LPtr c = args[1]; c; c = c->cdr) {
            // A tail that is no cell is tried once, as if its car were nil.
            if (c->type != LType::List) return lispEqual(args[0], nil, 0) ? c : nullptr;
            if (lispEqual(args[0], c->car, 0)) return c;
        }
        return nullptr;
    });
    lisp.defineBuiltin("ASSOC", [](Lisp&, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 2, "ASSOC");
        for (const LObj* c = args[1].get(); c && c->type == LType::List; c = c->cdr.get())
            if (lispEqual(args[0], lispCar(c->car), 0)) return c->car;
        return nullptr;
    });
    lisp.defineBuiltin("SUBST", [](Lisp&, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 3, "SUBST");
        ListBuilder out;
        for (const LObj* c = args[2].get(); c && c->type == LType::List; c = c->cdr.get())
            out.add(lispEqual(c->car, args[1], 0) ? args[0] : c->car);
        return out.head;
    });
    auto isNil = [](Lisp& l, LispArgs& args) -> LPtr { return truth(l, !argOrNil(args, 0)); };
    lisp.defineBuiltin("NULL", isNil);
    lisp.defineBuiltin("NOT", isNil);
    lisp.defineBuiltin("ATOM", [](Lisp& l, LispArgs& args) -> LPtr { return truth(l, !lispIsCons(argOrNil(args, 0))); });
    lisp.defineBuiltin("LISTP", [](Lisp& l, LispArgs& args) -> LPtr {
        const LPtr& v = argOrNil(args, 0);
        return truth(l, !v || v->type == LType::List);
    });
    lisp.defineBuiltin("EQ", [](Lisp& l, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 2, "EQ");
        const LPtr &a = args[0], &b = args[1];
        if (a == b) return l.t();
        return truth(l, a && b && a->type != LType::List && lispEqual(a, b, 0));
    });
    lisp.defineBuiltin("EQUAL", [](Lisp& l, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 2, "EQUAL");
        const double tolerance = args.size() > 2 && args[2] ? lispNumber(args[2]) : 0.0;
        return truth(l, lispEqual(args[0], args[1], tolerance));
    });
    lisp.defineBuiltin("TYPE", [](Lisp& l, LispArgs& args) -> LPtr {
        const LPtr& v = argOrNil(args, 0);
        if (!v) return nullptr;
        return l.symbol(typeName(v->type));
    });
}

} // namespace kz
