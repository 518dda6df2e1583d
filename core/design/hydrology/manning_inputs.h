#pragma once
#include <array>
#include <cstdint>

namespace kz {

// Last inputs of the hydraulic calculator (MANNING), kept by the Editor while the program runs.
struct ManningInputs {
    int32_t sectionKind = 0; // 0 "Tubo circular", 1 "Canal / valeta trapezoidal", 2 "Sarjeta triangular"
    // In the calculator's field order.
    std::array<double, 10> values = {0.1, 1.0, 0.013, 0.6, 0.5, 1.0, 0.75, 1.0, 0.6, 10.0};
};

inline constexpr const char* kManningSectionKinds[3] = {"Tubo circular", "Canal / valeta trapezoidal",
                                                        "Sarjeta triangular"};

} // namespace kz
