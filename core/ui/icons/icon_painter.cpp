// The vector icon painter: the key picks one drawing from the family tables; a key without a
// drawing shows the generic square, and keys beginning with "VISTA" the 3D cube.
#include <string_view>

#include "core/paint/painter.h"
#include "core/ui/icons/icon_shapes.h"
#include "core/ui/icons/icons.h"

namespace kz {

namespace {

using icon::IconRow;

void fallback(IconContext& c, const icon::Ink& k) {
    icon::poly(c, {{3, 3}, {13, 3}, {13, 13}, {3, 13}}, k.ink, true, 1.4);
    icon::circle(c, 8, 8, 2, k.accent, true);
}

template <typename F> void eachTable(F&& f) {
    f(icon::drawingIcons());
    f(icon::annotationIcons());
    f(icon::designIcons());
}

const IconRow* findIcon(std::string_view key) {
    const IconRow* found = nullptr;
    eachTable([&](std::span<const IconRow> rows) {
        for (const IconRow& r : rows)
            if (!found && r.key == key) found = &r;
    });
    return found;
}

} // namespace

std::vector<std::string> iconKeys() {
    std::vector<std::string> keys;
    eachTable([&](std::span<const IconRow> rows) {
        for (const IconRow& r : rows) keys.emplace_back(r.key);
    });
    return keys;
}

void drawIcon(Painter& painter, const std::string& key, double x, double y, uint32_t color, uint32_t second) {
    IconContext c{painter, x, y};
    const icon::Ink k = icon::colours(color, second);
    const IconRow* row = findIcon(key);
    if (!row && std::string_view(key).starts_with("VISTA")) row = findIcon("3D");
    if (row) row->draw(c, k);
    else fallback(c, k);
}

} // namespace kz
