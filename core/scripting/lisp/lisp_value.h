#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

// The one value record of the Lisp dialect and the functions that build and take it apart.
// Values are shared and never changed after they are built: bindings change, values do not.
namespace kz {

// An error of the Lisp reader, evaluator or a builtin; the message is shown after the caller's
// prefix ("; erro LISP: ").
struct LispError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown in a routine whose interactive request was cancelled; it ends the routine silently. It
// has no base class, so that no handler of standard exceptions (and no Lisp code) catches it.
struct LispCancel {};

// The type tags, as TYPE names them.
enum class LType : int32_t { Int = 0, Real = 1, Str = 2, Sym = 3, List = 4, Subr = 5, Usubr = 6, Ename = 7, Pickset = 8 };

struct LObj;
class Lisp;
using LPtr = std::shared_ptr<LObj>; // empty is nil
using LispArgs = std::vector<LPtr>;
using LispBuiltin = std::function<LPtr(Lisp&, LispArgs&)>;

// What only builtins and selection sets carry, kept aside so that numbers and cells stay small.
struct LObjExtra {
    std::shared_ptr<const LispBuiltin> builtin; // SUBR
    std::vector<int32_t> pickset;               // PICKSET: entity ids in selection order
};

struct LObj {
    LType type = LType::Int;
    // INT: the value; ENAME: the entity id; SYM: the name's slot in the globals of the interpreter
    // that made it (-1 for a symbol made without one, looked up by name).
    int32_t integer = 0;
    double real = 0;
    std::string text; // STR: the bytes; SYM: the name; SUBR, USUBR: the function's name
    LPtr car;         // LIST: first element; USUBR: parameter list
    LPtr cdr;         // LIST: the rest; USUBR: the body forms
    std::unique_ptr<LObjExtra> extra;

    LObj() = default;
    // Long lists and deep nests are released without recursion.
    ~LObj();
    LObj(const LObj&) = delete;
    LObj& operator=(const LObj&) = delete;

    // An independent copy: the same fields, a copy of the selection set, the same car and cdr.
    LPtr clone() const;
    const LispBuiltin* builtinFn() const { return extra && extra->builtin ? extra->builtin.get() : nullptr; }
    const std::vector<int32_t>& pickset() const;
};

LPtr lispInt(int32_t value);
LPtr lispReal(double value);
LPtr lispString(std::string text);
LPtr lispEname(int32_t id);
LPtr lispPickset(std::vector<int32_t> ids);
// A symbol with the name exactly as given, not bound to any interpreter's slot.
LPtr lispSymbol(std::string name);
LPtr lispT();
LPtr lispCons(LPtr car, LPtr cdr);
LPtr lispList(const std::vector<LPtr>& values);
// (x y 0.0), three reals.
LPtr lispPointList(Vec2 p);
LPtr lispSubr(std::string name, std::shared_ptr<const LispBuiltin> fn);

// The car or cdr of a cons cell; nil for nil and for any other value.
inline const LPtr& lispCar(const LPtr& v) {
    static const LPtr nil;
    return v && v->type == LType::List ? v->car : nil;
}
inline const LPtr& lispCdr(const LPtr& v) {
    static const LPtr nil;
    return v && v->type == LType::List ? v->cdr : nil;
}
inline bool lispIsCons(const LPtr& v) { return v && v->type == LType::List; }
inline bool lispIsNumber(const LPtr& v) { return v && (v->type == LType::Int || v->type == LType::Real); }
inline bool lispIsSymbol(const LPtr& v, const char* name) { return v && v->type == LType::Sym && v->text == name; }

// Argument checks shared by every builtin; NAME is the builtin's name in upper case.
// Fewer than n arguments: "NAME: poucos argumentos".
void lispNeedArgs(const LispArgs& args, size_t n, const char* name);
// Argument i must be a STR: "NAME: string esperada".
std::string lispStringArg(const LispArgs& args, size_t i, const char* name);
// An INT or a REAL as a double: "tipo de argumento errado: numero esperado".
double lispNumber(const LPtr& v);
// The id of an ENAME: "nome de entidade esperado".
int32_t lispEntityId(const LPtr& v);
// a..z upper-cased, every other byte kept (the C locale's toupper).
std::string toUpperAscii(std::string text);

// A double truncated toward zero into 32 bits, saturating: beyond the range gives the nearest
// end, NaN gives 0 (the conversion would be undefined otherwise).
int32_t lispTruncate(double value);

} // namespace kz
