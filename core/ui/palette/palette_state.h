#pragma once
#include <cstdint>
#include <string>

namespace kz {

// The command palette: whether it is open, what is typed in it and where its list stands. Held
// by the Editor as `commandPalette`.
struct CommandPaletteState {
    bool open = false;
    std::string text; // UTF-8
    int32_t selection = 0, scroll = 0;
    uint32_t highSurrogate = 0; // first half of a character typed as two code units
};

} // namespace kz
