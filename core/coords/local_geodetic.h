#pragma once
#include <vector>

namespace kz {

struct GeoVertex {
    double lat = 0, lon = 0, h = 0; // degrees, metres
};

// A parcel reduced to the local geodetic system about the mean of its vertices.
struct LocalGeodeticFigure {
    std::vector<double> azimuths;  // radians, [0, 2 pi)
    std::vector<double> distances; // metres
    double area = 0, perimeter = 0;
    double originLat = 0, originLon = 0, originHeight = 0;
};

// Vertices in order around a closed polygon; fewer than two give the empty figure.
LocalGeodeticFigure toLocalGeodetic(const std::vector<GeoVertex>& vertices);

// Vincenty's inverse on GRS 1980: forward azimuth (radians, [0, 2 pi)) and distance; false when
// the iteration does not converge in 200 passes.
bool vincentyInverse(double lat1, double lon1, double lat2, double lon2, double& azimuth, double& distance);

} // namespace kz
