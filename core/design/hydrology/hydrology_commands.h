#pragma once
#include <cstdint>
#include <memory>

#include "core/commands/api/command.h"

namespace kz {

// The terrain-hydrology commands the feature-line factory builds.
std::unique_ptr<Command> cWaterDrop();   // GOTA
std::unique_ptr<Command> cSlopeArrows(); // SETASDECLIV
std::unique_ptr<Command> cCatchment();   // BACIA

// GOTA's point step: traces and draws the water path from the clicked point on the terrain
// surface and reports it; stays for the next drop. Enter (or any other answer) finishes, and so
// does a click after the surface is gone.
int32_t waterDropAt(Editor& editor, const Input& input);

// BACIA's point step: hatches the catchment of the clicked outlet with the remembered capture
// radius (at least half a grid cell), labels its area, hands the area, thalweg and drop to the
// rational-method inputs and finishes; stays after an outlet nothing drains to. Finishes on any
// other answer, after the surface is gone, and on a surface too large to trace.
int32_t catchmentAt(Editor& editor, const Input& input);

} // namespace kz
