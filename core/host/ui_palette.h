#pragma once
#include <cstdint>

namespace kz {

// Opaque 0xAABBGGRR from red, green and blue; a twin of kz::rgba that this lowest layer can use.
constexpr uint32_t paletteRgb(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | (b << 16) | (g << 8) | r; }

// The interface palette every panel takes its colours from (0xAABBGGRR). Plain data, so that the
// process state holds it; the defaults are the light set of the default look, kz::setUiTheme
// fills the others.
struct UiPalette {
    bool framedStyle = true;  // framed widgets (gradients, 1-pixel borders); clear: flat rounded fills
    bool blackChrome = false; // the frame painter maps the light set to a black interface
    int32_t visual = 0;       // the look the members were last filled for
    uint32_t accent = paletteRgb(45, 140, 235);
    uint32_t buttonFace = paletteRgb(232, 232, 232);
    uint32_t textSecondary = paletteRgb(78, 86, 98);
    uint32_t grip = paletteRgb(40, 120, 220);
    uint32_t barFill = paletteRgb(214, 227, 242);
    uint32_t text = paletteRgb(28, 30, 34);
    uint32_t green = paletteRgb(0, 128, 90);
    uint32_t headerFill = paletteRgb(233, 239, 247);
    uint32_t checkBorder = paletteRgb(142, 143, 143);
    uint32_t sectionTitle = paletteRgb(30, 57, 145);
    uint32_t rule = paletteRgb(213, 220, 230);
    uint32_t floatFill = paletteRgb(245, 246, 247);
    uint32_t alertRed = paletteRgb(200, 40, 30);
    uint32_t rowFill = paletteRgb(255, 255, 255);
    uint32_t rowAltFill = paletteRgb(245, 248, 252);
    uint32_t rowHover = paletteRgb(229, 241, 252);
    uint32_t statusFill = paletteRgb(196, 213, 235);
    uint32_t textLatest = paletteRgb(40, 44, 52);
    uint32_t amber = paletteRgb(205, 140, 0);
    uint32_t headerHover = paletteRgb(216, 232, 250);
    uint32_t contextTabFill = paletteRgb(222, 242, 214);
    uint32_t textDim = paletteRgb(128, 134, 145);
    uint32_t inputFill = paletteRgb(255, 255, 255);
    uint32_t hoverFill = paletteRgb(222, 237, 252);
    uint32_t listIcon = paletteRgb(40, 50, 66);
    uint32_t floatBorder = paletteRgb(151, 151, 151);
    uint32_t textOnAccent = paletteRgb(20, 24, 30);
    uint32_t panelFill = paletteRgb(247, 248, 250);
    uint32_t activeFill = paletteRgb(196, 222, 250);
    uint32_t divider = paletteRgb(160, 172, 190);
    uint32_t checkFill = paletteRgb(250, 250, 250);
    uint32_t contextTabText = paletteRgb(30, 110, 40);
    uint32_t inputBorder = paletteRgb(171, 173, 179);
    uint32_t separator = paletteRgb(190, 205, 225);
    uint32_t panelHeaderFill = paletteRgb(232, 238, 246);
    uint32_t ribbonFill = paletteRgb(245, 249, 254);
    uint32_t selectedRowFill = paletteRgb(204, 228, 252);
    uint32_t scrollThumb = paletteRgb(175, 180, 190);
    uint32_t panelLabel = paletteRgb(80, 92, 110);
    uint32_t selection = paletteRgb(173, 214, 255);
    // The light border of dialog input boxes and separators, a slot of its own although it shares
    // the values of rule.
    uint32_t fieldBorder = paletteRgb(213, 220, 230);

    bool operator==(const UiPalette&) const = default;
};

} // namespace kz
