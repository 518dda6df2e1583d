#pragma once
#include <string>

#include "core/document/records/norm_profile.h"

namespace kz {

// Ten values for the design speeds 30, 40, ..., 120 km/h.
using SpeedTable = double[10];

// The table at speed V, interpolated linearly; speeds below 30 or above 120 km/h clamp to the
// end entries, and a speed that is no number gives the first entry (never an index from it).
double speedTableValue(double speed, const SpeedTable& table);
double sideFrictionFor(double speed);
double kCrestFor(double speed);                  // m per %
double kSagFor(double speed);                    // m per %
double noSuperelevationRadiusFor(double speed);  // m
double stoppingDistanceFor(double speed);        // m
double maxRelativeRamp(double speed);            // %

// V^2 / (127 (emax/100 + f)) of the profile, f = atrito_max when positive, else the table's.
double minRadius(const NormProfile& profile);
// 0.036 V^3 / R (m) at the profile's speed; 0 for R <= 0.
double minTransitionLength(const NormProfile& profile, double radius);
// Superelevation (%) of a curve of radius R: emax up to Rmin, then emax (2 Rmin/R - Rmin^2/R^2),
// 0 from the no-superelevation radius on; f <= 0 takes the table's friction.
double superelevationFor(double radius, double speed, double emaxPercent, double friction);

// Infinite-slope factor of safety, clamped to 0..99; beta below 1e-6 rad gives 99.
// FS = (1 - ru / cos^2 b) tan phi / tan b + c / (z gamma sin b cos b), z at least 0.1 m.
double infiniteSlopeFs(double cohesion, double phiDegrees, double unitWeight, double depth, double betaRadians,
                       double ru);
// The steepest ratio H:1V of the cut (or fill) soil that reaches fs_min at depth d (clamped to
// 0.3..prof_ruptura), bisected on 1..20 (60 steps), never steeper than the profile's own limit.
double safeSlopeRatio(const NormProfile& profile, bool cut, double depth);
// "1V:<1/g with 2 decimals after a decimal comma>H" for a gradient above 1e-9, else "plano".
std::string slopeRatioText(double gradient);

} // namespace kz
