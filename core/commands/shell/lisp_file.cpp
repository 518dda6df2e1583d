// Loading a Lisp file into the editor's interpreter, as the start-up file and CARREGAR need it.
// The interpreter reads no file of its own yet, so the text is read here and evaluated whole.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/document/editor/editor.h"
#include "core/commands/shell/lisp_glue.h"
#include "core/scripting/lisp_engine.h"
#include "core/host/utf8_path.h"

namespace kz {

namespace {

// Interactive functions called while the file loads fail in the engine instead of waiting for the
// interface, which is busy loading: the request handler stays empty until the load ends.
struct RequestHandlerAside {
    LispEngine& engine;
    std::function<void()> handler;

    explicit RequestHandlerAside(LispEngine& e) : engine(e), handler(std::move(e.requestHandler)) {
        engine.requestHandler = nullptr;
    }
    ~RequestHandlerAside() { engine.requestHandler = std::move(handler); }
    RequestHandlerAside(const RequestHandlerAside&) = delete;
    RequestHandlerAside& operator=(const RequestHandlerAside&) = delete;
};

bool readWhole(const std::string& path, std::string& text) {
    std::ifstream in;
    if (!openForReading(path, in)) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

bool Editor::loadLispFile(const std::string& path) { return lispGlue().loadFile(*this, path); }

bool LispGlue::loadFile(Editor& editor, const std::string& path) {
    std::string error;
    size_t before = 0, after = 0;
    bool loaded = false;
    if (!editor.lispEngine) {
        error = "interpretador LISP ausente";
    } else {
        RequestHandlerAside aside(*editor.lispEngine);
        before = lispCommandNames(editor).size();
        std::string text;
        if (!readWhole(path, text)) {
            error = "nao foi possivel ler o arquivo";
        } else {
            try {
                Lisp::evalString(*editor.lispEngine, text);
                loaded = true;
            } catch (const LispError& e) {
                error = e.what();
            }
        }
        after = lispCommandNames(editor).size();
    }
    if (!loaded) {
        editor.print("; erro ao carregar " + path + ": " + error);
        return false;
    }
    const long long added = (long long)after - (long long)before;
    editor.print("Carregado " + path + " (" + std::to_string(added) + " novo(s) comando(s)).");
    return true;
}

} // namespace kz
