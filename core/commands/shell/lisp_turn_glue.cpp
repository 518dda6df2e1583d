/*
 * Runs Lisp routines in turns with the editor: the engine computes until it needs the user, then
 * its request is served as a command step. evaluate and runCommand start a routine and hand over
 * to serveLispRequest, which installs a LispWaitCmd for a question or lets a running command take
 * its step for a pause. The answer returns through editor.deferredCall to answerLisp, which
 * resumes the engine and serves the next request. The flag requestPending marks a pause waiting on
 * a command, and routineStep holds the single undo step from start to end. Many entry points first
 * ask whether the engine is idle or whether they are already on its thread.
 */
#include "core/commands/shell/lisp_turn_glue.h"
#include "core/commands/shell/lisp/lisp_editor_builtins.h"

#include <algorithm>
#include <cstdlib>

#include "core/document/editor/editor.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/scripting/lisp/lisp_engine.h"

namespace kz {

namespace {

// The running command, if any, leaves through its own cancel so that whatever waits on it is
// released, and is deleted.
void dropRunningCommand(Editor& editor) {
    if (!editor.activeCommand) return;
    // The command is taken out of the editor before its cancel runs, so cancel already finds no
    // active command.
    std::unique_ptr<Command> command = std::move(editor.activeCommand);
    command->cancel(editor);
    // Inside a command call the object is parked instead of deleted, because code further up the
    // stack may still be using it.
    if (editor.commandDepth > 0) editor.retiredCommands.push_back(std::move(command));
}

// Evaluates in place, for a call made from within a routine, where starting a second one is not
// possible.
void printSynchronous(Editor& editor, LispTurnEngine& engine, const std::string& text) {
    try {
        editor.printAsStored(engine.evalPrint(text));
    } catch (const LispError& e) {
        editor.warn(std::string("; erro LISP: ") + e.what());
    }
}

Input enterAnswer() {
    Input enter;
    enter.kind = kInputEnter;
    return enter;
}

// A routine that has ended leaves its one undo step (none when it took no step of its own).
void settleRoutineStep(Editor& editor, const LispTurnEngine& engine) {
    // Does nothing while the routine still computes or waits, so it can be called after every
    // turn.
    if (!engine.idle() || !editor.lisp.routineStep) return;
    std::unique_ptr<RunCheckpoint> step = std::move(editor.lisp.routineStep);
    step->keep();
}

// A routine about to start is one undo step from now until it ends, whatever it waits for.
void openRoutineStep(Editor& editor, const LispTurnEngine& engine) {
    // A step left by a routine that has already ended is closed first, so that two routines never
    // share one.
    settleRoutineStep(editor, engine);
    if (!editor.lisp.routineStep)
        editor.lisp.routineStep = std::make_unique<RunCheckpoint>(editor, RunCheckpoint::InnerSteps::Routine);
}

} // namespace

LispWaitCmd::LispWaitCmd(LispTurnEngine& engine, const LispRequest& request) : engine_(&engine) {
    name = "LISP";
    kind = request.kind;
    prompt = request.prompt.empty() ? "LISP" : request.prompt;
    hasBase = request.hasBase;
    base = request.base;
}

void LispWaitCmd::start(Editor& /*editor*/) {}

void LispWaitCmd::input(Editor& editor, const Input& answer) {
    LispTurnEngine* engine = engine_;
    Editor* ed = &editor;
    // Resuming here could replace this very command while its input still runs, since
    // serveLispRequest drops the active command. The call is therefore deferred and captures the
    // engine, the editor and a copy of the answer, not this.
    editor.deferredCall = [ed, engine, answer] { answerLisp(*ed, *engine, answer); };
    done = true;
}

void LispWaitCmd::cancel(Editor& editor) {
    LispTurnEngine* engine = engine_;
    Editor* ed = &editor;
    // The engine is cancelled only once this call has returned, and again nothing of the command
    // itself is captured.
    editor.deferredCall = [ed, engine] {
        engine->cancel();
        ed->lisp.requestPending = false;
        settleRoutineStep(*ed, *engine);
    };
}

// Loops until the routine has ended, a question is on screen, or a pause has a command to wait
// for.
void serveLispRequest(Editor& editor, LispTurnEngine& engine) {
    for (;;) {
        if (engine.idle()) {
            editor.lisp.requestPending = false;
            settleRoutineStep(editor, engine);
            return;
        }
        LispRequest request = engine.request();
        if (!request.pause) {
            dropRunningCommand(editor);
            // Dropping a LispWaitCmd has just queued a cancel of the engine. Left in place, it
            // would end the routine whose request is being served.
            editor.deferredCall = nullptr;
            editor.activeCommand = std::make_unique<LispWaitCmd>(engine, request);
            editor.mouseDrag.windowPending = false;
            return;
        }
        if (editor.activeCommand) {
            // The command gets its step from the user; answerPendingRequest then resumes the
            // routine.
            editor.lisp.requestPending = true;
            return;
        }
        // With no command running there is nothing to pause for, so Enter is given at once and the
        // next request is looked at.
        engine.answer(enterAnswer());
    }
}

void answerLisp(Editor& editor, LispTurnEngine& engine, const Input& answer) {
    if (engine.idle()) return;
    // Stored before the engine resumes, because the routine may read LASTPOINT as soon as it runs
    // on.
    if (answer.kind == kInputPoint) editor.lisp.lastPoint = answer.point;
    engine.answer(answer);
    serveLispRequest(editor, engine);
    editor.updateSnap();
}

LispTurnEngine& TurnLispGlue::engineOf(const Editor& editor) const { return engine_ ? *engine_ : *editor.lisp.engine; }

// The editor builtins are added only when the editor's own engine is used; an engine given to the
// glue is taken as it is. Unlike engineOf, this is for calls about to run Lisp.
LispTurnEngine& TurnLispGlue::engineFor(Editor& editor) const {
    if (!engine_) addEditorLispBuiltins(editor);
    return engineOf(editor);
}

void TurnLispGlue::evaluate(Editor& editor, const std::string& expression) {
    LispTurnEngine& engine = engineFor(editor);
    if (engine.idle()) {
        dropRunningCommand(editor);
        Editor* ed = &editor;
        LispTurnEngine* en = &engine;
        std::string text = expression;
        openRoutineStep(editor, engine);
        // The text is captured by value because the routine may wait for the user long after this
        // call has returned.
        engine.start([ed, en, text] { ed->printAsStored(en->evalPrint(text)); });
        serveLispRequest(editor, engine);
    } else if (engine.onLispThread()) {
        printSynchronous(editor, engine, expression);
    } else {
        editor.warn("; LISP ja em execucao");
    }
}

bool TurnLispGlue::evaluateAnswer(Editor& editor, const std::string& expression, LispAnswer& answer) {
    LispTurnEngine& engine = engineFor(editor);
    std::string printed;
    bool ok = false;
    // What the expression changes (an ENTMAKE in the value typed) is a routine of its own.
    RunCheckpoint step(editor, RunCheckpoint::InnerSteps::Routine);
    try {
        // On the interface thread the value is needed now: the expression cannot ask the user,
        // and a routine waiting for this very answer keeps its own count and handler.
        printed = engine.onLispThread() ? engine.evalPrint(expression) : engine.evalPrintNow(expression);
        ok = true;
    } catch (const LispError& e) {
        editor.warn(std::string("; erro LISP: ") + e.what());
    }
    if (!ok) return false;
    answer = LispAnswer();
    // Nil is a delivered answer with no text, which differs from the false returned after an
    // error.
    if (printed == "nil") return true;
    if (printed.size() >= 2 && printed.front() == '"' && printed.back() == '"') {
        // Strips the quotes and drops each escaping backslash, so the printed "a\"b" gives a"b.
        // The bound keeps the skip from landing on the closing quote.
        for (size_t i = 1; i + 1 < printed.size(); ++i) {
            if (printed[i] == '\\' && i + 2 < printed.size()) ++i;
            answer.text += printed[i];
        }
        return true;
    }
    answer.text = printed;
    char* end = nullptr;
    double v = std::strtod(printed.c_str(), &end);
    // The whole text must be read as a number: 12.5 is one, 12abc stays text.
    if (!printed.empty() && end && *end == '\0') {
        (void)v;
        answer.isNumber = true;
        return true;
    }
    // A list of two or three numbers is a point.
    if (printed.size() > 2 && printed.front() == '(' && printed.back() == ')') {
        std::vector<double> numbers;
        const char* p = printed.c_str() + 1;
        for (;;) {
            while (*p == ' ') ++p;
            if (*p == ')') break;
            char* stop = nullptr;
            double n = std::strtod(p, &stop);
            // Anything that is not a number spoils the list, so (1 A) and the pair (1 . 2) are no
            // points. Their printed form stays in answer.text.
            if (stop == p) {
                numbers.clear();
                break;
            }
            numbers.push_back(n);
            p = stop;
        }
        if (numbers.size() == 2 || numbers.size() == 3) {
            answer.isPoint = true;
            // A third number is accepted but dropped: (10 20 5) gives the point 10, 20.
            answer.point = Vec2{numbers[0], numbers[1]};
        }
    }
    return true;
}

bool TurnLispGlue::runCommand(Editor& editor, const std::string& name) {
    LispTurnEngine& engine = engineFor(editor);
    // Checked before anything is touched, so an unknown name leaves the running command and the
    // undo step alone. Once the name is known the result is true, even when a busy engine refuses
    // to start it.
    if (!engine.hasCommand(name)) return false;
    if (engine.idle()) {
        editor.lastCommand = name;
        dropRunningCommand(editor);
        LispTurnEngine* en = &engine;
        openRoutineStep(editor, engine);
        engine.start([en, name] { en->applyCommand(name); });
        serveLispRequest(editor, engine);
    } else if (engine.onLispThread()) {
        engine.applyCommand(name);
    } else {
        editor.warn("; LISP em execucao - termine ou cancele (Esc).");
    }
    return true;
}

std::vector<std::string> TurnLispGlue::commandNames(const Editor& editor) {
    std::vector<std::string> names = engineOf(editor).commandNames();
    std::sort(names.begin(), names.end());
    return names;
}

void TurnLispGlue::answerPendingRequest(Editor& editor) {
    LispTurnEngine& engine = engineOf(editor);
    if (!editor.lisp.requestPending || engine.idle() || engine.onLispThread()) return;
    // Cleared before the engine resumes, since serveLispRequest sets it again if the routine
    // pauses once more.
    editor.lisp.requestPending = false;
    engine.answer(enterAnswer());
    serveLispRequest(editor, engine);
}

void TurnLispGlue::cancelPendingRequest(Editor& editor) {
    editor.lisp.requestPending = false;
    LispTurnEngine& engine = engineOf(editor);
    // On the engine's own thread only the flag is cleared; the routine is not cancelled from
    // inside itself.
    if (engine.onLispThread()) return;
    engine.cancel();
    settleRoutineStep(editor, engine);
}

bool TurnLispGlue::busy(const Editor& editor) const { return !engineOf(editor).idle(); }

bool TurnLispGlue::loadFile(Editor& editor, const std::string& path) {
    return loadLispFileInto(editor, engineFor(editor), path);
}

std::vector<std::pair<std::string, std::string>> TurnLispGlue::routineDescriptions(const Editor& editor) {
    return engineOf(editor).routineDescriptions();
}

} // namespace kz
