#include "core/paint/text_fit.h"

#include <algorithm>

#include "core/document/text/text.h"
#include "core/paint/painter.h"

namespace kz {

std::string shortenToWidth(Painter& painter, std::string text, double room, double size, std::string_view marker,
                           size_t step, size_t minBytes) {
    step = std::max<size_t>(step, 1);
    // What is kept is cut, the marker follows it once: a text that already ends in the marker
    // (the last line of a wrap) is cut before it. Cutting the marker along with the text would
    // let a step shorter than the marker make the text longer.
    std::string kept = text;
    if (!marker.empty() && text.size() >= marker.size() && text.ends_with(marker))
        kept.resize(text.size() - marker.size());
    while (text.size() > minBytes && painter.textWidth(text, size) > room && !kept.empty()) {
        kept = cutUtf8(kept, kept.size() > step ? kept.size() - step : 0);
        text = kept;
        text += marker;
    }
    return text;
}

} // namespace kz
