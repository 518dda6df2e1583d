#pragma once
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
struct DrnNetwork;
struct DrnReach;

// The plan caption of a section: "TUBO Ø60", "MEIA-CANA Ø40", else drnSectionLabel.
std::string drnPlanSectionLabel(const DrnReach& reach);
// The section's dimensions: "Ø60", "h=0,30" (triangle), "h=0,15 1:12,5" (gutter), else "0,50x0,40".
std::string drnSectionDimText(const DrnReach& reach);
// "R trecho(s), B caixa(s); vazao no lancamento Q L/s; " and the problem count with " trecho(s) com
// problema", or "todos os trechos atendem".
std::string drnNetworkSummary(const DrnNetwork& net);

// The point at fraction f of the plan length of the vertices and the unit direction of its
// segment ((1, 0) for a segment without length or a single vertex).
struct DrnPointOnLine {
    Vec2 point;
    Vec2 direction{1, 0};
};
DrnPointOnLine polylinePointAt(const std::vector<Vec3>& vertices, double f);

// DRENCALC: one undo step, the network recalculated, the previous labels' group replaced by a new
// one with a three-line label and an arrow along every reach (failing reaches in red) and a symbol
// and two lines of text at every box, drawn as the user left the previous ones (moved, turned or
// scaled as a whole, the labels the user erased kept erased) or, when the user changed them
// otherwise, those left as they are and marked out of date; the reach lines moved to the layers of
// their sections, then the network's messages, the enlargements, the problems and the summary
// printed.
void labelDrainageNetwork(Editor& editor);
// The owner key of the labels' objects and of the record of how they were drawn.
std::string drainageLabelsKey();

} // namespace kz
