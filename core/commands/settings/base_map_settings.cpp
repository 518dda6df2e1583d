/*
 * Keeps the background map's source and opacity as text in the drawing's meta map. Source 0 and
 * opacity 1 are stored by removing their keys, and a missing or unreadable entry leaves the
 * initial value of BaseMapSettings.
 */
#include "core/commands/settings/base_map_settings.h"

#include <charconv>
#include <cmath>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"

namespace kz {

namespace {

// The position is the source number written to the drawing, so reordering the names would relabel
// the maps of saved drawings.
constexpr const char* kSourceNames[] = {"Nenhum",          "OpenStreetMap",  "ESRI Satelite", "OpenTopoMap",
                                        "Google Satelite", "Google Hibrido", "Google Mapa",   "Bing Satelite",
                                        "Azure Satelite",  "URL propria"};

} // namespace

BaseMapSettings readBaseMapSettings(const Editor& editor) {
    BaseMapSettings s;
    const auto& meta = editor.doc.meta;
    if (auto it = meta.find("bm.src"); it != meta.end()) {
        int32_t v = 0;
        auto [end, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
        // The whole text must be a number from 0 to 9: "3" is taken, "3x" and "12" are ignored.
        if (ec == std::errc() && end == it->second.data() + it->second.size() && v >= 0 && v <= 9) s.source = v;
    }
    if (auto it = meta.find("bm.op"); it != meta.end()) {
        char* end = nullptr;
        double v = std::strtod(it->second.c_str(), &end);
        // Clamped to 0.05 to 1, so "0.01" reads as 0.05 and "7" as 1; infinities and NaN are
        // ignored.
        if (end && *end == '\0' && std::isfinite(v)) s.opacity = std::fmin(1.0, std::fmax(0.05, v));
    }
    return s;
}

void writeBaseMapSettings(Editor& editor, const BaseMapSettings& settings) {
    auto& meta = editor.doc.meta;
    if (settings.source == 0) meta.erase("bm.src");
    else meta["bm.src"] = std::to_string(settings.source);
    if (settings.opacity == 1) meta.erase("bm.op");
    else meta["bm.op"] = formatFixed(settings.opacity, 3);
}

std::string baseMapSourceName(int32_t source) {
    if (source < 1 || source > 9) return kSourceNames[0];
    return kSourceNames[source];
}

} // namespace kz
