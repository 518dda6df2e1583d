#pragma once
#include <string>

namespace kz {

// The grid coordinates a UTM zone can hold: eastings within 1,000 km of the false easting, and
// northings over the zone's own hemisphere plus a strip of 1,000 km across the equator into the
// other one (a southern zone of Brazil is used north of the equator, at Macapa and up to the
// country's northern border, about 5 degrees north; a northern zone likewise just south of it).
// A point beyond them lies so far from the zone (a longitude typed wrong, a latitude of the wrong
// sign, coordinates of another system) that its grid position means nothing: every import that
// projects to the drawing's zone leaves such points out and counts them.
inline constexpr double kUtmMinEast = -500000, kUtmMaxEast = 1500000;
inline constexpr double kUtmEquatorStrip = 1000000;

struct UtmRange {
    double minEast, maxEast, minNorth, maxNorth;
};

// The range of a southern (false northing 10,000 km) or northern zone.
constexpr UtmRange utmRange(bool south) {
    return south ? UtmRange{kUtmMinEast, kUtmMaxEast, 0, 10000000 + kUtmEquatorStrip}
                 : UtmRange{kUtmMinEast, kUtmMaxEast, -kUtmEquatorStrip, 10000000};
}

constexpr bool withinUtmRange(double east, double north, bool south) {
    const UtmRange r = utmRange(south);
    return east >= r.minEast && east <= r.maxEast && north >= r.minNorth && north <= r.maxNorth;
}

// The range as a message gives it: "E de -500000 a 1500000 m, N de 0 a 11000000 m".
std::string utmRangeText(bool south);

} // namespace kz
