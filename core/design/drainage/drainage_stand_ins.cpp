// The drainage dialogs in their least form: until they are built, DRENTRECHO asks its section,
// dimensions, area and coefficient on the command line also when the host offers dialogs.
#include "core/design/drainage/drn_reach_dialog.h"

namespace kz {

bool offerReachDialog(Editor& /*editor*/, const std::vector<int32_t>& /*ids*/, const DrnReach& /*reach*/) {
    return false;
}

} // namespace kz
