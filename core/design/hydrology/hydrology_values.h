#pragma once
#include "core/design/hydrology/calculator_state.h"

namespace kz {

// The hydrology module's state for the whole run (held in kz::ProcessState::hydrologyValues,
// never saved): the values its commands offer again and the calculators' inputs and results.
struct HydrologyValues {
    double arrowSpacing = 10; // SETASDECLIV, m
    double captureRadius = 0; // BACIA, m around the outlet
    HydrologyCalculators calculators; // RACIONAL, MANNING, ESCREVERESULTADO
};

// This run's values.
HydrologyValues& hydrologyValues();

} // namespace kz
