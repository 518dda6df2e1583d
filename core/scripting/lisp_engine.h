#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kz {

class Editor;

// An error of the Lisp interpreter; the message is shown after the caller's prefix.
struct LispError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The Lisp interpreter of one editor. This engine reads and defines nothing yet: it keeps the
// request handler and the running flag the editor works with, and knows no commands.
class LispEngine {
public:
    explicit LispEngine(Editor& editor) : editor_(&editor) {}
    ~LispEngine() { cancel(); }
    LispEngine(const LispEngine&) = delete;
    LispEngine& operator=(const LispEngine&) = delete;

    // Asks a running routine to stop; does not wait.
    void cancel() { cancelRequested_ = running_; }
    bool running() const { return running_; }
    bool cancelRequested() const { return cancelRequested_; }

    // Through this the interpreter thread asks the interface for points, selections and commands.
    std::function<void()> requestHandler;

    // Command names defined as (defun c:NAME ...), upper-case.
    const std::vector<std::string>& commandNames() const { return commandNames_; }

    Editor& editor() const { return *editor_; }

private:
    Editor* editor_;
    bool running_ = false;
    bool cancelRequested_ = false;
    std::vector<std::string> commandNames_;
};

struct Lisp {
    // Reads and evaluates every expression of the text; throws LispError.
    static void evalString(LispEngine& engine, const std::string& text);
};

// The Lisp library built into the program, evaluated by every new editor.
std::string lispLibraryText();

} // namespace kz
