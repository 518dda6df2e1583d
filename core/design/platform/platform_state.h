#pragma once
#include "core/document/records/vol_axis_params.h"
#include "core/geometry/base/vec.h"

// What the platform module keeps for the whole run, shared by every open drawing and never
// saved: the current parameters the commands fill, the dialog edits and the build reads.
namespace kz {

class Editor;

struct PlatformModuleState {
    VolAxisParams currentVolAxis; // secFit starts true, as a new platform has it
    int32_t filledForTab = 0;     // number of the tab whose drawing currentVolAxis describes; 0 none
    bool editingPlatform = false; // the next confirmation rebuilds platform currentVolAxis.idx in place
    bool convertingPad = false;   // the dialog was opened for a converted slope pad
    double twoPointFallPercent = 2; // CAIMENTOPLATAFORMA's fall, %, kept for the next use
    Vec2 contourStart;              // midpoint of the contour edge last clicked as the start end
};

// The run's one set, made on first use and dropped by resetProcessState.
PlatformModuleState& platformModule();

// Makes p the current parameters, belonging to the live tab's drawing: the build refuses them in
// any other drawing, whose entity ids and platform numbers mean something else.
void setCurrentPlatform(const Editor& editor, const VolAxisParams& p);
// Number of the live tab (0 when the strip has none), which names the drawing shown.
int32_t liveTabNumber(const Editor& editor);
// True when the current parameters were filled for the live tab's drawing.
bool currentPlatformIsLive(const Editor& editor);

} // namespace kz
