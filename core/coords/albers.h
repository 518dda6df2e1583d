#pragma once
#include "core/coords/ellipsoid.h"

namespace kz {

// Constants of the Albers equal-area conic: eccentricity, cone constant n, C and rho0.
struct AlbersConstants {
    double e = 0, n = 0, c = 0, rho0 = 0;
};

// Angles in degrees.
AlbersConstants albersConstants(double a, double f, double originLat, double parallel1, double parallel2);

void albersForward(const Ellipsoid& el, double originLat, double centralMeridian, double parallel1, double parallel2,
                   double fe, double fn, double lat, double lon, double& e, double& n);
void albersInverse(const Ellipsoid& el, double originLat, double centralMeridian, double parallel1, double parallel2,
                   double fe, double fn, double e, double n, double& lat, double& lon);

} // namespace kz
