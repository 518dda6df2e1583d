#pragma once

namespace kz {

// NIVELAREIXO's settings, offered again at its next run (one set for the run, never saved).
struct AxisLevelParams {
    double bandWidth = 5.0;       // m each side of the axis; not above 0: nodes on the axis only
    double spacingAlong = 20.0;   // m between stations; below 0.5 taken as 0.5
    double spacingAcross = 5.0;   // m between offsets; below 0.25 taken as 0.25
    double crossFallPercent = 0;  // design change per metre from the axis, %; negative falls away
};

} // namespace kz
