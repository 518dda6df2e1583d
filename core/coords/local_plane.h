#pragma once

namespace kz {

// Local topographic plane (NBR 14166): the plane tangent to GRS 1980 at the origin, raised to the
// origin's height, with distances from the origin taken as arcs on the sphere of radius R0 + h.
struct PtlPlane {
    double originLat = 0, originLon = 0; // degrees
    double originHeight = 0;             // metres, Ht of the origin
    double heightOffset = 0;             // metres, added to originHeight
    double falseEasting = 150000, falseNorthing = 250000;

    void forward(double lat, double lon, double& e, double& n) const;
    // Newton iteration with a numerical Jacobian; never fails, gives its last estimate.
    void inverse(double e, double n, double& lat, double& lon) const;
};

} // namespace kz
