#include "core/host/process_ids.h"

#include "core/host/process_state.h"

#ifdef _WIN32
#include <process.h>
#else
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace kz {

int64_t currentProcessId() {
#ifdef _WIN32
    return int64_t(_getpid());
#else
    return int64_t(getpid());
#endif
}

void setProcessRunning(ProcessRunning check) { processState().processRunning.store(check); }

bool processRunning(int64_t id) {
    if (id == currentProcessId()) return true;
    if (ProcessRunning check = processState().processRunning.load()) return check(id);
#ifdef _WIN32
    return true; // the shell installs the answer; without it nothing can be told apart
#else
    // Signal 0 checks only that the id names a process; another user's refuses it but exists.
    if (id <= 0 || id != int64_t(pid_t(id))) return false;
    return ::kill(pid_t(id), 0) == 0 || errno == EPERM;
#endif
}

} // namespace kz
