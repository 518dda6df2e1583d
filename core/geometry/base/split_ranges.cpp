#include "core/geometry/base/split_ranges.h"

namespace kz {

unsigned& maxWorkThreads() {
    static unsigned limit = 8;
    return limit;
}

} // namespace kz
