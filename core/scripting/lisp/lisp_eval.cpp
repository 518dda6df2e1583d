// The evaluator: symbols, the thirteen special forms, calls of builtins and user functions with
// dynamic binding, the evaluation limit and the stack budget.
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/scripting/lisp/lisp.h"
#include "core/scripting/lisp/lisp_builtins.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

// The first slots every interpreter interns, in this order: the special forms are recognised by
// their slot, before any lookup, so no global entry of these names changes them.
enum : int32_t {
    // A new special form goes before kSpecialCount and at the same position in kFixedNames. The
    // thirteen forms take slots 0 to 12, so T is 13 and the slash 14.
    kQuote,
    kSetq,
    kIf,
    kProgn,
    kWhile,
    kRepeat,
    kAnd,
    kOr,
    kCond,
    kForeach,
    kLambda,
    kFunction,
    kDefun,
    kSpecialCount,
    kSlotT = kSpecialCount,
    kSlotSlash,
};

const char* const kFixedNames[] = {"QUOTE",  "SETQ",   "IF",       "PROGN", "WHILE", "REPEAT", "AND", "OR",
                                   "COND",   "FOREACH", "LAMBDA", "FUNCTION", "DEFUN", "T",     "/"};

// A nil with a lasting address, so that carOf can return a reference when there is no cell.
const LPtr kNil;

// Car and cdr through raw pointers for the walks of the hot paths.
inline const LPtr& carOf(const LObj* cell) { return cell && cell->type == LType::List ? cell->car : kNil; }
inline const LObj* nextOf(const LObj* cell) { return cell && cell->type == LType::List ? cell->cdr.get() : nullptr; }

// The nth element (0-based) of a form's arguments, nil when missing.
const LPtr& nthArg(const LPtr& args, int n) {
    // Follows pointers to the cdr fields without copying an LPtr; the result refers into the form
    // and lives as long as it does.
    const LPtr* p = &args;
    for (int i = 0; i < n; ++i) p = &lispCdr(*p);
    return lispCar(*p);
}

} // namespace

// An argument vector of the pool, one per call depth, so that a call allocates nothing once the
// pool has grown to the program's depth.
class LispArgFrame {
public:
    explicit LispArgFrame(Lisp& lisp) : lisp_(lisp) {
        // The pool holds pointers, so growing it moves those and not the vectors that outer calls
        // are still using.
        if (lisp.argDepth_ == lisp.argPool_.size()) lisp.argPool_.push_back(std::make_unique<LispArgs>());
        args = lisp.argPool_[lisp.argDepth_++].get();
    }
    ~LispArgFrame() {
        // Drops the references to the values but keeps the vector's capacity for the next call at
        // this depth.
        args->clear();
        --lisp_.argDepth_;
    }
    LispArgFrame(const LispArgFrame&) = delete;
    LispArgFrame& operator=(const LispArgFrame&) = delete;
    LispArgs* args;

private:
    Lisp& lisp_;
};

Lisp::Lisp() {
    // Has to come before any other name is interned, or the slots would not match the enum.
    for (const char* name : kFixedNames) globals.intern(name);
    t_ = symbol("T");
    globals.set("PI", lispReal(kPi));
    // The C++ escape stands for one character, so PAUSE holds a single backslash.
    globals.set("PAUSE", lispString("\\"));
    defineArithmeticBuiltins(*this);
    defineNumberBuiltins(*this);
    defineStringBuiltins(*this);
    defineListBuiltins(*this);
    defineConsoleBuiltins(*this);
    defineReaderBuiltins(*this);
    defineLoadBuiltins(*this);
    defineHigherOrderBuiltins(*this);
    defineGeometryBuiltins(*this);
    defineInputBuiltins(*this);
}

Lisp::~Lisp() = default;

void Lisp::defineBuiltin(const std::string& name, LispBuiltin fn) {
    // A builtin is an ordinary global entry, so a SETQ or DEFUN of the same name replaces it.
    globals.set(name, lispSubr(name, std::make_shared<const LispBuiltin>(std::move(fn))));
}

LPtr Lisp::symbol(std::string_view name) {
    LPtr s = lispSymbol(std::string(name));
    s->integer = globals.intern(name);
    return s;
}

void Lisp::write(const std::string& text) {
    if (console) {
        console(text);
    } else {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }
}

void Lisp::stackExhausted() { throw LispError("pilha esgotada (recursao muito profunda)"); }

namespace {

// The error paths stay out of line, so that the frames of the recursive evaluation stay small.
[[noreturn, gnu::noinline, gnu::cold]] void failEvalLimit() {
    throw LispError("execucao interrompida (laco muito longo)");
}
[[noreturn, gnu::noinline, gnu::cold]] void failUndefined(const LPtr& head) {
    throw LispError("funcao nao definida: " + Lisp::print(head, 0));
}
[[noreturn, gnu::noinline, gnu::cold]] void failNotFunction(const LPtr& fn) {
    throw LispError("nao e funcao: " + Lisp::print(fn, 0));
}
[[noreturn, gnu::noinline, gnu::cold]] void failArity(const LObj& fn, const char* what) {
    throw LispError(fn.text + what);
}

} // namespace

// Each turn of the loop evaluates what x points to. Atoms return at once; a list is either a
// special form, told by the slot of its head, or a call. A call evaluates the head, then the
// arguments from left to right, then applies the function.
LPtr Lisp::eval(const LPtr& expression) {
    // The tail of IF, PROGN and COND is evaluated in this same frame: a recursion through them
    // costs no extra stack. The forms stay alive, held by whoever holds the expression.
    const LPtr* x = &expression;
    for (;;) {
        // A count past the limit stays there: every further evaluation fails at once.
        if (evalCount >= evalLimit) failEvalLimit();
        ++evalCount;
        const LObj* v = x->get();
        if (!v) return nullptr;
        if (v->type == LType::Sym) {
            const int32_t slot = globals.slotOf(*v);
            // T yields its own symbol whatever its global entry holds, so assigning to it does not
            // change what it evaluates to.
            if (slot == kSlotT) return *x;
            return globals.get(slot);
        }
        if (v->type != LType::List) return *x;
        // Lists are what makes the evaluator recurse, so atoms skip this test.
        checkStack();
        const LPtr& head = v->car;
        const LPtr& args = v->cdr;
        if (head && head->type == LType::Sym) {
            const int32_t slot = globals.slotOf(*head);
            if (slot >= 0 && slot < kSpecialCount) {
                if (slot == kIf) {
                    // A missing branch comes out as nil: (if nil 1) points x at kNil, and the next
                    // turn returns null.
                    x = eval(nthArg(args, 0)) ? &nthArg(args, 1) : &nthArg(args, 2);
                    continue;
                }
                if (slot == kProgn) {
                    const LObj* c = args.get();
                    if (!c) return nullptr;
                    // Stops at the last expression, which becomes the new x instead of a nested
                    // call.
                    for (; nextOf(c); c = nextOf(c)) eval(carOf(c));
                    x = &carOf(c);
                    continue;
                }
                // The remaining forms, COND among them, evaluate their parts through nested eval
                // calls and so use stack at each level.
                return special(slot, args);
            }
        }
        // Held by value, so the function survives a body that redefines its name.
        const LPtr fn = eval(head);
        if (!fn) failUndefined(head);
        // Taken before the arguments are evaluated: calls nested in them use deeper vectors of the
        // pool and leave this one alone. Its destructor gives the vector back also when an
        // argument throws.
        LispArgFrame frame(*this);
        LispArgs& values = *frame.args;
        for (const LObj* c = args.get(); c; c = nextOf(c)) values.push_back(eval(carOf(c)));
        if (fn->type == LType::Usubr) return applyUser(*fn, values);
        if (fn->type == LType::Subr) return (*fn->builtinFn())(*this, values);
        // Reached when the head's value is a symbol or a quoted LAMBDA list, which apply resolves.
        return apply(fn, values);
    }
}

LPtr Lisp::apply(const LPtr& fn, LispArgs& args) {
    if (!fn) throw LispError("funcao nao definida");
    switch (fn->type) {
    case LType::Subr: return (*fn->builtinFn())(*this, args);
    case LType::Usubr: return applyUser(*fn, args);
    case LType::Sym: {
        // Once removed only: a symbol whose value is again a symbol is no function.
        const LPtr value = globals.get(globals.slotOf(*fn));
        // If F holds the symbol CAR, applying the value of F works; if CAR in turn held another
        // symbol, the call would fail with the name CAR.
        if (value && value->type != LType::Sym) return apply(value, args);
        throw LispError("funcao nao definida: " + fn->text);
    }
    case LType::List:
        // A quoted list such as (LAMBDA (X) (+ X 1)) is turned into a temporary function: its
        // second element gives the parameters, the rest the body. The local pointer keeps it alive
        // through the call.
        if (fn->car && fn->car->type == LType::Sym && globals.slotOf(*fn->car) == kLambda) {
            auto lambda = std::make_shared<LObj>();
            lambda->type = LType::Usubr;
            lambda->text = "LAMBDA";
            lambda->car = nthArg(fn->cdr, 0);
            lambda->cdr = lispCdr(fn->cdr);
            return applyUser(*lambda, args);
        }
        break;
    default: break;
    }
    failNotFunction(fn);
}

int32_t Lisp::slotForBinding(const LObj& symbol) {
    const int32_t slot = globals.slotOf(symbol);
    // A negative slot means the name has none yet; binding needs one, so it is interned here.
    return slot >= 0 ? slot : globals.intern(symbol.text);
}

// Binds the parameters in order, then evaluates the body; the value is that of the last
// expression, nil for an empty body. For the list (a b / c) and the arguments 1 and 2, a is 1, b
// is 2 and c starts as nil. One argument fails at b with "poucos argumentos", three fail after the
// walk with "argumentos demais". The scope undoes the bindings already made in either case.
LPtr Lisp::applyUser(const LObj& fn, LispArgs& args) {
    checkStack();
    LispBindScope scope(*this);
    size_t next = 0;
    bool locals = false;
    for (const LObj* c = fn.car.get(); c && c->type == LType::List; c = c->cdr.get()) {
        const LPtr& p = c->car;
        // Elements that are not symbols are passed over and use up no argument.
        if (!p || p->type != LType::Sym) continue;
        const int32_t slot = slotForBinding(*p);
        if (slot == kSlotSlash) {
            locals = true;
        } else if (locals) {
            scope.bind(slot, nullptr);
        } else {
            if (next >= args.size()) failArity(fn, ": poucos argumentos");
            scope.bind(slot, args[next++]);
        }
    }
    if (next < args.size()) failArity(fn, ": argumentos demais");
    LPtr result;
    for (const LObj* c = fn.cdr.get(); c && c->type == LType::List; c = c->cdr.get()) result = eval(c->car);
    return result;
}

LPtr Lisp::special(int32_t form, const LPtr& args) {
    switch (form) {
    case kQuote: return lispCar(args);
    case kSetq: {
        LPtr value;
        // Each value is stored before the next is evaluated, so (setq a 1 b (+ a 1)) gives b the
        // value 2. A last name without a value gets nil.
        for (const LObj* c = args.get(); c; c = nextOf(nextOf(c))) {
            const LPtr& name = carOf(c);
            if (!name || name->type != LType::Sym) throw LispError("SETQ: simbolo esperado");
            const LObj* rest = nextOf(c);
            value = rest ? eval(carOf(rest)) : nullptr;
            globals.set(slotForBinding(*name), value);
        }
        return value;
    }
    case kWhile: {
        LPtr value;
        const LPtr& test = lispCar(args);
        // Each test passes through eval and counts towards the limit, so a loop that never turns
        // false still ends with an error.
        while (eval(test))
            for (const LObj* c = lispCdr(args).get(); c; c = nextOf(c)) value = eval(carOf(c));
        return value;
    }
    case kRepeat: {
        const double n = lispNumber(eval(lispCar(args)));
        // Outside the 32-bit range (and NaN) counts as no repetition.
        const double times = std::trunc(n);
        // Written as a negated comparison so that NaN also returns here. 2.9 was cut to 2 and runs
        // twice; 0.5 and -1 give nil. The upper bound keeps the int32_t conversion below in range.
        if (!(times > 0) || times > 2147483647.0) return nullptr;
        LPtr value;
        for (int32_t i = 0; i < int32_t(times); ++i)
            for (const LObj* c = lispCdr(args).get(); c; c = nextOf(c)) value = eval(carOf(c));
        return value;
    }
    case kAnd:
        for (const LObj* c = args.get(); c; c = nextOf(c))
            if (!eval(carOf(c))) return nullptr;
        // Gives T and not the last value; without arguments AND is T and OR is nil.
        return t_;
    case kOr:
        for (const LObj* c = args.get(); c; c = nextOf(c))
            if (eval(carOf(c))) return t_;
        return nullptr;
    case kCond:
        for (const LObj* c = args.get(); c; c = nextOf(c)) {
            const LPtr& clause = carOf(c);
            // The test's value is the result when the clause has no body: (cond (5)) gives 5. An
            // empty clause tests as nil and is passed over.
            LPtr value = eval(lispCar(clause));
            if (!value) continue;
            for (const LObj* b = lispCdr(clause).get(); b; b = nextOf(b)) value = eval(carOf(b));
            return value;
        }
        return nullptr;
    case kForeach: {
        const LPtr& var = lispCar(args);
        // The variable's name would otherwise be taken from whatever text the value has.
        if (!var || var->type != LType::Sym) throw LispError("FOREACH: simbolo esperado");
        // Evaluated before the variable is bound, so a list expression that uses the same name
        // sees the outer value. The local reference keeps the cells alive if the body reassigns
        // the list's own variable.
        const LPtr list = eval(nthArg(args, 1));
        const int32_t slot = slotForBinding(*var);
        LispBindScope scope(*this);
        // Saves the outer value once for the whole loop; the loop then overwrites the slot
        // directly, and what the body assigns to the variable lasts until the next element.
        scope.bind(slot, nullptr);
        LPtr value;
        const LPtr& body = lispCdr(lispCdr(args));
        for (const LObj* c = list.get(); c; c = nextOf(c)) {
            globals.set(slot, carOf(c));
            for (const LObj* b = body.get(); b; b = nextOf(b)) value = eval(carOf(b));
        }
        return value;
    }
    case kLambda: {
        // Records the parameters and body but no surrounding bindings: free names take the values
        // they have when the function is called.
        auto fn = std::make_shared<LObj>();
        fn->type = LType::Usubr;
        fn->text = "LAMBDA";
        fn->car = lispCar(args);
        fn->cdr = lispCdr(args);
        return fn;
    }
    // Evaluates its argument, so a LAMBDA form gives a function value and a symbol gives what it
    // is bound to.
    case kFunction: return eval(lispCar(args));
    case kDefun: {
        const LPtr& name = lispCar(args);
        if (!name || name->type != LType::Sym) throw LispError("DEFUN: nome invalido");
        auto fn = std::make_shared<LObj>();
        fn->type = LType::Usubr;
        fn->text = name->text;
        fn->car = nthArg(args, 1);
        fn->cdr = lispCdr(lispCdr(args));
        // Writes the current binding of the name: if an open scope has bound it as a parameter or
        // local, the definition disappears when that scope ends.
        globals.set(slotForBinding(*name), std::move(fn));
        return name;
    }
    default: return nullptr;
    }
}

// The call returns when the handler does. A prompt of "\nPonto: " is sent as "Ponto": line feeds
// and spaces go at both ends, colons at the end only.
Input Lisp::interact(StepKind kind, const std::string& prompt, bool hasBase, Vec2 base) {
    if (!requestHandler) throw LispError("funcao interativa indisponivel neste contexto");
    std::string p = prompt;
    while (!p.empty() && (p.back() == '\n' || p.back() == ' ' || p.back() == ':')) p.pop_back();
    size_t lead = 0;
    while (lead < p.size() && (p[lead] == '\n' || p[lead] == ' ')) ++lead;
    LispRequest request;
    request.active = true;
    request.kind = kind;
    request.prompt = p.substr(lead);
    request.hasBase = hasBase;
    request.base = base;
    return requestHandler(request);
}

LispRun::LispRun(Lisp& lisp) : lisp_(lisp) {
    const std::thread::id me = std::this_thread::get_id();
    // The depth alone is not enough: a run of another thread may be waiting, and its stack limit
    // means nothing on this thread's stack.
    nested_ = lisp.runDepth_ > 0 && lisp.runThread_ == me;
    if (nested_) {
        ++lisp.runDepth_;
        return;
    }
    // What is set aside here is put back by the destructor, so this run must end before the
    // waiting one goes on. The argument depth and saved bindings are not set aside; this run
    // stacks its own on top and takes them off again.
    thread_ = lisp.runThread_;
    depth_ = lisp.runDepth_;
    stackLimit_ = lisp.stackLimit_;
    evalCount_ = lisp.evalCount;
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    lisp.runThread_ = me;
    lisp.runDepth_ = 1;
    // The stack grows towards lower addresses, so the limit lies below this frame; the test keeps
    // the unsigned subtraction from wrapping round.
    lisp.stackLimit_ = here > Lisp::kStackBudget ? here - Lisp::kStackBudget : 0;
    lisp.evalCount = 0;
}

LispRun::~LispRun() {
    if (nested_) {
        --lisp_.runDepth_;
        return;
    }
    lisp_.runThread_ = thread_;
    lisp_.runDepth_ = depth_;
    lisp_.stackLimit_ = stackLimit_;
    lisp_.evalCount = evalCount_;
}

void LispBindScope::bind(int32_t slot, LPtr value) {
    LispGlobals& g = lisp_.globals;
    // Whether the entry existed is kept apart from its value, since a name bound to nil and a name
    // without an entry are restored differently.
    lisp_.bindStack_.push_back({slot, g.has(slot), g.get(slot)});
    g.set(slot, std::move(value));
}

LispBindScope::~LispBindScope() {
    LispGlobals& g = lisp_.globals;
    auto& stack = lisp_.bindStack_;
    // Entries below mark_ belong to outer scopes. With a parameter list (a a) the second entry
    // saved the first argument and the first entry the outer value; undoing from the top leaves
    // the outer value in place.
    while (stack.size() > mark_) {
        Lisp::SavedBinding& saved = stack.back();
        if (saved.had) g.set(saved.slot, std::move(saved.value));
        else g.erase(saved.slot);
        stack.pop_back();
    }
}

} // namespace kz
