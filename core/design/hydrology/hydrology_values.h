#pragma once
#include "core/design/hydrology/rational.h"

namespace kz {

// The hydrology module's state for the whole run (held in kz::ProcessState::hydrologyValues,
// never saved): the values its commands offer again, and the calculator inputs the catchment
// hands on.
struct HydrologyValues {
    double arrowSpacing = 10; // SETASDECLIV, m
    double captureRadius = 0; // BACIA, m around the outlet
    // The rational-method inputs; BACIA writes the area, the thalweg length and the drop of the
    // catchment it traced.
    RationalInputs rational;
};

// This run's values.
HydrologyValues& hydrologyValues();

} // namespace kz
