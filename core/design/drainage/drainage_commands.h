#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"

namespace kz {

class Editor;
struct DrnReach;

// The drainage module's factory: DRENTRECHO, DRENDIVIDIR and DRENCALC; nothing for any other name.
std::unique_ptr<Command> makeDrainageTool(const std::string& name);

// DRENTRECHO: selected lines and polylines become reaches of a section typed on the command line.
std::unique_ptr<Command> cReach();

// Writes the reach record to each of the ids that is a line or polyline of two or more vertices,
// after one undo step, and moves the entities on layer "0" or a "DRN-" layer to the section's
// layer; prints the counts. From the command line each reach takes the section (type,
// dimensions, lining, n) and, when they were typed, the area and C; everything else stays its
// own (a new reach's are the defaults), whatever the first selected reach showed. From a dialog
// the record replaces the stored one whole, except that with several ids an existing reach keeps
// its name, direction and elevation fields and a new one gets no name. A new reach drawn uphill on
// the terrain (first end over 0.05 m below the last) has its flow reversed.
void applyDrainageReach(Editor& editor, const std::vector<int32_t>& ids, const DrnReach& reach, bool fromDialog,
                        bool areaTyped = true, bool coefficientTyped = true);

// DRENDIVIDIR's point step: cuts the reach nearest the click in two at the point of it nearest the
// click; both parts keep the reach's data without its name and the new part is selected.
// Returns the step result: stay after a message, finish after a cut or any answer but a point.
int32_t splitDrainageReach(Editor& editor, const Input& answer);

} // namespace kz
