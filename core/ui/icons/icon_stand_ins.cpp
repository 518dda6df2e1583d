// The icon set in its least form until the ribbon's icons are drawn: every key shows the same
// small framed square with a dot in the second colour, and a command's key is its name.
#include <vector>

#include "core/ui/icons/icon_primitives.h"
#include "core/ui/icons/icons.h"

namespace kz {

void drawIcon(Painter& painter, const std::string& /*key*/, double x, double y, uint32_t color, uint32_t second) {
    IconContext c{painter, x, y};
    std::vector<Vec2> frame{{3, 3}, {13, 3}, {13, 13}, {3, 13}};
    iconPolyline(c, frame, color, true, 1.3);
    iconDot(c, 8, 8, 3, second);
}

std::string iconKeyFor(const std::string& command) { return command; }

} // namespace kz
