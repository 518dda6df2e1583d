#pragma once
#include <cstdint>

#include "core/document/view/background.h"
#include "core/paint/rgba.h"

namespace kz {

// The interface colours of the window frame for the "visual" setting: 1 the dark set, any other
// value the light set.
struct UiColors {
    uint32_t text;       // main text
    uint32_t textDim;    // hints, prompts without a command
    uint32_t textLatest; // the latest command-line history line
    uint32_t alertRed;   // error lines
    uint32_t panelFill;  // side panels and the command line
    uint32_t statusFill; // status bar
    uint32_t divider;    // 1-pixel lines between the window's bands
    uint32_t inputFill;  // input boxes
};
UiColors uiColors(int visual);

} // namespace kz
