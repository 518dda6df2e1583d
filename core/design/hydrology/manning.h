#pragma once
#include <string>
#include <vector>

#include "core/document/text/line_kind.h"

#include "core/design/hydrology/manning_inputs.h"

namespace kz {

// Uniform free-surface discharge (m3/s) at depth y of section 0 (a circular pipe of diameter
// d), 1 (a trapezoidal channel of bottom b and side slopes z H:V) or any other (a triangular
// gutter against a vertical kerb, cross slope z H:V), on slope s (a ratio) with Manning n.
// area and topWidth, when given, receive the wetted area and the top width at y.
double manningFlow(int section, double d, double b, double z, double y, double s, double n, double* area = nullptr,
                   double* topWidth = nullptr);

// The calculator's result lines for the inputs (their first seven values in the dialog's order:
// design flow, slope %, n, D, b, z, limit depth), which are bounded and written back first:
// the section data, the capacity at the limit depth and, for a design flow on a positive
// slope, the normal depth, velocity and Froude number with the verdicts. With kinds, the kind of
// each line: a flow that does not fit and a verdict out of its limits warn.
std::vector<std::string> manningReport(ManningInputs& inputs, std::vector<LineKind>* kinds = nullptr);

} // namespace kz
