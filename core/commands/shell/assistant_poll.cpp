// The timer's look at the assistant: the assistant installs its poll when it starts a request.
#include "core/document/editor/editor.h"
#include "core/host/process_state.h"

namespace kz {

bool Editor::aiPoll() {
    bool (*poll)(Editor&) = processState().assistantPoll;
    return poll && poll(*this);
}

} // namespace kz
