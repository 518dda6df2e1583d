#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/scripting/lisp/lisp_globals.h"
#include "core/scripting/lisp/lisp_turns.h"
#include "core/scripting/lisp/lisp_value.h"

namespace kz {

class Editor;

// The interpreter of the CAD Lisp dialect: one global environment, dynamic binding, the special
// forms and the builtins. It is not safe for concurrent use: at any moment one thread evaluates
// in it, as the engine's turn-taking ensures (lisp_engine.h).
class Lisp {
public:
    Lisp();
    virtual ~Lisp();
    Lisp(const Lisp&) = delete;
    Lisp& operator=(const Lisp&) = delete;

    // The editor whose drawing builtins work on; null in a bare interpreter. Only higher layers
    // that define drawing builtins look through it.
    Editor* editor = nullptr;
    LispGlobals globals;
    // How interactive builtins ask the user; empty means interaction is not possible.
    std::function<Input(const LispRequest&)> requestHandler;
    int32_t evalCount = 0;
    int32_t evalLimit = 50'000'000;
    // Where console builtins write (the editor's command-line history); empty writes each text to
    // standard output followed by a line feed.
    std::function<void(const std::string&)> console;

    // One expression; throws LispError, lets LispCancel and builtins' exceptions pass.
    LPtr eval(const LPtr& x);
    // A function value applied to evaluated arguments.
    LPtr apply(const LPtr& fn, LispArgs& args);
    // One expression from text at pos, which is advanced past it. Throws LispError with one of the
    // reader's five messages (or the stack message for a nest too deep).
    LPtr read(const std::string& text, size_t& pos);
    // PRIN1 (mode 0) or PRINC (mode 1) form of a value; needs no interpreter and no stack depth.
    // A text that passes kPrintLimit bytes ends there with " ..." (shared parts can make a
    // small value print as more text than memory holds).
    static std::string print(const LPtr& value, int mode);
    static constexpr size_t kPrintLimit = 8u << 20;
    // Every expression of a UTF-8 text in order; the value of the last, nil for none.
    LPtr evalString(const std::string& text);
    // The same, an error naming where the failing expression starts: "source:line: message".
    LPtr evalSource(const std::string& text, const std::string& source);
    // Reads a UTF-8 or Latin-1 file and evaluates it; false with the error text. Catches
    // LispError only.
    bool loadFile(const std::string& path, std::string& error);
    // The one way builtins ask the user: the prompt trimmed, the answer as the interface gave it.
    // Throws LispError "funcao interativa indisponivel neste contexto" without a request handler.
    Input interact(StepKind kind, const std::string& prompt, bool hasBase, Vec2 base);

    void defineBuiltin(const std::string& name, LispBuiltin fn);
    // Console output of a builtin.
    void write(const std::string& text);
    // A symbol bound to this interpreter's slot of the name (evaluated without a name search).
    LPtr symbol(std::string_view name);
    // The shared T that predicates return.
    const LPtr& t() const { return t_; }

    // Fails with a LispError when the running evaluation has used up its stack budget.
    void checkStack() const {
        if (reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < stackLimit_) stackExhausted();
    }

    // Stack bytes one top-level run may use below where it starts: thousands of nested calls,
    // and well inside the smallest thread stack the program runs Lisp on (2 MiB on Windows).
    static constexpr uintptr_t kStackBudget = 1536 * 1024;

private:
    friend class LispRun;
    friend class LispBindScope;
    friend class LispArgFrame;

    LPtr special(int32_t form, const LPtr& args);
    LPtr applyUser(const LObj& fn, LispArgs& args);
    int32_t slotForBinding(const LObj& symbol);
    [[noreturn]] static void stackExhausted();

    LPtr t_;
    // One top-level run at a time per thread (see LispRun).
    std::thread::id runThread_;
    int32_t runDepth_ = 0;
    uintptr_t stackLimit_ = 0;
    // Argument vectors reused by call depth, and the saved bindings of every open scope.
    std::vector<std::unique_ptr<LispArgs>> argPool_;
    size_t argDepth_ = 0;
    struct SavedBinding {
        int32_t slot;
        bool had;
        LPtr value;
    };
    std::vector<SavedBinding> bindStack_;
};

// One top-level run of Lisp on the calling thread (a typed line, a routine, a file loaded by the
// editor, the library): it starts a fresh evaluation count and its own stack budget, and puts back
// those of a run that waits on another thread. A run opened inside a run of the same thread (LOAD
// within a routine) shares the outer count and budget.
class LispRun {
public:
    explicit LispRun(Lisp& lisp);
    ~LispRun();
    LispRun(const LispRun&) = delete;
    LispRun& operator=(const LispRun&) = delete;

private:
    Lisp& lisp_;
    bool nested_;
    std::thread::id thread_;
    int32_t depth_ = 0;
    uintptr_t stackLimit_ = 0;
    int32_t evalCount_ = 0;
};

// A dynamic binding scope: names bound in it get back what they held (or lose the entry they did
// not have) when it ends, newest first, also when an exception passes.
class LispBindScope {
public:
    explicit LispBindScope(Lisp& lisp) : lisp_(lisp), mark_(lisp.bindStack_.size()) {}
    ~LispBindScope();
    LispBindScope(const LispBindScope&) = delete;
    LispBindScope& operator=(const LispBindScope&) = delete;

    void bind(int32_t slot, LPtr value);
    void bind(std::string_view name, LPtr value) { bind(lisp_.globals.intern(name), std::move(value)); }

private:
    Lisp& lisp_;
    size_t mark_;
};

// The request handler set aside while the editor evaluates on the interface thread, put back
// however the evaluation ends.
class LispHandlerAside {
public:
    explicit LispHandlerAside(Lisp& lisp) : lisp_(lisp), handler_(std::move(lisp.requestHandler)) {
        lisp.requestHandler = nullptr;
    }
    ~LispHandlerAside() { lisp_.requestHandler = std::move(handler_); }
    LispHandlerAside(const LispHandlerAside&) = delete;
    LispHandlerAside& operator=(const LispHandlerAside&) = delete;

private:
    Lisp& lisp_;
    std::function<Input(const LispRequest&)> handler_;
};

// Skips blanks (the C locale's isspace bytes) and ";" comments up to the end of their line.
void lispSkipSpace(const std::string& text, size_t& pos);

// EQUAL's equality with a tolerance for numbers; walks lists without recursion, and a pair of
// shared parts once only.
bool lispEqual(const LPtr& a, const LPtr& b, double tolerance);

// The shared routines of + - * / (operation 0..3) and = /= < > <= >= (0..5).
LPtr lispArith(Lisp& lisp, const LispArgs& args, int operation);
LPtr lispCompare(Lisp& lisp, const LispArgs& args, int operation);

// The embedded library's source.
std::string lispLibraryText();

} // namespace kz
