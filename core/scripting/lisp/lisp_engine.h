#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/scripting/lisp/lisp.h"
#include "core/scripting/lisp/lisp_turns.h"

namespace kz {

class Editor;

// The editor's interpreter with the thread its routines run on. The routine's thread and the
// interface thread take strict turns under one mutex and condition variable: while the routine
// computes the interface waits, and while the routine waits for an answer the interface runs. So
// whoever holds the turn reads and changes the editor, the drawing and the globals without locks.
class LispEngine : public Lisp, public LispTurnEngine {
public:
    explicit LispEngine(Editor* owner);
    ~LispEngine() override;

    // ---- LispTurnEngine (interface thread, except where said) ----
    bool idle() const override { return idle_; }
    bool onLispThread() const override { return !idle_ && std::this_thread::get_id() == lispThreadId_; }
    LispRequest request() const override { return request_; }
    // Throws LispError "LISP ja em execucao" while a routine runs.
    void start(std::function<void()> routine) override;
    void answer(const Input& answer) override;
    void cancel() override;
    std::string evalPrint(const std::string& text) override;
    std::string evalPrintNow(const std::string& text) override;
    bool hasCommand(const std::string& name) const override;
    void applyCommand(const std::string& name) override;
    std::vector<std::string> commandNames() const override;
    std::vector<std::pair<std::string, std::string>> routineDescriptions() const override;
    bool loadFile(const std::string& path, std::string& error) override;

    // Routine thread, reached through the request handler: publishes the request, hands the turn
    // over and returns the answer; throws LispCancel when the routine was cancelled meanwhile.
    Input waitAnswer(const LispRequest& request);

private:
    enum Turn { kUiTurn = 0, kLispTurn = 1 };
    void waitTurn(int t);
    void giveTurn(int t);
    void body(const std::function<void()>& routine);
    void joinEnded();

    LispRequest request_;
    bool idle_ = true;
    bool cancelled_ = false;
    std::thread thread_;
    std::thread::id lispThreadId_;
    std::mutex mutex_;
    std::condition_variable turnChanged_;
    int turn_ = kUiTurn;
    Input reply_;
};

} // namespace kz
