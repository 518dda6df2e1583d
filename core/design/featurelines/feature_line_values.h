#pragma once
#include "core/design/featurelines/axis_level_params.h"
#include "core/design/featurelines/line_slope.h"

namespace kz {

// The values the feature-line commands offer again on their next run, one set for every
// drawing of the run (held in kz::ProcessState::featureLineValues).
struct FeatureLineValues {
    double surfaceSpacing = 0; // LRSUP: inserted vertices every so many metres, 0 none
    double offsetDistance = 2; // LROFFSET: plan distance of the parallel line, m
    double offsetDrop = 0;     // LROFFSET: vertical step of the parallel line, m (+ raises)
    AxisLevelParams axisLevel; // NIVELAREIXO
    LineSlopeParams lineSlope; // TALUDELR and its dialog
};

// This run's values.
FeatureLineValues& featureLineValues();

} // namespace kz
