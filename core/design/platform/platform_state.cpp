#include "core/design/platform/platform_state.h"

#include "core/host/process_state.h"

namespace kz {

PlatformModuleState& platformModule() { return processCache<PlatformModuleState>(processState().platformModule); }

} // namespace kz
