#pragma once
#include "core/commands/api/command.h"
#include "core/document/editor/editor.h"
#include "core/paint/recording_painter.h"
#include "core/paint/null_painter.h"

#include <memory>
#include <string>
#include <vector>

namespace kz::test {

// Text widths of half the size per byte, whatever the weight.
using FixedMetric = NullPainter;

// A recording painter with fixed text widths; it keeps no panel image, so every panel draws.
class FreshPainter : public RecPainter {
public:
    FreshPainter() : RecPainter(metric_) {}

private:
    static inline FixedMetric metric_;
};

// A command that only waits, with a prompt.
class WaitingCommand : public Command {
public:
    std::vector<std::string> answers;
    void start(Editor&) override {}
    void input(Editor&, const Input& in) override { answers.push_back(in.text); }
};

// A WaitingCommand named so at the prompt, made the editor's running command: the command.
inline WaitingCommand& startWaiting(Editor& ed, const std::string& name, const std::string& prompt = {},
                                    const std::string& shownName = {}) {
    auto cmd = std::make_unique<WaitingCommand>();
    cmd->name = name;
    cmd->prompt = prompt;
    cmd->shownName = shownName;
    WaitingCommand& running = *cmd;
    ed.activeCommand = std::move(cmd);
    return running;
}

// An editor 1200 x 800 with both side panels closed (30-pixel insets) and its command rows fitted.
inline std::unique_ptr<Editor> panelEditor() {
    auto ed = std::make_unique<Editor>();
    ed->windowWidth = 1200;
    ed->windowHeight = 800;
    ed->panel = false;
    ed->rightPanel = false;
    ed->history.clear();
    ed->fitCommandRows();
    return ed;
}

inline const RecPainter::Op* findText(const RecPainter& p, const std::string& text) {
    for (const RecPainter::Op& op : p.ops())
        if (op.kind == RecPainter::kText && op.text == text) return &op;
    return nullptr;
}

inline const HitRegion* findHit(const Editor& ed, const std::string& action) {
    for (const HitRegion& h : ed.hitRegions)
        if (h.action == action) return &h;
    return nullptr;
}

} // namespace kz::test
