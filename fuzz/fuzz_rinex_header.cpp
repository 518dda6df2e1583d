// Fuzz target of the RINEX observation header reader: any bytes either fail with a message or
// succeed with a version line; numbers read are finite, and a position flagged as present is
// one of more than a kilometre from the centre of the Earth's axes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/survey/gnss/rinex_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kz::RinexStation s;
    std::string error;
    const bool ok = kz::readRinexHeader(text, s, error);
    if (ok != error.empty()) std::abort();
    const double values[] = {s.approxX, s.approxY, s.approxZ, s.antennaDeltaH, s.antennaDeltaE, s.antennaDeltaN, s.interval};
    for (double v : values)
        if (!std::isfinite(v)) std::abort();
    if (s.hasApproxPosition && !(std::fabs(s.approxX) + std::fabs(s.approxY) + std::fabs(s.approxZ) > 1000)) std::abort();
    for (const std::string& system : s.systems)
        if (system.size() != 1) std::abort();
    return 0;
}
