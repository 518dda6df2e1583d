/*
 * Plays a LISP engine for tests, with C++ functions in the place of LISP code, looked up by
 * expression text, command name or file path. start() runs a routine on its own thread and blocks
 * until the routine asks something or ends; ask() hands the turn to the interface thread and
 * answer() hands it back with the input. The mutex guards the turn, the request and the run flags,
 * while the lookup tables and the editor rely on the two sides taking turns. A routine leaves its
 * thread by returning or by an exception caught in body().
 */
#pragma once
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/scripting/lisp/lisp_turns.h"
#include "core/document/editor/editor.h"

namespace kztest {

// A scripted interpreter that keeps the turn-taking rules of the real one: one mutex, one
// condition variable and a turn value; the routine runs on its own thread while the interface
// thread waits, and the interface runs while the routine waits for an answer.
class FakeLispEngine : public kz::LispTurnEngine {
public:
    using Routine = std::function<void(FakeLispEngine&)>;
    using Expression = std::function<std::string(FakeLispEngine&)>;

    explicit FakeLispEngine(kz::Editor& editor) : editor_(&editor) {}
    ~FakeLispEngine() override {
        // Wakes a routine that waits in ask(), so that it unwinds and the join can finish. With
        // nothing running this returns at once.
        cancel();
        if (thread_.joinable()) thread_.join();
    }

    // The scripted world: typed expressions by text, C: routines by name, globals C:NAME that hold
    // no function, the *ROTINAS* pairs, and files by path.
    std::map<std::string, Expression> expressions;
    std::map<std::string, Routine> commands;
    std::vector<std::string> numberGlobals;
    std::vector<std::pair<std::string, std::string>> descriptions;
    std::map<std::string, Routine> files;

    kz::Editor& editor() { return *editor_; }

    bool idle() const override {
        std::lock_guard<std::mutex> lock(m_);
        return !running_;
    }
    bool onLispThread() const override {
        std::lock_guard<std::mutex> lock(m_);
        // The running_ test matters because the system may reuse the id of a finished thread.
        return running_ && std::this_thread::get_id() == lispThread_;
    }
    kz::LispRequest request() const override {
        std::lock_guard<std::mutex> lock(m_);
        return request_;
    }

    void start(std::function<void()> routine) override {
        std::unique_lock<std::mutex> lock(m_);
        // One routine at a time: a second start, even from inside the routine, throws instead of
        // waiting for a turn.
        if (running_) throw kz::LispError("LISP ja em execucao");
        if (thread_.joinable()) thread_.join();
        running_ = true;
        cancel_ = false;
        request_ = kz::LispRequest();
        // Must be set before the wait below, whose condition would otherwise hold from the start.
        turn_ = Turn::Lisp;
        thread_ = std::thread([this, routine = std::move(routine)] { body(routine); });
        // The lock is still held, so a routine that calls onLispThread() straight away blocks
        // until the wait releases it, when the id is already stored.
        lispThread_ = thread_.get_id();
        cv_.wait(lock, [this] { return turn_ == Turn::Ui; });
        finishIfEnded(lock);
    }

    void answer(const kz::Input& in) override {
        std::unique_lock<std::mutex> lock(m_);
        if (!running_) return;
        answer_ = in;
        // Withdraws the question before the routine goes on, so request() doesn't show one that
        // has been answered.
        request_.active = false;
        turn_ = Turn::Lisp;
        cv_.notify_all();
        cv_.wait(lock, [this] { return turn_ == Turn::Ui; });
        finishIfEnded(lock);
    }

    void cancel() override {
        {
            // The lock ends with this block because answer() takes the same mutex, which is not
            // recursive.
            std::lock_guard<std::mutex> lock(m_);
            if (!running_) return;
            cancel_ = true;
        }
        // The empty input just wakes the routine: ask() sees cancel_ and throws before it would
        // return this.
        kz::Input enter;
        answer(enter);
    }

    std::string evalPrint(const std::string& text) override {
        auto it = expressions.find(text);
        if (it == expressions.end()) throw kz::LispError("expressao desconhecida: " + text);
        return it->second(*this);
    }
    // Evaluates on the calling thread with questions refused. Back turns them on again even when
    // the evaluation throws.
    std::string evalPrintNow(const std::string& text) override {
        interactive_ = false;
        struct Back {
            bool& flag;
            ~Back() { flag = true; }
        } back{interactive_};
        return evalPrint(text);
    }
    bool hasCommand(const std::string& name) const override { return commands.count(name) > 0; }
    // An unknown name throws std::out_of_range, so ask hasCommand() first.
    void applyCommand(const std::string& name) override { commands.at(name)(*this); }
    std::vector<std::string> commandNames() const override {
        std::vector<std::string> names;
        for (const auto& [name, routine] : commands) names.push_back(name);
        return names;
    }
    std::vector<std::pair<std::string, std::string>> routineDescriptions() const override { return descriptions; }
    // Runs the file on the calling thread with questions refused: a file that calls ask() gives
    // false and the text of that LispError. On success error is left as it was.
    bool loadFile(const std::string& path, std::string& error) override {
        auto it = files.find(path);
        if (it == files.end()) {
            error = "nao foi possivel abrir o arquivo";
            return false;
        }
        interactive_ = false;
        bool ok = true;
        try {
            it->second(*this);
        } catch (const kz::LispError& e) {
            error = e.what();
            ok = false;
        }
        interactive_ = true;
        return ok;
    }

    // On the routine's thread: publishes a request and waits for its answer.
    kz::Input ask(kz::StepKind kind, const std::string& prompt, bool pause = false) {
        // Refused before the request or the turn changes, so the interface never sees a question
        // from a noninteractive run.
        if (!interactive_) throw kz::LispError("funcao interativa indisponivel");
        std::unique_lock<std::mutex> lock(m_);
        request_ = kz::LispRequest();
        request_.active = true;
        request_.pause = pause;
        request_.kind = kind;
        request_.prompt = prompt;
        turn_ = Turn::Ui;
        cv_.notify_all();
        cv_.wait(lock, [this] { return turn_ == Turn::Lisp; });
        if (cancel_) {
            // A cancel counts once. The exception unwinds the routine up to body(), which swallows
            // it without printing.
            cancel_ = false;
            throw kz::LispCancel();
        }
        return answer_;
    }

    // COMMAND with a command name and PAUSE arguments: each pause lets one input reach it.
    void command(const std::string& name, int pauses) {
        editor_->runCommand(name);
        // Stops early when the command ends: with three pauses and a command done after two
        // inputs, the third question is not asked.
        for (int i = 0; i < pauses && editor_->activeCommand; ++i) ask(kz::kStepPoint, "", true);
    }

    // Goes up once for each routine started, whether it returned, failed or was cancelled.
    int routinesEnded = 0;

private:
    enum class Turn { Ui, Lisp };

    // Runs on the routine's thread. The LISP and standard exceptions are caught here because one
    // that left a thread function would end the program.
    void body(const std::function<void()>& routine) {
        try {
            routine();
        } catch (const kz::LispCancel&) {
        } catch (const kz::LispError& e) {
            editor_->print(std::string("; erro LISP: ") + e.what());
        } catch (const std::exception& e) {
            editor_->print(std::string("; erro: ") + e.what());
        }
        std::lock_guard<std::mutex> lock(m_);
        ++routinesEnded;
        request_ = kz::LispRequest();
        // A thread can't join itself, so it only leaves this mark for the interface thread to act
        // on.
        ended_ = true;
        turn_ = Turn::Ui;
        cv_.notify_all();
    }

    // Called with the lock held after each wait. If the routine merely asked something, ended_ is
    // false and the thread lives on; otherwise the lock is dropped for the join and held again on
    // return.
    void finishIfEnded(std::unique_lock<std::mutex>& lock) {
        if (!ended_) return;
        ended_ = false;
        running_ = false;
        lock.unlock();
        thread_.join();
        lock.lock();
    }

    kz::Editor* editor_;
    mutable std::mutex m_;
    std::condition_variable cv_;
    Turn turn_ = Turn::Ui;
    bool running_ = false;
    bool ended_ = false;
    bool cancel_ = false;
    // Off during evalPrintNow() and loadFile(), which makes ask() throw.
    bool interactive_ = true;
    std::thread thread_;
    std::thread::id lispThread_;
    kz::LispRequest request_;
    kz::Input answer_;
};

} // namespace kztest
