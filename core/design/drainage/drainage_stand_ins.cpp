// The drainage dialogs in their least form: until they are built, DRENTRECHO, DRENCAIXA and
// DRENREDE ask on the command line also when the host offers dialogs.
#include "core/design/drainage/drn_dialogs.h"

namespace kz {

bool offerReachDialog(Editor& /*editor*/, const std::vector<int32_t>& /*ids*/, const DrnReach& /*reach*/) {
    return false;
}

bool offerNodeDialog(Editor& /*editor*/, const DrnNodeChoice& /*choice*/) { return false; }

bool offerNetworkDialog(Editor& /*editor*/) { return false; }

} // namespace kz
