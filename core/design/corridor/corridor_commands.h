#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/document/records/corridor.h"

namespace kz {

class Editor;
struct Dialog;
struct Input;

// GREIDEAUTO's answers: the PVI spacing (0 = automatic), the maximum ramp, the height of the
// grade above the terrain and the alignment it works on.
struct AutoGradeCommand : W {
    double pviSpacing = 0;
    double maxRamp = 8;
    double heightAboveTerrain = 0;
    int32_t alignmentIndex = -1;
};

// GREIDEAUTO's first answer: "T" or "TERRENO" (any case) gives the alignment a grade equal to the
// terrain and finishes; anything else sets the PVI spacing (0 unless a number above 0) and goes on.
int32_t terrainGradeOrSpacing(AutoGradeCommand& command, Editor& editor, const Input& answer);
// GREIDEAUTO's last answer: the automatic grade with the ramp limit (at least 0.05 %) and the
// height; always finishes. A failure leaves no undo step and the modified mark as it was.
int32_t applyAutoGrade(AutoGradeCommand& command, Editor& editor);

std::unique_ptr<Command> cAutoGrade();

// ---- the corridor dialog ----
// What the dialog's OK keeps from its opening: the corridor as shown, the index it was opened
// with and whether it makes a new corridor.
struct CorridorDialogCapture {
    Corridor shown;
    int32_t index = -1;
    bool isNew = true;
};
// "COR-" + the smallest n >= 1 that no corridor's name equals.
std::string newCorridorName(const std::vector<Corridor>& corridors);
// The corridor the selection designates (its surface, by name, or an object of its group
// "Corredor " + name; the last match wins); -1 none.
int32_t corridorFromSelection(const Editor& editor);
// The model choice fills the typical-section fields and the subtitle from the preset; any other
// field does nothing.
void onCorridorDialogChange(Editor& editor, Dialog& dialog, int32_t field);
// The dialog's OK: delete (edit mode, when asked), or read the fields back by position, give the
// alignment its grade, rebuild, store, report and start the profile or the volume table on
// request. A refused name, a corridor gone meanwhile or a failed grade or rebuild change nothing.
void applyCorridorDialog(Editor& editor, const Dialog& dialog, const CorridorDialogCapture& capture);

// ---- COTAEIXO ----
struct AxisElevationCommand : W {
    int32_t axisId = 0;
    double startElevation = 0;
    double ramp = 0;
};
// The pick step: an alignment, line or polyline picked or found at the point; Enter or text ends.
int32_t pickAxisObject(AxisElevationCommand& command, Editor& editor, const Input& answer);
// The last answer: a straight grade on the alignment, or elevations on the vertices of the line
// or polyline (one undo step); always finishes.
int32_t applyAxisElevations(AxisElevationCommand& command, Editor& editor);

// ---- CORREDORALVO ----
struct CorridorEdgeCommand : W {
    int32_t corridorIndex = -1;
    int32_t leftEdgeId = 0; // the left answer, stored with the right one after the second step
};
// One edge step (right false: the left one). The left step only remembers its answer; the right
// one stores both ids behind one undo step and rebuilds, putting everything back when the rebuild
// fails. Waits on a pick that is no line or polyline of the user's own.
int32_t pickCorridorEdge(CorridorEdgeCommand& command, Editor& editor, const Input& answer, bool right);

// The volume table's rows: one per computed station with running sums, the total with the
// balance, and the pavement rows when the corridor has a pavement.
std::vector<std::vector<std::string>> corridorVolumeRows(const Corridor& corridor, double stationInterval);
// Brings every drawn volume table of the corridor (a table whose owner is corridorOwnerKey) to
// the corridor's results, as the live point tables follow their points: changed cells are
// rewritten, a table whose shape changed is drawn again where it stands. No undo step: it follows
// a rebuild, which takes its own or none.
void refreshCorridorTables(Editor& editor, const Corridor& corridor);

// The corridor module's commands by canonical name; nothing for any other name.
std::unique_ptr<Command> makeCorridorTool(const std::string& name);

} // namespace kz
