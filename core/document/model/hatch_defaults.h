#pragma once
#include <cstdint>
#include <string>

namespace kz {

// Settings of the next hatch.
struct HatchDefaults {
    std::string pattern = "ANSI31";
    double scale = 0.0;        // 0 or less: automatic, labelHeight / 0.15, at least 0.01
    double angle = 0.0;        // degrees
    double spacing = 1.0;      // "USER" pattern line spacing
    int32_t transparency = 0;  // percent, 0..90
    int32_t color = 256;       // 256 = by layer
    bool crossed = false;      // "USER" pattern crossed at 90 degrees
    bool detectIslands = true; // inner closed areas become holes
    std::string layer;         // empty = the current layer
};

} // namespace kz
