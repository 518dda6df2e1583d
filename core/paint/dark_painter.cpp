/*
 * Maps colours and texts on their way to the target, with pens and fills taking different rules
 * for near-white.
 */
#include "core/paint/dark_painter.h"

#include "core/document/text/accents.h"
#include "core/paint/dark_color.h"

namespace kz {

uint32_t DarkPainter::fill(uint32_t color) const { return dark_ ? darkColor(color, false) : color; }

void DarkPainter::setPen(uint32_t color, double width, bool dashed) {
    target_.setPen(dark_ ? darkColor(color, true) : color, width, dashed);
}

// The colour follows the fill rule, so opaque white text is darkened where a white pen would stay
// white.
void DarkPainter::text(double x, double y, const std::string& text, double size, double angle, uint32_t color) {
    target_.text(x, y, accentuate(text), size, angle, fill(color));
}

double DarkPainter::textWidth(const std::string& text, double size) {
    return target_.textWidth(accentuate(text), size);
}

} // namespace kz
