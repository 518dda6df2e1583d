#pragma once
#include <cstdint>

namespace kz {

// This process's id as the system gives it; what names the temporaries this process writes so
// that two instances never share one.
int64_t currentProcessId();

// Whether the process with this id still runs. The platform installs its answer at start-up
// (setProcessRunning); without one the core asks the system itself where it can (POSIX), and
// elsewhere takes every id for a running process, so that nothing another instance may still
// be writing is ever taken for a leftover. This process itself always runs. Safe from any thread.
using ProcessRunning = bool (*)(int64_t id);
void setProcessRunning(ProcessRunning check);
bool processRunning(int64_t id);

} // namespace kz
