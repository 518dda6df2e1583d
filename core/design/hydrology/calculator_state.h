#pragma once
#include <string>
#include <vector>

#include "core/design/hydrology/manning_inputs.h"
#include "core/design/hydrology/rational.h"

namespace kz {

// What the hydraulic calculators keep for the whole run, never saved (held in the hydrology
// module's kz::HydrologyValues): their last inputs and the result lines waiting for
// ESCREVERESULTADO's click.
struct HydrologyCalculators {
    RationalInputs rational; // RACIONAL; BACIA fills the area, the thalweg and the drop
    ManningInputs manning;   // MANNING; values[0], the design flow, may come from RACIONAL
    std::vector<std::string> pendingResultLines;
};

// This run's calculators.
HydrologyCalculators& hydrologyCalculators();

// A catchment handed to the rational method: its area in hectares, the length of its thalweg and
// the drop along it, both in metres.
void setRationalCatchment(double areaHa, double thalwegM, double dropM);

} // namespace kz
