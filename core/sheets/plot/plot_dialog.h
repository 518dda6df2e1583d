#pragma once
#include <cstdint>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
struct Dialog;

// The sheet the plot dialog previews: the one its "Folhas" option names, or for "Todas as
// folhas" the shown sheet (in model space the last one shown), within the sheets; -1 none.
int32_t previewedSheet(const Editor& editor, const Dialog& dialog);

// The preview's caption: its em size, and the band at the top of the panel it stands on, above
// the page and never over it (4 pixels, the 1.25 em a text's letters reach above its baseline, the
// 0.5 em they reach below, 4 pixels).
inline constexpr double kPreviewCaptionSize = 11;
inline constexpr double kPreviewCaptionBand = 4 + 1.75 * kPreviewCaptionSize + 4;

// Where the preview draws a page of paperWidth x paperHeight mm in its panel (x, y, w, h): below
// the caption's band, centred in the rest and 10 pixels in at least, k pixels a millimetre; k is 0
// when the panel has no room for it.
struct PreviewPage {
    Vec2 origin;
    double k = 0;
};
PreviewPage previewPage(double x, double y, double w, double h, double paperWidth, double paperHeight);

} // namespace kz
