#pragma once
#include "core/document/records/vol_axis_params.h"

// What the platform module keeps for the whole run, shared by every open drawing and never
// saved: the current parameters the commands fill, the dialog edits and the build reads.
namespace kz {

struct PlatformModuleState {
    VolAxisParams currentVolAxis; // secFit starts true, as a new platform has it
    bool editingPlatform = false; // the next confirmation rebuilds platform currentVolAxis.idx in place
    bool convertingPad = false;   // the dialog was opened for a converted slope pad
};

// The run's one set, made on first use and dropped by resetProcessState.
PlatformModuleState& platformModule();

} // namespace kz
