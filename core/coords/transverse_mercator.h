#pragma once
#include <cstdint>

#include "core/coords/ellipsoid.h"

namespace kz {

// Krueger series in the third flattening n (Karney 2011), to n^4.
struct KrugerSeries {
    double A = 0;         // rectifying radius
    double alpha[4] = {}; // forward
    double beta[4] = {};  // inverse
    double e = 0;         // first eccentricity
};

KrugerSeries krugerCoefficients(double a, double f);

// Degrees and metres; pure, outside the useful range whatever the series gives.
void tmForward(const Ellipsoid& el, double centralMeridian, double k0, double fe, double fn, double lat, double lon,
               double& e, double& n);
void tmInverse(const Ellipsoid& el, double centralMeridian, double k0, double fe, double fn, double e, double n,
               double& lat, double& lon);

// UTM parameters of a zone: CM 6 zone - 183, k0 0.9996, FE 500000, FN 10000000 south / 0 north.
void utmForwardOnDatum(int32_t datum, int32_t zone, bool south, double lat, double lon, double& e, double& n);
void utmInverseOnDatum(int32_t datum, int32_t zone, bool south, double e, double n, double& lat, double& lon);

// One UTM pair between datums, zones and hemispheres, in place; h only takes part in the datum change.
void convertUtm(int32_t fromDatum, int32_t fromZone, bool fromSouth, int32_t toDatum, int32_t toZone, bool toSouth,
                double& e, double& n, double h);

} // namespace kz
