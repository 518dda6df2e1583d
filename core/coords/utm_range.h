#pragma once

namespace kz {

// The grid coordinates a UTM zone can hold: eastings within 1,000 km of the false easting and
// northings from 0 to the southern false northing. A point beyond them lies so far from the
// zone's central meridian (a longitude typed wrong, coordinates of another system) that its
// grid position means nothing; the commands that take coordinates as UTM refuse it.
inline constexpr double kUtmMinEast = -500000, kUtmMaxEast = 1500000;
inline constexpr double kUtmMinNorth = 0, kUtmMaxNorth = 10000000;

constexpr bool withinUtmRange(double east, double north) {
    return east >= kUtmMinEast && east <= kUtmMaxEast && north >= kUtmMinNorth && north <= kUtmMaxNorth;
}

} // namespace kz
