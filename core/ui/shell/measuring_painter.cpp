#include "core/ui/shell/measuring_painter.h"

#include <cstring>

namespace kz {

double MeasuringPainter::textWidth(const std::string& text, double size) {
    // Key: the size's bytes, the weight, then the text.
    std::string key(sizeof size + 1, '\0');
    std::memcpy(key.data(), &size, sizeof size);
    key[sizeof size] = placed_ ? (bold_ ? 'B' : 'R') : (bold_ ? 'b' : 'r');
    key += text;
    auto [it, fresh] = widths_.try_emplace(std::move(key), 0.0);
    if (fresh) {
        it->second = target_.textWidth(text, size);
        ++measured_;
    }
    return it->second;
}

} // namespace kz
