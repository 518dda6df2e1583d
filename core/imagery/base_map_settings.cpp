/*
 * Carries the base map choice between the drawing's text properties and a settings struct. Both
 * directions clamp to the same ranges, and writing removes a property at its default, which
 * reading then supplies again.
 */
#include "core/imagery/base_map_settings.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>

#include "core/document/model/document.h"
#include "core/document/text/number_text.h"

namespace kz {

BaseMapSettings readBaseMapSettings(const Document& doc) {
    BaseMapSettings s;
    const auto& meta = doc.meta;
    if (auto it = meta.find("bm.src"); it != meta.end()) {
        // The leading digits, clamped: "12" reads as 9, a text without digits as 0.
        int64_t v = 0;
        for (char c : it->second) {
            if (c < '0' || c > '9') break;
            // Capping at 1000 keeps a long run of digits from overflowing, and the clamp below
            // still turns it into 9.
            v = std::min<int64_t>(v * 10 + (c - '0'), 1000);
        }
        s.source = int32_t(std::clamp<int64_t>(v, 0, 9));
    }
    if (auto it = meta.find("bm.op"); it != meta.end()) {
        char* end = nullptr;
        const double v = std::strtod(it->second.c_str(), &end);
        // An infinite or NaN value must be caught first, since clamp would pass NaN through.
        s.opacity = std::isfinite(v) ? std::clamp(v, 0.05, 1.0) : 1.0;
    }
    return s;
}

void writeBaseMapSettings(Document& doc, const BaseMapSettings& settings) {
    auto& meta = doc.meta;
    const int32_t source = std::clamp(settings.source, 0, 9);
    if (source == 0) meta.erase("bm.src");
    else meta["bm.src"] = std::to_string(source);
    const double opacity = std::isfinite(settings.opacity) ? std::clamp(settings.opacity, 0.05, 1.0) : 1.0;
    if (std::fabs(opacity - 1) <= 1e-9) meta.erase("bm.op");
    else meta["bm.op"] = formatFixed(opacity, 3);
}

} // namespace kz
