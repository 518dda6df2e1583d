#pragma once

namespace kz {

// Puts the calling thread below the normal priority, so that work made in the background gives
// way to the interface thread on a busy machine. Nothing happens where the system refuses.
void lowerThisThreadsPriority();

} // namespace kz
