#pragma once
#include <cstdint>

namespace kz {

// This process's id as the system gives it; what names the temporaries this process writes so
// that two instances never share one.
int64_t currentProcessId();

// A number for a temporary file's name that no other writer takes: bits drawn at random once per
// process, mixed with a counter it never gives twice. Two machines, containers or Wine prefixes
// can run writers of one process id saving into one folder; the id alone tells them apart only
// on one machine. Safe from any thread.
uint64_t temporaryNumber();
// What tests put in its place (kz::ProcessState::temporaryNumberSource): the counter's value in,
// the number out.
using TemporaryNumberSource = uint64_t (*)(uint64_t count);

// Whether the process with this id still runs. The platform installs its answer at start-up
// (setProcessRunning); without one the core asks the system itself where it can (POSIX), and
// elsewhere takes every id for a running process, so that nothing another instance may still
// be writing is ever taken for a leftover. This process itself always runs. Safe from any thread.
using ProcessRunning = bool (*)(int64_t id);
void setProcessRunning(ProcessRunning check);
bool processRunning(int64_t id);

} // namespace kz
