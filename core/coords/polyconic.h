#pragma once
#include "core/coords/ellipsoid.h"

namespace kz {

// Meridian arc over a: (1 - e2/4 - 3e4/64 - 5e6/256) phi - (3e2/8 + 3e4/32 + 45e6/1024) sin 2phi
// + (15e4/256 + 45e6/1024) sin 4phi - (35e6/3072) sin 6phi; phi in radians.
double meridianArcSeries(double e2, double phi);

// Snyder's ellipsoidal American polyconic (degrees, metres).
void polyconicForward(const Ellipsoid& el, double originLat, double centralMeridian, double fe, double fn, double lat,
                      double lon, double& e, double& n);
void polyconicInverse(const Ellipsoid& el, double originLat, double centralMeridian, double fe, double fn, double e,
                      double n, double& lat, double& lon);

} // namespace kz
