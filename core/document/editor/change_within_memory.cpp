#include "core/document/editor/change_within_memory.h"

#include "core/document/editor/editor.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/host/allocation_guard.h"

namespace kz {

bool changeWithinMemory(Editor& ed, std::string& error, const std::string& where, const char* what,
                        const std::function<void()>& change) {
    RunCheckpoint step(ed);
    if (withinMemory(
            error, [&] { return where; }, what,
            [&] {
                change();
                return true;
            })) {
        step.keep();
        return true;
    }
    // What the change made is gone with its stack; the drawing goes back to the step.
    step.restore();
    return false;
}

} // namespace kz
