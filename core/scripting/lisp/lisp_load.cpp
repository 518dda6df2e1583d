// Evaluating source texts and files, and the LOAD builtin.
#include <algorithm>
#include <string>

#include "core/document/text/text.h"
#include "core/io/files/atomic_write.h"
#include "core/scripting/lisp/lisp.h"
#include "core/scripting/lisp/lisp_builtins.h"

namespace kz {

namespace {

// Lisp sources are small; a larger file is refused rather than held whole.
constexpr size_t kMaxSourceBytes = size_t(64) << 20;

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

LPtr Lisp::evalString(const std::string& text) {
    LispRun run(*this);
    LPtr result;
    size_t pos = 0;
    for (;;) {
        lispSkipSpace(text, pos);
        if (pos >= text.size()) return result;
        const LPtr expression = read(text, pos);
        result = eval(expression);
    }
}

LPtr Lisp::evalSource(const std::string& text, const std::string& source) {
    LispRun run(*this);
    LPtr result;
    size_t pos = 0, counted = 0;
    int64_t line = 1;
    for (;;) {
        lispSkipSpace(text, pos);
        if (pos >= text.size()) return result;
        line += std::count(text.begin() + std::ptrdiff_t(counted), text.begin() + std::ptrdiff_t(pos), '\n');
        counted = pos;
        try {
            const LPtr expression = read(text, pos);
            result = eval(expression);
        } catch (const LispError& e) {
            throw LispError(source + ":" + std::to_string(line) + ": " + e.what());
        }
    }
}

bool Lisp::loadFile(const std::string& path, std::string& error) {
    // On Windows such a name has no file-system form; it is refused the same way everywhere.
    if (ensureUtf8(path) != path) {
        error = "nao foi possivel abrir " + ensureUtf8(path) + " (nome que nao e UTF-8)";
        return false;
    }
    std::string bytes;
    if (!readWholeFile(path, bytes, error, kMaxSourceBytes)) return false;
    try {
        // A file that is not UTF-8 is read as Latin-1; a UTF-8 file, mark included, as it is.
        evalSource(ensureUtf8(bytes), fileNameOf(path));
    } catch (const LispError& e) {
        error = e.what();
        return false;
    }
    return true;
}

void defineLoadBuiltins(Lisp& lisp) {
    lisp.defineBuiltin("LOAD", [](Lisp& l, LispArgs& args) -> LPtr {
        const std::string name = lispStringArg(args, 0, "LOAD");
        std::string error;
        if (!l.loadFile(name, error)) throw LispError(error);
        return l.t();
    });
}

} // namespace kz
