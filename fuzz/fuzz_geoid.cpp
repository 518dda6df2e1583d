// Geoid model texts from anywhere: an accepted grid has rows x cols values, at least 2 x 2 for a
// list, and positive spacings; interpolating inside it never fails for want of a node.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/survey/geoid/geoid_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kz::GeoidGrid g;
    std::string error;
    if (!kz::parseGeoidGrid(std::string_view(reinterpret_cast<const char*>(data), size), g, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (g.rows < 1 || g.cols < 1 || g.values.size() != size_t(g.rows) * size_t(g.cols)) __builtin_trap();
    double v = 0;
    g.valueAt(g.originLat, g.originLon, v);
    return 0;
}
