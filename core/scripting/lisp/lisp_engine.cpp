/*
 * Runs a Lisp routine on its own thread as a coroutine of the interface thread: start and answer
 * hand over the turn and block until the routine asks its next question or ends. A question
 * travels out through request_ and its answer back through reply_. The other state, such as idle_
 * and cancelled_, has no lock of its own; it relies on the mutex passed with each change of turn.
 * Evaluation on the interface thread sets the request handler aside first where a question could
 * not be answered.
 */
#include "core/scripting/lisp/lisp_engine.h"

#include <exception>

namespace kz {

LispEngine::LispEngine(Editor* owner) {
    editor = owner;
    requestHandler = [this](const LispRequest& request) { return waitAnswer(request); };
}

// A routine waiting for an answer must be woken before the join, and destroying a joinable
// std::thread would end the program.
LispEngine::~LispEngine() {
    cancel();
    if (thread_.joinable()) thread_.join();
}

void LispEngine::waitTurn(int t) {
    std::unique_lock<std::mutex> lock(mutex_);
    turnChanged_.wait(lock, [&] { return turn_ == t; });
}

void LispEngine::giveTurn(int t) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        turn_ = t;
    }
    turnChanged_.notify_all();
}

void LispEngine::joinEnded() {
    if (idle_ && thread_.joinable()) thread_.join();
}

void LispEngine::start(std::function<void()> routine) {
    if (!idle_) throw LispError("LISP ja em execucao");
    if (thread_.joinable()) thread_.join();
    request_ = LispRequest();
    idle_ = false;
    cancelled_ = false;
    // Holds the new thread in its first waitTurn until thread_ has been assigned.
    giveTurn(kUiTurn);
    thread_ = std::thread([this, routine = std::move(routine)] { body(routine); });
    giveTurn(kLispTurn);
    waitTurn(kUiTurn);
    joinEnded();
}

void LispEngine::body(const std::function<void()>& routine) {
    lispThreadId_ = std::this_thread::get_id();
    waitTurn(kLispTurn);
    try {
        routine();
    } catch (const LispCancel&) {
    } catch (const LispError& e) {
        if (console) write(std::string("; erro LISP: ") + e.what());
    } catch (const std::exception& e) {
        if (console) write(std::string("; erro: ") + e.what());
    } catch (...) {
        if (console) write("; erro: excecao desconhecida");
    }
    request_ = LispRequest();
    // Set before the turn goes back, because start and answer read it in joinEnded as soon as they
    // wake.
    idle_ = true;
    giveTurn(kUiTurn);
}

Input LispEngine::waitAnswer(const LispRequest& request) {
    request_ = request;
    giveTurn(kUiTurn);
    waitTurn(kLispTurn);
    request_ = LispRequest();
    // Tested before reply_ is used: cancel sends an empty Input that is no answer.
    if (cancelled_) throw LispCancel();
    return reply_;
}

void LispEngine::answer(const Input& in) {
    if (idle_) return;
    reply_ = in;
    giveTurn(kLispTurn);
    waitTurn(kUiTurn);
    joinEnded();
}

void LispEngine::cancel() {
    if (idle_) return;
    cancelled_ = true;
    answer(Input());
}

std::string LispEngine::evalPrint(const std::string& text) { return print(evalString(text), 0); }

std::string LispEngine::evalPrintNow(const std::string& text) {
    // With the handler in place, a question asked here would make the interface thread wait for a
    // Lisp turn that it alone can give; without it, interact throws.
    LispHandlerAside aside(*this);
    return print(evalString(text), 0);
}

bool LispEngine::hasCommand(const std::string& name) const {
    const LPtr fn = globals.get("C:" + name);
    return fn && fn->type == LType::Usubr;
}

void LispEngine::applyCommand(const std::string& name) {
    // This reference keeps the function alive even if the routine redefines its own command.
    const LPtr fn = globals.get("C:" + name);
    if (!fn || fn->type != LType::Usubr) return;
    LispRun run(*this);
    LispArgs none;
    apply(fn, none);
}

std::vector<std::string> LispEngine::commandNames() const {
    std::vector<std::string> names;
    for (const std::string& name : globals.names()) {
        if (name.size() <= 2 || name.compare(0, 2, "C:") != 0) continue;
        const LPtr fn = globals.get(name);
        if (fn && fn->type == LType::Usubr) names.push_back(name.substr(2));
    }
    return names;
}

std::vector<std::pair<std::string, std::string>> LispEngine::routineDescriptions() const {
    std::vector<std::pair<std::string, std::string>> pairs;
    const LPtr list = globals.get("*ROTINAS*");
    for (const LObj* c = list.get(); c && c->type == LType::List; c = c->cdr.get()) {
        const LPtr& pair = c->car;
        const LPtr& name = lispCar(pair);
        const LPtr& text = lispCdr(pair);
        // The text must be the cdr itself: ("A" . "text") is listed, while ("A" "text") has a list
        // there and is skipped.
        if (name && name->type == LType::Str && text && text->type == LType::Str) pairs.emplace_back(name->text, text->text);
    }
    return pairs;
}

bool LispEngine::loadFile(const std::string& path, std::string& error) {
    LispHandlerAside aside(*this);
    return Lisp::loadFile(path, error);
}

} // namespace kz
