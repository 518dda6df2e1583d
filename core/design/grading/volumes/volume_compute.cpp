/*
 * Measures cut, fill and plan area between a base surface and either a second surface or a fixed
 * level, and stores them in the row. Surfaces are looked up by name and must have triangles before
 * anything is measured.
 */
#include "core/design/grading/volumes/volumes.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/tin/tin_volumes.h"

namespace kz {

std::string volumeBaseMessage(const VolumeRow& row) { return "superficie base \"" + row.base + "\" nao encontrada"; }

std::string volumeComparisonMessage(const VolumeRow& row) {
    return "superficie de comparacao \"" + row.comparison + "\" nao encontrada";
}

bool Editor::computeVolume(VolumeRow& row, std::string* error) {
    // Only valid is cleared on failure: area, cut and fill keep whatever the row held before.
    auto fail = [&](std::string message) {
        row.valid = false;
        if (error) *error = std::move(message);
        return false;
    };
    Surface* base = doc.findSurfaceByName(row.base);
    if (!base || base->triangles.empty()) return fail(volumeBaseMessage(row));
    // A named comparison that is missing is a failure, never a quiet fall back to the level.
    const Surface* comparison = nullptr;
    if (!row.comparison.empty()) {
        comparison = doc.findSurfaceByName(row.comparison);
        if (!comparison || comparison->triangles.empty()) return fail(volumeComparisonMessage(row));
    }
    if (base->gridColumns == 0) base->buildBorder();
    double cut = 0, fill = 0, area = 0;
    volumeBetween(*base, comparison, row.level, cut, fill, area);
    row.area = area;
    // The factors scale the volumes but not the area: a measured cut of 100 with cutFactor 1.25 is
    // stored as 125.
    row.cut = cut * row.cutFactor;
    row.fill = fill * row.fillFactor;
    row.valid = true;
    return true;
}

} // namespace kz
