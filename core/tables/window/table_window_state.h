#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/document/records/struct_member.h"

// What the spreadsheet window "Planilha" keeps beside its dialog record: it outlives the window
// and is shared by every opening, so that dragged column widths, the chosen drawn table and the
// grade target stay for the run. The Editor holds it as `tableWindow`.
namespace kz {

struct TableWindowState {
    // Widths the user dragged or fitted, interface pixels; key "tab:column" (tableWidthKey).
    std::map<std::string, double> widths;
    std::vector<double> columnWidths; // the widths the last paint used, for the drags
    double hScroll = 0;               // horizontal scroll of the data columns, pixels
    int32_t stateTab = -1;            // the tab the scroll and the drags belong to
    int32_t autoFitCol = -1;          // column to fit to its content on the next paint
    int32_t lastEdgeCol = -1;         // column edge clicked last, for the double click
    int32_t columnDrag = -1;          // column whose edge is being dragged; -1 none
    double lastEdgeClickMs = 0;
    double dragStartX = 0, dragStartWidth = 0, dragStartScroll = 0;
    bool thumbDrag = false;                            // the horizontal scroll thumb is being dragged
    double thumbRatio = 0;                             // content pixels per pixel of thumb travel
    double hBarX = 0, hBarY = 0, hBarW = 0, hBarH = 0; // scroll band of the last paint; width 0 none
    double viewportWidth = 0;                          // width of the data area at the last paint
    int32_t gradeTargetId = 0;                         // alignment or line whose elevations tab 7 shows
    int32_t chosenTableId = 0;                         // the drawn table tab 10 shows and edits; 0 none
    // The structural member the window asks the structural drawing commands for; -2 the table
    // of all members, -1 none. The member list as it was then goes with it: a request whose list
    // has changed since names no member for sure and is not drawn (chooseStructScenario).
    int32_t structSectionRequest = -1;
    std::vector<StructMember> structSectionMembers;
    // What the tabs cache between paints (rows, counts, extremes), keyed by the document stamp;
    // made and read by the tab models.
    std::shared_ptr<void> tabCache;
};

// The twelve tab names, in tab order.
const std::vector<std::string>& tableTabNames();

// The key of a tab's column in TableWindowState::widths: "tab:column" in decimal.
std::string tableWidthKey(int32_t tab, int32_t column);

// Widths are kept within these, dragged or fitted.
inline constexpr double kTableMinColumn = 30, kTableMaxColumn = 2000;

} // namespace kz
