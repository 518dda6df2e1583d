#pragma once
#include <cstdint>

namespace kz {

// Colour words handed to painters are laid out 0xAABBGGRR (red in the lowest byte).
constexpr uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
}

// The drawing-area background for the "bg" setting: 1 black, 2 night blue, anything else graphite.
uint32_t drawingBackgroundColor(int bg);

// The interface colours of the window frame for the "visual" setting: 1 the dark set, any other
// value the light set.
struct UiColors {
    uint32_t text;        // main text
    uint32_t textDim;     // hints, prompts without a command
    uint32_t textLatest;  // the latest command-line history line
    uint32_t alertRed;    // error lines
    uint32_t panelFill;   // side panels and the command line
    uint32_t statusFill;  // status bar
    uint32_t divider;     // 1-pixel lines between the window's bands
    uint32_t inputFill;   // input boxes
};
UiColors uiColors(int visual);

} // namespace kz
