#pragma once
// An editor for one test, driven as a user drives it: characters typed one by one and keys
// pressed. The program-wide state is reset before the editor is made and after it is gone, so
// that no test sees what another left behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/commands/api/command.h"
#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/host/process_state.h"
#include "core/ui/shell/interface_hooks.h"

namespace kztest {

class EditorSession : public ::testing::Test {
protected:
    void SetUp() override {
        kz::resetProcessState();
        kz::installInterfaceHooks();
        beforeEditor();
        ed = std::make_unique<kz::Editor>();
        ed->history.clear();
    }
    void TearDown() override {
        ed.reset();
        kz::resetProcessState();
    }
    // Program-wide state a fixture sets after the reset and before the editor is made.
    virtual void beforeEditor() {}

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

    std::string lastLine() const { return ed->history.empty() ? std::string() : ed->history.back(); }
    bool printed(const std::string& text) const {
        for (const std::string& l : ed->history)
            if (l == text) return true;
        return false;
    }
    std::string prompt() const { return ed->activeCommand ? ed->activeCommand->prompt : std::string("<none>"); }

    std::unique_ptr<kz::Editor> ed;
};

} // namespace kztest
