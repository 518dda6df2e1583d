// Fuzz target of the levelling notebook: any bytes either fail with a message or give at least
// two lines whose adjustment fails with a message or gives finite heights and report lines.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/survey/levelling/level_book.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<kz::LevelLine> lines;
    std::string error;
    if (!kz::parseLevelBook(text, lines, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (lines.size() < 2) std::abort();
    for (const double arrival : {std::numeric_limits<double>::quiet_NaN(), 100.0}) {
        const kz::LevelBook b = kz::adjustLevelling(lines, 100, arrival, 12);
        if (!b.ok) {
            if (b.error.empty() || !b.points.empty()) std::abort();
            continue;
        }
        if (b.report.size() < 2 || b.points.empty()) std::abort();
        for (const kz::LevelPoint& p : b.points)
            if (std::isnan(p.height)) std::abort();
    }
    return 0;
}
