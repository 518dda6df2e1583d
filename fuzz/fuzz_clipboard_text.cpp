// Fuzz target of the clipboard reader and the paste that follows it: any bytes either are
// refused with the target untouched, or paste into a drawing as new objects with ids of their own,
// points naming only files the drawing holds, no file's name on two points.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <string_view>

#include "core/document/model/point_source.h"
#include "core/io/clipboard/clipboard_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kz::Document clip;
    kz::Vec2 base{0, 0};
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!kz::readClipboardText(text, clip, &base)) {
        if (!clip.entities.empty() || !clip.points.empty()) std::abort();
        return 0;
    }
    kz::Document drawing;
    drawing.points.push_back(kz::CogoPoint{1, 0, 0, 0, "", drawing.nextId++});
    const auto ids = kz::pasteClipboardDocument(drawing, clip, kz::Vec2{1, 2} - base);
    std::set<int32_t> seen;
    for (int32_t id : ids)
        if (id == 0 || !seen.insert(id).second) std::abort();
    std::set<std::pair<int32_t, int32_t>> records;
    for (const kz::CogoPoint& p : drawing.points) {
        if (p.source != kz::kNoSource && p.source != kz::kSourceUnknown && !kz::sourceOf(drawing, p)) std::abort();
        if (kz::sourceOf(drawing, p) && p.record != 0 && !records.insert({p.source, p.record}).second) std::abort();
    }
    return 0;
}
