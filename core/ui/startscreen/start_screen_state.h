#pragma once

namespace kz {

// What the start screen keeps: whether the user put it away. It shows over an empty, unsaved
// drawing until then (Editor::startScreenVisible). Held by the Editor as `startScreen`.
struct StartScreenState {
    bool dismissed = false;
};

} // namespace kz
