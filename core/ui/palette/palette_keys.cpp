// Keys while the command palette is open, and Ctrl+K that opens it.
#include <algorithm>

#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/ui/palette/palette_index.h"

namespace kz {

bool Editor::paletteKey(Key key) {
    if (!paletteOpen) {
        if (key != Key::CtrlK) return false;
        openCommandPalette("");
        return true;
    }
    switch (key) {
    case Key::CtrlK:
    case Key::Esc: closeCommandPalette(); break;
    case Key::Enter: runPaletteChoice(*this); break;
    case Key::Backspace:
        // A whole character: its continuation bytes, then the byte that starts it.
        while (!paletteText.empty() && (uint8_t(paletteText.back()) & 0xC0) == 0x80) paletteText.pop_back();
        if (!paletteText.empty()) paletteText.pop_back();
        paletteSelection = paletteScroll = 0;
        break;
    case Key::Tab:
    case Key::Down: {
        const int32_t n = int32_t(commandIndex(*this).size());
        paletteSelection = std::min(paletteSelection + 1, std::max(n - 1, 0));
        break;
    }
    case Key::Up: paletteSelection = std::max(paletteSelection - 1, 0); break;
    default: break;
    }
    ++displayStamp;
    return true;
}

} // namespace kz
