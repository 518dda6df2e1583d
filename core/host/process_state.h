#pragma once

namespace kz {

// Puts every process-wide value of the editor kernel back to its start-up state: no current
// editor or block table, the default station interval, accents on, 2D drawings hidden in 3D,
// the platform clock and no user command shortcuts. For tests, between cases.
void resetProcessState();

} // namespace kz
