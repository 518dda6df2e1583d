// Builtins that take functions or act on the environment: APPLY, MAPCAR, EVAL, SET, BOUNDP and the
// VL- family of predicates, removal, position, the stable sort and catch-all error handling.
// Lists are taken one of two ways: their elements (cars of the cells, a dotted tail dropped) or
// cell by cell (an atom is one element nil, a dotted tail one more nil).
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/scripting/lisp/lisp.h"
#include "core/scripting/lisp/lisp_builtins.h"

namespace kz {

namespace {

// Head of the pair VL-CATCH-ALL-APPLY returns for an error; VL-CATCH-ALL-ERROR-P recognises errors
// by it.
constexpr const char* kCatchTag = "*VL-CATCH-ALL-ERROR*";

// Returns a reference, so the nil for a missing argument is a static that outlives the call.
const LPtr& argOrNil(const LispArgs& args, size_t i) {
    static const LPtr nil;
    return i < args.size() ? args[i] : nil;
}

// Used for the lists of APPLY and MAPCAR. An atom or nil gives an empty vector.
std::vector<LPtr> elements(const LPtr& list) {
    std::vector<LPtr> out;
    for (const LObj* c = list.get(); c && c->type == LType::List; c = c->cdr.get()) out.push_back(c->car);
    return out;
}

// Used by the VL- builtins: (1 2 . 3) gives 1, 2, nil and the atom 5 gives one nil, while nil
// itself gives nothing.
std::vector<LPtr> cellByCell(const LPtr& list) {
    std::vector<LPtr> out;
    for (LPtr c = list; c; c = lispCdr(c)) out.push_back(lispCar(c));
    return out;
}

LPtr listOf(const std::vector<LPtr>& values) { return lispList(values); }

// The function applied to one argument, on an argument vector of its own.
LPtr applyOne(Lisp& lisp, const LPtr& fn, const LPtr& x) {
    LispArgs one{x};
    return lisp.apply(fn, one);
}

// A bottom-up merge sort: stable, and every index it touches comes from the sizes alone, so a
// predicate that answers at random or throws can never send it outside the sequence.
void stableSort(Lisp& lisp, std::vector<LPtr>& items, const LPtr& predicate) {
    const size_t n = items.size();
    // Each pass merges neighbouring sorted runs of the current width from items into buffer, then
    // swaps the two, so the result always ends up in items. Five items take widths 1, 2 and 4.
    std::vector<LPtr> buffer(n);
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            // Clamping to n handles the short last run. With n = 5, width = 2 and lo = 4, both mid
            // and hi are 5, so the single item is copied across without calling the predicate.
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                // The right item is the predicate's first argument, so the question is whether it
                // comes before the left one. Nil, the usual answer for equals, takes the left item
                // and keeps their original order.
                LispArgs pair{items[j], items[i]};
                // The right one goes first only when it is strictly before the left one.
                buffer[k++] = lisp.apply(predicate, pair) ? items[j++] : items[i++];
            }
            while (i < mid) buffer[k++] = items[i++];
            while (j < hi) buffer[k++] = items[j++];
        }
        items.swap(buffer);
    }
}

} // namespace

void defineHigherOrderBuiltins(Lisp& lisp) {
    lisp.defineBuiltin("APPLY", [](Lisp& l, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 2, "APPLY");
        LispArgs call = elements(args[1]);
        return l.apply(args[0], call);
    });
    lisp.defineBuiltin("MAPCAR", [](Lisp& l, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 2, "MAPCAR");
        std::vector<std::vector<LPtr>> lists;
        // Starts at the maximum so that the first list sets it and shorter ones lower it: results
        // stop at the shortest list. With (1 2 3) and (10 20) the function is called twice, on 1
        // 10 and on 2 20.
        size_t count = SIZE_MAX;
        for (size_t i = 1; i < args.size(); ++i) {
            lists.push_back(elements(args[i]));
            count = std::min(count, lists.back().size());
        }
        std::vector<LPtr> results;
        for (size_t i = 0; i < count; ++i) {
            LispArgs call;
            for (const auto& list : lists) call.push_back(list[i]);
            results.push_back(l.apply(args[0], call));
        }
        return listOf(results);
    });
    lisp.defineBuiltin("EVAL", [](Lisp& l, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 1, "EVAL");
        return l.eval(args[0]);
    });
    lisp.defineBuiltin("SET", [](Lisp& l, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 2, "SET");
        if (!args[0] || args[0]->type != LType::Sym) throw LispError("SET: simbolo esperado");
        // Stores by the symbol's text, which creates the slot when the name has none yet.
        l.globals.set(args[0]->text, args[1]);
        return args[1];
    });
    lisp.defineBuiltin("BOUNDP", [](Lisp& l, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 1, "BOUNDP");
        const LPtr& v = args[0];
        if (!v || v->type != LType::Sym) return nullptr;
        // Tests the value and not the entry, so a name set to nil reads as unbound. The lookup
        // does not create a slot.
        return l.globals.get(v->text) ? l.t() : nullptr;
    });
    // Accepted and ignored, so a script that calls it carries on.
    lisp.defineBuiltin("VL-LOAD-COM", [](Lisp&, LispArgs&) -> LPtr { return nullptr; });
    lisp.defineBuiltin("VL-SOME", [](Lisp& l, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 2, "VL-SOME");
        // Stops at the first non-nil answer and returns that answer itself, not T. A nil list
        // gives nil.
        for (const LPtr& x : cellByCell(args[1]))
            if (LPtr r = applyOne(l, args[0], x)) return r;
        return nullptr;
    });
    lisp.defineBuiltin("VL-EVERY", [](Lisp& l, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 2, "VL-EVERY");
        // Stops at the first nil answer; a nil list has nothing to fail and gives T.
        for (const LPtr& x : cellByCell(args[1]))
            if (!applyOne(l, args[0], x)) return nullptr;
        return l.t();
    });
    // Builds both removal builtins from one body: an element stays when the truth of the
    // predicate's answer equals keepWhenTrue. The flag and name are captured by value because the
    // inner lambda outlives this function.
    auto removeIf = [](bool keepWhenTrue, const char* name) {
        return [keepWhenTrue, name](Lisp& l, LispArgs& args) -> LPtr {
            lispNeedArgs(args, 2, name);
            std::vector<LPtr> kept;
            for (const LPtr& x : cellByCell(args[1]))
                if (bool(applyOne(l, args[0], x)) == keepWhenTrue) kept.push_back(x);
            return listOf(kept);
        };
    };
    lisp.defineBuiltin("VL-REMOVE-IF", removeIf(false, "VL-REMOVE-IF"));
    lisp.defineBuiltin("VL-REMOVE-IF-NOT", removeIf(true, "VL-REMOVE-IF-NOT"));
    lisp.defineBuiltin("VL-REMOVE", [](Lisp&, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 2, "VL-REMOVE");
        // Elements are compared by printed text, so separately built lists with the same contents
        // match. The item is printed once, ahead of the loop.
        const std::string item = Lisp::print(args[0], 0);
        std::vector<LPtr> kept;
        for (const LPtr& x : cellByCell(args[1]))
            if (Lisp::print(x, 0) != item) kept.push_back(x);
        return listOf(kept);
    });
    lisp.defineBuiltin("VL-POSITION", [](Lisp&, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 2, "VL-POSITION");
        const std::string item = Lisp::print(args[0], 0);
        // Positions count from 0: looking for B in (A B C) gives 1, and no match gives nil.
        int32_t index = 0;
        for (const LPtr& x : cellByCell(args[1])) {
            if (Lisp::print(x, 0) == item) return lispInt(index);
            // Leaves before the increment could overflow the 32-bit index.
            if (index == INT32_MAX) break;
            ++index;
        }
        return nullptr;
    });
    lisp.defineBuiltin("VL-SORT", [](Lisp& l, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 2, "VL-SORT");
        // Sorts a vector of its own, so the caller's list keeps its order even when the predicate
        // throws halfway. Duplicates are kept.
        std::vector<LPtr> items = cellByCell(args[0]);
        stableSort(l, items, args[1]);
        return listOf(items);
    });
    lisp.defineBuiltin("VL-CATCH-ALL-APPLY", [](Lisp& l, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 1, "VL-CATCH-ALL-APPLY");
        // Without a second argument the function is called with no arguments.
        LispArgs call = args.size() > 1 ? cellByCell(args[1]) : LispArgs{};
        try {
            return l.apply(args[0], call);
        } catch (const LispError& e) {
            // A failure becomes the pair (tag . message), an ordinary value the script can test.
            // Only LispError is converted; an exception of an unrelated type passes through.
            return lispCons(lispSymbol(kCatchTag), lispString(e.what()));
        }
    });
    lisp.defineBuiltin("VL-CATCH-ALL-ERROR-P", [](Lisp& l, LispArgs& args) -> LPtr {
        const LPtr& v = argOrNil(args, 0);
        return lispIsCons(v) && lispIsSymbol(v->car, kCatchTag) ? l.t() : nullptr;
    });
    lisp.defineBuiltin("VL-CATCH-ALL-ERROR-MESSAGE", [](Lisp&, LispArgs& args) -> LPtr {
        const LPtr& v = argOrNil(args, 0);
        // The message is the tail of the pair; anything that is not a cons, or no argument, gives
        // an empty string.
        return lispIsCons(v) ? v->cdr : lispString("");
    });
}

} // namespace kz
