// The printer (PRIN1 and PRINC forms) and the console builtins that write to the command line.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/scripting/lisp/lisp.h"
#include "core/scripting/lisp/lisp_builtins.h"

namespace kz {

namespace {

// "%.6g" without the C runtime or its locale, and ".0" after a result that shows no point,
// exponent, infinity or NaN: a real always reads as a real. A NaN reads "nan" whatever its sign
// bit, which the runtimes show differently.
void printReal(double v, std::string& out) {
    if (std::isnan(v)) {
        out += "nan";
        return;
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    const std::string_view text(buf, size_t(r.ptr - buf));
    out += text;
    if (text.find_first_of(".eE") == std::string_view::npos && text.find("inf") == std::string_view::npos &&
        text.find("nan") == std::string_view::npos)
        out += ".0";
}

void printAtom(const LObj* v, int mode, std::string& out) {
    if (!v) {
        out += "nil";
        return;
    }
    switch (v->type) {
    case LType::Int: out += std::to_string(v->integer); break;
    case LType::Real: printReal(v->real, out); break;
    case LType::Str:
        if (mode == 1) {
            out += v->text;
            break;
        }
        out += '"';
        for (char c : v->text) {
            if (c == '"') out += "\\\"";
            else if (c == '\\') out += "\\\\";
            else if (c == '\n') out += "\\n";
            else out += c;
        }
        out += '"';
        break;
    case LType::Sym: out += v->text; break;
    case LType::Subr: out += "<Subr: " + v->text + ">"; break;
    case LType::Usubr: out += "<Funcao " + v->text + ">"; break;
    case LType::Ename: {
        char buf[40];
        std::snprintf(buf, sizeof buf, "<Entity name: %x>", static_cast<unsigned>(v->integer));
        out += buf;
        break;
    }
    case LType::Pickset: out += "<Selection set: " + std::to_string(v->pickset().size()) + ">"; break;
    default: out += "?"; break;
    }
}

} // namespace

std::string Lisp::print(const LPtr& value, int mode) {
    std::string out;
    // The open lists, innermost last: each entry is the cell whose element was printed last.
    std::vector<const LObj*> open;
    const LObj* x = value.get();
    for (;;) {
        // Lists that share their parts can stand for more text than any memory holds: the text
        // stops at a size no line on the command line needs.
        if (out.size() > kPrintLimit) return out + " ...";
        if (x && x->type == LType::List) {
            out += '(';
            open.push_back(x);
            x = x->car.get();
            continue;
        }
        printAtom(x, mode, out);
        for (;;) {
            if (open.empty()) return out;
            const LObj* tail = open.back()->cdr.get();
            if (tail && tail->type == LType::List) {
                out += ' ';
                open.back() = tail;
                x = tail->car.get();
                break;
            }
            if (tail) {
                out += " . ";
                printAtom(tail, mode, out);
            }
            out += ')';
            open.pop_back();
        }
    }
}

void defineConsoleBuiltins(Lisp& lisp) {
    // PRINC and PRIN1 without an argument print nothing and give the symbol with the empty name.
    auto printing = [](int mode) {
        return [mode](Lisp& l, LispArgs& args) -> LPtr {
            if (args.empty()) return lispSymbol("");
            l.write(Lisp::print(args[0], mode));
            return args[0];
        };
    };
    lisp.defineBuiltin("PRINC", printing(1));
    lisp.defineBuiltin("PRIN1", printing(0));
    lisp.defineBuiltin("PRINT", [](Lisp& l, LispArgs& args) -> LPtr {
        if (args.empty()) return nullptr;
        l.write(Lisp::print(args[0], 0));
        return args[0];
    });
    lisp.defineBuiltin("PROMPT", [](Lisp& l, LispArgs& args) -> LPtr {
        l.write(lispStringArg(args, 0, "PROMPT"));
        return nullptr;
    });
    lisp.defineBuiltin("ALERT", [](Lisp& l, LispArgs& args) -> LPtr {
        l.write("[!] " + lispStringArg(args, 0, "ALERT"));
        return nullptr;
    });
    lisp.defineBuiltin("TERPRI", [](Lisp&, LispArgs&) -> LPtr { return nullptr; });
    lisp.defineBuiltin("REDRAW", [](Lisp&, LispArgs&) -> LPtr { return nullptr; });
    lisp.defineBuiltin("VER", [](Lisp&, LispArgs&) -> LPtr { return lispString("Gardelmoran LISP 0.9"); });
}

} // namespace kz
