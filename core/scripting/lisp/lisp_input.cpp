// Builtins that ask the user: points, corners, distances, angles, numbers, words, texts and
// keywords. Each question is one request through Lisp::interact; Esc never comes back here (the
// waiting side throws LispCancel).
#include <cmath>
#include <string>
#include <vector>

#include "core/document/text/typed_values.h"
#include "core/geometry/base/geom2d.h"
#include "core/scripting/lisp/lisp.h"
#include "core/scripting/lisp/lisp_builtins.h"
#include "core/scripting/lisp/lisp_points.h"

namespace kz {

namespace {

// Global variable that carries the keyword list from INITGET to the next GETKWORD.
constexpr const char* kKeywords = "*INITGET-KW*";

const LPtr& argOrNil(const LispArgs& args, size_t i) {
    static const LPtr nil;
    return i < args.size() ? args[i] : nil;
}

bool isString(const LPtr& v) { return v && v->type == LType::Str; }

// The prompt: the first argument when it is a string, else the default.
std::string promptArg(const LispArgs& args, const char* fallback) {
    const LPtr& first = argOrNil(args, 0);
    return isString(first) ? first->text : fallback;
}

// Base point and prompt among the arguments, the last of each kind winning.
struct BaseAndPrompt {
    // When this is false, base holds no point from the arguments.
    bool hasBase = false;
    Vec2 base;
    std::string prompt;
};

BaseAndPrompt baseAndPrompt(const LispArgs& args, const char* fallback) {
    BaseAndPrompt out;
    out.prompt = fallback;
    // Arguments are told apart by type and not by place, so a base point may come before or after
    // the prompt. Values of other types, nil included, are skipped, and the base loses its z.
    for (const LPtr& a : args) {
        if (isLispPoint(a)) {
            const Vec3 p = lispToPoint(a);
            out.hasBase = true;
            out.base = {p.x, p.y};
        } else if (isString(a)) {
            out.prompt = a->text;
        }
    }
    return out;
}

// Distance (hypot) or angle (atan2 in [0, 2 pi)) from a to b.
LPtr measure(Vec2 a, Vec2 b, bool angle) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return lispReal(angle ? normAngle(std::atan2(dy, dx)) : std::hypot(dx, dy));
}

// Accepts a typed value or picked points. With a base one pick is enough: base (0,0) and pick
// (3,4) give 5, or about 0.927 rad for an angle. Without one, the first pick becomes the base of a
// second question. Any other kind of reply gives nil.
LPtr getDistOrAngle(Lisp& lisp, const LispArgs& args, bool angle) {
    const BaseAndPrompt bp = baseAndPrompt(args, angle ? "Angulo" : "Distancia");
    const Input first = lisp.interact(kStepPoint, bp.prompt, bp.hasBase, bp.base);
    if (first.kind == kInputText) {
        double v = 0;
        const bool ok = angle ? parseTypedAngle(first.text, v) : parseNum(first.text, v);
        // A typed text that does not parse, or is not finite, returns nil at once; unlike GETREAL
        // and GETINT, the question is not repeated.
        return ok && std::isfinite(v) ? lispReal(v) : nullptr;
    }
    if (first.kind != kInputPoint) return nullptr;
    if (bp.hasBase) return measure(bp.base, first.point, angle);
    // Only a picked point counts for the second question; typed text gives nil.
    const Input second = lisp.interact(kStepPoint, "Segundo ponto", true, first.point);
    if (second.kind != kInputPoint) return nullptr;
    return measure(first.point, second.point, angle);
}

// A whole number that fits 32 bits.
bool wholeNumber(double v, int32_t& out) {
    // The range is checked before the cast because converting an out-of-range double to int32_t is
    // undefined. 3.0 passes as 3; 3.5, NaN and 2147483648 are refused.
    if (!std::isfinite(v) || v != std::trunc(v) || v < -2147483648.0 || v > 2147483647.0) return false;
    out = int32_t(v);
    return true;
}

// The capital letters of a keyword as written.
std::string capitals(const std::string& word) {
    // "eXPlode" gives "XP", the short form GETKWORD accepts. A word without capitals gives an
    // empty string, which cannot match because GETKWORD turns empty answers away first.
    std::string out;
    for (char c : word)
        if (c >= 'A' && c <= 'Z') out += c;
    return out;
}

// Splits at blanks, tabs and line ends. Runs of separators make no empty words, and the last word
// is added after the loop since no separator need follow it.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string w;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!w.empty()) out.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    if (!w.empty()) out.push_back(w);
    return out;
}

} // namespace

void defineInputBuiltins(Lisp& lisp) {
    lisp.defineBuiltin("GETPOINT", [](Lisp& l, LispArgs& args) -> LPtr {
        const BaseAndPrompt bp = baseAndPrompt(args, "Especifique o ponto");
        const Input in = l.interact(kStepPoint, bp.prompt, bp.hasBase, bp.base);
        if (in.kind == kInputPoint) return lispPointList(in.point);
        // Typed text comes back as a string, so the caller must be ready for a value that is not a
        // point.
        if (in.kind == kInputText) return lispString(in.text);
        return nullptr;
    });
    lisp.defineBuiltin("GETCORNER", [](Lisp& l, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 1, "GETCORNER");
        // The first corner is required, and lispToPoint throws when it is not a point. The prompt
        // is read from the second place only.
        const Vec3 base = lispToPoint(args[0]);
        const LPtr& p = argOrNil(args, 1);
        const Input in = l.interact(kStepPoint, isString(p) ? p->text : "Canto oposto", true, {base.x, base.y});
        return in.kind == kInputPoint ? lispPointList(in.point) : nullptr;
    });
    lisp.defineBuiltin("GETDIST", [](Lisp& l, LispArgs& args) { return getDistOrAngle(l, args, false); });
    lisp.defineBuiltin("GETANGLE", [](Lisp& l, LispArgs& args) { return getDistOrAngle(l, args, true); });
    lisp.defineBuiltin("GETORIENT", [](Lisp& l, LispArgs& args) { return getDistOrAngle(l, args, true); });
    lisp.defineBuiltin("GETREAL", [](Lisp& l, LispArgs& args) -> LPtr {
        const std::string prompt = promptArg(args, "Valor");
        // Asks again after text that is not a finite number; a reply of any other kind ends the
        // loop with nil.
        for (;;) {
            const Input in = l.interact(kStepNumber, prompt, false, {});
            if (in.kind != kInputText) return nullptr;
            double v = 0;
            if (parseNum(in.text, v) && std::isfinite(v)) return lispReal(v);
            l.write("Requer um numero.");
        }
    });
    lisp.defineBuiltin("GETINT", [](Lisp& l, LispArgs& args) -> LPtr {
        const std::string prompt = promptArg(args, "Inteiro");
        for (;;) {
            const Input in = l.interact(kStepNumber, prompt, false, {});
            if (in.kind != kInputText) return nullptr;
            double v = 0;
            int32_t n = 0;
            // Both tests must hold: 12 and 12.0 are taken, while 12.5 is a number but is asked for
            // again.
            if (parseNum(in.text, v) && wholeNumber(v, n)) return lispInt(n);
            l.write("Requer um inteiro.");
        }
    });
    lisp.defineBuiltin("GETSTRING", [](Lisp& l, LispArgs& args) -> LPtr {
        std::string prompt = "Texto";
        StepKind kind = kStepNumber;
        // A single argument can only be the prompt. With two or more, the first is a flag and the
        // second the prompt; a non-nil flag asks with kStepText instead of kStepNumber.
        if (args.size() == 1) {
            if (isString(args[0])) prompt = args[0]->text;
        } else if (args.size() >= 2) {
            if (isString(args[1])) prompt = args[1]->text;
            if (args[0]) kind = kStepText;
        }
        const Input in = l.interact(kind, prompt, false, {});
        // Returns a string in every case, an empty one when no text came. c:poligonal in the
        // library ends its loop by comparing with "".
        return lispString(in.kind == kInputText ? in.text : "");
    });
    lisp.defineBuiltin("INITGET", [](Lisp& l, LispArgs& args) -> LPtr {
        // The last string among the arguments is the keyword list; other values, such as numbers,
        // are passed over. No string, or an empty one, clears what an earlier INITGET left.
        const LPtr* last = nullptr;
        for (const LPtr& a : args)
            if (isString(a)) last = &a;
        if (last && !(*last)->text.empty()) l.globals.set(kKeywords, *last);
        else l.globals.set(kKeywords, nullptr);
        return nullptr;
    });
    lisp.defineBuiltin("GETKWORD", [](Lisp& l, LispArgs& args) -> LPtr {
        const std::string prompt = promptArg(args, "Opcao");
        // The list is copied and cleared before asking, so it serves one question only, even when
        // interact throws on a cancel.
        const LPtr keywords = l.globals.get(kKeywords);
        l.globals.set(kKeywords, nullptr);
        const Input in = l.interact(kStepNumber, prompt, false, {});
        if (in.kind != kInputText || in.text.empty()) return nullptr;
        const std::string answer = toUpperAscii(in.text);
        if (isString(keywords)) {
            for (const std::string& w : words(keywords->text)) {
                const std::string upper = toUpperAscii(w);
                // An answer matches when it begins the word, ignoring case, or equals its
                // capitals. With "Sim Nao eXplodir", "n" gives "Nao" and "x" gives "eXplodir". The
                // first match in list order wins, and the word is returned as INITGET wrote it.
                if (upper.compare(0, answer.size(), answer) == 0 || answer == capitals(w)) return lispString(w);
            }
        }
        // With no keyword list or no match, the answer itself is returned in upper case and the
        // question is not repeated.
        return lispString(answer);
    });
}

} // namespace kz
