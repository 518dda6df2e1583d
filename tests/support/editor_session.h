#pragma once
// An editor for one test, driven as a user drives it: characters typed one by one and keys
// pressed. The program-wide state is reset before the editor is made and after it is gone, so
// that no test sees what another left behind.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/commands/api/command.h"
#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"

namespace kztest {

class EditorSession : public ::testing::Test {
protected:
    void SetUp() override {
        kz::resetProcessState();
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

    // The object picked where the command asks for one, the cursor at `at`.
    void pick(int32_t id, kz::Vec2 at = {}) { ed->deliverInput(kz::Input{kz::kInputPicked, at, {}, id, false}); }

    // A COGO point of the drawing, numbered and described so.
    void addCogo(int32_t number, double e, double n, double z, const std::string& d = {}) {
        kz::CogoPoint p;
        p.number = number;
        p.easting = e;
        p.northing = n;
        p.elevation = z;
        p.description = d;
        ed->doc.points.push_back(p);
        ed->doc.assignIds();
    }

    std::string lastLine() const { return ed->history.empty() ? std::string() : ed->history.back(); }
    bool printed(const std::string& text) const {
        for (const std::string& l : ed->history)
            if (l == text) return true;
        return false;
    }
    // The kind its writer gave the newest printed line that reads `text` (or begins with it, with
    // `opening`); none when no line does.
    std::optional<kz::LineKind> kindOf(const std::string& text, bool opening = false) const {
        const size_t n = ed->history.size(), m = ed->historyMarks.size();
        for (size_t k = n; k-- > 0;) {
            const std::string& l = ed->history[k];
            if (opening ? l.rfind(text, 0) != 0 : l != text) continue;
            if (m != n) return std::nullopt;
            return ed->historyMarks[k].kind;
        }
        return std::nullopt;
    }
    std::string prompt() const { return ed->activeCommand ? ed->activeCommand->prompt : std::string("<none>"); }

    std::unique_ptr<kz::Editor> ed;
};

} // namespace kztest
