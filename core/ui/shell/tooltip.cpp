/*
 * Sizes a one-line box from the measured text, places it by the cursor, then paints shadow, box
 * and text in that order so each covers the one before.
 */
#include "core/ui/shell/tooltip.h"

#include <algorithm>

#include "core/document/editor/editor.h"
#include "core/host/process_state.h"
#include "core/paint/painter.h"

namespace kz {

namespace {

constexpr uint32_t kShadow = 0x5a000000u, kBox = 0xfffcfafau, kText = 0xff28221eu;

} // namespace

void drawTooltip(const Editor& ed, Painter& p) {
    if (platformWindowUp() || ed.hoveredHit < 0 || size_t(ed.hoveredHit) >= ed.hitRegions.size()) return;
    const std::string& text = ed.hitRegions[size_t(ed.hoveredHit)].tooltip;
    if (text.empty()) return;
    const double w = p.textWidth(text, 12) + 16, h = 24;
    const Vec2 m = ed.cursorScreen;
    const double x = std::min(ed.windowWidth - w - 6, m.x + 14);
    double y = m.y + 20;
    // In a window 900 high with the mouse at y 860, 880 + 24 passes 896, so the box moves up to
    // 828.
    if (y + h > ed.windowHeight - 4) y = m.y - h - 8;
    fillRoundRect(p, x + 2, y + 2, w, h, 5, kShadow);
    fillRoundRect(p, x, y, w, h, 5, kBox);
    p.text(x + 8, y + 16.5, text, 12, 0, kText);
}

} // namespace kz
