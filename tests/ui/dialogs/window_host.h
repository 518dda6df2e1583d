#pragma once
// A platform that opens dialogs in windows of their own or not, as a test sets it, and counts the
// repaints it is asked for.
#include "core/host/host.h"

namespace kz::test {

class WindowHost : public Host {
public:
    bool tools = true;
    int repaints = 0;
    bool supportsToolWindows() override { return tools; }
    void repaint() override { ++repaints; }
};

} // namespace kz::test
