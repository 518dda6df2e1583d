#pragma once

namespace kz {

// Milliseconds of the monotonic clock (nanoseconds / 1e6, fraction kept). Every timing of the
// editor reads this one clock, so that tests can replace it. Safe from any thread.
double steadyMs();

// A replacement for the platform clock; null restores the platform clock. For tests.
using ClockSource = double (*)();
void setClockSource(ClockSource source);

} // namespace kz
