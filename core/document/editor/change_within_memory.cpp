#include "core/document/editor/change_within_memory.h"

#include <optional>

#include "core/document/editor/editor.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/host/allocation_guard.h"

namespace kz {

bool changeWithinMemory(Editor& ed, std::string& error, const std::string& where, const char* what,
                        const std::function<void()>& change) {
    // The step is taken inside the guard too: taking it copies what the drawing holds besides its
    // entities and points (its layers, its properties), which may not fit either.
    std::optional<RunCheckpoint> step;
    bool done = false;
    try {
        done = withinMemory(
            error, [&] { return where; }, what,
            [&] {
                step.emplace(ed);
                change();
                return true;
            });
    } catch (...) {
        // Any other failure leaves the drawing as the step recorded it too, and goes on to the
        // command's own handler.
        if (step) step->restore();
        throw;
    }
    if (done) {
        step->keep();
        return true;
    }
    // What the change made is gone with its stack; the drawing goes back to the step.
    if (step) step->restore();
    return false;
}

} // namespace kz
