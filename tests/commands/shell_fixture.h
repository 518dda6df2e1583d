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
#include "support/editor_session.h"

namespace kztest {

// Small commands built on the step machine, known only to the tests. Each writes what it
// received into `log`, one entry per event.
std::unique_ptr<kz::Command> makeTestCommand(const std::string& name);
extern std::vector<std::string> log;

// The editor session with the test commands installed.
class Shell : public EditorSession {
protected:
    void beforeEditor() override {
        log.clear();
        kz::setTestCommandFactory(makeTestCommand);
    }
    void TearDown() override {
        ed.reset();
        kz::setTestCommandFactory({});
        EditorSession::TearDown();
    }

    void key(kz::Key k) { ed->keyDown(k); }
    std::string running() const { return ed->activeCommand ? ed->activeCommand->name : std::string(); }

    // Adds one visible line and returns its id.
    int32_t addLine(const std::string& layer = "0");
};

} // namespace kztest
