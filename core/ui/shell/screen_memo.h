#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"
#include "core/paint/recording_diff.h"
#include "core/paint/recording_painter.h"

namespace kz {

class Editor;

// What the last frame left on the screen, so that the next frame draws again only what changed:
// the stamps of the view and of each panel image, and for each overlay part (the cursor aids,
// the menus, the dialogs, the tooltip...) a stamp of what it drew and the boxes it reached.
// Between frames it also holds nothing else; during a frame, the five panels as recorded.
struct ScreenMemo {
    bool valid = false; // a frame was finished and its figures below describe the screen
    double width = 0, height = 0;
    std::string engine; // the painter that drew it
    uint64_t viewStamp = 0;
    bool viewShown = false;
    std::array<uint64_t, 5> panelStamp{};
    std::array<Box, 5> panelRect{};
    std::array<DrawnCalls, 5> panelCalls;
    std::vector<uint64_t> partStamp;
    std::vector<DrawnCalls> partCalls;
    // The calls of the model view under the stamp viewCallsStamp, for the next view to be
    // compared with: an image under that stamp (any painter's, drawn from them or afresh) shows
    // them, while what they do not say is the same (viewCallsKey: the window, the area, the
    // background, the device scale, the engine).
    bool viewCallsValid = false;
    uint64_t viewCallsStamp = 0, viewCallsKey = 0;
    DrawnCalls viewCalls;
    // The blocks the model view's recording records its large images into, kept from frame to frame.
    RecordedImageBlocks viewImages;

    // This frame's panels, recorded by Editor::layoutUi; the recordings are dropped when the
    // frame ends.
    std::array<std::unique_ptr<RecPainter>, 5> panels;
    std::array<std::vector<Box>, 5> boxes; // of every call of each panel
    std::array<Box, 5> rect{};
    std::array<uint64_t, 5> stamp{};
    std::array<DrawnCalls, 5> calls;

    // What the last frame drew: rectangles, their area in pixels, whether it drew everything, and
    // which panels (bit i for panel i) it drew again into their images, whole or in part.
    size_t drawnRects = 0;
    double drawnArea = 0;
    bool drewAll = false;
    uint32_t panelsDrawn = 0;
    // Milliseconds the last drawing of the model view spent on its base-map underlay.
    double underlayMs = 0;
    // How the last frame brought the model view's image up to date: drawn whole (with or
    // without a recording), or patched in these rectangles (empty: left as it was).
    bool viewDrawnWhole = false;
    std::vector<Box> viewPatched;
};

// Stamp of a list of drawing calls.
uint64_t callsStamp(const DrawnCalls& calls);

// The Editor's memo, made on first use.
ScreenMemo& screenMemo(Editor& editor);

} // namespace kz
