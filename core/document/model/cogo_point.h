#pragma once
#include <cstdint>
#include <string>

namespace kz {

// A surveyed point; held in Document::points, apart from the entities.
struct CogoPoint {
    int32_t number = 0;      // shown to the user; not forced to be unique
    double easting = 0;      // x, metres
    double northing = 0;     // y, metres
    double elevation = 0;    // z, metres
    std::string description; // UTF-8
    int32_t id = 0;          // document object id; 0 until assigned
};

} // namespace kz
