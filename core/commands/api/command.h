#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
class Painter;

// One answer to the step a command waits at.
struct Input {
    int32_t kind = 2;   // 0 point, 1 text, 2 Enter, 3 Enter at a selection step, 4 picked object
    Vec2 point;         // kind 0: the snapped or typed point; kind 4: the cursor
    std::string text;   // kind 1
    int32_t objectId = 0;  // kind 4
    bool shift = false;    // Shift held with the click (kinds 0 and 4)
};

// Kinds of the step a command waits at.
enum StepKind : int32_t { kStepPoint = 0, kStepSelect = 1, kStepNumber = 2, kStepText = 3, kStepPick = 4 };

// Kinds of Input.
enum InputKind : int32_t {
    kInputPoint = 0, kInputText = 1, kInputEnter = 2, kInputSelectEnter = 3, kInputPicked = 4
};

// A running command: it receives the user's answers one at a time and keeps its state between
// them. The editor owns at most one and deletes it once `done` is set after a call returns.
class Command {
public:
    virtual ~Command() = default;
    virtual void start(Editor& editor) = 0;
    virtual void input(Editor& editor, const Input& answer) = 0;
    virtual void preview(Editor& /*editor*/, Painter& /*painter*/, Vec2 /*cursor*/) {}
    virtual void cancel(Editor& /*editor*/) {}

    std::string name;       // canonical name, set when the command becomes active
    int32_t kind = 0;       // StepKind of the current step
    std::string prompt;     // shown on the command line and echoed before each typed answer
    bool hasBase = false;
    Vec2 base;              // origin of rubber bands, relative entry and picked distances
    bool done = false;
    bool textOnly = false;       // at a point step typed text stays text
    bool acceptsNumber = false;  // at a point step a typed number is handed over as text
    std::function<void(Editor&)> onEsc;  // run on Esc before the command is cancelled
    std::vector<Vec2> placed;    // points placed so far; snaps offer them and their midpoints
    bool showCoords = false;     // dynamic input shows E and N without a base point
    bool hoverPick = false;      // the object under the cursor is highlighted at a point step
    int32_t stepIndex = 0;

protected:
    Command() = default;
    Command(const Command&) = default;
    Command& operator=(const Command&) = default;
};

} // namespace kz
