// Stands in for the tabs of volumes, grade elevations, structures, verification, the drawn
// table and profiles with sections until they are built: each is empty ("Nada para mostrar.").
#include "core/ui/spreadsheet/grid_tabs.h"

namespace kz {

GridTab volumesTab(Editor&) { return {}; }
GridTab gradeTab(Editor&) { return {}; }
GridTab structuresTab(Editor&) { return {}; }
GridTab verificationTab(Editor&) { return {}; }
GridTab drawnTableTab(Editor&) { return {}; }
GridTab profilesTab(Editor&) { return {}; }

} // namespace kz
