// Lisp source from anywhere (a .lsp file, a typed line, code an assistant wrote): the text is read
// expression by expression and printed in both forms, then evaluated whole in a bare interpreter
// with a low evaluation limit. Only LispError may come out, and the interpreter stays usable.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/scripting/lisp/lisp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    kz::Lisp lisp;
    lisp.evalLimit = 20000;
    lisp.console = [](const std::string&) {};
    size_t pos = 0;
    try {
        const kz::LispRun run(lisp); // the stack budget of a run, as every caller of the reader has
        for (;;) {
            kz::lispSkipSpace(text, pos);
            if (pos >= text.size()) break;
            const size_t before = pos;
            const kz::LPtr value = lisp.read(text, pos);
            if (pos <= before || pos > text.size()) __builtin_trap(); // every read moves forward
            kz::Lisp::print(value, 0);
            kz::Lisp::print(value, 1);
        }
    } catch (const kz::LispError&) {
    }
    try {
        kz::Lisp::print(lisp.evalString(text), 0);
    } catch (const kz::LispError&) {
    }
    // The text may have rebound any function (SETQ of +, say): a special form shows the
    // interpreter itself still evaluates.
    if (kz::Lisp::print(lisp.evalString("(progn 3)"), 0) != "3") __builtin_trap();
    return 0;
}
