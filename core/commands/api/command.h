#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
class Painter;

// Kinds of the step a command waits at.
enum class StepKind : int32_t { Point = 0, Select = 1, Number = 2, Text = 3, Pick = 4 };
inline constexpr StepKind kStepPoint = StepKind::Point;
inline constexpr StepKind kStepSelect = StepKind::Select;
inline constexpr StepKind kStepNumber = StepKind::Number;
inline constexpr StepKind kStepText = StepKind::Text;
inline constexpr StepKind kStepPick = StepKind::Pick;

// Kinds of Input.
enum class InputKind : int32_t { Point = 0, Text = 1, Enter = 2, SelectEnter = 3, Picked = 4 };
inline constexpr InputKind kInputPoint = InputKind::Point;
inline constexpr InputKind kInputText = InputKind::Text;
inline constexpr InputKind kInputEnter = InputKind::Enter;
inline constexpr InputKind kInputSelectEnter = InputKind::SelectEnter; // Enter at a selection step
inline constexpr InputKind kInputPicked = InputKind::Picked;

// One answer to the step a command waits at.
struct Input {
    InputKind kind = kInputEnter;
    Vec2 point;           // a point: the snapped or typed point; a picked object: the cursor
    std::string text;     // a text
    int32_t objectId = 0; // a picked object
    bool shift = false;   // Shift held with the click (a point or a picked object)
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

    std::string name;           // canonical name, set when the command becomes active
    std::string shownName;      // the command the user ran, where this one is a stage it started
    StepKind kind = kStepPoint; // the current step
    std::string prompt;         // shown on the command line and echoed before each typed answer
    bool hasBase = false;
    Vec2 base; // origin of rubber bands, relative entry and picked distances
    bool done = false;
    bool textOnly = false;              // at a point step typed text stays text
    bool acceptsNumber = false;         // at a point step a typed number is handed over as text
    std::function<void(Editor&)> onEsc; // run on Esc before the command is cancelled
    std::vector<Vec2> placed;           // points placed so far; snaps offer them and their midpoints
    bool showCoords = false;            // dynamic input shows E and N without a base point
    bool hoverPick = false;             // the object under the cursor is highlighted at a point step
    int32_t stepIndex = 0;

protected:
    Command() = default;
    Command(const Command&) = default;
    Command& operator=(const Command&) = default;
};

} // namespace kz
