#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/command.h"
#include "core/commands/shell/lisp_glue.h"
#include "core/scripting/lisp/lisp_turns.h"

namespace kz {

class Editor;

// The command standing for a routine that waits for the user: the command line, the mouse, snaps
// and prompts serve it like any command. Its one answer, or its cancel, is handed back to the
// routine through the editor's deferred call, once this command is gone.
class LispWaitCmd : public Command {
public:
    LispWaitCmd(LispTurnEngine& engine, const LispRequest& request);
    void start(Editor& editor) override;
    void input(Editor& editor, const Input& answer) override;
    void cancel(Editor& editor) override;

private:
    LispTurnEngine* engine_;
};

// The command shell's side of the turn-taking with an interpreter: typed expressions, routines
// run as commands, their requests turned into running commands and the answers handed back.
class TurnLispGlue : public LispGlue {
public:
    // Drives each editor's own engine.
    TurnLispGlue() = default;
    // Drives the given engine whatever the editor (a scripted one in tests).
    explicit TurnLispGlue(std::shared_ptr<LispTurnEngine> engine) : engine_(std::move(engine)) {}

    void evaluate(Editor& editor, const std::string& expression) override;
    bool evaluateAnswer(Editor& editor, const std::string& expression, LispAnswer& answer) override;
    bool runCommand(Editor& editor, const std::string& name) override;
    std::vector<std::string> commandNames(const Editor& editor) override;
    void answerPendingRequest(Editor& editor) override;
    void cancelPendingRequest(Editor& editor) override;
    bool busy(const Editor& editor) const override;
    bool loadFile(Editor& editor, const std::string& path) override;
    std::vector<std::pair<std::string, std::string>> routineDescriptions(const Editor& editor) override;

private:
    LispTurnEngine& engineOf(const Editor& editor) const;
    // The same, with the editor's own engine given the drawing builtins first.
    LispTurnEngine& engineFor(Editor& editor) const;
    std::shared_ptr<LispTurnEngine> engine_;
};

// Turns the routine's pending request into the editor's state: a waiting command for an input
// request, the pending flag for one command step, an Enter for a step whose command has ended.
void serveLispRequest(Editor& editor, LispTurnEngine& engine);
// Gives the answer to a waiting routine and serves what it asks next.
void answerLisp(Editor& editor, LispTurnEngine& engine, const Input& answer);
// Loads a file into the engine on the calling thread, printing "Carregado ..." with the routines
// gained, or the error; false on failure.
bool loadLispFileInto(Editor& editor, LispTurnEngine& engine, const std::string& path);

} // namespace kz
