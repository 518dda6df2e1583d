#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/commands/api/key.h"
#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/host/process_state.h"

namespace kztest {

// Small commands built on the step machine, known only to the tests. Each writes what it
// received into `log`, one entry per event.
std::unique_ptr<kz::Command> makeTestCommand(const std::string& name);
extern std::vector<std::string> log;

// An editor driven as a user drives it: characters typed one by one and keys pressed.
class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        kz::resetProcessState();
        log.clear();
        kz::setTestCommandFactory(makeTestCommand);
        ed = std::make_unique<kz::Editor>();
        ed->history.clear();
    }
    void TearDown() override {
        ed.reset();
        kz::setTestCommandFactory({});
        kz::resetProcessState();
    }

    // Types the text (a blank goes through charTyped like any key) without pressing Enter.
    void type(const std::string& text) {
        for (unsigned char c : text) ed->charTyped(c);
    }
    // Types a line and presses Enter.
    void line(const std::string& text) {
        ed->commandText.clear();
        type(text);
        ed->keyDown(kz::Key::Enter);
    }
    void key(kz::Key k) { ed->keyDown(k); }

    std::string lastLine() const { return ed->history.empty() ? std::string() : ed->history.back(); }
    bool printed(const std::string& text) const {
        for (const std::string& l : ed->history)
            if (l == text) return true;
        return false;
    }
    std::string prompt() const { return ed->activeCommand ? ed->activeCommand->prompt : std::string("<none>"); }
    std::string running() const { return ed->activeCommand ? ed->activeCommand->name : std::string(); }

    // Adds one visible line and returns its id.
    int32_t addLine(const std::string& layer = "0");

    std::unique_ptr<kz::Editor> ed;
};

} // namespace kztest
