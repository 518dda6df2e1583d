/*
 * Picks one of three fixed colours; an unknown or negative setting still gets one.
 */
#include "core/document/view/background.h"

#include "core/paint/rgba.h"

namespace kz {

uint32_t drawingBackgroundColor(int bg) {
    switch (bg) {
    case 1: return rgba(0, 0, 0);
    case 2: return rgba(16, 24, 38);
    default: return rgba(30, 34, 41);
    }
}

} // namespace kz
