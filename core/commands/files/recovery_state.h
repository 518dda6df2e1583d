#pragma once
#include <memory>
#include <string>

#include "core/io/recovery/recovery_writer.h"

namespace kz {

// Autosave and the recovery copies of this run: the run's id in the copies' names, when the
// interval started, and the background writer. Held by the Editor as `recovery`; the commands
// and the timer step that use it are in this folder (recovery_copies.cpp).
struct RecoveryState {
    std::string runId;         // "s" + monotonic ms, fixed by the first recovery name
    double lastAutosaveMs = 0; // 0: the interval has not started
    std::unique_ptr<RecoveryWriter> writer;
};

} // namespace kz
