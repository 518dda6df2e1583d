#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/command.h"
#include "core/geometry/base/vec.h"
#include "core/scripting/lisp/lisp_value.h"

namespace kz {

// What a routine asks of the user: a value (a point, a selection, a number, a text, an object) or,
// with pause set, one step of a command it started itself.
struct LispRequest {
    bool active = false;
    bool pause = false;
    StepKind kind = kStepPoint;
    std::string prompt; // without leading blanks and line feeds, trailing blanks, line feeds and colons
    bool hasBase = false;
    Vec2 base;
};

// The interpreter as the command shell drives it. A routine runs on the interpreter's own thread
// and takes strict turns with the interface thread: start and answer hand the turn over and return
// only when the routine asks for input or ends, so the editor is never touched by both at once.
class LispTurnEngine {
public:
    virtual ~LispTurnEngine() = default;
    // No routine runs.
    virtual bool idle() const = 0;
    // The calling thread is the routine's own (only while one runs).
    virtual bool onLispThread() const = 0;
    // The routine's pending request.
    virtual LispRequest request() const = 0;
    // Runs the routine on a new thread; returns when it asks for input or ends.
    virtual void start(std::function<void()> routine) = 0;
    // Gives the answer to the waiting routine; returns when it asks again or ends. Nothing when idle.
    virtual void answer(const Input& answer) = 0;
    // Makes the routine's waiting call fail so that it ends without a message. Nothing when idle.
    virtual void cancel() = 0;
    // Evaluates every expression of the text and gives the quoted printed form of the last value;
    // throws LispError.
    virtual std::string evalPrint(const std::string& text) = 0;
    // The same on the calling thread as a run of its own with interactive functions unavailable,
    // for a value typed at a command's step (also while a routine waits for its answer).
    virtual std::string evalPrintNow(const std::string& text) = 0;
    // Applies the user-defined function held by the global "C:" + name to no arguments; false when
    // that global is absent or is no user-defined function.
    virtual bool hasCommand(const std::string& name) const = 0;
    virtual void applyCommand(const std::string& name) = 0;
    // Names of the globals "C:..." holding user-defined functions, without "C:", ascending.
    virtual std::vector<std::string> commandNames() const = 0;
    // The pairs of the global "*ROTINAS*" whose both elements are strings, in list order.
    virtual std::vector<std::pair<std::string, std::string>> routineDescriptions() const = 0;
    // Evaluates a file on the calling thread with interactive functions unavailable; false with the
    // interpreter's error text.
    virtual bool loadFile(const std::string& path, std::string& error) = 0;
};

} // namespace kz
