#pragma once
// The load average of the machine, printed beside every figure a benchmark gives: the machine is
// shared, and a figure means little without what else it was running.
#include <fstream>

namespace kzbench {

// The load average of the last minute as the system gives it in /proc/loadavg (under Wine the
// same file through the drive Z:); -1 when it cannot be read.
inline double loadAverage() {
    for (const char* path : {"/proc/loadavg", "Z:\\proc\\loadavg"}) {
        std::ifstream in(path);
        double l = -1;
        if (in >> l) return l;
    }
    return -1;
}

} // namespace kzbench
