/*
 * Picks the ground surface by scanning the surfaces in document order, with one private search
 * behind both public queries. They differ in that the index query also records what was read while
 * a reading is open.
 */
#include "core/document/model/terrain_surface.h"

#include "core/document/model/document.h"

namespace kz {

bool isDerivedSurfaceName(std::string_view n) {
    const auto startsWith = [](std::string_view s, std::string_view prefix) {
        // substr clamps to the length, so a name shorter than the prefix compares unequal.
        return s.substr(0, prefix.size()) == prefix;
    };
    return startsWith(n, "COR-") || startsWith(n, "NIV-") || startsWith(n, "TALUDE-") || startsWith(n, "VOL-") ||
        n == "PLATO" || n.find('+') != std::string_view::npos;
}

namespace {

int terrainIndexOf(const Document& doc) {
    const std::vector<Surface>& list = doc.surfaces;
    for (size_t i = 0; i < list.size(); ++i)
        if (!isDerivedSurfaceName(list[i].name) && !list[i].triangles.empty()) return int(i);
    return -1;
}

} // namespace

int terrainSurfaceIndex(const Document& doc) {
    const int i = terrainIndexOf(doc);
    if (doc.reading.open) [[unlikely]] {
        // Noted even when no terrain is found, since that answer can change too.
        doc.reading.note(ReadKind::Record, kTerrainRecord);
        if (i >= 0) doc.reading.note(ReadKind::Surface, doc.surfaces[size_t(i)].id);
    }
    return i;
}

int32_t terrainSurfaceId(const Document& doc) {
    const int i = terrainIndexOf(doc);
    return i < 0 ? 0 : doc.surfaces[size_t(i)].id;
}

} // namespace kz
