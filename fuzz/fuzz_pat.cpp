// Fuzz target of the .pat reader: any bytes either fail with a message and leave the drawing
// as it was, or give the drawing patterns within the family and dash bounds, whose text reads
// back into the same patterns and whose lines on a small region are generated within bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/model/hatch/hatch_segments.h"
#include "core/document/model/hatch/pat_parse.h"
#include "core/document/model/hatch/pattern_library.h"
#include "core/io/pat/pat_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kz::Document doc;
    const auto meta = doc.meta;
    kz::PatLoad load;
    std::string error;
    if (!kz::readPatText(doc, text, "fuzz.pat", load, error)) {
        if (error.empty() || doc.meta != meta) std::abort();
        return 0;
    }
    const std::vector<kz::HatchPattern> own = kz::drawingPatterns(doc);
    if (own.size() != size_t(load.taken)) std::abort();
    kz::Entity h = kz::makeEntity(kz::EntHatch, "0");
    h.loops = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {6, 3}, {6, 6}}};
    std::vector<kz::HatchSeg> segments;
    for (const kz::HatchPattern& p : own) {
        // A drawing may redefine a library pattern for itself, but never the fill or the user pattern.
        if (p.lines.size() > kz::kMaxPatternFamilies || p.name == "SOLID" || p.name == "USER") std::abort();
        for (const kz::PatLine& f : p.lines)
            if (f.dashes.size() > kz::kMaxPatternDashes) std::abort();
        std::vector<kz::HatchPattern> again;
        if (kz::parsePat(kz::patText(p), again) != 1 || again.size() != 1 || again[0].lines.size() != p.lines.size())
            std::abort();
        h.text = p.name;
        kz::hatchSegments(h, segments, 5000, &doc);
        if (segments.size() > 5000 + size_t(kz::kMaxDashStepsPerSpan)) std::abort();
    }
    return 0;
}
