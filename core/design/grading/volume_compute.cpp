// Editor::computeVolume: the one way every module measures cut, fill and plan area of a volume
// definition. It sits below the volumes panel, the levelling and the plateau, which all use it,
// beside the platform and feature-line modules that use it too.
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/records/volume_row.h"
#include "core/geometry/tin/tin_volumes.h"

namespace kz {

namespace {

std::string volumeBaseMessage(const VolumeRow& row) { return "superficie base \"" + row.base + "\" nao encontrada"; }

std::string volumeComparisonMessage(const VolumeRow& row) {
    return "superficie de comparacao \"" + row.comparison + "\" nao encontrada";
}

} // namespace

bool Editor::computeVolume(VolumeRow& row, std::string* error) {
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
    row.cut = cut * row.cutFactor;
    row.fill = fill * row.fillFactor;
    row.valid = true;
    return true;
}

} // namespace kz
