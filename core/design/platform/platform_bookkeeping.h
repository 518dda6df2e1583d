#pragma once
#include <cstdint>

// What belongs to a platform, recognised by the names that carry its number: its groups, drawn
// tables, profile layers, design and comparison surfaces, alignments and volume row. A rebuild
// removes them before drawing everything anew; the annotation references of its groups are
// written at the end of a build.
namespace kz {

class Editor;

// Deletes every object of platform id (not its record, section list or stake-out record). Every
// name test ends at a delimiter, so platform 1 never takes platform 11's objects. No undo step.
void removePlatformObjects(Editor& editor, int32_t id);

// "ANNOREF:" + group id = annotation scale x textHeight / max(0.8 x label height, 1e-9) with 3
// decimals, "|" and the group's name, for the platform's main group, its "[NIV-EIXO-id]" groups
// and the groups of the tables it owns.
void writePlatformAnnoRefs(Editor& editor, int32_t id, double textHeight);

} // namespace kz
