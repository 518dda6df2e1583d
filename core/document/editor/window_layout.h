#pragma once
#include <cstdint>
#include <string>

namespace kz {

// How the main window is laid out around the drawing area: the heights of the bands, the side
// panels' widths, tabs and scrolls, the ribbon's scroll and contextual tab, the clean screen.
// Interface pixels. Held by the Editor as `layout`; the drawing area (document/view) and the
// panels (core/ui) read it.
struct WindowLayout {
    double topBarHeight = 34;
    double ribbonTabsHeight = 26;
    double ribbonHeight = 88; // counts as 0 while ribbonMin is on
    double docTabsHeight = 28;
    double topBandHeight = 176;    // see Editor::updateTopBand
    double bottomBandHeight = 116; // rows * (cmdFont + 4.5) + statusBarHeight + 39
    double statusBarHeight = 26;
    double layerBoxX = 0; // left edge of the status bar's layer box: the position read-out ends there
    double rightPanelWidth = 300;
    int32_t rightPanelTab = 0; // 1 the properties
    int32_t toolspaceTab = 1;  // 0 is the Tools tab
    bool cleanScreen = false;  // panels and ribbon hidden
    struct CleanScreenSaved {
        bool panel = true, rightPanel = true, ribbonMin = false;
    } cleanScreenSaved;       // written to config.ini in their place while cleanScreen
    uint32_t accentColor = 0; // from the "accent" setting
    double ribbonScroll = 0;  // horizontal scroll of the ribbon's buttons
    // The contextual tab: the key of the context last compared and whether that tab is shown.
    std::string ribbonContextKey;
    bool ribbonContextSelected = false;
    double leftPanelScroll = 0, rightPanelScroll = 0;
    double leftPanelScrollLimit = 0, rightPanelScrollLimit = 0;
};

} // namespace kz
