/*
 * Numbers a drawing lazily: 0 means none yet, and the pre-increment hands out the counter's new
 * value.
 */
#include "core/document/model/drawing_number.h"

#include "core/document/model/document.h"
#include "core/host/process_state.h"

namespace kz {

int32_t drawingRunNumber(Document& drawing) {
    if (drawing.recoveryNumber == 0) drawing.recoveryNumber = ++processState().recoveryDrawingCounter;
    return drawing.recoveryNumber;
}

} // namespace kz
