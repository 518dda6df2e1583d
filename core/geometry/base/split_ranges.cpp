#include "core/geometry/base/split_ranges.h"

#include "core/host/process_state.h"

namespace kz {

unsigned& maxWorkThreads() { return processState().maxWorkThreads; }

} // namespace kz
