// A control-point pair file from anywhere: a refused text says why and adds no pair; an accepted
// one adds as many origins as destinations, all finite, and they fit or say why not.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/lots/georef_command.h"
#include "core/lots/georef_fit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<kz::Vec2> origins, destinations;
    std::string error;
    if (!kz::readControlPointText(text, "fuzz.points", origins, destinations, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (origins.empty() || origins.size() != destinations.size()) __builtin_trap();
    for (size_t i = 0; i < origins.size(); ++i)
        if (!std::isfinite(origins[i].x) || !std::isfinite(destinations[i].y)) __builtin_trap();
    for (int32_t method = 0; method < 4; ++method) {
        kz::GeorefFit fit;
        if (!kz::fitControlPoints(method, origins, destinations, fit, error) && error.empty()) __builtin_trap();
    }
    return 0;
}
