#pragma once
#include <cstdint>
#include <string>

namespace kz {

// The elevation legend of a drawing.
struct LegendSettings {
    bool shown = true;
    int32_t corner = 0; // 0 lower right, 1 upper right, 2 lower left, 3 upper left
    std::string title = "Cota (m)";
    int32_t decimals = 1;
    bool alsoIn3d = true;
};

} // namespace kz
