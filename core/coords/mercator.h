#pragma once
#include "core/coords/ellipsoid.h"

namespace kz {

// Ellipsoidal normal Mercator with scale true at latitudeOfTrueScale (degrees, metres).
void mercatorForward(const Ellipsoid& el, double centralMeridian, double latitudeOfTrueScale, double fe, double fn,
                     double lat, double lon, double& e, double& n);
void mercatorInverse(const Ellipsoid& el, double centralMeridian, double latitudeOfTrueScale, double fe, double fn,
                     double e, double n, double& lat, double& lon);

} // namespace kz
