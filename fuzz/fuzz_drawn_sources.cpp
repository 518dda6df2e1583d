// The records of what a drawing made from other objects read, kept in drawings ("sources." +
// the drawing's key): read, stamped against a drawing, and the regions of surfaces they keep read
// and written again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/document/model/document.h"
#include "core/document/model/drawn_sources.h"
#include "core/geometry/tin/surface_region.h"

namespace {

// A drawing with a small surface (id 1) and an alignment (id 2) the records may name.
kz::Document& drawing() {
    static kz::Document doc = [] {
        kz::Document d;
        kz::Surface s;
        s.id = 1;
        s.name = "TN";
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) s.vertices.push_back({10.0 * i, 10.0 * j, 100.0 + i - j});
        s.build({}, 0);
        d.surfaces.push_back(std::move(s));
        kz::Alignment a;
        a.id = 2;
        a.pis = {{0, 0}, {40, 40}};
        a.rebuildElements();
        d.alignments.push_back(std::move(a));
        d.nextId = 3;
        return d;
    }();
    return doc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    kz::Document& doc = drawing();
    kz::SurfaceRegion region;
    if (kz::readRegionText(text, region)) {
        // What was read writes to a text that reads to the same region again, within the bounds
        // a record keeps, and is stamped against a surface.
        const std::string written = kz::regionText(region);
        kz::SurfaceRegion again;
        if (!kz::readRegionText(written, again) || !(again == region)) __builtin_trap();
        if (region.runs.size() > kz::kMaxRegionRuns || region.inside.size() > kz::kMaxRegionTriangles) __builtin_trap();
        kz::regionStamp(doc.surfaces[0], region);
    }
    // As a drawing's record: read, and its sources stamped twice (the first look records them).
    const std::string key = "owner.X.9";
    doc.meta.clear();
    doc.sourceStamps.clear();
    doc.meta["sources." + key] = text;
    kz::DrawnSourcesRecord record;
    kz::readSources(doc, key, record);
    std::string why;
    kz::sourcesState(doc, key, &why);
    kz::sourcesState(doc, key, &why);
    return 0;
}
